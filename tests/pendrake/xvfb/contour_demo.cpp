// Pendrake's contour graph of six patterns on real widgets, custom-filled at 8 levels, then the
// message loop until the window is closed. It writes where each cell centre stands (fractions of
// the picture, y down) and the colour its band should have, the band found from the levels by
// the cell's mean value, independently of the kit's drawing.
//   pendrake_contour_demo EXPECTED_FILE
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pendrake_contour_demo EXPECTED_FILE\n");
        return 2;
    }
    return halvane::program::Run_Program([&] {
        kit::WInitialise(argc, argv);
        kit::Register_Menus(res::Menus);
        kit::Register_Dialogs(res::Dialogs);
        pd::init_configure();
        pd::Set_Default_Preferences();
        kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = res::Menu_Main, .title = "Pendrake contour"});
        pd::Clear_All_Profiles();
        pd::Set_Mode_None();
        constexpr int patterns = 6, points = 14;
        pd::Loaded_Profiles& l = pd::Loaded();
        for (int c = 0; c < patterns; ++c) {
            pd::Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(c)];
            p.Scattering_Variable = "2theta";
            for (int i = 0; i < points; ++i) {
                const float x = 10.0f + static_cast<float>(i);
                p.X.push_back(x);
                p.Y.push_back(100.0f * std::exp(-((x - 16.0f) * (x - 16.0f)) / 18.0f) * (1.0f + 0.3f * static_cast<float>(c)));
            }
            p.Num_Points = points;
        }
        l.nperfiles = patterns;
        pd::Set_Axis_Titles("2theta");
        for (int i = 0; i < 50 && kit::Window_Height(0) == 500; ++i) {
            kit::Serve_Repaints();
            int kind = 0;
            kit::Message m;
            while (kit::WMessagePeek(kind, m)) {
            }
        }
        pd::Plot_Preferences& pr = pd::Preferences();
        pr.Contour_Type = 5, pr.Contour_Levels = 8, pr.Contour_Granularity = 3;
        const int palette[] = {pd::RGB(255, 255, 192), pd::RGB(255, 255, 0), pd::RGB(192, 255, 0), pd::RGB(0, 255, 0),
                               pd::RGB(0, 128, 128),   pd::RGB(0, 0, 255),   pd::RGB(128, 0, 128), pd::RGB(255, 0, 0)};
        for (int k = 0; k < 8; ++k) pr.Contour_Palette[static_cast<std::size_t>(k)] = palette[k];
        pd::Main_Plot_Type& s = pd::Main_Plot();
        s.xmin_win = 9.5f, s.xmax_win = 23.5f, s.first_prof = 1, s.last_prof = patterns;
        pd::Graph_2D_Contour_Command();

        // The levels' prediction: zmin + k (zmax - zmin) / 8, each cell in the band of its mean.
        const pd::Graph_Grid_Type& g = pd::Graph_Grid();
        const int nx = static_cast<int>(g.grid_x.size()), ny = static_cast<int>(g.grid_y.size());
        double lo = 1e300, hi = -1e300;
        for (float z : g.grid_z) lo = std::min(lo, static_cast<double>(z)), hi = std::max(hi, static_cast<double>(z));
        std::FILE* out = std::fopen(argv[1], "w");
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                auto Z = [&](int a, int b) { return static_cast<double>(g.grid_z[static_cast<std::size_t>(b * nx + a)]); };
                const double mean = (Z(i, j) + Z(i + 1, j) + Z(i, j + 1) + Z(i + 1, j + 1)) / 4;
                int band = 1;
                bool near = false;
                for (int k = 1; k <= 8; ++k) {
                    const double level = lo + k * (hi - lo) / 8;
                    if (level < mean) band = std::min(8, k + 1);
                    near = near || std::fabs(level - mean) < 0.01 * (hi - lo);
                }
                if (near) continue;
                const double fx = 0.15 + 0.7 * (i + 0.5) / (nx - 1), fy = 0.85 - 0.7 * (j + 0.5) / (ny - 1);
                std::fprintf(out, "%.6f %.6f %06x\n", fx, fy, pd::Kit_Colour(palette[band - 1]));
            }
        std::fclose(out);
        std::printf("drawn %d %d\n", kit::Window_Width(0), kit::Window_Height(0));
        std::fflush(stdout);
        for (;;) {
            int kind = 0;
            kit::Message m;
            kit::WMessage(kind, m);
            if (kind == kit::Close_Request && m.win == 0) break;
            if (kind == kit::Expose) pd::Restore_Plot_Bitmap();
        }
        kit::WindowClose();
    });
}
