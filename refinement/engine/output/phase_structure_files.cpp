// The structure outputs of each phase at the end of a run besides the viewer files: magnetic CIF
// and VESTA files, the P1 magnetic CIF and the bond-valence run.
#include "refinement/engine/output/phase_structure_files.h"

#include <cstdlib>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/bond_valence_run.h"
#include "refinement/engine/output/magnetic_cif.h"
#include "refinement/engine/output/p1_magnetic_cif.h"
#include "refinement/engine/output/vesta_file.h"

namespace bremtok::engine {

namespace io = halvane::io;

std::string Phase_File_Name(Integer phase, std::string_view extension)
{
    return io::Format("(a,i0,a)", {Job().Patterns.Data_File_Name(0).trimmed(), phase, extension});
}

Integer Write_Phase_Structure_Files(Integer t)
{
    const Job_Model& m = Job();
    if (t < 1 || t > std::min<Integer>(m.Flags.Nph, NPHT)) return 0;
    const Integer kind = std::abs(m.Phases.Jbt(t));
    if (m.Phases.Mag_Space_Group_Phase(t)) {
        Write_VESTA_File("p", t);
        Write_Magnetic_CIF(Phase_File_Name(t, ".mcif"), t, 1);
    } else if ((kind == 1 || kind == 10) && std::abs(m.Phases.Nvk(t)) <= 2) {
        Integer noff = 0;
        for (Integer q = 1; q < t; ++q) noff += m.Phases.Nat(q);
        Write_P1_MCIF(t, noff);
    }
    if (m.Phases.Jdi(t) == 3 || m.Phases.Jdi(t) == 4) Run_Bond_Valence(t);
    return 0;
}

}  // namespace bremtok::engine
