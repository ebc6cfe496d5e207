// Symmetric and Hermitian eigenproblems of the general-mathematics module.
#include "halvane/base/eigen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "halvane/base/eigen_kernels.h"
#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// A negative n would become a huge size_t in the cast, so each caller returns for n <= 0 before
// asking.
bool Short(std::span<float> v, int n) { return v.size() < static_cast<std::size_t>(n); }

template <class M>
bool Small(const M& m, int n) { return Smaller_Than(m, n); }

// The kernels take a signed leading dimension because they form element offsets from signed
// indices.
std::ptrdiff_t Ld(std::size_t ld) { return static_cast<std::ptrdiff_t>(ld); }

}  // namespace

void Tridiagonalize_Symmetric(Matrix_Ref<float> a, int n, std::span<float> d, std::span<float> e)
{
    // The kernel stores e(1) = 0 without looking at n, so an order of 0 has to stop here.
    // Math_Error is not cleared by this routine: a message set earlier survives a successful call.
    if (n <= 0) return;
    if (Small(a, n) || Short(d, n) || Short(e, n)) {
        Set_Math_Error(" Tridiagonalize_Symmetric: matrix or arrays smaller than the order n");
        return;
    }
    eigen_kernels::Tridiagonalize(a.data, n, Ld(a.ld), d.data(), e.data(), false);
}

void Tridiagonalize_Symmetric_Vectors(Matrix_Ref<float> a, int n, std::span<float> d, std::span<float> e)
{
    if (n <= 0) return;
    if (Small(a, n) || Short(d, n) || Short(e, n)) {
        Set_Math_Error(" Tridiagonalize_Symmetric_Vectors: matrix or arrays smaller than the order n");
        return;
    }
    // With true the kernel keeps each scaled Householder vector in the column above the diagonal
    // and multiplies them out at the end. The resulting a, d and e are what TQLI2 takes to reach
    // the eigenvectors of the original matrix.
    eigen_kernels::Tridiagonalize(a.data, n, Ld(a.ld), d.data(), e.data(), true);
}

void TQLI1(std::span<float> d, std::span<float> e, int n)
{
    Clear_Math_Error();
    if (n <= 0) return;
    if (Short(d, n) || Short(e, n)) {
        Set_Math_Error(" TQLI1: arrays shorter than the order n");
        return;
    }
    // The null matrix makes every rotation a no-op and selects the TQLI1 wording of the error
    // message.
    eigen_kernels::QL_Implicit(d.data(), e.data(), n, nullptr, 0, 0);
}

void TQLI2(std::span<float> d, std::span<float> e, int n, Matrix_Ref<float> z)
{
    Clear_Math_Error();
    if (n <= 0) return;
    if (Short(d, n) || Short(e, n) || Small(z, n)) {
        Set_Math_Error(" TQLI2: arrays or matrix smaller than the order n");
        return;
    }
    // The rotations are multiplied onto whatever z holds: the matrix from
    // Tridiagonalize_Symmetric_Vectors gives eigenvectors of the full matrix, an identity gives
    // those of the tridiagonal one.
    eigen_kernels::QL_Implicit(d.data(), e.data(), n, z.data, Ld(z.ld), n);
}

void Sort_Eigenpairs(std::span<float> d, Matrix_Ref<float> v, int n, int flag)
{
    if (n <= 0) return;
    if (Short(d, n) || (flag == 1 && Small(v, n))) {
        Set_Math_Error(" Sort_Eigenpairs: arrays or matrix smaller than the order n");
        return;
    }
    // Unless flag is 1, v is neither size-checked nor touched; the null pointer tells the kernel
    // to move values only.
    eigen_kernels::Sort_Descending(d.data(), n, flag == 1 ? v.data : nullptr, Ld(v.ld), n);
}

void Diagonalize_SYMM(Matrix_View<float> A, int n, std::span<float> values,
                      std::optional<Matrix_Ref<float>> vectors)
{
    std::fill(values.begin(), values.end(), 0.0f);
    Clear_Math_Error();
    if (Small(A, n)) {
        Set_Math_Error(" Diagonalize_SYMM: Error in dimension of input matrix: A(m,m) with m < n ");
        return;
    }
    if (n <= 0) return;
    if (Short(values, n) || (vectors && Small(*vectors, n))) {
        Set_Math_Error(" Diagonalize_SYMM: values or vectors array smaller than the order n");
        return;
    }
    // The reduction overwrites its matrix, so it works on a copy and A stays as it was.
    std::vector<float> z = Copy_Leading_Block(A, static_cast<std::size_t>(n));
    std::vector<float> e(static_cast<std::size_t>(n));
    if (vectors) {
        eigen_kernels::Eigen_Symmetric_Vectors(z.data(), n, values.data(), e.data());
        if (n >= 2) eigen_kernels::Sort_Descending(values.data(), n, z.data(), n, n);
        // Columns of z lie n apart, while those of the caller's matrix may lie further apart,
        // hence a copy per column.
        for (int j = 0; j < n; ++j)
            std::copy(z.data() + static_cast<std::size_t>(j) * n, z.data() + static_cast<std::size_t>(j + 1) * n,
                      vectors->column(j));
    } else {
        eigen_kernels::Tridiagonalize(z.data(), n, n, values.data(), e.data(), false);
        eigen_kernels::QL_Implicit(values.data(), e.data(), n, nullptr, 0, 0);
        if (n >= 2) eigen_kernels::Sort_Descending(values.data(), n, nullptr, 0, 0);
    }
}

void Diagonalize_HERM(Matrix_View<Complex> A, int n, std::span<float> values,
                      std::optional<Matrix_Ref<Complex>> vectors)
{
    std::fill(values.begin(), values.end(), 0.0f);
    Clear_Math_Error();
    if (Small(A, n)) {
        Set_Math_Error(" Diagonalize_HERM: Error in dimension of input matrix: A(m,m) with m < n ");
        return;
    }
    if (n <= 0) return;
    if (Short(values, n) || (vectors && Small(*vectors, n))) {
        Set_Math_Error(" Diagonalize_HERM: values or vectors array smaller than the order n");
        return;
    }
    const int n2 = 2 * n;
    // The form of order 2n has every eigenvalue of A twice, which is why d and e are twice as long
    // as the result.
    std::vector<float> r = Real_Embedding(A, n);
    auto R = [&r, n2](int i, int j) -> float& { return r[i + static_cast<std::size_t>(j) * n2]; };
    std::vector<float> d(static_cast<std::size_t>(n2));
    std::vector<float> e(static_cast<std::size_t>(n2));
    if (vectors) {
        eigen_kernels::Eigen_Symmetric_Vectors(r.data(), n2, d.data(), e.data());
        // Sorting must come before the selection below, since it brings the two copies of an
        // eigenvalue next to each other.
        eigen_kernels::Sort_Descending(d.data(), n2, r.data(), n2, n2);
        // The upper n entries of a real column are the real parts and the lower n the imaginary
        // parts, so a unit column gives a unit complex vector. Only the first column of each pair
        // is used.
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) (*vectors)(k, j) = Complex(R(k, 2 * j), R(n + k, 2 * j));
    } else {
        eigen_kernels::Tridiagonalize(r.data(), n2, n2, d.data(), e.data(), false);
        eigen_kernels::QL_Implicit(d.data(), e.data(), n2, nullptr, 0, 0);
        eigen_kernels::Sort_Descending(d.data(), n2, nullptr, 0, 0);
    }
    // For n = 2 and eigenvalues 5 and 1, d is 5, 5, 1, 1 and the values are d[0] = 5 and d[2] = 1.
    for (int j = 0; j < n; ++j) values[j] = d[2 * j];
}

}  // namespace halvane::mathgen
