// The structure outputs of each phase at the end of a run besides the viewer files: magnetic CIF
// and VESTA files, the P1 magnetic CIF and the bond-valence run.
#include "refinement/engine/output/phase_structure_files.h"

#include <cstdlib>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/bond_valence_run.h"
#include "refinement/engine/output/p1_magnetic_cif.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

void Refuse(Integer t, std::string_view what)
{
    Write_Message(io::Format("(a,i0,a,a,a)", {" => Phase ", t, ": ", what, " not written (no writer in this version)"}));
}

}  // namespace

std::string Phase_File_Name(Integer phase, std::string_view extension)
{
    return io::Format("(a,i0,a)", {Job().Patterns.Data_File_Name(0).trimmed(), phase, extension});
}

Integer Write_Phase_Structure_Files(Integer t)
{
    const Job_Model& m = Job();
    if (t < 1 || t > std::min<Integer>(m.Flags.Nph, NPHT)) return 0;
    Integer refused = 0;
    const Integer kind = std::abs(m.Phases.Jbt(t));
    if (m.Phases.Mag_Space_Group_Phase(t)) {
        Refuse(t, "magnetic CIF " + Phase_File_Name(t, ".mcif") + " and VESTA file " + Phase_File_Name(t, ".vesta"));
        ++refused;
    } else if ((kind == 1 || kind == 10) && std::abs(m.Phases.Nvk(t)) <= 2) {
        Integer noff = 0;
        for (Integer q = 1; q < t; ++q) noff += m.Phases.Nat(q);
        Write_P1_MCIF(t, noff);
    }
    if (m.Phases.Jdi(t) == 3 || m.Phases.Jdi(t) == 4) Run_Bond_Valence(t);
    return refused;
}

}  // namespace bremtok::engine
