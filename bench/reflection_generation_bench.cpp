// Generating and sorting the powder reflection list of a large cell (a = b = c = 25 angstrom,
// d-min 0.8 angstrom) in P 1 and F m -3 m, with the unsorted scan and the single-crystal list beside.
#include <benchmark/benchmark.h>

#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "bench/benchmark_main.h"

namespace {

using namespace halvane;

// Smallest d-spacing kept, in angstrom. The scans that take limits in sin(theta)/lambda = 1/(2d)
// get it as 0.5 / 0.8 = 0.625.
constexpr float D_Min = 0.8f;
// Indexed by the benchmark argument: 0 gives P 1, 1 gives F m -3 m. A group added here runs only
// once the registrations below pass its index too.
const char* const Groups[] = {"P 1", "F m -3 m"};

struct Setup {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    std::vector<reflections::Reflection_Entry_Type> entries;
};

// The group index is not checked, so it must be 0 or 1. Cell and space group are set first because
// the size estimate reads the volume (25 cubed, 15625) and the multiplicity from them.
Setup Make(int group)
{
    Setup s;
    cells::Set_Crystal_Cell({25.0f, 25.0f, 25.0f}, {90.0f, 90.0f, 90.0f}, s.cell);
    symmetry::Set_SpaceGroup(Groups[group], s.spg);
    // Sized as a caller would, from the estimate with the group's multiplicity.
    s.entries.resize(static_cast<std::size_t>(
        reflections::Estimate_Num_Reflections(0.5f / D_Min, s.cell.Volume, std::nullopt, s.spg.Multiplicity)));
    return s;
}

void BM_Generate_Sorted_Hkl_Entries(benchmark::State& state)
{
    // Built before the loop, so that neither the symmetry set-up nor the allocation of the entries
    // is timed; every round writes into the same buffer.
    Setup s = Make(static_cast<int>(state.range(0)));
    int count = 0;
    for (auto _ : state) {
        reflections::Generate_Sorted_Hkl_Entries(s.cell, s.spg, true, D_Min, 100.0f, "R", count, s.entries);
        benchmark::DoNotOptimize(s.entries.data());
    }
    state.SetLabel(Groups[state.range(0)]);
    state.counters["reflections"] = count;
}

void BM_Generate_Hkl_Entries(benchmark::State& state)
{
    Setup s = Make(static_cast<int>(state.range(0)));
    int count = 0;
    for (auto _ : state) {
        // The same resolution limit as the sorted run, given as a range from 0 to 0.625 instead of
        // as d-spacings.
        reflections::Generate_Hkl_Entries(s.cell, s.spg, true, 0.0f, 0.5f / D_Min, count, s.entries);
        benchmark::DoNotOptimize(s.entries.data());
    }
    state.SetLabel(Groups[state.range(0)]);
    state.counters["reflections"] = count;
}

void BM_Generate_Sxtal_Reflections(benchmark::State& state)
{
    Setup s = Make(static_cast<int>(state.range(0)));
    // Declared outside the loop, so one list object serves all rounds; unlike the entries, it is
    // not sized beforehand here.
    reflections::Reflection_List_Type list;
    int count = 0;
    for (auto _ : state) {
        reflections::Generate_Sxtal_Reflections(s.cell, s.spg, 0.0f, 0.5f / D_Min, count, list);
        benchmark::DoNotOptimize(list.Ref.data());
    }
    state.SetLabel(Groups[state.range(0)]);
    state.counters["reflections"] = count;
}

}  // namespace

BENCHMARK(BM_Generate_Sorted_Hkl_Entries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_Hkl_Entries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_Sxtal_Reflections)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
