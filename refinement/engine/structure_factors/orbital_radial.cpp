// Radial integrals of the orbital form factors.
#include "refinement/engine/structure_factors/orbital_radial.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/harmonics.h"
#include "halvane/base/integer_arith.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace {

// The hydrogen-like and Slater integrals below are all sums of this transform. Raising p by one
// while flipping the sign gives its derivative by z, so each derivative costs one more transform
// and no numerical step.
Real T(Integer p, Integer k, Real z, Real Q) { return halvane::harmonics::Slater_Bessel_Transform(p, k, z, Q); }

void Zero(std::span<Real> a) { std::fill(a.begin(), a.end(), 0.0f); }

Real Power(Real x, Integer n) { return static_cast<Real>(std::pow(static_cast<double>(x), n)); }

// The comparison is negated so that a NaN charge stops the run as well as a zero or negative one.
void Check_Hydrogen_Charge(Real z)
{
    if (!(z > 0.0f)) Error_Stop("Zeff smaller or equal zero in hydrogen-like radial function", true);
}

}  // namespace

Real Scattering_Vector_Length(Real s2)
{
    return static_cast<Real>(4.0 * 3.14159265358979 * std::sqrt(static_cast<double>(s2)));
}

Real Factorial_Real(Integer n)
{
    // A negative argument is replaced by its magnitude, so -3 gives 6.
    if (n < 0) n = -n;
    if (n <= 12) return static_cast<Real>(halvane::mathgen::Factorial(n));
    double f = 1.0;
    for (Integer i = 2; i <= n; ++i) f *= i;
    return static_cast<Real>(f);
}

void Hydrogen_Radial_Integrals(Integer n, Integer l, Integer kmax, Real Zeff, Real Q, std::span<Real> jl,
                               std::span<Real> djl)
{
    // d is the decay constant of R squared, twice that of R: n = 3 and Zeff = 3 give 2 / 0.529 =
    // 3.78 per angstrom.
    const Real d = Zeff * 2.0f / static_cast<Real>(n) / Bohr_Radius;
    Zero(jl);
    Zero(djl);
    if (l >= n) Error_Stop(" Invalid n in hydrogen-like radial function", true);
    Check_Hydrogen_Charge(d);
    // K is the degree of the polynomial in R, its number of radial nodes. For n = 3, l = 2 it is
    // 0, and the outer loop runs once with p = 4.
    const Integer K = n - l - 1;
    const Real h = Factorial_Real(n + l) * Factorial_Real(n - l - 1) * 0.5f / static_cast<Real>(n);
    // The shorter of the two arrays limits the orders. An empty one makes top -1, and nothing is
    // written.
    const Integer top = std::min<Integer>(kmax / 2, static_cast<Integer>(std::min(jl.size(), djl.size())) - 1);
    for (Integer m = 0; m <= 2 * K; ++m) {
        Real c = 0.0f;
        // Squaring R multiplies its polynomial by itself, and c gathers the pairs of powers that
        // add up to m. The bounds keep both j and m - j within 0..K: with K = 1, m = 1 takes j = 0
        // and 1, while m = 2 takes only j = 1.
        for (Integer j = std::max<Integer>(0, m - K); j <= std::min(K, m); ++j)
            c += 1.0f / (Factorial_Real(m - j) * Factorial_Real(j) * Factorial_Real(2 * l + 1 + m - j) *
                         Factorial_Real(2 * l + 1 + j) * Factorial_Real(K - (m - j)) * Factorial_Real(K - j));
        const Real s = m % 2 == 0 ? c : -c;
        const Integer p = m + 2 * l;
        const Real dp3 = Power(d, p + 3), dp2 = Power(d, p + 2);
        for (Integer i = 0; i <= top; ++i) {
            const Integer k = 2 * i;
            const Real t0 = T(p, k, d, Q);
            jl[static_cast<std::size_t>(i)] += s * dp3 * t0;
            // This is the product rule on d^(p+3) T(p, k, d, Q), by d and not yet by Zeff.
            djl[static_cast<std::size_t>(i)] += s * (static_cast<Real>(p + 3) * dp2 * t0 - dp3 * T(p + 1, k, d, Q));
        }
    }
    // The factor 2 / (n Bohr_Radius) is dd/dZeff and turns the sums by d into derivatives by the
    // charge.
    const Real dh = h * 2.0f / static_cast<Real>(n) / Bohr_Radius;
    for (Real& v : jl) v *= h;
    for (Real& v : djl) v *= dh;
}

void Slater_Radial_Integrals(Integer n, Integer kmax, Real zeta, Real Q, std::span<Real> jl, std::span<Real> djl)
{
    Zero(jl);
    Zero(djl);
    // Integer division truncates toward zero, so kmax = -1 still computes order 0 and only kmax of
    // -2 or less leaves the zeros.
    if (kmax / 2 < 0) return;
    const Real P = Power(2.0f * zeta, 2 * n + 3);
    const Real F = Factorial_Real(2 * n + 2);
    const Integer top = std::min<Integer>(kmax / 2, static_cast<Integer>(std::min(jl.size(), djl.size())) - 1);
    for (Integer i = 0; i <= top; ++i) {
        const Integer k = 2 * i;
        const std::size_t e = static_cast<std::size_t>(i);
        jl[e] = P / F * T(2 * n, k, 2.0f * zeta, Q);
        // The first term comes from the power of zeta in P, the second from the transform, whose
        // exponent 2 zeta brings the factor 2. zeta must not be zero.
        djl[e] = static_cast<Real>(2 * n + 3) / zeta * jl[e] - 2.0f * P / F * T(2 * n + 1, k, 2.0f * zeta, Q);
    }
}

void Tabulated_Radial_Integrals(Integer pattern, Integer entry, Real s2, std::span<Real> jl, std::span<Real> djl)
{
    Zero(djl);
    Zero(jl);
    if (entry < 1 || entry > N_SPE || pattern < 1 || pattern > NPATT) return;
    const auto& c = Job().Scattering.Form_Coeff;
    const std::size_t top = std::min<std::size_t>(jl.size(), 4);
    for (std::size_t i = 0; i < top; ++i) {
        // Each order owns seven consecutive coefficients, three amplitude and exponent pairs and a
        // constant: i = 2 reads 15 to 21.
        const Integer g = 7 * static_cast<Integer>(i);
        auto e = [&](Integer k) { return c(g + k, entry, pattern); };
        jl[i] = e(1) * std::exp(-e(2) * s2) + e(3) * std::exp(-e(4) * s2) + e(5) * std::exp(-e(6) * s2) + e(7);
    }
    for (std::size_t i = 1; i < jl.size(); ++i) jl[i] *= s2;
}

void Hydrogen_Pair_Radial_Integral(Integer n, Real Zp, Real Zs, Real Q, std::span<Real> jl, std::span<Real> djl)
{
    Zero(jl);
    Zero(djl);
    if (n < 2) Error_Stop(" Invalid n in hydrogen-like radial function ", true);
    const Real zp = Zp / (static_cast<Real>(n) * Bohr_Radius), zs = Zs / (static_cast<Real>(n) * Bohr_Radius);
    Check_Hydrogen_Charge(zp);
    Check_Hydrogen_Charge(zs);
    if (jl.empty() || djl.size() < 2) return;
    const Real z = zp + zs;
    double sum = 0.0, dsum_p = 0.0, dsum_s = 0.0;
    // X is the summed power of the two polynomials, of degree n - 1 for s and n - 2 for p, hence
    // the limit 2n - 3. For n = 2 the pairs (js, jp) are (0, 0) and (1, 0).
    for (Integer X = 0; X <= 2 * n - 3; ++X) {
        const double t1 = T(X + 1, 1, z, Q), t2 = T(X + 2, 1, z, Q);
        double c = 0.0, cp = 0.0, cs = 0.0;
        for (Integer js = 0; js <= n - 1; ++js) {
            const Integer jp = X - js;
            if (jp < 0 || jp > n - 2) continue;
            const double den = static_cast<double>(Factorial_Real(js)) * Factorial_Real(js + 1) *
                               Factorial_Real(n - 1 - js) * Factorial_Real(jp) * Factorial_Real(jp + 3) *
                               Factorial_Real(n - 2 - jp);
            // The exponents join the polynomial's power of the charge to that of the
            // normalisation, 3/2 for s and 5/2 for p. This is why cs and cp below are simple
            // power-rule derivatives.
            const double ps = std::pow(static_cast<double>(zs), js + 1.5), pp = std::pow(static_cast<double>(zp), jp + 2.5);
            c += ps * pp / den;
            cs += (js + 1.5) / zs * ps * pp / den;
            cp += (jp + 2.5) / zp * ps * pp / den;
        }
        const double sign = std::pow(-2.0, X);
        sum += sign * c * t1;
        // d/dz of T(X+1, 1, z, Q) is -T(X+2, 1, z, Q), for either exponent.
        dsum_p += sign * (cp * t1 - c * t2);
        dsum_s += sign * (cs * t1 - c * t2);
    }
    const double w = 8.0 *
                     std::sqrt(static_cast<double>(Factorial_Real(n + 1)) * Factorial_Real(n) * Factorial_Real(n - 1) *
                               Factorial_Real(n - 2)) /
                     n;
    jl[0] = static_cast<Real>(w * sum);
    // zp and zs each scale with their charge by 1 / (n Bohr_Radius), so one factor converts both
    // derivatives.
    const double dw = w / (n * static_cast<double>(Bohr_Radius));
    djl[0] = static_cast<Real>(dw * dsum_p);
    djl[1] = static_cast<Real>(dw * dsum_s);
}

}  // namespace bremtok::engine
