// Reads the mouse case's screenshots: the plot frame (its long black lines) gives every position
// as a fraction of the frame, x from its left and y from its bottom.
//   check_mouse pixel SHOT FX FY          prints the pixel at those fractions
//   check_mouse band SHOT BEFORE FX1 FX2 FY  the band's edge at FY between FX1 and FX2 differs from BEFORE
//   check_mouse peak SHOT FX FY           the profile's highest pixel within 2 pixels of the fractions
//   check_mouse red SHOT FY FX...         a red highlight within 2 pixels of each FX at height FY
//   check_mouse box SHOT FX FY W H        the grey label box's lower left corner at the fractions, its
//                                         size W x H graphics units (1200 x 800 over the drawable, the
//                                         frame 0.7 of it) within 3 pixels
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../kit/plot_frame.h"

namespace {

using kit_tests::Frame;

int Fail(const std::string& why)
{
    std::printf("%s\n", why.c_str());
    return 1;
}

int Column(const Frame& f, double fx) { return f.left + static_cast<int>(fx * (f.right - f.left) + 0.5); }
int Row(const Frame& f, double fy) { return f.bottom - static_cast<int>(fy * (f.bottom - f.top) + 0.5); }

// The profile's red, smoothed or not.
bool Reddish(int p)
{
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return r > 150 && g < 120 && b < 120;
}

bool Red(int p) { return p == 0xff0000; }
bool Grey(int p) { return p == 0xdcdcdc; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) return Fail("usage: check_mouse pixel|band|peak|red|box SHOT ...");
    const std::string mode = argv[1];
    const kit_tests::Bitmap shot = kit_tests::Read_Bmp(argv[2]);
    if (shot.width == 0) return Fail(std::string("cannot read ") + argv[2]);
    const Frame f = Find_Frame(shot);
    if (f.left < 0 || f.top < 0 || f.right - f.left < 100) return Fail("no plot frame");
    if (mode == "pixel") {
        std::printf("%d %d\n", Column(f, std::atof(argv[3])), Row(f, std::atof(argv[4])));
        return 0;
    }
    if (mode == "band" && argc == 7) {
        const kit_tests::Bitmap before = kit_tests::Read_Bmp(argv[3]);
        const int x1 = Column(f, std::atof(argv[4])) + 3, x2 = Column(f, std::atof(argv[5])) - 3, y = Row(f, std::atof(argv[6]));
        int changed = 0;
        for (int x = x1; x <= x2; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1; ++dy) any = any || shot.Pixel(x, y + dy) != before.Pixel(x, y + dy);
            changed += any;
        }
        std::printf("band: %d of %d columns changed\n", changed, x2 - x1 + 1);
        return changed * 10 >= (x2 - x1 + 1) * 8 ? 0 : 1;
    }
    if (mode == "peak") {
        int top = -1, sum = 0, count = 0;
        for (int y = f.top + 2; y < f.bottom - 1 && top < 0; ++y)
            for (int x = f.left + 2; x < f.right - 1; ++x)
                if (Reddish(shot.Pixel(x, y))) {
                    top = y;
                    sum += x, ++count;
                }
        if (top < 0) return Fail("no profile in the frame");
        const int x = sum / count, px = Column(f, std::atof(argv[3])), py = Row(f, std::atof(argv[4]));
        std::printf("maximum at %d,%d, predicted %d,%d\n", x, top, px, py);
        return std::abs(x - px) <= 2 && std::abs(top - py) <= 2 ? 0 : 1;
    }
    if (mode == "red" && argc >= 5) {
        const int y = Row(f, std::atof(argv[3]));
        for (int i = 4; i < argc; ++i) {
            const int x = Column(f, std::atof(argv[i]));
            bool found = false;
            for (int dx = -2; dx <= 2; ++dx) found = found || Red(shot.Pixel(x + dx, y));
            if (!found) return Fail("no red highlight at " + std::to_string(x) + "," + std::to_string(y));
        }
        std::printf("%d red highlights in place\n", argc - 4);
        return 0;
    }
    if (mode == "box" && argc == 7) {
        // Inside the frame, right of and above the pointer: the window's own grey stays out.
        const int px = Column(f, std::atof(argv[3])), py = Row(f, std::atof(argv[4]));
        int x0 = shot.width, x1 = -1, y0 = shot.height, y1 = -1;
        for (int y = f.top; y <= std::min(f.bottom, py + 5); ++y)
            for (int x = std::max(f.left, px - 5); x <= f.right; ++x)
                if (Grey(shot.Pixel(x, y))) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x1 < 0) return Fail("no grey box");
        const double dw = (f.right - f.left) / 0.7, dh = (f.bottom - f.top) / 0.7;
        const double w = std::atof(argv[5]) / 1200 * dw, h = std::atof(argv[6]) / 800 * dh;
        std::printf("box %d..%d x %d..%d, predicted %d..%.0f x %.0f..%d\n", x0, x1, y0, y1, px, px + w, py - h, py);
        const bool ok = std::abs(x0 - px) <= 3 && std::abs(x1 - (px + w)) <= 3 && std::abs(y1 - py) <= 3 &&
                        std::abs(y0 - (py - h)) <= 3;
        return ok ? 0 : 1;
    }
    return Fail("unknown mode " + mode);
}
