// Copy of a non-conventional record into an ordinary one.
#include "halvane/symmetry/spacegroup_copy.h"

#include <cmath>

#include "halvane/base/mathgen.h"

namespace halvane::symmetry {

// Turns a record whose rotations are stored as reals into one with integer rotations. The target
// is reset first, then the operator count and every rotation element are tested, and fields are
// copied only after both tests, so a refusal leaves a default record with the error set. Symbols,
// counts and translations pass across as they stand; the rotations alone are rounded.
void Copy_SpgN_To_Spg(const NonConv_Space_Group_Type& spgn, Space_Group_Type& spg)
{
    spg = Space_Group_Type{};
    Clear_Symmetry_Error();
    // A negative multiplicity counts as no operators, so the cast cannot turn it into a huge size.
    const std::size_t m = static_cast<std::size_t>(std::max(0, spgn.Multiplicity));
    // An empty list of texts is allowed, but a short one is not: copying its first m texts below
    // would run past its end.
    if (m > spgn.Ops.size() || (!spgn.Op_Symbols.empty() && m > spgn.Op_Symbols.size())) {
        Set_Symmetry_Error("No copy was possible for SpgN to Spg: the record holds fewer operators than its multiplicity");
        return;
    }
    for (std::size_t k = 0; k < m; ++k)
        for (const auto& row : spgn.Ops[k].Rot)
            for (float r : row) {
                // In hundredths, 0.5 gives 50 and is refused, while 0.003 gives 0.3, passes and is
                // rounded to 0 below.
                const double v = 100.0 * std::fabs(static_cast<double>(r));
                if (v > 0.5 && v < 99.5) {
                    Set_Symmetry_Error("No copy was possible for SpgN to Spg ");
                    return;
                }
            }
    spg.Spg_Number = spgn.Spg_Number;
    spg.HM_Symbol = spgn.HM_Symbol;
    spg.Hall_Symbol = spgn.Hall_Symbol;
    spg.Generalized_Hall = spgn.Generalized_Hall;
    spg.Crystal_System = spgn.Crystal_System;
    spg.Laue_Class = spgn.Laue_Class;
    spg.Point_Group = spgn.Point_Group;
    spg.Setting_Choice = spgn.Setting_Choice;
    spg.Setting_Type = spgn.Setting_Type;
    spg.Lattice_Letter = spgn.Lattice_Letter;
    spg.Lattice_Symbol = spgn.Lattice_Symbol;
    spg.Num_Centring = spgn.Num_Centring;
    spg.Bravais_Text = spgn.Bravais_Text;
    spg.Centre_Text = spgn.Centre_Text;
    spg.Centring_Kind = spgn.Centring_Kind;
    spg.Centre_Coord = spgn.Centre_Coord;
    spg.Num_Reduced_Ops = spgn.Num_Reduced_Ops;
    spg.Multiplicity = spgn.Multiplicity;
    spg.Num_Generators = spgn.Num_Generators;
    if (!spgn.Centring_Vectors.empty()) {
        // Sized by Num_Centring, not by the stored vectors: a count of 4 with three vectors leaves
        // the fourth at zero.
        spg.Centring_Vectors.assign(static_cast<std::size_t>(std::max(0, spgn.Num_Centring)), math3d::Vec3_SP{});
        for (std::size_t j = 0; j < spg.Centring_Vectors.size() && j < spgn.Centring_Vectors.size(); ++j)
            spg.Centring_Vectors[j] = spgn.Centring_Vectors[j];
    }
    if (!spgn.Op_Symbols.empty()) spg.Op_Symbols.assign(spgn.Op_Symbols.begin(), spgn.Op_Symbols.begin() + static_cast<std::ptrdiff_t>(m));
    spg.Ops.resize(m);
    for (std::size_t k = 0; k < m; ++k) {
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) spg.Ops[k].Rot[i][j] = mathgen::Nint(spgn.Ops[k].Rot[i][j]);
        spg.Ops[k].Tr = spgn.Ops[k].Tr;
    }
}

}  // namespace halvane::symmetry
