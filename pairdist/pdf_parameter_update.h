// The refinement vectors carried into the pair-distribution job: patterns, phases, cells under
// their crystal system's rules, atoms, the cell atoms and the densities that follow from them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::pairdist {

// Which cell parameters (a, b, c, alpha, beta, gamma) each of the six cell elements sets once
// the crystal system's rules hold: [e][q] is true when element e's value becomes parameter q.
// An element overwritten by a rule or a fixed angle sets none. Trigonal groups on rhombohedral
// axes keep a = b = c and alpha = beta = gamma.
using Cell_Drives = std::array<std::array<bool, 6>, 6>;
Cell_Drives Cell_Parameter_Drives(const halvane::symmetry::Space_Group_Type& spg);

// Mode "v"/"V" takes the value vector, "s"/"S" or none adds the shifts (handed to the code
// routines as given). Then: scale, |Qdamp|, |Qbroad| of each pattern; fraction (the last
// phase 1 - the others), deltas, cell (when one of its codes is set), size and sharpening of
// each phase; its atoms and cell atoms; the number density, when it comes from the structure.
void Vector_To_PDF_Model(std::optional<std::string_view> mode = std::nullopt);

// The cell step alone for phase k (from 1), when one of its six cell codes is set: the rules
// on the list's values, Cells(k) rebuilt, its angle tables.
void Apply_Cell_Constraints(int k);

}  // namespace bremtok::pairdist
