// Reads Pendrake's main plot out of pictures: the plot frame (the long black lines of its
// border), the Bragg ticks and the difference curve where the fixture's fractions of the frame
// put them, the program label's blue in the lower right corner, and two pictures of the plot
// alike outside that corner.
//   check_plot curves PICTURE FIXTURE     every tick and difference point within 2 pixels
//   check_plot label PICTURE yes|no        the label's blue is there, or not
//   check_plot same SHOT PICTURE           the picture equals the shot's plot outside the corner
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../../kit/plot_frame.h"

namespace {

constexpr int Green = 0x008000, Blue = 0x0000ff;
constexpr int Tolerance = 2;

using kit_tests::Find_Frame;
using kit_tests::Frame;

bool Near(const kit_tests::Bitmap& b, int x, int y, int colour)
{
    for (int dy = -Tolerance; dy <= Tolerance; ++dy)
        for (int dx = -Tolerance; dx <= Tolerance; ++dx)
            if (b.Pixel(std::clamp(x + dx, 0, b.width - 1), std::clamp(y + dy, 0, b.height - 1)) == colour) return true;
    return false;
}

// The label's small text is smoothed: its pixels are bluish rather than pure blue.
bool Bluish(int p)
{
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return b > r + 60 && b > g + 40;
}

int Fail(const std::string& why)
{
    std::printf("%s\n", why.c_str());
    return 1;
}

// The lower right corner the label stands in, below the frame.
bool In_Label_Corner(const kit_tests::Bitmap& b, const Frame& f, int x, int y)
{
    return x > (f.left + f.right) / 2 && y > f.bottom + (b.height - f.bottom) / 2;
}

// A rendering may draw the frame's sides thicker than the screen's one pixel (Ghostscript's page
// of the PostScript): each side is taken at the middle of its black run, as the screen has it.
Frame Centred(const kit_tests::Bitmap& b, Frame f)
{
    auto Run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (x >= 0 && y >= 0 && x < b.width && y < b.height && b.Pixel(x, y) == 0x000000) ++n, x += dx, y += dy;
        return n;
    };
    const int row = f.top + (f.bottom - f.top) / 4, column = f.left + (f.right - f.left) / 3;
    f.left += (Run(f.left, row, 1, 0) - 1) / 2;
    f.right -= (Run(f.right, row, -1, 0) - 1) / 2;
    f.top += (Run(column, f.top, 0, 1) - 1) / 2;
    f.bottom -= (Run(column, f.bottom, 0, -1) - 1) / 2;
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return Fail("usage: check_plot curves|label|same ...");
    const std::string mode = argv[1];
    const kit_tests::Bitmap shot = kit_tests::Read_Bmp(argv[2]);
    if (shot.width == 0) return Fail(std::string("cannot read ") + argv[2]);
    const Frame f = Find_Frame(shot);
    if (f.left < 0 || f.top < 0 || f.right - f.left < 100) return Fail("no plot frame");
    if (mode == "curves") {
        const Frame c = Centred(shot, f);
        std::ifstream in(argv[3]);
        std::string line;
        int ticks = 0, points = 0;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string kind;
            double fx = 0, fy = 0, fy2 = 0;
            s >> kind >> fx >> fy;
            const int x = c.left + static_cast<int>(fx * (c.right - c.left) + 0.5);
            auto Row = [&](double v) { return c.bottom - static_cast<int>(v * (c.bottom - c.top) + 0.5); };
            if (kind == "tick") {
                s >> fy2;
                if (!Near(shot, x, (Row(fy) + Row(fy2)) / 2, Green)) return Fail("no tick near column " + std::to_string(x));
                ++ticks;
            } else if (kind == "dif") {
                if (!Near(shot, x, Row(fy), Blue))
                    return Fail("no difference near " + std::to_string(x) + "," + std::to_string(Row(fy)));
                ++points;
            }
        }
        if (ticks == 0 || points == 0) return Fail("empty fixture");
        std::printf("%d ticks and %d difference points in place\n", ticks, points);
        return 0;
    }
    if (mode == "label") {
        int blue = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (In_Label_Corner(shot, f, x, y) && Bluish(shot.Pixel(x, y))) ++blue;
        const bool wanted = std::string(argv[3]) == "yes";
        if ((blue > 10) != wanted) return Fail("label pixels: " + std::to_string(blue));
        return 0;
    }
    if (mode == "same") {
        const kit_tests::Bitmap picture = kit_tests::Read_Bmp(argv[3]);
        const Frame g = Find_Frame(picture);
        if (g.left < 0 || g.right - g.left != f.right - f.left || g.bottom - g.top != f.bottom - f.top)
            return Fail("frames differ: " + std::to_string(f.right - f.left) + "x" + std::to_string(f.bottom - f.top) +
                        " on the screen, " + std::to_string(g.right - g.left) + "x" + std::to_string(g.bottom - g.top) +
                        " in the picture");
        const int ox = f.left - g.left, oy = f.top - g.top;
        long differ = 0, compared = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                if (In_Label_Corner(picture, g, x, y) || x + ox < 0 || y + oy < 0 || x + ox >= shot.width ||
                    y + oy >= shot.height)
                    continue;
                ++compared;
                if (picture.Pixel(x, y) != shot.Pixel(x + ox, y + oy)) ++differ;
            }
        std::printf("%ld of %ld pixels differ\n", differ, compared);
        return differ == 0 ? 0 : 1;
    }
    return Fail("unknown mode " + mode);
}
