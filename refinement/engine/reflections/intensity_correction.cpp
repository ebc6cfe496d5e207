// The intensity-correction factor of a powder reflection by pattern kind and geometry.
#include "refinement/engine/reflections/intensity_correction.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "halvane/base/integer_arith.h"
#include "halvane/base/trig.h"
#include "refinement/engine/reflections/cylinder_transmission.h"

namespace bremtok::engine {

namespace {

namespace mg = halvane::mathgen;

bool Finite(Real v) { return std::isfinite(v); }

// (e^z - 1)/z, 1 at z = 0, without the cancellation of the difference near 0.
double Exp_Ratio(double z) { return std::fabs(z) < 1e-12 ? 1.0 : std::expm1(z) / z; }

}  // namespace

// Cor = 1 selects the table, even where Cor_Polynomial is also set; the polynomial is tried only
// for other values of Cor.
Real Pattern_User_Correction(Integer n, Real position)
{
    const Setup_Work_Tables& w = Job().Setup_Work;
    // The clamp to NPRC keeps the row indices below within 1..NPRC whatever count was stored.
    const Integer m = std::clamp(w.Cor_Count(n), 0, NPRC);
    if (Job().Patterns.Cor(n) == 1) {
        if (m < 1) return 1.0f;
        if (m == 1) return w.Cor_Value(1, n);
        // The span runs over the first index of Cor_Second, so rows 1..m of a pattern must lie
        // next to each other in memory.
        const std::span<const Real> xs(&w.Cor_Second(1, n), static_cast<std::size_t>(m));
        Integer i = mg::Locate_Interval_N(xs, m, position);
        i = std::clamp(i, 1, m - 1);  // beyond the last abscissa: along the last interval
        const Real x0 = w.Cor_Second(i, n), x1 = w.Cor_Second(i + 1, n);
        const Real y0 = w.Cor_Value(i, n), y1 = w.Cor_Value(i + 1, n);
        if (!(x1 != x0)) return y0;
        // With rows (20, 1.0) and (40, 1.2), position 50 keeps i = 1 and gives 1.0 + 30 * 0.2 / 20
        // = 1.3.
        return y0 + (position - x0) * (y1 - y0) / (x1 - x0);
    }
    if (w.Cor_Polynomial(n)) {
        if (m < 1) return 1.0f;
        Real f = w.Cor_Value(m, n);
        // Horner's scheme from the highest coefficient down: for 1, 0.1, 0.01 at position 10, f
        // goes 0.01, 0.2, 3.
        for (Integer k = m - 1; k >= 1; --k) f = f * position + w.Cor_Value(k, n);
        return f;
    }
    return 1.0f;
}

bool Intensity_Correction_Factor(Integer p, Integer n, Real x, Real sin_theta, Real cos_theta, Real position,
                                 Integer wavelength, Real& lp)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    lp = 0.0f;
    if (!Finite(x) || !Finite(position)) return false;

    if (ps.Uni(n) == 1) {
        // For this pattern kind x is d, so d2 * d2 is d^4; the angles are not looked at.
        const Real d2 = x * x;
        lp = 0.5f * m.Globals.Pattern_Par(9, n) * d2 * d2 * Pattern_User_Correction(n, position);
        return Finite(lp);
    }
    if (ps.Uni(n) == 2) {
        lp = x * x;
        return Finite(lp);
    }

    const Real S = sin_theta, S2 = x, C = cos_theta;
    // These bounds keep the later divisions by S, C and 2 S2 C away from zero.
    if (!Finite(S) || !Finite(C) || S2 < 1.0e-10f || S2 >= 1.0f || !(C > 0.0f) || !(S > 0.0f)) return false;
    const Integer ilo = ps.Ilo(n), job = ps.Job(n);
    const bool xray = job == 0 || job == 2;
    const Real mu = ps.muR(wavelength == 2 ? 2 : 1, n);
    // P2 is cos^2 2theta, since cos 2theta = 1 - 2 sin^2 theta: S2 = 0.25 (2theta = 60) gives
    // 0.5^2 = 0.25.
    const Real P2 = (1.0f - 2.0f * S2) * (1.0f - 2.0f * S2);
    const Real omega = ps.PSD(n);
    if (!Finite(mu)) return false;

    // Illumination: the beam overfills the sample below 2theta_0 = Sent0 (f), or the flat
    // sample is tilted to a fixed incidence PSD (g).
    Real f = 1.0f, g = 1.0f;
    if ((ilo == 0 || ilo == 3 || ilo == -1) && ps.Sent0(n) > 0.0f && xray) {
        // Sent0 is a 2theta in degrees, hence the half. With Sent0 = 30 and 2theta = 20, f = sin
        // 10 / sin 15 = 0.67.
        const Real s0 = halvane::mathgen::Sind_SP(0.5f * ps.Sent0(n));
        if (s0 >= S) f = S / s0;
    }
    if (ilo == 1) {
        // The beam leaves the sample at 2theta - PSD. For PSD = 10 and position 40, g = 1 + sin 10
        // / sin 30 = 1.35; the symmetric setting PSD = theta gives 2.
        const Real exit = halvane::mathgen::Sind_SP(position - omega);
        if (!(exit > 1.0e-6f)) return false;
        g = 1.0f + halvane::mathgen::Sind_SP(omega) / exit;
    }

    const Real lorentz = 2.0f * S2 * C;
    Real A = 1.0f;
    bool with_g = true;
    switch (ilo) {
        case 0:
        case 3:
        case -2:
            if (mu >= 1.0e-6f) {
                if (ps.Iabscor(n) == 2) A = Low_Absorption_Cylinder_Transmission(mu, S2);
                else if (ps.Iabscor(n) == 4) A = Cylinder_Transmission(mu, S);
            }
            break;
        case 2:
            if (mu >= 1.0e-6f) A = std::exp(-mu / C) / C;
            break;
        case 4: {
            with_g = false;
            if (mu >= 1.0e-6f) {
                const double sw = halvane::mathgen::Sind_SP(omega);
                const double sb = halvane::mathgen::Sind_SP(position + omega);
                if (!(sw > 1.0e-6) || !(sb > 1.0e-6)) return false;
                // When both paths are equally long the argument of Exp_Ratio is 0 and A is exp(-mu
                // / sin w): PSD = 70 at position 40 has sin 70 = sin 110, so mu = 1 gives 0.345.
                A = static_cast<Real>(std::exp(-mu / sw) * Exp_Ratio(mu * (1.0 / sw - 1.0 / sb)));
            }
            break;
        }
        case 5:
        case 6:
            if (xray) {
                // Phases act as stacked layers in the order of their numbers: phases 1 to p - 1
                // attenuate the beam on its way in and out, so renumbering phases changes A.
                for (Integer q = 1; q < p; ++q) A *= std::exp(-2.0f * m.Phases.RMua(q, n) / S);
                const Real r = m.Phases.RMua(p, n);
                if (r > 1.0e-5f) A *= 0.5f * (1.0f - std::exp(-2.0f * r / S)) / r;
            }
            with_g = ilo == 6;
            break;
        default:
            break;
    }
    lp = ilo == -1 ? 1.0f : (with_g ? A / (lorentz * g) : A / lorentz);

    // Polarisation.
    if (job == 0 || (job == 2 && ilo != -1)) {
        const Real cthm = ps.Cthm(n), rho = ps.Rpolarz(n);
        if (ps.Ins(n) == 4) {
            lp *= 1.0f - rho + rho * P2;
        } else if (ilo == 0 || ilo == 1 || ilo == 6) {
            lp *= f * (1.0f + cthm * P2);
        } else if (ilo == 2 || ilo == 4) {
            if (!(cthm >= 0.0f)) return false;
            const Real sq = std::sqrt(cthm);
            // A mix, in the share rho, of a term in cthm and one in its square root. Both are
            // normalised to 1 at P2 = 1, so rho does not alter the limit at low angle.
            lp *= f * (rho * (1.0f + cthm * P2) / (1.0f + cthm) + (1.0f - rho) * (1.0f + sq * P2) / (1.0f + sq));
        } else if (ilo == 3 || ilo == -2) {
            lp *= 1.0f - rho + rho * P2;
        }
    }
    // Ilo 6 has one more factor, (2 S t/(S2 - t^2 C^2)) / ((1/sin(theta + theta0) + 1/sin(theta
    // - theta0)) sin theta0) with t = tan theta0: it is 1 for every theta other than theta0,
    // where it is 0/0, so it is not formed.

    lp *= Pattern_User_Correction(n, position);
    // Catches an overflow or NaN from any factor above, the user correction included.
    if (!Finite(lp)) {
        lp = 0.0f;
        return false;
    }
    return true;
}

void Follow_Intensity_Factor(Integer k, Integer n, Integer p, Real x, Real sin_theta, Real cos_theta, Real position,
                             Integer wavelength)
{
    Pattern_Reflections& rf = Job().Reflections;
    Real lp = 1.0f;
    // Patterns with Uni above 2 skip the calculation and keep lp = 1, so their REFS(k, 3, n)
    // becomes the position-free factor itself.
    if (Job().Patterns.Uni(n) <= 2 && !Intensity_Correction_Factor(p, n, x, sin_theta, cos_theta, position, wavelength, lp))
        return;
    rf.REFS(k, 3, n) = rf.Position_Free_Factor(k, n) * lp;
}

Real Intensity_Correction_Slope(Integer p, Integer n, Real sin2, Real position, Integer wavelength)
{
    constexpr Real Step = 0.05f;  // degrees of 2 theta
    // theta -+ Step/2 by the sums of angles, without a trigonometric call per reflection.
    static const double theta_step = 0.5 * Step * std::numbers::pi / 180.0;
    // theta moves half as far as 2theta, so a step of 0.05 degrees becomes 0.025 in theta, while
    // position below moves by the full Step.
    static const Real ch = static_cast<Real>(std::cos(theta_step)), sh = static_cast<Real>(std::sin(theta_step));
    if (!(sin2 > 0.0f) || !(sin2 < 1.0f)) return 0.0f;
    const Real s = std::sqrt(sin2), c = std::sqrt(1.0f - sin2);
    Real lp[2] = {};
    for (int side = 0; side < 2; ++side) {
        const Real sign = side == 0 ? -1.0f : 1.0f;
        const Real st = s * ch + sign * c * sh, ct = c * ch - sign * s * sh;
        if (!Intensity_Correction_Factor(p, n, st * st, st, ct, position + sign * Step, wavelength, lp[side]) ||
            !(lp[side] > 0.0f))
            return 0.0f;
    }
    // The loop has made sure that both factors are positive, as the logarithm needs. Factors 2.00
    // and 2.02 give ln(1.01) / 0.1 = 0.0995 per degree.
    return std::log(lp[1] / lp[0]) / (2.0f * Step);
}

}  // namespace bremtok::engine
