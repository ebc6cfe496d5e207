// Time-of-flight peak shapes: erfc, exp(z) E1(z) and the back-to-back exponential and
// Ikeda-Carpenter profiles.
#include "halvane/fitting/tof_profiles.h"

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

constexpr double C = 0.18033688011112042;  // 1 / (8 ln 2): variance of a Gaussian of FWHM 1
constexpr double Two_C = 0.36067376022224085;
constexpr double Two_Over_Pi = 0.6366197723675814;
constexpr double Sqrt_Pi = 1.7724538509055159;
constexpr float Gauss_Floor = 1e-30f;  // back-to-back profiles: no Gaussian derivatives below
constexpr float Ic_Floor = 1e-35f;     // Ikeda-Carpenter profile: likewise

// The Gaussian part of the back-to-back profiles, N (exp(u) erfc(y) + exp(v) erfc(w)), and its
// derivatives by alpha, beta, x and s2. In these profiles u - y^2 = v - w^2 = -x^2 / 2 s2 <= 0, so
// each product is one exponential: no overflow where u is large, no underflow of erfc(y) to 0.
struct Gauss_Part {
    double value = 0.0, alpha = 0.0, beta = 0.0, x = 0.0, s2 = 0.0;
};

Gauss_Part Back_To_Back_Gauss(double x, double a, double b, double s2, bool with_derivatives)
{
    Gauss_Part g;
    const double u = 0.5 * a * (a * s2 + 2.0 * x), v = 0.5 * b * (b * s2 - 2.0 * x), S = std::sqrt(2.0 * s2);
    const double y = (a * s2 + x) / S, w = (b * s2 - x) / S, N = 0.5 * a * b / (a + b);
    const double tu = Exp_Erfc_Dp(u, y), tv = Exp_Erfc_Dp(v, w);
    g.value = N * (tu + tv);
    if (!with_derivatives || !(g.value > Gauss_Floor)) return g;
    const double eu = Exp_Erfc_Deriv_Dp(u, y), ev = Exp_Erfc_Deriv_Dp(v, w), s3 = S * S * S;
    g.x = N * (a * tu - b * tv + (eu - ev) / S);
    g.alpha = N * (2.0 * g.value / (a * a) + S * (y * tu + 0.5 * eu));
    g.beta = N * (2.0 * g.value / (b * b) + S * (w * tv + 0.5 * ev));
    g.s2 = 0.5 * N * (a * a * tu + b * b * tv + eu * (2.0 / s3) * (a * s2 - x) + ev * (2.0 / s3) * (b * s2 + x));
    return g;
}

}  // namespace

void Back_To_Back_Exp_Gaussian(float x, float alpha, float beta, float s2, float& value,
                               std::optional<std::span<float, 5>> derivatives)
{
    const Gauss_Part g = Back_To_Back_Gauss(x, alpha, beta, s2, derivatives.has_value());
    value = static_cast<float>(g.value);
    if (!derivatives) return;
    std::span<float, 5> d = *derivatives;
    if (!(g.value > Gauss_Floor)) {
        for (float& e : d) e = 0.0f;
        return;
    }
    d[0] = static_cast<float>(g.alpha);
    d[1] = static_cast<float>(g.beta);
    d[2] = static_cast<float>(g.x);
    d[3] = static_cast<float>(g.s2);
    d[4] = static_cast<float>(2.0 * g.s2 * std::sqrt(C * static_cast<double>(s2)));  // by H = sqrt(s2 / C)
}

void Back_To_Back_Exp_PseudoVoigt(float x, float alpha, float beta, float H, float eta, float& value,
                                  std::optional<std::span<float, 6>> derivatives)
{
    const double dx = x, a = alpha, b = beta, h = H, e = eta;
    const double s2 = C * h * h;
    const Gauss_Part g = Back_To_Back_Gauss(dx, a, b, s2, derivatives.has_value());
    const double N = 0.5 * a * b / (a + b);
    double v = g.value, l = 0.0;
    std::complex<double> fp, fq;
    if (Use_Lorentzian) {
        fp = Exp_E1_Complex({a * dx, 0.5 * a * h});
        fq = Exp_E1_Complex({-b * dx, 0.5 * b * h});
        l = -Two_Over_Pi * N * (fp.imag() + fq.imag());
        v = (1.0 - e) * g.value + e * l;
    }
    value = static_cast<float>(v);
    if (!derivatives) return;
    // The Gaussian part by H through s2 = C H^2.
    double da = g.alpha, db = g.beta, ddx = g.x, dh = g.s2 * Two_C * h, deta = 0.0;
    if (Use_Lorentzian) {
        // d/dz e^z E1(z) = e^z E1(z) - 1/z; the -1/z parts cancel out of these four sums.
        const double lp = -Two_Over_Pi * fp.imag(), lq = -Two_Over_Pi * fq.imag();
        const double rp = -Two_Over_Pi * fp.real(), rq = -Two_Over_Pi * fq.real();
        const double la = N * (2.0 * l / (a * a) + dx * lp + 0.5 * h * rp);
        const double lb = N * (2.0 * l / (b * b) - dx * lq + 0.5 * h * rq);
        const double lx = N * (a * lp - b * lq);
        const double lh = 0.5 * N * (a * rp + b * rq);
        da = (1.0 - e) * da + e * la;
        db = (1.0 - e) * db + e * lb;
        ddx = (1.0 - e) * ddx + e * lx;
        dh = (1.0 - e) * dh + e * lh;
        deta = l - g.value;
    }
    std::span<float, 6> d = *derivatives;
    d[0] = static_cast<float>(da);
    d[1] = static_cast<float>(db);
    d[2] = static_cast<float>(ddx);
    d[3] = static_cast<float>(dh / (Two_C * h));
    d[4] = static_cast<float>(dh);
    d[5] = static_cast<float>(deta);
}

void Ikeda_Carpenter_PseudoVoigt(float x, float f1, float alpha, float beta, float H, float eta, float kappa,
                                 float f2, float& value, std::optional<std::span<float, 7>> derivatives)
{
    constexpr double k = 0.05;
    const double dx = x, a = alpha, b = beta, h = H, e = eta, kap = kappa;
    const double s2 = C * h * h, lambda = static_cast<double>(f1) * f2, S = std::sqrt(2.0 * s2);
    const double R = std::exp(-81.799 / (kap * lambda * lambda));
    const double am = a * (1.0 - k), ap = a * (1.0 + k);
    const double N = 0.25 * a * (1.0 - k * k) / (k * k);
    const double q = 2.0 * a * a * b * k * k / ((am - b) * (a - b) * (ap - b));  // Nr / R
    const std::array<double, 4> rate{am, ap, a, b};
    const std::array<double, 4> weight{1.0 - R * am / (am - b), 1.0 - R * ap / (ap - b), -2.0 * (1.0 - R * a / (a - b)),
                                       R * q};
    std::array<double, 4> t{}, u{}, y{};
    double E = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double c = rate[i];
        u[i] = 0.5 * c * (c * s2 - 2.0 * dx);
        y[i] = (c * s2 - dx) / S;
        if (y[i] < 27.0) {
            t[i] = Exp_Erfc_Dp(u[i], y[i]);
        } else {
            const double m = 2.0 * y[i] * y[i];
            t[i] = std::exp(u[i] - y[i] * y[i]) / (Sqrt_Pi * y[i]) * (1.0 - 1.0 / m + 3.0 / (m * m) - 15.0 / (m * m * m));
        }
        E += weight[i] * t[i];
    }
    std::array<std::complex<double>, 4> f{};
    double HL = 0.0;
    if (Use_Lorentzian) {
        for (int i = 0; i < 4; ++i) {
            f[i] = Exp_E1_Complex({-rate[i] * dx, 0.5 * rate[i] * h});
            HL += weight[i] * (-Two_Over_Pi * f[i].imag());
        }
    }
    const double v = Use_Lorentzian ? N * ((1.0 - e) * E + e * HL) : N * E;
    value = static_cast<float>(v);
    if (!derivatives) return;

    // The weights by alpha, beta and R; the rates by alpha (beta moves only the last one).
    const std::array<double, 4> w_alpha{R * b * (1.0 - k) / ((am - b) * (am - b)), R * b * (1.0 + k) / ((ap - b) * (ap - b)),
                                        -2.0 * R * b / ((a - b) * (a - b)),
                                        weight[3] * (2.0 / a - (1.0 - k) / (am - b) - 1.0 / (a - b) - (1.0 + k) / (ap - b))};
    const std::array<double, 4> w_beta{-R * am / ((am - b) * (am - b)), -R * ap / ((ap - b) * (ap - b)),
                                       2.0 * R * a / ((a - b) * (a - b)),
                                       weight[3] * (1.0 / b + 1.0 / (am - b) + 1.0 / (a - b) + 1.0 / (ap - b))};
    const std::array<double, 4> w_r{-am / (am - b), -ap / (ap - b), 2.0 * a / (a - b), q};
    const std::array<double, 4> rate_alpha{1.0 - k, 1.0 + k, 1.0, 0.0};
    const std::array<double, 4> rate_beta{0.0, 0.0, 0.0, 1.0};
    const double dr_dkappa = R * 81.799 / (kap * kap * lambda * lambda);

    double ea = 0.0, eb = 0.0, ex = 0.0, es2 = 0.0, ek = 0.0;
    if (E > Ic_Floor) {
        const double s3 = S * S * S;
        for (int i = 0; i < 4; ++i) {
            const double c = rate[i], ec = Exp_Erfc_Deriv_Dp(u[i], y[i]);
            const double t_c = S * (y[i] * t[i] + 0.5 * ec);  // by the rate
            ea += w_alpha[i] * t[i] + weight[i] * rate_alpha[i] * t_c;
            eb += w_beta[i] * t[i] + weight[i] * rate_beta[i] * t_c;
            ex += weight[i] * (-c * t[i] - ec / S);
            es2 += weight[i] * (0.5 * c * c * t[i] + ec * (c * s2 + dx) / s3);
            ek += w_r[i] * t[i] * dr_dkappa;
        }
    }
    double da = ea, db = eb, ddx = ex, dh = es2 * Two_C * h, deta = 0.0, dk = ek;
    if (Use_Lorentzian) {
        // d/dz e^z E1(z) = e^z E1(z) - 1/z; here the -1/z parts stay.
        double ha = 0.0, hb = 0.0, hx = 0.0, hh = 0.0, hk = 0.0;
        for (int i = 0; i < 4; ++i) {
            const double c = rate[i];
            const std::complex<double> p(-c * dx, 0.5 * c * h), g = f[i] - 1.0 / p;
            const double l_c = -Two_Over_Pi * f[i].imag();
            const double l_rate = -Two_Over_Pi * (g * std::complex<double>(-dx, 0.5 * h)).imag();
            ha += w_alpha[i] * l_c + weight[i] * rate_alpha[i] * l_rate;
            hb += w_beta[i] * l_c + weight[i] * rate_beta[i] * l_rate;
            hx += weight[i] * (-Two_Over_Pi * (g * -c).imag());
            hh += weight[i] * (-Two_Over_Pi * (g * std::complex<double>(0.0, 0.5 * c)).imag());
            hk += w_r[i] * l_c * dr_dkappa;
        }
        da = (1.0 - e) * da + e * ha;
        db = (1.0 - e) * db + e * hb;
        ddx = (1.0 - e) * ddx + e * hx;
        dh = (1.0 - e) * dh + e * hh;
        dk = (1.0 - e) * dk + e * hk;
        deta = HL - E;
    }
    std::span<float, 7> d = *derivatives;
    d[0] = static_cast<float>(N * da + v / a);  // N grows with alpha
    d[1] = static_cast<float>(N * db);
    d[2] = static_cast<float>(N * ddx);
    d[3] = static_cast<float>(N * dh / (Two_C * h));
    d[4] = static_cast<float>(N * dh);
    d[5] = static_cast<float>(N * deta);
    d[6] = static_cast<float>(N * dk);
}

}  // namespace halvane::tof
