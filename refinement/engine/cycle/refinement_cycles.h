// The least-squares cycles of a job.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The routines the cycles call per pattern, per cycle and between cycles. They come from the
// stages above the cycles (the results, the viewer files, the front end's hooks), so the
// cycles reach them only through this table; the standard set (standard_cycles.h) names the
// engine's own, and tests put small models of their own in their place.
struct Cycle_Routines {
    using Prepare = void (*)(Integer k, Integer n, bool& neg_g, bool& neg_l);
    using Accumulate = void (*)(Integer i, Integer n, Real x);
    Prepare Prepare_CW, Prepare_Fast, Prepare_PV, Prepare_TOF, Prepare_Energy;
    Accumulate Accumulate_CW, Accumulate_Fast, Accumulate_PV, Accumulate_TOF, Accumulate_Energy;
    void (*Order)(Integer n, Integer npts);
    void (*Background)(Integer n);
    void (*Results)(Integer cycle, Integer status);
    void (*Plot)(Integer& flag);
    void (*Stop_Request)(Integer& cycle);
    bool (*Viewer_Files)(Integer cycle);  // Ls2 5: the viewer files of every cycle
};

// Runs up to ncy cycles (NCY on entry) with the given routines; sets abort_flag to 1 when the
// refinement gives up (unrecoverable divergence, a singular matrix), after which the job skips
// its final output.
void Run_Refinement_Cycles(Integer& abort_flag, Integer ncy, const Cycle_Routines& routines);

}  // namespace bremtok::engine
