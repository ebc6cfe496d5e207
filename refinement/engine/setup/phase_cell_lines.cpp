// The set-up's cell lines of a phase (Laue class, cell listing, local axes of multipole atoms)
// and its propagation vectors, each -k that repeats a k marked.
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/crystal/propagation_vectors.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/frame_from_atoms.h"
#include "refinement/engine/setup/setup_phase.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;

// For these atom types Spc is used as the number of a local-frame record; atoms of other types are
// passed over before their Spc is looked at.
bool Has_Local_Frame(const Text<4>& typ)
{
    return typ == "MULT" || typ == "DIPO" || typ == "QUAD" || typ == "HXAP" || typ == "DISP";
}

// Looks only at the patterns before p, so pattern 1 always gives true. A phase present in patterns
// 2 and 3 gives true for 2 and false for 3.
bool First_Contribution(Integer ph, Integer p)
{
    const Phase_Setup& phs = Job().Phases;
    for (Integer q = 1; q < p; ++q)
        if (phs.Contributes(ph, q) != 0) return false;
    return true;
}

// The rotation to the local axes of each multipole atom of the phase, kept in its frame.
void Local_Axes(Integer ph)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    const Integer first = Atom_Offset(ph);
    const Integer nat = m.Phases.Nat(ph);
    // The atoms of a phase lie in consecutive slots after its offset: offset 12 with 5 atoms
    // covers slots 13 to 17. The NATS bound keeps the loop inside the atom tables.
    for (Integer a = first + 1; a <= first + nat && a <= NATS; ++a) {
        if (!Has_Local_Frame(at.Typ(a))) continue;
        const Integer index = at.Spc(a);
        const std::string label(at.Atom(a).trimmed());
        // Checked before the record is touched. The return leaves the remaining atoms of the phase
        // without a rotation, which the error set here accounts for.
        if (index < 1 || index > N_Local_Frame_Max) {
            Set_Pcr_Error({" => The local-frame record of atom " + label + " lies beyond its table" + Phase_Tag(ph),
                           " => Record (Spc):" + I_Text(index, "(i6)")});
            return;
        }
        Local_Frame& f = at.Local_Frames(index);
        Frame_Matrix R{};
        // Form -1 derives the axes from atoms named in the record's text line; every other form is
        // taken as an axis and an angle.
        if (f.Form == -1) {
            Rotation_From_Atoms(first, ph, f.Text_Line.value, R);
        } else {
            // The angle is negated, so R is the inverse of the rotation by Angle about that axis.
            const auto G = halvane::cells::Get_Axis_Rotation_Matrix(f.Axis, -f.Angle, &m.Phases.Phase_Cell(ph));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) R[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = G[r][c];
        }
        // The stored matrix is indexed column first: row 0, column 2 of R goes to
        // Local_Rotation[2][0]. The listing below prints R itself, row by row.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                f.Local_Rotation[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                    R[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        Write(L, "(/,4a)", {" => Rotation matrix to local cartesian axis for atom: ", at.Atom(a), "  ", at.Typ(a)});
        Write(L, "(3(3f12.4,/))",
              {R[0][0], R[0][1], R[0][2], R[1][0], R[1][1], R[1][2], R[2][0], R[2][1], R[2][2]});
    }
}

}  // namespace

void List_Cell_Constraints_And_Local_Axes(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    if (m.Phases.Contributes(ph, p) == 0) return;
    Write(L, "(/,a,a)", {" => Cell constraints according to Laue symmetry: ", m.Phases.Spg(ph).Laue_Class});
    // The cell and the local axes belong to the phase and not to the pattern, so they are handled
    // once, with its first contributing pattern; the Laue line above is repeated for each.
    if (!First_Contribution(ph, p)) return;
    halvane::cells::Write_Crystal_Cell(m.Phases.Phase_Cell(ph), L);
    Local_Axes(ph);
}

void List_Propagation_Vectors(Integer ph)
{
    Phase_Setup& phs = Job().Phases;
    const Integer nvk = phs.Nvk(ph);
    if (nvk == 0) return;
    if (nvk < 0 || nvk > N_EQ) {
        Set_Pcr_Error({" => Number of propagation vectors:" + I_Text(nvk, "(i8)") + "  (0 to" + I_Text(N_EQ, "(i4)") + ")" +
                           Phase_Tag(ph),
                       " => The job cannot be set up"});
        return;
    }
    const std::string lattice(phs.Spg(ph).Lattice_Letter.value);
    for (Integer v = 1; v <= nvk; ++v) {
        // Kvec_Used has no phase index, so these marks describe the phase last passed to this
        // function.
        phs.Kvec_Used(v) = true;
        phs.Kvec_Minus_Equiv(ph, v) =
            halvane::kvectors::Is_K_Equivalent_To_Minus_K({phs.Kvec(ph, v, 1), phs.Kvec(ph, v, 2), phs.Kvec(ph, v, 3)}, lattice);
    }
    const bool augmented = phs.Nvk_Negative(ph) == "Y";
    if (augmented)
        for (Integer v = nvk / 2 + 1; v <= nvk; ++v)
            if (phs.Kvec_Minus_Equiv(ph, v)) phs.Kvec_Used(v) = false;

    if (phs.Nvk_Negative(ph) == "N") {
        Write(L, "(/,a,i3)", {" => Number of propagation vectors [K] = ", nvk});
    } else {
        Write(L, "(/,a,/)", {" => The list of [K] vectors has been augmented with [-K]"});
        // The number printed is the full length of the list, with the unused vectors still
        // counted.
        Write(L, "(/,a,i3,a)", {" => Number of propagation vectors [K]+[-K] = ", nvk,
                                " -> The effective number may be lower if some Ks are equivalent to -K"});
    }
    for (Integer v = 1; v <= nvk; ++v) {
        const std::string_view comment = phs.Kvec_Used(v) ? "" : " -> Not used (eq. to a previous k-vector)";
        Write(L, "(' => Vector [K]: ',i3,3f8.4,a)", {v, phs.Kvec(ph, v, 1), phs.Kvec(ph, v, 2), phs.Kvec(ph, v, 3), comment});
        Write(L, "('          Code: ',i3,3f8.2)",
              {v, phs.Kvec_Code(ph, v, 1), phs.Kvec_Code(ph, v, 2), phs.Kvec_Code(ph, v, 3)});
    }
}

}  // namespace bremtok::engine
