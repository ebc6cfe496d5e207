// Kernels of the symmetric eigenproblem: Householder tridiagonalisation, implicit-shift QL, sorting.
#include "halvane/base/eigen_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void QL_Implicit(float* d_data, float* e_data, int n, float* z_data, std::ptrdiff_t ldz, int zrows)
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
                Set_Math_Error(z_data ? " Too many iterations in TQLI2" : " Too many iterations in TQLI1");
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
                if (z_data) {
                    float* zi = z_data + (i - 1) * ldz;
                    float* zi1 = z_data + i * ldz;
                    for (int k = 0; k < zrows; ++k) {
                        f = zi1[k];
                        zi1[k] = s * zi[k] + c * f;
                        zi[k] = c * zi[k] - s * f;
                    }
                }
            }
            if (split) continue;
            d(l) = d(l) - p;
            e(l) = g;
            e(m) = 0.0f;
        }
    }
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

void Eigen_Symmetric_Vectors(float* z, int n, float* d, float* e)
{
    Eigen_Symmetric_Vectors_Plain(z, n, d, e);
}

}  // namespace halvane::mathgen::eigen_kernels
