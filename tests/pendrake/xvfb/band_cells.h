// What the custom-fill demos share: their program and main window, the eight band colours, the prediction of
// each cell's colour from the levels by the cell's mean value (independently of the drawing),
// written as the places of the cell centres for check_contour, and the loop until the close box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace band_cells {

namespace pd = bremtok::pendrake;

inline constexpr int Palette[8] = {pd::RGB(255, 255, 192), pd::RGB(255, 255, 0), pd::RGB(192, 255, 0), pd::RGB(0, 255, 0),
                                   pd::RGB(0, 128, 128),   pd::RGB(0, 0, 255),   pd::RGB(128, 0, 128), pd::RGB(255, 0, 0)};

// The main window, its first resize served as the loop would; the custom fill at 8 levels in
// the palette, granularity 3 (a part at each cell's centre).
inline void Open(std::string_view title)
{
    kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = bremtok::resources::pendrake::Menu_Main, .title = title});
    for (int i = 0; i < 50 && kit::Window_Height(0) == 500; ++i) {
        kit::Serve_Repaints();
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) {
        }
    }
    pd::Plot_Preferences& pr = pd::Preferences();
    pr.Contour_Type = 5, pr.Contour_Levels = 8, pr.Contour_Granularity = 3;
    for (int k = 0; k < 8; ++k) pr.Contour_Palette[static_cast<std::size_t>(k)] = Palette[k];
}

// For each cell of the nx x ny values z(i, j) (from 0), its centre's place (fx(i), fy(j), y down)
// and the colour of its mean's band among zmin + k (zmax - zmin) / 8; cells near a level are
// left out.
inline void Write(const char* file, int nx, int ny, const std::function<double(int, int)>& z,
                  const std::function<double(int)>& fx, const std::function<double(int)>& fy)
{
    double lo = 1e300, hi = -1e300;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) lo = std::min(lo, z(i, j)), hi = std::max(hi, z(i, j));
    std::FILE* out = std::fopen(file, "w");
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const double mean = (z(i, j) + z(i + 1, j) + z(i, j + 1) + z(i + 1, j + 1)) / 4;
            int band = 1;
            bool near = false;
            for (int k = 1; k <= 8; ++k) {
                const double level = lo + k * (hi - lo) / 8;
                if (level < mean) band = std::min(8, k + 1);
                near = near || std::fabs(level - mean) < 0.01 * (hi - lo);
            }
            if (!near) std::fprintf(out, "%.6f %.6f %06x\n", fx(i), fy(j), pd::Kit_Colour(Palette[band - 1]));
        }
    std::fclose(out);
    std::printf("drawn %d %d\n", kit::Window_Width(0), kit::Window_Height(0));
    std::fflush(stdout);
}

// The demo's program: its one argument the file of the cells, the kit and the configuration set up,
// the window opened, then the demo's body.
inline int Run(int argc, char** argv, std::string_view title, const std::function<void(const char* file)>& body)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s EXPECTED_FILE\n", argv[0]);
        return 2;
    }
    return halvane::program::Run_Program([&] {
        kit::WInitialise(argc, argv);
        kit::Register_Menus(bremtok::resources::pendrake::Menus);
        kit::Register_Dialogs(bremtok::resources::pendrake::Dialogs);
        pd::init_configure();
        pd::Set_Default_Preferences();
        Open(title);
        body(argv[1]);
    });
}

inline void Loop_Until_Closed(const std::function<void()>& repaint)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request && m.win == 0) break;
        if (kind == kit::Expose) repaint();
    }
    kit::WindowClose();
}

}  // namespace band_cells
