// The least-squares step of a cycle: one observation added to the upper triangle of the normal
// matrix (every point of every pattern), and the solution with inversion, at 50, 200 and 500
// refined parameters.
#include <benchmark/benchmark.h>

#include <vector>

#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/job/job_arrays.h"
#include "bench/benchmark_main.h"

namespace {

using namespace bremtok::engine;

void Setup(int npar)
{
    // The dimensions are set before Allocate_Job_Arrays, and DERIV is filled only once the arrays
    // exist.
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPARAM = npar;
    m.Dimensions.MaxPOINT = 4;
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.N_Refined_Params = npar;
    Allocate_Job_Arrays();
    // No derivative is zero, so each observation contributes to the whole triangle: 1275 elements
    // at 50 parameters, 125250 at 500.
    for (int k = 1; k <= npar; ++k) m.Refined.DERIV(k) = 1.0f / static_cast<float>(k);
}

void BM_Add_Observation(benchmark::State& state)
{
    const int npar = static_cast<int>(state.range(0));
    Setup(npar);
    Clear_Normal_Equations(npar);
    for (auto _ : state) {
        Add_Observation(0.5f, 2.0f);
        // Makes the compiler treat the updated sums as read, so the writes can't be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Add_Observation)->Arg(50)->Arg(200)->Arg(500);

void BM_Solve_Normal_Equations(benchmark::State& state)
{
    const int npar = static_cast<int>(state.range(0));
    Setup(npar);
    std::vector<Real> previous(static_cast<std::size_t>(npar));
    Refined_Parameters& r = Job().Refined;
    for (auto _ : state) {
        // The system is rebuilt untimed before each solve, so every call starts from the same
        // numbers whatever the last one left behind.
        state.PauseTiming();
        Clear_Normal_Equations(npar);
        for (int k = 1; k <= npar; ++k) {
            for (int l = k; l <= npar; ++l) r.RJAC(k, l) = 1.0f / static_cast<float>(k + l);
            // Makes the diagonal dominant and the matrix positive definite: at npar = 50 the first
            // diagonal element is 50.5, while no off-diagonal element exceeds 1/3.
            r.RJAC(k, k) += static_cast<float>(npar);
            r.VX(k) = 1.0f;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(Solve_Normal_Equations(1.0f, previous, false));
    }
}
BENCHMARK(BM_Solve_Normal_Equations)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
