// The profile of one reflection at one point, for the end-of-run passes that sum a pattern point
// by point from the last cycle's reflections (phase contributions, anomalous-difference files).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reflection k of pattern n at x: inside is false outside the window (u = (delta / H)^2 above
// wdt2, H the right-hand FWHM of code 11 above the peak). omega is the profile, a the asymmetry
// factor (1 for time-of-flight and energy peaks), apart so that each caller keeps its own product.
// Sets the peak's part of the profile-argument block (its phase, for a time-of-flight peak the
// Lorentz flag of HALFL), and Prof_Delta and Prof_X inside the window; the profile's derivative
// fields are the cycle's (Profile_Value).
struct Point_Profile {
    bool inside = false;
    Real omega = 0.0f, a = 1.0f;
};
Point_Profile Profile_At_Point(Integer k, Integer n, Real x, Real wdt2);

}  // namespace bremtok::engine
