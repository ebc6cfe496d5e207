// Tolerance tests, limit tests and metric products of the general mathematics module.
#include "halvane/base/tolerance.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace halvane::mathgen {

namespace {

template <class F>
int Nint_Impl(F x)
{
    if (std::isnan(x)) return 0;
    // Bounds exact in float and double; within them llround cannot overflow, and its result
    // is clamped because a value just inside may round to one just outside the 32-bit range.
    if (x >= static_cast<F>(4294967296.0)) return std::numeric_limits<int>::max();
    if (x <= static_cast<F>(-4294967296.0)) return std::numeric_limits<int>::min();
    // llround by hand: the part after the point of a value within the bounds is exact, and the
    // library's call cost more than the tests that round (a group's checks round thousands).
    long long n = static_cast<long long>(x);
    const F part = x - static_cast<F>(n);
    if (part >= static_cast<F>(0.5)) ++n;
    else if (part <= static_cast<F>(-0.5)) --n;
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

template <class F>
int Int_Toward_Zero_Impl(F x)
{
    if (std::isnan(x)) return 0;
    // Both bounds are exact in float and double, and every value strictly between them truncates
    // into the range.
    if (x >= static_cast<F>(2147483648.0)) return std::numeric_limits<int>::max();
    if (x <= static_cast<F>(-2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// The comparison that lets a NaN pass: only "greater than the tolerance" fails.
inline bool Within(float diff) { return !(std::abs(diff) > Math_Eps); }

inline bool Within_D(double modulus) { return !(modulus > static_cast<double>(Math_Eps)); }

inline double Modulus_D(std::complex<float> z)
{
    const double re = z.real();
    const double im = z.imag();
    return std::sqrt(re * re + im * im);
}

// Position (0-based) of the first component counted as non-zero, or -1.
template <class T, class NonZero>
std::ptrdiff_t First_Non_Zero(std::span<const T> v, int n, NonZero nonzero)
{
    for (int i = 0; i < n; ++i)
        if (nonzero(v[static_cast<std::size_t>(i)])) return i;
    return -1;
}

inline bool Fits(std::size_t size, int n) { return static_cast<std::size_t>(n) <= size; }

template <class T>
bool Matrix_Has_Block(const Matrix_View<T>& a, int n)
{
    return Fits(a.rows, n) && Fits(a.cols, n);
}

template <class T>
bool In_Limits(int n, const Matrix_View<T>& limits, std::span<const T> x)
{
    if (n <= 0) return true;
    if (limits.rows < 2 || !Fits(limits.cols, n) || !Fits(x.size(), n)) return false;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Written so that a NaN fails.
        if (!(limits(0, k) <= x[k] && x[k] <= limits(1, k))) return false;
    }
    return true;
}

// p = g v accumulated column by column in single precision; false when g is not n x n.
bool Metric_Apply(std::span<const float> v, const Matrix_View<float>& g, std::vector<float>& p)
{
    const std::size_t n = v.size();
    if (g.rows != n || g.cols != n) return false;
    p.assign(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i) p[i] += g(i, k) * v[k];
    return true;
}

std::vector<float> To_Real(std::span<const int> v)
{
    std::vector<float> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) r[i] = static_cast<float>(v[i]);
    return r;
}

float Dot(std::span<const float> u, const std::vector<float>& p)
{
    float s = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) s += u[i] * p[i];
    return s;
}

}  // namespace

int Nint(float x) { return Nint_Impl(x); }
int Nint(double x) { return Nint_Impl(x); }

int Int_Toward_Zero(float x) { return Int_Toward_Zero_Impl(x); }
int Int_Toward_Zero(double x) { return Int_Toward_Zero_Impl(x); }

bool Is_Zero_R(float x) { return Within(x); }

bool Is_Zero_C(std::complex<float> z) { return !(static_cast<float>(Modulus_D(z)) > Math_Eps); }

bool Is_Integer(float x) { return Within(static_cast<float>(Nint(x)) - x); }

bool Is_Integer_Vector(std::span<const float> v)
{
    for (float x : v)
        if (!Is_Integer(x)) return false;
    return true;
}

bool Is_Integer_Matrix(Matrix_View<float> a)
{
    for (std::size_t j = 0; j < a.cols; ++j)
        for (std::size_t i = 0; i < a.rows; ++i)
            if (!Is_Integer(a(i, j))) return false;
    return true;
}

bool Is_Equal_Vector_I(std::span<const int> a, std::span<const int> b, int n)
{
    if (n <= 0) return true;
    if (!Fits(a.size(), n) || !Fits(b.size(), n)) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool Is_Equal_Vector_R(std::span<const float> a, std::span<const float> b, int n)
{
    if (n <= 0) return true;
    if (!Fits(a.size(), n) || !Fits(b.size(), n)) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (!Within(a[i] - b[i])) return false;
    return true;
}

bool Is_Equal_Matrix_I(Matrix_View<int> a, Matrix_View<int> b, int n)
{
    if (n <= 0) return true;
    if (!Matrix_Has_Block(a, n) || !Matrix_Has_Block(b, n)) return false;
    const std::size_t m = static_cast<std::size_t>(n);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t i = 0; i < m; ++i)
            if (a(i, j) != b(i, j)) return false;
    return true;
}

bool Is_Equal_Matrix_R(Matrix_View<float> a, Matrix_View<float> b, int n)
{
    if (n <= 0) return true;
    if (!Matrix_Has_Block(a, n) || !Matrix_Has_Block(b, n)) return false;
    const std::size_t m = static_cast<std::size_t>(n);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t i = 0; i < m; ++i)
            if (!Within(a(i, j) - b(i, j))) return false;
    return true;
}

bool Is_Collinear_I(std::span<const int> a, std::span<const int> b, int n)
{
    if (n <= 0) return true;
    if (!Fits(a.size(), n) || !Fits(b.size(), n)) return false;
    const auto nonzero = [](int x) { return x != 0; };
    const std::ptrdiff_t i1 = First_Non_Zero(a, n, nonzero);
    const std::ptrdiff_t i2 = First_Non_Zero(b, n, nonzero);
    if (i1 != i2) return false;
    if (i1 < 0) return true;
    const float r = static_cast<float>(a[i1]) / static_cast<float>(b[i1]);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (std::abs(static_cast<float>(a[i]) - r * static_cast<float>(b[i])) > Math_Eps) return false;
    return true;
}

bool Is_Collinear_R(std::span<const float> a, std::span<const float> b, int n)
{
    if (n <= 0) return true;
    if (!Fits(a.size(), n) || !Fits(b.size(), n)) return false;
    const auto nonzero = [](float x) { return std::abs(x) > Math_Eps; };
    const std::ptrdiff_t i1 = First_Non_Zero(a, n, nonzero);
    const std::ptrdiff_t i2 = First_Non_Zero(b, n, nonzero);
    if (i1 != i2) return false;
    if (i1 < 0) return true;
    const float r = a[i1] / b[i1];
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (std::abs(a[i] - r * b[i]) > Math_Eps) return false;
    return true;
}

bool Is_Collinear_C(std::span<const std::complex<float>> a, std::span<const std::complex<float>> b, int n)
{
    if (n <= 0) return true;
    if (!Fits(a.size(), n) || !Fits(b.size(), n)) return false;
    const auto nonzero = [](std::complex<float> z) { return Modulus_D(z) > static_cast<double>(Math_Eps); };
    const std::ptrdiff_t i1 = First_Non_Zero(a, n, nonzero);
    const std::ptrdiff_t i2 = First_Non_Zero(b, n, nonzero);
    if (i1 != i2) return false;
    if (i1 < 0) return true;
    const std::complex<double> rd = std::complex<double>(a[i1]) / std::complex<double>(b[i1]);
    const std::complex<float> r(static_cast<float>(rd.real()), static_cast<float>(rd.imag()));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (!Within_D(Modulus_D(a[i] - r * b[i]))) return false;
    return true;
}

bool Is_In_Limits_I(int n, Matrix_View<int> limits, std::span<const int> x) { return In_Limits(n, limits, x); }
bool Is_In_Limits_SP(int n, Matrix_View<float> limits, std::span<const float> x) { return In_Limits(n, limits, x); }
bool Is_In_Limits_DP(int n, Matrix_View<double> limits, std::span<const double> x) { return In_Limits(n, limits, x); }

float Metric_Modulus_R(std::span<const float> v, Matrix_View<float> g)
{
    std::vector<float> p;
    if (!Metric_Apply(v, g, p)) return Metric_No_Result;
    return std::sqrt(Dot(v, p));
}

float Metric_Modulus_I(std::span<const int> v, Matrix_View<float> g)
{
    const std::vector<float> r = To_Real(v);
    return Metric_Modulus_R(r, g);
}

float Metric_Dot_Product_R(std::span<const float> u, std::span<const float> v, Matrix_View<float> g)
{
    if (u.size() != v.size()) return Metric_No_Result;
    std::vector<float> p;
    if (!Metric_Apply(v, g, p)) return Metric_No_Result;
    return Dot(u, p);
}

float Metric_Dot_Product_I(std::span<const int> u, std::span<const int> v, Matrix_View<float> g)
{
    const std::vector<float> ru = To_Real(u);
    const std::vector<float> rv = To_Real(v);
    return Metric_Dot_Product_R(ru, rv, g);
}

}  // namespace halvane::mathgen
