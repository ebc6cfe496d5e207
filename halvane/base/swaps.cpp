// Exchanges and traces of the general-mathematics module.
#include "halvane/base/swaps.h"

#include <algorithm>
#include <utility>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// Exchanges the contents of scalars, vectors and matrices, with or without a mask, and sums
// diagonals. The templates hold the work and the public functions bind them to int, float and
// Complex. Shapes are compared before the first element moves, so a mismatch leaves both arguments
// as they were and sets Math_Error with this one text. A successful call does not clear
// Math_Error, so an earlier error stays visible.
constexpr const char* Shape_Message = " Swap: arguments of different shapes";

template <class T>
void Swap_Vectors(std::span<T> a, std::span<T> b)
{
    if (a.size() != b.size()) {
        Set_Math_Error(Shape_Message);
        return;
    }
    // swap_ranges requires that the two ranges do not overlap.
    std::swap_ranges(a.begin(), a.end(), b.begin());
}

template <class T>
bool Same_Shape(const Matrix_Ref<T>& a, const Matrix_Ref<T>& b)
{
    // Rows and columns are compared separately: 2 x 3 and 3 x 2 differ although both hold 6
    // elements.
    return a.rows == b.rows && a.cols == b.cols;
}

template <class T>
void Swap_Matrices(Matrix_Ref<T> a, Matrix_Ref<T> b)
{
    if (!Same_Shape(a, b)) {
        Set_Math_Error(Shape_Message);
        return;
    }
    // The views are passed by value, so exchanging a and b themselves would not reach the caller;
    // the elements have to move.
    for (std::size_t j = 0; j < a.cols; ++j)
        for (std::size_t i = 0; i < a.rows; ++i) std::swap(a(i, j), b(i, j));
}

template <class T>
T Trace(Matrix_View<T> a)
{
    T sum{};
    // The shorter side bounds the diagonal: a 2 x 3 matrix gives a(0, 0) + a(1, 1), and no rows or
    // no columns gives 0.
    const std::size_t m = std::min(a.rows, a.cols);
    for (std::size_t i = 0; i < m; ++i) sum += a(i, i);
    return sum;
}

}  // namespace

void Swap_I(int& a, int& b) { std::swap(a, b); }
void Swap_R(float& a, float& b) { std::swap(a, b); }
void Swap_C(Complex& a, Complex& b) { std::swap(a, b); }
void Swap_I_Vector(std::span<int> a, std::span<int> b) { Swap_Vectors(a, b); }
void Swap_R_Vector(std::span<float> a, std::span<float> b) { Swap_Vectors(a, b); }
void Swap_C_Vector(std::span<Complex> a, std::span<Complex> b) { Swap_Vectors(a, b); }
void Swap_I_Matrix(Matrix_Ref<int> a, Matrix_Ref<int> b) { Swap_Matrices(a, b); }
void Swap_R_Matrix(Matrix_Ref<float> a, Matrix_Ref<float> b) { Swap_Matrices(a, b); }
void Swap_C_Matrix(Matrix_Ref<Complex> a, Matrix_Ref<Complex> b) { Swap_Matrices(a, b); }

void Masked_Swap_R(float& a, float& b, bool mask)
{
    if (mask) std::swap(a, b);
}

void Masked_Swap_R_Vector(std::span<float> a, std::span<float> b, std::span<const bool> mask)
{
    // The mask is indexed with the same i as the vectors, so its length must match too.
    if (a.size() != b.size() || mask.size() != a.size()) {
        Set_Math_Error(Shape_Message);
        return;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        if (mask[i]) std::swap(a[i], b[i]);
}

void Masked_Swap_R_Matrix(Matrix_Ref<float> a, Matrix_Ref<float> b, Matrix_View<bool> mask)
{
    if (!Same_Shape(a, b) || mask.rows != a.rows || mask.cols != a.cols) {
        Set_Math_Error(Shape_Message);
        return;
    }
    for (std::size_t j = 0; j < a.cols; ++j)
        for (std::size_t i = 0; i < a.rows; ++i)
            if (mask(i, j)) std::swap(a(i, j), b(i, j));
}

int Trace_I(Matrix_View<int> a) { return Trace(a); }
float Trace_R(Matrix_View<float> a) { return Trace(a); }
Complex Trace_C(Matrix_View<Complex> a) { return Trace(a); }

}  // namespace halvane::mathgen
