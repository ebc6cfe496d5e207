// The constant-wavelength peak fit of the plotting program: inside the fit range of a pattern, a
// sum of area-normalised pseudo-Voigt peaks with axial-divergence asymmetry (the engine's peak
// shape), Caglioti widths plus a 1/cos term, a mixing linear in 2theta, each optionally doubled
// into a Ka1/Ka2 pair, on a piecewise-linear background, refined by Levenberg-Marquardt; then the
// listing, report, resolution file, single-peak curves, job file and the result in the main plot.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "halvane/base/matrix_ref.h"
#include "plotter/fitting/fit_reports.h"

namespace bremtok::pendrake {

// One line of a peak: position, FWHM, Lorentzian fraction, intensity and the FWHM's derivatives
// by U, V, W and Z.
struct Cw_Line {
    float pos = 0, H = 0, eta = 0, I = 0;
    float dH_dU = 0, dH_dV = 0, dH_dW = 0, dH_dZ = 0;
};
// A used peak as the model last computed it at the first observation of a sweep: its Ka1 line,
// its Ka2 line (position and intensity 0 off a doublet) and the Ka2 position's derivative by the
// Ka1 position.
struct Cw_Peak {
    Cw_Line ka1, ka2;
    float dpos2 = 1;
};
std::array<Cw_Peak, Max_Picks>& Cw_Peaks();

// The lowest chi-square an iteration line has shown in this program run (1e30 at the start).
float& Peklor_Best_Chi2();

// The whole fit of profile (the loaded profile 1) under the name code: failed 1 when there was
// nothing to fit (an empty range) or the observations could not be held.
void Run_Peklor(std::string_view code, Diffraction_Pattern_Type& profile, int& failed);

// The fit of profile 1 for the main window's 40150 and 40224, the plot redrawn when it failed.
void Run_Peklor_Command();

// The model handed to the least squares: residuals (iflag 1) or their Jacobian (iflag 2) over
// the free parameters of the fit vector, at the observations of the present run.
void Peklor_LSQ_Model(int m, int n, std::span<const float> xfree, std::span<float> fvec,
                      halvane::mathgen::Matrix_Ref<float> fjac, int& iflag);

// The model at observation i (from 1) and abscissa x for the values pv, the derivatives into
// dpv when asked; the per-peak quantities are recomputed when i is 1.
void Peklor_Profile_Point(int i, float x, float& yc, std::span<const float> pv, std::span<float> dpv, bool derivatives);

// A root of f in [a, b] by Brent's method; bracketed false when f(a) and f(b) share a sign.
float Brent_Root(const std::function<float(float)>& f, float a, float b, float tol, bool& bracketed);

// The Gaussian and Lorentzian FWHMs of the Voigt whose pseudo-Voigt has FWHM H and fraction eta
// (the Thompson-Cox-Hastings relations solved for them); split false when H < 1e-6 or eta is
// outside 1e-6..1.
Resolution_Line TCH_Split(float position, float H, float eta);

}  // namespace bremtok::pendrake
