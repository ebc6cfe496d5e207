// Speed of the formatted-output engine on a listing line of ten F12.5 fields and on the
// refinement's reflection line (integers and F12.3), each beside snprintf; Normix's listing lines.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "halvane/base/format.h"
#include "bench/benchmark_main.h"

namespace io = halvane::io;

namespace {

std::array<double, 10> Values(std::size_t k)
{
    std::array<double, 10> v{};
    for (std::size_t j = 0; j < v.size(); ++j)
        v[j] = (static_cast<double>(k % 997) - 498.5) * 1.2345678 + static_cast<double>(j) * 0.001953125;
    return v;
}

// Times the form that returns a new string per line. Making the ten values is inside the timed
// loop here and in the three ten-field benchmarks below, so it weighs equally on all four.
void BM_Format_Ten_F12_5(benchmark::State& state)
{
    std::size_t k = 0;
    for (auto _ : state) {
        const auto v = Values(k++);
        std::string line = io::Format("(10f12.5)", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
        benchmark::DoNotOptimize(line.data());
    }
    // Counts fields, not lines, so the rate compares directly with the other ten-field benchmarks.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10);
}
BENCHMARK(BM_Format_Ten_F12_5);

void BM_Format_Append_Ten_F12_5(benchmark::State& state)
{
    std::size_t k = 0;
    std::string line;
    for (auto _ : state) {
        const auto v = Values(k++);
        // Format_Append adds to what the string holds, so without this the line would grow on
        // every pass. The string lives outside the loop so that its buffer can be reused.
        line.clear();
        io::Format_Append(line, "(10f12.5)", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10);
}
BENCHMARK(BM_Format_Append_Ten_F12_5);

void BM_Snprintf_Ten_F12_5(benchmark::State& state)
{
    std::size_t k = 0;
    char buf[256];
    for (auto _ : state) {
        const auto v = Values(k++);
        int n = 0;
        // n is both the write position and the length so far: each call overwrites the terminating
        // null of the one before. Ten fields of 12 make 120 characters, well inside the 256.
        for (double x : v) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%12.5f", x);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10);
}
BENCHMARK(BM_Snprintf_Ten_F12_5);

void BM_Snprintf_Ten_F12_5_To_String(benchmark::State& state)
{
    std::size_t k = 0;
    for (auto _ : state) {
        const auto v = Values(k++);
        char buf[256];
        int n = 0;
        for (double x : v) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%12.5f", x);
        // The copy into a string makes this the like-for-like peer of io::Format, which also hands
        // back a string; the benchmark above leaves that cost out.
        std::string line(buf, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10);
}
BENCHMARK(BM_Snprintf_Ten_F12_5_To_String);

// The reflection line the refinement lists every cycle: counters, hkl, multiplicity, six reals.
constexpr const char* Reflection_Format = "(1x,2i4,3x,3i4,i6,6f12.3)";

struct Reflection_Row {
    int n, phase, h, k, l, mult;
    double y[6];
};

// Spreads the row number over the integer fields with different moduli and scales the reals to
// different sizes. Row(30) has n 30, phase 2, h = 7 - 11 = -4, k = 3 - h = 7, l 0 and mult 30. The
// largest real, v[4] * 100, reaches about -61543 and still fits F12.3.
Reflection_Row Row(std::size_t k)
{
    const auto v = Values(k);
    const int h = static_cast<int>(k % 23) - 11;
    return {static_cast<int>(k % 800), static_cast<int>(k % 7), h, 3 - h, static_cast<int>(k % 5),
            static_cast<int>(k % 48), {v[0], v[1] * 10, v[2] * 0.01, v[3], v[4] * 100, v[5] * 0.001}};
}

void BM_Format_Append_Reflection_Line(benchmark::State& state)
{
    std::size_t k = 0;
    std::string line;
    for (auto _ : state) {
        const Reflection_Row r = Row(k++);
        line.clear();
        io::Format_Append(line, Reflection_Format,
                          {r.n, r.phase, r.h, r.k, r.l, r.mult, r.y[0], r.y[1], r.y[2], r.y[3], r.y[4], r.y[5]});
        benchmark::DoNotOptimize(line.data());
    }
    // Twelve fields per line: six integers and six reals.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 12);
}
BENCHMARK(BM_Format_Append_Reflection_Line);

// Spells out Reflection_Format for snprintf; both give lines of 1 + 8 + 3 + 12 + 6 + 72 = 102
// characters and must be changed together. The buffer is taken as a reference to an array so that
// sizeof gives 256 and not the size of a pointer.
int Print_Row(char (&buf)[256], const Reflection_Row& r)
{
    return std::snprintf(buf, sizeof buf, " %4d%4d   %4d%4d%4d%6d%12.3f%12.3f%12.3f%12.3f%12.3f%12.3f", r.n, r.phase,
                         r.h, r.k, r.l, r.mult, r.y[0], r.y[1], r.y[2], r.y[3], r.y[4], r.y[5]);
}

void BM_Snprintf_Reflection_Line(benchmark::State& state)
{
    std::size_t k = 0;
    char buf[256];
    for (auto _ : state) benchmark::DoNotOptimize(Print_Row(buf, Row(k++)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 12);
}
BENCHMARK(BM_Snprintf_Reflection_Line);

// Normix's listing: a member line (9 fields, a text among them) and a group's summary line.
void BM_Format_Append_Normix_Lines(benchmark::State& state)
{
    std::size_t k = 0;
    std::string block;
    for (auto _ : state) {
        const Reflection_Row r = Row(k++);
        block.clear();
        // Shifts the reals into new ranges: inten runs from about -154 to 12142, sigma from about
        // 34 to 46.
        const float inten = static_cast<float>(r.y[0] * 10.0 + 6000.0), sigma = static_cast<float>(r.y[2] + 40.0);
        io::Format_Append(block, "(i8,3i4,a,2f12.3,i12,f10.4)",
                          {r.n * 500, r.h, r.k, r.l, "                  ", inten, sigma, 0, static_cast<float>(r.y[1] * 0.01 + 40.0)});
        // The member format has no closing slash, so its line end is added by hand; the summary
        // format below ends with one.
        block.push_back('\n');
        io::Format_Append(block, "(a,3i4,i4,2i7,2f12.3,a,/)",
                          {"   =>   ", r.h, r.k, r.l, r.mult % 9, r.n * 500, r.n * 500 + 7, inten, sigma, ""});
        benchmark::DoNotOptimize(block.data());
    }
    // Counts lines here, two per pass, so this rate does not compare with the per-field rates
    // above.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_Format_Append_Normix_Lines);

void BM_List_Record_Mixed(benchmark::State& state)
{
    std::size_t k = 0;
    for (auto _ : state) {
        const auto v = Values(k++);
        // One value of each kind: integer, double, float, text and logical. k has already been
        // incremented, so the integer is one more than the row number given to Values.
        std::string line = io::List_Record({static_cast<int>(k), v[0], static_cast<float>(v[1]), "Fe", true});
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_List_Record_Mixed);

void BM_Read_Internal_Line(benchmark::State& state)
{
    const std::string line = "Cu1  2  0.2500 -0.125   12.5   1.5e3";
    std::string label(3, ' ');
    int n = 0;
    double x = 0, y = 0, z = 0, w = 0;
    for (auto _ : state) {
        // The fields are cut by width, not at blanks: a3 takes "Cu1", i3 takes "  2" and f8.0
        // takes "  0.2500", where the point in the text overrides the .0 of the format. label is
        // three characters long to match a3.
        io::Read_Internal(line, "(a3,i3,f8.0,f7.0,f7.0,f7.0)", {label, n, x, y, z, w});
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_Read_Internal_Line);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
