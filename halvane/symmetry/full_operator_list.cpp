// Expansion of the reduced operators into the full list of a space group.
#include "halvane/symmetry/full_operator_list.h"

#include <algorithm>
#include <string>

#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/derive_hall_symbol.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

// Expands the reduced operators into every operator of the cell, in blocks whose order the later
// steps rely on: the given operators, their images through the inversion centre, then shifted
// copies of both blocks for each further centring vector. The list is sized once from the
// multiplicity and filled by index. The texts are made from the finished list, and the centre text
// is then extended with one of them. The Laue class and Hall symbol steps follow, and failures go
// to the shared error pair.
void Build_Full_Operator_List(Space_Group_Type& spg, std::string_view mode, int table_index,
                              std::span<const math3d::Mat3_I> rotations, std::span<const math3d::Vec3_SP> translations)
{
    if (Symmetry_Error) return;
    const int n = spg.Num_Reduced_Ops;
    // The checks come before the first write to the record, so a rejected count leaves it as it
    // was.
    if (n < 1 || n > static_cast<int>(rotations.size()) || n > static_cast<int>(translations.size()) ||
        n > Max_Work_Operators) {
        return Set_Symmetry_Error(" Build_Full_Operator_List: the reduced operators are not in the work lists");
    }
    const bool fixed = mode == "FIX";
    const auto un = static_cast<std::size_t>(n);

    spg.Hexagonal_Ops = Is_Hexagonal_Rotation_Set(n, rotations);
    Hexagonal_Flag = spg.Hexagonal_Ops;

    const int lattice_points = std::max(spg.Num_Centring, 1);
    if (fixed) {
        spg.Multiplicity = n;
    } else {
        // Four operators with a centre and two lattice points give 2 * 4 * 2 = 16. A Num_Centring
        // of 0 counts as one lattice point, so the product cannot become zero.
        spg.Multiplicity = (spg.Centring_Kind == 1 ? 1 : 2) * n * lattice_points;
    }
    spg.Ops.assign(static_cast<std::size_t>(spg.Multiplicity), Symmetry_Operator_Type{});
    spg.Op_Symbols.assign(static_cast<std::size_t>(spg.Multiplicity), text::Fixed_Text<Op_Symbol_Length>{});
    for (std::size_t k = 0; k < un; ++k) spg.Ops[k] = {rotations[k], translations[k]};

    if (!fixed) {
        std::size_t m = un;
        if (spg.Centring_Kind == 0 || spg.Centring_Kind == 2) {
            const float f = spg.Centring_Kind == 0 ? 2.0f : 0.0f;
            for (std::size_t k = 0; k < un; ++k) {
                const Symmetry_Operator_Type& op = spg.Ops[k];
                // Inverting Rx + t through a centre c gives -Rx + 2c - t. With c = 1/4 and t = 0
                // the new translation is 1/2; for a centre at the origin the 2c term drops out.
                const math3d::Vec3_SP t = {f * spg.Centre_Coord[0] - op.Tr[0], f * spg.Centre_Coord[1] - op.Tr[1],
                                           f * spg.Centre_Coord[2] - op.Tr[2]};
                spg.Ops[un + k] = {Negated(op.Rot), mathgen::Reduce_Into_Unit_Cell(t)};
            }
            m = 2 * un;
        }
        std::size_t next = m;
        const std::size_t vectors = std::min<std::size_t>(static_cast<std::size_t>(lattice_points), spg.Centring_Vectors.size());
        // Starts at 1 because the unshifted operators already stand in the list. Each pass copies
        // the first m entries, inverted ones included: with m = 8 the first vector fills places 8
        // to 15.
        for (std::size_t j = 1; j < vectors; ++j) {
            const math3d::Vec3_SP& c = spg.Centring_Vectors[j];
            for (std::size_t k = 0; k < m; ++k) {
                const Symmetry_Operator_Type& op = spg.Ops[k];
                spg.Ops[next++] = {op.Rot, mathgen::Reduce_Into_Unit_Cell({op.Tr[0] + c[0], op.Tr[1] + c[1], op.Tr[2] + c[2]})};
            }
        }
    }

    // Each text written in its own place, of the record's length.
    for (std::size_t k = 0; k < spg.Ops.size(); ++k) Build_Xyz_String(spg.Ops[k].Rot, spg.Ops[k].Tr, spg.Op_Symbols[k].value);

    if (table_index <= 0) {
        std::string laue(5, ' '), point_group(5, ' ');
        Find_Laue_And_Point_Group(spg, laue, point_group);
        spg.Laue_Class = laue;
        spg.Point_Group = point_group;
    }

    if (spg.Centring_Kind == 0) {
        // The inversion through the centre: operator N + 1 of an expanded list; a fixed list
        // holds it wherever it was given.
        std::size_t inversion = un;
        // In an expanded list the identity comes first, so its negated copy stands at index N. If
        // a fixed list holds no inversion, the index stays past the end and no operator text is
        // appended.
        if (fixed) {
            inversion = spg.Ops.size();
            for (std::size_t k = 0; k < spg.Ops.size(); ++k)
                if (spg.Ops[k].Rot == Inversion_Rotation) {
                    inversion = k;
                    break;
                }
        }
        std::string centre(spg.Centre_Text.trimmed());
        centre += "  Gen(-1):";
        if (inversion < spg.Op_Symbols.size()) centre += std::string(spg.Op_Symbols[inversion].trimmed());
        spg.Centre_Text = centre;
    }

    // Comes last because a table match replaces the Laue class and point group found above with
    // those of the entry.
    if (mode == "GEN") Derive_Hall_Symbol(spg);
}

}  // namespace halvane::symmetry
