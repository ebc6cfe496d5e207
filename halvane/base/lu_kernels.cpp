// Kernels of the LU routines: scaled partial-pivoting factorisation and inversion, plain and blocked.
#include "halvane/base/lu_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/kernel_clones.h"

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

// ---------------------------------------------------------------------------------------------
// Blocked forms. Every element receives the same multiplications and subtractions, in the same
// order, as in the plain loops above; only the order in which elements are visited changes, so
// that a panel of columns and the rows of a right-hand-side block stay in cache.

namespace {

// Eight floats; with the AVX2 clone one register, otherwise two SSE registers. The helpers are
// inlined into each clone, so the vector ABI note of GCC does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float v8f __attribute__((vector_size(32)));
typedef float v8f_u __attribute__((vector_size(32), aligned(4), may_alias));

[[gnu::always_inline]] inline v8f Load(const float* p) { return *reinterpret_cast<const v8f_u*>(p); }
[[gnu::always_inline]] inline void Store(float* p, v8f v) { *reinterpret_cast<v8f_u*>(p) = v; }
[[gnu::always_inline]] inline v8f Splat(float x) { return v8f{} + x; }

constexpr int Panel = 64;  // columns factorised together
constexpr int Lanes = 64;  // right-hand sides solved together by the inversion
constexpr int Lane_Vectors = Lanes / 8;

// a(i, c) -= a(i, j) * a(j, c) for rows i in [r0, n), columns c in [c0, c1), steps j in [j0, j1)
// taken in ascending order for every element; a(j, c) must be final for every j.
BREMTOK_CLONES
void Update_Block(float* a, std::ptrdiff_t ld, int r0, int n, int c0, int c1, int j0, int j1)
{
    int c = c0;
    for (; c + 4 <= c1; c += 4) {
        float* col[4] = {a + c * ld, a + (c + 1) * ld, a + (c + 2) * ld, a + (c + 3) * ld};
        int i = r0;
        for (; i + 16 <= n; i += 16) {
            v8f x[4][2];
            for (int t = 0; t < 4; ++t) {
                x[t][0] = Load(col[t] + i);
                x[t][1] = Load(col[t] + i + 8);
            }
            for (int j = j0; j < j1; ++j) {
                const float* lj = a + j * ld + i;
                const v8f l0 = Load(lj);
                const v8f l1 = Load(lj + 8);
                for (int t = 0; t < 4; ++t) {
                    const v8f u = Splat(col[t][j]);
                    x[t][0] = x[t][0] - l0 * u;
                    x[t][1] = x[t][1] - l1 * u;
                }
            }
            for (int t = 0; t < 4; ++t) {
                Store(col[t] + i, x[t][0]);
                Store(col[t] + i + 8, x[t][1]);
            }
        }
        for (; i < n; ++i) {
            for (int t = 0; t < 4; ++t) {
                float x = col[t][i];
                for (int j = j0; j < j1; ++j) x = x - a[i + j * ld] * col[t][j];
                col[t][i] = x;
            }
        }
    }
    for (; c < c1; ++c) {
        float* cc = a + c * ld;
        for (int j = j0; j < j1; ++j) {
            const float u = cc[j];
            const float* lj = a + j * ld;
            for (int i = r0; i < n; ++i) cc[i] = cc[i] - lj[i] * u;
        }
    }
}

// Forward and backward passes of one block of Lanes right-hand sides held row by row in y
// (y[r * Lanes + lane]); wt holds the factorised matrix transposed (row r of it at wt + r * n).
// The forward pass starts at row r0: the right-hand sides are zero above it.
BREMTOK_CLONES
void Solve_Block(const float* wt, int n, int r0, float* y)
{
    for (int r = r0; r < n; ++r) {
        const float* lr = wt + static_cast<std::ptrdiff_t>(r) * n;
        v8f acc[Lane_Vectors];
        for (int v = 0; v < Lane_Vectors; ++v) acc[v] = v8f{};
        for (int k = r0; k < r; ++k) {
            const v8f l = Splat(lr[k]);
            const float* yk = y + static_cast<std::ptrdiff_t>(k) * Lanes;
            for (int v = 0; v < Lane_Vectors; ++v) acc[v] = acc[v] + l * Load(yk + 8 * v);
        }
        float* yr = y + static_cast<std::ptrdiff_t>(r) * Lanes;
        for (int v = 0; v < Lane_Vectors; ++v) Store(yr + 8 * v, Load(yr + 8 * v) - acc[v]);
    }
    for (int r = n - 1; r >= 0; --r) {
        const float* ur = wt + static_cast<std::ptrdiff_t>(r) * n;
        v8f acc[Lane_Vectors];
        for (int v = 0; v < Lane_Vectors; ++v) acc[v] = v8f{};
        for (int k = r + 1; k < n; ++k) {
            const v8f u = Splat(ur[k]);
            const float* yk = y + static_cast<std::ptrdiff_t>(k) * Lanes;
            for (int v = 0; v < Lane_Vectors; ++v) acc[v] = acc[v] + u * Load(yk + 8 * v);
        }
        float* yr = y + static_cast<std::ptrdiff_t>(r) * Lanes;
        const v8f diag = Splat(ur[r]);
        for (int v = 0; v < Lane_Vectors; ++v) Store(yr + 8 * v, (Load(yr + 8 * v) - acc[v]) / diag);
    }
}

}  // namespace

void Factorise(float* a, int n, std::ptrdiff_t ld, float& d, bool& singular, int* perm_out)
{
    singular = false;
    d = 1.0f;
    if (perm_out)
        for (int j = 0; j < n; ++j) perm_out[j] = j + 1;
    std::vector<float> s;
    if (!Row_Scales(a, n, ld, s)) {
        singular = true;
        return;
    }
    auto A = [a, ld](int i, int j) -> float& { return a[i + j * ld]; };
    std::vector<int> piv(static_cast<std::size_t>(n));
    for (int k0 = 0; k0 < n; k0 += Panel) {
        const int k1 = std::min(n, k0 + Panel);
        // The panel, with its row exchanges applied to its own columns only.
        for (int j = k0; j < k1; ++j) {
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
                for (int k = k0; k < k1; ++k) std::swap(A(p, k), A(j, k));
                d = -d;
                s[p] = s[j];
            }
            piv[j] = p;
            if (std::fabs(A(j, j)) <= Floor) {
                A(j, j) = Floor;
                singular = true;
            }
            const float pivot = A(j, j);
            float* cj = a + j * ld;
            for (int i = j + 1; i < n; ++i) cj[i] = cj[i] / pivot;
            for (int k = j + 1; k < k1; ++k) {
                const float u = A(j, k);
                float* ck = a + k * ld;
                for (int i = j + 1; i < n; ++i) ck[i] = ck[i] - cj[i] * u;
            }
        }
        // The same exchanges on the columns left and right of the panel.
        for (int c = 0; c < n; ++c) {
            if (c == k0) {
                c = k1 - 1;
                continue;
            }
            float* cc = a + c * ld;
            for (int j = k0; j < k1; ++j)
                if (piv[j] != j) std::swap(cc[j], cc[piv[j]]);
        }
        if (k1 == n) break;
        // Rows of the panel in the columns to the right (a unit lower triangular solve), then
        // the rows below.
        for (int c = k1; c < n; ++c) {
            float* cc = a + c * ld;
            for (int j = k0; j < k1; ++j) {
                const float u = cc[j];
                const float* lj = a + j * ld;
                for (int i = j + 1; i < k1; ++i) cc[i] = cc[i] - lj[i] * u;
            }
        }
        Update_Block(a, ld, k1, n, k1, n, k0, k1);
    }
    if (perm_out)
        for (int j = 0; j < n; ++j) perm_out[j] = piv[j] + 1;
}

void Invert_Factorised(const float* w, int n, const int* perm, float* b, std::ptrdiff_t ldb)
{
    // Where the 1 of each identity column lands after the row exchanges: column order[r] has it
    // in row r. Solving the columns in that order lets each block skip the zero rows above it.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) order[r] = r;
    for (int j = 0; j < n; ++j) std::swap(order[j], order[perm[j] - 1]);
    std::vector<float> wt(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) wt[j + static_cast<std::size_t>(i) * n] = w[i + static_cast<std::size_t>(j) * n];
    std::vector<float> y(static_cast<std::size_t>(n) * Lanes);
    for (int r0 = 0; r0 < n; r0 += Lanes) {
        const int lanes = std::min(Lanes, n - r0);
        std::fill(y.begin(), y.end(), 0.0f);
        for (int l = 0; l < lanes; ++l) y[static_cast<std::size_t>(r0 + l) * Lanes + l] = 1.0f;
        Solve_Block(wt.data(), n, r0, y.data());
        for (int l = 0; l < lanes; ++l) {
            float* col = b + order[r0 + l] * ldb;
            for (int r = 0; r < n; ++r) col[r] = y[static_cast<std::size_t>(r) * Lanes + l];
        }
    }
}

}  // namespace halvane::mathgen::lu_kernels
