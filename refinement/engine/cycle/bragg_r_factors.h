// Bragg R-factors of the powder phases: the observed integrated intensities by the Rietveld
// partition of each pattern, the Bragg, RF and magnetic R-factors, and the extraction step of the
// profile-matching phases.
#pragma once

#include <vector>

#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// A peak of the last cycle set up for its points: the position the points see (by the pattern
// kind's one position rule), the window below and above it, and the shape; the profile-argument
// block and the phase's mixing are set for Profile_Function.
struct Powder_Peak {
    CW_Peak_Shape shape;
    Real pos = 0.0f, left = 0.0f, right = 0.0f;
};
Powder_Peak Prepare_Powder_Peak(Integer i, Integer n);

// The point of pattern n at x: trunc((x - Thmin) / Step + 1.5) with a constant step, else the
// bisection of Locate_Interval_N (1..NPTS).
Integer Pattern_Point_At(Integer n, Real x);

// The step of point j of pattern n: to the next abscissa, at the last point the step before it.
Real Point_Step(Integer n, Integer j);

// The partition sums of each reflection of a pattern, kept by the constant-wavelength point loop
// from the profiles it summed into YC, so that the R-factors do not evaluate them again: per
// reflection k, the sum over its window of step * profile (omega[k]) and of that times
// (Y - background) / YC (ratio[k]; times 1 where |YC| <= 1e-6 Ymax). Kept from the first
// reflection of the pattern's pass to the R-factors that read them; forgotten at every cycle's start.
struct Partition_Sums {
    bool kept = false;
    std::vector<Real> omega, ratio;
};
Partition_Sums& Kept_Partition_Sums(Integer n);
void Start_Partition_Sums(Integer n);
void Forget_Partition_Sums();

// For every active pattern and every contributing phase: R_Bragg(phase, pattern) and its lines
// (the listing, unit 7, when list is set; the console always). The phases given with integrated
// data go to Xtal_R_Factors (mode 0, pass handed on). A profile-matching phase with |Jbt| 2 takes
// its F^2 one step towards the observed partition (a second-wavelength reflection the F^2 of the
// nearest earlier one with the same indices).
void Bragg_R_Factors(bool list, Integer pass);

}  // namespace bremtok::engine
