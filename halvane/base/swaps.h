// Exchanges of scalars, vectors and matrices (also under a mask) and traces of matrices.
#pragma once

#include <span>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// Each exchanges its first two arguments. Vectors and matrices must have equal shapes (and the
// mask the same shape too); otherwise nothing is exchanged and Math_Error is set.
void Swap_I(int& a, int& b);
void Swap_R(float& a, float& b);
void Swap_C(Complex& a, Complex& b);
void Swap_I_Vector(std::span<int> a, std::span<int> b);
void Swap_R_Vector(std::span<float> a, std::span<float> b);
void Swap_C_Vector(std::span<Complex> a, std::span<Complex> b);
void Swap_I_Matrix(Matrix_Ref<int> a, Matrix_Ref<int> b);
void Swap_R_Matrix(Matrix_Ref<float> a, Matrix_Ref<float> b);
void Swap_C_Matrix(Matrix_Ref<Complex> a, Matrix_Ref<Complex> b);
// Exchanged only where the mask is true; elements under a false mask are neither read nor written.
void Masked_Swap_R(float& a, float& b, bool mask);
void Masked_Swap_R_Vector(std::span<float> a, std::span<float> b, std::span<const bool> mask);
void Masked_Swap_R_Matrix(Matrix_Ref<float> a, Matrix_Ref<float> b, Matrix_View<bool> mask);

// The generic exchange over element type, shape and mask.
inline void Swap(int& a, int& b) { Swap_I(a, b); }
inline void Swap(float& a, float& b) { Swap_R(a, b); }
inline void Swap(Complex& a, Complex& b) { Swap_C(a, b); }
inline void Swap(std::span<int> a, std::span<int> b) { Swap_I_Vector(a, b); }
inline void Swap(std::span<float> a, std::span<float> b) { Swap_R_Vector(a, b); }
inline void Swap(std::span<Complex> a, std::span<Complex> b) { Swap_C_Vector(a, b); }
inline void Swap(Matrix_Ref<int> a, Matrix_Ref<int> b) { Swap_I_Matrix(a, b); }
inline void Swap(Matrix_Ref<float> a, Matrix_Ref<float> b) { Swap_R_Matrix(a, b); }
inline void Swap(Matrix_Ref<Complex> a, Matrix_Ref<Complex> b) { Swap_C_Matrix(a, b); }
inline void Swap(float& a, float& b, bool mask) { Masked_Swap_R(a, b, mask); }
inline void Swap(std::span<float> a, std::span<float> b, std::span<const bool> mask) { Masked_Swap_R_Vector(a, b, mask); }
inline void Swap(Matrix_Ref<float> a, Matrix_Ref<float> b, Matrix_View<bool> mask) { Masked_Swap_R_Matrix(a, b, mask); }

// Sum of a(i, i) for i up to min(rows, columns); an empty matrix gives 0.
int Trace_I(Matrix_View<int> a);
float Trace_R(Matrix_View<float> a);
Complex Trace_C(Matrix_View<Complex> a);

}  // namespace halvane::mathgen
