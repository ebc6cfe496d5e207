// Refinable quantities that belong to no atom (scale, cell, profile, size-strain, extinction,
// background) and the gfix and gvary lines that fix and free them in the shared code tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/structure/file_lines.h"

namespace halvane::codes {

inline constexpr int NonAtomic_Name_Count = 87;
inline constexpr int Max_NonAtomic_Pieces = 5;
inline constexpr std::size_t NonAtomic_Piece_Length = 132;

// The names that start a piece of a gfix or gvary line.
extern const std::array<std::string_view, NonAtomic_Name_Count> NonAtomic_Code_Names;

struct NonAtomic_Parameter_Type {
    float Value = 0.0f;
    float Std = 0.0f;
    std::int32_t Code = 0;  // 0: fixed
    float Mult = 0.0f;
    text::Fixed_Text<20> Name;  // Cell-a, or Cell-a_01 with a suffix number
};

// Params[k-1] is parameter k. The cell constraints rely on a, b, c, alpha, beta and gamma
// following one another.
struct NonAtomic_Parameter_List_Type {
    std::int32_t Num_Params = 0;
    std::vector<NonAtomic_Parameter_Type> Params;
};

// Every routine below takes the same two options last: crystal_system, the crystal-system
// word with its case (then a blank and, for monoclinic cells, the unique-axis letter), which
// only the cell constraints read; suffix, whose two digits (i2.2) name the parameters of one
// of several phases or patterns.

// Lines first..last: "gfix " lines fix, "gvary" lines free (first five letters, any case),
// piece by piece; every other line is passed over. Stops at the first error, whose message
// with a file named begins with the file's line and ends with the line as written. Clears
// Codes_Error on entry.
void Read_Global_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                  NonAtomic_Parameter_List_Type& list,
                                  std::optional<std::string_view> crystal_system = std::nullopt,
                                  std::optional<int> suffix = std::nullopt, std::string_view file = {});

// Cuts the line (its first 150 characters) into pieces, one starting at each word that is a
// name of NonAtomic_Code_Names followed by blanks up to its tenth character; text before the
// first is a piece of its own, and a line with no such name is one piece. Pieces keep the
// case of the line, 132 characters. More pieces than pieces holds: n is its size and
// Codes_Error names the limit.
void Split_NonAtomic_Line(std::string_view line, std::span<std::string> pieces, int& n);

// One piece without its group keyword: labels, each with up to four numbers (both limits,
// upper limit, step, boundary condition), or numbers alone for the key_text group, or
// nothing. mode "gfix" or "gvar". Stops at the first error. Clears Codes_Error on entry.
void Apply_NonAtomic_Code_Labels(std::string_view piece, int key, std::string_view mode, std::string_view key_text,
                                 NonAtomic_Parameter_List_Type& list,
                                 std::optional<std::string_view> crystal_system = std::nullopt,
                                 std::optional<int> suffix = std::nullopt);

// Fixes (mode "gfix") or frees (mode "gvar") what key selects: 0 the parameter called name,
// 1 bkg, 2 cell (with a crystal system, under its constraints), 3 uvw, 4 asize, 5 astrain,
// 6 extinct, 7 scalefs, 8 all. Clears Codes_Error on entry.
void Set_NonAtomic_Codes(int key, std::string_view mode, std::string_view name, float low, float high, float step,
                         int condition, NonAtomic_Parameter_List_Type& list,
                         std::optional<std::string_view> crystal_system = std::nullopt,
                         std::optional<int> suffix = std::nullopt);

// Parameter k (1..Num_Params) gets a new code with these limits (same absent or true), or the
// last code issued (same false), multiplier 1. A k outside the list or no room in the
// vectors: Codes_Error, nothing changed.
void Add_NonAtomic_Code(int k, NonAtomic_Parameter_List_Type& list, float low, float high, float step, int condition,
                        std::optional<bool> same = std::nullopt);

// Code n (from 1) leaves the list: its carriers get code and multiplier 0, higher codes of the
// list drop by one, and the vectors lose entry n when a parameter carried it.
void Delete_NonAtomic_Code(int n, NonAtomic_Parameter_List_Type& list);

}  // namespace halvane::codes
