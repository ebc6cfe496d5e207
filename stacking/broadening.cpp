// The instrumental broadening of the powder spectrum.
#include "stacking/broadening.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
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
    Convolve(m, n_low, n, static_cast<int>(reach), [&](int k) { return c * std::exp(-e * k * k); });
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
    Convolve(m, n_low, n, n, [&](int k) { return c / (1.0 + e * k * k); });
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
    const bool second = m.lambda2 != 0.0;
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
        const float g0 = (1.0f - eta) * 0.93943727f * hstep / h;
        const float l0 = (2.0f * eta / 3.14159265f) * hstep / h;
        const float s = static_cast<float>(m.spectrum(j));
        // A source of no intensity adds exact zeros.
        if (s == 0.0f) continue;
        auto P = [&](float u) {
            const float x = u / h;
            return g0 * Exp_Minus(FOUR_LN2 * x * x) + l0 / (1.0f + 4.0f * x * x);
        };
        const float shift = second ? static_cast<float>(2.0 * RAD2DEG * t * std::fabs(m.lambda2 - m.lambda1) / m.lambda1) : 0.0f;
        for (int q = n_low; q <= n; ++q) {
            const float u = static_cast<float>(q - j) * hstep;
            if (!second)
                m.broadened_spectrum(q) += P(u) * s;
            else
                m.broadened_spectrum(q) += P(u) * s + m.ratio * P(u - shift) * s;
        }
    }
    m.pv_gamma = eta;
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
