// The low-pass Fourier filter on the library's FFT (each direction scaled by 1/sqrt(M), the
// pair by 1/M).
#include "refinement/engine/cycle/fourier_filter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "halvane/base/fft.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

void Fourier_Filter(std::span<Real> y, Integer n, Real W, Real, Integer L)
{
    n = std::max<Integer>(n, 0);
    const Real sum = static_cast<Real>(n) + 2.0f * W;
    const double need = sum > 0.0f ? static_cast<double>(static_cast<std::int64_t>(sum)) : 0.0;
    std::int64_t m = 2;
    while (static_cast<double>(m) < need && m < (std::int64_t{1} << 40)) m *= 2;
    // The block, half the padded length, is kept to 2^20 points.
    if (static_cast<std::int64_t>(L) < m || m > (std::int64_t{1} << 21) || y.size() < static_cast<std::size_t>(m / 2))
        Error_Stop("=> Too many points for Fourier filtering!", true);
    // The block is the first half of the padded length: the data and a run of zeros about as
    // long as the window (the caller's n is twice its points).
    const std::int64_t M = m / 2;
    std::vector<halvane::fft::Complex> c(static_cast<std::size_t>(M));
    for (std::int64_t i = 0; i < std::min<std::int64_t>(n, M); ++i) c[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)];
    const int shape[1] = {static_cast<int>(M)};
    halvane::fft::FFT_ND(c, shape);
    // w_0 = 1, w_j = max(0, 1 - (W/m)^2 j^2) below M/2 (zero on from the first j whose previous
    // factor over M fell to 1e-8), w_{M/2} = max(0, 1 - W^2/4): symmetric in +-j.
    const Real cw = (W / static_cast<Real>(m)) * (W / static_cast<Real>(m));
    std::vector<double> w(static_cast<std::size_t>(M / 2 + 1), 0.0);
    w[0] = 1.0;
    Real f = 1.0f;
    for (std::int64_t j = 1; j < M / 2; ++j) {
        if (std::abs(f) <= 1.0e-8f) break;
        f = std::max(0.0f, (1.0f - cw * static_cast<Real>(j) * static_cast<Real>(j)) / static_cast<Real>(M));
        w[static_cast<std::size_t>(j)] = static_cast<double>(f) * static_cast<double>(M);
    }
    if (M >= 2) w[static_cast<std::size_t>(M / 2)] = std::max(0.0, 1.0 - 0.25 * static_cast<double>(W) * W);
    for (std::int64_t k = 0; k < M; ++k) c[static_cast<std::size_t>(k)] *= static_cast<float>(w[static_cast<std::size_t>(std::min(k, M - k))]);
    halvane::fft::FFT_ND(c, shape, std::nullopt, true);
    // One half of the filtered block: the caller doubles it.
    for (std::int64_t i = 0; i < M; ++i) y[static_cast<std::size_t>(i)] = 0.5f * c[static_cast<std::size_t>(i)].real();
}

}  // namespace bremtok::engine
