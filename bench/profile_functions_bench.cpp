// Evaluations per second of the peak shapes: pseudo-Voigt, axial-divergence profile, time of flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "halvane/fitting/tof/tof_profiles.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"
#include "bench/benchmark_main.h"

namespace engine = bremtok::engine;

namespace {

void BM_PV_Unit_Area(benchmark::State& state)
{
    float x = 0.0f, sum = 0.0f;
    for (auto _ : state) {
        sum += engine::PV_Unit_Area(0.4f, x);
        x = x < 25.0f ? x + 0.01f : 0.0f;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PV_Unit_Area);

// One point of a peak at 2theta0 (argument, degrees) with S_L = 0.02, D_L = 0.03, H = 0.05: the
// rule grows from 60 points at 60 degrees to 600 at 10.
void BM_Axial_Asymmetry_PseudoVoigt(benchmark::State& state)
{
    const float x0 = static_cast<float>(state.range(0));
    float d = -0.3f, out[6];
    for (auto _ : state) {
        engine::Axial_Asymmetry_PseudoVoigt(0.3f, 0.05f, 0.02f, 0.03f, x0 + d, x0, out[0], out[1], out[2], out[3],
                                            out[4], out[5], true, false);
        benchmark::DoNotOptimize(out);
        d = d < 0.2f ? d + 0.001f : -0.3f;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = engine::Asym_Cache.points;
}
BENCHMARK(BM_Axial_Asymmetry_PseudoVoigt)->Arg(150)->Arg(60)->Arg(30)->Arg(10);

// The same points eight at a time (a window's inside points in lanes); items are points.
void BM_Axial_Asymmetry_PseudoVoigt_Points(benchmark::State& state)
{
    const float x0 = static_cast<float>(state.range(0));
    float d = -0.3f, x[8];
    engine::Axial_Point_Terms out[8];
    for (auto _ : state) {
        for (float& v : x) {
            v = x0 + d;
            d = d < 0.2f ? d + 0.001f : -0.3f;
        }
        engine::Axial_Asymmetry_PseudoVoigt_Points(0.3f, 0.05f, 0.02f, 0.03f, x, 8, x0, false, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(8 * state.iterations());
    state.counters["points"] = engine::Asym_Cache.points;
}
BENCHMARK(BM_Axial_Asymmetry_PseudoVoigt_Points)->Arg(150)->Arg(60)->Arg(30)->Arg(10);

void BM_Tof_Back_To_Back(benchmark::State& state)
{
    const bool lorentz = state.range(0) != 0;
    float d = -30.0f, v = 0.0f;
    std::array<float, 6> D{};
    for (auto _ : state) {
        engine::Tof_Back_To_Back(d, 0.5f, 0.05f, 6.0f, 0.3f, lorentz, v, &D);
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(D);
        d = d < 150.0f ? d + 0.1f : -30.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Tof_Back_To_Back)->Arg(0)->Arg(1);

// The arguments the Lorentzian part of the time-of-flight profile gives: both sides of |z| = 10
// and 20, near and off the negative real axis.
std::vector<std::complex<double>> E1_Arguments()
{
    std::vector<std::complex<double>> z;
    for (double re = -60.0; re <= 60.0; re += 1.7)
        for (double im : {0.05, 0.8, 3.0, 9.0, 25.0}) z.emplace_back(re, im);
    return z;
}

// The former evaluation, kept as the reference: the series with |.| tests below |z| = 10 (20 on
// the negative side), beyond it the continued fraction summed backwards over a fixed 120 terms.
std::complex<double> Reference_Exp_E1(std::complex<double> z)
{
    const double a = z.real(), b = z.imag(), r = std::hypot(a, b);
    if (r <= 10.0 || (a <= 0.0 && r < 20.0)) {
        std::complex<double> s = 1.0, c = 1.0;
        for (int k = 1; k <= 150; ++k) {
            const double k1 = k + 1.0;
            c = -c * static_cast<double>(k) * z / (k1 * k1);
            s += c;
            if (std::abs(c) <= 1e-15 * std::abs(s)) break;
        }
        return std::exp(z) * (-0.5772156649015328 - std::log(z) + z * s);
    }
    std::complex<double> t = 0.0;
    for (int k = 120; k >= 1; --k) t = double(k) / (1.0 + double(k) / (z + t));
    return 1.0 / (z + t);
}

void BM_Complex_Exp_E1(benchmark::State& state)
{
    const auto z = E1_Arguments();
    std::complex<double> sum = 0.0;
    double worst = 0.0;
    for (const auto& v : z)
        worst = std::max(worst, std::abs(halvane::tof::Exp_E1_Complex(v) - Reference_Exp_E1(v)) / std::abs(Reference_Exp_E1(v)));
    for (auto _ : state)
        for (const auto& v : z) sum += halvane::tof::Exp_E1_Complex(v);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
    state.counters["rel_diff_to_reference"] = worst;
}
BENCHMARK(BM_Complex_Exp_E1);

void BM_Reference_Complex_Exp_E1(benchmark::State& state)
{
    const auto z = E1_Arguments();
    std::complex<double> sum = 0.0;
    for (auto _ : state)
        for (const auto& v : z) sum += Reference_Exp_E1(v);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
}
BENCHMARK(BM_Reference_Complex_Exp_E1);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
