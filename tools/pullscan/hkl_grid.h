// The single-crystal numors of a 2D detector turned into an averaged I(h,k,l) grid: every pixel
// of every frame indexed through the current UB, the box and divisions asked on the console,
// empty interior cells filled from their neighbours, the grid written as Z_hkl_<first>_<last>.bin.
#pragma once

#include <span>

#include "halvane/patterns/numor_records.h"

namespace bremtok::pullscan {

// status: the input status of the last read of the dialogue (0 when read; a non-zero status
// ends the routine without a file, so that an exhausted console never loops), or
// Grid_Not_Written when the grid file could not be written (its reason shown).
inline constexpr int Grid_Not_Written = -1000;
void Construct_Hkl_Grid(int& status, std::span<const halvane::patterns::SXTAL_Numor_Type> numors, int n);

}  // namespace bremtok::pullscan
