// Test helper of the annealing tests: file lines from texts, the cost functions of the tests and
// a fixed clock.
#pragma once

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/sysutil.h"
#include "halvane/structure/file_lines.h"

namespace annealing_test {

inline halvane::structure_files::File_Lines_Type File_Lines(const std::vector<std::string>& lines)
{
    halvane::structure_files::File_Lines_Type f;
    for (const std::string& l : lines) f.Lines.push_back(halvane::text::Pad(l, halvane::structure_files::File_Line_Length));
    f.Num_Lines = static_cast<int>(f.Lines.size());
    return f;
}

// Rastrigin's function: global minimum 0 at the origin among a lattice of local minima.
inline float Rastrigin(std::span<const float> x, int n)
{
    double f = 10.0 * n;
    for (int i = 0; i < n; ++i) f += double(x[i]) * x[i] - 10.0 * std::cos(2.0 * std::numbers::pi * x[i]);
    return static_cast<float>(f);
}

// Ackley's function: global minimum 0 at the origin.
inline float Ackley(std::span<const float> x, int n)
{
    double s = 0.0, c = 0.0;
    for (int i = 0; i < n; ++i) {
        s += double(x[i]) * x[i];
        c += std::cos(2.0 * std::numbers::pi * x[i]);
    }
    const double f = -20.0 * std::exp(-0.2 * std::sqrt(s / n)) - std::exp(c / n) + 20.0 + std::numbers::e;
    return static_cast<float>(std::max(f, 0.0));
}

// The six-hump camel function: two global minima of -1.0316284535 at (+-0.0898, -+0.7126).
inline float Camel(std::span<const float> v)
{
    const double x = v[0], y = v[1];
    return static_cast<float>((4.0 - 2.1 * x * x + x * x * x * x / 3.0) * x * x + x * y + (-4.0 + 4.0 * y * y) * y * y);
}

// A fixed clock, so that a run seeded from the clock is the same every time.
inline halvane::sysutil::Date_Time Fixed_Time() { return {2026, 12, 28, 7, 15, 30, 250}; }

}  // namespace annealing_test
