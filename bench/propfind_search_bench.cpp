// Propfind's grid search: one kx plane (201 x 201 trials) of the default grid over about 2000
// parents, and the whole default grid for 40 satellites over 693 parents, in trials per second.
// bench/propfind_search_bench.sh runs it beside numpy.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "halvane/base/keywords.h"
#include "halvane/base/units.h"
#include "tools/propfind/k_search.h"
#include "tools/propfind/sat_file.h"
#include "bench/benchmark_main.h"

namespace {

namespace pf = bremtok::propfind;

pf::Sat_Job Bench_Job(const char* file)
{
    const std::string name = std::string(BREMTOK_BENCH_DIR) + "/" + file;
    int n = 0;
    halvane::strings::Count_File_Lines(name, n);
    std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(132, ' '));
    halvane::strings::Read_File_Lines(name, n, lines);
    pf::Sat_Job job;
    if (!pf::Read_Sat_Lines("s.sat", lines, job)) std::abort();
    return job;
}

void Search(benchmark::State& state, const char* file)
{
    const pf::Sat_Job job = Bench_Job(file);
    namespace io = halvane::io;
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    const int u = 70;
    (void)io::Open_Unit(u, "", {io::Open_Status::Scratch});
    long long trials = 0;
    std::size_t parents = 0;
    for (auto _ : state) {
        const pf::Search_Result r = pf::Search_K_Vectors(job, u);
        benchmark::DoNotOptimize(r.best_r);
        trials += r.grid_points;
        parents = r.parents.hkl.size();
    }
    io::Close_Unit(u);
    io::Close_Unit(io::Console_Out);
    state.SetItemsProcessed(trials);
    state.counters["parents"] = static_cast<double>(parents);
}

void BM_Propfind_Grid_Plane(benchmark::State& state) { Search(state, "propfind_2000_parents.sat"); }
BENCHMARK(BM_Propfind_Grid_Plane)->Unit(benchmark::kMillisecond);

// The whole default grid, (200 + 1)^3 trials, for 40 satellites over 693 parents.
void BM_Propfind_40_Satellites(benchmark::State& state) { Search(state, "propfind_40_satellites.sat"); }
BENCHMARK(BM_Propfind_40_Satellites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
