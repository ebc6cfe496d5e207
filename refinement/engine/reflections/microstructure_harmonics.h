// What the strain, size and peak-shift models share: the reciprocal-metric products, the
// direction cosines of a reflection and the symmetry-adapted harmonic functions of each Laue class.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/reflections/preferred_orientation.h"

namespace bremtok::engine {

// The reciprocal metric of a phase in a pattern as the models receive it: the quadratic form
// of 1/d^2 (Metric_Form of the slots 6 to 11).
using Reciprocal_Metric = Quadratic_Form;

// h.G*.v with the symmetric metric of the quadratic form (off-diagonal terms halved).
float Metric_Product(float h, float k, float l, const std::array<float, 3>& v, const Reciprocal_Metric& g);

// Direction cosines of (h, k, l) in the Cartesian frame of the phase's cell, divided by sqrt(m).
std::array<float, 3> Direction_Cosines(Integer phase, float h, float k, float l, float m);

// Harmonic function sets: the Laue index of the strain harmonics (1, 2, -2, 3 ... 14). Writes the
// functions of the set at the direction (x, y, z) into f and returns their number; 0 for an
// index without a set.
int Harmonic_Functions(int laue_index, float x, float y, float z, std::array<float, 15>& f);

}  // namespace bremtok::engine
