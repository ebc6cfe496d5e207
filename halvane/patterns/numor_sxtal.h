// Readers of single-crystal numor files (J7, W37, Y83) and of V24 frame numors, which are read
// frame by frame from a file kept open between calls.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

// Reads the numor file of the single-crystal instrument named (its first four characters, any
// case); with header_only true no frame is read. frames is passed on to the V24 reader only.
void Read_SXTAL_Numor(std::string_view file_name, std::string_view instrument, SXTAL_Numor_Type& numor,
                      std::optional<bool> header_only = std::nullopt,
                      std::optional<std::span<const int>> frames = std::nullopt);

void Read_J7_Numor(std::string_view file_name, SXTAL_Numor_Type& numor);
void Read_W37_Numor(std::string_view file_name, SXTAL_Numor_Type& numor);
void Read_Y83_Numor(std::string_view file_name, SXTAL_Numor_Type& numor);

// Reads the frames asked for (all without a list, in the order given, repeats allowed). A record
// that already holds this file keeps its header; the file stays open for the next call.
void Read_V24_Numor(std::string_view file_name, SXTAL_Numor_Type& numor,
                    std::optional<std::span<const int>> frames = std::nullopt);

}  // namespace halvane::patterns
