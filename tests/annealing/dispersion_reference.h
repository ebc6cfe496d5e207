// Test helper: f' and f'' of a symbol at a wavelength as cctbx's Sasaki tables give them
// (fixtures/dispersion_reference.txt, made by scripts/make_dispersion_curve_fixture.py).
#pragma once

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"

namespace bremtok_test {

// {f', f''}; a case the fixture lacks fails the test and gives zeros.
inline std::pair<float, float> Reference_Dispersion(const std::string& symbol, double lambda)
{
    for (const auto& w : Fixture_Words("dispersion_reference.txt", 8))
        if (w.size() == 5 && w[0] == symbol && std::abs(std::stod(w[1]) - lambda) < 1e-5)
            return {std::stof(w[3]), std::stof(w[4])};
    ADD_FAILURE() << "no reference dispersion of " << symbol << " at " << lambda;
    return {0.0f, 0.0f};
}

// Our curves stay within this of the tables they are made of.
inline constexpr float Dispersion_Tolerance = 0.01f;

}  // namespace bremtok_test
