// Radial functions of the harmonics module: Slater-Bessel transforms and spherical Bessel functions.
#include "halvane/base/harmonics.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace halvane::harmonics {

namespace {

// Truncation of a starting order into a range where k + 5 and 2k + 3 cannot overflow; a value
// that is not a number gives 0.
int Order_Trunc(double v)
{
    constexpr double limit = 1073741824.0;  // 2^30
    if (std::isnan(v)) return 0;
    if (v >= limit) return static_cast<int>(limit);
    if (v <= -limit) return -static_cast<int>(limit);
    return static_cast<int>(v);
}

float Pow_Int(float x, int n)
{
    float result = 1.0f;
    float b = x;
    for (int e = n; e > 0; e >>= 1) {
        if (e & 1) result *= b;
        b *= b;
    }
    return result;
}

// The secant iteration on the envelope shared by both starting-order functions.
int Secant_Order(double a, int k0, double target)
{
    int k1 = k0 + 5;
    double f0 = Bessel_Envelope(k0, a) - target;
    double f1 = Bessel_Envelope(k1, a) - target;
    int kk = k1;
    for (int it = 0; it < 20; ++it) {
        kk = Order_Trunc(static_cast<double>(k1) - static_cast<double>(k1 - k0) / (1.0 - f0 / f1));
        if (kk == k1) break;
        k0 = k1;
        f0 = f1;
        k1 = kk;
        f1 = Bessel_Envelope(kk, a) - target;
    }
    return kk;
}

}  // namespace

float Slater_Bessel_Transform(int n, int l, float zeta, float s)
{
    if (n < -1 || l > n + 1 || l < 0) return 0.0f;
    if (l <= 12) {
        std::int32_t factorial = 1;
        for (int i = 2; i <= l; ++i) factorial *= i;
        const float f = static_cast<float>(factorial);
        const float g = s * s + zeta * zeta;
        const float q = Pow_Int(2.0f * s / g, l);
        float a_prev = f * q / g;  // A(l+1)
        if (n == l - 1) return a_prev;
        float a = static_cast<float>(2 * l + 2) * f * q * zeta / (g * g);  // A(l+2)
        if (n == l) return a;
        for (int big_n = l + 2; big_n <= n + 1; ++big_n) {
            const float c = static_cast<float>(static_cast<std::int64_t>(big_n - l - 1) * (big_n + l));
            const float next = (2.0f * zeta * static_cast<float>(big_n) * a - c * a_prev) / g;
            a_prev = a;
            a = next;
        }
        return a;
    }
    // l! no longer fits 32 bits (nor, from l = 35, a single): the same recurrence in double,
    // with l! (2s/g)^l formed as one product so that it stays in range as long as the result does.
    const double zd = zeta;
    const double sd = s;
    const double g = sd * sd + zd * zd;
    const double t = 2.0 * sd / g;
    double fq = 1.0;
    for (int i = 1; i <= l; ++i) fq *= static_cast<double>(i) * t;
    double a_prev = fq / g;
    if (n == l - 1) return static_cast<float>(a_prev);
    double a = (2.0 * l + 2.0) * fq * zd / (g * g);
    if (n == l) return static_cast<float>(a);
    for (int big_n = l + 2; big_n <= n + 1; ++big_n) {
        const double c = static_cast<double>(big_n - l - 1) * static_cast<double>(big_n + l);
        const double next = (2.0 * zd * big_n * a - c * a_prev) / g;
        a_prev = a;
        a = next;
    }
    return static_cast<float>(a);
}

double Bessel_Envelope(int n, double x)
{
    const double dn = static_cast<double>(n);
    return 0.5 * std::log10(6.28 * dn) - dn * std::log10(1.36 * x / dn);
}

int Bessel_Start_Magnitude(double x, int mp)
{
    const double a = std::fabs(x);
    return Secant_Order(a, Order_Trunc(1.1 * a) + 1, static_cast<double>(mp));
}

int Bessel_Start_Precision(double x, int n, int mp)
{
    const double a = std::fabs(x);
    const double h = 0.5 * mp;
    const double e = Bessel_Envelope(n, a);
    double target;
    int k0;
    if (e <= h) {
        target = mp;
        k0 = Order_Trunc(1.1 * a) + 1;
    } else {
        target = h + e;
        k0 = n;
    }
    return Secant_Order(a, k0, target) + 10;
}

void Spherical_Bessel_J(int n, double x, int& nm, std::span<double> sj, std::span<double> dj)
{
    const std::size_t need = n >= 0 ? static_cast<std::size_t>(n) + 1 : 0;
    if (sj.size() < need || dj.size() < need) {
        Set_Error(Harmonics_Error, Harmonics_Error_Message,
                  " The arrays passed to Spherical_Bessel_J are shorter than the orders asked for");
        nm = -1;
        return;
    }
    // Orders 0 and 1 are always computed; they are stored wherever the arrays hold them.
    auto put = [](std::span<double> a, int k, double v) {
        if (static_cast<std::size_t>(k) < a.size()) a[static_cast<std::size_t>(k)] = v;
    };
    if (std::fabs(x) <= 1.0e-30) {
        nm = n;
        for (int k = 0; k <= n; ++k) {
            sj[static_cast<std::size_t>(k)] = 0.0;
            dj[static_cast<std::size_t>(k)] = 0.0;
        }
        put(sj, 0, 1.0);
        put(dj, 1, 1.0 / 3.0);
        return;
    }
    const double s0 = std::sin(x) / x;
    const double s1 = (s0 - std::cos(x)) / x;
    put(sj, 0, s0);
    put(sj, 1, s1);
    put(dj, 0, (std::cos(x) - std::sin(x) / x) / x);
    if (n < 2) {
        nm = n;
    } else {
        int m = Bessel_Start_Magnitude(x, 200);
        if (m < n) {
            nm = m;
        } else {
            nm = n;
            m = Bessel_Start_Precision(x, n, 15);
        }
        if (m < nm) m = nm;  // every stored order must come out of the recurrence
        double f0 = 0.0, f1 = 1.0e-100, f = f1;
        for (int k = m; k >= 0; --k) {
            f = (2.0 * k + 3.0) * f1 / x - f0;
            if (k <= nm) sj[static_cast<std::size_t>(k)] = f;
            f0 = f1;
            f1 = f;
        }
        const double c = std::fabs(s0) > std::fabs(s1) ? s0 / f : s1 / f0;
        for (int k = 0; k <= nm; ++k) sj[static_cast<std::size_t>(k)] *= c;
    }
    for (int k = 1; k <= nm; ++k)
        dj[static_cast<std::size_t>(k)] =
            sj[static_cast<std::size_t>(k - 1)] - (k + 1.0) * sj[static_cast<std::size_t>(k)] / x;
}

}  // namespace halvane::harmonics
