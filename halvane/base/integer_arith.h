// Integer arithmetic (factorial, gcd, lcm, coprimality, common factors) and array utilities
// (norm, extreme positions, bisection, median, unit-cell reduction, triangles).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halvane/base/tolerance.h"

namespace halvane::mathgen {

// The first 1000 primes, 2 .. 7919 (Primes_Table[0] is the prime at position 1).
extern const std::array<int, 1000> Primes_Table;

// |n|! for |n| <= 12; beyond, where it no longer fits 32 bits, 2147483647 (saturated).
int Factorial(int n);

// Greatest common divisor by Euclid's algorithm on the magnitudes, so never negative; a zero
// argument gives the other's magnitude (0 for two zeros). The one magnitude not representable,
// 2^31, saturates at 2147483647.
int Get_GCD(int a, int b);

// Least common multiple; when the smaller argument is at most 1, the larger one. A multiple
// beyond the 32-bit range saturates at 2147483647.
int Get_LCM(int a, int b);

// No prime of the tested range divides every element (range: primes up to the first one not
// below nmax, or the largest magnitude when nmax is absent). Empty or all-zero gives false.
bool Is_Coprime(std::span<const int> v, std::optional<int> nmax = std::nullopt);

// v divided by every prime factor common to all its elements; *f (when given) receives their
// product. A largest magnitude of 7919 or more leaves v unchanged with f = 1.
std::vector<int> Reduce_Common_Factors(std::span<const int> v, int* f = nullptr);
std::array<int, 3> Reduce_Common_Factors(const std::array<int, 3>& v, int* f = nullptr);

// Euclidean norm of x(1..n) scaled against overflow and underflow; n <= 0 gives 0. An n beyond
// the vector uses its whole length.
float Euclidean_Norm(int n, std::span<const float> x);

// Position (1-based) of the largest / smallest element, the first on ties; 1 when empty.
int Index_Of_Max_I(std::span<const int> a);
int Index_Of_Max_R(std::span<const float> a);
int Index_Of_Min_I(std::span<const int> a);
int Index_Of_Min_R(std::span<const float> a);

// j with xx(j) < x <= xx(j+1) in an ascending array of n elements; 1 when x <= xx(1), n when
// x >= xx(n). An n beyond the array uses its length; an empty array gives 0; the result is
// never below 1 otherwise (a NaN gives 1).
int Locate_Interval_N(std::span<const float> xx, int n, float x);
int Locate_Interval(std::span<const float> xx, float x);
int Locate_Interval_N_I(std::span<const int> xx, int n, int x);
int Locate_Interval_I(std::span<const int> xx, int x);

// Median of x(1..n) by Hoare's selection; x is left partly reordered; n <= 0 gives 0.
void Get_Median(std::span<float> x, int n, float& xmed);

// Each component reduced into [0, 1): (x + 10) - trunc(x + 10), plus 1 when that is negative
// (a component below -10); a result that rounds to 1 and a non-finite component give 0.
std::vector<float> Reduce_Into_Unit_Cell(std::span<const float> x);
std::array<float, 3> Reduce_Into_Unit_Cell(const std::array<float, 3>& x);

// n x n matrix holding a's elements on and below (lower) or on and above (upper) the diagonal
// within its extents, 0 elsewhere.
Matrix<int> Lower_Triangular_I(Matrix_View<int> a, int n);
Matrix<float> Lower_Triangular_R(Matrix_View<float> a, int n);
Matrix<int> Upper_Triangular_I(Matrix_View<int> a, int n);
Matrix<float> Upper_Triangular_R(Matrix_View<float> a, int n);

}  // namespace halvane::mathgen
