// The lattice translations of a cell that can join two of its atoms at a distance in a shell.
#pragma once

#include <vector>

#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok::pairdist {

// Integer translations n whose length lies in [max(r_min - D, 0.1), r_max + D], D the longest
// body diagonal of the cell, sorted by length with the origin first; list is replaced. diag,
// when given, receives D.
void Get_Lattice_Translations(const halvane::cells::Cell_Type& cell, float r_min, float r_max, int& n,
                              std::vector<halvane::math3d::Vec3_SP>& list, float* diag = nullptr);

// The widened shell of the same call: D, r_low and r_high.
struct Translation_Shell {
    float Diagonal = 0.0f, R_Low = 0.0f, R_High = 0.0f;
};
Translation_Shell Widened_Shell(const halvane::cells::Cell_Type& cell, float r_min, float r_max);

}  // namespace bremtok::pairdist
