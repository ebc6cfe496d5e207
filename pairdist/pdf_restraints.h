// Distance, angle and torsion restraints of one phase as rows of the fit: (observed -
// calculated) / sigma and their derivatives by the refined coordinates, columns being
// refinement codes; and the module's plain geometry (three-point angles, pair distances).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/matrix_ref.h"
#include "halvane/base/vector3d.h"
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
// Torsions of four atoms, observed - calculated taken into (-180, 180] so that a torsion near
// +-180 is not held a full turn away; columns by central differences.
void Torsion_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                                 const halvane::atoms::Atom_List_Type& atoms,
                                 const halvane::symmetry::Space_Group_Type& spg,
                                 std::optional<std::span<float>> residuals, float* sum,
                                 std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian);

// Sum of squared residuals of every torsion restraint of the shared list, the calculated
// values stored.
float Torsion_Restraint_Sum(const halvane::cells::Cell_Type& cell, const halvane::atoms::Atom_List_Type& atoms,
                            const halvane::symmetry::Space_Group_Type& spg);

// The angle x1-x2-x3 in degrees through the metric g; 0 when an arm is shorter than 1e-5.
float Angle_From_Points(const halvane::math3d::Vec3_SP& x1, const halvane::math3d::Vec3_SP& x2,
                        const halvane::math3d::Vec3_SP& x3, const halvane::math3d::Mat3_SP& g);

// Every pair i < j of phase (from 1)'s asymmetric unit, i outer: the labels and the distance
// of the coordinates as they are (no operator, no translation); count = n (n - 1) / 2.
void Phase_Pair_Distances(int phase, std::vector<float>& distances, int& count,
                          std::vector<halvane::text::Fixed_Text<20>>& labels_1,
                          std::vector<halvane::text::Fixed_Text<20>>& labels_2);

}  // namespace bremtok::pairdist
