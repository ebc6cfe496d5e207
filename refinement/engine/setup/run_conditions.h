// The conditions of the run as the set-up lists them: data files, the opening block of each
// pattern, the profile function, the output options, the cycles and the convergence value.
//
// Lines go to the listing (unit 7) and, where the listing's text says so, to the summary (unit
// 8), always through the formatter. Refusals are reading errors of the job (Setup_Failed).
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The job title without the "COMM" that opens it in that form of the control file (146 or 150
// characters, trailing blanks kept).
std::string_view Title_Proper();

// " => DAT file code: " with the relative contribution of every pattern, as one 132-character
// line to the listing and the summary; then the title line of the summary.
void List_Data_Files();

// The block that opens the conditions of pattern p: header, job-kind lines and corrections-file
// line; with Cry 0 the geometry and abscissa lines, title and counts, and for a powder pattern
// the default profile function and its description. |Job| above 4 (Cry 0) is refused after
// the abscissa line.
void List_Pattern_Opening(Integer p);

// The job-kind line of pattern p (a 132-character line, both units; Xray_Data_Flag set for
// Job 0), the energy-dispersive, time-of-flight or structure-factor line of its variant and
// the corrections-file line when Cor is not 0.
void List_Job_Kind(Integer p);

// Cry 0 only: the pattern-calculation lines (Xray_Data_Flag set for Job 2), the geometry line
// of X-ray data by Ilo and the abscissa line by Uni; |Job| above 4 is refused.
void List_Geometry_And_Abscissa(Integer p);

// The data-format line of pattern p by Ins (an empty line first, both units); an unknown Ins
// is only reported, in the summary.
void List_Data_Format(Integer p);

// For phase ph in pattern p when its radiation Jtyp differs from the pattern's Job: the
// " => Different job for phase:" line and the 80-character data-kind line, both units.
void List_Phase_Radiation(Integer ph, Integer p);

// The description of the default profile function of pattern p (Cry 0, powder patterns), and
// the axial-divergence quadrature for the functions that use it.
void List_Profile_Function(Integer p);

// Fills the axial-divergence quadrature tables once per job (Asymmetry_Quadrature_Ready).
void Ensure_Asymmetry_Quadrature();

// The parameter count of a Monte-Carlo (Cry 2) or simulated-annealing (Cry 3) search; a
// search over no parameter is refused.
void List_Search_Count(bool annealing);

// The output options of each powder pattern, the correlation-matrix and new-control-file
// options, then per powder pattern the data-format, reflection-list, absorption and
// peak-base lines. A single-phase job loses its merged reflection list (Ls3 = 0).
void List_Output_Options();

// Forces one cycle for jobs that do not refine, then lists the number of cycles, the
// relaxation factors and, for refinements, the convergence value.
void List_Cycles_And_Convergence();

}  // namespace bremtok::engine
