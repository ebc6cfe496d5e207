// Test helper of the annealing tests: file lines from texts, conditions from SIM_ANN lines, the
// cost functions of the tests, a fixed clock and the comparison with golden listings.
#pragma once

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/conditions.h"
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

// The conditions of a SIM_ANN block holding the lines; the block must read without error.
inline halvane::annealing::SimAnn_Conditions_Type Conditions(const std::vector<std::string>& lines)
{
    namespace sa = halvane::annealing;
    std::vector<std::string> block{"SIM_ANN"};
    block.insert(block.end(), lines.begin(), lines.end());
    sa::SimAnn_Conditions_Type c;
    sa::SimAnn_Error = false;
    sa::Read_SimAnn_Conditions(File_Lines(block), c);
    EXPECT_FALSE(sa::SimAnn_Error) << sa::SimAnn_Error_Message.str();
    return c;
}

// Compares a text with a fixture; a mismatch leaves the text beside the test's temp files.
inline void Expect_Golden(const std::string& text, const std::string& fixture)
{
    const std::string want = bremtok_test::Read_File(bremtok_test::Fixture_Path(fixture));
    if (text == want) return;
    const std::string got = bremtok_test::Temp_Dir() + "/" + fixture;
    bremtok_test::Write_File(got, text);
    ADD_FAILURE() << "differs from fixture " << fixture << "; this run's text is in " << got;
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
