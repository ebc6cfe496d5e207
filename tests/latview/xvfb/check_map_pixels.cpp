// Latview's intensity map in a screenshot against the gridded levels: the same file read on the
// headless kit, its points about the node gathered and gridded; where a part of a grid cell and
// its neighbours all lie in one band, the screenshot must show that band's colour there.
//   check_map_pixels SHOT.ppm FILE.kvf H K L
#include <cmath>
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "latview/ppm_picture.h"
#include "recipview/input_file.h"
#include "recipview/intensity_map.h"
#include "recipview/latview_state.h"

namespace lv = bremtok::latview;

namespace {

// The grid's value at (u, v), bilinear within its cell.
float Value_At(const lv::Map_Grid_Type& g, float u, float v)
{
    const int n = lv::Map_Grid;
    const float fu = (u - g.X.front()) / (g.X.back() - g.X.front()) * (n - 1);
    const float fv = (v - g.Y.front()) / (g.Y.back() - g.Y.front()) * (n - 1);
    const int i = std::min(n - 2, std::max(0, static_cast<int>(fu))), j = std::min(n - 2, std::max(0, static_cast<int>(fv)));
    const float a = fu - static_cast<float>(i), b = fv - static_cast<float>(j);
    auto z = [&](int ii, int jj) { return g.Z[static_cast<std::size_t>(jj * n + ii)]; };
    return (1 - a) * (1 - b) * z(i, j) + a * (1 - b) * z(i + 1, j) + (1 - a) * b * z(i, j + 1) + a * b * z(i + 1, j + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) return 2;
    latview_test::Picture shot;
    if (!latview_test::Read_Ppm(argv[1], shot)) {
        std::printf("no picture in %s\n", argv[1]);
        return 1;
    }
    kit::WInitialise();
    kit::Window_Options options;
    kit::WindowOpen(options);
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = argv[2];
    lv::Read_Visualiser_Input();
    if (lv::Model().Reader_Status != 0) return 1;
    lv::Map_Grid_Type g = lv::Grid_Map_Points(lv::Gather_Map_Points({std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5])}, 3));
    if (g.Z.empty()) {
        std::printf("no points about the node\n");
        return 1;
    }
    for (float& z : g.Z)
        if (z == lv::Map_Missing) z = g.W_Min - 1e6f;
    const std::vector<float> levels = lv::Map_Levels(g);
    const std::vector<int> colours = lv::Map_Band_Colours();
    // The contour area, fractions of the window with y upwards, as the map draws it.
    const float ax1 = 0.15f, ay1 = 0.12f, ax2 = 0.95f, ay2 = 0.92f;
    int samples = 0, found = 0;
    const int steps = 40;
    const float du = (g.X.back() - g.X.front()) / steps, dv = (g.Y.back() - g.Y.front()) / steps;
    for (int i = 1; i < steps; ++i)
        for (int j = 1; j < steps; ++j) {
            const float u = g.X.front() + du * static_cast<float>(i), v = g.Y.front() + dv * static_cast<float>(j);
            const int band = kit::Contour_Band(levels, Value_At(g, u, v));
            bool alone = true;
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    alone = alone && kit::Contour_Band(levels, Value_At(g, u + 0.5f * du * static_cast<float>(di),
                                                                        v + 0.5f * dv * static_cast<float>(dj))) == band;
            if (!alone) continue;
            const float fx = ax1 + (ax2 - ax1) * (u - g.X.front()) / (g.X.back() - g.X.front());
            const float fy = ay1 + (ay2 - ay1) * (v - g.Y.front()) / (g.Y.back() - g.Y.front());
            const int px = static_cast<int>(fx * static_cast<float>(shot.width));
            const int py = static_cast<int>((1.0f - fy) * static_cast<float>(shot.height));
            ++samples;
            const int expected = colours[static_cast<std::size_t>(band - 1)];
            if (shot.At(px, py) == expected) ++found;
            else if (samples - found <= 10) std::printf("at %d,%d: %06x where band %d is %06x\n", px, py, shot.At(px, py), band, expected);
        }
    std::printf("map: %d of %d band samples where the gridded levels predict\n", found, samples);
    return samples >= 200 && found >= samples * 95 / 100 ? 0 : 1;
}
