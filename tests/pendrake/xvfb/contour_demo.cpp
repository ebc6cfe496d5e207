// Pendrake's contour graph of six patterns on real widgets, custom-filled at 8 levels, then the
// message loop until the window is closed. It writes where each cell centre stands (fractions of
// the picture, y down) and the colour its band should have, the band found from the levels by
// the cell's mean value, independently of the kit's drawing.
//   pendrake_contour_demo EXPECTED_FILE
#include <cmath>

#include "band_cells.h"
#include "plotter/core/axis_titles.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_state.h"

namespace pd = bremtok::pendrake;

int main(int argc, char** argv)
{
    return band_cells::Run(argc, argv, "Pendrake contour", [](const char* file) {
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
        pd::Main_Plot_Type& s = pd::Main_Plot();
        s.xmin_win = 9.5f, s.xmax_win = 23.5f, s.first_prof = 1, s.last_prof = patterns;
        pd::Graph_2D_Contour_Command();

        const pd::Graph_Grid_Type& g = pd::Graph_Grid();
        const int nx = static_cast<int>(g.grid_x.size()), ny = static_cast<int>(g.grid_y.size());
        band_cells::Write(
            file, nx, ny, [&](int i, int j) { return static_cast<double>(g.grid_z[static_cast<std::size_t>(j * nx + i)]); },
            [&](int i) { return 0.15 + 0.7 * (i + 0.5) / (nx - 1); }, [&](int j) { return 0.85 - 0.7 * (j + 0.5) / (ny - 1); });
        band_cells::Loop_Until_Closed(pd::Restore_Plot_Bitmap);
    });
}
