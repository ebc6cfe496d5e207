// Integrals of the intensity along a rod (h, k fixed, l real): a 16-point Gauss-Legendre rule
// whose form factors are computed at three nodes and interpolated at the others, and an
// adaptive bisection on it. Both need SET_ATOM_PHASES and SET_HK_MATRIX for the same h, k.
#pragma once

#include "stacking/form_factors.h"
#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// The integral over [a, b]; 0 with ok true for a = b, 0 with ok false (after its message) for
// b < a, an interpolation failure or any node whose intensity could not be computed.
double GLQ16(int h, int k, double a, double b, bool& ok, const Stacking_Model& m = Model());

// Bisects [a, b] depth first until the halves agree with the whole to max(5e-4, 5e-4 |t1 + t2|);
// 0 with ok false on a failed rule or on more pending intervals than its stack holds.
double AGLQ16(int h, int k, double a, double b, bool& ok, const Stacking_Model& m = Model());

// f[m][0 .. n_layers-1], the form factors at the sixteen l(m): computed at the n samples ll
// (nodes list, 1-based) and interpolated through them elsewhere. False after its message when
// the interpolation fails.
bool APPR_F(Complex (*f)[MAX_L], int h, int k, const double* ll, const double* l, int n, const int* list,
            const Stacking_Model& m = Model());

// Neville's value at x of the polynomial through (xa, ya), n points (at most 10); dy the last
// correction. ok false, after its message, for two equal abscissae (y then the estimate so far).
void POLINT(const double* xa, const Complex* ya, int n, double x, Complex& y, Complex& dy, bool& ok);

}  // namespace bremtok::stacking
