// The silent neighbour table that the structure optimiser rebuilds: Set_Coordination_List on
// the four real structures of tests/structure/fixtures/real_geometry.txt (corundum, CaTiO3,
// Ag2O, forsterite) within their distances and within 6 A, contacts found per second.
// scripts/bench_cctbx_neighbours.py times cctbx's pair search on the same structures beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "bench/benchmark_main.h"

namespace {

using namespace halvane;

struct Structure {
    // The Hall symbol contains blanks, so it is read as the rest of its line and not as one word.
    std::string name, hall;
    std::array<float, 6> cell{};
    float dmax = 0;
    atoms::Atom_List_Type atoms;
};

// Each line starts with a keyword. STRUCTURE opens a new entry and the other keywords fill the
// last one, so it must come first in its block. Blank lines and unknown keywords are passed over,
// and a file that can't be opened gives an empty list.
std::vector<Structure> Read()
{
    std::ifstream in(BREMTOK_EXAMPLES "/../tests/structure/fixtures/real_geometry.txt");
    std::vector<Structure> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "STRUCTURE") {
            out.emplace_back();
            w >> out.back().name;
        } else if (key == "HALL") {
            std::getline(w >> std::ws, out.back().hall);
        } else if (key == "CELL") {
            for (float& v : out.back().cell) w >> v;
        } else if (key == "DMAX") {
            w >> out.back().dmax;
        } else if (key == "ATOM") {
            atoms::Atom_Type a;
            std::string label;
            w >> label >> a.X[0] >> a.X[1] >> a.X[2];
            a.Label = label;
            out.back().atoms.Atoms.push_back(a);
            // Kept equal to the length of the vector, as the timed loop counts its atoms by
            // Num_Atoms.
            out.back().atoms.Num_Atoms = static_cast<int>(out.back().atoms.Atoms.size());
        }
    }
    return out;
}

void BM_Set_Coordination_List(benchmark::State& state, std::size_t which, float dmax)
{
    // Read on the first call only and shared by all the registered cases.
    static const std::vector<Structure> all = Read();
    if (which >= all.size()) return state.SkipWithError("real_geometry.txt not read");
    const Structure& s = all[which];
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup(s.hall, g, std::nullopt, std::nullopt, "HAL");
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({s.cell[0], s.cell[1], s.cell[2]}, {s.cell[3], s.cell[4], s.cell[5]}, cell);
    // A dmax of 0 selects the structure's own DMAX: corundum passes 0 and uses the value in the
    // file, corundum_6A passes 6 and overrides it.
    const float d = dmax > 0 ? dmax : s.dmax;
    int m = 0;
    // Allocated once, outside the timing, with the same distance that the search uses. Keep the
    // two in step if d changes.
    geometry::Allocate_Coordination_Info(s.atoms, g.Multiplicity, d, m);
    // Summed over all iterations, as SetItemsProcessed expects a total. The counter divides it
    // again: 3 iterations of 120 contacts give 360 items and a counter of 120.
    std::int64_t contacts = 0;
    for (auto _ : state) {
        geometry::Set_Coordination_List(m, d, cell, g, s.atoms);
        for (int i = 1; i <= s.atoms.Num_Atoms; ++i) contacts += geometry::Coordination_Info.Coordination_Number(i);
    }
    // The error flag is looked at once, after the loop, and turns the result into an error instead
    // of a rate.
    if (geometry::Geometry_Error) state.SkipWithError(geometry::Geometry_Error_Text.str().c_str());
    state.SetItemsProcessed(contacts);
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

}  // namespace

// The number after the name is the position of the STRUCTURE block in the file, so reordering the
// file would attach these names to other structures.
BENCHMARK_CAPTURE(BM_Set_Coordination_List, corundum, 0, 0.0f);
BENCHMARK_CAPTURE(BM_Set_Coordination_List, CaTiO3, 1, 0.0f);
BENCHMARK_CAPTURE(BM_Set_Coordination_List, Ag2O, 2, 0.0f);
BENCHMARK_CAPTURE(BM_Set_Coordination_List, forsterite, 3, 0.0f);
BENCHMARK_CAPTURE(BM_Set_Coordination_List, corundum_6A, 0, 6.0f);
BENCHMARK_CAPTURE(BM_Set_Coordination_List, forsterite_6A, 3, 6.0f);

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
