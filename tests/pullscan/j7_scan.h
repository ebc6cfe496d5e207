// Test helper: a J7 area-detector omega scan written as a numor file by the block writers of
// the numor-reader tests.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "patterns/numor_test_files.h"

namespace bremtok_test {

// A J7 omega scan: UB rows, wavelength, detector at gamma, frames at omega0 + step (k - 1), the
// counts of pixel p in frame k given by counts(p, k); 32 x 32 pixels unless told.
struct J7_Scan {
    int numor = 1;
    int pixels = 1024;
    std::array<std::array<double, 3>, 3> ub{};
    double wavelength = 1.0;
    double gamma = 0.0;
    double omega0 = 0.0, step = 0.5;
    int frames = 1;
    std::array<double, 3> hkl_min{}, hkl_max{};

    std::string Text(const std::function<int(int, int)>& counts) const
    {
        std::vector<int> i1 = Int_Ramp(31, 100);
        i1[1] = 2;
        i1[3] = 3;
        i1[4] = 1;
        i1[6] = frames;
        i1[8] = 1;
        i1[23] = pixels;
        std::vector<double> f1(50, 0.0);
        for (int i = 0; i < 3; ++i) {
            f1[static_cast<std::size_t>(i)] = hkl_min[static_cast<std::size_t>(i)];
            f1[static_cast<std::size_t>(21 + i)] = hkl_max[static_cast<std::size_t>(i)];
            for (int j = 0; j < 3; ++j) f1[static_cast<std::size_t>(8 + 3 * i + j)] = ub[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        }
        f1[6] = gamma;  // angles: phi, chi, omega, gamma
        f1[17] = wavelength;
        f1[47] = 2.0;
        std::string s = R_Block(numor) + A_Block(A1_Text("J7")) + A_Block(halvane::text::Pad("cubic a=5", 72) + "omega   ") +
                        I_Block(i1) + F_Block(f1);
        for (int k = 1; k <= frames; ++k) {
            std::vector<int> c(static_cast<std::size_t>(pixels));
            for (int p = 1; p <= pixels; ++p) c[static_cast<std::size_t>(p - 1)] = counts(p, k);
            s += F_Block({1000.0, 1000.0, 0.0, 1000.0 * (omega0 + step * (k - 1))}) + I_Block(c);
        }
        return s;
    }
};

}  // namespace bremtok_test
