// The carry of a file's cell and atoms to their group's table setting.
#include "halvane/structure/origin_shift.h"

#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/fractions.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

namespace {

using Tensor6 = std::array<float, 6>;

// Q T Q^T of a symmetric tensor held as 11 22 33 12 13 23.
Tensor6 Carried_Tensor(const math3d::Mat3_SP& q, const Tensor6& t, bool variances)
{
    // The six stored values are spread over both halves of a full matrix, so the sums below can
    // run over k and l without sorting the index pair.
    const float m[3][3] = {{t[0], t[3], t[4]}, {t[3], t[1], t[5]}, {t[4], t[5], t[2]}};
    const auto entry = [&](std::size_t i, std::size_t j) {
        float v = 0.0f;
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t l = 0; l < 3; ++l) {
                // Values add with their signs; standard deviations add as squares with the root
                // taken last, so terms cannot cancel. With q rows (0,1,0), (1,0,0), (0,0,-1), the
                // new 13 entry is minus the old 23, while its deviation is the old one with no
                // sign.
                const float c = q[i][k] * q[j][l];
                v += variances ? c * c * m[k][l] * m[k][l] : c * m[k][l];
            }
        return variances ? std::sqrt(v) : v;
    };
    return {entry(0, 0), entry(1, 1), entry(2, 2), entry(0, 1), entry(0, 2), entry(1, 2)};
}

// The tensor of an atom in the units it was read in, on the new axes.
void Carry_Tensor(atoms::Atom_Type& a, const math3d::Mat3_SP& q, const cells::Cell_Type& from,
                  const cells::Cell_Type& to)
{
    // Values first, then their deviations, through the same conversions. Carried_Tensor applies to
    // betas, which follow the coordinates' matrix q; U and B also depend on the reciprocal
    // lengths, so they become betas with the old cell and return to their own units with the new
    // one. A kind other than the three named is left as it was.
    for (const bool sigma : {false, true}) {
        Tensor6& t = sigma ? a.U_Std : a.U;
        if (a.U_Kind == "u_ij") {
            t = cells::Convert_Beta_To_U(Carried_Tensor(q, cells::Convert_U_To_Beta(t, from), sigma), to);
        } else if (a.U_Kind == "b_ij") {
            t = cells::Convert_Beta_To_B(Carried_Tensor(q, cells::Convert_B_To_Beta(t, from), sigma), to);
        } else if (a.U_Kind == "beta") {
            t = Carried_Tensor(q, t, sigma);
        }
    }
}

}  // namespace

void Carry_To_Setting(cells::Cell_Type& cell, atoms::Atom_List_Type& atoms, const symmetry::Listed_Carry& carry,
                      const symmetry::Space_Group_Type& spg)
{
    const math3d::Vec3_SP& shift = carry.Shift;
    const bool basis = carry.Changes_Basis();
    if (!basis && shift[0] == 0.0f && shift[1] == 0.0f && shift[2] == 0.0f) return;
    const math3d::Mat3_SP& q = carry.Basis;
    // A copy, because cell is overwritten below while the atoms' tensors still need the old
    // lengths.
    const cells::Cell_Type from = cell;
    const math3d::Mat3_SP axes = carry.Axes();
    if (basis) {
        cells::Cell_Type carried;
        cells::Transform_Cell(from, axes, carried);
        // Only lengths and angles are taken from the transformed cell; the rest of cell is set up
        // anew from them, under the old frame letter.
        cells::Set_Crystal_Cell(carried.Cell_Lengths, carried.Cell_Angles, cell, from.Frame_Letter.str());
    }
    for (atoms::Atom_Type& a : atoms.Atoms) {
        // The old position and deviations are copied since a.X changes row by row, and the second
        // and third rows still need the old values.
        const math3d::Vec3_SP x = a.X, s = a.X_Std;
        for (std::size_t i = 0; i < 3; ++i) {
            float y = shift[i], v = 0.0f;
            bool inside = true;
            for (std::size_t k = 0; k < 3; ++k) {
                y += q[i][k] * x[k];
                // Coordinates count as independent and the shift as exact: a row (1,-1,0) with
                // deviations 0.003 and 0.004 gives the root of 0.000025, which is 0.005.
                v += q[i][k] * q[i][k] * s[k] * s[k];
                inside = inside && x[k] >= 0.0f && x[k] < 1.0f;
            }
            // Folded back only when all three old coordinates lay in [0,1): 0.9 moved by 0.25
            // becomes 0.15. An atom given outside the cell, say at 1.2, goes to 1.45 and keeps its
            // place relative to its neighbours.
            if (inside) y -= std::floor(y);
            a.X[i] = y;
            a.X_Std[i] = std::sqrt(v);
        }
        // A shift alone leaves tensors unchanged. This must come after the new cell is set, as the
        // conversion back reads it.
        if (basis) Carry_Tensor(a, q, from, cell);
    }
    const std::string group(spg.HM_Symbol.trimmed());
    if (!basis) {
        std::string moved(40, ' ');
        strings::Get_Vector_Text_Denom24(shift, moved);
        Structure_File_Note = "Atoms moved by " + std::string(text::Trimmed(moved)) + " to the origin of " + group +
                              ": the operators of the file are about another origin";
        return;
    }
    Structure_File_Note = "Cell and atoms carried to " + group + " by " + carry.Text() +
                          ": no table symbol names the setting of the file";
}

}  // namespace halvane::structure_files
