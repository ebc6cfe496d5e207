// Symmetry relations of the anisotropic displacement tensor beta (beta11, beta22, beta33,
// beta12, beta13, beta23) under the point operations of a site: which components are free,
// which are zero and which are tied to another one by a factor.
//
// Result: component k (1-based) equals multipliers[k-1] times component codes[k-1]; codes k with
// multiplier 1 is free, codes k with multiplier 0 is zero, another code ties k to that free
// component. beta transforms as R beta R^T under a rotation R of fractional coordinates (it is
// the covariance of fractional displacements), so the hexagonal 3-fold gives beta12 = beta11/2.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// The relations that leave beta invariant under rot. They come from the exact solution of the
// six invariance equations, so every component is free, zero or a multiple of one free
// component of lower number. Clears the error pair; when the solution ties a component to more
// than one free component the codes of those components are -1 and the pair holds
// "Symmetry relations in B Factors are wrong! ".
void Get_Beta_Symmetry_Codes(const math3d::Mat3_I& rot, std::array<int, 6>& codes, std::array<float, 6>& multipliers);

// The same for the rotation part of an x,y,z text; an error of the reader stays set.
void Get_Beta_Symmetry_Codes_Xyz(std::string_view op, std::array<int, 6>& codes, std::array<float, 6>& multipliers);

// The relations under every rotation of a site-symmetry group at once (the invariance equations
// of all operators solved together).
void Get_Beta_Symmetry_Codes_Group(std::span<const math3d::Mat3_I> rotations, std::array<int, 6>& codes,
                                   std::array<float, 6>& multipliers);

}  // namespace halvane::symmetry
