// Integer arithmetic and array utilities of the general mathematics module.
#include "halvane/base/integer_arith.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace halvane::mathgen {

#include "halvane/base/integer_arith_primes.inc"

namespace {

// Provides integer helpers, a scaled vector norm, searches in lists, a median, reduction into [0,
// 1) and triangular parts of matrices. The public functions are mostly thin wrappers that pass
// their type, start value or direction to a shared helper above them. Magnitudes are taken in 64
// bits and saturated on return, so the lowest int does not overflow. Positions are returned
// counting from 1. Common factors are sought by trial division with the entries of Primes_Table,
// which the loops expect in ascending order.
constexpr int Int_Max = std::numeric_limits<int>::max();

// Only the upper end is limited; the callers pass values that are not negative.
int Saturate(std::int64_t v) { return v > Int_Max ? Int_Max : static_cast<int>(v); }

std::int64_t Largest_Magnitude(std::span<const int> v)
{
    std::int64_t m = 0;
    for (int x : v) m = std::max<std::int64_t>(m, std::llabs(static_cast<long long>(x)));
    return m;
}

// Zeros are divisible by any p and an empty list gives true, so callers must rule out all-zero
// input before looping on this.
bool Divides_All(int p, std::span<const int> v)
{
    for (int x : v)
        if (x % p != 0) return false;
    return true;
}

// Divides w by each common table entry as often as it goes: {12, 18, -30} becomes {6, 9, -15},
// then {2, 3, -5}, with f = 6. The early return for m <= 1 is essential, since an all-zero list
// would never leave the inner loop. It also leaves w unchanged, with f = 1, when the largest
// magnitude reaches the last table entry, which is what bounds the search for k.
void Reduce(std::span<int> w, int* f)
{
    if (f) *f = 1;
    const std::int64_t m = Largest_Magnitude(w);
    if (m <= 1 || m >= Primes_Table.back()) return;
    std::size_t k = 0;
    while (Primes_Table[k] <= m) ++k;
    for (std::size_t i = 0; i <= k; ++i) {
        const int p = Primes_Table[i];
        while (Divides_All(p, w)) {
            if (f) *f *= p;
            for (int& x : w) x /= p;
        }
    }
}

// Adding 10 first makes the usual small negative coordinates positive: -0.25 gives 9.75 and then
// 0.75. Below -10 the fraction is still negative and 1 is added; the last test keeps 1 itself out
// of the result. The addition can cost the last digits of x.
float Reduce_One(float x)
{
    if (!std::isfinite(x)) return 0.0f;
    const float y = x + 10.0f;
    float r = y - std::trunc(y);
    if (r < 0.0f) {
        r += 1.0f;
        if (r >= 1.0f) r = 0.0f;
    }
    return r;
}

// Bisection over ascending values for the 1-based position j with xx(j) < x <= xx(j+1). In {1, 2,
// 4, 8} both 3 and 4 give 2. Values at or below the first element give 1, those at or above the
// last give the length, and an empty list gives 0.
template <class T>
int Locate(std::span<const T> xx, int n, T x)
{
    const std::size_t len = std::min<std::size_t>(xx.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
    if (len == 0) return 0;
    if (x <= xx[0]) return 1;
    if (x >= xx[len - 1]) return static_cast<int>(len);
    std::size_t jl = 0, ju = len + 1;
    while (ju - jl > 1) {
        const std::size_t jm = (jl + ju) / 2;
        if (xx[jm - 1] < x)
            jl = jm;
        else
            ju = jm;
    }
    // jl is still 0 when no comparison succeeded, as for an x that is not a number; the result is
    // then 1.
    return jl < 1 ? 1 : static_cast<int>(jl);
}

// The comparison is strict, so the first of equal elements wins. An empty list, or one where
// nothing beats start, gives 1, so the caller must check for emptiness before using the position.
template <class T, class Better>
int Index_Of(std::span<const T> a, T start, Better better)
{
    int pos = 1;
    T best = start;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (better(a[i], best)) {
            best = a[i];
            pos = static_cast<int>(i) + 1;
        }
    }
    return pos;
}

// The result is always m x m. Only the part that a really has is copied, and the remainder stays
// zero.
template <class T>
Matrix<T> Triangle(const Matrix_View<T>& a, int n, bool lower)
{
    const std::size_t m = n > 0 ? static_cast<std::size_t>(n) : 0;
    Matrix<T> r(m, m, T{});
    const std::size_t k = std::min({m, a.rows, a.cols});
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t i = 0; i < k; ++i)
            if (lower ? i >= j : i <= j) r(i, j) = a(i, j);
    return r;
}

}  // namespace

// The sign of n is ignored, so -3 gives 6. The limit is 12 because 13! no longer fits 32 bits.
int Factorial(int n)
{
    const std::int64_t m = std::llabs(static_cast<long long>(n));
    if (m > 12) return Int_Max;
    int f = 1;
    for (int k = 2; k <= m; ++k) f *= k;
    return f;
}

// Euclid's remainders: 18 and 12 give 12 and 6, then 6 and 0, so the result is 6. If one argument
// is 0 the result is the magnitude of the other, and two zeros give 0.
int Get_GCD(int a, int b)
{
    std::int64_t u = std::llabs(static_cast<long long>(a));
    std::int64_t v = std::llabs(static_cast<long long>(b));
    if (u < v) std::swap(u, v);
    while (v != 0) {
        const std::int64_t r = u % v;
        u = v;
        v = r;
    }
    return Saturate(u);
}

int Get_LCM(int a, int b)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // An argument of 1 or less is disregarded and the larger one returned, so (0, 5) gives 5 and
    // (-4, 6) gives 6.
    if (lo <= 1) return hi;
    // Both are at least 2: lcm = lo / gcd * hi, exact in 64 bits.
    const std::int64_t g = Get_GCD(lo, hi);
    return Saturate(static_cast<std::int64_t>(lo) / g * hi);
}

bool Is_Coprime(std::span<const int> v, std::optional<int> nmax)
{
    const std::int64_t m = Largest_Magnitude(v);
    // An all-zero or empty list is not coprime, while a largest magnitude of 1 settles the answer
    // without any division.
    if (m == 0) return false;
    if (m == 1) return true;
    const std::int64_t lim = nmax ? *nmax : m;
    std::size_t k = Primes_Table.size();
    if (lim <= Primes_Table.back()) {
        k = 0;
        while (Primes_Table[k] < lim) ++k;
        // Turns the index of the first entry not below lim into a count, so that this entry is
        // tried as well.
        ++k;
    }
    for (std::size_t i = 0; i < k; ++i)
        if (Divides_All(Primes_Table[i], v)) return false;
    return true;
}

std::vector<int> Reduce_Common_Factors(std::span<const int> v, int* f)
{
    std::vector<int> w(v.begin(), v.end());
    Reduce(w, f);
    return w;
}

std::array<int, 3> Reduce_Common_Factors(const std::array<int, 3>& v, int* f)
{
    std::array<int, 3> w = v;
    Reduce(w, f);
    return w;
}

// Sums squares in three classes so that neither very large nor very small elements leave the range
// of a float. Large and small ones are kept relative to the greatest seen in their class: x1max^2
// * s1 is the sum of the large squares so far, and x3max^2 * s3 that of the small ones.
float Euclidean_Norm(int n, std::span<const float> x)
{
    constexpr float Rdwarf = 3.834e-20f;
    constexpr float Rgiant = 1.304e19f;
    if (n <= 0) return 0.0f;
    const std::size_t len = std::min<std::size_t>(x.size(), static_cast<std::size_t>(n));
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, x1max = 0.0f, x3max = 0.0f;
    // Dividing by n keeps the plain sum s2 from overflowing even if all n elements lie just below
    // the limit.
    const float agiant = Rgiant / static_cast<float>(n);
    for (std::size_t i = 0; i < len; ++i) {
        const float xabs = std::abs(x[i]);
        if (xabs > Rdwarf && xabs < agiant) {
            s2 += xabs * xabs;
        } else if (xabs > Rdwarf) {
            if (xabs > x1max) {
                const float q = x1max / xabs;
                // A new maximum rescales the old sum and counts itself as 1. For 3e20 and 4e20, s1
                // goes from 1 to 1 + 0.75^2 = 1.5625, and the norm is 4e20 * 1.25 = 5e20.
                s1 = 1.0f + s1 * (q * q);
                x1max = xabs;
            } else {
                const float q = xabs / x1max;
                s1 += q * q;
            }
        } else if (xabs > x3max) {
            const float q = x3max / xabs;
            s3 = 1.0f + s3 * (q * q);
            x3max = xabs;
        } else if (xabs != 0.0f) {
            const float q = xabs / x3max;
            s3 += q * q;
        }
    }
    // Next to a large element the small ones are negligible, so s3 is left out.
    if (s1 != 0.0f) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
    if (s2 != 0.0f) {
        // The larger of the two parts is factored out so that the small squares are never formed
        // on their own.
        if (s2 >= x3max) return std::sqrt(s2 * (1.0f + (x3max / s2) * (x3max * s3)));
        return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
    }
    return x3max * std::sqrt(s3);
}

int Index_Of_Max_I(std::span<const int> a)
{
    return Index_Of(a, std::numeric_limits<int>::min(), [](int u, int b) { return u > b; });
}

int Index_Of_Max_R(std::span<const float> a)
{
    return Index_Of(a, -std::numeric_limits<float>::infinity(), [](float u, float b) { return u > b; });
}

int Index_Of_Min_I(std::span<const int> a)
{
    return Index_Of(a, std::numeric_limits<int>::max(), [](int u, int b) { return u < b; });
}

int Index_Of_Min_R(std::span<const float> a)
{
    return Index_Of(a, std::numeric_limits<float>::infinity(), [](float u, float b) { return u < b; });
}

int Locate_Interval_N(std::span<const float> xx, int n, float x) { return Locate(xx, n, x); }

int Locate_Interval(std::span<const float> xx, float x)
{
    // The size is capped before the cast, because Locate takes its length as an int.
    return Locate(xx, static_cast<int>(std::min<std::size_t>(xx.size(), Int_Max)), x);
}

int Locate_Interval_N_I(std::span<const int> xx, int n, int x) { return Locate(xx, n, x); }

int Locate_Interval_I(std::span<const int> xx, int x)
{
    return Locate(xx, static_cast<int>(std::min<std::size_t>(xx.size(), Int_Max)), x);
}

// Finds the median by repeated partitioning, without a full sort; x is left rearranged. For {5, 1,
// 4, 2} the key is 2, one pass gives {2, 1, 4, 5} split between positions 2 and 3, and the median
// is (2 + 4)/2 = 3.
void Get_Median(std::span<float> x, int n, float& xmed)
{
    const std::size_t len = std::min<std::size_t>(x.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
    if (len == 0) {
        xmed = 0.0f;
        return;
    }
    if (len == 1) {
        xmed = x[0];
        return;
    }
    if (len == 2) {
        xmed = (x[0] + x[1]) * 0.5f;
        return;
    }
    // Positions below are 1-based as in the published selection algorithm.
    auto X = [&](std::size_t k) -> float& { return x[k - 1]; };
    const std::size_t h = len / 2;
    const std::size_t h1 = h + 1;
    const bool odd = len != 2 * h;
    std::size_t lo = 1, hi = len;
    std::size_t i = 0, j = 0;
    float key = 0.0f;
    for (;;) {
        const std::size_t mid = (lo + hi) / 2;
        key = X(mid);
        float xlo = X(lo), xhi = X(hi);
        if (xhi < xlo) std::swap(xlo, xhi);
        // Limits the key to the range between the two end values, which makes it the median of the
        // three.
        if (key > xhi)
            key = xhi;
        else if (key < xlo)
            key = xlo;

        i = lo;
        j = hi;
        for (;;) {
            // The bounds only matter for values that do not compare (NaN).
            while (i < hi && X(i) < key) ++i;
            while (j > lo && X(j) > key) --j;
            if (i < j) {
                std::swap(X(i), X(j));
                ++i;
                --j;
                if (i <= j) continue;
            }
            break;
        }

        const std::size_t old_lo = lo, old_hi = hi;
        if (!odd) {
            // The split falls exactly between the two middle positions, so they are the largest of
            // the lower part and the smallest of the upper part. Starting from X(1) and X(len) is
            // harmless, as elements outside lo..hi are already on their proper side.
            if (j == h && i == h1) {
                float xmax = X(1);
                for (std::size_t k = lo; k <= j; ++k) xmax = std::max(xmax, X(k));
                float xmin = X(len);
                for (std::size_t k = i; k <= hi; ++k) xmin = std::min(xmin, X(k));
                xmed = (xmax + xmin) * 0.5f;
                return;
            }
            if (j < h) lo = i;
            if (i > h1) hi = j;
            // The scans met on a single element equal to the key, which is one of the two middle
            // values; the range is set to keep it.
            if (i == j) {
                if (i == h) lo = h;
                if (j == h1) hi = h1;
            }
        } else {
            if (j < h1) lo = i;
            if (i > h1) hi = j;
            if (i == j && i == h1) {
                xmed = key;
                return;
            }
        }
        // Finite data always narrows the range; values that do not compare may not.
        if (!(lo < hi - 1) || (lo == old_lo && hi == old_hi)) break;
    }
    if (!odd) {
        xmed = (X(h) + X(h1)) * 0.5f;
        return;
    }
    // At most two candidates remain and may be out of order. The even case above needs no such
    // swap because it only adds them.
    if (X(lo) > X(hi)) std::swap(X(lo), X(hi));
    xmed = X(h1);
}

std::vector<float> Reduce_Into_Unit_Cell(std::span<const float> x)
{
    std::vector<float> r(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) r[i] = Reduce_One(x[i]);
    return r;
}

std::array<float, 3> Reduce_Into_Unit_Cell(const std::array<float, 3>& x)
{
    return {Reduce_One(x[0]), Reduce_One(x[1]), Reduce_One(x[2])};
}

// The diagonal belongs to both the lower and the upper part, so adding the two counts it twice.
Matrix<int> Lower_Triangular_I(Matrix_View<int> a, int n) { return Triangle(a, n, true); }
Matrix<float> Lower_Triangular_R(Matrix_View<float> a, int n) { return Triangle(a, n, true); }
Matrix<int> Upper_Triangular_I(Matrix_View<int> a, int n) { return Triangle(a, n, false); }
Matrix<float> Upper_Triangular_R(Matrix_View<float> a, int n) { return Triangle(a, n, false); }

}  // namespace halvane::mathgen
