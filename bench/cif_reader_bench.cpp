// The CIF structure reader on one block of a 21-block real-block CIF (scripts/make_cif_bench_file.py),
// file read included; bench/cif_reader_bench.sh runs it interleaved with gemmi on the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "halvane/structure/structure_file_dispatch.h"

namespace {

void BM_Read_Cif_Block(benchmark::State& state)
{
    const char* file = std::getenv("BREMTOK_CIF_BENCH_FILE");
    if (!file) {
        state.SkipWithError("BREMTOK_CIF_BENCH_FILE names no file (see bench/cif_reader_bench.sh)");
        return;
    }
    const int block = static_cast<int>(state.range(0));
    for (auto _ : state) {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        halvane::structure_files::Read_Structure_File(file, cell, spg, atoms, "cif", block);
        if (halvane::structure_files::Structure_File_Error) state.SkipWithError("the block did not read");
        benchmark::DoNotOptimize(atoms.Num_Atoms);
    }
    state.SetLabel("block " + std::to_string(block));
}

}  // namespace

BENCHMARK(BM_Read_Cif_Block)->Arg(2)->Arg(21)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
