// Time-of-flight peak shapes: erfc, exp(z) E1(z) and the back-to-back exponential and
// Ikeda-Carpenter profiles.
#include "halvane/fitting/tof/tof_profiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

#include "halvane/base/kernel_clones.h"

// The lanes of the per-point profile are eight doubles. Every function taking or returning them
// is always inlined: an out-of-line copy would be compiled for the plain build and called from
// the wide one with the other passing convention.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace halvane::tof {

namespace {

// Eight points of one peak at once; the scalar and the lane builds share one arithmetic by
// these overloads.
using V8d = double __attribute__((vector_size(64)));
constexpr int Lanes = 8;

// The exponent of erfc(|x|) beyond -x^2: -1.26551223 + P(t).
template <class T>
[[gnu::always_inline]] inline T Erfc_Poly_Dp(T t)
{
    return t * (1.00002368 +
           t * (0.37409196 +
           t * (0.09678418 +
           t * (-0.18628806 +
           t * (0.27886807 +
           t * (-1.13520398 +
           t * (1.48851587 +
           t * (-0.82215223 +
           t * 0.17087277))))))));
}

// exp(e), the same 0 below -746 without the library's slow underflow path: far from a peak
// most exponents of the profiles are there.
[[gnu::always_inline]] inline double Exp_Or_Zero(double e) { return e < -746.0 ? 0.0 : std::exp(e); }
using I8q = long long __attribute__((vector_size(64)));
[[gnu::always_inline]] inline V8d Splat(double x) { return V8d{} + x; }

// exp in the lanes, as Exp_Or_Zero gives it to a few units in the last place: e = n ln 2 + r with
// |r| <= ln 2 / 2 (ln 2 in a part of 32 bits, whose products by n are exact, and the rest), the
// Taylor polynomial of e^r to r^13 (the next term below 5e-18), 2^n put into the exponent bits.
// Lanes beyond [-708, 709], where 2^n would leave the normal range, are Exp_Or_Zero's own.
[[gnu::always_inline]] inline V8d Exp_Or_Zero(V8d e)
{
    constexpr double Round = 6755399441055744.0;  // 1.5 2^52: adding it rounds to an integer
    constexpr double Ln2_Hi = static_cast<double>(static_cast<long long>(std::numbers::ln2 * 4294967296.0)) / 4294967296.0;
    constexpr double Ln2_Lo = static_cast<double>(std::numbers::ln2_v<long double> - Ln2_Hi);
    constexpr int Degree = 13;
    constexpr auto Inverse_Factorials = [] {
        std::array<double, Degree + 1> f{};
        long double v = 1.0L;
        for (int k = 0; k <= Degree; ++k) {
            if (k > 0) v /= k;
            f[static_cast<std::size_t>(k)] = static_cast<double>(v);
        }
        return f;
    }();
    const V8d lo = Splat(-708.0), hi = Splat(709.0);
    const V8d x = e < lo ? lo : (e > hi ? hi : e);
    const V8d t = x * std::numbers::log2e + Round;
    const V8d n = t - Round;
    const V8d r = (x - n * Ln2_Hi) - n * Ln2_Lo;
    // The even and the odd powers in two chains of half the length.
    static_assert(Degree % 2 == 1);
    const V8d r2 = r * r;
    V8d even = Splat(Inverse_Factorials[Degree - 1]), odd = Splat(Inverse_Factorials[Degree]);
#pragma GCC unroll 8
    for (int k = Degree - 3; k >= 0; k -= 2) {
        even = even * r2 + Inverse_Factorials[static_cast<std::size_t>(k)];
        odd = odd * r2 + Inverse_Factorials[static_cast<std::size_t>(k + 1)];
    }
    const V8d p = even + r * odd;
    I8q bits;
    std::memcpy(&bits, &t, sizeof bits);
    constexpr long long Round_Bits = 0x4338000000000000LL;  // the bits of Round
    bits = (bits - Round_Bits + 1023) << 52;
    V8d scale;
    std::memcpy(&scale, &bits, sizeof scale);
    V8d y = p * scale;
    for (int l = 0; l < Lanes; ++l)
        if (!(e[l] >= -708.0 && e[l] <= 709.0)) y[l] = Exp_Or_Zero(e[l]);
    return y;
}
// exp(e) where g is not 0, else 0: a factor of g not formed where g has underflowed.
[[gnu::always_inline]] inline double Exp_Unless_Zero(double e, double g) { return g == 0.0 ? 0.0 : std::exp(e); }
[[gnu::always_inline]] inline V8d Exp_Unless_Zero(V8d e, V8d g)
{
    return g == 0.0 ? V8d{} : Exp_Or_Zero(e);
}
[[gnu::always_inline]] inline double Abs(double x) { return std::abs(x); }
[[gnu::always_inline]] inline V8d Abs(V8d x) { return x < 0.0 ? -x : x; }
// exp(u) where x < 0, else 0 (not formed: there u may be beyond the double range).
[[gnu::always_inline]] inline double Exp_Where_Negative(double u, double x) { return x >= 0.0 ? 0.0 : Exp_Or_Zero(u); }
[[gnu::always_inline]] inline V8d Exp_Where_Negative(V8d u, V8d x)
{
    const auto right = x >= 0.0;
    return right ? V8d{} : Exp_Or_Zero(right ? V8d{} : u);
}

}  // namespace

double Exp_Erfc_Dp(double u, double x)
{
    const double t = 1.0 / (1.0 + 0.5 * std::abs(x));
    const double p = Erfc_Poly_Dp(t);
    if (x >= 0.0) return t * Exp_Or_Zero(u - x * x - 1.26551223 + p);
    // x < 0 only meets u <= 0 in the peak shapes, where exp(u) cannot overflow.
    return Exp_Or_Zero(u) * (2.0 - t * Exp_Or_Zero(-x * x - 1.26551223 + p));
}

double Exp_Erfc_Deriv_Dp(double u, double x) { return -1.128379167096 * Exp_Or_Zero(u - x * x); }

double Erfc_Dp(double x) { return Exp_Erfc_Dp(0.0, x); }

double Erfc_Deriv_Dp(double x) { return Exp_Erfc_Deriv_Dp(0.0, x); }

float Erfc_Sp(float x)
{
    const float t = 1.0f / (1.0f + 0.5f * std::abs(x));
    const float p = t * (1.00002368f +
                    t * (0.37409196f +
                    t * (0.09678418f +
                    t * (-0.18628806f +
                    t * (0.27886807f +
                    t * (-1.13520398f +
                    t * (1.48851587f +
                    t * (-0.82215223f +
                    t * 0.17087277f))))))));
    const float r = t * std::exp(-x * x - 1.26551223f + p);
    return x >= 0.0f ? r : 2.0f - r;
}

float Erfc_Deriv_Sp(float x) { return -1.1283792f * std::exp(-x * x); }

namespace {

// Complex arithmetic written out on pairs: no NaN-recovery branches in the inner loops.
template <class T>
struct C_Of {
    T re, im;
};
using Cx = C_Of<double>;
template <class T>
[[gnu::always_inline]] inline C_Of<T> Mul(C_Of<T> x, C_Of<T> y)
{
    return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
Cx Inv(Cx x)
{
    const double n = 1.0 / (x.re * x.re + x.im * x.im);
    return {x.re * n, -x.im * n};
}

// e^z E1(z) by the power series of E1: few terms for small |z|; for Re z <= 0 (terms of one
// sign, no cancellation) accurate out to |z| = 40 in under 150 terms.
constexpr int Series_Terms = 150;
constexpr auto Series_Factors = [] {
    std::array<double, Series_Terms + 1> f{};
    for (int k = 1; k <= Series_Terms; ++k) f[static_cast<std::size_t>(k)] = -k / ((k + 1.0) * (k + 1.0));
    return f;
}();

// Two terms a step, both from the one before them: the dependency chain is one multiplication
// by z^2 per two terms.
Cx Series(Cx z)
{
    const Cx z2 = Mul(z, z);
    double sr = 1.0, si = 0.0, cr = 1.0, ci = 0.0;
    for (int k = 1; k < Series_Terms; k += 2) {
        const double f1 = Series_Factors[static_cast<std::size_t>(k)];
        const double f2 = f1 * Series_Factors[static_cast<std::size_t>(k + 1)];
        const double c1r = (cr * z.re - ci * z.im) * f1, c1i = (cr * z.im + ci * z.re) * f1;
        const double c2r = (cr * z2.re - ci * z2.im) * f2, c2i = (cr * z2.im + ci * z2.re) * f2;
        sr += c1r + c2r;
        si += c1i + c2i;
        cr = c2r;
        ci = c2i;
        if (cr * cr + ci * ci <= 1e-32 * (sr * sr + si * si)) break;
    }
    // E1 = -gamma - log z + z s, then times e^z.
    const double er = -0.5772156649015329 - 0.5 * std::log(z.re * z.re + z.im * z.im) + (z.re * sr - z.im * si);
    const double ei = -std::atan2(z.im, z.re) + (z.re * si + z.im * sr);
    const double m = std::exp(z.re), c = std::cos(z.im), s = std::sin(z.im);
    return {m * (c * er - s * ei), m * (c * ei + s * er)};
}

// e^z E1(z) = 1/(z + 1 - 1/(z + 3 - 4/(z + 5 - ...))) by the forward recurrence of its
// convergents A/B, which needs no division per step. Successive convergents differ by
// prod(a) / (B_k B_(k-1)): it stops once that is below 1e-16 of A_k / B_k.
// Two steps at a time, A_(k+1) = (b_(k+1) b_k + a_(k+1)) A_(k-1) + b_(k+1) a_k A_(k-2) beside A_k, so
// that the dependency chain is one complex product per two steps.
Cx Continued_Fraction(Cx z)
{
    Cx a1{0.0, 0.0}, a2{1.0, 0.0}, b1{1.0, 0.0}, b2{0.0, 0.0};  // A and B of k - 1 and k - 2
    double pa = 1.0;                                           // |prod a| on the scale of A, B
    const auto a_of = [](int k) { return k == 1 ? 1.0 : -(k - 1.0) * (k - 1.0); };
    for (int k = 1; k <= 5000; k += 2) {
        const Cx bk{z.re + (2.0 * k - 1.0), z.im}, bk1{z.re + (2.0 * k + 1.0), z.im};
        const double ak = a_of(k), ak1 = a_of(k + 1);
        const Cx bb = Mul(bk1, bk);
        const Cx c1{bb.re + ak1, bb.im}, c2{bk1.re * ak, bk1.im * ak};
        const Cx p1 = Mul(c1, a1), p2 = Mul(c2, a2), q1 = Mul(c1, b1), q2 = Mul(c2, b2);
        const Cx r1 = Mul(bk, a1), r2 = Mul(bk, b1);
        const Cx ak_next{p1.re + p2.re, p1.im + p2.im}, bk_next{q1.re + q2.re, q1.im + q2.im};
        a2 = {r1.re + ak * a2.re, r1.im + ak * a2.im};  // A_k, B_k
        b2 = {r2.re + ak * b2.re, r2.im + ak * b2.im};
        a1 = ak_next;
        b1 = bk_next;
        pa *= std::abs(ak * ak1);
        const double nb = b1.re * b1.re + b1.im * b1.im;
        if (nb > 1e100) {  // the convergents and the test are ratios: rescale all four
            const double s = 1.0 / std::sqrt(nb);
            a1 = {a1.re * s, a1.im * s};
            b1 = {b1.re * s, b1.im * s};
            a2 = {a2.re * s, a2.im * s};
            b2 = {b2.re * s, b2.im * s};
            pa *= s * s;
        }
        if (pa * pa <= 1e-28 * (a1.re * a1.re + a1.im * a1.im) * (b2.re * b2.re + b2.im * b2.im)) break;
    }
    return Mul(a1, Inv(b1));
}

// The continued fraction of the upper half plane: it gives the mean of the two sides of the cut,
// to which the jump of the upper side is added (below 1e-17 of the value where it meets the axis,
// Re z < -40).
Cx Continued_Fraction_Upper(Cx z)
{
    Cx w = Continued_Fraction(z);
    if (z.re < 0.0 && z.im <= 1e-9) {
        const double m = 3.141592653589793 * std::exp(z.re);
        w = {w.re + m * std::sin(z.im), w.im - m * std::cos(z.im)};
    }
    return w;
}

// The Taylor expansion about the nodes of a grid: v = e^z E1(z) has v' = v - 1/z, so about z0
// the coefficients follow c_n = (c_(n-1) + (-1/z0)^n) / n from c_0 = v(z0). Six grids, their
// steps growing with |z|: every 1/16 over |Re z| <= 1, 0 <= Im z <= 1 (outside |z| < 1/2, where
// the series is short; the centres of narrow peaks' decay terms lie there), every 0.125 over
// |Re z| <= 3, 0 <= Im z <= 3, every 0.5 over -40 <= Re z <= 16, 0 <= Im z <= 8 (where the first does not reach), every 2 over
// 16 <= Re z <= 48 and -104 <= Re z < -40, 0 <= Im z <= 8, every 8 over 48 <= Re z <= 304,
// Im z = 0 and 8 (the far left tails of wide peaks reach beyond -40): |h / z0|
// stays below 0.134 (a point's node is within step / sqrt 2 of it, and the grids of the small
// steps hold the small |z|).
constexpr double Series_Radius = 0.5;
constexpr int Taylor_Terms = 16;  // the first term left out is below 1e-15 of the value
struct Grid_Node {
    Cx c[Taylor_Terms];
};
// The steps are powers of two: a product by the inverse step is the quotient exactly.
struct Taylor_Grid {
    double re0, re1, step, im1;
    int n_re, n_im;
    std::vector<Grid_Node> nodes;
    double lo, hi, top, per_step;  // where the nodes' cells end; 1 / step
    bool Holds(Cx z) const { return z.re >= lo && z.re < hi && z.im < top; }
};

// The slow, accurate value a node holds: the series where it has no cancellation to speak of
// (-40 <= Re z <= 0, or |z| <= 4), the continued fraction elsewhere (Re z > 0, where it converges
// fast, and beyond the series' reach, Re z < -40).
Cx Node_Value(Cx z)
{
    if (z.re < -40.0) return Continued_Fraction_Upper(z);
    return z.re <= 0.0 || z.re * z.re + z.im * z.im <= 16.0 ? Series(z) : Continued_Fraction(z);
}

Taylor_Grid Make_Grid(double re0, double re1, double step, double im1)
{
    Taylor_Grid g{re0, re1, step, im1, static_cast<int>((re1 - re0) / step) + 1, static_cast<int>(im1 / step) + 1, {},
                  re0 - 0.5 * step, re1 + 0.5 * step, im1 + 0.5 * step, 1.0 / step};
    g.nodes.resize(static_cast<std::size_t>(g.n_re * g.n_im));
    for (int i = 0; i < g.n_re; ++i)
        for (int j = 0; j < g.n_im; ++j) {
            const Cx z0{re0 + i * step, j * step};
            Grid_Node& n = g.nodes[static_cast<std::size_t>(i * g.n_im + j)];
            // Never the node of a point outside the series' circle.
            if (std::hypot(z0.re, z0.im) < Series_Radius - step) continue;
            const Cx w = Inv(z0), mw{-w.re, -w.im};
            Cx p{1.0, 0.0};
            n.c[0] = Node_Value(z0);
            for (int k = 1; k < Taylor_Terms; ++k) {
                p = Mul(p, mw);
                n.c[k] = {(n.c[k - 1].re + p.re) / k, (n.c[k - 1].im + p.im) / k};
            }
        }
    return g;
}

using Grid_Set = std::array<Taylor_Grid, 6>;

const Grid_Set& Grids()
{
    static const Grid_Set grids = {Make_Grid(-1.0, 1.0, 0.0625, 1.0), Make_Grid(-3.0, 3.0, 0.125, 3.0), Make_Grid(-40.0, 16.0, 0.5, 8.0),
                                                     Make_Grid(16.0, 48.0, 2.0, 8.0), Make_Grid(48.0, 304.0, 8.0, 8.0),
                                                     Make_Grid(-104.0, -40.0, 2.0, 8.0)};
    return grids;
}

template <class T>
[[gnu::always_inline]] inline C_Of<T> Mul_Add(C_Of<T> a, C_Of<T> b, C_Of<T> h)  // a + b h
{
    const C_Of<T> bh = Mul(b, h);
    return {a.re + bh.re, a.im + bh.im};
}

// The polynomial in h by Estrin's scheme: four levels of products instead of fifteen in a chain,
// every partial sum a named value that stays in a register.
template <class T>
[[gnu::always_inline]] inline C_Of<T> Taylor(const C_Of<T>* c, C_Of<T> h)
{
    static_assert(Taylor_Terms == 16);
    const C_Of<T> h2 = Mul(h, h), h4 = Mul(h2, h2), h8 = Mul(h4, h4);
    const C_Of<T> p0 = Mul_Add(c[0], c[1], h), p1 = Mul_Add(c[2], c[3], h), p2 = Mul_Add(c[4], c[5], h),
             p3 = Mul_Add(c[6], c[7], h), p4 = Mul_Add(c[8], c[9], h), p5 = Mul_Add(c[10], c[11], h),
             p6 = Mul_Add(c[12], c[13], h), p7 = Mul_Add(c[14], c[15], h);
    const C_Of<T> q0 = Mul_Add(p0, p1, h2), q1 = Mul_Add(p2, p3, h2), q2 = Mul_Add(p4, p5, h2), q3 = Mul_Add(p6, p7, h2);
    return Mul_Add(Mul_Add(q0, q1, h4), Mul_Add(q2, q3, h4), h8);
}

// The grid node nearest z of the upper half plane and the offset h from it; none inside the
// series' circle and beyond the grids.
[[gnu::always_inline]] inline const Grid_Node* Node_Of(const Grid_Set& grids, Cx z, Cx& h)
{
    if (z.re * z.re + z.im * z.im < Series_Radius * Series_Radius) return nullptr;
    for (const Taylor_Grid& g : grids) {
        if (!g.Holds(z)) continue;
        const int i = static_cast<int>((z.re - g.re0) * g.per_step + 0.5);  // both offsets >= 0
        const int j = static_cast<int>(z.im * g.per_step + 0.5);
        h = {z.re - (g.re0 + i * g.step), z.im - j * g.step};
        return &g.nodes[static_cast<std::size_t>(i * g.n_im + j)];
    }
    return nullptr;
}

// The upper half plane (Im z >= 0, the negative real axis its upper side).
[[gnu::always_inline]] inline Cx Exp_E1_Upper(Cx z)
{
    Cx h{};
    if (const Grid_Node* node = Node_Of(Grids(), z, h)) return Taylor(node->c, h);
    if (z.re * z.re + z.im * z.im < Series_Radius * Series_Radius) return Series(z);
    return Continued_Fraction_Upper(z);
}

// Off the cut E1(conj z) = conj E1(z); -0 reads as the upper side, as +0.
[[gnu::always_inline]] inline Cx Exp_E1(Cx z)
{
    if (z.re == 0.0 && z.im == 0.0) return {1e300, 0.0};
    if (z.im < 0.0) {
        const Cx v = Exp_E1_Upper({z.re, -z.im});
        return {v.re, -v.im};
    }
    return Exp_E1_Upper({z.re, z.im == 0.0 ? 0.0 : z.im});
}

// exp(z) E1(z) at z = re + i im in each lane, as Exp_E1 gives it: the grids' polynomial in the
// lanes, the series and the continued fraction lane by lane where they take z.
[[gnu::always_inline]] inline C_Of<double> E1_At(double re, double im) { return Exp_E1({re, im}); }
[[gnu::always_inline]] inline C_Of<V8d> E1_At(V8d re, double im)
{
    static const Grid_Node none{};
    const Grid_Node* p[Lanes];
    alignas(64) double hr[Lanes], hi[Lanes];
    unsigned others = 0;
    const double up = im == 0.0 ? 0.0 : im;
    const auto& grids = Grids();
    for (int l = 0; l < Lanes; ++l) {
        Cx hl{};
        p[l] = up >= 0.0 ? Node_Of(grids, {re[l], up}, hl) : nullptr;
        if (p[l] == nullptr) {
            others |= 1u << l;
            p[l] = &none;
        }
        hr[l] = hl.re;
        hi[l] = hl.im;
    }
    // Each coefficient's lanes gathered in registers: written lane by lane to memory, a vector
    // would wait on eight stores.
    C_Of<V8d> c[Taylor_Terms], h;
    for (int k = 0; k < Taylor_Terms; ++k) {
        c[k].re = V8d{p[0]->c[k].re, p[1]->c[k].re, p[2]->c[k].re, p[3]->c[k].re,
                      p[4]->c[k].re, p[5]->c[k].re, p[6]->c[k].re, p[7]->c[k].re};
        c[k].im = V8d{p[0]->c[k].im, p[1]->c[k].im, p[2]->c[k].im, p[3]->c[k].im,
                      p[4]->c[k].im, p[5]->c[k].im, p[6]->c[k].im, p[7]->c[k].im};
    }
    std::memcpy(&h.re, hr, sizeof hr);
    std::memcpy(&h.im, hi, sizeof hi);
    C_Of<V8d> v = Taylor(c, h);
    for (int l = 0; l < Lanes; ++l)
        if (others >> l & 1u) {
            const Cx w = Exp_E1({re[l], im});
            v.re[l] = w.re;
            v.im[l] = w.im;
        }
    return v;
}

}  // namespace

std::complex<double> Exp_E1_Complex(std::complex<double> z)
{
    const Cx v = Exp_E1({z.real(), z.imag()});
    return {v.re, v.im};
}

namespace {

using Complex = std::complex<double>;

constexpr double Sig2_Per_H2 = 0.18033688011112042;  // sigma^2 = H^2 / (8 ln 2)
constexpr double Two_Over_Pi = 0.6366197723675814;
constexpr double One_Over_Pi = 0.3183098861837907;
template <std::size_t N>
void Put(std::span<float, N> d, const std::array<float, N>& values)
{
    std::copy(values.begin(), values.end(), d.begin());
}

// The width a profile computes with: H, or the floor where H is not positive and a floor is given.
double Positive_Width(float H, std::optional<double> floor)
{
    return H > 0.0f || !floor ? static_cast<double>(H) : *floor;
}

// The Gaussian convolution of the back-to-back exponentials, N (B1 + B2), and its derivatives
// by alpha, beta, delta and sigma^2 (all 0 when the value is negligible or not asked for).
template <class T>
struct B2B_Gauss {
    T value{}, d_alpha{}, d_beta{}, d_delta{}, d_sig2{};
};

// exp(u) erfc(x) as Exp_Erfc_Dp gives it, from g = exp(u - x^2) formed once for both terms of
// a peak: for either term u - x^2 is -delta^2 / (2 sigma^2), which is also the exponent of
// their derivatives, so that one Gaussian serves the two values and the two derivatives.
template <class T>
[[gnu::always_inline]] inline T Exp_Erfc_Of_Gauss(T u, T x, T g)
{
    const T t = 1.0 / (1.0 + 0.5 * Abs(x));
    const T r = t * g * Exp_Unless_Zero(Erfc_Poly_Dp(t) - 1.26551223, g);
    return x >= 0.0 ? r : 2.0 * Exp_Where_Negative(u, x) - r;
}

// Where an erfc term's argument y is at least this, its slope below is the asymptotic series.
constexpr double Far_Argument = 16.0;

// The half y-derivative of b = exp(u) erfc(y) beyond that of its Gaussian factor, y b + half_dg
// (half_dg = -exp(u - y^2) / sqrt(pi)). For a large y the two nearly cancel, leaving 1/(2 y^2) of
// either, and the 1.2e-7 of the rational erfc would grow by 2 y^2 (6e-5 at y = 16, 0.2 at 1000):
// from Far_Argument on it is the asymptotic series of y erfcx(y) - 1/sqrt(pi),
// -w (1 - 3w + 15w^2 - 105w^3) / sqrt(pi) with w = 1/(2 y^2), to 2e-8.
template <class T>
[[gnu::always_inline]] inline T Erfc_Term_Slope(T y, T b, T half_dg)
{
    const T direct = y * b + half_dg;
    if constexpr (std::is_same_v<T, double>)
        if (y < Far_Argument) return direct;
    const T far = y < Far_Argument ? T{} + Far_Argument : y;
    const T w = 0.5 / (far * far);
    const T series = w * (1.0 + w * (-3.0 + w * (15.0 - w * 105.0)));
    return y < Far_Argument ? direct : half_dg * series;
}

// d b / d sigma^2 of b = exp(u) erfc(y) with rate a, dy = dy/dsigma^2 and slope its
// Erfc_Term_Slope: (a^2/2) b + 2 half_dg dy, which cancels where y is large, there the same as
// b Delta^2 / (2 sigma^4) + 2 slope dy (the Gaussian factor and the argument apart), which
// cancels where y is large and negative.
template <class T>
[[gnu::always_inline]] inline T Erfc_Term_By_Sig2(T y, T b, T half_dg, T slope, double a, T dy, T gauss)
{
    return y < Far_Argument ? (0.5 * a * a) * b + 2.0 * half_dg * dy : b * gauss + 2.0 * slope * dy;
}

template <class T>
[[gnu::always_inline]] inline B2B_Gauss<T> Back_To_Back_Gauss(T d, double al, double be, double sig2, bool derivatives)
{
    B2B_Gauss<T> r;
    const double s = std::sqrt(2.0 * sig2);
    const double n = al * be / (2.0 * (al + be));
    const T u = (al / 2.0) * (al * sig2 + 2.0 * d);
    const T y = (al * sig2 + d) / s;
    const T v = (be / 2.0) * (be * sig2 - 2.0 * d);
    const T z = (be * sig2 - d) / s;
    const T g = Exp_Or_Zero(-d * d / (2.0 * sig2));
    const T b1 = Exp_Erfc_Of_Gauss(u, y, g);
    const T b2 = Exp_Erfc_Of_Gauss(v, z, g);
    r.value = n * (b1 + b2);
    if (!derivatives) return r;
    if constexpr (std::is_same_v<T, double>)
        if (r.value <= 1e-30) return r;
    const T half_dg = -0.564189583548 * g;  // Exp_Erfc_Deriv_Dp of both terms, halved
    const T k1 = Erfc_Term_Slope(y, b1, half_dg), k2 = Erfc_Term_Slope(z, b2, half_dg);
    r.d_alpha = n * (k1 * s + 2.0 * r.value / (al * al));
    r.d_beta = n * (k2 * s + 2.0 * r.value / (be * be));
    r.d_delta = n * (al * b1 - be * b2);
    const double inv_s3 = 1.0 / (s * s * s);
    // Point by point with neither argument far, the two terms' first forms summed.
    bool near = false;
    if constexpr (std::is_same_v<T, double>) near = y < Far_Argument && z < Far_Argument;
    if (near) {
        r.d_sig2 = (n / 2.0) * (4.0 * ((be + al) * sig2 * half_dg) * inv_s3 + al * al * b1 + be * be * b2);
    } else {
        const T gauss = (d * d) * (0.5 / (sig2 * sig2));
        r.d_sig2 = n * (Erfc_Term_By_Sig2(y, b1, half_dg, k1, al, (al * sig2 - d) * inv_s3, gauss) +
                        Erfc_Term_By_Sig2(z, b2, half_dg, k2, be, (be * sig2 + d) * inv_s3, gauss));
    }
    if constexpr (!std::is_same_v<T, double>) {  // the scalar build's early return, lane by lane
        const auto kept = r.value > 1e-30;
        const T zero{};
        r.d_alpha = kept ? r.d_alpha : zero;
        r.d_beta = kept ? r.d_beta : zero;
        r.d_delta = kept ? r.d_delta : zero;
        r.d_sig2 = kept ? r.d_sig2 : zero;
    }
    return r;
}

// The back-to-back pseudo-Voigt at offsets d (one or eight) of one peak: the value and, with
// derivatives, d/dalpha, d/dbeta, d/ddelta, d/dsigma^2, d/dH, d/deta.
template <class T>
[[gnu::always_inline]] inline void B2B_PV(T d, double al, double be, double h, double et, bool lorentz_on,
                                          bool derivatives, T& value, T* D)
{
    const double sig2 = Sig2_Per_H2 * h * h;
    const B2B_Gauss<T> g = Back_To_Back_Gauss(d, al, be, sig2, derivatives);
    const T dg_dh = 2.0 * Sig2_Per_H2 * h * g.d_sig2;
    if (!lorentz_on) {
        value = g.value;
        if (derivatives) {
            D[0] = g.d_alpha;
            D[1] = g.d_beta;
            D[2] = g.d_delta;
            D[3] = dg_dh / (2.0 * Sig2_Per_H2 * h);
            D[4] = dg_dh;
            D[5] = T{};
        }
        return;
    }
    const double n = al * be / (2.0 * (al + be));
    const C_Of<T> ep = E1_At(al * d, al * h / 2.0), eq = E1_At(-be * d, be * h / 2.0);
    const T lp_re = -Two_Over_Pi * ep.re, lp_im = -Two_Over_Pi * ep.im;
    const T lq_re = -Two_Over_Pi * eq.re, lq_im = -Two_Over_Pi * eq.im;
    const T omega_l = n * (lp_im + lq_im);
    value = et * omega_l + (1.0 - et) * g.value;
    if (!derivatives) return;
    const T l_alpha = n * ((h / 2.0) * lp_re + 2.0 * omega_l / (al * al) + d * lp_im);
    const T l_beta = n * ((h / 2.0) * lq_re + 2.0 * omega_l / (be * be) - d * lq_im);
    const T l_delta = n * (al * lp_im - be * lq_im);
    const T l_h = (n / 2.0) * (al * lp_re + be * lq_re);
    const T d_h = et * l_h + (1.0 - et) * dg_dh;
    D[0] = et * l_alpha + (1.0 - et) * g.d_alpha;
    D[1] = et * l_beta + (1.0 - et) * g.d_beta;
    D[2] = et * l_delta + (1.0 - et) * g.d_delta;
    D[3] = d_h / (2.0 * Sig2_Per_H2 * h);
    D[4] = d_h;
    D[5] = omega_l - g.value;
}

// exp(u) erfc(y) of an Ikeda-Carpenter term: the four-term asymptotic series from y = 27 on.
double Ic_Term(double u, double y)
{
    if (y < 27.0) return Exp_Erfc_Dp(u, y);
    const double x2 = 2.0 * y * y;
    return std::exp(u - y * y) / (1.7724538509055159 * y) *
           (1.0 - 1.0 / x2 + 3.0 / (x2 * x2) - 15.0 / (x2 * x2 * x2));
}

}  // namespace

void Back_To_Back_Exp_PseudoVoigt(float delta, float alpha, float beta, float H, float eta, const Shape_Mode& mode,
                                  float& value, std::optional<std::span<float, 6>> D)
{
    const double al = alpha, be = beta;
    if (D) std::fill(D->begin(), D->end(), 0.0f);
    if (al + be == 0.0) {  // no normalisation: no peak
        value = 0.0f;
        return;
    }
    double v = 0.0, d[6] = {};
    B2B_PV<double>(delta, al, be, Positive_Width(H, mode.width_floor), eta, mode.lorentzian, D.has_value(), v, d);
    value = static_cast<float>(v);
    if (D)
        for (std::size_t i = 0; i < 6; ++i) (*D)[i] = static_cast<float>(d[i]);
}

// The refinement's per-point profile in lanes: its AVX-512 build fuses the multiply-adds of the
// two exponential integrals and the Gaussian terms, all inlined into it.
BREMTOK_WIDE_CLONES
void Back_To_Back_Exp_PseudoVoigt_Points(const float* delta, int count, float alpha, float beta, float H, float eta,
                                         const Shape_Mode& mode, float* value, float* derivatives)
{
    const double al = alpha, be = beta;
    const int c = std::clamp(count, 0, Lanes);
    if (al + be == 0.0) {
        std::fill(value, value + c, 0.0f);
        if (derivatives) std::fill(derivatives, derivatives + 6 * c, 0.0f);
        return;
    }
    V8d d{};
    for (int l = 0; l < Lanes; ++l) d[l] = l < c ? delta[l] : (c > 0 ? delta[c - 1] : 0.0f);
    V8d v{}, D[6] = {};
    B2B_PV<V8d>(d, al, be, Positive_Width(H, mode.width_floor), eta, mode.lorentzian, derivatives != nullptr, v, D);
    for (int l = 0; l < c; ++l) {
        value[l] = static_cast<float>(v[l]);
        if (derivatives)
            for (int i = 0; i < 6; ++i) derivatives[6 * l + i] = static_cast<float>(D[i][l]);
    }
}

void Back_To_Back_Exp_Gaussian(float delta, float alpha, float beta, float sigma2, std::optional<double> width_floor,
                               float& value, std::optional<std::span<float, 5>> D)
{
    const double al = alpha, be = beta;
    const double sig2 = sigma2 > 0.0f || !width_floor ? static_cast<double>(sigma2)
                                                      : Sig2_Per_H2 * *width_floor * *width_floor;
    if (D) std::fill(D->begin(), D->end(), 0.0f);
    if (al + be == 0.0) {
        value = 0.0f;
        return;
    }
    const B2B_Gauss g = Back_To_Back_Gauss<double>(delta, al, be, sig2, D.has_value());
    value = static_cast<float>(g.value);
    if (D) {
        Put(*D, {static_cast<float>(g.d_alpha), static_cast<float>(g.d_beta), static_cast<float>(g.d_delta),
                 static_cast<float>(g.d_sig2), static_cast<float>(g.d_sig2 * 2.0 * std::sqrt(Sig2_Per_H2 * sig2))});
    }
}

void Ikeda_Carpenter_PseudoVoigt(float delta, float d, float alpha, float beta, float H, float eta, float kappa,
                                 float g, const Shape_Mode& mode, float& value, std::optional<std::span<float, 7>> D)
{
    const double dl = delta, al = alpha, et = eta, ka = kappa;
    const double h = Positive_Width(H, mode.width_floor);
    const bool lorentz_on = mode.lorentzian;
    if (D) std::fill(D->begin(), D->end(), 0.0f);
    if (al == 0.0) {  // no normalisation: no peak
        value = 0.0f;
        return;
    }
    constexpr double k = 0.05, k2 = k * k;
    const double a[4] = {0.95 * al, 1.05 * al, al, static_cast<double>(beta)};
    // The coefficients have poles at beta = 0.95 alpha, alpha and 1.05 alpha, where the value
    // itself is finite; a beta within 1e-6 of a pole is moved 1e-6 below it.
    double be = beta;
    for (int i : {0, 2, 1})
        if (std::abs(a[i] - be) <= 1e-6 * std::abs(a[i])) be = a[i] - 1e-6 * std::abs(a[i]);
    const double rate[4] = {a[0], a[1], a[2], be};
    const double lam = static_cast<double>(d) * static_cast<double>(g);
    const double r = std::exp(-81.799 / (ka * lam * lam));
    const double dr_dkappa = r > 0.0 ? r * 81.799 / (ka * ka * lam * lam) : 0.0;

    const double g1 = rate[0] - be, g2 = rate[1] - be, g3 = al - be;
    const double c4r = 2.0 * k2 * al * al * be / (g1 * g3 * g2);  // c4 / R
    const double c[4] = {1.0 - r * rate[0] / g1, 1.0 - r * rate[1] / g2, -2.0 * (1.0 - r * al / g3), c4r * r};
    const double dc_da[4] = {0.95 * r * be / (g1 * g1), 1.05 * r * be / (g2 * g2), -2.0 * r * be / (g3 * g3),
                             c[3] * (2.0 / al - 0.95 / g1 - 1.0 / g3 - 1.05 / g2)};
    const double dc_db[4] = {-r * rate[0] / (g1 * g1), -r * rate[1] / (g2 * g2), 2.0 * r * al / (g3 * g3),
                             2.0 * k2 * al * al * r / (g1 * g3 * g2) + c[3] * (1.0 / g1 + 1.0 / g3 + 1.0 / g2)};
    const double dc_dr[4] = {-rate[0] / g1, -rate[1] / g2, 2.0 * al / g3, c4r};
    const double da_dalpha[4] = {0.95, 1.05, 1.0, 0.0};
    const double n = 0.25 * al * (1.0 - k2) / k2;

    const double sig2 = Sig2_Per_H2 * h * h;
    const double s = std::sqrt(2.0 * sig2);
    double t[4], dt_da[4], dt_dd[4], dt_ds2[4];
    double omega_g = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double ai = rate[i];
        const double y = (sig2 * ai - dl) / s;
        const double u = (ai / 2.0) * (sig2 * ai - 2.0 * dl);
        t[i] = Ic_Term(u, y);
        omega_g += c[i] * t[i];
        const double dd = Exp_Erfc_Deriv_Dp(u, y);
        const double slope = Erfc_Term_Slope(y, t[i], dd / 2.0);
        dt_da[i] = s * slope;
        dt_dd[i] = -ai * t[i] - dd / s;
        dt_ds2[i] = Erfc_Term_By_Sig2(y, t[i], dd / 2.0, slope, ai, (sig2 * ai + dl) / (s * s * s),
                                      (dl * dl) / (2.0 * sig2 * sig2));
    }

    double omega_l = 0.0;
    Complex e[4];
    if (lorentz_on) {
        const Complex w(-dl, h / 2.0);
        for (int i = 0; i < 4; ++i) {
            e[i] = Exp_E1_Complex(rate[i] * w);
            omega_l += c[i] * (-Two_Over_Pi * e[i].imag());
        }
        value = static_cast<float>(n * ((1.0 - et) * omega_g + et * omega_l));
    } else {
        value = static_cast<float>(n * omega_g);
    }
    if (!D) return;

    // Derivatives of N Omega_G and N Omega_L by alpha, beta, delta, H and R.
    double ga = 0, gb = 0, gd = 0, gh = 0, gr = 0;
    if (omega_g > 1e-35) {
        double sa = 0, sd = 0, ss2 = 0, srr = 0;
        for (int i = 0; i < 4; ++i) {
            sa += dc_da[i] * t[i] + c[i] * da_dalpha[i] * dt_da[i];
            sd += c[i] * dt_dd[i];
            ss2 += c[i] * dt_ds2[i];
            srr += dc_dr[i] * t[i];
        }
        ga = n * omega_g / al + n * sa;
        gb = n * (dc_db[0] * t[0] + dc_db[1] * t[1] + dc_db[2] * t[2] + dc_db[3] * t[3] + c[3] * dt_da[3]);
        gd = n * sd;
        gh = n * ss2 * 2.0 * Sig2_Per_H2 * h;
        gr = n * srr;
    }
    double out[7];
    if (lorentz_on) {
        const Complex w(-dl, h / 2.0);
        const Complex inv_w = 1.0 / w;
        double sa = 0, sb = 0, sd = 0, sh = 0, srr = 0, sum_c = 0;
        for (int i = 0; i < 4; ++i) {
            const double li = -Two_Over_Pi * e[i].imag();
            const double dl_da = -Two_Over_Pi * (e[i] * w).imag();
            sa += dc_da[i] * li + c[i] * da_dalpha[i] * dl_da;
            sb += dc_db[i] * li;
            sd += -c[i] * rate[i] * li;
            sh += -c[i] * rate[i] * One_Over_Pi * e[i].real();
            srr += dc_dr[i] * li;
            sum_c += c[i];
            if (i == 3) sb += c[i] * dl_da;
        }
        // The 1/q terms of exp(q) E1(q)' of the four rates: one factor 1/w times the sum of c.
        sd += -Two_Over_Pi * inv_w.imag() * sum_c;
        sh += One_Over_Pi * inv_w.real() * sum_c;
        const double la = n * omega_l / al + n * sa;
        out[0] = (1.0 - et) * ga + et * la;
        out[1] = (1.0 - et) * gb + et * n * sb;
        out[2] = (1.0 - et) * gd + et * n * sd;
        out[4] = (1.0 - et) * gh + et * n * sh;
        out[5] = n * (omega_l - omega_g);
        out[6] = ((1.0 - et) * gr + et * n * srr) * dr_dkappa;
    } else {
        out[0] = ga;
        out[1] = gb;
        out[2] = gd;
        out[4] = gh;
        out[5] = 0.0;
        out[6] = gr * dr_dkappa;
    }
    out[3] = out[4] / (2.0 * Sig2_Per_H2 * h);
    for (int i = 0; i < 7; ++i) (*D)[i] = static_cast<float>(out[i]);
}

// The library's own calls: the Lorentzian part by the module switch, widths as given.
void Back_To_Back_Exp_Gaussian(float x, float alpha, float beta, float s2, float& value,
                               std::optional<std::span<float, 5>> derivatives)
{
    Back_To_Back_Exp_Gaussian(x, alpha, beta, s2, std::nullopt, value, derivatives);
}

void Back_To_Back_Exp_PseudoVoigt(float x, float alpha, float beta, float H, float eta, float& value,
                                  std::optional<std::span<float, 6>> derivatives)
{
    Back_To_Back_Exp_PseudoVoigt(x, alpha, beta, H, eta, Shape_Mode{Use_Lorentzian, std::nullopt}, value, derivatives);
}

void Ikeda_Carpenter_PseudoVoigt(float x, float f1, float alpha, float beta, float H, float eta, float kappa,
                                 float f2, float& value, std::optional<std::span<float, 7>> derivatives)
{
    Ikeda_Carpenter_PseudoVoigt(x, f1, alpha, beta, H, eta, kappa, f2, Shape_Mode{Use_Lorentzian, std::nullopt}, value,
                                derivatives);
}

}  // namespace halvane::tof
