// Test helper: the magnetic vectors of a phase in its Cartesian frame: the squared part of a
// reflection's Mhv perpendicular to the scattering vector, and unit-axis moments as spherical
// coordinates.
#pragma once

#include <array>
#include <cmath>
#include <complex>

#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

// |component of Mhv(., refl, pattern) perpendicular to h|^2 (Mhv in unit-axis components of the
// phase's cell), of its real part alone when asked.
inline double Mhv_Perpendicular_Squared(const bremtok::engine::Job_Model& m, int phase, int refl, int pattern,
                                        const std::array<float, 3>& h, bool real_only = false)
{
    const auto& c = m.Phases.Phase_Cell(phase);
    std::array<std::complex<double>, 3> v{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            std::complex<double> x(m.Reflections.Mhv(j + 1, refl, pattern));
            if (real_only) x = x.real();
            v[i] += double(c.Cr_Orth_cel[i][j]) * x / double(c.Cell_Lengths[j]);
        }
    std::array<double, 3> q{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q[i] += double(c.Orth_Cr_cel[j][i]) * h[static_cast<std::size_t>(j)];
    const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    std::complex<double> dot = 0;
    for (int i = 0; i < 3; ++i) dot += v[i] * q[i] / qn;
    double perp = 0;
    for (int i = 0; i < 3; ++i) perp += std::norm(v[i] - dot * q[i] / qn);
    return perp;
}

// Unit-axis components into spherical (modulus, phi, theta in degrees) of the phase's frame.
inline std::array<float, 3> Unit_Axis_To_Spherical(const bremtok::engine::Job_Model& m, int phase,
                                                   const std::array<float, 3>& u)
{
    const auto& c = m.Phases.Phase_Cell(phase);
    std::array<double, 3> v{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v[i] += c.Cr_Orth_cel[i][j] * u[j] / c.Cell_Lengths[j];
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r == 0) return {0, 0, 0};
    const double d = 180.0 / 3.14159265358979323846;
    return {float(r), float(std::atan2(v[1], v[0]) * d), float(std::acos(v[2] / r) * d)};
}

}  // namespace bremtok_test
