// Core of the general mathematics module: matrix layout, nint, tolerance tests, limits, metric products.
//
// Vectors are std::span (std::vector and std::array convert). A general matrix is Matrix<T>,
// element (i, j) = row i, column j, stored column by column; routines read matrices through
// Matrix_View, which also accepts a nested std::array indexed [row][col] (the 3D module's form),
// so the same tests work on both. Element access through () is 0-based; counts (n) and
// positions a caller sees count from 1.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

// Owned general matrix: size 1 = rows, size 2 = cols; (i, j) at data[i + j * rows].
template <class T>
struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<T> data;

    Matrix() = default;
    Matrix(std::size_t r, std::size_t c, T fill = T{}) : rows(r), cols(c), data(r * c, fill) {}

    // Built from its rows as written, e.g. Matrix<float>::From_Rows({{1, 2}, {3, 4}}).
    static Matrix From_Rows(std::initializer_list<std::initializer_list<T>> rows_list)
    {
        Matrix m;
        m.rows = rows_list.size();
        for (const auto& r : rows_list) m.cols = std::max(m.cols, r.size());
        m.data.assign(m.rows * m.cols, T{});
        std::size_t i = 0;
        for (const auto& r : rows_list) {
            std::size_t j = 0;
            for (const T& v : r) m(i, j++) = v;
            ++i;
        }
        return m;
    }

    T& operator()(std::size_t i, std::size_t j) { return data[i + j * rows]; }
    const T& operator()(std::size_t i, std::size_t j) const { return data[i + j * rows]; }
};

// Read-only view of any matrix storage: (i, j) at data[i * row_stride + j * col_stride].
template <class T>
struct Matrix_View {
    const T* data = nullptr;
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::ptrdiff_t row_stride = 1;
    std::ptrdiff_t col_stride = 0;

    Matrix_View() = default;
    Matrix_View(const Matrix<T>& m)
        : data(m.data.data()), rows(m.rows), cols(m.cols), row_stride(1),
          col_stride(static_cast<std::ptrdiff_t>(m.rows))
    {
    }
    template <std::size_t R, std::size_t C>
    Matrix_View(const std::array<std::array<T, C>, R>& a)
        : data(R * C ? a[0].data() : nullptr), rows(R), cols(C),
          row_stride(static_cast<std::ptrdiff_t>(C)), col_stride(1)
    {
    }

    // Column-major storage with leading dimension ld >= rows (a leading block of a larger array).
    static Matrix_View Column_Major(const T* p, std::size_t r, std::size_t c, std::size_t ld)
    {
        Matrix_View v;
        v.data = p;
        v.rows = r;
        v.cols = c;
        v.row_stride = 1;
        v.col_stride = static_cast<std::ptrdiff_t>(ld);
        return v;
    }

    const T& operator()(std::size_t i, std::size_t j) const
    {
        return data[static_cast<std::ptrdiff_t>(i) * row_stride + static_cast<std::ptrdiff_t>(j) * col_stride];
    }
};

// Nearest 32-bit integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Values beyond the
// 32-bit range saturate at its ends; a NaN gives 0.
int Nint(float x);
int Nint(double x);

// The integer part, toward zero (Fortran's INT), for a number read from outside: values beyond
// the 32-bit range saturate at its ends and a NaN gives 0, where a bare cast is undefined.
int Int_Toward_Zero(float x);
int Int_Toward_Zero(double x);

// No result of the metric products (the smallest positive normal single).
inline constexpr float Metric_No_Result = 1.1754944e-38f;

// Tolerance tests against Math_Eps: a difference fails only when it compares greater than
// Math_Eps, so a NaN difference passes.
bool Is_Zero_R(float x);
bool Is_Zero_C(std::complex<float> z);
bool Is_Integer(float x);
bool Is_Integer_Vector(std::span<const float> v);
bool Is_Integer_Matrix(Matrix_View<float> a);

// Comparisons over the first n elements (leading n x n block); n <= 0 gives true, an n beyond
// the extents of either argument gives false.
bool Is_Equal_Vector_I(std::span<const int> a, std::span<const int> b, int n);
bool Is_Equal_Vector_R(std::span<const float> a, std::span<const float> b, int n);
bool Is_Equal_Matrix_I(Matrix_View<int> a, Matrix_View<int> b, int n);
bool Is_Equal_Matrix_R(Matrix_View<float> a, Matrix_View<float> b, int n);

// Proportionality of the first n elements. Two vectors with no component above the tolerance
// count as collinear; a zero vector is never collinear with a non-zero one.
bool Is_Collinear_I(std::span<const int> a, std::span<const int> b, int n);
bool Is_Collinear_R(std::span<const float> a, std::span<const float> b, int n);
bool Is_Collinear_C(std::span<const std::complex<float>> a, std::span<const std::complex<float>> b, int n);

// limits(1,i) <= x(i) <= limits(2,i) for i = 1..n, bounds included; n <= 0 gives true.
// Limits with fewer than 2 rows or n columns, or fewer than n values, give false.
bool Is_In_Limits_I(int n, Matrix_View<int> limits, std::span<const int> x);
bool Is_In_Limits_SP(int n, Matrix_View<float> limits, std::span<const float> x);
bool Is_In_Limits_DP(int n, Matrix_View<double> limits, std::span<const double> x);

// Length sqrt(v . g v) and product u . g v with a single-precision metric g. The dimensions
// match only when g is n x n for vectors of n elements (and u, v have equal lengths); otherwise
// the result is Metric_No_Result.
float Metric_Modulus_I(std::span<const int> v, Matrix_View<float> g);
float Metric_Modulus_R(std::span<const float> v, Matrix_View<float> g);
float Metric_Dot_Product_I(std::span<const int> u, std::span<const int> v, Matrix_View<float> g);
float Metric_Dot_Product_R(std::span<const float> u, std::span<const float> v, Matrix_View<float> g);

}  // namespace halvane::mathgen
