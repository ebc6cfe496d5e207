// INTENS, the intensity of a stacked crystal at one point, for 2, 6 and 20 layer types, infinite
// and 500 layers thick (BM_Intens/n/N, one call an item), and the 00l rods of two and three layer
// types that the pyxrd fixture checks (BM_Rod00l/n/N, the six points of a rod an iteration).
// The peers run in scripts/bench_stacking_intensity.py, which reads the matrices, form factors and
// our intensities from --dump=FILE.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/benchmark_main.h"
#include "stacking/complex_lu.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/stacking_model.h"
#include "stacking/stacking_model_builders.h"

namespace {

namespace st = bremtok::stacking;
namespace models = bremtok_test::stacking_models;
using st::Complex;

constexpr int INTENS_POINTS = 256;                                     // along rod (1, 0)
constexpr double ROD_L[] = {0.17, 0.5, 0.93, 1.31, 2.2, 3.05};  // the fixture's 00l points

struct Rod {
    int h = 0, k = 0;
    std::vector<double> l;
    std::vector<std::vector<Complex>> f;  // MAX_L per point
};

// Layer weights rising with the index, so no two rows of the matrix are alike.
std::vector<double> Weights(int n)
{
    std::vector<double> g(n);
    for (int j = 0; j < n; ++j) g[j] = 2.0 * (j + 1) / (n * (n + 1.0));
    return g;
}

// The model of a case in the one stacking model, its atom phases and h,k matrix set for the rod.
bool Build(bool rod00l, int n, int N)
{
    std::string console;
    const bool ok = rod00l ? models::Build_Rod_Model(n, N, console)
                           : models::Build_Random_Stacking(Weights(n), static_cast<float>(N), console);
    if (!ok) std::fprintf(stderr, "%s", console.c_str());
    return ok;
}

Rod Points(bool rod00l)
{
    const st::Stacking_Model& m = st::Model();
    Rod r;
    r.h = rod00l ? 0 : 1;
    if (rod00l)
        r.l.assign(std::begin(ROD_L), std::end(ROD_L));
    else
        for (int p = 0; p < INTENS_POINTS; ++p) r.l.push_back(0.01 * (p + 0.5));
    st::SET_ATOM_PHASES(r.h, r.k, m);
    st::SET_HK_MATRIX(r.h, r.k, m);
    for (const double l : r.l) {
        r.f.emplace_back(st::MAX_L);
        const double Q2 = r.h * r.h * m.a0 + r.h * r.k * m.d0 + r.k * r.k * m.b0 + l * l * m.c0;
        st::CALC_FORM_FACTORS(r.f.back().data(), Q2, l, m);
    }
    return r;
}

void BM_Intens(benchmark::State& state)
{
    if (!Build(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("model refused");
        return;
    }
    const Rod r = Points(false);
    const st::Stacking_Model& m = st::Model();
    std::size_t p = 0;
    bool ok = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(st::INTENS(r.f[p].data(), r.h, r.k, r.l[p], ok, m));
        if (++p == r.l.size()) p = 0;
    }
    if (!ok) state.SkipWithError("singular");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Intens)->ArgsProduct({{2, 6, 20}, {0, 500}});

void BM_Rod00l(benchmark::State& state)
{
    if (!Build(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("model refused");
        return;
    }
    const Rod r = Points(true);
    const st::Stacking_Model& m = st::Model();
    bool ok = true;
    for (auto _ : state)
        for (std::size_t p = 0; p < r.l.size(); ++p)
            benchmark::DoNotOptimize(st::INTENS(r.f[p].data(), r.h, r.k, r.l[p], ok, m));
    if (!ok) state.SkipWithError("singular");
}
BENCHMARK(BM_Rod00l)->ArgsProduct({{2, 3}, {30, 200}});

void Put_Complex(std::FILE* out, Complex z) { std::fprintf(out, " %.17g %.17g", z.real(), z.imag()); }

// Per case: "case intens|rod00l n N h k", "g" and the exist probabilities; for intens the h,k part
// of the matrix ("thk" row by row, T(i, j) for layer j on layer i) and the l steps ("sv3");
// then per point "point l I f1 ... fn" with our intensity.
void Dump(const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::perror(path.c_str());
        return;
    }
    const struct {
        bool rod00l;
        int n, N;
    } cases[] = {{false, 2, 0}, {false, 6, 0}, {false, 20, 0}, {false, 2, 500}, {false, 6, 500},
                 {false, 20, 500}, {true, 2, 30}, {true, 2, 200}, {true, 3, 30}, {true, 3, 200}};
    for (const auto& c : cases) {
        if (!Build(c.rod00l, c.n, c.N)) continue;
        const Rod r = Points(c.rod00l);
        const st::Stacking_Model& m = st::Model();
        std::fprintf(out, "case %s %d %d %d %d\ng", c.rod00l ? "rod00l" : "intens", c.n, c.N, r.h, r.k);
        for (int i = 1; i <= c.n; ++i) std::fprintf(out, " %.17g", m.exist_prob(i));
        std::fprintf(out, "\n");
        if (!c.rod00l) {
            for (int i = 1; i <= c.n; ++i) {
                std::fprintf(out, "thk");
                for (int j = 1; j <= c.n; ++j) {
                    const double x = st::PI2 * (r.h * m.stack_vec(1, j, i) + r.k * m.stack_vec(2, j, i));
                    Put_Complex(out, m.alpha_ij(j, i) * m.pair_factor(j, i) * Complex(std::cos(x), std::sin(x)));
                }
                std::fprintf(out, "\nsv3");
                for (int j = 1; j <= c.n; ++j) std::fprintf(out, " %.17g", m.stack_vec(3, j, i));
                std::fprintf(out, "\n");
            }
        }
        for (std::size_t p = 0; p < r.l.size(); ++p) {
            bool ok = false;
            const double I = st::INTENS(r.f[p].data(), r.h, r.k, r.l[p], ok, m);
            std::fprintf(out, "point %.17g %.17g", r.l[p], ok ? I : -1.0);
            for (int i = 0; i < c.n; ++i) Put_Complex(out, r.f[p][i]);
            std::fprintf(out, "\n");
        }
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
