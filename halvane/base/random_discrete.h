// Discrete random deviates: Poisson, binomial, negative binomial, permutations, and the
// log-gamma and binomial-probability functions the binomial generators need.
#pragma once

#include <span>

namespace halvane::random {

// Poisson deviate by the size of the mean: the product of uniforms below 30, square-root
// normal approximations (Box-Muller below 87, ratio of uniforms below 500), a plain normal
// approximation above. A negative mean gives trunc(mean) without a draw.
void Random_Poisson(float mean, int& k);

// The product of uniforms for any mean. A mean whose exp(-mean) is 0 in single precision
// (above about 103.9) is refused: the product could never fall below it.
void Random_Poisson_Product(float mean, int& k);

// Normal approximation with z from Random_Normal_Method(method): selector <= 0 gives
// nint(mean + z sqrt(mean)), selector 1 nint((sqrt(mean) + z/2)^2 - 0.33), any other 0.
void Random_Poisson_Normal_Approx(float mean, int method, int selector, int& k);

// Binomial deviate: BTPE (Kachitvichyanukul and Schmeiser) when n min(p, 1-p) > 30, inversion
// otherwise. With first false the kept set-up of the last first call is used, so n and p must
// be the same. n < 0 or p outside [0, 1] is refused.
void Random_Binomial(int n, float p, bool first, int& k);

// Kemp's modal method, for many draws with the same n and p.
void Random_Binomial_Modal(int n, float p, bool first, int& k);

// Negative binomial deviate: the count of events of probability p before sk (> 0, need not be
// whole) events of probability 1 - p, by unstored inversion (with the reproductive property
// for p > 0.7).
void Random_Negative_Binomial(float sk, float p, int& k);

// Probability of r events in n trials of probability p.
void Binomial_Probability(int n, float p, int r, float& probability);

// ln Gamma(x) in double precision; 0 for x = 0 and the negative integers. For negative x it is
// defined where sin(pi x) > 0 (Gamma(x) > 0) and is not a number elsewhere.
void Log_Gamma(double x, double& result);

// A random ordering of 1..n in order(1..n).
void Random_Permutation(std::span<int> order, int n);

}  // namespace halvane::random
