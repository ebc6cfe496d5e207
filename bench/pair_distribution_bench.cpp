// The pair-distribution G(r) of a phase (Compute_Phase_PDF): fcc Cu over 0.1-50 A and garnet
// (160 atoms a cell) over 1-30 A, by 0.01 A, with and without the Qmax cut, in Gaussian
// points per second; the cut's transform pair alone, by FFT_1D and by FFTW on the same vector.
// The fit's model (Calc_Model_PDF): two P1 phases of 50 atoms over 1-20 A with the Qmax cut,
// without and with a 30-column Jacobian, and the filtering of those 30 columns alone by FFT_1D
// and by FFTW. bench/pair_distribution_bench.sh runs it beside a numpy direct pair sum of the
// same G(r).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/pdf_bench_job.h"
#include "halvane/base/fft.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/model_pdf.h"
#include "pairdist/pair_weights.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_parameter_update.h"
#include "pairdist/phase_pdf.h"
#include "bench/benchmark_main.h"

#ifdef BREMTOK_HAVE_FFTW3F
#include <fftw3.h>
#endif

namespace {

namespace pd = bremtok::pairdist;
namespace io = halvane::io;

struct Bench_Case {
    const char* fixture;
    const char* range;
    const char* biso;
};
const Bench_Case Cases[] = {{"Cu.kvf", "PDF_RANGE 0.1 0.01 50.0", "0.5"}, {"garnet.kvf", "PDF_RANGE 1.0 0.01 30.0", "0.5"}};

// The fixture structure with the benchmark's range, QMAX 25 (or none) and Biso.
void Load(const Bench_Case& c, bool qmax)
{
    bremtok_bench::Load_PDF_Text(bremtok_bench::PDF_Fixture_Text(c.fixture, c.range, qmax ? "QMAX 25\n" : "", c.biso), "bench");
    pd::PDF_Pattern& p = pd::Job().Patterns[0];
    p.R.resize(static_cast<std::size_t>(p.Num_Points));
    for (std::size_t k = 0; k < p.R.size(); ++k) p.R[k] = p.Rmin + static_cast<float>(k) * p.Rstep;
}

// Grid points of every pair's window, as the calculation places them (isotropic, no width terms).
double Window_Points()
{
    const pd::PDF_Job& job = pd::Job();
    const pd::PDF_Pattern& p = job.Patterns[0];
    const auto& a = job.Asym_Atoms[0].Atoms;
    const auto& b = job.Cell_Atoms[0].Atoms;
    const auto& cell = job.Supercells[0];
    const auto n = static_cast<long>(p.R.size());
    double points = 0.0;
    for (const std::int64_t code : job.Pairs_PDF.Pair_Codes) {
        const auto j = static_cast<std::size_t>(code & 1023), i = static_cast<std::size_t>((code >> 10) & 1023);
        const auto t = static_cast<std::size_t>((code >> 20) & 0xFFFFF);
        const auto& tt = job.Translations[t - 1];
        const halvane::math3d::Vec3_SP d{tt[0] + b[j - 1].X[0] - a[i - 1].X[0], tt[1] + b[j - 1].X[1] - a[i - 1].X[1],
                                         tt[2] + b[j - 1].X[2] - a[i - 1].X[2]};
        const float r = halvane::math3d::Norm_SP(halvane::math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, d));
        const float h = 2.35482f * std::sqrt((a[i - 1].Biso + b[j - 1].Biso) * 0.012665148f);
        const long i1 = std::min(std::max(std::lround((r - 2.15f * h - p.Rmin) / p.Rstep + 1.0f), 1L), n);
        const long i2 = std::max(std::min(std::lround((r + 2.15f * h - p.Rmin) / p.Rstep + 1.0f), n), 1L);
        points += static_cast<double>(i2 - i1 + 1);
    }
    return points;
}

void BM_Phase_PDF(benchmark::State& state)
{
    const Bench_Case& c = Cases[state.range(0)];
    const bool qmax = state.range(1) != 0;
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    Load(c, qmax);
    pd::PDF_Pattern& p = pd::Job().Patterns[0];
    for (auto _ : state) {
        pd::Compute_Phase_PDF(1, 1, p);
        benchmark::DoNotOptimize(p.G_Calc.data());
    }
    const double points = Window_Points();
    io::Close_Unit(io::Console_Out);
    state.counters["pairs"] = static_cast<double>(pd::Job().Num_Gaussians);
    state.counters["gauss_points/s"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(std::string(c.fixture) + (qmax ? " QMAX 25" : " no cut"));
}
BENCHMARK(BM_Phase_PDF)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

// Two P1 phases of 50 atoms on a Weyl sequence (bench/pair_distribution_numpy.py builds the same).
std::string Model_Kvf()
{
    static const char* Symbols[] = {"O", "Si", "Mg", "Fe", "Ca"};
    static const char* Cells[] = {"10.1 10.7 11.3 90 90 90", "9.8 10.4 10.9 88 95 91"};
    std::ostringstream out;
    out << "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.01 20.0\nQMAX 25\n";
    for (int p = 0; p < 2; ++p) {
        out << "PHASE_" << p + 1 << " 0.5\nTITLE P1-" << p + 1 << "\nCell " << Cells[p] << "\nSpgr P 1\n";
        for (int k = 0; k < 50; ++k) {
            const auto frac = [](double v) { return v - std::floor(v); };
            const double x = frac(0.1 + (k + 1) * 0.7548776662 + p * 0.37), y = frac(0.2 + (k + 1) * 0.5698402910 + p * 0.11),
                         z = frac(0.3 + (k + 1) * 0.3247179572 + p * 0.23);
            out << "Atom " << Symbols[k % 5] << k + 1 << " " << Symbols[k % 5] << " " << io::Format("(3f9.5)", {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)})
                << " 0.5 1.0\n";
        }
    }
    return out.str();
}

// The model job with 30 codes: the pattern's scale, Qdamp and Qbroad; per phase a, b, c, delta1,
// the Biso of five atoms, x, y, z and Occ of one; the first fraction.
void Load_Model()
{
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    bremtok_bench::Load_PDF_Text(Model_Kvf(), "model");
    io::Close_Unit(io::Console_Out);
    pd::PDF_Job& job = pd::Job();
    pd::PDF_Pattern& p = job.Patterns[0];
    p.R.resize(static_cast<std::size_t>(p.Num_Points));
    for (std::size_t k = 0; k < p.R.size(); ++k) p.R[k] = p.Rmin + static_cast<float>(k) * p.Rstep;
    auto& list = job.PDF_Parameters;
    list.Num_Params = 3 + 22;
    list.Params.assign(25, {});
    int code = 0;
    const auto vary = [&](int e, float value) { list.Params[static_cast<std::size_t>(e - 1)] = {value, 0.0f, ++code, 1.0f, {}}; };
    vary(1, 1.0f);
    vary(2, 0.02f);
    vary(3, 0.01f);
    for (int k = 1; k <= 2; ++k) {
        const int b = pd::Phase_Parameter_Base(k);
        const auto& cell = job.Cells[static_cast<std::size_t>(k - 1)];
        for (int q = 0; q < 6; ++q)
            list.Params[static_cast<std::size_t>(b + pd::Cell_A_Offset + q - 1)].Value =
                q < 3 ? cell.Cell_Lengths[static_cast<std::size_t>(q)] : cell.Cell_Angles[static_cast<std::size_t>(q - 3)];
        for (int q = 0; q < 3; ++q) vary(b + pd::Cell_A_Offset + q, cell.Cell_Lengths[static_cast<std::size_t>(q)]);
        vary(b + pd::Delta1_Offset, 0.0f);
        if (k == 1) vary(b + pd::Fraction_Offset, 0.5f);
        auto& atoms = job.Asym_Atoms[static_cast<std::size_t>(k - 1)].Atoms;
        for (int a = 0; a < 5; ++a) {
            atoms[static_cast<std::size_t>(a)].Biso_Code = ++code;
            atoms[static_cast<std::size_t>(a)].Biso_Mult = 1.0f;
        }
        for (int c = 0; c < 3; ++c) {
            atoms[5].X_Codes[static_cast<std::size_t>(c)] = ++code;
            atoms[5].X_Mult[static_cast<std::size_t>(c)] = 1.0f;
        }
        atoms[5].Occ_Code = ++code;
        atoms[5].Occ_Mult = 1.0f;
    }
    halvane::codes::Allocate_Parameter_Vectors(code);
    halvane::codes::Param_Count = code;
}

constexpr int Model_Columns = 30;

void BM_Model_PDF(benchmark::State& state)
{
    const bool jacobian = state.range(0) != 0;
    Load_Model();
    const std::size_t n = pd::Job().Patterns[0].R.size();
    std::vector<float> storage(n * Model_Columns, 0.0f);
    for (auto _ : state) {
        if (jacobian) pd::Calc_Model_PDF(halvane::mathgen::Matrix_Ref<float>(storage, n, Model_Columns));
        else pd::Calc_Model_PDF();
        benchmark::DoNotOptimize(pd::Job().Patterns[0].G_Calc.data());
    }
    state.counters["peaks"] = static_cast<double>(pd::Job().Num_Gaussians);
    state.counters["codes"] = halvane::codes::Param_Count;
    state.SetLabel(jacobian ? "2 x 50 atoms, 30 columns" : "2 x 50 atoms, values");
}
BENCHMARK(BM_Model_PDF)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The model's grid: 1901 points, the cut at nint(25 0.01 3801 / 2 pi) = 151.
constexpr int Model_Points = 1901;
constexpr int Model_Cut = 151;

void BM_Model_Filter_FFT_1D(benchmark::State& state)
{
    std::vector<float> g(Model_Points);
    for (int k = 0; k < Model_Points; ++k) g[static_cast<std::size_t>(k)] = std::sin(0.37f * static_cast<float>(k));
    for (auto _ : state)
        for (int c = 0; c < Model_Columns; ++c) {
            std::vector<float> work = g;
            pd::Terminate_Transform(work, Model_Cut);
            benchmark::DoNotOptimize(work.data());
        }
    state.SetLabel("30 columns");
}
BENCHMARK(BM_Model_Filter_FFT_1D)->Unit(benchmark::kMillisecond);

// The cut's forward and inverse transform of 2n - 1 points, n the Cu grid (4991 points).
constexpr int Cut_Points = 4991;

void BM_Cut_FFT_1D(benchmark::State& state)
{
    std::vector<float> g(Cut_Points);
    for (int k = 0; k < Cut_Points; ++k) g[static_cast<std::size_t>(k)] = std::sin(0.37f * static_cast<float>(k));
    for (auto _ : state) {
        std::vector<float> work = g;
        pd::Terminate_Transform(work, 156);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_Cut_FFT_1D)->Unit(benchmark::kMicrosecond);

#ifdef BREMTOK_HAVE_FFTW3F
// The same pair of transforms by FFTW, planned once (FFTW_MEASURE) outside the timing, over
// vectors of points values cut at cut, columns times an iteration.
void Cut_FFTW(benchmark::State& state, int points, int cut, int columns)
{
    const int m = 2 * points - 1;
    auto* in = fftwf_alloc_complex(static_cast<std::size_t>(m));
    auto* out = fftwf_alloc_complex(static_cast<std::size_t>(m));
    fftwf_plan fwd = fftwf_plan_dft_1d(m, in, out, FFTW_FORWARD, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_1d(m, out, in, FFTW_BACKWARD, FFTW_MEASURE);
    for (auto _ : state)
        for (int c = 0; c < columns; ++c) {
            for (int k = 0; k < m; ++k) {
                in[k][0] = k < points ? std::sin(0.37f * static_cast<float>(k)) : 0.0f;
                in[k][1] = 0.0f;
            }
            fftwf_execute(fwd);
            for (int k = cut - 1; k <= m - cut + 1; ++k) out[k][0] = out[k][1] = 0.0f;
            fftwf_execute(inv);
            benchmark::DoNotOptimize(in);
        }
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(in);
    fftwf_free(out);
}

void BM_Cut_FFTW(benchmark::State& state) { Cut_FFTW(state, Cut_Points, 156, 1); }
BENCHMARK(BM_Cut_FFTW)->Unit(benchmark::kMicrosecond);

void BM_Model_Filter_FFTW(benchmark::State& state)
{
    Cut_FFTW(state, Model_Points, Model_Cut, Model_Columns);
    state.SetLabel("30 columns");
}
BENCHMARK(BM_Model_Filter_FFTW)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
