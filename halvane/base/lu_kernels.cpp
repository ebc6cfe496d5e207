// Kernels of the LU routines: scaled partial-pivoting factorisation and inversion, plain and blocked.
#include "halvane/base/lu_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvane::mathgen::lu_kernels {

namespace {

constexpr float Floor = 1.0e-7f;

// Row scales 1 / max |a(i, j)|; false when a row's largest element is at most the floor.
bool Row_Scales(const float* a, int n, std::ptrdiff_t ld, std::vector<float>& s)
{
    s.assign(static_cast<std::size_t>(n), 0.0f);
    for (int j = 0; j < n; ++j) {
        const float* col = a + j * ld;
        for (int i = 0; i < n; ++i) s[i] = std::max(s[i], std::fabs(col[i]));
    }
    for (int i = 0; i < n; ++i)
        if (std::fabs(s[i]) <= Floor) return false;
    for (int i = 0; i < n; ++i) s[i] = 1.0f / s[i];
    return true;
}

// One column's solve with the identity column c, as LU_Back_Substitution: forward pass with the
// row exchanges and the skip of leading zeros, then the backward pass.
void Solve_Unit_Column(const float* w, int n, const int* perm, int c, float* b)
{
    auto A = [w, n](int r, int k) { return w[(r - 1) + static_cast<std::ptrdiff_t>(k - 1) * n]; };
    std::fill(b, b + n, 0.0f);
    b[c] = 1.0f;
    int first = 0;
    for (int r = 1; r <= n; ++r) {
        const int q = perm[r - 1];
        float t = b[q - 1];
        b[q - 1] = b[r - 1];
        if (first > 0) {
            float sum = 0.0f;
            for (int k = first; k <= r - 1; ++k) sum += A(r, k) * b[k - 1];
            t = t - sum;
        } else if (t != 0.0f) {
            first = r;
        }
        b[r - 1] = t;
    }
    for (int r = n; r >= 1; --r) {
        float sum = 0.0f;
        for (int k = r + 1; k <= n; ++k) sum += A(r, k) * b[k - 1];
        b[r - 1] = (b[r - 1] - sum) / A(r, r);
    }
}

}  // namespace

void Factorise_Unblocked(float* a, int n, std::ptrdiff_t ld, float& d, bool& singular, int* perm)
{
    singular = false;
    d = 1.0f;
    if (perm)
        for (int j = 0; j < n; ++j) perm[j] = j + 1;
    std::vector<float> s;
    if (!Row_Scales(a, n, ld, s)) {
        singular = true;
        return;
    }
    auto A = [a, ld](int i, int j) -> float& { return a[i + j * ld]; };
    for (int j = 0; j < n; ++j) {
        int p = j;
        float big = s[j] * std::fabs(A(j, j));
        for (int i = j + 1; i < n; ++i) {
            const float v = s[i] * std::fabs(A(i, j));
            if (v > big) {
                big = v;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 0; k < n; ++k) std::swap(A(p, k), A(j, k));
            d = -d;
            s[p] = s[j];
        }
        if (perm) perm[j] = p + 1;
        if (std::fabs(A(j, j)) <= Floor) {
            A(j, j) = Floor;
            singular = true;
        }
        const float pivot = A(j, j);
        for (int i = j + 1; i < n; ++i) A(i, j) = A(i, j) / pivot;
        for (int k = j + 1; k < n; ++k) {
            const float u = A(j, k);
            float* ck = a + k * ld;
            const float* cj = a + j * ld;
            for (int i = j + 1; i < n; ++i) ck[i] = ck[i] - cj[i] * u;
        }
    }
}

void Invert_Factorised_Unblocked(const float* w, int n, const int* perm, float* b, std::ptrdiff_t ldb)
{
    for (int c = 0; c < n; ++c) Solve_Unit_Column(w, n, perm, c, b + c * ldb);
}

void Factorise(float* a, int n, std::ptrdiff_t ld, float& d, bool& singular, int* perm)
{
    Factorise_Unblocked(a, n, ld, d, singular, perm);
}

void Invert_Factorised(const float* w, int n, const int* perm, float* b, std::ptrdiff_t ldb)
{
    Invert_Factorised_Unblocked(w, n, perm, b, ldb);
}

}  // namespace halvane::mathgen::lu_kernels
