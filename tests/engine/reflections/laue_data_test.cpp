// The Chebyshev terms of the Laue spectrum and efficiency models against numpy's Chebyshev
// polynomials, inside the wavelength window and beyond it.
#include "refinement/engine/reflections/laue_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/fixture_lines.h"

using namespace bremtok::engine;

TEST(LaueChebyshev, TermsAgainstNumpyInAndBeyondTheWindow)
{
    const auto rows = bremtok_test::Fixture_Lines("laue_chebyshev.txt", 14);
    for (const std::string& text : rows) {
        const auto w = bremtok_test::Words(text);
        // Three window values, the wavelength and twelve terms: 3 + 1 + 12 = 16. Checked before
        // the words are indexed.
        ASSERT_EQ(w.size(), 16u);
        Job_Model& m = New_Job_Model();
        m.Patterns.Lambda_Min(1) = std::stof(w[0]);
        m.Patterns.Lambda_Max(1) = std::stof(w[1]);
        m.Patterns.Lambda_Norm(1) = std::stof(w[2]);
        // Passed in empty; the call has to size it to the number of terms asked for.
        std::vector<Real> d;
        Laue_Chebyshev_Terms(1, std::stof(w[3]), 12, d);
        ASSERT_EQ(d.size(), 12u);
        for (int k = 0; k < 12; ++k) {
            const double want = std::stod(w[static_cast<std::size_t>(4 + k)]);
            // Absolute up to a magnitude of 1, relative above it: Chebyshev polynomials stay
            // within 1 inside the window but grow quickly beyond it.
            EXPECT_NEAR(d[static_cast<std::size_t>(k)], want, 2e-5 * std::max(1.0, std::fabs(want)))
                << "lambda " << w[3] << " k " << k + 1;
        }
    }
}
