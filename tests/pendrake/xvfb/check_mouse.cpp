// Reads the mouse case's screenshots: the plot frame (its long black lines) gives every position
// as a fraction of the frame, x from its left and y from its bottom.
//   check_mouse pixel SHOT FX FY          prints the pixel at those fractions
//   check_mouse band SHOT BEFORE FX1 FX2 FY  the band's edge at FY between FX1 and FX2 differs from BEFORE
//   check_mouse peak SHOT FX FY           the profile's highest pixel within 2 pixels of the fractions
#include <algorithm>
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) return Fail("usage: check_mouse pixel|band|peak SHOT ...");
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
    return Fail("unknown mode " + mode);
}
