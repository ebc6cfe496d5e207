// Convolution of two sampled real functions by FFT, normalised to unit area (profile shapes).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace halvane::fft {

// The sampling grid of Convolution_FFT: np points from xmin to xmax.
struct Sampling_Grid_Type {
    int np = 0;
    float xmin = 0.0f;
    float xmax = 0.0f;
};

namespace detail {
// The transform-multiply-normalise steps on the samples f(x_i), g(x_i) in grid order.
std::vector<float> Convolve_Samples(std::span<const float> fs, std::span<const float> gs, float h);
// The same on the window grid x, with the result resampled onto n points of the window.
std::vector<float> Convolve_Window_Samples(std::span<const float> fs, std::span<const float> gs,
                                           std::span<const float> x, float h, float w, int n);
// Smallest 2^k, 1 <= k <= 20, not below n (2^20 when n is larger).
int Window_Points(int n);
bool Is_Power_Of_Two_Length(int n);
}  // namespace detail

// The convolution of f (the kernel, centred at the middle of the grid) with g on grid.np points
// from grid.xmin to grid.xmax, normalised so that h times the sum of the result is 1 (h the
// step). f(x, pf) and g(x, pg) return floats; at every abscissa f is called before g, the
// abscissae in increasing order, each once. The result r(i), i >= 2 (counted from 1),
// approximates the convolution at the abscissa of sample i - 1. A sample count that is not a
// power of two from 2 to 2^20 is refused: an empty result (and status 1 when a status is given).
template <class F, class PF, class G, class PG>
std::vector<float> Convolution_FFT(F&& f, const PF& pf, G&& g, const PG& pg, const Sampling_Grid_Type& grid,
                                   int* status = nullptr)
{
    if (!detail::Is_Power_Of_Two_Length(grid.np)) {
        if (status) *status = 1;
        return {};
    }
    const int n = grid.np;
    const float h = (grid.xmax - grid.xmin) / static_cast<float>(n - 1);
    std::vector<float> fs(n), gs(n);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) * h + grid.xmin;
        fs[i] = f(x, pf);
        gs[i] = g(x, pg);
    }
    if (status) *status = 0;
    return detail::Convolve_Samples(fs, gs, h);
}

// The convolution on a window symmetric about 0 of half-width w = pf[0] q, sampled on the
// smallest power of two m >= n of points (at most 2^20) and interpolated linearly onto n
// points from -w to +w (taken as they are when m = n). An n below 1 or an empty pf is refused:
// an empty result (and status 1 when a status is given).
template <class F, class G, class PG>
std::vector<float> Convolution_FFT_Window(F&& f, std::span<const float> pf, G&& g, const PG& pg, float q, int n,
                                          int* status = nullptr)
{
    if (n < 1 || pf.empty()) {
        if (status) *status = 1;
        return {};
    }
    const int m = detail::Window_Points(n);
    const float w = pf[0] * q;
    const float h = 2.0f * w / static_cast<float>(m - 1);
    std::vector<float> x(m), fs(m), gs(m);
    for (int k = 0; k < m; ++k) {
        x[k] = static_cast<float>(k) * h - w;
        fs[k] = f(x[k], pf);
        gs[k] = g(x[k], pg);
    }
    if (status) *status = 0;
    return detail::Convolve_Window_Samples(fs, gs, x, h, w, n);
}

}  // namespace halvane::fft
