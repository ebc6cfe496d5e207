// The texts both embedded peak fits produce, for either kind: the listing stem + "_pf.out" (its
// banner and input summary before the fit, its end and the least-squares results after it), the
// iteration lines and the final report in the information window, the closing box and console
// lines; and, of the constant-wavelength fit only, the resolution file stem + "_pf.irf" and the
// single-peak file peklor_obscalc.xyy. A fit hands over its job (Job(), Fit_Vector(),
// Fit_Conditions(), the pick tables) and its observations; the kind picks the layout.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/fitting/fit_commands.h"
#include "plotter/fitting/fit_job.h"

namespace bremtok::pendrake {

// The observations of a fit, one entry per point of the fit range: abscissa, observed value,
// its standard deviation and weight (1/variance), and the value the model last calculated.
struct Fit_Observations {
    std::vector<float> x, y, sw, w, yc;
    int Count() const { return static_cast<int>(x.size()); }
};

// The listing on its unit (written beside the file, in place at the close); unit -1 when it
// could not be opened, with the reason.
struct Fit_Listing {
    int unit = -1;
    int npk = 0;
    std::string file, message;
};

// stem + "_pf.out" opened and its banner and input summary written, from the job with npk used
// peaks laid out in Fit_Vector() (Num_Par and Num_Free set).
Fit_Listing Open_Fit_Listing(Fit_Kind kind, std::string_view stem, std::string_view title, int npk);

// " => Iteration number: " nfev "  Chi2=" chi2, and its line appended to the information window
// with the repaints served at the kit's pace.
std::string Iteration_Line(int nfev, float chi2);
void Show_Iteration(int nfev, float chi2);
// Before a fit's first evaluation: what the set-up left shows now, and the iteration lines then
// come at the kit's pace, so a fit shorter than a pause paints its windows once, with its box.
void Start_Paced_Lines();

// The line break of the fits' box texts: carriage return and line feed on Windows.
std::string Fit_Line_Break();

// After the last least-squares call, with its message (256 characters): the box, the console
// lines, the report in the information window, the listing's end with the least-squares results,
// and the listing closed.
void Close_Fit_Report(Fit_Kind kind, Fit_Listing& listing, std::string_view lsq_message, float chi2,
                      const Fit_Observations& obs);

// The final report's lines, and their writing into the information window (int_fitted set).
std::vector<std::string> Fit_Report_Lines(Fit_Kind kind);
void Report_Peklor_Results();
void Report_Tomvik_Results();

// One line of the resolution file: a peak's position and its Gaussian and Lorentzian widths,
// or asterisks for a peak without a valid split.
struct Resolution_Line {
    float position = 0;
    bool split = false;
    float hg = 0, hl = 0;
};
// The file's records after adding lines to what it held (none when new): the header on a new
// file; on an old one its count, when it has one, raised to the lines it now lists.
std::vector<std::string> Resolution_Records(std::span<const std::string> old_records,
                                            std::span<const Resolution_Line> lines, float s_l, float d_l);
// stem + "_pf.irf" created or grown, written whole.
Pik_Written Write_Resolution_File(std::string_view stem, std::span<const Resolution_Line> lines, float s_l, float d_l);

// peklor_obscalc.xyy in the working directory: X, Y, Ycalc of profile 1 and Y of the single-peak
// profiles 2..nperfiles, one line per point of profile 1.
Pik_Written Write_Single_Peak_File();

}  // namespace bremtok::pendrake
