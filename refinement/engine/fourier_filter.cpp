// The low-pass Fourier filter on the split-radix transform.
#include "refinement/engine/fourier_filter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "halvane/base/fft.h"
#include "refinement/engine/messages.h"

namespace bremtok::engine {

// Smooths the first n samples in place. They go into a zero-filled complex buffer, are
// transformed, damped and transformed back, and the real parts overwrite y.
void Fourier_Filter(std::span<Real> y, Integer n, Real W, Real, Integer L)
{
    n = std::max<Integer>(n, 0);
    const double need = static_cast<double>(n) + 2.0 * static_cast<double>(W);
    // With n = 1000 and W = 64 the need is 1128, so M becomes 2048. The 2^40 bound ends the loop
    // for a huge or infinite W, and the length test then stops the run.
    std::int64_t M = 2;
    while (static_cast<double>(M) < need && M < (std::int64_t{1} << 40)) M *= 2;
    // The transform takes lengths up to 2^20.
    if (static_cast<std::int64_t>(L) < M || M > (std::int64_t{1} << 20) || y.size() < static_cast<std::size_t>(n))
        Error_Stop("=> Too many points for Fourier filtering!", true);
    std::vector<halvane::fft::Complex> c(static_cast<std::size_t>(M));
    for (Integer i = 0; i < n; ++i) c[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)];
    halvane::fft::Split_Radix_FFT(c);
    const double r = static_cast<double>(W) / static_cast<double>(M);
    for (std::int64_t k = 0; k < M; ++k) {
        // The factor reaches 0 at k = M/W: for M = 2048 and W = 64, from k = 32 on.
        const double f = std::max(0.0, 1.0 - static_cast<double>(k) * static_cast<double>(k) * r * r);
        c[static_cast<std::size_t>(k)] *= static_cast<float>(f);
    }
    halvane::fft::Split_Radix_FFT(c, "INV");
    for (Integer i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)].real();
}

}  // namespace bremtok::engine
