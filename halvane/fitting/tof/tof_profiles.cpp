// Time-of-flight peak shapes: erfc, exp(z) E1(z) and the back-to-back exponential and
// Ikeda-Carpenter profiles.
#include "halvane/fitting/tof/tof_profiles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvane::tof {

namespace {

// The exponent of erfc(|x|) beyond -x^2: -1.26551223 + P(t).
double Erfc_Poly_Dp(double t)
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

}  // namespace

double Exp_Erfc_Dp(double u, double x)
{
    const double t = 1.0 / (1.0 + 0.5 * std::abs(x));
    const double p = Erfc_Poly_Dp(t);
    if (x >= 0.0) return t * std::exp(u - x * x - 1.26551223 + p);
    // x < 0 only meets u <= 0 in the peak shapes, where exp(u) cannot overflow.
    return std::exp(u) * (2.0 - t * std::exp(-x * x - 1.26551223 + p));
}

double Exp_Erfc_Deriv_Dp(double u, double x) { return -1.128379167096 * std::exp(u - x * x); }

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

std::complex<double> Exp_E1_Complex(std::complex<double> z)
{
    constexpr double pi = 3.141592653589793;
    const double a = z.real();
    const double b = z.imag() == 0.0 ? 0.0 : z.imag();  // -0 reads as the upper side, as +0
    z = {a, b};
    // |z| and the terms' sizes compared squared: no square root in the loops.
    const double r2 = a * a + b * b;
    if (r2 == 0.0) return {1e300, 0.0};
    if (r2 <= 100.0 || (a <= 0.0 && r2 < 400.0)) {
        std::complex<double> s = 1.0, c = 1.0;
        for (int k = 1; k <= 150; ++k) {
            const double k1 = k + 1.0;
            c = -c * static_cast<double>(k) * z / (k1 * k1);
            s += c;
            if (std::norm(c) <= 1e-30 * std::norm(s)) break;
        }
        const std::complex<double> e1 = -0.5772156649015328 - std::log(z) + z * s;
        return std::exp(z) * e1;
    }
    // e^z E1(z) = 1/(z + 1 - 1/(z + 3 - 4/(z + 5 - ...))), evaluated forwards (modified Lentz)
    // until a step changes it by less than the double precision: a few tens of steps here.
    constexpr double tiny = 1e-300;
    std::complex<double> bk = z + 1.0, c = 1.0 / tiny, d = 1.0 / bk, w = d;
    for (int k = 1; k <= 200; ++k) {
        const double an = -static_cast<double>(k) * static_cast<double>(k);
        bk += 2.0;
        d = an * d + bk;
        if (d == 0.0) d = tiny;
        d = 1.0 / d;
        c = bk + an / c;
        if (c == 0.0) c = tiny;
        const std::complex<double> step = c * d;
        w *= step;
        if (std::norm(step - 1.0) < 1e-32) break;
    }
    // The continued fraction gives the mean of the two sides of the cut; add the jump of the
    // side that the sign of Im z names (the upper side for Im z = 0).
    if (a <= 0.0 && std::abs(b) <= 1e-9) {
        const std::complex<double> jump = std::complex<double>(0.0, pi) * std::exp(z);
        w = b < 0.0 ? w + jump : w - jump;
    }
    return w;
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
struct B2B_Gauss {
    double value = 0, d_alpha = 0, d_beta = 0, d_delta = 0, d_sig2 = 0;
};

B2B_Gauss Back_To_Back_Gauss(double d, double al, double be, double sig2, bool derivatives)
{
    B2B_Gauss r;
    const double s = std::sqrt(2.0 * sig2);
    const double n = al * be / (2.0 * (al + be));
    const double u = (al / 2.0) * (al * sig2 + 2.0 * d);
    const double y = (al * sig2 + d) / s;
    const double v = (be / 2.0) * (be * sig2 - 2.0 * d);
    const double z = (be * sig2 - d) / s;
    const double b1 = Exp_Erfc_Dp(u, y);
    const double b2 = Exp_Erfc_Dp(v, z);
    r.value = n * (b1 + b2);
    if (!derivatives || r.value <= 1e-30) return r;
    const double d1 = Exp_Erfc_Deriv_Dp(u, y);
    const double d2 = Exp_Erfc_Deriv_Dp(v, z);
    r.d_alpha = n * ((y * b1 + d1 / 2.0) * s + 2.0 * r.value / (al * al));
    r.d_beta = n * ((z * b2 + d2 / 2.0) * s + 2.0 * r.value / (be * be));
    r.d_delta = n * ((d1 - d2) / s + al * b1 - be * b2);
    r.d_sig2 = (n / 2.0) * (2.0 * ((be * sig2 + d) * d2 + (al * sig2 - d) * d1) / (s * s * s) +
                            al * al * b1 + be * be * b2);
    return r;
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
    const double d = delta, al = alpha, be = beta, et = eta;
    const double h = Positive_Width(H, mode.width_floor);
    const bool lorentz_on = mode.lorentzian;
    if (D) std::fill(D->begin(), D->end(), 0.0f);
    if (al + be == 0.0) {  // no normalisation: no peak
        value = 0.0f;
        return;
    }
    const double sig2 = Sig2_Per_H2 * h * h;
    const B2B_Gauss g = Back_To_Back_Gauss(d, al, be, sig2, D.has_value());
    const double dg_dh = 2.0 * Sig2_Per_H2 * h * g.d_sig2;
    if (!lorentz_on) {
        value = static_cast<float>(g.value);
        if (D) {
            Put(*D, {static_cast<float>(g.d_alpha), static_cast<float>(g.d_beta), static_cast<float>(g.d_delta),
                     static_cast<float>(dg_dh / (2.0 * Sig2_Per_H2 * h)), static_cast<float>(dg_dh), 0.0f});
        }
        return;
    }
    const double n = al * be / (2.0 * (al + be));
    const Complex lp = -Two_Over_Pi * Exp_E1_Complex(Complex(al * d, al * h / 2.0));
    const Complex lq = -Two_Over_Pi * Exp_E1_Complex(Complex(-be * d, be * h / 2.0));
    const double omega_l = n * (lp.imag() + lq.imag());
    value = static_cast<float>(et * omega_l + (1.0 - et) * g.value);
    if (!D) return;
    const double l_alpha = n * ((h / 2.0) * lp.real() + 2.0 * omega_l / (al * al) + d * lp.imag());
    const double l_beta = n * ((h / 2.0) * lq.real() + 2.0 * omega_l / (be * be) - d * lq.imag());
    const double l_delta = n * (al * lp.imag() - be * lq.imag());
    const double l_h = (n / 2.0) * (al * lp.real() + be * lq.real());
    const double d_h = et * l_h + (1.0 - et) * dg_dh;
    Put(*D, {static_cast<float>(et * l_alpha + (1.0 - et) * g.d_alpha),
             static_cast<float>(et * l_beta + (1.0 - et) * g.d_beta),
             static_cast<float>(et * l_delta + (1.0 - et) * g.d_delta),
             static_cast<float>(d_h / (2.0 * Sig2_Per_H2 * h)),
             static_cast<float>(d_h),
             static_cast<float>(omega_l - g.value)});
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
    const B2B_Gauss g = Back_To_Back_Gauss(delta, al, be, sig2, D.has_value());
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
        dt_da[i] = s * (y * t[i] + dd / 2.0);
        dt_dd[i] = -ai * t[i] - dd / s;
        dt_ds2[i] = (ai * ai / 2.0) * t[i] + dd * (sig2 * ai + dl) / (s * s * s);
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
