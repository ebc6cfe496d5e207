// The road of one Layerfit run, from the command-line words to the final message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bremtok::layerfit {

// The run; ends through a program stop (status 0 after " => Layerfit ended normally....",
// 1 otherwise) once Enter is pressed.
void Layerfit_Main(const std::vector<std::string>& words);

// The code of an input name: cut at the last "." of its file name and before a first "_new"
// there; empty when the file name holds no ".".
std::string Input_Code(std::string_view name);

// The simulated counts of a powder pattern: a Poisson deviate per point of mean
// background + scale x intensity(i), drawn from the process-wide uniform source.
std::vector<float> Noisy_Powder(const double* intensity, int n, float background, float scale);

// The written values of a streak: 1e5 x intensity, or with log_scale log10(intensity) + 20 (13
// below an intensity of 1e-7).
std::vector<float> Streak_Values(const double* intensity, int n, bool log_scale);

}  // namespace bremtok::layerfit
