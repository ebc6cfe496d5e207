// The one entry that reads an observed pattern file by format name, and the multi-bank files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Opens and reads file_name by the format name mode (free format when absent), sets the kind of
// experiment, the axis legends and the format tag, closes the file and, with sig set, turns the
// variances into standard deviations. header goes to the XYSIGMA reader.
void Read_Pattern_File(std::string_view file_name, Diffraction_Pattern_Type& pattern,
                       std::optional<std::string_view> mode = std::nullopt, std::string* header = nullptr,
                       bool sig = false);

// A file of several patterns: names every element; the kind "ISIS" (any case) splits it at its
// BANK records. count: on entry the banks accepted, on return the banks read.
void Read_Multiple_Pattern_File(std::string_view file_name, std::span<Diffraction_Pattern_Type> patterns,
                                int& count, std::optional<std::string_view> mode = std::nullopt);

// The banks of a multi-bank time-of-flight file open on unit, one pattern each.
void Read_Pattern_Banks(int unit, std::span<Diffraction_Pattern_Type> patterns, int& count);

}  // namespace halvane::patterns
