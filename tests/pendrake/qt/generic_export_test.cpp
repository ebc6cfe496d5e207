// The generic graph on real widgets (the offscreen platform): the window's picture and its
// PostScript export rendered by Ghostscript show the curve's vertices at the pixels the frame
// area and the data's ranges put them, in the curve's colour, alike in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_reader.h"
#include "kit_session.h"
#include "pendrake/generic_session.h"
#include "plotter/generic/gdf_reader.h"
#include "plotter/generic/generic_export.h"

namespace {

namespace fs = std::filesystem;
using namespace pendrake_test;

// Somewhere within a pixel of (x, y) a colour near the curve's.
bool Near_Colour(const kit_tests::Bitmap& b, int x, int y, int colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int p = b.Pixel(x + dx, y + dy);
            if (p < 0) continue;
            int d = 0;
            for (int shift : {16, 8, 0}) d += std::abs(((p >> shift) & 0xff) - ((colour >> shift) & 0xff));
            if (d < 120) return true;
        }
    return false;
}

TEST(Qt_Pendrake_Generic, ThePostScriptShowsTheCurveWhereTheWindowDoes)
{
    kit_tests::Start_Kit();
    Generic_Session s;
    const int window = pd::Generic().WindowHandle;
    kit::script::Resize_Window(window, 1000, 600);
    kit::script::Settle();
    int failure = 1;
    pd::Read_Generic_Data_File(s.Write("g.gdf", Example_Gdf), failure);
    ASSERT_EQ(failure, 0);
    kit::IGrSelect(kit::Target_Window, window);
    pd::Redraw_Generic_Graph();
    kit::script::Settle();
    const fs::path screen = s.dir / "window.bmp", ps = s.dir / "graph.ps", page = s.dir / "page.bmp";
    kit::IGrSelect(kit::Target_Window, window);
    kit::IGrSaveImage(screen.string());
    pd::Export_Generic_Graph_To("ps", ps.string());
    ASSERT_TRUE(kit::script::Boxes().empty());
    const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bmp16m -r72 -sOutputFile='" + page.string() +
                           "' '" + ps.string() + "'";
    ASSERT_EQ(std::system(gs.c_str()), 0) << gs;
    const kit_tests::Bitmap shown = kit_tests::Read_Bmp(screen), printed = kit_tests::Read_Bmp(page);
    ASSERT_EQ(shown.width, 1000);
    ASSERT_EQ(shown.height, 600);
    ASSERT_EQ(printed.width, 1000);
    ASSERT_EQ(printed.height, 600);
    // The ranges of the data: x 10 .. 200, y widened by the largest error, 0.0003.
    const double xmin = 10, xmax = 200, ymin = 5.4301 - 0.0003, ymax = 5.4335 + 0.0003;
    const pd::Drawing_Space& sp = pd::Space();
    const int colour = pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour);
    const double xs[] = {10, 100, 200}, ys[] = {5.4301, 5.4310, 5.4335};
    for (int i = 0; i < 3; ++i) {
        const int px = static_cast<int>((sp.area_x1 + (xs[i] - xmin) / (xmax - xmin) * (sp.area_x2 - sp.area_x1)) * 1000);
        const int py = static_cast<int>((1 - (sp.area_y1 + (ys[i] - ymin) / (ymax - ymin) * (sp.area_y2 - sp.area_y1))) * 600);
        const int x = std::min(px, 998) - (i == 2 ? 1 : 0), y = py;
        EXPECT_TRUE(Near_Colour(shown, x, y, colour)) << "window, point " << i << " at " << x << ", " << y;
        EXPECT_TRUE(Near_Colour(printed, x, y, colour)) << "PostScript, point " << i << " at " << x << ", " << y;
    }
}

}  // namespace
