// Test helper: reads the cctbx cell references written by scripts/make_cell_fixtures.py.
#pragma once

#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok_test {

using halvane::cells::Vec3_SP;

using Mat3_DP = std::array<std::array<double, 3>, 3>;

// Lengths and angles are single precision and the reference results are double, so rounding in the
// references does not hide an error in a single precision result. hkl[k] and d[k] belong together.
struct Cell_Reference {
    std::string family;
    Vec3_SP lengths{}, angles{};
    double volume = 0;
    std::array<double, 6> recip{};
    Mat3_DP gd{}, gr{}, x_along_a{}, frac{}, z_along_c{}, bl{};
    std::array<std::array<int, 3>, 3> hkl{};
    std::array<double, 3> d{};
    std::array<double, 6> dv{};  // dV/dp, angles per degree
};

// The six values come diagonal first, then 12, 13, 23; each of the last three fills two mirrored
// places.
inline Mat3_DP Symmetric(const double* v)
{
    return {{{v[0], v[3], v[4]}, {v[3], v[1], v[5]}, {v[4], v[5], v[2]}}};
}

inline Mat3_DP Upper(const double* v)
{
    return {{{v[0], v[1], v[2]}, {0, v[3], v[4]}, {0, 0, v[5]}}};
}

// Values run down the columns here, where Upper runs along the rows, so the same six numbers give
// the transpose of Upper.
inline Mat3_DP Lower(const double* v)
{
    return {{{v[0], 0, 0}, {v[1], v[3], 0}, {v[2], v[4], v[5]}}};
}

// All 2000 reference cells; each call fails the test unless they are all there.
inline const std::vector<Cell_Reference>& Cell_References()
{
    static const std::vector<Cell_Reference> refs = [] {
        std::vector<Cell_Reference> out;
        for (const std::string& line : Fixture_Lines("cell_metrics.txt")) {
            std::istringstream s(line);
            Cell_Reference r;
            // The parameters are taken as text so that strtof rounds the decimal straight to
            // single precision, with no step through double.
            std::string f[6];
            s >> r.family >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> f[5];
            for (int i = 0; i < 3; ++i) {
                r.lengths[i] = std::strtof(f[i].c_str(), nullptr);
                r.angles[i] = std::strtof(f[3 + i].c_str(), nullptr);
            }
            s >> r.volume;
            for (double& x : r.recip) s >> x;
            double m[6][6];
            // The six blocks must be read in the order they are unpacked below.
            for (auto& blk : m)
                for (double& x : blk) s >> x;
            r.gd = Symmetric(m[0]);
            r.gr = Symmetric(m[1]);
            r.x_along_a = Upper(m[2]);
            r.frac = Upper(m[3]);
            r.z_along_c = Lower(m[4]);
            r.bl = Upper(m[5]);
            for (int k = 0; k < 3; ++k) s >> r.hkl[k][0] >> r.hkl[k][1] >> r.hkl[k][2] >> r.d[k];
            for (double& x : r.dv) s >> x;
            // One check is enough because a failed stream stays failed. A short line or a bad
            // number throws; extra fields at the end go unnoticed.
            if (!s) throw std::runtime_error("bad fixture line: " + line);
            out.push_back(r);
        }
        return out;
    }();
    return Expect_Cases(refs, 2000, "cell_metrics.txt");
}

// D = (V / abc)^2 of the reference angles: the conditioning of every derived quantity.
inline double Volume_Factor(const Cell_Reference& r)
{
    // D is 1 for a right-angled cell and 0.75 when one angle is 120 degrees (1 - 0.25). It falls
    // towards 0 as the cell flattens, where rounding errors in the angles weigh most.
    const double d2r = 0.017453292519943295;
    const double ca = std::cos(r.angles[0] * d2r), cb = std::cos(r.angles[1] * d2r),
                 cg = std::cos(r.angles[2] * d2r);
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
}

}  // namespace bremtok_test
