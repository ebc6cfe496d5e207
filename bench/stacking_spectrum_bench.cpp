// The powder spectrum of the stacking engine and its pseudo-Voigt broadening: B1 the ordered
// hcp model (6/MMM, 2 theta 10-120 by 0.01 degrees), B2 six layer types of twenty atoms, 500
// layers with uncertainty factors, symmetry -1 (5-60 by 0.02), each one GETSPC an iteration with
// its INTENS and GLQ16 counts; PV over 20001 points (every source bright) and 200001 points (one
// source in a thousand bright: the dark ones add nothing). scripts/bench_stacking_spectrum.py
// runs the numpy peers on the spectra and rods of --dump=FILE.
#include <cmath>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/benchmark_main.h"
#include "stacking/broadening.h"
#include "stacking/intensity.h"
#include "stacking/powder_spectrum.h"
#include "stacking/quadrature.h"
#include "stacking/stacking_model.h"
#include "stacking/stacking_model_builders.h"

namespace {

namespace st = bremtok::stacking;
namespace models = bremtok_test::stacking_models;

// it1992 Ni in data.sfc's order (tests/stacking/fixtures/hcp_lines.txt).
constexpr double NI[9] = {12.8375998, 3.87849998, 7.29199982, 0.256500006, 4.44379997, 12.1763, 2.38000011, 66.3421021,
                          1.03410006};

bool Build(int which)
{
    std::string console;
    const bool ok = which == 1 ? models::Build_Hcp_Model(NI, 10, "6/MMM", 10.0, 120.0, 0.01, console)
                               : models::Build_Many_Atoms_Model(console);
    if (!ok) std::fprintf(stderr, "%s", console.c_str());
    return ok;
}

void BM_Spectrum(benchmark::State& state)
{
    if (!Build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("model refused");
        return;
    }
    st::Stacking_Model& m = st::Model();
    st::call_counts = {};
    bool ok = true;
    for (auto _ : state) ok = st::GETSPC(st::AGLQ16, "bench", m) && ok;
    if (!ok) state.SkipWithError("spectrum failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["INTENS"] = static_cast<double>(st::call_counts.intens) / runs;
    state.counters["GLQ16"] = static_cast<double>(st::call_counts.glq16) / runs;
}
BENCHMARK(BM_Spectrum)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// n points from 10 degrees by 0.005, a smooth background with a line every 2 degrees; with
// sparse, only every thousandth point.
void Fill_PV(int n, bool sparse)
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.lambda1 = 1.5406;
    m.th2_min = 10.0 * st::DEG2RAD;
    m.d_theta = 0.5 * (100.0 / (n - 1)) * st::DEG2RAD;
    m.th2_max = m.th2_min + 2.0 * (n - 1) * m.d_theta;
    m.n_spec_points = n;
    m.broadening = st::BROADEN_PSEUDO_VOIGT;
    m.pv_u = 0.02;
    m.pv_v = -0.01;
    m.pv_w = 0.005;
    m.pv_x = 0.03f;
    m.pv_dg = 900.0f;
    m.pv_dl = 700.0f;
    for (int i = 1; i <= n; ++i)
        if (!sparse || i % 1000 == 1) m.spectrum(i) = 1.0 + 100.0 * std::exp(-std::pow(std::fmod(i * 100.0 / n, 2.0) - 1.0, 2) * 400.0);
}

void BM_PV(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fill_PV(n, n > 100000);
    st::Stacking_Model& m = st::Model();
    bool ok = true;
    for (auto _ : state) {
        double cut = 0.0;
        m.pv_gamma = 0.0f;
        ok = st::PV(cut, m) && ok;
    }
    if (!ok) state.SkipWithError("broadening failed");
}
BENCHMARK(BM_PV)->Arg(20001)->Arg(200001)->Unit(benchmark::kMillisecond);

// Per model "model which n th2_min th2_max d_theta INTENS GLQ16" and its n spectrum values; per PV
// case "pv n th2_min d_theta lambda1 u v w x dg dl" and n lines of input and broadened value.
void Dump(const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::perror(path.c_str());
        return;
    }
    for (int which : {1, 2}) {
        if (!Build(which)) continue;
        st::Stacking_Model& m = st::Model();
        st::call_counts = {};
        if (!st::GETSPC(st::AGLQ16, "bench", m)) continue;
        std::fprintf(out, "model %d %d %.17g %.17g %.17g %lld %lld\n", which, m.n_spec_points, m.th2_min, m.th2_max,
                     m.d_theta, st::call_counts.intens, st::call_counts.glq16);
        for (int i = 1; i <= m.n_spec_points; ++i) std::fprintf(out, "%.17g\n", m.spectrum(i));
    }
    for (int n : {20001, 200001}) {
        Fill_PV(n, n > 100000);
        st::Stacking_Model& m = st::Model();
        std::fprintf(out, "pv %d %.17g %.17g %.17g %.17g %.17g %.17g %.9g %.9g %.9g\n", n, m.th2_min, m.d_theta,
                     m.lambda1, m.pv_u, m.pv_v, m.pv_w, m.pv_x, m.pv_dg, m.pv_dl);
        double cut = 0.0;
        st::PV(cut, m);
        for (int i = 1; i <= n; ++i) std::fprintf(out, "%.17g %.17g\n", m.spectrum(i), m.broadened_spectrum(i));
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
