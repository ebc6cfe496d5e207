// Speed of the FFT module beside FFTW (single precision, same data): 1D at the lengths Pairdist
// uses (1009, 3801, 9981), a mixed prime length (20001), lengths without prime factors above 5
// and lengths of factors 7, 11 and 13 (27027 = 3^3 7 11 13, 8008, 21952, 4719),
// the 3D density-map transform and the mixed-radix transform of a 3D array. The 1D cases also
// give their error against FFTW's double-precision transform (counter "err": the rms of the
// error over the rms of the values).
//   bench/interleaved_best.sh fft_bench 'BM_FFT_1D|BM_FFTW_1D' BM_FFT_1D BM_FFTW_1D
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#include "halvane/base/fft.h"
#include "bench/benchmark_main.h"

#if defined(BREMTOK_HAVE_FFTW) && defined(BREMTOK_HAVE_FFTW3F)
#include <fftw3.h>
#define BREMTOK_BENCH_FFTW 1
#endif

using halvane::fft::Complex;

namespace {

std::vector<Complex> Data(std::size_t n)
{
    std::vector<Complex> x(n);
    std::uint32_t s = 12345u;
    for (auto& v : x) {
        s = 1664525u * s + 1013904223u;
        const float re = static_cast<float>(s >> 8) * 0x1p-24f - 0.5f;
        s = 1664525u * s + 1013904223u;
        const float im = static_cast<float>(s >> 8) * 0x1p-24f - 0.5f;
        v = {re, im};
    }
    return x;
}

void Lengths(benchmark::internal::Benchmark* b)
{
    for (int n : {1009, 3801, 9981, 20001, 1000, 1024, 4096, 3 * 4096, 20000, 65536, 27027, 7 * 11 * 13 * 8, 7 * 7 * 7 * 64,
                  11 * 11 * 13 * 3})
        b->Arg(n);
}

#ifdef BREMTOK_BENCH_FFTW
// The rms error of y (the forward transform of x, scaled by `scale`) over the rms size of
// FFTW's double-precision transform.
double Error_Against_Double(const std::vector<Complex>& x, const Complex* y, double scale)
{
    const int n = static_cast<int>(x.size());
    fftw_complex* in = fftw_alloc_complex(n);
    fftw_complex* out = fftw_alloc_complex(n);
    fftw_plan p = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i) {
        in[i][0] = x[i].real();
        in[i][1] = x[i].imag();
    }
    fftw_execute(p);
    double e = 0.0, s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double re = out[i][0] * scale, im = out[i][1] * scale;
        e += (y[i].real() - re) * (y[i].real() - re) + (y[i].imag() - im) * (y[i].imag() - im);
        s += re * re + im * im;
    }
    fftw_destroy_plan(p);
    fftw_free(in);
    fftw_free(out);
    return std::sqrt(e / s);
}
#endif

void BM_FFT_1D(benchmark::State& state)
{
    const std::vector<Complex> x = Data(state.range(0));
    for (auto _ : state) {
        std::vector<Complex> y = halvane::fft::FFT_1D(x);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
#ifdef BREMTOK_BENCH_FFTW
    state.counters["err"] = Error_Against_Double(x, halvane::fft::FFT_1D(x).data(), 1.0 / std::sqrt(static_cast<double>(x.size())));
#endif
}
BENCHMARK(BM_FFT_1D)->Apply(Lengths);

void BM_FFT_ND_1D_InPlace(benchmark::State& state)
{
    std::vector<Complex> x = Data(state.range(0));
    const int shape[] = {static_cast<int>(state.range(0))};
    for (auto _ : state) {
        halvane::fft::FFT_ND(x, shape);  // unitary: the values keep their size
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FFT_ND_1D_InPlace)->Apply(Lengths);

void BM_FFT_3D(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Complex> x = Data(static_cast<std::size_t>(n) * n * n);
    std::vector<Complex> a = x;
    int status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.data(), x.data(), x.size() * sizeof(Complex));
        state.ResumeTiming();
        halvane::fft::FFT_3D(halvane::fft::Column_Major_3D(a.data(), n, n, n), -1, status);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}
BENCHMARK(BM_FFT_3D)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_FFT_Array3(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    halvane::fft::Complex_Array<3> a{{n, n, n}, Data(static_cast<std::size_t>(n) * n * n)};
    for (auto _ : state) {
        halvane::fft::Complex_Array<3> y = halvane::fft::FFT_Array3(halvane::fft::View(a));
        benchmark::DoNotOptimize(y.data.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(a.data.size()));
}
BENCHMARK(BM_FFT_Array3)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

#ifdef BREMTOK_BENCH_FFTW
// FFTW's best plan (FFTW_MEASURE), made before the timing; out of place like FFT_1D.
void BM_FFTW_1D(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Complex> x = Data(n);
    fftwf_complex* in = fftwf_alloc_complex(n);
    fftwf_complex* out = fftwf_alloc_complex(n);
    fftwf_plan p = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
    std::memcpy(in, x.data(), n * sizeof(Complex));
    for (auto _ : state) {
        fftwf_execute(p);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["err"] = Error_Against_Double(x, reinterpret_cast<const Complex*>(out), 1.0);
    fftwf_destroy_plan(p);
    fftwf_free(in);
    fftwf_free(out);
}
BENCHMARK(BM_FFTW_1D)->Apply(Lengths);

// In place like FFT_3D, on a fresh copy of the same data each time.
void BM_FFTW_3D(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::size_t total = static_cast<std::size_t>(n) * n * n;
    const std::vector<Complex> x = Data(total);
    fftwf_complex* a = fftwf_alloc_complex(total);
    fftwf_plan p = fftwf_plan_dft_3d(n, n, n, a, a, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a, x.data(), total * sizeof(Complex));
        state.ResumeTiming();
        fftwf_execute(p);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(total));
    fftwf_destroy_plan(p);
    fftwf_free(a);
}
BENCHMARK(BM_FFTW_3D)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
