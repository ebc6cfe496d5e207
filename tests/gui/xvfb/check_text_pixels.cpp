// Checks that a region of a BMP screenshot holds drawn text: check_text_pixels FILE X0 Y0 X1 Y1
// MIN, the region in percent of the picture; at least MIN of its pixels differ from its most
// common colour (the background).
#include <cstdio>
#include <cstdlib>
#include <map>

#include "kit/bmp_reader.h"

int main(int argc, char** argv) {
    if (argc != 7) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[1]);
        return 1;
    }
    const int x0 = b.width * std::atoi(argv[2]) / 100, y0 = b.height * std::atoi(argv[3]) / 100;
    const int x1 = b.width * std::atoi(argv[4]) / 100, y1 = b.height * std::atoi(argv[5]) / 100;
    const long wanted = std::atol(argv[6]);
    std::map<int, long> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[b.Pixel(x, y)];
    long total = 0, background = 0;
    int colour = 0;
    for (const auto& [c, n] : counts) {
        total += n;
        if (n > background) background = n, colour = c;
    }
    const long text = total - background;
    std::printf("%ld of %ld pixels are not the background %06x\n", text, total, colour);
    return text >= wanted ? 0 : 1;
}
