// The analysis of a refinement at the end of a run: what counting statistics, the resolution and
// the refined parameters say about one powder pattern, written to the summary with a verdict.
#pragma once

#include <array>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// What the analysis computes of one pattern before it writes anything. Per-phase entries are
// indexed by phase - 1, per-parameter entries by parameter - 1; the three levels are p = 1, 1/2,
// 1/4 in that order.
struct Analysis_Statistics {
    std::vector<Real> x;                  // phase fractions of the observed intensity
    Real B_w = 0.0f, RF_w = 0.0f;         // fraction-weighted Bragg and RF factors
    Real dev = 0.0f;                      // sum of |y - simulated counts / q|
    std::array<Real, 4> S{};              // sum of y - yc over the four quarters of the points
    Real ExpRp = 0.0f, ExpcRp = 0.0f;
    std::vector<Integer> cls, occ, dist;  // class (0 none, 1 global, 2 profile, 3 k vector, 4 intensity)
    Integer N_glob = 0, N_prof = 0, N_int = 0;
    std::vector<Integer> N_prof_p, N_int_p;
    bool PO = false;                      // a preferred-orientation parameter is refined
    Integer N_ind = 0;
    std::vector<Integer> N_ref;
    std::array<Real, 3> E{};
    std::vector<std::array<Real, 3>> E_p;
    std::vector<Real> H_min, P_min;
    Integer first = 0, last = 0, counted = 0;
    Real H_avg = 0.0f, H_step = 0.0f;
};

// True when lower <= x <= upper.
bool In_Range(Real x, Real lower, Real upper);

// The seed the analysis gives the random generator before its simulated counts: all zero (the
// clock) unless a caller such as a test puts one.
std::array<Integer, 8>& Analysis_Seed();

// The statistics of pattern n as the last cycle left it (YC with its background); replaces
// Sum_Iobs of every phase whose Irf is not 4 by its phase fraction.
Analysis_Statistics Refinement_Statistics(Integer n);

// The analysis block of pattern n on the summary (unit 8) and, when Rpa > 0, its lines on the
// results file (unit 2).
void Write_Refinement_Analysis(Integer n, const Analysis_Statistics& s);

// The warnings after the correlated parameters and the verdict, on the summary: X the reduced
// chi2 of the Bragg points, B_w the weighted Bragg R-factor, eclectic the ratio E_1/2 / N_int,
// po_warning a preferred orientation refined on a pattern of Job 1, W the warnings so far.
void Write_Analysis_Verdict(Real X, Real B_w, Real eclectic, bool po_warning, Integer W);

// Both of the above for pattern n.
void Analyse_Refinement(Integer n);

}  // namespace bremtok::engine
