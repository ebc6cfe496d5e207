// The diffracted intensity of a stacked crystal at one point (h, k, l): the stacking matrix of
// the point in an h,k part and an l part, the average wavefunctions of an infinite or finite
// crystal, the sum of an explicit sequence, and the point intensity with the X-ray polarisation.
// Work arrays are process-wide (one point at a time); matrices keep 20 rows per column.
#pragma once

#include "stacking/form_factors.h"
#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Calls of GLQ16 and of the intensity sums INTENS and INTEN2 since the counts were last set to 0
// (the benchmarks report them).
struct Call_Counts {
    long long glq16 = 0;
    long long intens = 0;
};
inline Call_Counts call_counts;

// Pair phases, the h,k part of the stacking matrix and the common uncertainty factor; must run
// before SET_HKL_MATRIX and every explicit-sequence sum whenever h or k changes.
void SET_HK_MATRIX(int h, int k, const Stacking_Model& m = Model());

// The full stacking matrix T of (h, k, l); again before every solve (a solve destroys it).
void SET_HKL_MATRIX(int h, int k, double l, const Stacking_Model& m = Model());

// Solves (T - I) x = s in place (s = -f gives the infinite crystal's wavefunctions). False,
// after its message, for an exactly singular system; h, k, l and f serve the message only.
bool GET_S(const Complex* f, Complex* s, int h, int k, double l, const Stacking_Model& m = Model());

// The average wavefunctions of a crystal of NINT(l_cnt) layers into s. False after the messages.
bool GET_S2(const Complex* f, Complex* s, int h, int k, double l, const Stacking_Model& m = Model());

// a (20-row column-major) := T^(N+1), N = NINT(l_cnt), from the binary digits of N + 1.
bool CALC_MATRIX_POWER(Complex* a, const Stacking_Model& m = Model());

// a := a b and a := b b over the first n rows and columns of 20-row matrices.
void MATRIX_PRODUCT(Complex* a, const Complex* b, int n);
void MATRIX_SQUARE(Complex* a, const Complex* b, int n);

// The intensity of given form factors f (no polarisation): INTENS for recursive stacking (0 and
// ok false on a singular system), INTEN2 for the explicit sequence (cannot fail). Both need
// SET_HK_MATRIX for the same h, k.
double INTENS(const Complex* f, int h, int k, double l, bool& ok, const Stacking_Model& m = Model());
double INTEN2(const Complex* f, int h, int k, double l, bool& ok, const Stacking_Model& m = Model());

// INTENS at count points l[q] of one rod, form factors f[q], into I[q], as the calls one by one
// give them, for an infinite crystal of one or two layer types; false, with nothing counted or
// reported (I partly written), for other models or when a system is singular (the calls one by
// one report it).
bool INTENS_POINTS(const Complex (*f)[MAX_L], int h, int k, const double* l, int count, double* I,
                   const Stacking_Model& m = Model());

// The intensity at (h, k, l) from scratch, form factors and X-ray polarisation included; leaves
// the atom phases and the h,k matrix set for its own h, k.
double PNTINT(int h, int k, double l, bool& ok, const Stacking_Model& m = Model());

// The layer count of a finite crystal or a sequence: l_cnt rounded half away from zero.
int Layer_Count(const Stacking_Model& m = Model());

}  // namespace bremtok::stacking
