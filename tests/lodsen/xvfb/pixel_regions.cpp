// Regions of a BMP screenshot for the editor's Xvfb case:
//   pixel_regions box FILE 0xRRGGBB          the bounding box of the colour: "x0 y0 x1 y1 count"
//   pixel_regions dark FILE X0 Y0 X1 Y1      the count of dark pixels (text) in the rectangle
//   pixel_regions rules FILE LENGTH          the x of each upright line at least LENGTH pixels long
// Negative coordinates count from the right or bottom edge.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/bmp_reader.h"

namespace {

// Darker than a light background: texts and rules.
bool Dark(int p, int below) { return (p >> 16 & 255) + (p >> 8 & 255) + (p & 255) < below; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[2]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "box") == 0) {
        const int want = static_cast<int>(std::strtol(argv[3], nullptr, 16));
        int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1, n = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.Pixel(x, y) == want) {
                    ++n;
                    x0 = x < x0 ? x : x0;
                    y0 = y < y0 ? y : y0;
                    x1 = x > x1 ? x : x1;
                    y1 = y > y1 ? y : y1;
                }
        std::printf("%d %d %d %d %d\n", x0, y0, x1, y1, n);
        return 0;
    }
    if (std::strcmp(argv[1], "dark") == 0 && argc == 7) {
        int c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = std::atoi(argv[3 + i]);
            if (c[i] < 0) c[i] += i % 2 == 0 ? b.width : b.height;
        }
        int n = 0;
        for (int y = c[1]; y <= c[3] && y < b.height; ++y)
            for (int x = c[0]; x <= c[2] && x < b.width; ++x) n += Dark(b.Pixel(x, y), 300) ? 1 : 0;
        std::printf("%d\n", n);
        return 0;
    }
    if (std::strcmp(argv[1], "rules") == 0) {
        // A grid's rules, not its texts, whose strokes are short.
        const int length = std::atoi(argv[3]);
        for (int x = 0; x < b.width; ++x) {
            int run = 0, longest = 0;
            for (int y = 0; y < b.height; ++y) {
                run = Dark(b.Pixel(x, y), 600) ? run + 1 : 0;
                longest = run > longest ? run : longest;
            }
            if (longest >= length) std::printf("%d ", x);
        }
        std::printf("\n");
        return 0;
    }
    return 2;
}
