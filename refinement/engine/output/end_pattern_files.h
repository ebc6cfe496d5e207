// Point-by-point files of a pattern at the end of a run (background, difference, XYDATA and the
// simulated pattern) and the preparation of the calculated profile for the plot files.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Ppl 2, 3 or 4 of pattern n (YC still without background): the background, the difference or
// the XYDATA file, each on unit 12 under the name code + suffix + ".bac" (or data file + ".bac").
// A name that this run read a background or data from is refused with a message, never
// overwritten; a file that cannot be opened stops the program. Other Ppl values write nothing.
void Write_Pattern_Point_File(Integer n);

// The largest total profile or observation and the smallest background of a pattern.
struct Profile_Limits {
    Real Profile_Max = 0.0f, Background_Min = 1.0e20f;
};

// Adds the background to YC of pattern n; a pattern that is calculated, not refined (|Job| > 1
// and Job not 4), takes the total as its observed profile.
Profile_Limits Merge_Background(Integer n);

// The seed of the counting noise of a simulated pattern: all zero (the clock) unless a caller
// such as a test puts one.
std::array<Integer, 8>& Simulation_Seed();

// The simulated pattern of n (code.sim on unit 14): Y replaced by Poisson deviates of mean Y,
// then written as counts. A file that cannot be opened stops the program.
void Write_Simulated_Pattern(Integer n);

// Ins -11: YC of pattern n times the counter column of data file + ".dat" over its mean; Y and
// VAR take the file's counts and counter values. A missing file, a step of 0 or a mean of 0 is
// a message and no rescaling. Returns true when YC was rescaled.
bool Rescale_By_Counter_File(Integer n);

}  // namespace bremtok::engine
