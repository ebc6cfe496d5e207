// Distance and angle restraints of one phase as rows of the fit: (observed - calculated) / sigma
// and their derivatives by the refined coordinates, columns being refinement codes.
#pragma once

#include <optional>
#include <span>

#include "halvane/base/matrix_ref.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::pairdist {

// Restraints first..last (from 1) of the shared lists; row first_row (from 0) is restraint
// first. With residuals: residual mode, sum (when given) gets the sum of squares, the
// calculated values are stored. Otherwise with jacobian: those rows are cleared and filled
// from the values the residual mode stored.
void Distance_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                                  const halvane::atoms::Atom_List_Type& atoms,
                                  const halvane::symmetry::Space_Group_Type& spg,
                                  std::optional<std::span<float>> residuals, float* sum,
                                  std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian);
void Angle_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                               const halvane::atoms::Atom_List_Type& atoms,
                               const halvane::symmetry::Space_Group_Type& spg,
                               std::optional<std::span<float>> residuals, float* sum,
                               std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian);

}  // namespace bremtok::pairdist
