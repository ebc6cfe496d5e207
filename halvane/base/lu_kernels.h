// Kernels behind the LU routines (internal to the general-mathematics module): factorisation and
// inversion from a factorisation, in a blocked form and in the plain element-by-element form.
#pragma once

#include <cstddef>

namespace halvane::mathgen::lu_kernels {

// Factorises the n x n matrix at a (leading dimension ld) in place; perm (1-based, may be null)
// receives the exchanged rows. d and singular as LU_Decomposition.
void Factorise(float* a, int n, std::ptrdiff_t ld, float& d, bool& singular, int* perm);

// b (n x n, leading dimension ldb) = inverse from the factorised w (n x n, packed) and perm:
// each column of the identity solved as LU_Back_Substitution does.
void Invert_Factorised(const float* w, int n, const int* perm, float* b, std::ptrdiff_t ldb);

// The same operations computed one element at a time, in the textbook loop order. The blocked
// forms above perform the very same floating-point operations on every element in the same
// order, so both give identical bits; tests hold them to it.
void Factorise_Unblocked(float* a, int n, std::ptrdiff_t ld, float& d, bool& singular, int* perm);
void Invert_Factorised_Unblocked(const float* w, int n, const int* perm, float* b, std::ptrdiff_t ldb);

}  // namespace halvane::mathgen::lu_kernels
