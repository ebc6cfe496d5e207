// The profile file (.prf) of a powder pattern for the plotting program, written at the end of a run.
#pragma once

#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Integer Profile_Unit = 17;

// Both writers take pattern n as the end of the run leaves it: YC holding the calculated
// profile plus the background, nref the reflections of the pattern over all its phases,
// nvk_total the sum of Nvk over the phases, ymax the largest of Y and YC and bmin the smallest
// background (Background_At_Point). They write the whole file to unit 17, which the caller has
// opened with Open_Files(11, n, 0), and close the unit themselves: the temporary file beside the
// target is then renamed over it. A failed write, or counts beyond the job's arrays, is reported
// (Report_Write_Failure, or a refusal through Job_Error and Write_Message), the target stays as
// it was and the result is false. Closing unit 17 again afterwards does nothing.

// Prf 3 and -3 of pattern n: header, TAB-separated columns of the points scaled to fit eight
// columns, and the reflections (after the points for 3; reflection j on the line of point j for
// -3). With -3 and more reflections than points Prf(n) becomes 3 and the layout of 3 is written.
// For any other Prf nothing is written and unit 17 is left open; the result is true.
bool Write_PRF_3(Integer n, Integer nref, Integer nvk_total, Real bmin, Real ymax);

// Prf 1 of pattern n: the older layout, intensities eight to a line and the reflections as
// packed codes; zero is the pattern's Zero.
bool Write_PRF_1(Integer n, Integer nvk_total, Integer nref, Real zero, Real ymax);

// The job's title as the plot files show it: from its fifth character when it begins with COMM,
// trailing blanks removed.
std::string Plot_Title();

// What the plot files of pattern p share: the reflections of the pattern over its phases, the
// propagation vectors of the phases, the largest of Y and YC and the smallest background. fits
// is false, the refusal told, when a count lies outside the job's arrays.
struct Pattern_Plot_Values {
    Integer nref = 0, nvk_total = 0;
    Real ymax = 0.0f, bmin = 1.0e20f;
    bool fits = false;
};
Pattern_Plot_Values Plot_Values(Integer p);

// The profile file of pattern p as the end of the run writes it, once YC holds the calculated
// profile plus the background: nothing for Prf 0, an integrated-intensity pattern or Prf 4 to 7
// (the plot-file and Grace writers); otherwise the file is opened with Open_Files(11, p, 0) (a
// failed opening stops the run through Error_Stop), the largest of Y and YC, the smallest
// background, the reflections of the pattern over its phases and the propagation vectors of
// the phases are formed, and Write_PRF_1 (Prf 1) or Write_PRF_3 (Prf 3, -3) writes it; any
// other value leaves an empty file; Prf 2 writes the IGOR layout (Write_PRF_IGOR). False when
// nothing could be written as asked.
bool Write_Profile_File(Integer p);

}  // namespace bremtok::engine
