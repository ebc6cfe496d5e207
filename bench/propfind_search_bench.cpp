// Propfind's grid search: one kx plane (201 x 201 trials) of the default grid over about 2000
// parents, in trials per second. bench/propfind_search_bench.sh runs it beside numpy.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "halvane/base/keywords.h"
#include "halvane/base/units.h"
#include "tools/propfind/k_search.h"
#include "tools/propfind/sat_file.h"

namespace {

namespace pf = bremtok::propfind;

pf::Sat_Job Bench_Job()
{
    const std::string name = std::string(BREMTOK_BENCH_DIR) + "/propfind_2000_parents.sat";
    int n = 0;
    halvane::strings::Count_File_Lines(name, n);
    std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(132, ' '));
    halvane::strings::Read_File_Lines(name, n, lines);
    pf::Sat_Job job;
    if (!pf::Read_Sat_Lines(lines, job)) std::abort();
    return job;
}

void BM_Propfind_Grid_Plane(benchmark::State& state)
{
    const pf::Sat_Job job = Bench_Job();
    namespace io = halvane::io;
    io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    const int u = 70;
    io::Open_Unit(u, "", {io::Open_Status::Scratch});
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
BENCHMARK(BM_Propfind_Grid_Plane)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
