// Reads the live plot out of a screenshot of the window program: the plot frame (the longest
// black vertical and horizontal runs), the pane (the white area around it) and the green
// reflection ticks in the row of phase 1.
//   check_ticks frame SHOT                       prints "left right top bottom" of the frame
//   check_ticks ticks SHOT FIXTURE [PX0 PX1]      the ticks of the fixture over the pattern's range,
//                                                or over the range a drag from column PX0 to PX1
//                                                of the shot zoomed to
// A tick of 2theta t stands at (t - Xmin) / (Xmax - Xmin) of the frame's width (the frame 0.15
// to 0.85 of a wide pane, its left edge on a pixel further right in a narrow one): every wavelength-1 tick has a green pixel within 2
// columns, and every green column of the row lies within 2 columns of some tick.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../kit/plot_frame.h"

namespace {

constexpr int Green = 0x008000, White = 0xffffff;
constexpr int Tolerance = 2;

using kit_tests::Find_Frame;
using kit_tests::Frame;

// The pane is the white area around the frame: followed from the frame's sides along a row of
// the bottom margin, below the axis labels.
struct Pane {
    int left = 0, width = 0;
};

Pane Find_Pane(const kit_tests::Bitmap& b, const Frame& f)
{
    const int margin = static_cast<int>((f.bottom - f.top) / 0.7 * 0.15);
    const int row = std::min(b.height - 1, f.bottom + margin * 4 / 5);
    int left = f.left, right = f.right;
    while (left > 0 && b.Pixel(left - 1, row) == White) --left;
    while (right + 1 < b.width && b.Pixel(right + 1, row) == White) ++right;
    return {left, right - left + 1};
}

struct Fixture {
    double xmin = 0, xmax = 0;
    std::vector<std::pair<int, double>> ticks;  // wavelength, 2theta
};

Fixture Read_Fixture(const char* file)
{
    Fixture fx;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "zero") continue;
        if (first == "range") {
            words >> fx.xmin >> fx.xmax;
            continue;
        }
        double t = 0;
        words >> t;
        fx.ticks.emplace_back(std::atoi(first.c_str()), t);
    }
    return fx;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const std::string what = argv[1];
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[2]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[2]);
        return 1;
    }
    const Frame f = Find_Frame(b);
    if (f.left < 0 || f.right - f.left < 50 || f.top < 0 || f.bottom - f.top < 50) {
        std::printf("%s: no plot frame found\n", argv[2]);
        return 1;
    }
    if (what == "frame") {
        std::printf("%d %d %d %d\n", f.left, f.right, f.top, f.bottom);
        return 0;
    }
    if (what != "ticks" || (argc != 4 && argc != 6)) return 2;
    const Fixture fx = Read_Fixture(argv[3]);
    if (fx.ticks.empty() || fx.xmax <= fx.xmin) {
        std::printf("%s: no ticks\n", argv[3]);
        return 1;
    }
    const Pane pane = Find_Pane(b, f);
    // The frame ends at 0.85 of the pane; it starts at 0.15 of a wide pane, and further right
    // (on a whole pixel) in a narrow one, where its labels need the room.
    const double right = pane.left + 0.85 * pane.width;
    auto column = [&](double fraction) { return f.left + fraction * (right - f.left); };
    double xmin = fx.xmin, xmax = fx.xmax;
    if (argc == 6) {
        // A drag's corners in frame units, then in plot units over the full range.
        const double a = (std::atoi(argv[4]) - f.left) / (right - f.left), c = (std::atoi(argv[5]) - f.left) / (right - f.left);
        const double xa = fx.xmin + a * (fx.xmax - fx.xmin);
        const double xc = fx.xmin + c * (fx.xmax - fx.xmin);
        xmin = std::min(xa, xc), xmax = std::max(xa, xc);
    }
    // Phase 1's row: from Ymin - h to Ymin - 3h, h = B / 4, in a frame of 16.5 B from Ymin - 3B.
    const int row = f.bottom - static_cast<int>(std::lround(2.5 / 16.5 * (f.bottom - f.top)));
    std::vector<double> expected;
    for (const auto& [w, t] : fx.ticks)
        if (t > xmin && t < xmax) expected.push_back(column((t - xmin) / (xmax - xmin)));
    auto green_near = [&](double x) {
        for (int c = static_cast<int>(std::floor(x)) - Tolerance; c <= static_cast<int>(std::ceil(x)) + Tolerance; ++c)
            if (c > f.left && c < f.right && b.Pixel(c, row) == Green) return true;
        return false;
    };
    int bad = 0, checked = 0, greens = 0;
    for (const auto& [w, t] : fx.ticks) {
        if (w != 1 || !(t > xmin && t < xmax)) continue;
        const double x = column((t - xmin) / (xmax - xmin));
        // Ticks that touch the frame cannot be told from it.
        if (x < f.left + 3 || x > f.right - 3) continue;
        ++checked;
        if (!green_near(x)) {
            std::printf("no tick near column %.1f (2theta %.4f), row %d\n", x, t, row);
            ++bad;
        }
    }
    for (int c = f.left + 1; c < f.right; ++c) {
        if (b.Pixel(c, row) != Green) continue;
        ++greens;
        const bool near = std::any_of(expected.begin(), expected.end(), [&](double x) { return std::fabs(x - c) <= Tolerance + 0.5; });
        if (!near) {
            std::printf("green column %d, row %d, is no tick\n", c, row);
            ++bad;
        }
    }
    std::printf("pane %d + %d, frame %d %d %d %d, range %.4f %.4f, %d ticks checked, %d green columns\n", pane.left, pane.width, f.left, f.right, f.top,
                f.bottom, xmin, xmax, checked, greens);
    if (checked == 0 || greens == 0) return 1;
    return bad ? 1 : 0;
}
