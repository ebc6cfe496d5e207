// Continuous random deviates drawn from the uniform source, with the set-up values kept per method.
#include "halvane/base/random.h"

#include <cmath>
#include <cstddef>

namespace halvane::random {

namespace {

constexpr float Tiny = 1.1754944e-38f;   // smallest normal single
constexpr float Huge = 3.4028235e38f;    // largest single
constexpr float Pi_SP = 3.1415927f;

// Draws one uniform and hands it back as a value. Callers that need two draws take them in
// separate statements, since C++ leaves the order of operands open and the sequence for a seed
// would then not be fixed.
float Draw()
{
    float u;
    Uniform_Random(u);
    return u;
}

// Rejection loops accept with a probability of a half or more for every parameter they can
// represent; parameters whose set-up single precision cannot carry may never accept. Such a
// call gives up after this many rejections with a message instead of never returning.
constexpr long Rejection_Limit = 10000000;
constexpr char Rejection_Message[] = "No deviate accepted: the parameters are beyond single precision";

// Lives for one call of a generator and is asked at the top of each pass of its rejection loop; on
// true the message is already set and the generator has only to return.
struct Rejections {
    long count = 0;
    bool Exhausted()
    {
        if (++count < Rejection_Limit) return false;
        Set_Random_Error(Rejection_Message);
        return true;
    }
};

// Set-up values of each method. `valid` is false before the first set-up and after a set-up
// that failed, so that a call with first false then sets itself up instead of reading stale values.
struct Gamma_Large_Setup {
    bool valid = false;
    float b = 0, h = 0;
};
// The envelope changes shape at a = 1 - s: a power curve below it, taken with probability p, and
// an exponential tail above it. c is 1/s, d is a log a, and a draw at or below uf gives a deviate
// of 0.
struct Gamma_Small_Setup {
    bool valid = false;
    float a = 0, p = 0, c = 0, uf = 0, vr = 0, d = 0;
};
// a and b in the set-up are the larger and the smaller shape; swap records that they were
// exchanged, so that the result can be turned back at the end.
struct Beta_Setup {
    bool valid = false;
    bool swap = false;
    float d = 0, f = 0, h = 0, t = 0, c = 0;
};
struct Gig_Setup {
    bool valid = false;
    float a = 0, c = 0, d = 0, e = 0;
};
// n2 = 2n serves twice: as the key that tells whether the caller's factor was built for this n,
// and in the packed index of the factor.
struct Multinormal_Setup {
    bool valid = false;
    int n2 = 0;
};
// m is the key of the set-up, so this method needs no first flag: a call with another m rebuilds
// the values.
struct Student_Setup {
    int m = 0;  // 0: no set-up yet
    float s = 0, c = 0, a = 0, f = 0, g = 0;
};
// Band j runs from theta[j-1] to theta[j] and holds the share p[j] of the half circle. At most 20
// bands are set up, which fits both arrays.
struct Von_Mises_Setup {
    bool valid = false;
    int nk = 0;
    float theta[21] = {};
    float p[21] = {};  // p[1..nk]
};

// One set-up per method, shared by all callers. Two interleaved sequences with different shapes
// must pass first true at each change, or one would draw with the other's values.
Gamma_Large_Setup gamma_large;
Gamma_Small_Setup gamma_small;
Beta_Setup beta;
Gig_Setup gig;
Multinormal_Setup multinormal;
Student_Setup student;
Von_Mises_Setup von_mises;

// Kinderman-Monahan-Leva; the multinormal generator compares its two quadratic bounds in double.
template <bool Double_Bounds>
float Normal_Deviate()
{
    for (;;) {
        // With both draws 0.5, v is 0, x is 0.050129, y is 0.386595 and q about 0.027, so the
        // inner bound accepts at once and the deviate is 0.
        const float u = Draw();
        float v = Draw();
        v = 1.7156f * (v - 0.5f);
        const float x = u - 0.449871f;
        const float y = std::fabs(v) + 0.386595f;
        const float q = x * x + y * (0.196f * y - 0.25472f * x);
        // The literals round differently in single and in double. A q lying between the two forms
        // of a bound takes another branch, which can change the number of draws used and so the
        // rest of the sequence.
        if constexpr (Double_Bounds) {
            if (static_cast<double>(q) < 0.27597) return v / u;
            if (static_cast<double>(q) > 0.27846) continue;
        } else {
            if (q < 0.27597f) return v / u;
            if (q > 0.27846f) continue;
        }
        // The exact test, reached only between the two bounds; most draws are settled without this
        // logarithm.
        if (v * v < -4.0f * std::log(u) * u * u) return v / u;
    }
}

float Exponential_Deviate()
{
    float u;
    // A draw of zero is repeated, as its logarithm would be infinite.
    do {
        u = Draw();
    } while (u <= 0.0f);
    return -std::log(u);
}

// Best's XG: s > 1 is the caller's check.
void Gamma_Large_Deviate(float s, bool first, float& x_out)
{
    if (first || !gamma_large.valid) {
        // b is the mode of the density. For s = 2, b = 1 and h = sqrt(5.25) = 2.291.
        gamma_large.b = s - 1.0f;
        gamma_large.h = std::sqrt(3.0f * s - 0.75f);
        gamma_large.valid = true;
    }
    const float b = gamma_large.b;
    const float h = gamma_large.h;
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return;
        const float r = Draw();
        const float g = r - r * r;
        // r = 0 or r = 1 gives g = 0, which would divide by zero in the next step.
        if (g <= 0.0f) continue;
        const float f = (r - 0.5f) * h / std::sqrt(g);
        const float x = b + f;
        if (x <= 0.0f) continue;
        const float r2 = Draw();
        const float rg = r2 * g;
        const float d = 64.0f * g * (rg * rg);
        // d <= 0 comes first and keeps an underflowed d from the logarithm; the second test
        // accepts without logarithms. For s = 2 and r = 0.5, g = 0.25, f = 0 and x = 1, so d is
        // the square of r2 and any r2 below 1 is accepted.
        if (d <= 0.0f || d * x < x - 2.0f * f * f || std::log(d) < 2.0f * (b * std::log(x / b) - f)) {
            x_out = x;
            return;
        }
    }
}

// The switching method for 0 < s < 1 (the caller checks the range). Returns false when the
// set-up fails; the error pair is then set.
bool Gamma_Small_Deviate(float s, bool first, float& x)
{
    Gamma_Small_Setup& k = gamma_small;
    if (first || !k.valid) {
        k.valid = false;
        k.a = 1.0f - s;
        // The share of the envelope's area below a. For s = 0.5, a = 0.5 and p = 0.5 / (0.5 + 0.5
        // * 0.6065) = 0.622.
        k.p = k.a / (k.a + s * std::exp(-k.a));
        // Stands before the division 1/s, which overflows for the smallest subnormal shapes.
        if (s < Tiny) {
            Set_Random_Error("Shape Parameter Value Too Small");
            return false;
        }
        k.c = 1.0f / s;
        // The draw at which the power branch would deliver Tiny; smaller draws are delivered as 0.
        k.uf = k.p * std::pow(Tiny / k.a, s);
        k.vr = 1.0f - Tiny;
        k.d = k.a * std::log(k.a);
        k.valid = true;
    }
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return false;
        float r;
        // Keeps 1 - r above zero for the logarithm of the tail branch.
        do {
            r = Draw();
        } while (r >= k.vr);
        float w;
        // In both branches exp(-w) is the ratio of the density to the envelope at x, so one
        // acceptance test below serves both.
        if (r > k.p) {
            x = k.a - std::log((1.0f - r) / (1.0f - k.p));
            w = k.a * std::log(x) - k.d;
        } else if (r > k.uf) {
            x = k.a * std::pow(r / k.p, k.c);
            w = x;
        } else {
            x = 0.0f;
            return true;
        }
        r = Draw();
        // Accepts when r < exp(-w). As exp(-w) lies between 1 - w and 1/(1 + w), r below the first
        // is accepted and r at or above the second is rejected without a logarithm; r = 0 is
        // accepted before log(r) is reached.
        if (1.0f - r <= w && r > 0.0f) {
            if (r * (w + 1.0f) >= 1.0f) continue;
            if (-std::log(r) <= w) continue;
        }
        return true;
    }
}

// The steps of Random_Gamma after its entry (shared with the chi-square).
void Gamma_Steps(float s, bool first, float& x)
{
    // The NaN test is needed on its own: a NaN fails every comparison and would end in the
    // exponential branch below. The error pair is cleared by the callers, not here.
    if (s <= 0.0f || std::isnan(s)) {
        Set_Random_Error("Shape Parameter Value Must Be Positive");
        return;
    }
    if (s > 1.0f) {
        Gamma_Large_Deviate(s, first, x);
    } else if (s < 1.0f) {
        Gamma_Small_Deviate(s, first, x);
    } else {
        x = Exponential_Deviate();
    }
}

// Number of elements in a packed triangle: n = 3 gives 3 * 4 / 2 = 6.
std::size_t Packed_Size(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

}  // namespace

void Random_Normal(float& z) { z = Normal_Deviate<false>(); }

void Random_Normal_Method(int method, float& z)
{
    // Method 2 uses two uniforms for each deviate, method 3 at least two. Changing the method
    // therefore changes every later deviate of a seeded sequence.
    if (method == 2) {
        const float u1 = Draw();
        const float u2 = Draw();
        z = std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831855f * u2);
    } else if (method == 3) {
        float u, w;
        do {
            u = Draw();
            const float v = Draw();
            w = (2.0f * v - 1.0f) * 0.8577639f;
        } while (!(-std::log(u) >= 0.25f * w * w / (u * u)));
        z = w / u;
    }
}

void Random_Multinormal(int n, std::span<const float> h, std::span<const float> d, std::span<float> f,
                        bool first, std::span<float> x, int& ier)
{
    Clear_Random_Error();
    // Tested before n becomes unsigned, where a negative n would turn into a huge size. This
    // return and the next leave ier unwritten, so a caller has to look at Random_Error as well as
    // at ier.
    if (n < 1) {
        Set_Random_Error("Size Of Vector Is Non Positive");
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    if (h.size() < nn || x.size() < nn || d.size() < Packed_Size(n) || f.size() < Packed_Size(n)) {
        Set_Random_Error("Array too small for the vector size in Random_Multinormal");
        return;
    }
    // The factor f belongs to the caller; a call with first false for another n than the
    // last factorisation (or with none yet) factorises again.
    if (first || !multinormal.valid || multinormal.n2 != 2 * n) {
        // Stays false when the variance is refused below, so that a half-written factor is not
        // reused by a later call with first false.
        multinormal.valid = false;
        multinormal.n2 = 2 * n;
        const int n2 = 2 * n;
        // 1-based packed positions as documented in the header.
        auto D = [&](int i, int j) -> float { return d[static_cast<std::size_t>(j * (j - 1) / 2 + i - 1)]; };
        // For n = 3 the first column takes positions 1 to 3, the second 4 and 5, the third 6: F(2,
        // 2) is at 1 * (6 - 2) / 2 + 2 = 4.
        auto F = [&](int i, int j) -> float& { return f[static_cast<std::size_t>((j - 1) * (n2 - j) / 2 + i - 1)]; };
        if (D(1, 1) < 0.0f) {
            ier = 1;
            return;
        }
        ier = 0;
        F(1, 1) = std::sqrt(D(1, 1));
        const float y = 1.0f / F(1, 1);
        for (int j = 2; j <= n; ++j) F(j, 1) = D(1, j) * y;
        // Column i needs the columns to its left complete, hence the ascending order. For n = 2
        // and d = {4, 2, 5}, F(1,1) = 2 and F(2,1) = 1, then v = 5 - 1 = 4 and F(2,2) = 2.
        for (int i = 2; i <= n; ++i) {
            float v = D(i, i);
            for (int m = 1; m < i; ++m) v -= F(i, m) * F(i, m);
            if (v < 0.0f) {
                ier = 1;
                return;
            }
            v = std::sqrt(v);
            F(i, i) = v;
            for (int j = i + 1; j <= n; ++j) {
                float sum = D(i, j);
                for (int m = 1; m < i; ++m) sum -= F(i, m) * F(j, m);
                F(j, i) = sum / v;
            }
        }
        multinormal.valid = true;
    } else {
        ier = 0;
    }
    const int n2 = multinormal.n2;
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(i)];
    // Computes x = h + F y one column at a time. Each normal deviate is used up by its column, so
    // the vector y needs no storage.
    for (int j = 1; j <= n; ++j) {
        const float y = Normal_Deviate<true>();
        for (int i = j; i <= n; ++i)
            x[static_cast<std::size_t>(i - 1)] += f[static_cast<std::size_t>((j - 1) * (n2 - j) / 2 + i - 1)] * y;
    }
}

void Random_Exponential(float& x) { x = Exponential_Deviate(); }

void Random_Weibull(float a, float& x) { x = std::pow(Exponential_Deviate(), 1.0f / a); }

void Random_Gamma(float s, bool first, float& x)
{
    Clear_Random_Error();
    Gamma_Steps(s, first, x);
}

void Random_Gamma_Large(float s, bool first, float& x)
{
    Clear_Random_Error();
    // Written as a negated comparison so that a NaN is refused too.
    if (!(s > 1.0f)) {
        Set_Random_Error("Impermissible Shape Parameter Value");
        return;
    }
    Gamma_Large_Deviate(s, first, x);
}

void Random_Gamma_Small(float s, bool first, float& x)
{
    Clear_Random_Error();
    if (!(s > 0.0f && s < 1.0f)) {
        Set_Random_Error("Shape Parameter Value Outside Permitted Range");
        return;
    }
    Gamma_Small_Deviate(s, first, x);
}

// ndf = 1 takes the small-shape method, ndf = 2 the exponential one and larger values the
// large-shape one; ndf < 1 is refused in Gamma_Steps. The set-ups are those of Random_Gamma, so
// calls that alternate between the two need first true.
void Random_Chi_Square(int ndf, bool first, float& x)
{
    Clear_Random_Error();
    const float s = 0.5f * static_cast<float>(ndf);
    float g = 0.0f;
    Gamma_Steps(s, first, g);
    if (!Random_Error) x = 2.0f * g;
}

void Random_Beta(float aa, float bb, bool first, float& x)
{
    Clear_Random_Error();
    if (!(aa > 0.0f && bb > 0.0f)) {
        Set_Random_Error("Impermissible Shape Parameter Value(s)");
        return;
    }
    Beta_Setup& k = beta;
    if (first || !k.valid) {
        k.swap = bb > aa;
        const float a = k.swap ? bb : aa;
        const float b = k.swap ? aa : bb;
        k.d = a / b;
        k.f = a + b;
        // a >= b > 1 here, so a + b - 2 and 2ab - a - b are both positive and the root exists. For
        // a = 3 and b = 2, h = sqrt(7/3) = 1.528.
        if (b > 1.0f) {
            k.h = std::sqrt((2.0f * a * b - k.f) / (k.f - 2.0f));
            k.t = 1.0f;
        } else {
            k.h = b;
            // The draw at which y = d * exp(g) would reach Huge. From there on the deviate is
            // taken as 1, the limit of y / (1 + y).
            k.t = 1.0f / (1.0f + std::pow(a / (Huge * b), b));
        }
        k.c = a + k.h;
        k.valid = true;
    }
    float value;
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return;
        const float r = Draw();
        const float y0 = Draw();
        const float s = r * r * y0;
        // Keeps zero out of log(r) and log(s); s can underflow to 0 even when both draws are
        // positive.
        if (r < Tiny || s <= 0.0f) continue;
        if (r < k.t) {
            const float g = std::log(r / (1.0f - r)) / k.h;
            const float y = k.d * std::exp(g);
            const float z = k.c * g + k.f * std::log((1.0f + k.d) / (1.0f + y)) - 1.3862944f;
            // The exact test is log(s) <= z. As log(s) lies between 1 - 1/s and s - 1, the first
            // comparison accepts and the second rejects, and the logarithm is left for the cases
            // in between.
            if (s - 1.0f > z) {
                if (s - s * z > 1.0f) continue;
                if (std::log(s) > z) continue;
            }
            value = y / (1.0f + y);
        } else {
            // The same test in the limit of large y, where c equals f because h = b.
            if (4.0f * s > std::pow(1.0f + 1.0f / k.d, k.f)) continue;
            value = 1.0f;
        }
        break;
    }
    x = k.swap ? 1.0f - value : value;
}

void Random_Student_T(int m, float& x)
{
    Clear_Random_Error();
    if (m < 1) {
        Set_Random_Error("Impermissible Degrees Of Freedom");
        return;
    }
    Student_Setup& k = student;
    // For m = 3 the set-up gives c = -1, a = 5.333, f = 3 and g = 0.866. m = 1 has its own g, as s
    // - 1 would be a zero divisor.
    if (m != k.m) {
        k.s = static_cast<float>(m);
        k.c = -0.25f * (k.s + 1.0f);
        k.a = 4.0f / std::pow(1.0f + 1.0f / k.s, k.c);
        k.f = 16.0f / k.a;
        if (m > 1) {
            k.g = std::pow((k.s + 1.0f) / (k.s - 1.0f), k.c) * std::sqrt(2.0f * k.s / (k.s - 1.0f));
        } else {
            k.g = 1.0f;
        }
        k.m = m;
    }
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return;
        float r;
        do {
            r = Draw();
        } while (r <= 0.0f);
        float v = Draw();
        const float t = (2.0f * v - 1.0f) * k.g / r;
        // From here on v holds the square of t. Values up to 5 - a r are accepted without the
        // power function.
        v = t * t;
        if (v > 5.0f - k.a * r) {
            // The quick rejection bounds the region from outside only from 3 degrees of
            // freedom on; below, it would cut into the region (1 and 2 degrees would come out
            // too narrow).
            if (m >= 3 && r * (v + 3.0f) > k.f) continue;
            if (r > std::pow(1.0f + v / k.s, k.c)) continue;
        }
        x = t;
        return;
    }
}

// The ratio of the coordinates of a point uniform in the unit disc. About pi/4 of the points fall
// inside whatever the caller does, so no rejection limit is needed.
void Random_Cauchy(float& x)
{
    for (;;) {
        const float c1 = 2.0f * (Draw() - 0.5f);
        const float c2 = 2.0f * (Draw() - 0.5f);
        if (std::fabs(c2) < Tiny || c1 * c1 + c2 * c2 >= 1.0f) continue;
        x = c1 / c2;
        return;
    }
}

void Random_Inverse_Gaussian(float h, float b, bool first, float& x)
{
    Clear_Random_Error();
    if (!(h >= 0.0f && b > 0.0f)) {
        Set_Random_Error("Impermissible Distribution Parameter Values");
        return;
    }
    Gig_Setup& k = gig;
    if (first || !k.valid) {
        // The values are worked out in locals and stored only after the last check, so a refused
        // pair h, b leaves the set-up marked invalid.
        k.valid = false;
        if (h > 4.6116857e18f * b) {
            Set_Random_Error("The Ratio H:B Is Too Small");
            return;
        }
        float e = b * b;
        float d = h + 1.0f;
        const float ym = (-d + std::sqrt(d * d + e)) / b;
        if (ym < Tiny) {
            Set_Random_Error("The Value Of B Is Too Small");
            return;
        }
        // d and e are reused: d is h + 1, then h - 1, then half of that; e is b squared, then
        // -b/4. xm is the mode of the density. For h = 1 and b = 2, xm = 1, ym = 0.414, a = 1.595
        // and c = 1.
        d = h - 1.0f;
        const float xm = (d + std::sqrt(d * d + e)) / b;
        d = 0.5f * d;
        e = -0.25f * b;
        const float r = xm + 1.0f / xm;
        const float w = xm * ym;
        const float a = std::pow(w, -0.5f * h) * std::sqrt(xm / ym) * std::exp(-e * (r - ym - 1.0f / ym));
        if (a < Tiny) {
            Set_Random_Error("The Value Of H Is Too Large");
            return;
        }
        const float c = -d * std::log(xm) - e * r;
        // b^2 or (h + 1)^2 beyond the single range leaves a bound that is not a number or
        // infinite, and the rejection loop would never end.
        if (!std::isfinite(a) || !std::isfinite(c)) {
            Set_Random_Error("The Values Of H And B Are Too Large");
            return;
        }
        k.a = a;
        k.c = c;
        k.d = d;
        k.e = e;
        k.valid = true;
    }
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return;
        float r1;
        do {
            r1 = Draw();
        } while (r1 <= 0.0f);
        const float r2 = Draw();
        const float t = k.a * r2 / r1;
        if (t <= 0.0f) continue;
        // Compares r1 with the square root of the density at t relative to the mode, hence the
        // halved exponents d and e; c makes the right side zero at t = xm.
        if (std::log(r1) < k.d * std::log(t) + k.e * (t + 1.0f / t) + k.c) {
            x = t;
            return;
        }
    }
}

// Three pairs of points lie symmetrically about the middle. The three weights add up to 1, so k =
// 0 gives half * 2 = b - a.
void Von_Mises_Band_Integral(float a, float b, float& result, double k)
{
    static constexpr double t[3] = {0.238619186083197, 0.661209386466265, 0.932469514203152};
    static constexpr double w[3] = {0.467913934572691, 0.360761573048139, 0.17132449237917};
    const double mid = 0.5 * (static_cast<double>(a) + static_cast<double>(b));
    const double half = 0.5 * (static_cast<double>(b) - static_cast<double>(a));
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += w[i] * (std::exp(k * std::cos(mid + t[i] * half)) + std::exp(k * std::cos(mid - t[i] * half)));
    result = static_cast<float>(half * sum);
}

void random_von_Mises(float k, bool first, float& x)
{
    static constexpr char message[] = "Error in argument k for random_von_Mises";
    Clear_Random_Error();
    Von_Mises_Setup& s = von_mises;
    if (first || !s.valid) {
        s.valid = false;
        if (!(k >= 0.0f)) {
            Set_Random_Error(message);
            return;
        }
        const float bands = std::trunc(k + (k + 1.0f));
        // Compared as a float before the conversion, so that a huge k is refused rather than
        // converted to int. k = 9.9 gives trunc(20.8) = 20 bands, k = 10 gives 21 and is refused.
        if (bands > 20.0f) {
            s.nk = 21;  // kept above 20, as the failed set-up leaves it
            Set_Random_Error(message);
            return;
        }
        s.nk = static_cast<int>(bands);
        s.theta[0] = 0.0f;
        if (k > 0.5f) {
            float sum = 0.0f;
            for (int j = 1; j <= s.nk; ++j) {
                // Within band j, k (1 - cos theta) rises from j - 1 to at most j. For k = 0.8
                // there are trunc(2.6) = 2 bands, with edges 0, acos(-0.25) = 1.823 and pi.
                s.theta[j] = j < s.nk ? std::acos(1.0f - static_cast<float>(j) / k) : Pi_SP;
                Von_Mises_Band_Integral(s.theta[j - 1], s.theta[j], s.p[j], static_cast<double>(k));
                sum += s.p[j];
            }
            for (int j = 1; j <= s.nk; ++j) s.p[j] /= sum;
        } else {
            s.p[1] = 1.0f;
            s.theta[1] = Pi_SP;
        }
        s.valid = true;
    }
    // The band whose cumulative probability first exceeds the draw; a draw that rounding leaves
    // beyond the last band falls on the start of the last band.
    float r = Draw();
    int j = 1;
    for (;; ++j) {
        r -= s.p[j];
        if (r < 0.0f) {
            // What is left of the draw, scaled by the band's share, lies between 0 and 1 and
            // becomes the position inside the band, which saves a second draw.
            r = -r / s.p[j];
            break;
        }
        if (j == s.nk) {
            r = 0.0f;
            break;
        }
    }
    Rejections rejections;
    for (;;) {
        if (rejections.Exhausted()) return;
        const float th = s.theta[j - 1] + r * (s.theta[j] - s.theta[j - 1]);
        // lam is k (1 - cos th) less the j - 1 full units of the lower bands, so it lies between 0
        // and 1 apart from rounding, as the run of uniforms below requires.
        const float lam = k - static_cast<float>(j) + 1.0f - k * std::cos(th);
        int count = 1;
        float last = lam;
        float u;
        // Counts a falling run of uniforms that starts from lam. The run has odd length with
        // probability 1 - lam + lam^2/2 - ... = exp(-lam), the wanted acceptance, without an
        // exponential being computed.
        for (;;) {
            u = Draw();
            if (u > last) break;
            ++count;
            last = u;
        }
        // A rejection draws a new position but keeps band j, whose share was settled when it was
        // picked.
        if (count % 2 == 0) {
            r = Draw();
            continue;
        }
        // Given u > last, the scaled value is again uniform on 0 to 1 and picks the sign without
        // another draw: u = 0.7 and last = 0.6 give 0.25, hence a negative angle.
        x = ((u - last) / (1.0f - last) - 0.5f >= 0.0f) ? std::fabs(th) : -std::fabs(th);
        return;
    }
}

}  // namespace halvane::random
