// The annealing conditions: the record, its reader for the SIM_ANN block of a general input file
// and its listing.
#pragma once

#include <cstdint>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/structure/file_lines.h"

namespace halvane::annealing {

struct SimAnn_Conditions_Type {
    float Initial_Temperature = 5.0f;
    float Anneal_Factor = 0.9f;
    float Accept = 0.01f;     // stop acceptance (percent), and step tolerance in percent of a mean value
    float Threshold = 0.0f;   // cost below which a configuration is polished locally
    std::int32_t Init_Config = 0;   // 0 random start, 1 the given values
    std::int32_t Algorithm = 0;     // 0 Corana from the ranges, 1 Corana from the given steps, else constant
    std::int32_t Num_MC_Cycles = 0;
    std::int32_t Num_Temps = 1;
    std::int32_t Num_Therm = 0;
    std::int32_t Num_Conf = 1;
    text::Fixed_Text<60> Cost_Name = " Unnamed Cost Function";
    std::int32_t Seed = 0;          // 0 seeds from the clock
};

// Reads the block that begins at the first line whose first word is SIM_ANN and runs to the end
// of the file. A keyword is the first seven letters of a line's first word; every value of its
// line is required and held to its range (a seed is a whole number: a word is no seed). Sets
// SimAnn_Error (never clears it) when there is no block, a value is left out or refused (the
// message names file_name's line, the item and the word), or no TEMPARM or ALGOR_T line was
// read; what was read before stays in c.
void Read_SimAnn_Conditions(const structure_files::File_Lines_Type& file, SimAnn_Conditions_Type& c,
                            std::string_view file_name = {});

void List_SimAnn_Conditions(int unit, const SimAnn_Conditions_Type& c);

}  // namespace halvane::annealing
