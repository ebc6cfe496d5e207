// LU factorisation, back substitution, determinants and inversion of the general-mathematics module.
#include "halvane/base/lu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "halvane/base/lu_kernels.h"
#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// Compared with the determinant, not with a pivot: ten pivots of 1e-4 each pass the pivot floor of
// 1e-7, yet their product of 1e-40 makes the matrix singular for Invert_Matrix_LU.
constexpr float Determinant_Floor = 1.0e-36f;

// det = d * prod sgn(U(i,i)) * exp(sum ln |U(i,i)|), the logarithms summed first.
float Determinant_From_Factor(const float* a, int n, std::ptrdiff_t ld, float d)
{
    // Summing logarithms keeps partial products in range: pivots 1e30, 1e30, 1e-30, 1e-30 would
    // overflow when multiplied in turn, while their logarithms sum to about 0 and give about 1.
    float logsum = 0.0f;
    float sign = d;
    for (int i = 0; i < n; ++i) {
        const float u = a[i + i * ld];
        if (u < 0.0f) sign = -sign;
        logsum += std::log(std::fabs(u));
    }
    return sign * std::exp(logsum);
}

// Destroys w, which must hold an n x n matrix packed by columns. No exchange record is requested,
// because the parity d is all the determinant needs from the row exchanges.
float Determinant_Of_Copy(std::vector<float>& w, int n)
{
    float d = 1.0f;
    bool singular = false;
    lu_kernels::Factorise(w.data(), n, n, d, singular, nullptr);
    if (singular) return 0.0f;
    return Determinant_From_Factor(w.data(), n, n, d);
}

}  // namespace

void LU_Decomposition(Matrix_Ref<float> a, float& d, bool& singular, std::optional<std::span<int>> permutation)
{
    const int n = static_cast<int>(a.rows);
    // Set ahead of the checks, so d is defined even when the input is rejected.
    d = 1.0f;
    if (Smaller_Than(a, n) || (permutation && permutation->size() < static_cast<std::size_t>(n))) {
        singular = true;
        Set_Math_Error(" LU_Decomposition: matrix not square or permutation record shorter than its order");
        return;
    }
    lu_kernels::Factorise(a.data, n, static_cast<std::ptrdiff_t>(a.ld), d, singular, permutation ? permutation->data() : nullptr);
}

void LU_Back_Substitution(Matrix_View<float> a, std::span<const int> permutation, std::span<float> b)
{
    const int n = static_cast<int>(a.rows);
    if (Smaller_Than(a, n) || permutation.size() < static_cast<std::size_t>(n) || b.size() < static_cast<std::size_t>(n)) {
        Set_Math_Error(" LU_Back_Substitution: matrix not square, or permutation or vector shorter than its order");
        return;
    }
    // Step r can only exchange with row r or one below it, so entries lie in r..n. The whole
    // record is checked before the solve starts, which keeps b unchanged on a bad one and the
    // indexing below within range.
    for (int r = 0; r < n; ++r) {
        if (permutation[r] < r + 1 || permutation[r] > n) {
            Set_Math_Error(" LU_Back_Substitution: permutation record outside the matrix");
            return;
        }
    }
    int first = 0;  // 1-based row of the first non-zero element, 0 while none
    for (int r = 1; r <= n; ++r) {
        const int q = permutation[r - 1];
        // Exchange and forward substitution run in one pass: the element for row r is taken from
        // row q, and the old b[r - 1] moves there before it is overwritten. With permutation (2,
        // 2) and b = (5, 7), step 1 leaves (7, 5) and step 2 gives 5 - a(1, 0) * 7. The unit
        // diagonal of L needs no division.
        float t = b[q - 1];
        b[q - 1] = b[r - 1];
        if (first > 0) {
            float sum = 0.0f;
            for (int k = first; k <= r - 1; ++k) sum += a(r - 1, k - 1) * b[k - 1];
            t = t - sum;
        } else if (t != 0.0f) {  // a non-number differs from 0 too
            first = r;
        }
        b[r - 1] = t;
    }
    // Runs upwards because row r needs the finished solution elements below it. The division
    // relies on a diagonal left by a factorisation that ran to its end.
    for (int r = n; r >= 1; --r) {
        float sum = 0.0f;
        for (int k = r + 1; k <= n; ++k) sum += a(r - 1, k - 1) * b[k - 1];
        b[r - 1] = (b[r - 1] - sum) / a(r - 1, r - 1);
    }
}

void Determinant_NxN_R(Matrix_View<float> a, int n, float& det)
{
    // The determinant of an empty matrix is 1; a negative n is treated the same way.
    if (n <= 0) {
        det = 1.0f;
        return;
    }
    if (Smaller_Than(a, n)) {
        det = 0.0f;
        Set_Math_Error(" Determinant_NxN_R: matrix smaller than the order n");
        return;
    }
    // Factorise works in place, so it gets a copy and the caller's matrix stays as it was.
    std::vector<float> w = Copy_Leading_Block(a, static_cast<std::size_t>(n));
    det = Determinant_Of_Copy(w, n);
}

void Determinant_NxN_C(Matrix_View<Complex> A, int n, float& det)
{
    if (n <= 0) {
        det = 1.0f;
        return;
    }
    if (Smaller_Than(A, n)) {
        det = 0.0f;
        Set_Math_Error(" Determinant_NxN_C: matrix smaller than the order n");
        return;
    }
    const int n2 = 2 * n;
    std::vector<float> r = Real_Embedding(A, n);
    // For the 1 x 1 matrix 3 + 4i the real form has determinant 9 + 16 = 25, so det is 25 and not
    // the magnitude 5.
    det = Determinant_Of_Copy(r, n2);
}

void Invert_Matrix_LU(Matrix_View<float> a, Matrix_Ref<float> b, bool& singular,
                      std::optional<std::span<int>> permutation)
{
    const int n = static_cast<int>(a.rows);
    if (Smaller_Than(a, n) || Smaller_Than(b, n) ||
        (permutation && permutation->size() < static_cast<std::size_t>(n))) {
        singular = true;
        Set_Math_Error(" Invert_Matrix_LU: matrix not square, or result or permutation smaller than its order");
        return;
    }
    // The copy is complete before anything is written to b, which is what lets b share the storage
    // of a.
    std::vector<float> w = Copy_Leading_Block(a, static_cast<std::size_t>(n));
    // The inversion needs the exchange record even when the caller does not ask for it. The
    // caller's copy is filled before the singular exits, so it is set on those paths too.
    std::vector<int> perm(static_cast<std::size_t>(n));
    float d = 1.0f;
    lu_kernels::Factorise(w.data(), n, n, d, singular, perm.data());
    if (permutation) std::copy(perm.begin(), perm.end(), permutation->begin());
    auto copy_work = [&]() {
        for (int j = 0; j < n; ++j)
            std::copy(w.data() + static_cast<std::size_t>(j) * n, w.data() + static_cast<std::size_t>(j + 1) * n, b.column(j));
    };
    if (singular) {
        copy_work();
        return;
    }
    // Catches matrices whose pivots all passed the floor but whose product is tiny. b then
    // receives the finished factors, not an inverse.
    if (std::fabs(Determinant_From_Factor(w.data(), n, n, d)) <= Determinant_Floor) {
        singular = true;
        copy_work();
        return;
    }
    // w is packed with n elements per column, while b keeps its own column stride, so b may be a
    // block of a larger matrix.
    lu_kernels::Invert_Factorised(w.data(), n, perm.data(), b.data, static_cast<std::ptrdiff_t>(b.ld));
}

}  // namespace halvane::mathgen
