// Readable listings of numor records: the header of a powder or single-crystal numor, the full
// listing with its frames, and the parameter groups of an M73 or R7M numor.
#pragma once

#include <optional>

#include "halvane/patterns/numor_records.h"
#include "halvane/patterns/powder_numors.h"

namespace halvane::patterns {

// Each writes whole lines on the unit (standard output when absent) and reports nothing.
void Write_Powder_Numor_Info(const Powder_Numor_Type& numor, std::optional<int> unit = std::nullopt);
void Write_Powder_Numor_Full_Info(const Powder_Numor_Type& numor, std::optional<int> unit = std::nullopt);
void Write_SXTAL_Numor_Info(const SXTAL_Numor_Type& numor, std::optional<int> unit = std::nullopt);
void Write_SXTAL_Numor_Full_Info(const SXTAL_Numor_Type& numor, std::optional<int> unit = std::nullopt);
void Write_Numor_Info(const Numor_Type& numor, std::optional<int> unit = std::nullopt);

}  // namespace halvane::patterns
