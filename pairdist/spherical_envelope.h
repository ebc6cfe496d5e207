// The envelope of G(r) for a phase of spherical particles, with its derivative by the size.
#pragma once

#include <span>

namespace bremtok::pairdist {

// envelope(l) = e^-x sum_{m=0}^{N-2} c_m x^m / m!, x = r(l)/size, c_m the shape function
// 1 - 1.5 t + 0.5 t^3 of a sphere sampled at t = m/N; derivative, when given, is d/d size.
// Both are zeroed over their whole length first; only the entries the grid reaches are filled.
void Spherical_Envelope(std::span<const float> r, float size, int terms, std::span<float> envelope,
                        std::span<float> derivative = {});

}  // namespace bremtok::pairdist
