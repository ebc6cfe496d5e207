// Kernels of the symmetric eigenproblem: Householder tridiagonalisation, implicit-shift QL, sorting.
#include "halvane/base/eigen_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/kernel_clones.h"
#include "halvane/base/math_state.h"

namespace halvane::mathgen::eigen_kernels {

namespace {

constexpr float Zero_Test = 1.0e-12f;
constexpr int Max_QL_Steps = 40;

// sign(p, q) with a negative zero q counting as positive.
inline float Sign(float p, float q) { return q >= 0.0f ? std::fabs(p) : -std::fabs(p); }

}  // namespace

void Tridiagonalize(float* a_data, int n, std::ptrdiff_t ld, float* d_data, float* e_data, bool vectors)
{
    auto a = [a_data, ld](int i, int j) -> float& { return a_data[(i - 1) + (j - 1) * ld]; };
    auto d = [d_data](int i) -> float& { return d_data[i - 1]; };
    auto e = [e_data](int i) -> float& { return e_data[i - 1]; };

    for (int i = n; i >= 2; --i) {
        const int l = i - 1;
        float h = 0.0f;
        if (l > 1) {
            float scale = 0.0f;
            for (int k = 1; k <= l; ++k) scale += std::fabs(a(i, k));
            if (std::fabs(scale) <= Zero_Test) {
                e(i) = a(i, l);
            } else {
                for (int k = 1; k <= l; ++k) {
                    a(i, k) = a(i, k) / scale;
                    h += a(i, k) * a(i, k);
                }
                float f = a(i, l);
                float g = -Sign(std::sqrt(h), f);
                e(i) = scale * g;
                h = h - f * g;
                a(i, l) = f - g;
                f = 0.0f;
                for (int j = 1; j <= l; ++j) {
                    if (vectors) a(j, i) = a(i, j) / h;
                    g = 0.0f;
                    for (int k = 1; k <= j; ++k) g += a(j, k) * a(i, k);
                    for (int k = j + 1; k <= l; ++k) g += a(k, j) * a(i, k);
                    e(j) = g / h;
                    f += e(j) * a(i, j);
                }
                const float hh = f / (h + h);
                for (int j = 1; j <= l; ++j) {
                    f = a(i, j);
                    g = e(j) - hh * f;
                    e(j) = g;
                    for (int k = 1; k <= j; ++k) a(j, k) = a(j, k) - f * e(k) - g * a(i, k);
                }
            }
        } else {
            e(i) = a(i, l);
        }
        d(i) = h;
    }
    if (!vectors) {
        e(1) = 0.0f;
        for (int i = 1; i <= n; ++i) d(i) = a(i, i);
        return;
    }
    d(1) = 0.0f;
    e(1) = 0.0f;
    for (int i = 1; i <= n; ++i) {
        const int l = i - 1;
        if (std::fabs(d(i)) > Zero_Test) {
            for (int j = 1; j <= l; ++j) {
                float g = 0.0f;
                for (int k = 1; k <= l; ++k) g += a(i, k) * a(k, j);
                for (int k = 1; k <= l; ++k) a(k, j) = a(k, j) - g * a(k, i);
            }
        }
        d(i) = a(i, i);
        a(i, i) = 1.0f;
        for (int j = 1; j <= l; ++j) {
            a(i, j) = 0.0f;
            a(j, i) = 0.0f;
        }
    }
}

namespace {

// The QL iteration on (d, e); rotate(i, c, s) is called for every rotation of columns i and i+1
// (0-based i) of the eigenvector matrix, in order. with_vectors picks the TQLI2 message.
template <class Rotate>
void QL_Steps(float* d_data, float* e_data, int n, bool with_vectors, Rotate&& rotate)
{
    auto d = [d_data](int i) -> float& { return d_data[i - 1]; };
    auto e = [e_data](int i) -> float& { return e_data[i - 1]; };

    Clear_Math_Error();
    for (int i = 2; i <= n; ++i) e(i - 1) = e(i);
    e(n) = 0.0f;
    for (int l = 1; l <= n; ++l) {
        int iter = 0;
        for (;;) {
            int m = l;
            for (; m <= n - 1; ++m) {
                const float dd = std::fabs(d(m)) + std::fabs(d(m + 1));
                if (std::fabs((std::fabs(e(m)) + dd) - dd) <= Zero_Test) break;
            }
            if (m == l) break;
            if (iter == Max_QL_Steps) {
                Set_Math_Error(with_vectors ? " Too many iterations in TQLI2" : " Too many iterations in TQLI1");
                break;
            }
            ++iter;
            float g = (d(l + 1) - d(l)) / (2.0f * e(l));
            float r = std::sqrt(g * g + 1.0f);
            g = d(m) - d(l) + e(l) / (g + (g < 0.0f ? -r : r));
            float s = 1.0f;
            float c = 1.0f;
            float p = 0.0f;
            bool split = false;
            for (int i = m - 1; i >= l; --i) {
                float f = s * e(i);
                const float b = c * e(i);
                r = std::sqrt(f * f + g * g);
                e(i + 1) = r;
                if (std::fabs(r) <= Zero_Test) {
                    d(i + 1) = d(i + 1) - p;
                    e(m) = 0.0f;
                    split = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d(i + 1) - p;
                r = (d(i) - g) * s + 2.0f * c * b;
                p = s * r;
                d(i + 1) = g + p;
                g = c * r - b;
                rotate(i - 1, c, s);
            }
            if (split) continue;
            d(l) = d(l) - p;
            e(l) = g;
            e(m) = 0.0f;
        }
    }
}

}  // namespace

void QL_Implicit(float* d, float* e, int n, float* z, std::ptrdiff_t ldz, int zrows)
{
    QL_Steps(d, e, n, z != nullptr, [z, ldz, zrows](int i, float c, float s) {
        if (!z) return;
        float* zi = z + i * ldz;
        float* zi1 = z + (i + 1) * ldz;
        for (int k = 0; k < zrows; ++k) {
            const float f = zi1[k];
            zi1[k] = s * zi[k] + c * f;
            zi[k] = c * zi[k] - s * f;
        }
    });
}

void Sort_Descending(float* d, int n, float* v, std::ptrdiff_t ldv, int vrows)
{
    for (int i = 0; i < n - 1; ++i) {
        float p = d[i];
        int k = i;
        for (int j = i + 1; j < n; ++j) {
            if (d[j] >= p) {
                k = j;
                p = d[j];
            }
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            if (v) std::swap_ranges(v + i * ldv, v + i * ldv + vrows, v + k * ldv);
        }
    }
}

void Eigen_Symmetric_Vectors_Plain(float* z, int n, float* d, float* e)
{
    Tridiagonalize(z, n, n, d, e, true);
    QL_Implicit(d, e, n, z, n, n);
}

// ---------------------------------------------------------------------------------------------
// The fast form. The reduction and the accumulation work on the transpose of the matrix, so that
// the rows of the lower triangle they sweep are contiguous; the QL rotations are recorded and
// applied to blocks of rows of the eigenvector matrix. Every element receives the same operations
// in the same order as in the plain loops.

namespace {

#pragma GCC diagnostic ignored "-Wpsabi"
typedef float v8f __attribute__((vector_size(32)));
typedef float v8f_u __attribute__((vector_size(32), aligned(4), may_alias));
[[gnu::always_inline]] inline v8f Load(const float* p) { return *reinterpret_cast<const v8f_u*>(p); }
[[gnu::always_inline]] inline void Store(float* p, v8f v) { *reinterpret_cast<v8f_u*>(p) = v; }
[[gnu::always_inline]] inline v8f Splat(float x) { return v8f{} + x; }

// y(k) = y(k) + x(k) * a
BREMTOK_CLONES
void Add_Multiple(float* y, const float* x, float a, int len)
{
    const v8f av = Splat(a);
    int k = 0;
    for (; k + 8 <= len; k += 8) Store(y + k, Load(y + k) + Load(x + k) * av);
    for (; k < len; ++k) y[k] = y[k] + x[k] * a;
}

// y(k) = y(k) - x(k) * a
BREMTOK_CLONES
void Sub_Multiple(float* y, const float* x, float a, int len)
{
    const v8f av = Splat(a);
    int k = 0;
    for (; k + 8 <= len; k += 8) Store(y + k, Load(y + k) - Load(x + k) * av);
    for (; k < len; ++k) y[k] = y[k] - x[k] * a;
}

// row(k) = row(k) - f e(k) - g u(k): the rank-two update of one row.
BREMTOK_CLONES
void Rank_Two_Row(float* row, float f, const float* e, float g, const float* u, int len)
{
    const v8f fv = Splat(f);
    const v8f gv = Splat(g);
    int k = 0;
    for (; k + 8 <= len; k += 8) Store(row + k, (Load(row + k) - fv * Load(e + k)) - gv * Load(u + k));
    for (; k < len; ++k) row[k] = row[k] - f * e[k] - g * u[k];
}

// out(j, i) = in(i, j) for n x n column-major matrices, by tiles.
void Transpose(const float* in, float* out, int n)
{
    constexpr int T = 32;
    for (int j0 = 0; j0 < n; j0 += T)
        for (int i0 = 0; i0 < n; i0 += T)
            for (int j = j0; j < std::min(n, j0 + T); ++j)
                for (int i = i0; i < std::min(n, i0 + T); ++i)
                    out[j + static_cast<std::size_t>(i) * n] = in[i + static_cast<std::size_t>(j) * n];
}

// Householder reduction with vectors, on t = a transposed: row i of a is t + i n.
void Reduce_Rows(float* t, int n, float* d, float* e)
{
    auto R = [t, n](int i) { return t + static_cast<std::ptrdiff_t>(i) * n; };
    std::vector<float> G(static_cast<std::size_t>(n));
    for (int i = n - 1; i >= 1; --i) {
        float* u = R(i);
        const int len = i;  // elements of row i left of the diagonal
        float h = 0.0f;
        if (len > 1) {
            float scale = 0.0f;
            for (int k = 0; k < len; ++k) scale += std::fabs(u[k]);
            if (std::fabs(scale) <= Zero_Test) {
                e[i] = u[len - 1];
            } else {
                for (int k = 0; k < len; ++k) {
                    u[k] = u[k] / scale;
                    h += u[k] * u[k];
                }
                float f = u[len - 1];
                const float g = -Sign(std::sqrt(h), f);
                e[i] = scale * g;
                h = h - f * g;
                u[len - 1] = f - g;
                for (int j = 0; j < len; ++j) R(j)[i] = u[j] / h;
                // G(j) = sum over k <= j of a(j, k) u(k), then the terms a(k, j) u(k) of the rows
                // k > j in ascending order: eight rows' sums run side by side.
                int j0 = 0;
                for (; j0 + 8 <= len; j0 += 8) {
                    float acc[8] = {};
                    const float* rows[8];
                    for (int q = 0; q < 8; ++q) rows[q] = R(j0 + q);
                    for (int k = 0; k <= j0; ++k) {
                        const float uk = u[k];
#pragma GCC unroll 8
                        for (int q = 0; q < 8; ++q) acc[q] += rows[q][k] * uk;
                    }
                    for (int q = 1; q < 8; ++q)
                        for (int k = j0 + 1; k <= j0 + q; ++k) acc[q] += rows[q][k] * u[k];
                    for (int q = 0; q < 8; ++q) G[j0 + q] = acc[q];
                }
                for (; j0 < len; ++j0) {
                    const float* rj = R(j0);
                    float acc = 0.0f;
                    for (int k = 0; k <= j0; ++k) acc += rj[k] * u[k];
                    G[j0] = acc;
                }
                for (int m = 1; m < len; ++m) Add_Multiple(G.data(), R(m), u[m], m);
                f = 0.0f;
                for (int j = 0; j < len; ++j) {
                    e[j] = G[j] / h;
                    f += e[j] * u[j];
                }
                const float hh = f / (h + h);
                for (int j = 0; j < len; ++j) e[j] = e[j] - hh * u[j];
                for (int j = 0; j < len; ++j) Rank_Two_Row(R(j), u[j], e, e[j], u, j + 1);
            }
        } else {
            e[i] = u[len - 1];
        }
        d[i] = h;
    }
    d[0] = 0.0f;
    e[0] = 0.0f;
    std::vector<float> g(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (std::fabs(d[i]) > Zero_Test) {
            const float* ai = R(i);
            std::fill(g.begin(), g.begin() + i, 0.0f);
            for (int k = 0; k < i; ++k) Add_Multiple(g.data(), R(k), ai[k], i);
            for (int k = 0; k < i; ++k) Sub_Multiple(R(k), g.data(), R(k)[i], i);
        }
        d[i] = R(i)[i];
        R(i)[i] = 1.0f;
        for (int j = 0; j < i; ++j) {
            R(i)[j] = 0.0f;
            R(j)[i] = 0.0f;
        }
    }
}

struct Rotation {
    int i;
    float c, s;
};

// Applies the recorded rotations, in order, to z (n x n) one block of rows at a time. A QL step
// rotates the column pairs (i, i+1), (i-1, i), ... in turn: along such a run the shared column is
// kept in registers instead of being stored and loaded again.
BREMTOK_CLONES
void Apply_Rotations(float* z, int n, const std::vector<Rotation>& rot)
{
    constexpr int Rows = 32;
    constexpr int V = Rows / 8;
    int r0 = 0;
    for (; r0 + Rows <= n; r0 += Rows) {
        std::size_t q = 0;
        while (q < rot.size()) {
            float* top = z + static_cast<std::ptrdiff_t>(rot[q].i + 1) * n + r0;
            v8f hi[V];
            for (int v = 0; v < V; ++v) hi[v] = Load(top + 8 * v);
            std::size_t r = q;
            for (;;) {
                float* zi = z + static_cast<std::ptrdiff_t>(rot[r].i) * n + r0;
                float* zi1 = zi + n;
                const v8f c = Splat(rot[r].c);
                const v8f s = Splat(rot[r].s);
                // The columns a run visits lie a whole column apart: fetch a few ahead.
                if (r + 8 < rot.size()) {
                    const float* ahead = z + static_cast<std::ptrdiff_t>(rot[r + 8].i) * n + r0;
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead + 16);
                }
                for (int v = 0; v < V; ++v) {
                    const v8f x = Load(zi + 8 * v);
                    const v8f f = hi[v];
                    Store(zi1 + 8 * v, s * x + c * f);
                    hi[v] = c * x - s * f;
                }
                const bool run_goes_on = r + 1 < rot.size() && rot[r + 1].i == rot[r].i - 1;
                if (!run_goes_on) {
                    for (int v = 0; v < V; ++v) Store(zi + 8 * v, hi[v]);
                    break;
                }
                ++r;
            }
            q = r + 1;
        }
    }
    if (r0 < n) {
        for (const Rotation& q : rot) {
            float* zi = z + static_cast<std::ptrdiff_t>(q.i) * n;
            float* zi1 = zi + n;
            for (int k = r0; k < n; ++k) {
                const float f = zi1[k];
                zi1[k] = q.s * zi[k] + q.c * f;
                zi[k] = q.c * zi[k] - q.s * f;
            }
        }
    }
}

}  // namespace

void Eigen_Symmetric_Vectors(float* z, int n, float* d, float* e)
{
    std::vector<float> t(static_cast<std::size_t>(n) * n);
    Transpose(z, t.data(), n);
    Reduce_Rows(t.data(), n, d, e);
    Transpose(t.data(), z, n);
    t = std::vector<float>();
    std::vector<Rotation> rot;
    constexpr std::size_t Batch = 1 << 18;
    rot.reserve(Batch);
    QL_Steps(d, e, n, true, [&](int i, float c, float s) {
        rot.push_back({i, c, s});
        if (rot.size() == Batch) {
            Apply_Rotations(z, n, rot);
            rot.clear();
        }
    });
    Apply_Rotations(z, n, rot);
}

}  // namespace halvane::mathgen::eigen_kernels
