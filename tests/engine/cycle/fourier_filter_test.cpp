// The low-pass filter of the Fourier-filtered background against numpy's FFT
// (scripts/make_fourier_filter_fixture.py): one half of the filtered block, window 0 halving it.
#include "refinement/engine/cycle/fourier_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/profile_checks.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Rows;

// Each case runs the filter in place on the start of a larger work array, then compares only as
// many values as the fixture gives for that case.
TEST(FourierFilter, HalfOfTheFilteredBlockAgainstNumpy)
{
    struct Case {
        int n = 0;
        float window = 0.0f;
        std::vector<float> x;
        std::vector<double> y;
    };
    // Rows are grouped by the case number in their first field, and x and y grow in row order.
    // Each row repeats n and the window, so the last row's values stand; the fourth field is not
    // read.
    std::map<int, Case> cases;
    for (const auto& r : Fixture_Rows("fourier_filter.txt")) {
        Case& c = cases[static_cast<int>(r[0])];
        c.n = static_cast<int>(r[1]);
        c.window = static_cast<float>(r[2]);
        c.x.push_back(static_cast<float>(r[4]));
        c.y.push_back(r[5]);
    }
    ASSERT_EQ(cases.size(), 5u);
    for (const auto& [id, c] : cases) {
        SCOPED_TRACE("case " + std::to_string(id));
        // The caller's work array: capacity 4 (points + window), the data, zeros after.
        const int capacity = 4 * (c.n / 2 + static_cast<int>(std::lround(c.window)));
        // The array has to cover the capacity passed to the filter: n = 100 with window 3 would
        // give 4 (50 + 3) = 212 values, of which 100 are data.
        std::vector<float> v(static_cast<std::size_t>(capacity), 0.0f);
        std::copy(c.x.begin(), c.x.end(), v.begin());
        Fourier_Filter(v, c.n, c.window, 0.0f, capacity);
        double top = 0.0;
        for (double e : c.y) top = std::max(top, std::abs(e));
        for (std::size_t i = 0; i < c.y.size(); ++i) {
            // The bound scales with the largest expected value and with the number of values
            // compared.
            EXPECT_NEAR(v[i], c.y[i], 2e-6 * top * static_cast<double>(c.y.size())) << "at " << i;
            if (c.window == 0.0f) { EXPECT_NEAR(v[i], 0.5f * c.x[i], 1e-5 * top) << "window 0 halves, at " << i; }
        }
    }
}
