// What the strain, size and peak-shift models share: the reciprocal-metric products, the
// direction cosines of a reflection and the symmetry-adapted harmonic functions of each Laue class.
#pragma once

#include <array>

#include "halvane/base/vector3d.h"
#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// The reciprocal metric of a phase in a pattern as the models receive it: the upper triangle
// holds A, B, C on the diagonal, D at (2,3), E at (1,3), F at (1,2), so that
// 1/d^2 = A h^2 + B k^2 + C l^2 + D kl + E hl + F hk. metric[i][j] is element (i+1, j+1).
using Reciprocal_Metric = halvane::math3d::Mat3_SP;

// The metric of the slots 6 to 11 of a phase in a pattern.
Reciprocal_Metric Phase_Metric(Integer phase, Integer pattern);

// h.G*.v with the symmetric metric of the quadratic form (off-diagonal terms halved).
float Metric_Product(float h, float k, float l, const std::array<float, 3>& v, const Reciprocal_Metric& g);

// Direction cosines of (h, k, l) in the Cartesian frame of the phase's cell, divided by sqrt(m).
std::array<float, 3> Direction_Cosines(Integer phase, float h, float k, float l, float m);

// Harmonic function sets: the Laue index of the strain harmonics (1, 2, -2, 3 ... 14). Writes the
// functions of the set at the direction (x, y, z) into f and returns their number; 0 for an
// index without a set.
int Harmonic_Functions(int laue_index, float x, float y, float z, std::array<float, 15>& f);

}  // namespace bremtok::engine
