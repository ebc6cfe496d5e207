// Pendrake's 2D-detector picture on real widgets: a 16 x 12 frame custom-filled at 8 levels over
// a zone of it, then the message loop until the window is closed. It writes where each cell
// centre of the zone stands (fractions of the window, y down) and the colour its band should have.
//   pendrake_frame_demo EXPECTED_FILE
#include <cmath>

#include "band_cells.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/plot/plot_drawing.h"

namespace pd = bremtok::pendrake;

int main(int argc, char** argv)
{
    return band_cells::Run(argc, argv, "Pendrake frame", [](const char* file) {
        // The picture in the main window, as the mode's graphics window.
        pd::Detector2D_State& s = pd::Detector2D();
        s.Window2D = s.ModeWindow = 0;
        s.PixelsX = 16, s.PixelsY = 12;
        pd::Allocate_Detector_Image();
        for (int j = 1; j <= 12; ++j)
            for (int i = 1; i <= 16; ++i)
                s.Image2D(i, j) = 50.0f * std::exp(-((i - 9.0f) * (i - 9.0f) / 18.0f + (j - 6.0f) * (j - 6.0f) / 12.0f)) +
                                  2.0f * static_cast<float>(i);
        // Columns 3..14 and rows 2..11 inside the zone, with equal margins beside and below.
        const float xmin = 2.6f, xmax = 14.4f, ymin = 1.6f, ymax = 11.4f;
        pd::Draw_Frame_Image(xmin, xmax, ymin, ymax);
        const pd::Drawing_Space& sp = pd::Space();
        const double b = sp.area_y1;
        band_cells::Write(
            file, 12, 10, [&](int i, int j) { return static_cast<double>(s.Image2D(i + 3, j + 2)); },
            [&](int i) { return b + (1 - 2 * b) * (i + 3.5 - xmin) / (xmax - xmin); },
            [&](int j) { return 1 - (sp.area_y1 + (sp.area_y2 - sp.area_y1) * (j + 2.5 - ymin) / (ymax - ymin)); });
        band_cells::Loop_Until_Closed([&] { pd::Draw_Frame_Image(xmin, xmax, ymin, ymax); });
    });
}
