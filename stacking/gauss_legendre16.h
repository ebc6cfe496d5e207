// Made by scripts/make_gauss_legendre16.py from numpy.polynomial.legendre.leggauss(16).
// The positive abscissae of the 16-point Gauss-Legendre rule, ascending, and their weights.
#pragma once

namespace bremtok::stacking {

inline constexpr double GLQ16_X[8] = {0.095012509837637454, 0.28160355077925892, 0.45801677765722737, 0.61787624440264377, 0.755404408355003, 0.86563120238783176, 0.9445750230732326, 0.98940093499164994};
inline constexpr double GLQ16_W[8] = {0.18945061045506859, 0.18260341504492361, 0.16915651939500262, 0.14959598881657676, 0.12462897125553403, 0.095158511682492591, 0.062253523938647706, 0.027152459411754037};

}  // namespace bremtok::stacking
