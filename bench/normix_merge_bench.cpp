// Normix's sort and merging of 400000 observations (P 1 21/c 1, every index measured twice with
// its Friedel mate), the detailed listing to a scratch file; the same without the listing, and
// the listing alone. bench/normix_merge_bench.sh runs it
// beside a plain numpy merge and cctbx's merge_equivalents on the same data (--dump=PATH writes
// them).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "benchmark_main.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "tools/normix/merging.h"
#include "tools/normix/reflection_files.h"

namespace {

namespace nx = bremtok::normix;
namespace io = halvane::io;

// Every index inside s = sin(theta)/lambda <= 2.95, twice, with intensities of a fixed
// congruential sequence: 400000 observations or just under.
std::unique_ptr<nx::Normix_Job> Bench_Job()
{
    auto job = std::make_unique<nx::Normix_Job>();
    nx::Normix_Settings& s = job->settings;
    s.control_mode = true;
    s.spg_symbol = "P 1 21/c 1";
    halvane::cells::Set_Crystal_Cell({5.1f, 6.3f, 7.2f}, {90.0f, 101.5f, 90.0f}, s.cell);
    s.cell_given = s.wave_given = true;
    s.wavelength = 0.3f;
    nx::Observations& o = job->obs;
    unsigned x = 12345u;
    for (int rep = 0; rep < 2; ++rep)
        for (int h = -30; h <= 30; ++h)
            for (int k = -38; k <= 38; ++k)
                for (int l = -44; l <= 44; ++l) {
                    const halvane::math3d::Vec3_SP v{static_cast<float>(h), static_cast<float>(k), static_cast<float>(l)};
                    const float sv = halvane::reflections::Get_Hkl_S_R(v, s.cell);
                    if (sv > 2.95f || o.size() >= nx::Max_Observations) continue;
                    x = x * 1103515245u + 12345u;
                    const float inten = 10.0f + static_cast<float>(x >> 16) / 64.0f;
                    o.numor.push_back(0);
                    o.hkl.push_back(v);
                    o.inten.push_back(inten);
                    o.sigma.push_back(0.02f * inten + 1.0f);
                    o.angles.push_back({2.0f * std::asin(sv * s.wavelength) * 57.29578f, 0.0f, 0.0f, 0.0f});
                    for (auto* a : {&o.ivk, &o.cod}) a->push_back(0);
                    for (auto* a : {&o.lambda, &o.ttheta, &o.absorp, &o.tbar}) a->push_back(0.0f);
                }
    return job;
}

// A fresh copy of the job with its units open, symmetry set, outside the timing.
struct Bench_Run {
    std::unique_ptr<nx::Normix_Job> job;

    explicit Bench_Run(const nx::Normix_Job& base) : job(std::make_unique<nx::Normix_Job>(base))
    {
        for (int* u : {&job->out, &job->rej}) {
            *u = io::Lowest_Free_Unit();
            (void)io::Open_Unit(*u, "", {io::Open_Status::Scratch});
        }
        std::string message;
        nx::Set_Job_Symmetry(*job, message);
    }
    ~Bench_Run()
    {
        for (int u : {job->out, job->rej}) io::Close_Unit(u);
    }
};

// stage 0: the sort, the merge and its listing; 1: the sort and the merge alone; 2: the listing
// alone (of a job sorted and merged outside the timing).
void Merge_Stage(benchmark::State& state, int stage)
{
    const auto base = Bench_Job();
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    halvane::mathgen::Set_Eps(0.01f);
    int groups = 0, lines = 0;
    float r_int = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Bench_Run>(*base);
        nx::Normix_Job& job = *run->job;
        if (stage == 2) {
            nx::Sort_Observations(job.obs);
            nx::Group_Observations(job);
        }
        state.ResumeTiming();
        if (stage != 2) {
            nx::Sort_Observations(job.obs);
            nx::Group_Observations(job);
        }
        if (stage != 1) nx::Write_Merge_Listing(job);
        groups = job.groups.size();
        r_int = job.stats.r_internal;
        // A member line for each observation grouped, a summary and a blank line for each group.
        lines = static_cast<int>(job.groups.members.size()) + 2 * groups;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    io::Close_Unit(io::Console_Out);
    if (groups == 0 || !(r_int > 0.0f)) state.SkipWithError("the merging formed no groups");
    state.SetItemsProcessed(state.iterations() * base->obs.size());
    state.counters["observations"] = base->obs.size();
    state.counters["groups"] = groups;
    state.counters["R_int"] = r_int;
    if (stage == 2) state.counters["lines"] = lines;
}

void BM_Normix_Merge_400000(benchmark::State& state) { Merge_Stage(state, 0); }
BENCHMARK(BM_Normix_Merge_400000)->Unit(benchmark::kMillisecond);

void BM_Normix_Merge_Alone_400000(benchmark::State& state) { Merge_Stage(state, 1); }
BENCHMARK(BM_Normix_Merge_Alone_400000)->Unit(benchmark::kMillisecond);

void BM_Normix_Listing_400000(benchmark::State& state) { Merge_Stage(state, 2); }
BENCHMARK(BM_Normix_Listing_400000)->Unit(benchmark::kMillisecond);

void Dump(const std::string& path)
{
    const auto job = Bench_Job();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    for (int i = 0; i < job->obs.size(); ++i) {
        const auto& h = job->obs.hkl[static_cast<std::size_t>(i)];
        const std::string l = io::Format("(3i4,2f14.4)", {static_cast<int>(h[0]), static_cast<int>(h[1]), static_cast<int>(h[2]),
                                                         job->obs.inten[static_cast<std::size_t>(i)],
                                                         job->obs.sigma[static_cast<std::size_t>(i)]});
        std::fprintf(f, "%s\n", l.c_str());
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
