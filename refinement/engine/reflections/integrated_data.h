// The integrated-intensity file (.int) of a phase: single-crystal F^2 or F, flipping ratios and
// peak clusters of powder data, with the header of the experiment.
#pragma once

#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The 25-character name of extinction model 0 to 4 ("No correction", "Shelx-like Isotropic",
// "Becker-Coppens Gaussian", "Becker-Coppens Lorentzian", "Shelx-like Anisotropic").
std::string_view Extinction_Model_Name(Integer model);

// The intensity factor of a peak cluster of powder data: cylinder absorption (low-absorption
// series) over 2 sin^2 theta cos theta, times the X-ray polarisation (1 - K + K c) when K > 0,
// else (1 + cos2m c), c = cos^2 2theta, for Jtyp 0 or 2.
Real Cluster_Intensity_Factor(Integer jtyp, Real cos2m, Real K, Real mur, Real sin2_theta, Real cos_theta);

// The number of real fields (F, E, D, G, ES, EN) a format reads, repeat counts of fields and
// groups applied; -1 when the format does not parse.
Integer Real_Field_Count(std::string_view format);

// Reads the integrated-intensity file of phase `phase` in pattern `pattern` (Open_Files option
// 6) into the pattern's reflection arrays below the earlier phases' integrated reflections
// (entry MaxREFLX - n + 1 for the n-th reflection of the pattern), with the phase's counts,
// sums, weighting listing and per-reflection extinction or cluster terms. Every failure stops
// the run with a message: a file that does not open, no format line, an experiment line that
// cannot be read, a UB flag other than 0 or 1, a wrong count of vectors, an unreadable vector,
// a data line that cannot be read or whose indices lie outside -128..127 (naming the line), a
// cluster beyond sin theta = 1, more reflections than the arrays hold (before the first store
// that would not fit) and a file without reflections.
void Read_Integrated_Data(Integer pattern, Integer phase);

}  // namespace bremtok::engine
