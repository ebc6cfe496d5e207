/*
 * Expands each atom of a phase into its symmetry positions and writes them to an open unit as one
 * frame. A static flag, shared by the reset and the writer, decides whether lines end in species
 * and label, so the reset must come before a run's first frame.
 */
#include "refinement/engine/searches/atom_orbits.h"

#include <algorithm>
#include <array>
#include <string>

#include "halvane/base/format.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {
bool& First_Frame()
{
    static bool first = true;
    return first;
}
}  // namespace

void Reset_Atom_Orbit_Labels() { First_Frame() = true; }

bool Write_Atom_Orbits(Integer phase, Integer atom_offset, int unit)
{
    const Job_Model& m = Job();
    io::Write_Formatted(unit, "(a)", {"   "});
    const Integer nat = std::clamp<Integer>(m.Phases.Nat(phase), 0, NATS - atom_offset);
    std::array<halvane::math3d::Vec3_SP, Orbit_Max> orbit{};
    for (Integer a = atom_offset + 1; a <= atom_offset + nat; ++a) {
        const halvane::math3d::Vec3_SP x{m.Atoms.Atom_Par(a, 1), m.Atoms.Atom_Par(a, 2), m.Atoms.Atom_Par(a, 3)};
        int n = 0;
        // Cleared before each atom, so that an error left by an earlier call is not taken for this
        // orbit's.
        halvane::symmetry::Symmetry_Error = false;
        halvane::symmetry::Get_Point_Orbit(x, m.Phases.Spg(phase), n, orbit);
        if (halvane::symmetry::Symmetry_Error) {
            Write_Message(io::Format("(a,i3,a,i4,a)", {" => The orbit of an atom of phase", phase, " has more than",
                                                       Orbit_Max, " positions: the frame file stops here"}));
            return false;
        }
        const std::string text = First_Frame()
                                     ? std::string(m.Atoms.Typ(a).str()) + "  " + std::string(m.Atoms.Atom(a).str())
                                     : std::string(16, ' ');
        for (int q = 0; q < n; ++q) io::Write_Formatted(unit, "(3f14.8,10x,a)", {orbit[q][0], orbit[q][1], orbit[q][2], text});
    }
    // Reached only when every orbit was written; after a failed frame the flag stands and the next
    // frame still carries labels.
    First_Frame() = false;
    return true;
}

}  // namespace bremtok::engine
