// Evaluations per second of the peak shapes: pseudo-Voigt, axial-divergence profile, time of flight.
#include <benchmark/benchmark.h>

#include <array>

#include "refinement/engine/axial_divergence.h"
#include "refinement/engine/pseudo_voigt.h"
#include "refinement/engine/tof_peak_shapes.h"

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
BENCHMARK(BM_Axial_Asymmetry_PseudoVoigt)->Arg(60)->Arg(30)->Arg(10);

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

}  // namespace

BENCHMARK_MAIN();
