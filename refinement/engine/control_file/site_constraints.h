// Site-symmetry constraints on the refinement codewords of one atom: its position, its betas,
// and betas seeded from an isotropic B. Used by the automatic constraint pass.
#pragma once

#include <array>
#include <optional>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Operators of a space group that map a position onto itself: the identity first, then the
// others (1-based indices into Ops) with the lattice translation that completes each.
struct Site_Stabilizer {
    static constexpr int Max_Order = 48;
    int order = 0;
    std::array<int, Max_Order> ops{};
    std::array<halvane::math3d::Vec3_SP, Max_Order> translations{};
};

// The stabilizer of x (already reduced into the cell). False, with order 0, when the group has
// no operators or the search fails.
bool Find_Site_Stabilizer(const halvane::symmetry::Space_Group_Type& spg, const halvane::math3d::Vec3_SP& x,
                          Site_Stabilizer& stabilizer);

// The three position codewords of an atom at x, constrained by its site: a coordinate fixed by
// the site gets codeword 0, one tied to another takes its number with the multiplier the
// element's location gives (-1, 2 or 1/2). Unnumbered codewords with |m| > 0.001 are first
// numbered from max_code + 1, x before y before z. Without a stabilizer it is computed from x
// reduced into the cell.
void Get_atompos_ctr(Integer& max_code, const halvane::symmetry::Space_Group_Type& spg, const std::array<Real, 3>& x,
                     std::array<Real, 3>& codes, const Site_Stabilizer* stabilizer = nullptr);

// The six betas (beta11, beta22, beta33, beta12, beta13, beta23) of an atom at x and their
// codewords, constrained by its site: shared numbers, multipliers 1, -1 or 1/2, fixed
// components 0, and the values made to agree. Unnumbered codewords with |m| > 0.1 are first
// numbered from max_code + 1; codewords whose |sum| is below 0.1 are left alone. With unit,
// the tensor analysis is listed there. A site that cannot be analysed leaves the betas as
// they are.
void get_atombet_ctr(const halvane::symmetry::Space_Group_Type& spg, std::array<Real, 6>& betas,
                     const std::array<Real, 3>& x, Integer& max_code, std::array<Real, 6>& codes,
                     const Site_Stabilizer* stabilizer = nullptr, std::optional<int> unit = std::nullopt);

// The first parameter refined through a coordinate that its atom's site symmetry fixes (as
// codes given by hand, without automatic numbering, may do), or 0: every derivative by it is zero
// but for rounding, so its normal matrix is singular however its diagonal looks.
Integer Site_Fixed_Coordinate_Parameter();

// Betas of an isotropic B in the cell of phase ph: beta_ij = B/4 G*_ij. Their codewords are
// the B codeword and 1.0 five times when |B codeword| > 1e-5, else all 0.
void Biso_To_Betas(Integer ph, Real biso, Real biso_code, std::array<Real, 6>& betas, std::array<Real, 6>& codes);

}  // namespace bremtok::engine
