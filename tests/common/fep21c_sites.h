// The shipped fep21c searches' crystal (Fe O O in P 21/c, examples/fep21c): the O sites its
// intensities were calculated from, and a site read from a phase block and held against them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace bremtok_test {

inline constexpr std::array<std::array<double, 3>, 2> Fep21c_True_O = {{{0.4012, 0.0871, 0.1702}, {0.2277, 0.3819, 0.0623}}};

// Distance to a site over the images of P 21/c and lattice translations.
template <typename Real>
Real Site_Error(const std::array<Real, 3>& got, const std::array<Real, 3>& want)
{
    const int s[4][3] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, 1}};
    const Real h = Real(0.5), t[4][3] = {{0, 0, 0}, {0, h, h}, {0, 0, 0}, {0, h, h}};
    Real best = Real(1e9);
    for (int o = 0; o < 4; ++o) {
        Real e = 0;
        for (int c = 0; c < 3; ++c) {
            Real d = static_cast<Real>(s[o][c]) * want[c] + t[o][c] - got[c];
            d -= std::round(d);
            e = std::max(e, std::abs(d));
        }
        best = std::min(best, e);
    }
    return best;
}

// The x, y, z of an atom line of a phase block ("O2     O       0.40120 ...").
inline std::array<double, 3> Atom_Site(const std::string& text, const std::string& label)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string l, typ;
        std::array<double, 3> x{};
        if (words >> l >> typ >> x[0] >> x[1] >> x[2] && l == label) return x;
    }
    ADD_FAILURE() << "no atom " << label;
    return {};
}

}  // namespace bremtok_test
