// Pair kinds of every pattern and phase, named and weighted by the pattern's radiation.
#pragma once

namespace bremtok::pairdist {

// Builds Job().Pair_Weights (patterns x phases): kinds (1,1), (1,2) ... (n,n) of the
// asymmetric-unit atoms, names "label-label" (20 characters), weights s_i s_j / <b>^2 with s
// the atomic number (X-rays) or the coherent scattering length (neutrons). Another radiation
// code stops the program.
void Set_Pair_Weights();

}  // namespace bremtok::pairdist
