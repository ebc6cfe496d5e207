// Checks pixels of a BMP screenshot: check_pixels FILE X Y 0xRRGGBB [X Y 0xRRGGBB ...]; a
// negative X or Y counts from the right or bottom edge.
#include <cstdio>
#include <cstdlib>

#include "../bmp_reader.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[1]);
        return 1;
    }
    int bad = 0;
    for (int i = 2; i + 2 < argc; i += 3) {
        int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0) x += b.width;
        if (y < 0) y += b.height;
        const int want = static_cast<int>(std::strtol(argv[i + 2], nullptr, 16));
        const int got = b.Pixel(x, y);
        if (got != want) {
            std::printf("%s: pixel %d,%d is %06x, not %06x\n", argv[1], x, y, got, want);
            ++bad;
        }
    }
    return bad ? 1 : 0;
}
