// Bessel functions J0, J1, Jn and the error function of a single-precision argument.
#pragma once

namespace halvane::mathgen {

float Bessel_J0(float x);
float Bessel_J1(float x);
// J_n(x); a negative order uses J_{-n}(x) = (-1)^n J_n(x).
float Bessel_Jn(int n, float x);
float Erf_SP(float x);

}  // namespace halvane::mathgen
