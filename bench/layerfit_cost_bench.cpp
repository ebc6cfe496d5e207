// The cost function of the stacking-fault refinement beside the engine call it wraps: B1 one
// GOSPEC of the ordered hcp model over 6001 points (10-70 by 0.01 degrees, pseudo-Voigt), the
// spectrum recalculated as when a structural parameter is refined; B2 the same GOSPEC with the
// spectrum kept (broadening only, a scale or profile fit); B3 the cost function's own work at
// one evaluation with the engine steps left out: the bookkeeping, the values into the engine,
// the spline shift of the aberrations, the profile with six Chebyshev terms and one background
// pattern, two excluded regions and the residuals.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/benchmark_main.h"
#include "halvane/patterns/diffraction_pattern.h"
#include "stacking/broadening.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/refinement.h"
#include "stacking/stacking_model.h"
#include "stacking/stacking_model_builders.h"

namespace {

namespace st = bremtok::stacking;
namespace lf = bremtok::layerfit;
namespace hp = halvane::patterns;
namespace models = bremtok_test::stacking_models;

constexpr double NI[9] = {12.8375998, 3.87849998, 7.29199982, 0.256500006, 4.44379997, 12.1763, 2.38000011, 66.3421021,
                          1.03410006};
constexpr int N = 6001;

bool Build()
{
    std::string console;
    if (!models::Build_Hcp_Model(NI, 10, "6/MMM", 10.0, 70.0, 0.01, console)) {
        std::fprintf(stderr, "%s", console.c_str());
        return false;
    }
    st::Stacking_Model& m = st::Model();
    m.broadening = st::BROADEN_PSEUDO_VOIGT;
    m.pv_u = 0.02, m.pv_v = -0.01, m.pv_w = 0.005;
    m.pv_x = 0.03f, m.pv_dg = 900.0f, m.pv_dl = 700.0f;
    return true;
}

void BM_Gospec(benchmark::State& state)
{
    if (!Build()) return state.SkipWithError("model refused");
    st::Stacking_Model& m = st::Model();
    bool ok = true;
    m.n_cost_evals = 0;
    st::GOSPEC("bench", "", ok, m);
    m.n_cost_evals = 1;
    m.recalc_spectrum = static_cast<int>(state.range(0));
    for (auto _ : state) st::GOSPEC("bench", "", ok, m);
    if (!ok) state.SkipWithError("spectrum failed");
}
BENCHMARK(BM_Gospec)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

bool No_Step(st::Stacking_Model&) { return true; }
void No_Pairs(st::Stacking_Model&) {}
void No_Opt(std::string_view, bool& ok, st::Stacking_Model&) { ok = true; }
void No_Spec(std::string_view, std::string_view, bool& ok, st::Stacking_Model&) { ok = true; }

void BM_Cost_Own_Work(benchmark::State& state)
{
    if (!Build()) return state.SkipWithError("model refused");
    st::Stacking_Model& m = st::Model();
    bool ok = true;
    st::GOSPEC("bench", "", ok, m);
    lf::Lfit_State& s = lf::Lfit();
    s.th2_min_deg = 10.0f, s.step_deg = 0.01f, s.th2_max_deg = 70.0f, s.n_points = N;
    s.aberrations_used = true;
    s.crystal.zero_shift = 0.01f, s.crystal.sycos = 0.005f, s.crystal.sysin = -0.004f;
    s.crystal.scale_factor = 2.0f;
    s.bgr_cheb = true, s.n_cheb = 6;
    for (int k = 0; k < 6; ++k) s.bg_cheb[k] = 10.0f / (k + 1);
    s.n_bgr_patt = 1, s.bg_patt_scale = {0.5f};
    s.bgr_patterns.allocate(N, 1);
    for (int i = 1; i <= N; ++i) s.bgr_patterns(i, 1) = 5.0f + std::sin(i * 0.01f);
    s.n_excl = 2, s.excl_low = {10.0f, 40.0f}, s.excl_high = {12.0f, 41.0f};
    std::vector<std::string> names = {"Scale_Factor", "ChebCoeff_01", "zero_shift"};
    for (auto& n : names) n.resize(20, ' ');
    s.ref_name = names, s.ref_value = {2.0f, 10.0f, 0.01f}, s.ref_number = {1, 2, 3}, s.ref_multiplier = {1, 1, 1};
    s.crystal.num_refined = 3, s.npar = 3, s.value_by_number = {2.0f, 10.0f, 0.01f};
    s.lsq_nprint = 0;

    hp::Diffraction_Pattern_Type p;
    hp::Allocate_Diffraction_Pattern(p, N);
    for (int i = 0; i < N; ++i) {
        p.X[i] = 10.0f + 0.01f * i;
        p.Y[i] = 2.0f * static_cast<float>(m.broadened_spectrum(i + 1)) + 20.0f;
        p.Sigma[i] = std::max(p.Y[i], 1.0f);
    }
    lf::Refinement_State& r = lf::Refinement();
    r.s = &s, r.m = &m, r.pattern = &p, r.input = "bench";
    r.steps = {No_Step, No_Step, No_Step, No_Pairs, No_Opt, No_Spec, No_Spec};
    r.previous = s.value_by_number;
    r.evaluations = 1;  // past the first evaluation: only what the refined kinds need
    const std::vector<float> x = {2.0f, 10.0f, 0.01f};
    std::vector<float> fvec(N);
    std::vector<double> spectrum(N);
    for (int i = 0; i < N; ++i) spectrum[i] = m.broadened_spectrum(i + 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < N; ++i) m.broadened_spectrum(i + 1) = spectrum[i];  // the shift writes over it
        state.ResumeTiming();
        int iflag = 2;
        lf::Stacking_Cost_Function(N, 3, x, fvec, iflag);
        benchmark::DoNotOptimize(fvec.data());
    }
}
BENCHMARK(BM_Cost_Own_Work)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, [](const std::string&) {}); }
