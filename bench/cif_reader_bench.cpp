// The structure readers on each file of a corpus (scripts/make_cif_bench_file.py and the real
// files of tests/structure/fixtures and tests/magnetic/fixtures), file read included, each by the
// reader of its extension (CIF, kvf, SHX .ins or .res, magnetic CIF .mcif);
// bench/cif_reader_bench.sh runs it interleaved with an earlier build's and with gemmi on the
// same files. Each file is read twice over: as a program meets it, once, with no space group kept
// from an earlier read (BM_First_Read_Cif, _Kvf, _Shx, _Mcif), and read again and again
// (BM_Read_Cif, ...). Times are in microseconds: a small file reads in some ten.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/kept_spacegroups.h"
#include "bench/benchmark_main.h"

namespace {

void Read_Magnetic(benchmark::State& state, const std::string& file, bool first)
{
    for (auto _ : state) {
        if (first) halvane::symmetry::Forget_Kept_SpaceGroups();
        halvane::cells::Cell_Type cell;
        halvane::magnetic::Magnetic_Space_Group_Type g;
        halvane::atoms::Magnetic_Atom_List_Type atoms;
        halvane::magnetic::Read_Magnetic_Cif(file, cell, g, atoms);
        if (halvane::magnetic::Mag_Error) state.SkipWithError("the file did not read");
        else if (atoms.Atoms.empty()) state.SkipWithError("the file gave no atoms");
        benchmark::DoNotOptimize(atoms.Atoms.size());
    }
}

void Read_Block(benchmark::State& state, const std::string& file, const char* mode, int block, bool first)
{
    for (auto _ : state) {
        if (first) halvane::symmetry::Forget_Kept_SpaceGroups();
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        halvane::structure_files::Read_Structure_File(file, cell, spg, atoms, mode, block);
        if (halvane::structure_files::Structure_File_Error) state.SkipWithError("the block did not read");
        else if (atoms.Num_Atoms <= 0 || spg.Multiplicity <= 0) state.SkipWithError("the block gave no atoms or no group");
        benchmark::DoNotOptimize(atoms.Num_Atoms);
    }
}

// BREMTOK_CIF_BENCH_CORPUS: entries "NAME=PATH@BLOCK" separated by spaces, one benchmark each;
// without it, two real files of the structure tests (a high-symmetry one among them), so that a
// run with no corpus given still reads files.
void Register_Corpus()
{
    const char* given = std::getenv("BREMTOK_CIF_BENCH_CORPUS");
    const std::string fixtures = std::string(BREMTOK_BENCH_DIR) + "/../tests/structure/fixtures/";
    const std::string corpus = given ? std::string(given)
                                     : "garnet=" + fixtures + "garnet.cif@1 P24Ru4H252C296S24N16=" + fixtures +
                                           "P24Ru4H252C296S24N16.cif@1";
    std::string_view rest(corpus);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view entry = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t eq = entry.find('='), at = entry.rfind('@');
        if (eq == std::string_view::npos || at == std::string_view::npos || at < eq) continue;
        const std::string name(entry.substr(0, eq)), path(entry.substr(eq + 1, at - eq - 1));
        const int block = std::atoi(std::string(entry.substr(at + 1)).c_str());
        const bool kvf = path.ends_with(".kvf"), shx = path.ends_with(".ins") || path.ends_with(".res");
        const bool mcif = path.ends_with(".mcif");
        const char* mode = kvf ? "kvf" : shx ? "shx" : "cif";
        const std::string kind = kvf ? "Kvf/" : shx ? "Shx/" : mcif ? "Mcif/" : "Cif/";
        for (const bool first : {true, false}) {
            const std::string title = (first ? "BM_First_Read_" : "BM_Read_") + kind + name;
            if (mcif)
                benchmark::RegisterBenchmark(title.c_str(), [path, first](benchmark::State& s) { Read_Magnetic(s, path, first); })
                    ->Unit(benchmark::kMicrosecond);
            else
                benchmark::RegisterBenchmark(title.c_str(),
                                             [path, mode, block, first](benchmark::State& s) { Read_Block(s, path, mode, block, first); })
                    ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Register_Corpus();
    return bremtok_bench::Benchmark_Main(argc, argv);
}
