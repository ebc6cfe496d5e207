// Stacking probabilities: the existence probability of each layer type as the stationary
// distribution of the layer-to-layer transitions, the real LU solver it uses, the pair damping
// factors and random transition probabilities.
#pragma once

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Crout LU with implicit row scaling: a (n x n used, column-major with leading dimension np,
// a(i, j) at a[(i-1) + (j-1)*np]) is replaced by the factors of a row permutation of it, indx
// (1..n) receives the pivot rows, d the parity. An exactly zero pivot becomes 1e-20. False, after
// " Matrix too large for LUDCMP", only when n > 100. The row scales live in the call. When
// smallest_pivot is given it receives the smallest scaled pivot (0 for a singular matrix).
bool LUDCMP(double* a, int* indx, int n, int np, double& d, double* smallest_pivot = nullptr);

// Solves a.x = b in place in b with the factors and pivots of LUDCMP.
void LU_BACKSUB(const double* a, double* b, const int* indx, int n, int np);

// Fills exist_prob(1..n_layers): shared equally by the layers only ever followed by themselves
// (P(i->i) exactly 1) when there are any, else solved from the transitions. False, after the
// singular-matrix message, for a layer with no outgoing probability, a singular system (layers
// falling into separate closed sets) or a solution that is not a distribution.
bool GET_G(Stacking_Model& m = Model());

// pair_factor(j, i) = 0.999 for i, j = 1..n_layers; other entries untouched.
void SET_PAIR_FACTORS(Stacking_Model& m = Model());

// Replaces alpha_ij by random probabilities, each layer's non-negative and summing to 1.
bool SET_RANDOM_ALPHA(Stacking_Model& m = Model());

}  // namespace bremtok::stacking
