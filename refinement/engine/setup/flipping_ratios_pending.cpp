// Placeholder of the flipping-ratio simulation: a job that needs the scale estimate is refused,
// except the searches (|Cry| 2 and 3), which start from the control file's scales (and fit them
// when Nscalef is set).
#include <cstdlib>
#include <string>

#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/reflections/flipping_ratios.h"

namespace bremtok::engine {

void Simulate_Flipping_Ratios(Integer p, Table<Real, 1>& ratio)
{
    const Integer cry = std::abs(Job().Flags.Cry);
    if (cry == 2 || cry == 3) {
        ratio.fill(1.0f);
        return;
    }
    Set_Pcr_Error({" => Flipping ratios are not simulated by this version: no starting-scale estimate of the Irf = 4 "
                   "phases",
                   " => It is made for a job of one pattern without magnetic domains" + setup_lines::Pattern_Tag(p)});
}

}  // namespace bremtok::engine
