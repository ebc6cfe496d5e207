// The end-of-run pass over the reflections of each phase: observed integrated intensities by the
// Rietveld partition, the reflection table of the listing, the reflection files, the
// microstructure file and the Bragg statistics of each phase.
#pragma once

#include <vector>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/output/intensity_export.h"
#include "refinement/engine/output/microstructure_listing.h"

namespace bremtok::engine {

// What one reflection of a phase gives at the end of a run.
struct Reflection_Values {
    bool kept = false;                    // false: another phase's, above Thmax or excluded
    Integer h = 0, k = 0, l = 0, code = 1, ivk = 0, mult = 0;
    Real H1 = 0.0f, H2 = 0.0f, H3 = 0.0f;  // indices with the propagation vector added
    Real P = 0.0f, x0 = 0.0f, H = 0.0f, HR = 0.0f, Hw = 0.0f, HwG = 0.0f, HwL = 0.0f, d = 0.0f;
    Real L = 0.0f, S = 0.0f, t = 1.0f, r = 0.0f, g = 0.0f, P_sum = 0.0f, s2 = 0.0f;
    Real I0 = 0.0f, Icalc = 0.0f, Iobs = 0.0f, sigma = 0.0f, Imag = 0.0f;
    Real Fcalc = 0.0f, Fobs = 0.0f, sigF = 0.0f;
    Real pm_value = 0.0f, pm_sigma = 0.0f;  // the profile-matching pair
    Real eta = 0.0f, eta_right = 0.0f;
    Integer i1 = 0, i2 = 0;
};

// The running sums of a phase in a pattern.
struct Phase_Reflection_Sums {
    Real Iobs = 0.0f, dI = 0.0f, Fobs = 0.0f, dF = 0.0f, Chi2 = 0.0f;
    Integer listed = 0;
    Mic_Sums mic;
    Integer n_size = 0, n_strain = 0;
};

// What the partition takes from each point of pattern n, point i at i - 1: its step, and where
// the calculated counts stand clear of the background, D = yc - background and the ratio of the
// observed counts to D. Formed in one pass over the points for all the reflections of a pass.
struct Observed_Point_Terms {
    std::vector<Real> step, D, ratio, var;
    std::vector<unsigned char> weighted;
};
Observed_Point_Terms Observed_Terms(Integer n);

// Reflection v of pattern n for phase p: position, drop test, partition of the observed counts,
// derived values; the phase's sums take the reflection in. Without the point terms it forms
// them itself.
Reflection_Values Extract_Observed_Intensity(Integer v, Integer n, Integer p, Phase_Reflection_Sums& sums,
                                             const Observed_Point_Terms* terms = nullptr);

// Every phase of pattern n that contributes to it, in order: header, files, reflections and the
// Bragg statistics (Bragg_Statistics and Phases.R_Bragg).
void List_Phase_Reflections(Integer n);

// The reflection outputs of pattern n at the end of a run, in their order: the weight fractions,
// the .fou, .hkl and .sav files opened (an open that fails stops the run), the pass over the
// phases, the table of Bragg R-factors and fractions, and the end of the pattern's .sav block.
void Pattern_Reflection_Outputs(Integer n);

// The listing-table line of a reflection (the column head first before lines 1, 61, 121, ...).
void Write_Reflection_Table_Line(Integer n, Integer p, Integer v, const Reflection_Values& r, Integer number);

// The reflection files of a phase: heads when the phase starts, one line per reflection.
void Write_Phase_File_Head(Integer n, Integer p);
void Write_Hkl_Phase_Head(Integer n, Integer p);
void Write_Fourier_Phase_Line(Integer p);
// False for a reflection left out: in the SHELX files of Fou 2 and 7 one whose sigma(Fo) is 0
// (an Iobs of 0 with a sigma of 0: F = 0 by the model), which such a file cannot weigh.
bool Write_Fourier_Line(Integer n, Integer p, Integer v, const Reflection_Values& r);
void Write_Hkl_Line(Integer n, Integer p, Integer v, const Reflection_Values& r);
void Write_Phase_File_Line(Integer n, Integer p, Integer v, const Reflection_Values& r, Extracted_List& list);

// The .mic head of phase p in pattern n, and the size and strain averages at its end.
void Write_Mic_Head(Integer n, Integer p);
void Write_Mic_Averages(const Phase_Reflection_Sums& s);

}  // namespace bremtok::engine
