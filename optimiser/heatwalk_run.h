// Heatwalk's run after the start: observations, structure factors, the annealing with the
// general cost function and the result files.
#pragma once

#include <string>

namespace bremtok::optimiser {

// Ends the program (normal end or a fatal stop).
[[noreturn]] void Run_Heatwalk();

// The resolution cut of the observations to dmin (kept: up to and including the first
// reflection beyond sin(theta)/lambda = 0.505/dmin; a group only when all its members are kept),
// with Sum_Obs over what is kept; reports the counts on the console and the listing.
void Cut_To_Resolution(float dmin, bool groups);

// File name of configuration i of a multi-configuration run: xx_sol01.kvf ... xx_sol99.kvf,
// then as many digits as the number needs.
std::string Configuration_File_Name(int i);

}  // namespace bremtok::optimiser
