// Stand-ins for the set-up driver's own routines that the phase steps call: the refusal test,
// the radiation lines of a phase and the quadrature tables. The driver's versions replace them.
#include "halvane/base/fixed_text.h"
#include "refinement/engine/axial_divergence.h"
#include "refinement/engine/run_conditions.h"
#include "refinement/engine/setup_lines.h"
#include "refinement/engine/setup_run.h"

namespace bremtok::engine {

using namespace setup_lines;

bool Setup_Failed()
{
    const Job_Error& e = Job().Error;
    return e.Error_Flag || e.Read_Error_Code > 0;
}

void List_Phase_Radiation(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer jtyp = m.Phases.Jtyp(ph, p);
    if (jtyp == m.Patterns.Job(p)) return;
    Both("(a,i2)", {" => Different job for phase:", ph});
    std::string_view kind;
    switch (jtyp) {
        case 0: kind = "    X-ray diffraction data"; break;
        case 1: kind = "    Neutron diffraction data"; break;
        case -1: kind = "    Neutron T.O.F. diffraction data"; break;
        case 4: kind = "    Electron diffraction data"; break;
        default: break;
    }
    if (!kind.empty()) Both("(a)", {halvane::text::Pad(kind, 80)});
}

void Ensure_Asymmetry_Quadrature()
{
    Job_Flags& f = Job().Flags;
    if (f.Asymmetry_Quadrature_Ready) return;
    Init_Asymmetry_Quadrature();
    f.Asymmetry_Quadrature_Ready = true;
}

}  // namespace bremtok::engine
