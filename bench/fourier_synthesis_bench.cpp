// The Fourier program's synthesis (coefficients, symmetry expansion into the grid, one inverse
// FFT, statistics) on N^3 grids with 1k, 5k and 20k reflections in P 1, P 21/c and F d -3 m;
// the transform alone beside FFTW's on the same grid. bench/fourier_synthesis_bench.sh runs it
// beside cctbx's fft_map on the files --dump=DIR writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/benchmark_main.h"
#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/synthesis.h"
#include "halvane/base/fft_3d.h"

#if defined(BREMTOK_HAVE_FFTW) && defined(BREMTOK_HAVE_FFTW3F)
#include <fftw3.h>
#define BREMTOK_BENCH_FFTW 1
#endif

namespace fr = bremtok::fourier;

namespace {

const char* const Groups[] = {"P 1", "P 21/c", "F d -3 m"};

// A cubic cell of N/4 A (the cell rule's grid is N), the group, random reflections of the
// group's lattice with 2|h| < N, Fo and phase random.
void Make_Job(fr::Fourier_Job& job, int n, int n_ref, int group)
{
    fr::Init_Fourier_Job(job);
    const float a = n * 0.25f;
    char cell[96];
    std::snprintf(cell, sizeof cell, "cell %.3f %.3f %.3f 90 90 90", a, a, a);
    fr::Read_Command_Lines(job, std::vector<std::string>{cell, std::string("spgr ") + Groups[group], "four fobs"});
    std::mt19937 rng(79 + n + group);
    const int h_max = n / 4;
    std::uniform_int_distribution<int> index(-h_max, h_max);
    std::uniform_real_distribution<float> fo(1.0f, 100.0f), phase(0.0f, 360.0f);
    job.Reflections.clear();
    while (static_cast<int>(job.Reflections.size()) < n_ref) {
        fr::Fourier_Reflection r;
        r.HKL = {index(rng), index(rng), index(rng)};
        if (r.HKL == std::array<int, 3>{0, 0, 0}) continue;
        // Face centring: all indices of one parity.
        if (group == 2 && ((r.HKL[0] ^ r.HKL[1]) & 1 || (r.HKL[1] ^ r.HKL[2]) & 1)) continue;
        r.F_Obs = fo(rng);
        r.F_Calc = r.F_Obs;
        r.Phase = phase(rng);
        job.Reflections.push_back(r);
    }
    job.Num_Reflections = n_ref;
    job.Grid = {n, n, n};
    job.S_Min = 0.0f;
    job.S_Max = 10.0f;
}

void BM_Fourier_Synthesis(benchmark::State& state)
{
    static fr::Fourier_Job job;
    Make_Job(job, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        fr::Fourier_Synthesis(job);
        benchmark::DoNotOptimize(job.Rho_Max);
    }
    job.Rho.deallocate();
}
BENCHMARK(BM_Fourier_Synthesis)
    ->ArgsProduct({{64, 128, 256}, {1000, 5000, 20000}, {0, 1, 2}})
    ->ArgNames({"n", "nref", "group"})
    ->Unit(benchmark::kMillisecond);

std::vector<halvane::fft::Complex> Data(std::size_t total)
{
    std::vector<halvane::fft::Complex> x(total);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (auto& v : x) v = {u(rng), u(rng)};
    return x;
}

// The transform step as the synthesis makes it, on a fresh copy of the same data each time.
void BM_Synthesis_FFT_3D(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::size_t total = static_cast<std::size_t>(n) * n * n;
    const auto x = Data(total);
    std::vector<halvane::fft::Complex> a(total);
    int status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.data(), x.data(), total * sizeof(x[0]));
        state.ResumeTiming();
        halvane::fft::FFT_3D(halvane::fft::Column_Major_3D(a.data(), n, n, n), -1, status);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_Synthesis_FFT_3D)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

#ifdef BREMTOK_BENCH_FFTW
void BM_Synthesis_FFTW_3D(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::size_t total = static_cast<std::size_t>(n) * n * n;
    const auto x = Data(total);
    fftwf_complex* a = fftwf_alloc_complex(total);
    fftwf_plan p = fftwf_plan_dft_3d(n, n, n, a, a, FFTW_BACKWARD, FFTW_MEASURE);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a, x.data(), total * sizeof(x[0]));
        state.ResumeTiming();
        fftwf_execute(p);
        benchmark::DoNotOptimize(a);
    }
    fftwf_destroy_plan(p);
    fftwf_free(a);
}
BENCHMARK(BM_Synthesis_FFTW_3D)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
#endif

// Writes each case's reflections for the peer: n, group symbol, then h k l Fo phase.
void Dump(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    static fr::Fourier_Job job;
    for (int n : {64, 128, 256})
        for (int n_ref : {1000, 5000, 20000})
            for (int g = 0; g < 3; ++g) {
                Make_Job(job, n, n_ref, g);
                const std::string name = dir + "/n" + std::to_string(n) + "_nref" + std::to_string(n_ref) + "_group" +
                                         std::to_string(g) + ".txt";
                std::FILE* f = std::fopen(name.c_str(), "w");
                if (!f) continue;
                std::fprintf(f, "%d %s\n", n, Groups[g]);
                for (const auto& r : job.Reflections)
                    std::fprintf(f, "%d %d %d %.6g %.6g\n", r.HKL[0], r.HKL[1], r.HKL[2], r.F_Obs, r.Phase);
                std::fclose(f);
            }
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
