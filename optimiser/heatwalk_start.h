// Heatwalk's start: command line, banner, listing, xx.kvf with its cost functions, restraints,
// bond-valence flags and refinement codes, and the listings of all of them in xx.out.
#pragma once

#include <span>
#include <string>

namespace bremtok::optimiser {

// " => Press <Enter> to finish ...", one line read (end of input counts as Enter), then the
// program ends with the status: 0 for the normal end, non-zero after an error.
[[noreturn]] void Stop_With_Prompt(int status);

// The refusal of a line of xx.kvf, with the note of its last line under it when that line has no
// line end (a file cut there may lack what the refusal misses).
std::string With_Cut_Note(const std::string& refusal);

// Everything before the observations; the words are those of the command line after the
// program's name. A fatal error ends the program.
void Start_Heatwalk(std::span<const std::string> words);

}  // namespace bremtok::optimiser
