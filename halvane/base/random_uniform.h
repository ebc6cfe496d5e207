// The uniform source that feeds every random deviate, its seed and the console seed prompt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace halvane::random {

// The seed is two 32-bit integers.
inline constexpr int Random_Seed_Length = 2;
using Random_Seed = std::array<std::int32_t, Random_Seed_Length>;

// The sequence a program gets when it never seeds the generator.
inline constexpr Random_Seed Default_Random_Seed = {20260305, 1999};

// Next value of the process-wide generator: a single-precision value in (0, 1), a multiple of
// 2^-24, never 0 and never 1 (so the logarithm of a draw is always finite).
void Uniform_Random(float& u);

// Puts the seed (a seed made from the clock when none is given); the same seed gives the same
// sequence on every run. seed_length, when given, receives Random_Seed_Length.
void Uniform_Random_Seed(std::optional<Random_Seed> seed = std::nullopt, int* seed_length = nullptr);

// Asks for the seed on the console, reads the integers in free format from the input unit
// (5 when absent), lists them on the output unit (6 when absent) and puts them. Integers that
// cannot be read (end of input, a bad value) keep the values of Default_Random_Seed.
void Read_Random_Seed(std::optional<int> input_unit = std::nullopt, std::optional<int> output_unit = std::nullopt);

}  // namespace halvane::random
