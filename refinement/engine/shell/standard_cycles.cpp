// The standard cycle routines: the pattern pairs, the ordering and the background of the cycles
// themselves, the results, the viewer files and the front end's hooks from the stages above.
#include "refinement/engine/shell/standard_cycles.h"

#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/job/cycle_hooks.h"
#include "refinement/engine/output/viewer_file.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

const Cycle_Routines& Standard_Cycle_Routines()
{
    static const Cycle_Routines r{Prepare_Reflection_CW,   Prepare_Reflection_Fast, Prepare_Reflection_PV,
                                  Prepare_Reflection_TOF,  Prepare_Reflection_Energy, Accumulate_Point_CW,
                                  Accumulate_Point_Fast,   Accumulate_Point_PV,     Accumulate_Point_TOF,
                                  Accumulate_Point_Energy, Order_Reflections,       Fill_Background,
                                  Results_Of_Cycle,        Update_Plot,             Check_Stop_Request,
                                  Write_Cycle_Viewer_Files};
    return r;
}

void Refinement_Cycles(Integer& abort_flag, Integer ncy) { Run_Refinement_Cycles(abort_flag, ncy, Standard_Cycle_Routines()); }

}  // namespace bremtok::engine
