// One reflection's profile at one point: the 2theta shape with its asymmetry, or the peak of a
// time-of-flight or energy pattern at its one position.
#include "refinement/engine/cycle/point_profile.h"

#include <cmath>

#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/job/irefs.h"

namespace bremtok::engine {

namespace {

// Delta, the window and the profile of a peak at pos (code 11 takes HR above it).
Point_Profile Windowed(Integer n, const CW_Peak_Shape& shape, Real pos, Real x, Real wdt2, Real& delta)
{
    Profile_Arguments& args = Job().Profile_Args;
    delta = x - pos;
    const Real h = shape.code == 11 && delta > 0.0f ? shape.HR : shape.H;
    const Real u = delta * delta / (h * h);
    if (!(u <= wdt2)) return {};
    args.Prof_Delta = delta;
    args.Prof_X = x;
    // The passes sum values alone: no derivative sums of the axial shape.
    return {true, Profile_Value(n, shape.code, u, pos), 1.0f};
}

}  // namespace

Point_Profile Profile_At_Point(Integer k, Integer n, Real x, Real wdt2)
{
    Job_Model& m = Job();
    Real delta = 0.0f;
    if (m.Patterns.Uni(n) != 0) {
        if (m.Patterns.Uni(n) == 1) m.Profile_Args.Tof_Lorentz_On = m.Reflections.HALFL(k, n) > 0.001f;
        m.Profile_Args.Prof_Phase = Irefs_Phase(m.Reflections.IREFS(k, n));
        const Powder_Peak peak = Prepare_Powder_Peak(k, n);
        return Windowed(n, peak.shape, peak.pos, x, wdt2, delta);
    }
    const Real t = m.Reflections.REFS(k, 2, n);
    const Real tan_theta = std::tan(t / 57.29578f / 2.0f);
    const Real tan_2theta = std::abs(t - 90.0f) < 1.0e-5f ? 1.0e37f : std::tan(t / 57.29578f);
    const CW_Peak_Shape shape = Set_CW_Peak_Shape(k, n, tan_theta, tan_2theta);
    Point_Profile p = Windowed(n, shape, shape.pos, x, wdt2, delta);
    if (p.inside) p.a = CW_Asymmetry_Factor(shape, delta);
    return p;
}

}  // namespace bremtok::engine
