// Reads Pendrake's contour graph out of a screenshot: the picture's black border gives its
// place, and each expected cell centre (fractions of the picture, y down) must hold its colour.
//   check_contour PICTURE EXPECTED
#include <cstdio>
#include <fstream>

#include "../../kit/plot_frame.h"

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const kit_tests::Bitmap shot = kit_tests::Read_Bmp(argv[1]);
    const kit_tests::Frame f = kit_tests::Find_Frame(shot);
    if (shot.width == 0 || f.left < 0 || f.top < 0) {
        std::printf("%s: no picture frame\n", argv[1]);
        return 1;
    }
    std::ifstream in(argv[2]);
    double fx = 0, fy = 0;
    int want = 0, cells = 0, bad = 0;
    while (in >> fx >> fy >> std::hex >> want >> std::dec) {
        const int x = f.left + static_cast<int>(fx * (f.right - f.left + 1)), y = f.top + static_cast<int>(fy * (f.bottom - f.top + 1));
        const int got = shot.Pixel(x, y);
        ++cells;
        if (got != want) {
            std::printf("cell centre %d,%d is %06x, not %06x\n", x, y, got, want);
            ++bad;
        }
    }
    std::printf("%d cell centres, %d wrong\n", cells, bad);
    return cells > 20 && bad == 0 ? 0 : 1;
}
