// Fit of X-ray form-factor coefficients: a sum of Gaussians plus a constant, by a few
// variable-metric iterations in single precision.
#include "refinement/engine/structure_factors/form_factor_fit.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"

namespace bremtok::engine {

namespace {

using Vec = std::array<Real, 10>;
using Mat = std::array<std::array<Real, 10>, 10>;

// Shared by the whole fit: Fit_Form_Factor_Points loads the points and Fit_Count, and the
// residual, chi2 and gradient read them from here, so the minimiser works on whatever points were
// stored last. There is one instance, so two fits cannot run at the same time.
Form_Factor_Fit_State state;

// Gaussian terms of the model; with nine points or more the fifth is the constant c = p9,
// whose exponent p10 is held at 0 so the stored c is the value that was fitted.
Integer Terms(Integer n) { return (std::min<Integer>(n, 9) + 1) / 2; }
// Eight points give (8 + 1) / 2 = 4 Gaussians and no constant; from nine points on Terms is 5 and
// the fifth term is the constant.
bool Has_Constant(Integer n) { return Terms(n) == 5; }

// Terms count from 1: term k keeps its amplitude at p[2k - 2] and its exponent at p[2k - 1].
Real Exponent(const Vec& p, Integer k, Integer n)
{
    return k == 5 && Has_Constant(n) ? 0.0f : p[static_cast<std::size_t>(2 * k - 1)];
}

Real Residual(const Vec& p, Integer i)
{
    const Integer n = state.Fit_Count;
    const Real x = state.Fit_X2[static_cast<std::size_t>(i)];
    Real model = 0.0f;
    for (Integer k = 1; k <= Terms(n); ++k)
        model += p[static_cast<std::size_t>(2 * k - 2)] * std::exp(-Exponent(p, k, n) * x);
    return state.Fit_Y[static_cast<std::size_t>(i)] - model;
}

bool Finite(const Vec& v, Integer np)
{
    for (Integer i = 0; i < np; ++i)
        if (!std::isfinite(v[static_cast<std::size_t>(i)])) return false;
    return true;
}

Real Dot(const Vec& a, const Vec& b, Integer np)
{
    Real s = 0.0f;
    for (Integer i = 0; i < np; ++i) s += a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(i)];
    return s;
}

Vec Times(const Mat& h, const Vec& v, Integer np)
{
    Vec r{};
    for (Integer i = 0; i < np; ++i)
        for (Integer j = 0; j < np; ++j)
            r[static_cast<std::size_t>(i)] += h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] *
                                              v[static_cast<std::size_t>(j)];
    return r;
}

// Reports without touching p. The message holds because Minimize_Gaussian_Fit assigns p only after
// the new point and its gradient have proved finite.
void Stop(Integer iteration, std::string_view what)
{
    halvane::Set_Error(state.Fit_Error, state.Fit_Message,
                       " Form-factor fit stopped at iteration" + halvane::io::Format("(i3)", {iteration}) + ": " +
                           std::string(what) + "; the last finite coefficients are kept");
}

}  // namespace

Form_Factor_Fit_State& Fit_State() { return state; }

void Reset_Form_Factor_Fit() { state = Form_Factor_Fit_State{}; }

Real Gaussian_Fit_Chi2(const Vec& p)
{
    Real f = 0.0f;
    for (Integer i = 0; i < state.Fit_Count; ++i) {
        const Real r = Residual(p, i);
        f += r * r;
    }
    return f;
}

// With r = y - model, the derivative is -2 r e for an amplitude a and 2 a r x e for its exponent.
// Entries of terms not in use, and p10 beside a constant, stay 0; as the metric starts diagonal,
// those parameters then keep their start values.
void Gaussian_Fit_Gradient(const Vec& p, Vec& g)
{
    g.fill(0.0f);
    const Integer n = state.Fit_Count;
    for (Integer i = 0; i < n; ++i) {
        const Real r = Residual(p, i), x = state.Fit_X2[static_cast<std::size_t>(i)];
        for (Integer k = 1; k <= Terms(n); ++k) {
            const Real e = std::exp(-Exponent(p, k, n) * x);
            g[static_cast<std::size_t>(2 * k - 2)] += -2.0f * r * e;
            if (!(k == 5 && Has_Constant(n)))
                g[static_cast<std::size_t>(2 * k - 1)] += 2.0f * p[static_cast<std::size_t>(2 * k - 2)] * r * x * e;
        }
    }
}

// Davidon-Fletcher-Powell scheme: h stands for the inverse second-derivative matrix and starts as
// the identity, so the first direction is the plain gradient. Later directions use what the
// earlier steps taught h.
void Minimize_Gaussian_Fit(Vec& p, Integer iterations, Integer np)
{
    if (iterations <= 0) return;
    np = std::clamp<Integer>(np, 0, 10);
    Mat h{};
    for (Integer i = 0; i < np; ++i) h[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1.0f;
    for (Integer it = 1; it <= iterations; ++it) {
        const Real f = Gaussian_Fit_Chi2(p);
        Vec g;
        Gaussian_Fit_Gradient(p, g);
        const Vec d = Times(h, g, np);
        const Real slope = -Dot(g, d, np);
        if (f == 0.0f) return;  // the points are met exactly: nothing to improve
        // A parabola with value f and this slope whose minimum is 0 reaches it at 2f / |slope|;
        // that is the trial length, held to 1. The return on f == 0 has to come first, because
        // lambda would be 0 and z divides by it.
        const Real lambda = slope == 0.0f ? 1.0f : std::min(1.0f, std::abs(2.0f * f / slope));
        Vec trial = p;
        for (Integer i = 0; i < np; ++i) trial[static_cast<std::size_t>(i)] -= lambda * d[static_cast<std::size_t>(i)];
        const Real ft = Gaussian_Fit_Chi2(trial);
        Vec gt;
        Gaussian_Fit_Gradient(trial, gt);
        const Real slope_t = -Dot(gt, d, np);
        const Real z = 3.0f * std::abs(f - ft) / lambda + slope + slope_t;
        const Real w = std::sqrt(z * z - slope * slope_t);
        const Real denominator = slope_t - slope + 2.0f * w;
        // w is NaN when the root is taken of a negative number. A stationary point with f above 0
        // also ends here: a zero gradient makes both slopes, w and the denominator 0, so the error
        // pair is set there too.
        if (!std::isfinite(ft) || !std::isfinite(w) || denominator == 0.0f || !std::isfinite(denominator))
            return Stop(it, "no finite line step");
        // For f = 0.25 and slope -1, lambda is 0.5. If the trial gives ft = 0 with slope 0, then z
        // = 0.5, w = 0.5, and the step is 0.5 (1 - 0 / 2) = 0.5, the trial point itself.
        const Real step = lambda * (1.0f - (slope_t + w - z) / denominator);
        Vec s{}, next = p;
        for (Integer i = 0; i < np; ++i) {
            s[static_cast<std::size_t>(i)] = -step * d[static_cast<std::size_t>(i)];
            next[static_cast<std::size_t>(i)] += s[static_cast<std::size_t>(i)];
        }
        Vec gn;
        Gaussian_Fit_Gradient(next, gn);
        if (!Finite(next, np) || !Finite(gn, np)) return Stop(it, "the step leaves finite values");
        p = next;
        Vec y{};
        for (Integer i = 0; i < np; ++i)
            y[static_cast<std::size_t>(i)] = gn[static_cast<std::size_t>(i)] - g[static_cast<std::size_t>(i)];
        const Vec hy = Times(h, y, np);
        const Real sy = Dot(s, y, np), yhy = Dot(y, hy, np);
        // After the last step the metric has no further use, and leaving here keeps a zero
        // denominator in its update from marking a completed fit as stopped.
        if (it == iterations) return;
        if (sy == 0.0f || yhy == 0.0f || !std::isfinite(sy) || !std::isfinite(yhy))
            return Stop(it, "zero denominator in the metric update");
        // Both terms are symmetric, so h stays symmetric, and after the update h y equals s: the
        // metric reproduces the step just taken.
        for (Integer i = 0; i < np; ++i)
            for (Integer j = 0; j < np; ++j)
                h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] +=
                    s[static_cast<std::size_t>(i)] * s[static_cast<std::size_t>(j)] / sy -
                    hy[static_cast<std::size_t>(i)] * hy[static_cast<std::size_t>(j)] / yhy;
    }
}

void Fit_Form_Factor_Points(Integer species, Integer n, Integer pattern)
{
    halvane::Clear_Error(state.Fit_Error, state.Fit_Message);
    // A refusal leaves the coefficients of the species as they were, and the points and parameters
    // of the previous fit stay in the state.
    if (n < 1 || n > Fit_Max_Points) {
        halvane::Set_Error(state.Fit_Error, state.Fit_Message,
                           " Form-factor fit needs 1 to 60 points; given:" + halvane::io::Format("(i6)", {n}));
        return;
    }
    if (species < 1 || species > N_SPE || pattern < 1 || pattern > NPATT) {
        halvane::Set_Error(state.Fit_Error, state.Fit_Message,
                           " Form-factor fit: no species" + halvane::io::Format("(i6)", {species}) + " in pattern" +
                               halvane::io::Format("(i6)", {pattern}));
        return;
    }
    Scattering_Tables& t = Job().Scattering;
    for (Integer i = 1; i <= n; ++i) {
        const Real s = t.Form_Points_S(i, pattern);
        state.Fit_X2[static_cast<std::size_t>(i - 1)] = s * s;
        state.Fit_Y[static_cast<std::size_t>(i - 1)] = t.Form_Points_F(i, pattern);
    }
    state.Fit_Count = n;
    Vec p{};
    // Four points start from 1, 2, 3, 4 and six zeros. The values differ on purpose of the method:
    // two terms starting alike would get equal gradients and stay alike.
    for (Integer k = 1; k <= std::min<Integer>(n, 9); ++k) p[static_cast<std::size_t>(k - 1)] = static_cast<Real>(k);
    Minimize_Gaussian_Fit(p, 3, 10);
    if (std::abs(p[2]) <= 1.0e-10f) p[2] = -1.0e-6f;  // a near-zero third value would read back as a point pair
    state.Fit_Params = p;
    for (Integer k = 1; k <= 9; ++k) t.Form_Coeff(k, species, pattern) = p[static_cast<std::size_t>(k - 1)];
    // At s = 0 each Gaussian is 1, so f(0) is the sum of the amplitudes and the constant. It takes
    // the tenth place instead of p10, and includes the third value as replaced above.
    t.Form_Coeff(10, species, pattern) = p[0] + p[2] + p[4] + p[6] + p[8];
}

}  // namespace bremtok::engine
