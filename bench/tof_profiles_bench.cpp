// The library's back-to-back exponential pseudo-Voigt over a 6000-point time-of-flight pattern,
// with and without derivatives and its Lorentzian part, beside a direct evaluation of the same
// Gaussian part with std::exp and std::erfc (the peer):
//   bench/interleaved_best.sh tof_profiles_bench . BM_B2B_PseudoVoigt/0/0 BM_Direct_Exp_Erfc
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "halvane/fitting/tof/tof_profiles.h"
#include "bench/benchmark_main.h"

namespace tof = halvane::tof;

namespace {

// A peak of FWHM 6 (time units) sampled 6000 times from 30 before to 150 after its centre.
std::vector<float> Points()
{
    std::vector<float> x(6000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = -30.0f + 0.03f * static_cast<float>(i);
    return x;
}

constexpr float Alpha = 0.5f, Beta = 0.05f, H = 6.0f, Eta = 0.3f;

// Arguments: derivatives (0/1), Lorentzian part (0/1).
void BM_B2B_PseudoVoigt(benchmark::State& state)
{
    const std::vector<float> x = Points();
    const bool derivatives = state.range(0) != 0;
    tof::Use_Lorentzian = state.range(1) != 0;
    std::array<float, 6> d{};
    for (auto _ : state) {
        float sum = 0.0f, v = 0.0f;
        for (float t : x) {
            if (derivatives) {
                tof::Back_To_Back_Exp_PseudoVoigt(t, Alpha, Beta, H, Eta, v, d);
                sum += d[0];
            } else {
                tof::Back_To_Back_Exp_PseudoVoigt(t, Alpha, Beta, H, Eta, v);
            }
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    tof::Use_Lorentzian = false;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(x.size()));
}
BENCHMARK(BM_B2B_PseudoVoigt)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// The same Gaussian part, N (exp(u) erfc(y) + exp(v) erfc(w)), by the standard library, from the
// same per-point arguments (a fit changes them between calls).
[[gnu::noinline]] float Direct_Gauss(float x, float alpha, float beta, float h)
{
    const double a = alpha, b = beta, s2 = 0.18033688011112042 * h * h, S = std::sqrt(2.0 * s2);
    const double n = 0.5 * a * b / (a + b);
    const double u = 0.5 * a * (a * s2 + 2.0 * x), v = 0.5 * b * (b * s2 - 2.0 * x);
    return static_cast<float>(n * (std::exp(u) * std::erfc((a * s2 + x) / S) + std::exp(v) * std::erfc((b * s2 - x) / S)));
}

void BM_Direct_Exp_Erfc(benchmark::State& state)
{
    const std::vector<float> x = Points();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : x) sum += Direct_Gauss(t, Alpha, Beta, H);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(x.size()));
}
BENCHMARK(BM_Direct_Exp_Erfc);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
