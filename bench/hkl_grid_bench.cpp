// Pullscan's hkl grid on a V24-sized numor (640 x 256 pixels, 10 frames of an omega scan of a
// cubic crystal, a = 5 angstrom): pixels per second through the whole routine, dialogue
// included. bench/hkl_grid_bench.sh runs it beside bench/hkl_grid_numpy.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/benchmark_main.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/patterns/numor_instrument.h"
#include "tools/pullscan/hkl_grid.h"

namespace {

namespace pt = halvane::patterns;
namespace sx = halvane::sxtal;
namespace io = halvane::io;

// The scan both peers compute: omega = 10 + 0.1 (k - 1), gamma 23, counts (7 p + 13 k) mod 100.
constexpr int Frames = 10, Across = 640, Up = 256;

pt::SXTAL_Numor_Type V24_Numor()
{
    pt::Set_Current_UB_Matrix(1.0f, {{{0.2f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.2f}}});
    sx::Set_Detector_Geometry(760.0f, 2.5f, 1.56f, Across, Up, 3);
    pt::SXTAL_Numor_Type n;
    pt::Init_SXTAL_Numor(n, 4, Across * Up, Frames);
    n.Numor = 1;
    n.N_Frames = Frames;
    n.Scan_Type = "omega";
    n.Angles = {0.0f, 0.0f, 0.0f, 23.0f, 0.0f};
    for (int k = 1; k <= Frames; ++k) {
        n.Frame_Values(4, k) = 10.0f + 0.1f * static_cast<float>(k - 1);
        for (int p = 1; p <= Across * Up; ++p) n.Counts(p, k) = static_cast<float>((7 * p + 13 * k) % 100);
    }
    return n;
}

// The box the numpy peer uses too: it lies inside the reach of this scan.
const std::string Answers = "0.2 -1.2 -0.5\n1.8 -0.2 0.5\n100 100 50\n";

int Grid_Once(const std::vector<pt::SXTAL_Numor_Type>& numors)
{
    std::FILE* in = fmemopen(const_cast<char*>(Answers.data()), Answers.size(), "r");
    io::Attach_Unit(io::Console_In, in, true);
    int status = 0;
    bremtok::pullscan::Construct_Hkl_Grid(status, numors, 1);
    io::Close_Unit(io::Console_In);
    return status;
}

void BM_Hkl_Grid_V24(benchmark::State& state)
{
    const std::vector<pt::SXTAL_Numor_Type> numors{V24_Numor()};
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    for (auto _ : state)
        if (Grid_Once(numors) != 0) state.SkipWithError("the box lies outside the reach");
    io::Close_Unit(io::Console_Out);
    std::remove("Z_hkl_000001_000001.bin");
    state.SetItemsProcessed(state.iterations() * Frames * Across * Up);
}
BENCHMARK(BM_Hkl_Grid_V24)->Unit(benchmark::kMillisecond);

}  // namespace

// --dump=PATH: the grid file of one run, for the numpy peer to compare.
int main(int argc, char** argv)
{
    return bremtok_bench::Benchmark_Main(argc, argv, [](const std::string& path) {
        (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
        Grid_Once({V24_Numor()});
        io::Close_Unit(io::Console_Out);
        std::filesystem::rename("Z_hkl_000001_000001.bin", path);
    });
}
