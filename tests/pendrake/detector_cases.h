// What the 2D-detector tests share beyond the session: the numpy cases of pixel indices, each
// read as the user reads its scan, and a small reciprocal-space grid of known cells.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pendrake/detector_session.h"

namespace pendrake_test {

// A line of pixel_hkl.txt: the instrument entry, the scan's set-up and UB, a pixel of a frame
// and numpy's (h, k, l) of it.
struct Pixel_HKL_Case {
    std::string line, entry;
    double lambda = 0, gamma = 0, omega0 = 0, step = 0;
    int frames = 0, column = 0, row = 0, frame = 0;
    std::array<std::array<double, 3>, 3> ub{};
    std::array<double, 3> hkl{};
    int Pixels_Across() const { return entry == "J7alt" ? 128 : 32; }
};

inline std::vector<Pixel_HKL_Case> Pixel_HKL_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/detector2d/pixel_hkl.txt");
    std::vector<Pixel_HKL_Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        Pixel_HKL_Case c;
        c.line = line;
        std::istringstream w(line);
        std::string kind;
        w >> kind >> c.entry >> c.lambda >> c.gamma >> c.omega0 >> c.step >> c.frames;
        for (auto& r : c.ub)
            for (double& v : r) w >> v;
        w >> c.column >> c.row >> c.frame >> c.hkl[0] >> c.hkl[1] >> c.hkl[2];
        if (w) cases.push_back(c);
    }
    return cases;
}

// The case's scan as numor 1000, read through the panel with its instrument entry chosen.
inline void Read_Case(Detector_Session& d, const Pixel_HKL_Case& c, bremtok_test::J7_Scan s)
{
    s.numor = 1000, s.frames = c.frames, s.ub = c.ub;
    s.wavelength = c.lambda, s.gamma = c.gamma, s.omega0 = c.omega0, s.step = c.step;
    s.pixels = c.Pixels_Across() * c.Pixels_Across();
    d.Write_Scan(s);
    d.Choose(res2d::Panel_Instrument, c.entry == "J7alt" ? 4 : 3);
    d.Put(res2d::Panel_Read_From, 1000);
    d.Put(res2d::Panel_Read_To, 1000);
    d.Press(res2d::Panel_Read);
}

// A grid of 3 x 4 x 2 planes, H -1..1, K 2..3.5, L 0.25, 0.75, cell (h, k, l) 100 h + 10 k + l.
inline void Small_Grid()
{
    pd::Detector2D_State& s = pd::Detector2D();
    s.SectionsH = 3, s.SectionsK = 4, s.SectionsL = 2;
    s.QH_Values = {-1, 0, 1}, s.QK_Values = {2, 2.5f, 3, 3.5f}, s.QL_Values = {0.25f, 0.75f};
    s.RecVolume = halvane::arrays::Array<float, 3>(3, 4, 2);
    for (int l = 1; l <= 2; ++l)
        for (int k = 1; k <= 4; ++k)
            for (int h = 1; h <= 3; ++h) s.RecVolume(h, k, l) = static_cast<float>(100 * h + 10 * k + l);
}

}  // namespace pendrake_test
