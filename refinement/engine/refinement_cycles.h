// The least-squares cycles of a job.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Runs up to ncy cycles (NCY on entry); sets abort_flag to 1 when the refinement gives up
// (unrecoverable divergence, a singular matrix), after which the job skips its final output.
void Refinement_Cycles(Integer& abort_flag, Integer ncy);

// The routines the cycles call per pattern, per cycle and between cycles. The standard set
// names the engine's own; tests put small models of their own in their place.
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
};

const Cycle_Routines& Standard_Cycle_Routines();

// Refinement_Cycles with the given routines.
void Run_Refinement_Cycles(Integer& abort_flag, Integer ncy, const Cycle_Routines& routines);

}  // namespace bremtok::engine
