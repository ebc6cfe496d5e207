// Iso-surface mesh and peak search on a 128^3 map (bench/density_map_bench.sh runs scikit-image
// on the same map beside it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "bench/benchmark_main.h"

namespace {

using namespace halvane::maps;

// The map of density_map_skimage.py: a few waves, so that the surface has many sheets.
const Map& Bench_Map()
{
    // Built on the first call and kept, so both benchmarks work on one map. Each asks for it
    // before its timed loop, which keeps the filling out of the figures.
    static const Map rho = [] {
        constexpr int n = 128;
        Map m(n, n, n);
        constexpr double tau = 6.283185307179586;
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    // Grid indices start at 1 and become cell fractions from 0 up to, but not
                    // including, 1: i = 1 gives 0, i = 65 gives 0.5, i = 128 gives 127/128. Each
                    // wave makes a whole number of turns, so the map continues smoothly across the
                    // cell faces.
                    const double x = (i - 1.0) / n, y = (j - 1.0) / n, z = (k - 1.0) / n;
                    m(i, j, k) = static_cast<float>(std::sin(tau * x) + std::cos(tau * y) * std::sin(tau * 2 * z) +
                                                    0.5 * std::cos(tau * 2 * (x + y)));
                }
        return m;
    }();
    return rho;
}

void BM_Isosurface_Mesh(benchmark::State& state)
{
    const Map& rho = Bench_Map();
    const std::vector<float> levels{0.3f};
    std::vector<int> npts(1);
    // Allocated once at full size, so the loop times the meshing and not this allocation.
    Point_List points(4, Max_Points);
    for (auto _ : state) {
        Calculate_Isosurface_Mesh(rho, {128, 128, 128}, 1, levels, "TT", npts, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = npts[0];
}
BENCHMARK(BM_Isosurface_Mesh)->Unit(benchmark::kMillisecond);

void BM_Search_Density_Peaks(benchmark::State& state)
{
    const Map& rho = Bench_Map();
    // P 1 has the identity as its only operation, so no symmetry copies enter the search. The 20
    // by 20 by 20 cell puts grid points 20/128 = 0.156 apart.
    halvane::symmetry::Space_Group_Type p1;
    halvane::symmetry::Set_SpaceGroup("P 1", p1);
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({20, 20, 20}, {90, 90, 90}, cell);
    std::vector<halvane::atoms::Density_Peak> peaks(50);
    int n = 0;
    for (auto _ : state) {
        // The count is passed to the search and read after the loop as its result, so it goes back
        // to the size of peaks before each pass.
        n = 50;
        Search_Density_Peaks(rho, p1, cell, n, peaks);
        benchmark::DoNotOptimize(peaks.data());
    }
    state.counters["peaks"] = n;
}
BENCHMARK(BM_Search_Density_Peaks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
