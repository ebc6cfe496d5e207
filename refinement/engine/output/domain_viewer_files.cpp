// The per-domain viewer files: the magnetic-layout header and a magnetic block of each domain.
#include "refinement/engine/output/domain_viewer_files.h"

#include <algorithm>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/viewer_magnetic_block.h"
#include "refinement/engine/output/viewer_texts.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;

// Builds the text of a structure file in memory for each magnetic domain of one phase and hands it
// to Write_Whole_File. Checks come first: a phase or record out of range, a twin record or one
// without domains returns true, as there is nothing to write, while atoms reaching past NATS
// return false before a file is started. The cell box is worked out once; the turn and the lines
// are made anew for each domain. A failed write only lowers the result, so later domains still get
// their files.
bool Write_Domain_VSR(Integer n)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    if (n < 1 || n > std::min<Integer>(m.Flags.Nph, NPHT)) return true;
    const Integer record = ph.Mag_Domain_Index(n);
    if (record < 1 || record > static_cast<Integer>(ph.Mag_Domains.upper(1))) return true;
    const Magnetic_Domain_Type& dom = ph.Mag_Domains(record);
    if (dom.Twin || dom.nd < 1) return true;
    // Counts the atoms of the phases before n, since all phases share one atom list: with 3 and 5
    // atoms in phases 1 and 2, phase 3 has natoff 8.
    Integer natoff = 0;
    for (Integer q = 1; q < n; ++q) natoff += ph.Nat(q);
    if (natoff + ph.Nat(n) > NATS) return false;

    const viewer::Cell_Box cb = viewer::Cell_Box_Of(m.Phase_Params.Cell_Info(n).value);
    const auto& c = m.Phase_Params.Cell_Pattern;
    bool ok = true;
    for (Integer d = 1; d <= std::min<Integer>(dom.nd, N_Domain_Max); ++d) {
        viewer::Domain_Turn turn;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                turn.matrix[i][j] = static_cast<Real>(dom.Dom_Rot[static_cast<std::size_t>(d - 1)][i][j]);
            turn.translation[i] = dom.Dom_Trans[static_cast<std::size_t>(d - 1)][i];
        }
        turn.translate = dom.Trans;
        viewer::Lines out;
        out.Put("(a,i2)", {"!   FILE for Vistrom: Magnetic Domain #", d});
        out.Put("(a,a)", {"!Title: ", ph.Phase_Name(n).value});
        out.Put("(a,a)", {"SPACEG ", ph.Spg_Symbol(n).value});
        out.Put("(a,3f12.6,3f9.4,2x,a)",
                {"CELL ", c(1, n, 1), c(2, n, 1), c(3, n, 1), c(4, n, 1), c(5, n, 1), c(6, n, 1), cb.cell_text});
        out.Put("(a)", {cb.box});
        viewer::Magnetic_Block(out, n, natoff, viewer::Block_Place::Domain, turn);

        // With job code abc, phase 2 and domain 11 this gives abc_ph2_dom11.vsr.
        const std::string name = io::Format("(a,a,i0,a,i0,a)", {m.Patterns.Data_File_Name(0).trimmed(), "_ph", n, "_dom", d, ".vsr"});
        if (!Write_Whole_File(name, out.records)) ok = false;
    }
    return ok;
}

}  // namespace bremtok::engine
