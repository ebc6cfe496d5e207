// Test helper of the cycle tests: a fresh job model with one 2theta pattern of equally spaced
// points, its dynamic arrays allocated at small sizes.
#pragma once

#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

inline bremtok::engine::Job_Model& Small_Job(int points, int reflections, int params, int overlap = 16,
                                             float thmin = 10.0f, float step = 0.1f)
{
    using namespace bremtok::engine;
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = points;
    m.Dimensions.MaxREFLX = reflections;
    m.Dimensions.MaxPARAM = params > 0 ? params : 1;
    m.Dimensions.MaxOVERL = overlap;
    m.Flags.N_Patterns = 1;
    m.Flags.Pattern_Flag(1) = 1;
    m.Flags.W_PAT(1) = 1.0f;
    m.Flags.Nph = 1;
    m.Flags.N_Refined_Params = params;
    Allocate_Job_Arrays();
    Pattern_Setup& p = m.Patterns;
    p.NPTS(1) = points;
    p.Constant_Step(1) = 1;
    p.Thmin(1) = thmin;
    p.Step(1) = step;
    p.Thmax(1) = thmin + step * static_cast<float>(points - 1);
    p.Wdt(1) = 4.0f;
    p.AsyLim(1) = 0.0f;
    for (int i = 1; i <= points; ++i) {
        m.Points.TXV(i, 1) = thmin + step * static_cast<float>(i - 1);
        m.Points.VAR(i, 1) = 1.0f;
    }
    m.Phases.Contributes(1, 1) = 1;
    return m;
}

}  // namespace bremtok_test
