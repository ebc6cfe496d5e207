// Bessel functions of the first kind and the error function, single-precision results.
#include "halvane/base/special_functions.h"

#include <cmath>
#include <cstdint>

namespace halvane::mathgen {

namespace {

// Rational (|x| < 8) and asymptotic (|x| >= 8) approximations of Numerical Recipes' bessj0 and
// bessj1, coefficient sets unchanged (absolute error about 5e-9 in exact arithmetic).
double J0_Rational(double y)
{
    // J0 is even, so the fit needs only y = x * x. At y = 0 the quotient is 57568490574 /
    // 57568490411, about 1.000000003, which rounds to 1 in single precision.
    const double num = 57568490574.0 +
                       y * (-13362590354.0 +
                            y * (651619640.7 + y * (-11214424.18 + y * (77392.33017 + y * (-184.9052456)))));
    const double den =
        57568490411.0 + y * (1029532985.0 + y * (9494680.718 + y * (59272.64853 + y * (267.8532712 + y * 1.0))));
    return num / den;
}

// Gives J1(x) / x as a function of y = x * x, not J1 itself; Bessel_J1 supplies the odd factor x.
// At y = 0 the quotient is very nearly 0.5, the slope of J1 at the origin.
double J1_Rational(double y)
{
    const double num = 72362614232.0 +
                       y * (-7895059235.0 +
                            y * (242396853.1 + y * (-2972611.439 + y * (15704.48260 + y * (-30.16036606)))));
    const double den =
        144725228442.0 + y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 + y * (376.9991397 + y * 1.0))));
    return num / den;
}

// The P and Q polynomials take y = (8 / |x|)^2, which stays between 0 and 1 because they serve |x|
// >= 8 only. P tends to 1 as |x| grows; Q tends to a small constant and is weighted by 8 / |x| in
// Asymptotic.
double J0_P(double y)
{
    return 1.0 + y * (-0.1098628627e-2 + y * (0.2734510407e-4 + y * (-0.2073370639e-5 + y * 0.2093887211e-6)));
}

double J0_Q(double y)
{
    return -0.1562499995e-1 +
           y * (0.1430488765e-3 + y * (-0.6911147651e-5 + y * (0.7621095161e-6 - y * 0.934935152e-7)));
}

double J1_P(double y)
{
    return 1.0 + y * (0.183105e-2 + y * (-0.3516396496e-4 + y * (0.2457520174e-5 + y * (-0.240337019e-6))));
}

double J1_Q(double y)
{
    return 0.04687499995 +
           y * (-0.2002690873e-3 + y * (0.8449199096e-5 + y * (-0.88228987e-6 + y * 0.105787412e-6)));
}

// Asymptotic form for |x| >= 8: phase, its sine and cosine and the amplitude in single.
float Asymptotic(float ax, float quarter_phase, double (*p)(double), double (*q)(double))
{
    const float z = 8.0f / ax;
    const float y = z * z;
    // The caller's quarter_phase is pi/4 for J0 and 3 pi/4 for J1, so it must match the P and Q
    // pair passed with it.
    const float phase = ax - quarter_phase;
    const float c = std::cos(phase);
    const float s = std::sin(phase);
    // 0.63661975 is 2 / pi, giving the envelope sqrt(2 / (pi |x|)) of the oscillation.
    const float amplitude = std::sqrt(0.63661975f / ax);
    const double yd = y;
    return static_cast<float>(static_cast<double>(amplitude) *
                              (static_cast<double>(c) * p(yd) - static_cast<double>(z) * static_cast<double>(s) * q(yd)));
}

// Error function of the NSWC Mathematics Library (the coefficients DCDFLIB's erf uses too).
constexpr double Erf_A[5] = {.771058495001320e-04, -.133733772997339e-02, .323076579225834e-01,
                             .479137145607681e-01, .128379167095513e+00};
constexpr double Erf_B[3] = {.301048631703895e-02, .538971687740286e-01, .375795757275549e+00};
constexpr double Erf_P[8] = {-1.36864857382717e-07, 5.64195517478974e-01, 7.21175825088309e+00,
                             4.31622272220567e+01,  1.52989285046940e+02, 3.39320816734344e+02,
                             4.51918953711873e+02,  3.00459261020162e+02};
constexpr double Erf_Q[8] = {1.00000000000000e+00, 1.27827273196294e+01, 7.70001529352295e+01,
                             2.77585444743988e+02, 6.38980264465631e+02, 9.31354094850610e+02,
                             7.90950925327898e+02, 3.00459260956983e+02};
constexpr double Erf_R[5] = {2.10144126479064e+00, 2.62370141675169e+01, 2.13688200555087e+01,
                             4.65807828718470e+00, 2.82094791773523e-01};
constexpr double Erf_S[4] = {9.41537750555460e+01, 1.87114811799590e+02, 9.90191814623914e+01,
                             1.80124575948747e+01};
constexpr double Erf_C = 0.5641896;  // 1/sqrt(pi) to single-precision accuracy

// Coefficients run from the highest power down to the constant term, so a table must keep that
// order: {2, 3, 4} at t = 10 goes through 2 and 23 to 234.
template <std::size_t N>
double Horner(const double (&c)[N], double t)
{
    double v = 0.0;
    for (double a : c) v = v * t + a;
    return v;
}

// J_n(|x|) for n >= 2 by the recurrences of Numerical Recipes' bessj (IACC = 40).
float Jn_Positive(std::int64_t n, float x)
{
    constexpr float Bigno = 1.0e10f;
    constexpr float Bigni = 1.0e-10f;
    constexpr int Iacc = 40;
    const float ax = std::abs(x);
    // J_n(0) is 0 for every n >= 2, and leaving here keeps the division 2 / ax below from meeting
    // zero.
    if (ax == 0.0f) return 0.0f;
    const float tox = 2.0f / ax;
    // The upward recurrence J(j+1) = (2j / x) J(j) - J(j-1) is stable only while the order stays
    // below the argument. For larger orders rounding errors would swamp the shrinking result, so
    // the recurrence is run downward instead.
    if (ax > static_cast<float>(n)) {
        float bjm = Bessel_J0(ax);
        float bj = Bessel_J1(ax);
        for (std::int64_t j = 1; j < n; ++j) {
            const float bjp = static_cast<float>(j) * tox * bj - bjm;
            bjm = bj;
            bj = bjp;
        }
        return bj;
    }
    // |J_n(x)| <= (x/2)^n / n!: below every single-precision number the answer is 0, which also
    // spares the long recurrence of an absurd order.
    if (static_cast<double>(n) * std::log(0.5 * ax) - std::lgamma(static_cast<double>(n) + 1.0) < -110.0)
        return 0.0f;
    // The downward start lies well above n and is forced even, which the alternating jsum flag
    // relies on. For n = 2, sqrt(80) truncates to 8 and m = 2 * (10 / 2) = 10.
    const std::int64_t m =
        2 * ((n + static_cast<std::int64_t>(std::sqrt(static_cast<float>(Iacc * n)))) / 2);
    bool jsum = false;
    float bjp = 0.0f, ans = 0.0f, sum = 0.0f, bj = 1.0f;
    for (std::int64_t j = m; j > 0; --j) {
        // At the top of step j, bj stands for order j and bjp for order j + 1, both up to a common
        // unknown factor. After the shift bj has order j - 1 and bjp order j, which is why ans is
        // taken from bjp when j equals n.
        const float bjm = static_cast<float>(j) * tox * bj - bjp;
        bjp = bj;
        bj = bjm;
        // All four running values are scaled together, so ans / sum is unchanged while overflow is
        // avoided. Leaving one out would break the final ratio.
        if (std::abs(bj) > Bigno) {
            bj *= Bigni;
            bjp *= Bigni;
            ans *= Bigni;
            sum *= Bigni;
        }
        // Since m is even, the flag is true exactly when bj has an even order, the last one added
        // being order 0.
        if (jsum) sum += bj;
        jsum = !jsum;
        if (j == n) ans = bjp;
    }
    // The identity J0 + 2 (J2 + J4 + ...) = 1 fixes the unknown factor. The sum holds order 0
    // once, so doubling it and subtracting bj, now order 0, leaves that term with weight one.
    sum = 2.0f * sum - bj;
    return ans / sum;
}

}  // namespace

float Bessel_J0(float x)
{
    const float ax = std::abs(x);
    // Here x * x / 4 is at most about 2.5e-11, too small to change 1 in single precision.
    if (ax < 1.0e-5f) return 1.0f;
    if (ax < 8.0f) {
        const float y = x * x;
        return static_cast<float>(J0_Rational(y));
    }
    return Asymptotic(ax, 0.7853982f, J0_P, J0_Q);
}

float Bessel_J1(float x)
{
    const float ax = std::abs(x);
    // x / 2 is J1 to single precision there (a flat 0 would be wrong by its whole value).
    if (ax < 1.0e-5f) return 0.5f * x;
    if (ax < 8.0f) {
        const float y = x * x;
        return static_cast<float>(static_cast<double>(x) * J1_Rational(y));
    }
    const float r = Asymptotic(ax, 2.3561945f, J1_P, J1_Q);
    // Asymptotic saw only |x|, so the odd symmetry of J1 is restored here; the rational branch
    // gets it from its factor x.
    return x < 0.0f ? -r : r;
}

float Bessel_Jn(int n, float x)
{
    // Widened so that the order of the most negative integer can be negated.
    std::int64_t order = n;
    // Holds only the sign owed to a negative order; the sign of x is handled apart. For n = -3 and
    // x = -2 both flips apply and cancel, giving J3(2).
    bool negate = false;
    if (order < 0) {
        order = -order;
        negate = (order % 2) != 0;
    }
    float r;
    if (order == 0) {
        r = Bessel_J0(x);
    } else if (order == 1) {
        r = Bessel_J1(x);
    } else {
        r = Jn_Positive(order, x);
        // Jn_Positive works on |x|, so odd orders need the flip. Bessel_J1 already carries the
        // sign of x and must not be flipped again.
        if (x < 0.0f && (order % 2) != 0) r = -r;
    }
    return negate ? -r : r;
}

float Erf_SP(float x)
{
    // A NaN fails every range test below and would otherwise come out as 1.
    if (std::isnan(x)) return x;
    const float ax = std::abs(x);
    const double xd = x;
    double r;
    // Near zero the odd form x * top / bot avoids the cancellation of 1 - erfc and carries the
    // sign of x, so this branch returns directly. At t = 0 it has slope 1.128379167, which is 2 /
    // sqrt(pi).
    if (ax <= 0.5f) {
        const double t = xd * xd;
        const double top = Horner(Erf_A, t) + 1.0;
        const double bot = Horner(Erf_B, t) * t + 1.0;
        return static_cast<float>(xd * top / bot);
    }
    if (ax <= 4.0f) {
        const double axd = ax;
        const double e = std::exp(-(x * x));
        // The subtracted term is erfc(|x|), a rational function of |x| times exp(-x^2).
        r = 1.0 - e * Horner(Erf_P, axd) / Horner(Erf_Q, axd);
    } else if (ax < 5.8f) {
        const float x2 = x * x;
        const double x2d = x2;
        const double t = 1.0 / x2d;
        const double top = Horner(Erf_R, t);
        const double bot = Horner(Erf_S, t) * t + 1.0;
        const double e = std::exp(-x2);
        // For larger |x| erfc is exp(-x^2) / |x| times a series in 1 / x^2, whose leading term is
        // 1 / sqrt(pi).
        r = 1.0 - e * (Erf_C - top / (x2d * bot)) / static_cast<double>(ax);
    } else {
        // From 5.8 on erfc is about 2e-16 or less, far below the single-precision spacing near 1.
        r = 1.0;
    }
    return static_cast<float>(x < 0.0f ? -r : r);
}

}  // namespace halvane::mathgen
