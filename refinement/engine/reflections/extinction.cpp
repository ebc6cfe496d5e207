// Extinction of integrated intensities and the cylinder absorption coefficients of a bank.
#include "refinement/engine/reflections/extinction.h"

#include <cmath>
#include <cstring>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

// Evaluates the fitted absorption of a cylinder and, separately, the factor by which extinction
// weakens each integrated intensity. The single and the batch entry both read the phase's settings
// through Phase_Extinction_Terms and hand each reflection to Correct, which writes CORR and the
// refined terms in DERIV; models 2 and 3 reach Becker_Coppens from there, and
// Mosaic_Extinction_Factor offers that same calculation to other callers. Correct only records a
// reflection beyond sin theta = 1 in the job's flags, so Report_Extinction_Warning has to run
// after the loop for the message to appear. The cylinder functions share no state with the rest.
std::array<Real, 10> Cylinder_Absorption_Coefficients(Real a)
{
    // The fit of k3..k9 is in v = sin^2 theta (as k0 and k1 are), with sqrt(v) and v^(1/4).
    const Real v = a * a;
    // Because v is a square, r is |a| and the sign of a has no effect: a = 0.25 gives v = 0.0625,
    // r = 0.25 and q = 0.5.
    const Real r = std::sqrt(v), q = std::sqrt(r);
    std::array<Real, 10> k{};
    k[0] = 1.71133f - 0.0368f * v;
    k[1] = -0.0927f - 0.375f * v;
    k[2] = 1.697653f;
    k[3] = (25.99978f - 0.01911f * q) * std::exp(-0.024514f * v) - 26.0456f + 0.109561f * r;
    k[4] = (0.871081f * v * r - 0.2327f * v * v - 0.39499f) * v + 1.219077f * v * r - 0.02489f - 1.31268f * v * v;
    k[5] = 0.018167f * v + 0.003045f - 0.03305f * v * v;
    k[6] = (((0.1002088f - 0.0336778f * v) * v - 0.0877629f) * v + 0.11075504f) * v + 0.01433902f;
    k[7] = (0.013869f - 0.01249f * v) * std::exp(3.27094f * v) +
           (13.77317f * v + 0.337894f) / std::pow(11.53544f * v + 1.0f, 1.555039f);
    k[8] = 1.163198f - 0.13576f * r + 1.933433f / std::pow(23.12967f * v + 1.0f, 1.686715f);
    k[9] = 0.00044365f - 0.004259f / std::pow(0.41051f * v + 1.0f, 148.4202f);
    return k;
}

Real Cylinder_Absorption_From_Coefficients(const std::array<Real, 10>& k, Real x, bool low)
{
    // k[1] is negative for every angle, so its term weakens the absorption as x grows. At a = 0
    // and x = 0.5 the exponent is -(1.71133 - 0.04635) * 0.5 = -0.8325, a transmission of about
    // 0.435.
    if (low) return std::exp(-(k[0] + k[1] * x) * x);
    if (x < 3.0f) return std::exp(-x * (k[2] + x * (k[3] + x * (k[4] + x * k[5]))));
    // At x = 3 the power is 1 and the result is k[6]; for large x it falls towards k[9].
    return k[9] + (k[6] - k[9]) / std::pow(1.0f + (x - 3.0f) * k[7], k[8]);
}

Real Extinction_A_Gaussian(Real P) { return 0.58f + 0.48f * P + 0.24f * P * P; }
Real Extinction_B_Gaussian(Real P) { return 0.02f - 0.025f * P; }
Real Extinction_A_Lorentzian(Real P) { return 0.025f + 0.285f * P; }
Real Extinction_B_Lorentzian(Real P)
{
    // For P from -1 to 1 neither branch goes negative (P = 0.5 gives 0.1375, P = -0.5 gives
    // 0.225), which keeps 1 + B x at 1 or more whenever x is not negative.
    return P > 0.0f ? 0.15f - 0.2f * (0.75f - P) * (0.75f - P) : -0.45f * P;
}

bool Becker_Coppens(Real F2, const Extinction_Record& r, Real g, Real rho, Integer kind, Becker_Coppens_Terms& t)
{
    t = Becker_Coppens_Terms{};
    if (kind != 1 && kind != 2) return true;
    // The negated comparisons also reject NaN. t was reset above, so a caller that ignores the
    // result still finds y = 1 and zero derivatives.
    if (!(rho > 0.0f) || !(r.v > 0.0f)) return false;
    const Real C = 1.5f * g / r.v, Er = 1.5f * rho;
    const Real K = kind == 1 ? 1.0f / std::sqrt(1.0f + C * C / (2.0f * rho * rho)) : 1.0f / (1.0f + C / Er);
    // x/g in closed form, so that g = 0 gives the limit rather than 0/0.
    const Real x_over_g = r.Q * F2 * K / r.v;
    const Real x = x_over_g * g;
    const Real L = 1.0f + r.B * x;
    const Real y = 1.0f / std::sqrt(1.0f + 2.0f * x + r.A * x * x / L);
    // N is -(dK/dC)/K^2, so C K N is the relative loss of K as C grows, and both mosaic kinds
    // share the two derivative lines below. For kind 2 with C = 1.5 and rho = 1, K is 0.5 and N is
    // 2/3, so C K N = 0.5 and dx/dg is half of x/g. A change to K needs the matching change here.
    const Real N = kind == 1 ? C * K / (2.0f * rho * rho) : 1.0f / Er;
    const Real dy_dx = -y * y * y * (1.0f + (r.A * x / L) * (1.0f - r.B * x / (2.0f * L)));
    t.y = y;
    t.x_dy_dx = x * dy_dx;
    t.dy_dg = dy_dx * x_over_g * (1.0f - C * K * N);
    t.dy_drho = dy_dx * 1.5f * N * x * K * C / Er;
    return true;
}

bool Mosaic_Extinction_Factor(Real F2, const Extinction_Record& r, Real g, Real rho, Integer kind, Real& y,
                              Real* dy_dg, Real* dy_drho)
{
    Becker_Coppens_Terms t;
    const bool ok = Becker_Coppens(F2, r, g, rho, kind, t);
    y = t.y;
    if (dy_dg) *dy_dg = t.dy_dg;
    if (dy_drho) *dy_drho = t.dy_drho;
    return ok;
}

namespace {

// What the correction of every reflection of phase p in pattern n reads of the phase.
struct Phase_Terms {
    Integer jtyp = 0, model = 0;
    bool satellites_by_nvk = false, clusters = false;
    // Strength constant of model 4 alone; model 1 has its own fixed 0.001 in Correct.
    Real e0 = 0.0f;
};

Phase_Terms Phase_Extinction_Terms(Integer n, Integer p)
{
    const Job_Model& m = Job();
    Phase_Terms t;
    t.jtyp = m.Phases.Jtyp(p, n);
    t.satellites_by_nvk = m.Phases.Eff_Moment(p) && m.Phases.Nvk_Negative(p) == "Y";
    t.e0 = (t.jtyp == 0 || t.jtyp == 2) ? 1.0e-6f : 0.001f;
    t.clusters = std::abs(m.Xtal.Phase_ipow(p, n)) > 1;
    t.model = m.Phase_Params.Ext_Model(p);
    return t;
}

// Whether the factor of every reflection is its base factor alone: no model, no peak clusters.
bool Base_Factor_Only(const Phase_Terms& pt) { return !pt.clusters && (pt.model < 1 || pt.model > 4); }

// The factor before any extinction: the satellites' Nvk and the time-of-flight column 6.
inline Real Base_Factor(const Job_Model& m, const Phase_Terms& pt, Integer n, Integer ir, Integer p)
{
    const Pattern_Reflections& rf = m.Reflections;
    Real f = 1.0f;
    if (pt.satellites_by_nvk && rf.IHKL(ir, n) != 0) f = static_cast<Real>(m.Phases.Nvk(p));
    if (pt.jtyp == -1 && rf.REFS(ir, 6, n) > 0.0f) f *= rf.REFS(ir, 6, n);
    return f;
}

// CORR receives the base factor before any test, so each early return leaves a usable value there.
// DERIV is written only through add, once a model has been evaluated.
void Correct(const Phase_Terms& pt, Integer n, Integer ir, Integer p, const std::array<Real, 3>& hkl, Real ss, Real lambda,
             Real* dcorr_df2)
{
    if (dcorr_df2) *dcorr_df2 = 0.0f;
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    Phase_Pattern_Params& pp = m.Phase_Params;
    const Integer jtyp = pt.jtyp;
    const Real f = Base_Factor(m, pt, n, ir, p);
    const Real e0 = pt.e0;
    Real& corr = rf.CORR(ir, n);
    corr = f;
    // Has to come before the models: at zero indices ss and sin 2theta are zero too, and both are
    // divisors below.
    if (std::fabs(hkl[0]) + std::fabs(hkl[1]) + std::fabs(hkl[2]) <= 1.0e-5f) return;
    // Tested ahead of the models because column 1 of REFS has two uses: for clusters it is the
    // whole correction and replaces the base factor, while for models 2 and 3 it is the power term
    // Q.
    if (pt.clusters) {
        corr = rf.REFS(ir, 1, n);
        return;
    }
    const Integer model = pt.model;
    if (model < 1 || model > 4) return;
    // ss is (sin theta/lambda)^2, so x is sin theta; above 1 the arcsine would be NaN.
    const Real x = std::sqrt(ss) * lambda;
    if (std::fabs(x) > 1.0f) {
        std::string text(120, ' ');
        halvane::io::Write_Internal(text, "(a,3f8.2,a)",
                                    {" ----> WARNING!: Extinction correction fixed to 1.0 for reflection: ", hkl[0],
                                     hkl[1], hkl[2], "  Check cell parameters !!!"});
        // Each further reflection overwrites the text, so the single message written after a loop
        // names the last one met.
        m.Flags.Extinction_Warning_Text = text;
        m.Flags.Extinction_Warning = true;
        return;
    }
    const Real theta = std::asin(x);
    const Real sin2t = std::sin(2.0f * theta);
    const Real F2 = rf.FF(ir, n);
    // Parameter numbers outside 1 to N_Refined_Params are ignored, so nothing is stored while
    // Simulate_Flipping_Ratios holds that count at zero.
    auto add = [&](Integer slot, Real term) {
        const Integer c = pp.Phase_Par_Number(p, slot, n);
        if (c > 0 && c <= m.Flags.N_Refined_Params) m.Refined.DERIV(c) = term;
    };
    // A reference into the model: the lower limit that case 1 applies changes the stored
    // parameter, not a copy.
    Real& ext1 = pp.Phase_Par(p, 13, n);
    switch (model) {
        case 1: {
            if (ext1 < 0.0f) ext1 = 1.0e-5f;
            const Real a = 0.001f * lambda * lambda * lambda * F2 / sin2t;
            const Real E = 1.0f / std::sqrt(1.0f + ext1 * a);
            corr = f * E;
            // The refinement multiplies by scale and CORR: F2 dE/E gives scale F2 f dE.
            add(13, (F2 / E) * (-0.5f * a * E * E * E));
            // E = (1 + g a)^(-1/2) with a proportional to F2: F2 dE/dF2 = -(E - E^3)/2.
            if (dcorr_df2 && F2 > 0.0f) *dcorr_df2 = f * (-0.5f * (E - E * E * E)) / F2;
            return;
        }
        case 4: {
            // 4 ss is 1/d^2. Doubling h, k and l multiplies both it and the quadratic form S by
            // four, so S/(4 ss) depends on the direction of the reflection and not on its order.
            const Real p4 = e0 * lambda * lambda * lambda * F2 / sin2t * 0.25f / ss;
            const std::array<Real, 6> mono{hkl[0] * hkl[0], hkl[1] * hkl[1], hkl[2] * hkl[2],
                                           hkl[0] * hkl[1], hkl[0] * hkl[2], hkl[1] * hkl[2]};
            // The cross terms enter as hk, hl and kl without a factor 2; slots 16 to 18 are
            // defined accordingly.
            Real S = 0.0f;
            for (int i = 0; i < 6; ++i) S += pp.Phase_Par(p, 13 + i, n) * mono[i];
            const Real E = 1.0f / std::sqrt(1.0f + p4 * S);
            corr = f * E;
            const Real w = -0.5f * p4 * E * E * E;
            for (int i = 0; i < 6; ++i) add(13 + i, (F2 / E) * mono[i] * w);
            // The same shortcut as in case 1, valid because p4 S = 1/E^2 - 1. With p4 S = 3, E is
            // 0.5 and F2 dE/dF2 is -(0.5 - 0.125)/2 = -0.1875.
            if (dcorr_df2 && F2 > 0.0f) *dcorr_df2 = f * (-0.5f * (E - E * E * E)) / F2;
            return;
        }
        default: {
            Extinction_Record r;
            r.v = jtyp == -1 ? 1.0f / ss : lambda / sin2t;
            r.Q = rf.REFS(ir, 1, n);
            r.A = rf.REFS(ir, 2, n);
            r.B = rf.REFS(ir, 3, n);
            Becker_Coppens_Terms t;
            // model - 1 turns model 2 into the Gaussian kind 1 and model 3 into the Lorentzian
            // kind 2.
            if (!Becker_Coppens(F2, r, ext1, pp.Phase_Par(p, 14, n), model - 1, t)) {
                Error_Stop(" => Becker-Coppens extinction needs a positive Ext2 (rho)" + setup_lines::Phase_Tag(p) +
                               setup_lines::Pattern_Tag(n),
                           true);
                return;
            }
            corr = f * t.y;
            // Times scale and CORR = f y these give scale F2 f dy (F2/f would give F2 y dy).
            if (t.y > 0.0f) {
                add(13, (F2 / t.y) * t.dy_dg);
                add(14, (F2 / t.y) * t.dy_drho);
            }
            if (dcorr_df2 && F2 > 0.0f) *dcorr_df2 = f * t.x_dy_dx / F2;
            return;
        }
    }
}

}  // namespace

void Extinction_Correction(Integer n, Integer ir, Integer p, const std::array<Real, 3>& hkl, Real ss, Real lambda,
                           Real* dcorr_df2)
{
    Correct(Phase_Extinction_Terms(n, p), n, ir, p, hkl, ss, lambda, dcorr_df2);
}

void Extinction_Corrections(Integer n, Integer last, Integer first, Integer p, const std::array<Real, 3>* hkl,
                            const Real* ss, Real lambda)
{
    const Phase_Terms t = Phase_Extinction_Terms(n, p);
    if (Base_Factor_Only(t)) {
        Job_Model& m = Job();
        // The fills below index from slot first, relying on the slots of a pattern lying next to
        // each other in CORR.
        Real* const corr = &m.Reflections.CORR(first, n);
        if (!t.satellites_by_nvk && t.jtyp != -1) {
            // Eight at a time: the build's -O2 leaves a plain fill a store a slot.
            static constexpr Real Ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
            // 19 slots become two blocks of eight and three single stores; an empty range, with
            // last below first, stores nothing.
            const Integer n_slots = last - first + 1;
            Integer i = 0;
            for (; i + 8 <= n_slots; i += 8) std::memcpy(corr + i, Ones, sizeof Ones);
            for (; i < n_slots; ++i) corr[i] = 1.0f;
        } else
            for (Integer r = last; r >= first; --r) corr[r - first] = Base_Factor(m, t, n, r, p);
        return;
    }
    for (Integer r = last; r >= first; --r) {
        const auto i = static_cast<std::size_t>(r - first);
        Correct(t, n, r, p, hkl[i], ss[i], lambda, nullptr);
    }
}

void Report_Extinction_Warning()
{
    Job_Flags& fl = Job().Flags;
    if (!fl.Extinction_Warning) return;
    Write_Message(fl.Extinction_Warning_Text.trimmed());
    // Cleared only after the text is written, so a second call without a new warning stays silent.
    fl.Extinction_Warning = false;
}

}  // namespace bremtok::engine
