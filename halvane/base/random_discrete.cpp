// Discrete random deviates drawn from the uniform source, with the binomial set-ups kept between calls.
#include "halvane/base/random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <utility>

namespace halvane::random {

namespace {

float Draw()
{
    float u;
    Uniform_Random(u);
    return u;
}

// Truncation and nearest integer (halves away from zero) into a 32-bit count; values beyond
// its range take its ends, and a value that is not a number gives 0.
int Trunc(double v)
{
    // All three tests come before the cast, because converting a NaN or an out-of-range double to
    // int is undefined in C++.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Nint(2.5) = Trunc(3.0) = 3 and Nint(-2.5) = Trunc(-3.0) = -3.
int Nint(double v) { return Trunc(v < 0.0 ? v - 0.5 : v + 0.5); }

// A real raised to an integer power by repeated squaring, in single precision.
float Pow_Int(float x, int n)
{
    // Widened so that the smallest int can be negated. For n = 5, binary 101, the loop multiplies
    // x and then x^4 into the result.
    long long e = n;
    const bool invert = e < 0;
    if (invert) e = -e;
    float result = 1.0f;
    float b = x;
    while (e > 0) {
        if (e & 1) result *= b;
        b *= b;
        e >>= 1;
    }
    return invert ? 1.0f / result : result;
}

// xnp decides which group is filled: BTPE above 30, inversion otherwise. n is not kept, so a call
// with first false must bring the n and p of the set-up.
struct Binomial_Setup {
    bool valid = false;
    float pp = 0, q = 0, xnp = 0;
    // BTPE
    float ffm = 0, xnpq = 0, p1 = 0, xm = 0, xl = 0, xr = 0, c = 0, xll = 0, xlr = 0, p2 = 0, p3 = 0, p4 = 0;
    int m = 0;
    // inversion
    float qn = 0, r = 0, g = 0;
};

struct Modal_Setup {
    bool valid = false;
    int r0 = 0;
    float pr = 0, odds = 0;
};

Binomial_Setup binomial;
Modal_Setup modal;

// The correction to Stirling's formula for a log factorial, nested in powers of 1/v^2. Its leading
// term is 13860 / 166320 / v = 1/(12 v).
float Stirling_Tail(float v)
{
    const float v2 = v * v;
    return (13860.0f - (462.0f - (132.0f - (99.0f - 140.0f / v2) / v2) / v2) / v2) / v / 166320.0f;
}

int Btpe_Draw(int n)
{
    const Binomial_Setup& b = binomial;
    for (long rejections = 0;; ++rejections) {
        // BTPE accepts most draws for any n and p it is given; the limit only keeps a
        // set-up that single precision cannot carry from looping for ever.
        if (rejections == 10000000) {
            Set_Random_Error("No deviate accepted: the parameters are beyond single precision");
            return 0;
        }
        // u picks one of four regions laid end to end: a triangle up to p1, a parallelogram up to
        // p2, the left tail up to p3 and the right tail up to p4. v then places the point within
        // it.
        const float u = b.p4 * Draw();
        float v = Draw();
        int y;
        if (u <= b.p1) {
            // The triangle lies under the scaled probabilities, so its points are accepted without
            // a test.
            return Trunc(b.xm - b.p1 * v + u);
        } else if (u <= b.p2) {
            const float x = b.xl + (u - b.p1) / b.c;
            v = v * b.c + 1.0f - std::fabs(b.xm - x) / b.p1;
            if (v > 1.0f || v <= 0.0f) continue;
            y = Trunc(x);
        } else if (u <= b.p3) {
            // A v of 0 makes the logarithm infinite. Trunc turns that into an end of the int
            // range, which the range test on the next line rejects; the right tail works the same
            // way.
            y = Trunc(b.xl + std::log(v) / b.xll);
            if (y < 0) continue;
            v = v * (u - b.p2) * b.xll;
        } else {
            y = Trunc(b.xr - std::log(v) / b.xlr);
            if (y > n) continue;
            v = v * (u - b.p3) * b.xlr;
        }
        const int m = b.m;
        const int d = std::abs(y - m);
        // Near the mode, or far out in the tails, the ratio of the probabilities at y and m is
        // built factor by factor. Going from i - 1 to i multiplies by g/i - r, so y below m
        // divides by the same factors.
        if (static_cast<float>(d) <= 20.0f || static_cast<float>(d) >= b.xnpq / 2.0f - 1.0f) {
            float f = 1.0f;
            const float r = b.pp / b.q;
            const float g = static_cast<float>(n + 1) * r;
            if (m < y) {
                for (int i = m + 1; i <= y; ++i) f *= (g / static_cast<float>(i) - r);
            } else if (m > y) {
                for (int i = y + 1; i <= m; ++i) f /= (g / static_cast<float>(i) - r);
            }
            if (v <= f) return y;
            continue;
        }
        const float fd = static_cast<float>(d);
        // A squeeze around the normal approximation: log(v) below the band accepts and above it
        // rejects. Only what falls inside goes on to the costlier Stirling bound.
        const float amaxp = (fd / b.xnpq) * ((fd * (fd / 3.0f + 0.625f) + 0.16666667f) / b.xnpq + 0.5f);
        const float ynorm = -fd * fd / (2.0f * b.xnpq);
        const float alv = std::log(v);
        if (alv < ynorm - amaxp) return y;
        if (alv > ynorm + amaxp) continue;
        const float x1 = static_cast<float>(y + 1);
        const float f1 = static_cast<float>(m + 1);
        const float z = static_cast<float>(n + 1 - m);
        const float w = static_cast<float>(n - y + 1);
        const float bound = b.xm * std::log(f1 / x1) + (static_cast<float>(n - m) + 0.5f) * std::log(z / w) +
                            static_cast<float>(y - m) * std::log(w * b.pp / (x1 * b.q)) + Stirling_Tail(f1) +
                            Stirling_Tail(z) + Stirling_Tail(x1) + Stirling_Tail(w);
        if (alv - bound > 0.0f) continue;
        return y;
    }
}

// Walks up from y = 0, taking each probability off u until u falls inside one. For n = 2 and p =
// 0.5, qn = 0.25, r = 1 and g = 3: u = 0.6 leaves 0.35 after y = 0, the next term is 0.25 * (3 -
// 1) = 0.5, and 1 is returned.
int Inversion_Draw()
{
    const Binomial_Setup& b = binomial;
    for (;;) {
        int y = 0;
        float f = b.qn;
        float u = Draw();
        bool restart = false;
        while (u >= f) {
            u -= f;
            ++y;
            if (y > 110) {  // a count above 110 is never delivered: start again
                restart = true;
                break;
            }
            f *= (b.g / static_cast<float>(y) - b.r);
        }
        if (!restart) return y;
    }
}

}  // namespace

void Random_Poisson(float mean, int& k)
{
    const double mu = mean;
    if (std::isnan(mu)) {
        k = 0;
        return;
    }
    if (mu < 0.0) {
        // A negative mean comes back truncated, -2.7 as -2, and does not pass the clamp at the
        // end.
        k = Trunc(mu);
        return;
    }
    if (mu < 30.0) {
        // Counts how many further uniforms it takes for the product to fall below exp(-mu). This
        // costs about mu + 1 draws, which is why it serves small means only.
        const float t = static_cast<float>(std::exp(-mu));
        float u = Draw();
        k = 0;
        while (u >= t) {
            u *= Draw();
            ++k;
        }
        return;
    }
    if (mu < 500.0) {
        float z = 0.0f;
        Random_Normal_Method(mu < 87.0 ? 2 : 3, z);
        // The square root of a Poisson count is close to normal with deviation one half. For mu =
        // 100 and z = 1, s = 10.5 and k = Nint(109.92) = 110.
        const float s = static_cast<float>(std::sqrt(mu) + 0.5 * static_cast<double>(z));
        k = Nint(s * s - 0.33f);
    } else {
        const float u1 = Draw();
        const float u2 = Draw();
        const double z = std::sqrt(-2.0 * static_cast<double>(std::log(u1))) *
                         static_cast<double>(std::cos(6.2831855f * u2));
        k = Nint(mu + std::sqrt(mu) * z);
    }
    if (k < 0) k = 0;
}

void Random_Poisson_Product(float mean, int& k)
{
    const float t = std::exp(-mean);
    k = 0;
    // Once exp(-mean) has underflowed to 0, the test u >= t below would hold for ever.
    if (t == 0.0f) {
        Set_Random_Error("Mean too large for the product method of Random_Poisson_Product");
        return;
    }
    float u = Draw();
    while (u >= t) {
        u *= Draw();
        ++k;
    }
}

void Random_Poisson_Normal_Approx(float mean, int method, int selector, int& k)
{
    if (selector > 1) {
        k = 0;
        return;
    }
    // An unknown method leaves z at 0, so k is then just the rounded mean, or its square-root
    // form, with no draw made.
    float z = 0.0f;
    Random_Normal_Method(method, z);
    if (selector <= 0) {
        k = Nint(mean + z * std::sqrt(mean));
    } else {
        const float s = std::sqrt(mean) + 0.5f * z;
        k = Nint(s * s - 0.33f);
    }
    if (k < 0) k = 0;
}

void Random_Binomial(int n, float p, bool first, int& k)
{
    if (n < 0 || !(p >= 0.0f && p <= 1.0f)) {
        Set_Random_Error("Random_Binomial needs n >= 0 and 0 <= p <= 1");
        k = 0;
        return;
    }
    Binomial_Setup& b = binomial;
    if (first || !b.valid) {
        // Works with the rarer of the two outcomes, so pp is at most 0.5; the last line of the
        // function turns the count round when p > 0.5.
        b.pp = std::min(p, 1.0f - p);
        b.q = 1.0f - b.pp;
        b.xnp = static_cast<float>(n) * b.pp;
        if (b.xnp > 30.0f) {
            b.ffm = b.xnp + b.pp;
            b.m = Trunc(b.ffm);
            b.xnpq = b.xnp * b.q;
            // For n = 200 and p = 0.4: m = 80, xnpq = 48 and p1 = trunc(12.45) + 0.5 = 12.5, so
            // the centre region runs from xl = 68 to xr = 93.
            b.p1 = static_cast<float>(Trunc(2.195f * std::sqrt(b.xnpq) - 4.6f * b.q)) + 0.5f;
            b.xm = static_cast<float>(b.m) + 0.5f;
            b.xl = b.xm - b.p1;
            b.xr = b.xm + b.p1;
            b.c = 0.134f + 20.5f / (15.3f + static_cast<float>(b.m));
            float al = (b.ffm - b.xl) / (b.ffm - b.xl * b.pp);
            b.xll = al * (1.0f + 0.5f * al);
            al = (b.xr - b.ffm) / (b.xr * b.q);
            b.xlr = al * (1.0f + 0.5f * al);
            // Running sums of the region areas: the parallelogram adds 2 p1 c and the two tails
            // add c/xll and c/xlr.
            b.p2 = b.p1 * (1.0f + 2.0f * b.c);
            b.p3 = b.p2 + b.c / b.xll;
            b.p4 = b.p3 + b.c / b.xlr;
        } else {
            // With n pp at most 30 and pp at most 0.5, q^n does not fall below about 2^-60, so the
            // starting term cannot underflow.
            b.qn = Pow_Int(b.q, n);
            b.r = b.pp / b.q;
            b.g = static_cast<float>(n + 1) * b.r;
        }
        b.valid = true;
    }
    const int y = b.xnp > 30.0f ? Btpe_Draw(n) : Inversion_Draw();
    // For p = 0.8 the draw y counted failures with pp = 0.2, and n - y gives the successes.
    k = p > 0.5f ? n - y : y;
}

void Random_Binomial_Modal(int n, float p, bool first, int& k)
{
    Modal_Setup& s = modal;
    if (first || !s.valid) {
        // The mode lies in 0..n; trunc((n + 1) p) is n + 1 for p = 1.
        s.r0 = std::clamp(Trunc(static_cast<float>(n + 1) * p), 0, std::max(n, 0));
        Binomial_Probability(n, p, s.r0, s.pr);
        s.odds = p / (1.0f - p);
        s.valid = true;
    }
    // Searches outwards from the mode, one step down and one up in turn, so the likeliest counts
    // are tried first. For n = 4 and p = 0.5 the mode 2 has 0.375: u = 0.7 leaves 0.325, count 1
    // takes 0.25, count 3 takes 0.25, and k = 3.
    float u = Draw() - s.pr;
    if (u < 0.0f) {
        k = s.r0;
        return;
    }
    float pd = s.pr, pu = s.pr;
    int rd = s.r0, ru = s.r0;
    for (;;) {
        bool moved = false;
        --rd;
        if (rd >= 0) {
            // Each side carries its own running probability, got from its neighbour by the ratio
            // of adjacent binomial terms, so the log-gamma work is done for the mode alone.
            pd = pd * static_cast<float>(rd + 1) / (s.odds * static_cast<float>(n - rd));
            u -= pd;
            if (u < 0.0f) {
                k = rd;
                return;
            }
            moved = true;
        }
        ++ru;
        if (ru <= n) {
            pu = pu * static_cast<float>(n - ru + 1) * s.odds / static_cast<float>(ru);
            u -= pu;
            if (u < 0.0f) {
                k = ru;
                return;
            }
            moved = true;
        }
        if (!moved) break;
    }
    // Rounding left a remainder after the whole range: the mode is delivered.
    k = s.r0;
}

void Random_Negative_Binomial(float sk, float p, int& k)
{
    Clear_Random_Error();
    // sk beyond the 32-bit range could neither be looped over nor counted in k.
    if (!(sk > 0.0f && sk < 2147483648.0f) || !(p > 0.0f) || !(p < 1.0f)) {
        Set_Random_Error("impermissible distribution parameter values");
        return;
    }
    const float q = 1.0f - p;
    float x = 0.0f;
    float st = sk;
    // For large p the whole part of sk is handled as that many geometric deviates, and only the
    // fraction is left for the inversion below.
    if (p > 0.7f) {
        const float v = 1.0f / std::log(p);
        const long long whole = static_cast<long long>(sk);
        for (long long i = 1; i <= whole; ++i) {
            float u;
            do {
                u = Draw();
            } while (u <= 0.0f);
            // A geometric deviate by inversion: p = 0.8 and u = 0.5 give trunc(0.693 / 0.223) = 3.
            x += std::trunc(v * std::log(u));
        }
        st = sk - std::trunc(sk);
    }
    // Keeps q^st at exp(-87.33655) or above, so that the inversion does not start from a value
    // below the normal single range.
    if (st > -87.33655f / std::log(q)) {
        Set_Random_Error(" P Is Too Large For This Value Of Sk");
        return;
    }
    // Starts from the probability of 0 and steps up by the factor p g / s. For st = 2 and p = 0.5
    // the terms are 0.25, 0.25 and 0.1875.
    float y = std::pow(q, st);
    float g = st;
    float u = Draw();
    float s = 0.0f;
    // y reaching 0 by underflow ends the inversion: the remainder is lost to rounding.
    while (y <= u && y > 0.0f) {
        u -= y;
        s += 1.0f;
        y = y * p * g / s;
        g += 1.0f;
    }
    k = Trunc(x + s + 0.5f);
}

void Binomial_Probability(int n, float p, int r, float& probability)
{
    // Works with log factorials, Log_Gamma(n + 1) being ln n!, because the factorials themselves
    // would overflow long before the probability does.
    double lg_n, lg_r, lg_nr;
    Log_Gamma(static_cast<double>(static_cast<float>(n + 1)), lg_n);
    Log_Gamma(static_cast<double>(static_cast<float>(r + 1)), lg_r);
    Log_Gamma(static_cast<double>(static_cast<float>(n - r + 1)), lg_nr);
    double sum = lg_n - lg_r - lg_nr;
    // A term with a zero count is 0 (p^0 = 1), also where its logarithm is infinite.
    if (r != 0) sum += static_cast<double>(r) * static_cast<double>(std::log(p));
    if (n - r != 0) sum += static_cast<double>(n - r) * static_cast<double>(std::log(1.0f - p));
    probability = static_cast<float>(std::exp(sum));
}

void Log_Gamma(double x, double& result)
{
    // Zero and the negative integers are poles of the gamma function; the result there is set to 0
    // and no error is raised.
    if (x <= 0.0 && std::fabs(x - std::trunc(x)) <= 2.2250738585072014e-308) {
        result = 0.0;
        return;
    }
    const bool reflect = x < 0.0;
    double a = reflect ? 1.0 - x : x;
    double prod = 1.0;
    // The series below needs a large argument, so a is raised above 10 and the factors passed are
    // divided out again through log(prod). For x = 1, prod becomes 10! and a becomes 11.
    while (a <= 10.0) {
        prod *= a;
        a += 1.0;
    }
    a -= 0.5;
    const double t = 1.0 / (a * a);
    result = 0.9189385332046727 +
             a * (std::log(a) - 1.0 +
                  (((0.0005660478426014386 * t - 0.0007685928044064347) * t + 0.002430554511376954) * t -
                   0.04166666666554424) *
                      t) -
             std::log(prod);
    if (reflect) {
        const double pi = 3.14159265358979323846;
        result = std::log(pi / std::sin(pi * x)) - result;
    }
}

void Random_Permutation(std::span<int> order, int n)
{
    if (n > 0 && order.size() < static_cast<std::size_t>(n)) {
        Set_Random_Error("Array too small for the permutation in Random_Permutation");
        return;
    }
    for (int i = 1; i <= n; ++i) order[static_cast<std::size_t>(i - 1)] = i;
    // Position i is final once its swap is done, so i runs downwards and n - 1 uniforms are used.
    // For n = 3, draws 0.5 and 0.2 give j = 2 and then j = 1: 1 2 3 becomes 1 3 2, then 3 1 2.
    for (int i = n; i >= 2; --i) {
        // In single precision i u can round up to i for very large i: j stays within 1..i.
        const int j = std::clamp(Trunc(1.0f + static_cast<float>(i) * Draw()), 1, i);
        if (j < i) std::swap(order[static_cast<std::size_t>(i - 1)], order[static_cast<std::size_t>(j - 1)]);
    }
}

}  // namespace halvane::random
