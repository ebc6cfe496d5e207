// Kernels behind the symmetric eigenproblem routines (internal to the general-mathematics module).
#pragma once

#include <cstddef>

namespace halvane::mathgen::eigen_kernels {

// Householder reduction of the lower triangle of a (n x n, leading dimension ld) to d, e; with
// vectors set, a becomes the orthogonal matrix of the transformation.
void Tridiagonalize(float* a, int n, std::ptrdiff_t ld, float* d, float* e, bool vectors);

// Implicit-shift QL on (d, e); the columns of z (zrows x n) are rotated along when z is given.
// Clears Math_Error on entry and sets it for an eigenvalue that needs a 41st step.
void QL_Implicit(float* d, float* e, int n, float* z, std::ptrdiff_t ldz, int zrows);

// Selection sort of d into descending order (the last of equal largest values taken), the columns
// of v (vrows rows) exchanged along when v is given.
void Sort_Descending(float* d, int n, float* v, std::ptrdiff_t ldv, int vrows);

// Reduction with vectors followed by QL with vectors on the packed n x n matrix z: eigenvalues
// (unsorted) into d, eigenvectors into the columns of z. e is work of length n.
void Eigen_Symmetric_Vectors(float* z, int n, float* d, float* e);

// The textbook element-by-element form of Eigen_Symmetric_Vectors; the fast form performs the same
// operations on every element in the same order, and tests hold both to identical bits.
void Eigen_Symmetric_Vectors_Plain(float* z, int n, float* d, float* e);

}  // namespace halvane::mathgen::eigen_kernels
