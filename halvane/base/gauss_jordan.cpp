// Gauss-Jordan inversion with complete pivoting of the general-mathematics module.
#include "halvane/base/gauss_jordan.h"

#include <cmath>
#include <vector>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

// Inverts the leading n x n block in place, with no second matrix. Step k brings the largest
// remaining element to (k, k) by a row and a column swap, eliminates with it, and overwrites row
// and column k with parts of the inverse. prow and pcol record the swaps, which are undone at the
// end in reverse order.
void Invert_Matrix_GaussJordan(Matrix_Ref<float> a_view, int n)
{
    if (n <= 0) return;
    if (Smaller_Than(a_view, n)) {
        Set_Math_Error(" Invert_Matrix_GaussJordan: matrix smaller than the order n");
        return;
    }
    auto a = [&a_view](int i, int j) -> float& { return a_view(i - 1, j - 1); };
    std::vector<int> prow(static_cast<std::size_t>(n) + 1);
    std::vector<int> pcol(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        float biga = 0.0f;
        for (int j = k; j <= n; ++j) {
            for (int i = k; i <= n; ++i) {
                // The negated test accepts the first element even when it is zero, so prow[k] and
                // pcol[k] are set in every step; of equal magnitudes the last one scanned wins.
                if (!(std::fabs(biga) - std::fabs(a(j, i)) > 0.0f)) {
                    biga = a(j, i);
                    prow[k] = j;
                    pcol[k] = i;
                }
            }
        }
        const int J = prow[k];
        if (J > k) {
            for (int c = 1; c <= n; ++c) {
                const float hold = a(k, c);
                a(k, c) = a(J, c);
                a(J, c) = -hold;
            }
        }
        const int I = pcol[k];
        if (I > k) {
            for (int r = 1; r <= n; ++r) {
                const float hold = a(r, k);
                a(r, k) = a(r, I);
                a(r, I) = -hold;
            }
        }
        for (int r = 1; r <= n; ++r)
            if (r != k) a(r, k) = a(r, k) / (-biga);
        for (int c = 1; c <= n; ++c) {
            if (c == k) continue;
            const float akc = a(k, c);
            for (int r = 1; r <= n; ++r)
                if (r != k) a(r, c) = a(r, k) * akc + a(r, c);
        }
        // Row k is divided only after the update above, which needs its undivided values: column k
        // already carries the factor -1/biga.
        for (int c = 1; c <= n; ++c)
            if (c != k) a(k, c) = a(k, c) / biga;
        a(k, k) = 1.0f / biga;
    }
    // A row swap of the matrix becomes a column swap of its inverse and the reverse; the minus
    // signs cancel those of the forward swaps.
    for (int K = n; K >= 1; --K) {
        const int J = prow[K];
        if (J > K) {
            for (int r = 1; r <= n; ++r) {
                const float hold = a(r, K);
                a(r, K) = -a(r, J);
                a(r, J) = hold;
            }
        }
        const int I = pcol[K];
        if (I > K) {
            for (int c = 1; c <= n; ++c) {
                const float hold = a(K, c);
                a(K, c) = -a(I, c);
                a(I, c) = hold;
            }
        }
    }
}

}  // namespace halvane::mathgen
