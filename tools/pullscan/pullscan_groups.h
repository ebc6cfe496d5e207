// Which numors of a run go into which output file (one each, blocks of n, all, or windows of
// sample temperature), and the names of the output files.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/pullscan/pullscan_settings.h"

namespace bremtok::pullscan {

struct Grouping {
    std::vector<int> file_of;        // per numor read, 0 for none
    std::vector<float> temperature;  // per numor, the sample temperature of a temperature window
    int n_files = 0;
    std::vector<float> window_centres;
};

// Temperature windows are half-open, [r - dT, r + dT), so that every temperature falls in one.
Grouping Group_Numors(const Run_Settings& s, std::span<const float> sample_temperatures);

// The name of output file i (from 1) with its extension: numor and temperature are those of its
// first numor; previous is the last labelled name of the run (updated here).
std::string Output_File_Name(const Run_Settings& s, int file, int numor, float temperature, std::string& previous);

}  // namespace bremtok::pullscan
