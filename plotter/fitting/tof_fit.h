// The time-of-flight peak fit of the plotting program: inside the fit range of a pattern, a sum
// of back-to-back exponential peaks convoluted with a pseudo-Voigt whose Gaussian variance
// follows each peak's d-spacing, on a piecewise-linear background, refined by Levenberg-Marquardt;
// then the calculated curve, the peak ticks and the refined job file, and the result in the main
// plot. The report of the fit (listing, box, information window) is the fit reports' own: the
// run hands them what it ends with.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/matrix_ref.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/fit_reports.h"

namespace bremtok::pendrake {

// The observations of the present fit, one entry per point strictly inside the fit range:
// abscissa, count, standard deviation, weight (1/variance) and the value last calculated.
using Tof_Observations = Fit_Observations;
Tof_Observations& Tomvik_Observations();

// A used peak as the model last computed it at the first observation of a sweep: intensity,
// Gaussian variance and the variance's derivatives by Sig-2, Sig-1 and Sig-0.
struct Tof_Peak {
    float intensity = 0, sigma2 = 0;
    std::array<float, 3> dsigma2{};
};
std::array<Tof_Peak, Max_Picks>& Tomvik_Peaks();

// The lowest chi-square an iteration line has shown in this program run (1e30 at the start).
float& Tomvik_Best_Chi2();

// What a run ends with, for its report: the used peaks, the stem of the output names, the final
// chi-square, the least-squares message (256 characters) and whether it converged, a refusal or
// a stop of the model (empty when none) and the job file written.
struct Tof_Fit_Result {
    int npk = 0;
    std::string stem;
    float chi2 = 0;
    std::string lsq_message;
    bool reached = false;
    std::string stopped;
    Pik_Written pik;
};
const Tof_Fit_Result& Last_Tomvik_Fit();

// The whole fit of profile (the loaded profile 1) under the name code (its file name): failed 1
// when it was refused (an empty range, a d-to-TOF coefficient, alpha or beta not positive) or the
// observations could not be held, with the message shown.
void Run_Tomvik(std::string_view code, Diffraction_Pattern_Type& profile, int& failed);

// The fit of profile 1 for the main window's 40150 and 40224; the plot redrawn when it failed.
void Run_Tomvik_Command();

// The model handed to the least squares: residuals (iflag 1) or their Jacobian (iflag 2) over the
// free parameters of the fit vector at the present observations; iflag -1 when a peak's alpha or
// beta is no longer positive, which ends the fit.
void Tomvik_LSQ_Model(int m, int n, std::span<const float> xfree, std::span<float> fvec,
                      halvane::mathgen::Matrix_Ref<float> fjac, int& iflag);

// The area a peak picked at x with ordinate height starts from: its height above the job's
// background divided by the top of the normalised profile the job's starting values give there,
// so that the starting model meets the pick; the height itself when that profile has no top.
float Tomvik_Start_Area(const Fit_Peak& p);

// The model at observation i (from 1) and abscissa x for the values pv, the derivatives into dpv
// when asked; the Lorentzian switch and the per-peak quantities are recomputed when i is 1.
void Tomvik_Profile_Point(int i, float x, float& yc, std::span<const float> pv, std::span<float> dpv, bool derivatives);

}  // namespace bremtok::pendrake
