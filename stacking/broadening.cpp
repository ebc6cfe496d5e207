// The instrumental broadening of the powder spectrum.
#include "stacking/broadening.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/vector_exp.h"
#include "halvane/base/fft.h"
#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/tch_widths.h"
#include "halvane/base/units.h"
#include "stacking/powder_spectrum.h"
#include "stacking/quadrature.h"
#include "stacking/sfc_file.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

constexpr float FOUR_LN2 = 2.7725887f;

// exp(-a) in single precision: 0 at once where it rounds to 0 (a above 104), which is where most
// targets of a source lie.
float Exp_Minus(float a) { return a > 104.0f ? 0.0f : std::exp(-a); }

int Points(const Stacking_Model& m) { return std::min(m.n_spec_points, MAX_SPEC); }

void Clear(Stacking_Model& m, int n)
{
    for (int i = 1; i <= n; ++i) m.broadened_spectrum(i) = 0.0;
}

// A failed broadening leaves no pattern behind.
bool Failed(Stacking_Model& m)
{
    Clear(m, Points(m));
    return false;
}

// The first i from 2 with a rise of the spectrum, or 0.
int First_Rise(const Stacking_Model& m)
{
    const double last = 0.5 * (m.th2_max - m.th2_min) / m.d_theta;
    const int top = static_cast<int>(std::min(last, static_cast<double>(MAX_SPEC - 1)));
    for (int i = 2; i <= top; ++i)
        if (m.spectrum(i + 1) > m.spectrum(i)) return i;
    return 0;
}

// The cut-off check, n_low and the cleared target shared by the three broadenings.
int Common_Steps(double& cut, std::string_view routine, Stacking_Model& m, int& n)
{
    if (cut < 0.0 || cut >= m.th2_max) {
        io::Write_List(io::Console_Out, {std::string(routine) + ": Cut-off angle ", cut, " is out of bounds. Angle reset to zero."});
        cut = 0.0;
    }
    n = Points(m);
    Clear(m, n);
    return static_cast<int>(0.5 * cut / m.d_theta) + 1;
}

// The symmetric sum of a kernel w(k), k = 0 .. kmax, over the points above n_low.
template <class Kernel>
void Convolve(Stacking_Model& m, int n_low, int n, int kmax, Kernel w_of)
{
    for (int k = 0; k <= kmax; ++k) {
        const double w = w_of(k);
        for (int j = n_low + 1; j <= n; ++j) {
            const double lower = j - k > n_low ? m.spectrum(j - k) : 0.0;
            const double upper = j + k <= n ? m.spectrum(j + k) : 0.0;
            m.broadened_spectrum(j) += k == 0 ? 0.5 * w * (lower + upper) : w * (lower + upper);
        }
    }
}

// One source of the pseudo-Voigt: width, Gaussian and Lorentzian heights per step, its value
// in single precision and the displacement of the second line.
struct Source {
    float h = 0.0f, g0 = 0.0f, l0 = 0.0f, s = 0.0f, shift = 0.0f;
};

// Sources from j_lo to j_hi (src[0] is j_lo) spread over the targets q_lo .. q_hi, each term in
// single precision as the profile is defined, summed in double in the order of the sources.
void Spread_Pseudo_Voigt(std::span<const Source> src, int j_lo, int j_hi, int q_lo, int q_hi, float hstep,
                         double ratio, double* out)
{
    for (int j = j_lo; j <= j_hi; ++j) {
        const Source& p = src[static_cast<std::size_t>(j - j_lo)];
        // A source of no intensity adds exact zeros.
        if (p.s == 0.0f) continue;
        const float h = p.h, g0 = p.g0, l0 = p.l0, s = p.s;
        auto P = [&](float u) {
            const float x = u / h;
            return g0 * Exp_Minus(FOUR_LN2 * x * x) + l0 / (1.0f + 4.0f * x * x);
        };
        for (int q = q_lo; q <= q_hi; ++q) {
            const float u = static_cast<float>(q - j) * hstep;
            if (ratio == 0.0)
                out[q] += P(u) * s;
            else
                out[q] += P(u) * s + ratio * P(u - p.shift) * s;
        }
    }
}

// One source's window q_lo .. q_hi with e^-a by plain arithmetic eight points at a time (within
// an ulp of expf), on 5.5 widths; beyond them the Gaussian term, below e^-83 g0, vanishes beside
// the Lorentzian's l0/120 (eta is at least 1e-6) as the true one does, and is left out.
BREMTOK_CLONES void Spread_Source(const Source& p, int j, int q_lo, int q_hi, float hstep, double* out)
{
    const float h = p.h, g0 = p.g0, l0 = p.l0, s = p.s;
    const double kg = std::floor(5.5 * static_cast<double>(h) / hstep);
    const int g_lo = std::max(q_lo, static_cast<int>(std::max(j - kg, static_cast<double>(q_lo))));
    const int g_hi = std::min(q_hi, static_cast<int>(std::min(j + kg, static_cast<double>(q_hi))));
    const auto lorentzian = [&](int lo, int hi) {
        for (int q = lo; q <= hi; ++q) {
            const float x = static_cast<float>(q - j) * hstep / h;
            out[q] += (l0 / (1.0f + 4.0f * x * x)) * s;
        }
    };
    lorentzian(q_lo, std::min(q_hi, g_lo - 1));
    for (int q = g_lo; q <= g_hi; ++q) {
        const float x = static_cast<float>(q - j) * hstep / h;
        const float e = halvane::vector_exp::Exp_Minus(FOUR_LN2 * x * x);
        out[q] += (g0 * e + l0 / (1.0f + 4.0f * x * x)) * s;
    }
    lorentzian(std::max(q_lo, g_hi + 1), q_hi);
}

// The window that each source spreads itself: at least 6.5 widths, beyond which the terms of the
// series of its Lorentzian tail fall by (h / 2 k step)^2 < 1/169 each, and as wide as about
// Near_Terms terms of all sources allow (the wider, the smaller the tails the transform adds).
constexpr double Near_Widths = 6.5;
constexpr double Near_Terms = 8.0e6;
// The transforms of the tails cost about this many terms per point and binary digit of length.
constexpr double Transform_Cost = 30.0;
constexpr int Tail_Terms = 6;

// The least length from n of the form 2^a 3^b 5^c.
int Smooth_Length(int n)
{
    for (int m = std::max(n, 1);; ++m) {
        int r = m;
        for (int f : {2, 3, 5})
            while (r % f == 0) r /= f;
        if (r == 1) return m;
    }
}

// sum += the transform of a (zero-padded to M points) times that of the even kernel w(|k|),
// W < |k| < size of a: one term of a convolution of the far points, M >= 2 size - 1.
template <class Kernel>
void Add_Far_Product(std::span<const double> a, int W, int M, Kernel w_of, std::vector<halvane::fft::Complex>& sum)
{
    namespace fft = halvane::fft;
    const int len = static_cast<int>(a.size());
    std::vector<fft::Complex> x(static_cast<std::size_t>(M), fft::Complex(0.0f, 0.0f)), kernel(x);
    for (int j = 0; j < len; ++j) x[static_cast<std::size_t>(j)] = static_cast<float>(a[static_cast<std::size_t>(j)]);
    for (int k = W + 1; k < len; ++k) {
        const auto v = static_cast<float>(w_of(k));
        kernel[static_cast<std::size_t>(k)] = v;
        kernel[static_cast<std::size_t>(M - k)] = v;
    }
    const std::vector<fft::Complex> fa = fft::FFT_1D(x), fk = fft::FFT_1D(kernel);
    for (int i = 0; i < M; ++i) sum[static_cast<std::size_t>(i)] += fa[static_cast<std::size_t>(i)] * fk[static_cast<std::size_t>(i)];
}

// out[0 .. len-1] += the convolution whose transform sum holds.
void Add_Far_Sum(const std::vector<halvane::fft::Complex>& sum, int len, double* out)
{
    const std::vector<halvane::fft::Complex> far = halvane::fft::FFT_1D(sum, std::nullopt, true);
    // Each transform is scaled by 1/sqrt(M).
    const double scale = std::sqrt(static_cast<double>(sum.size()));
    for (int q = 0; q < len; ++q) out[q] += scale * far[static_cast<std::size_t>(q)].real();
}

// Adds to out[0 .. len-1] the Lorentzian tails of the sources beyond W points: l0 s b/(k^2 + b),
// b = (h / 2 step)^2, is l0 s sum_n (-1)^n (b/W^2)^(n+1) (W/k)^(2n+2), each term one convolution
// with a fixed kernel, all of them summed in one inverse transform.
void Add_Lorentzian_Tails(std::span<const Source> src, int W, float hstep, double* out)
{
    const int len = static_cast<int>(src.size());
    const int M = Smooth_Length(2 * len - 1);
    std::vector<halvane::fft::Complex> sum(static_cast<std::size_t>(M), halvane::fft::Complex(0.0f, 0.0f));
    std::vector<double> a(static_cast<std::size_t>(len));
    const double w2 = static_cast<double>(W) * W;
    for (int term = 0; term < Tail_Terms; ++term) {
        bool any = false;
        for (int j = 0; j < len; ++j) {
            const Source& p = src[static_cast<std::size_t>(j)];
            const double b = std::pow(static_cast<double>(p.h) / (2.0 * hstep), 2) / w2;
            a[static_cast<std::size_t>(j)] = p.s == 0.0f ? 0.0 : static_cast<double>(p.l0) * p.s * std::pow(-b, term) * b;
            any = any || a[static_cast<std::size_t>(j)] != 0.0;
        }
        if (!any) break;
        Add_Far_Product(a, W, M, [&](int k) { return std::pow(static_cast<double>(W) / k, 2 * term + 2); }, sum);
    }
    Add_Far_Sum(sum, len, out);
}

// Convolve's sum with the kernel w(k), k <= kmax: directly up to W, beyond by one transform when
// the direct sum would take more than Near_Terms terms.
template <class Kernel>
void Convolve_Split(Stacking_Model& m, int n_low, int n, int kmax, double W, Kernel w_of)
{
    const int len = n - n_low;
    const int far_top = std::min(kmax, len - 1);
    if (len < 2 || !(W < far_top) || static_cast<double>(len) * far_top <= Near_Terms) {
        Convolve(m, n_low, n, kmax, w_of);
        return;
    }
    const int near = std::max(static_cast<int>(std::ceil(W)), 1);
    Convolve(m, n_low, n, near, w_of);
    std::vector<double> a(static_cast<std::size_t>(len));
    for (int j = 0; j < len; ++j) a[static_cast<std::size_t>(j)] = m.spectrum(n_low + 1 + j);
    std::vector<halvane::fft::Complex> sum(static_cast<std::size_t>(Smooth_Length(2 * len - 1)),
                                           halvane::fft::Complex(0.0f, 0.0f));
    Add_Far_Product(a, near, static_cast<int>(sum.size()), [&](int k) { return k <= far_top ? w_of(k) : 0.0; }, sum);
    Add_Far_Sum(sum, len, &m.broadened_spectrum(n_low + 1));
}

// Widths beyond which the constant-width kernels are left to the transform: the Gaussian below
// e^-18 of its top, the Lorentzian below 1/2500.
constexpr double Gauss_Near_Sigmas = 6.0;
constexpr double Lorentz_Near_Halfwidths = 50.0;

}  // namespace

void TCH_WIDTH(float hg, float hl, float& h, float& eta) { halvane::profiles::TCH_FWHM_Eta(hg, hl, h, eta); }

bool TRIM_ORIGIN(double& cut, const Stacking_Model& m)
{
    const int i = First_Rise(m);
    if (i == 0)
        io::Write_List(io::Console_Out, {"No peaks were found in spectrum."});
    else
        cut = i * m.d_theta;
    return true;
}

bool GAUSSN(double& cut, Stacking_Model& m)
{
    if (m.fwhm <= 0.0) {
        io::Write_List(io::Console_Out, {"Illegal FWHM ", m.fwhm, " in GAUSSN."});
        io::Write_List(io::Console_Out, {"=> Gaussian instrumental broadening not added"});
        return Failed(m);
    }
    const double sigma = m.fwhm / 2.3548200450309493;
    int n = 0;
    const int n_low = Common_Steps(cut, "GAUSSN", m, n);
    const double hstep = 2.0 * m.d_theta * RAD2DEG;
    const double c = hstep / (std::sqrt(2.0 * PI) * sigma);
    const double e = 0.5 * (hstep / sigma) * (hstep / sigma);
    const double reach = std::min(std::round(40.0 * sigma / hstep), static_cast<double>(n));
    if (!(reach >= 0.0)) return true;
    Convolve_Split(m, n_low, n, static_cast<int>(reach), Gauss_Near_Sigmas * sigma / hstep,
                   [&](int k) { return c * std::exp(-e * k * k); });
    return true;
}

bool LORNZN(double& cut, Stacking_Model& m)
{
    if (m.fwhm <= 0.0) {
        io::Write_List(io::Console_Out, {"Illegal FWHM ", m.fwhm, " in LORNZN()"});
        io::Write_List(io::Console_Out, {"Lorentzian instrumental broadening not added"});
        return Failed(m);
    }
    int n = 0;
    const int n_low = Common_Steps(cut, "LORNZN", m, n);
    if (n < 0) return true;
    const double hstep = 2.0 * m.d_theta * RAD2DEG;
    const double c = 2.0 * hstep / (PI * m.fwhm);
    const double e = (2.0 * hstep / m.fwhm) * (2.0 * hstep / m.fwhm);
    Convolve_Split(m, n_low, n, n, Lorentz_Near_Halfwidths * 0.5 * m.fwhm / hstep, [&](int k) { return c / (1.0 + e * k * k); });
    return true;
}

bool PV(double& cut, Stacking_Model& m)
{
    auto not_added = [&m] {
        io::Write_List(io::Console_Out, {" pseudo-Voigt instrumental broadening not added"});
        return Failed(m);
    };
    if (m.pv_u == 0.0 && m.pv_v == 0.0 && m.pv_w == 0.0) {
        io::Write_List(io::Console_Out, {" pseudo-Voigt parameters are zero in PV()"});
        return not_added();
    }
    if (m.pv_gamma < 0.0f || m.pv_gamma > 1.0f) {
        io::Write_List(io::Console_Out, {" Illegal pseudo-Voigt gamma value in PV()"});
        return not_added();
    }
    int n = 0;
    const int n_low = Common_Steps(cut, " PV", m, n);
    const float hstep = static_cast<float>(2.0 * m.d_theta * RAD2DEG);
    if (n < n_low) return true;
    const float AG = static_cast<float>(2.7725887298583984 * m.lambda1 * m.lambda1 * RAD2DEG * RAD2DEG /
                                        (PI * m.pv_dg * m.pv_dg));
    const float BL = static_cast<float>(2.0 * m.lambda1 * RAD2DEG / (PI * m.pv_dl));
    const float th0 = static_cast<float>(m.th2_min / 2.0);
    // A second line of no weight adds exact zeros.
    const bool second = m.lambda2 != 0.0 && m.ratio != 0.0;
    const int len = n - n_low + 1;
    std::vector<Source> src(static_cast<std::size_t>(len));
    float eta = m.pv_gamma;
    for (int j = n_low; j <= n; ++j) {
        const double theta = th0 + j * m.d_theta;
        const float t = static_cast<float>(std::tan(theta));
        const float c = static_cast<float>(std::cos(theta));
        const double r = m.pv_u * t * t + m.pv_v * t + m.pv_w + AG / (c * c);
        auto complex_spread = [&] {
            io::Write_List(io::Console_Out, {"ERROR: pseudo-Voigt spread function is complex at theta = ", j * m.d_theta});
            io::Write_List(io::Console_Out, {"  u, v, w parameters are illegal."});
            io::Write_List(io::Console_Out, {"  pseudo-Voigt instrumental broadening not added"});
            return Failed(m);
        };
        if (r < 0.0) return complex_spread();
        const float hg = static_cast<float>(std::sqrt(r));
        const float hl = m.pv_x * t + BL / c;
        float h = 0.0f;
        TCH_WIDTH(hg, hl, h, eta);
        // A width that is not a positive number (NaN too) spreads nothing sound.
        if (!(h * h > 0.0f)) {
            m.pv_gamma = eta;
            return complex_spread();
        }
        Source& q = src[static_cast<std::size_t>(j - n_low)];
        q.h = h;
        q.g0 = (1.0f - eta) * 0.93943727f * hstep / h;
        q.l0 = (2.0f * eta / 3.14159265f) * hstep / h;
        q.s = static_cast<float>(m.spectrum(j));
        q.shift = second ? static_cast<float>(2.0 * RAD2DEG * t * std::fabs(m.lambda2 - m.lambda1) / m.lambda1) : 0.0f;
    }
    m.pv_gamma = eta;
    double* out = &m.broadened_spectrum(n_low) - n_low;  // out[q], q from n_low
    if (second) {
        Spread_Pseudo_Voigt(src, n_low, n, n_low, n, hstep, m.ratio, out);
        return true;
    }
    // Each source's window reaches past its Gaussian (zero beyond 6.2 widths in single
    // precision) far enough that the Lorentzian tails beyond are a smooth series in 1/k^2,
    // which one convolution adds.
    float widest = 0.0f;
    double bright = 0.0;
    for (const Source& q : src)
        if (q.s != 0.0f) {
            widest = std::max(widest, q.h);
            ++bright;
        }
    const double reach = std::max(Near_Widths * static_cast<double>(widest) / hstep, Near_Terms / (2.0 * std::max(bright, 1.0)));
    // Few bright sources spread themselves over all points sooner than the transforms run.
    const double M = 2.0 * len;
    const bool direct = bright * len <= Near_Terms + Transform_Cost * M * std::log2(M);
    const int W = direct || reach >= len - 1 ? len - 1 : static_cast<int>(std::ceil(reach));
    if (W == len - 1) {
        Spread_Pseudo_Voigt(src, n_low, n, n_low, n, hstep, 0.0, out);
        return true;
    }
    for (int j = n_low; j <= n; ++j) {
        const Source& p = src[static_cast<std::size_t>(j - n_low)];
        if (p.s != 0.0f) Spread_Source(p, j, std::max(n_low, j - W), std::min(n, j + W), hstep, out);
    }
    Add_Lorentzian_Tails(src, W, hstep, &m.broadened_spectrum(n_low));
    return true;
}

void GOSPEC(std::string_view infile, std::string_view /*outfile*/, bool& ok, Stacking_Model& m)
{
    if (m.recalc_spectrum == 1 || m.n_cost_evals == 0) ok = GETSPC(AGLQ16, infile, m);
    if (!ok) return;
    double cut = 0.0;
    if (m.th2_min == 0.0 && m.trim_origin) TRIM_ORIGIN(cut, m);
    switch (m.broadening) {
    case BROADEN_GAUSS_FWHM: ok = GAUSSN(cut, m); break;
    case BROADEN_LORENTZ_FWHM: ok = LORNZN(cut, m); break;
    case BROADEN_PSEUDO_VOIGT:
    case BROADEN_GAUSS_UVW:
    case BROADEN_LORENTZ_UVW: ok = PV(cut, m); break;
    case BROADEN_NONE: break;
    default:
        io::Write_List(io::Console_Out, {"Instrumental broadening type is undefined in GOSPEC."});
        ok = false;
        break;
    }
}

void ANNOUNCE_SPECTRUM_FILE(std::string_view name)
{
    const int n = std::max(Word_Length(name), 0);
    io::Write_List(io::Console_Out, {"Writing spectrum data to file '" + std::string(name.substr(0, static_cast<std::size_t>(n))) + "'. . ."});
    io::Write_List(io::Console_Out, {"Spectrum written."});
    io::Write_Record(io::Console_Out, "");
}

}  // namespace bremtok::stacking
