// Test helper: the real refinement cycles run on a job built by cw_job.h, with the parameter
// update in the test's own terms (every place of a parameter moves by its multiplier times the
// shift), and the check that each refined parameter came back to its true value.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/cw_job.h"
#include "refinement/engine/shell/standard_cycles.h"

namespace bremtok_test {

// What the cycles left: the number of result passes and the deviation of every parameter
// from the last covariance matrix.
struct Refinement_Record {
    const CW_Description* desc = nullptr;
    std::vector<float> sigma;
    int results = 0;
    eng::Integer abort = 0;
};

inline Refinement_Record& Current_Refinement()
{
    static Refinement_Record r;
    return r;
}

inline void Apply_Test_Shifts(eng::Integer, eng::Integer)
{
    eng::Job_Model& m = eng::Job();
    Refinement_Record& r = Current_Refinement();
    const std::vector<CW_Parameter>& refined = r.desc->refined;
    r.sigma.assign(refined.size(), 0.0f);
    for (std::size_t q = 0; q < refined.size(); ++q) {
        const eng::Integer k = static_cast<eng::Integer>(q + 1);
        Shift_Parameter(refined[q], m.Refined.VX(k));
        r.sigma[q] = std::sqrt(std::abs(m.Refined.RJAC(k, k)));
    }
    ++r.results;
}

// At most 30 cycles, Eps 0.05, convergence by the shifts.
inline const Refinement_Record& Run_Test_Refinement(const CW_Description& desc)
{
    eng::Job_Model& m = eng::Job();
    Refinement_Record& r = Current_Refinement();
    r = Refinement_Record{};
    r.desc = &desc;
    m.Flags.NCY = 30;
    m.Flags.Eps = 0.05f;
    m.Flags.Conv_By_Shifts = 1;
    eng::Cycle_Routines routines = eng::Standard_Cycle_Routines();
    routines.Results = Apply_Test_Shifts;
    eng::Run_Refinement_Cycles(r.abort, m.Flags.NCY, routines);
    return r;
}

// The run ended normally and converged, and every parameter lies within three deviations of
// its truth (started from truth + moves).
inline void Expect_Refined_Back(const CW_Description& desc, const Refinement_Record& r, const std::vector<float>& truth,
                                const std::vector<float>& moves)
{
    ASSERT_EQ(r.abort, 0);
    ASSERT_GT(r.results, 1);
    ASSERT_LT(r.results, 31) << "no convergence";
    for (std::size_t q = 0; q < desc.refined.size(); ++q) {
        const CW_Parameter& p = desc.refined[q];
        const float value = Place_Value(p.places[0]), sigma = r.sigma[q];
        EXPECT_GT(sigma, 0.0f) << p.name;
        EXPECT_LT(std::abs(value - truth[q]), 3.0f * sigma)
            << p.name << ": " << value << " true " << truth[q] << " sigma " << sigma << " started "
            << truth[q] + moves[q];
    }
}

}  // namespace bremtok_test
