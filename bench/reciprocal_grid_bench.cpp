// The 2D-detector mode's reciprocal-space grid of a 128 x 128 detector's omega scan of 100
// frames (the tests' scan of tests/pendrake/detector_scans.h): the whole build,
// every pixel indexed and binned, averaged and its holes filled. bench/reciprocal_grid_bench.sh
// runs it beside numpy.histogramdd of the same readings (bench/reciprocal_grid_numpy.py).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchmark_main.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/reciprocal_grid.h"
#include "pendrake/detector_scans.h"

namespace {

namespace pd = bremtok::pendrake;
namespace io = halvane::io;

constexpr int Frames = 100, Side = 128;

void Shown_Numor()
{
    detector_test::Shown_Omega_Scan(Side, Frames, -30.0f, 0.5f, [](int x, int y, int k) {
        return static_cast<float>((7 * ((y - 1) * Side + x) + 13 * k) % 100);
    });
}

void BM_Reciprocal_Grid_128(benchmark::State& state)
{
    Shown_Numor();
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    for (auto _ : state) pd::Build_Reciprocal_Grid();
    io::Close_Unit(io::Console_Out);
    state.SetItemsProcessed(state.iterations() * Frames * Side * Side);
}
BENCHMARK(BM_Reciprocal_Grid_128)->Unit(benchmark::kMillisecond);

void Put(std::ofstream& out, const void* data, std::size_t bytes) { out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes)); }

}  // namespace

// --dump=PATH: the readings (h, k, l and count of each, in the binning's order), the grid's box,
// steps and divisions and the volume built, little-endian, for the numpy peer.
int main(int argc, char** argv)
{
    kit::WInitialise();
    return bremtok_bench::Benchmark_Main(argc, argv, [](const std::string& path) {
        Shown_Numor();
        (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
        pd::Build_Reciprocal_Grid();
        io::Close_Unit(io::Console_Out);
        const pd::Detector2D_State& s = pd::Detector2D();
        const pd::Reciprocal_Grid_State& g = pd::Reciprocal_Grid();
        std::ofstream out(path, std::ios::binary);
        const std::int32_t n = Frames * Side * Side;
        Put(out, &n, 4);
        std::vector<float> readings;
        readings.reserve(4 * static_cast<std::size_t>(n));
        for (int f = 1; f <= Frames; ++f)
            for (int y = 1; y <= Side; ++y)
                for (int x = 1; x <= Side; ++x) {
                    halvane::math3d::Vec3_SP h{};
                    pd::Pixel_HKL(x, y, f, h);
                    readings.insert(readings.end(), {h[0], h[1], h[2], s.Numors2D[0].Counts((y - 1) * Side + x, f)});
                }
        Put(out, readings.data(), 4 * readings.size());
        Put(out, g.GridHKLMin.data(), 12);
        Put(out, g.GridSteps.data(), 12);
        Put(out, g.GridDivisions.data(), 12);
        const auto& v = s.RecVolume;
        Put(out, &v(1, 1, 1), 4 * static_cast<std::size_t>(v.extent(1) * v.extent(2) * v.extent(3)));
    });
}
