// The phase-contribution file (.sub): one phase's share of the calculated pattern, alone or on
// the background, recomputed at every point from what the last cycle left.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The phase's peaks at every point of pattern n (0 where none of its reflections reaches),
// summed as the constant-wavelength pair sums YC, from the reflections, widths, F^2 and
// corrections of the last cycle. The magnetic switch takes the magnetic part of F^2 the cycle
// kept apart (Magnetic_F2), never a row of the background column, which the background fill
// clears. Works in its own array: VAR is left as it is.
std::vector<Real> Phase_Contribution(Integer n, Integer iph, bool magnetic);

// The records of the file: the header, then the values with Ipr 2, or on the background
// otherwise (nint, ten to a line with a constant step; abscissa and value a line otherwise).
std::vector<std::string> Phase_Contribution_Records(Integer n, Integer iph, const std::vector<Real>& contribution);

// Writes code<iph>[_n].sub on unit 23 through Open_Files. A pattern whose kind has no
// calculation here (time of flight, energy) gets no file and a message; a failed open stops the
// run with the opening routine's text; a failed write is reported and leaves the older file.
void Write_Phase_Contributions(Integer n, Integer iph, bool magnetic);

}  // namespace bremtok::engine
