// The job of the plotting program's two embedded peak fits (constant wavelength and time of
// flight): its settings beside the pick tables, the least-squares records it refines, the vector
// layout both set-ups share, and its .pik job file, one writer per kind and one reader for both.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/lsq/lsq_records.h"
#include "plotter/plot/plot_state.h"

namespace bremtok::pendrake {

// Background points a job holds; the tables' size, so that a written job is read back.
inline constexpr int Max_Job_Background = Max_Picks;
inline constexpr int Cw_Globals = 9;
inline constexpr int Tof_Globals = 6;
inline constexpr int Cw_Peak_Block = 4;
inline constexpr int Tof_Peak_Block = 6;

struct Fit_Job {
    text::Fixed_Text<150> title;
    int ncycles = 30;
    float ratio = 0;
    int ratio_code = 0;
    std::array<float, 2> asym{};
    std::array<int, 2> asym_code{};
    // Constant wavelength U, V, W, Z, Eta0, X; time of flight alpha, beta, Sig-2, Sig-1, Sig-0, eta.
    std::array<float, 6> glob{};
    std::array<int, 6> glob_code{};
    std::array<float, 2> lambda{};
    int jobt = 0;  // 0 one wavelength; 1 (and 3) the Ka1/Ka2 doublet
    float lambda_ratio = 1;
    float d2tof = 0;
    int nbac = 0;
    // Refined unless the user fixes them: a clicked height is only a start.
    std::array<int, Max_Picks> bg_code = [] {
        std::array<int, Max_Picks> codes{};
        codes.fill(1);
        return codes;
    }();
    bool make_irf = false, make_ipc = false;
    bool plot_peaks = false, save_calc = false;
    bool from_pik = false, int_fitted = false, job_ready = false, tof_first = false;
    // The background points are a job file's table: the set-up keeps them, two points included,
    // rather than rebuilding them from picks the file never held.
    bool background_read = false;
};
Fit_Job& Job();
halvane::lsq::LSQ_Conditions_Type& Fit_Conditions();
halvane::lsq::LSQ_State_Vector_Type& Fit_Vector();

// The Ka2/Ka1 area ratio that goes with a job's wavelengths: the usual 0.5 for a doublet, 1 for
// one line (a single-wavelength fit fixes it at 0).
float Ratio_For(const std::array<float, 2>& lambda);

// The job's share of clearing the fitting table: cycles 30, d2tof, the asymmetry and global
// values and codes 0, background codes 1, job_ready false. Called beside Reset_Fit_Peaks.
void Reset_Fit_Job();

// The refined vector's deviations times sqrt(chi2), chi2 the fit's chi-square over m - n: the
// residuals' spread stands for the weights' scale, as in the engine's refinements.
void Scale_Deviations(float chi2);

// Peaks of the fitting table in the fit (use not 0), in table order.
int Used_Fit_Peaks();

// The parameter vector of the job: the globals (constant wavelength ratio, asym, glob; time of
// flight glob), one value per background point, one block per used peak; codes and names with it.
void Set_Fit_Vector_CW();
void Set_Fit_Vector_TOF();

// The next line of lines from pos on that does not begin with "!", cut to 150 characters, in
// line; every line passed over goes through line too. False at the end.
bool Next_Data_Line(const std::vector<std::string>& lines, std::size_t& pos, std::string& line);

// Reads a job file into the job, the fitting table and range, the background points and the
// least-squares conditions; on failure shows the reader's message and sets error (else leaves it).
void Read_Pik_File(std::string_view name, bool& error);

// The job file written at the end of a fit, from the refined vector: its name, or the reason
// it was not written.
struct Pik_Written {
    bool written = false;
    std::string file, message;
};
// stem-a-b.pik, the range scaled by 1 (last background point above 180) or 10; replaced.
Pik_Written Write_Pik_CW(float chi2, std::string_view source, std::string_view title);
// stem.pik, else the first free stem_01.pik .. stem_99.pik.
Pik_Written Write_Pik_TOF(float chi2, std::string_view source, std::string_view title);

// The stem of a source file name: cut before the last "." of its own name unless that is the
// name's first character.
std::string Pik_Stem(std::string_view source);

}  // namespace bremtok::pendrake
