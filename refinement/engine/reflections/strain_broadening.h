// Anisotropic microstrain of one reflection: the strain term of the Gaussian width and its
// derivatives by the phase's strain parameters, for every strain model family.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/reflections/microstructure_harmonics.h"

namespace bremtok::engine {

// Derivatives of a microstructure term: entry j (index j - 1) belongs to model parameter j.
using Model_Derivatives = std::array<Real, 21>;

// The text the run stops with when a reflection number is beyond MaxREFLX.
inline constexpr std::string_view Strain_Reflection_Stop_Text = "  Too many reflections passed to STRAIN!";

// The strain term of reflection `reflection` of the phase in the pattern at (h, k, l) (for a
// satellite hkl plus its propagation vector), m = 1/d^2 and the pattern's metric of the phase;
// derivatives by strain parameter j (slot 17 + j) when derivatives is given. Families by Str:
// 0 the special models 1 to 11 (Strain_Model), 1 the quartic form of the Laue index
// Strain_Model, 4 the harmonics of the direction, any other the correlated fluctuations of the
// cell parameters (Laue class of the space group). A term can be negative.
void STRAIN(Integer pattern, Integer reflection, Real h, Real k, Real l, Integer phase, Real& value, Real m,
            const Reciprocal_Metric& metric, Model_Derivatives* derivatives = nullptr);

// dm/dp of m = 1/d^2 by the cell parameters that the fluctuation family propagates, for the
// phase's cell in the pattern: (a, c) for the trigonal and hexagonal classes (entries 0, 1), else
// (a, b, c, beta) with beta per degree. Returns the number of parameters.
int Cell_Fluctuation_Gradient(Integer phase, Integer pattern, Real h, Real k, Real l, Real m, std::array<float, 4>& d);

}  // namespace bremtok::engine
