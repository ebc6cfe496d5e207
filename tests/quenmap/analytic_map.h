// A whole-cell map of an analytic density on a given cell, for the section and drawing tests.
#pragma once

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "fourier/gui/map_model.h"
#include "fourier/gui/work_map.h"
#include "halvane/crystal/cell_type.h"

namespace quenmap_test {

namespace q = bremtok::quenmap;

inline float Density(double x, double y, double z)
{
    constexpr double tau = 2 * std::numbers::pi;
    return static_cast<float>(std::cos(tau * x) + 0.5 * std::cos(tau * (y + 2 * z)) + 0.3 * std::sin(tau * (x - z)));
}

// A whole-cell map of the analytic density on a cell, its working map built.
inline void Set_Map(const halvane::cells::Vec3_SP& lengths, const halvane::cells::Vec3_SP& angles, int nx, int ny, int nz)
{
    q::Map_Model& m = q::Model();
    halvane::cells::Set_Crystal_Cell(lengths, angles, m.Cell);
    m.Grid = {nx, ny, nz};
    m.X_Lim = m.Y_Lim = m.Z_Lim = {0.0f, 1.0f};
    m.Step = {1.0f / nx, 1.0f / ny, 1.0f / nz};
    m.Rho.deallocate();
    m.Work_Map.deallocate();
    ASSERT_TRUE(m.Rho.allocate(nx, ny, nz));
    ASSERT_TRUE(m.Work_Map.allocate(nx + 1, ny + 1, nz + 1));
    for (int k = 1; k <= nz; ++k)
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i)
                m.Rho(i, j, k) = Density(double(i - 1) / nx, double(j - 1) / ny, double(k - 1) / nz);
    q::Build_Work_Map();
}

}  // namespace quenmap_test
