// Reads a screenshot of the launcher's window (BMP): check_tvk_pixels FILE toolbar RRGGBB=N ...
// finds at least 600 pixels of each colour per button (N buttons of that picture colour);
// check_tvk_pixels FILE status W1 W2 ... finds ink (pixels far from the bar's own colour) near the
// left end of each status field, the fields placed by their widths in ten-thousandths of the bar;
// check_tvk_pixels FILE button RRGGBB N prints the centre "x y" of the Nth button (from the left)
// whose picture is drawn in that colour.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "kit/bmp_reader.h"

namespace {

int Lightness(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[1]);
        return 1;
    }
    int bad = 0;
    if (std::strcmp(argv[2], "toolbar") == 0) {
        std::map<int, int> count;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) ++count[b.Pixel(x, y)];
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            const int colour = static_cast<int>(std::strtol(arg.substr(0, 6).c_str(), nullptr, 16));
            const int buttons = std::atoi(arg.substr(7).c_str());
            std::printf("colour %06x: %d pixels for %d buttons\n", colour, count[colour], buttons);
            if (count[colour] < 600 * buttons) ++bad;
        }
        return bad ? 1 : 0;
    }
    if (std::strcmp(argv[2], "button") == 0 && argc == 5) {
        const int colour = static_cast<int>(std::strtol(argv[3], nullptr, 16));
        const int wanted = std::atoi(argv[4]);
        // Runs of columns holding the colour, a gap of a few columns between two buttons.
        int runs = 0, first = -1, last = -10, top = b.height, bottom = -1;
        for (int x = 0; x <= b.width; ++x) {
            bool seen = false;
            for (int y = 0; x < b.width && y < b.height; ++y)
                if (b.Pixel(x, y) == colour) {
                    seen = true;
                    if (runs + (x > last + 3 ? 1 : 0) == wanted) top = std::min(top, y), bottom = std::max(bottom, y);
                }
            if (!seen) continue;
            if (x > last + 3) {
                if (runs == wanted) break;
                ++runs;
                if (runs == wanted) first = x;
            }
            last = x;
        }
        if (runs < wanted || first < 0 || bottom < 0) return 1;
        std::printf("%d %d\n", (first + last) / 2, (top + bottom) / 2);
        return 0;
    }
    // The status bar: the bottom rows; its own colour is the commonest there.
    const int top = b.height - 22, bottom = b.height - 3;
    std::map<int, int> count;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < b.width; ++x) ++count[b.Pixel(x, y)];
    int background = 0, most = 0;
    for (const auto& [c, n] : count)
        if (n > most) most = n, background = c;
    long long at = 0;
    for (int i = 3; i < argc; ++i) {
        const int x0 = static_cast<int>(at * b.width / 10000);
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0 + 1; x < x0 + 24 && x < b.width; ++x)
                if (std::abs(Lightness(b.Pixel(x, y)) - Lightness(background)) > 150) ++ink;
        std::printf("field %d at x %d: %d ink pixels\n", i - 2, x0, ink);
        if (ink < 10) ++bad;
        at += std::atoi(argv[i]);
    }
    return bad ? 1 : 0;
}
