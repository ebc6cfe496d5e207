// Reads two screenshots of Symview's dialog (BMP) of one size, after "Go!" on a group of 48
// operators and on a group of one: the grid is the lowest band of pixel rows where they differ
// (the buttons below it never change); there the first picture shows more rows of text than the
// second, whose rows after the first are blank spare ones.
//   check_symview_grid GRID48 GRID1
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

int Sum(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255); }
bool Dark(int rgb) { return Sum(rgb) < 3 * 110; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const kit_tests::Bitmap full = kit_tests::Read_Bmp(argv[1]);
    const kit_tests::Bitmap one = kit_tests::Read_Bmp(argv[2]);
    if (full.width == 0 || full.width != one.width || full.height != one.height) {
        std::printf("not two BMP pictures of one size\n");
        return 1;
    }
    int top = -1, bottom = -1, left = full.width, right = -1;
    for (int y = full.height - 1; y >= 0; --y) {
        bool differs = false;
        for (int x = 0; x < full.width; ++x)
            if (std::abs(Sum(full.Pixel(x, y)) - Sum(one.Pixel(x, y))) > 30) {
                differs = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (differs) {
            if (bottom < 0) bottom = y;
            top = y;
        } else if (bottom >= 0 && top - y > 2) {
            break;
        }
    }
    if (bottom < 0) {
        std::printf("the pictures do not differ\n");
        return 1;
    }
    // Rows of text in the band: the first operator in both, the rows after it as far as the grid
    // has room only where there are 48 (the columns fit their texts, so the band holds them all).
    const auto Text_Rows = [&](const kit_tests::Bitmap& b) {
        int rows = 0, last = -10;
        for (int y = top; y <= bottom; ++y) {
            bool ink = false;
            for (int x = left; x <= right && !ink; ++x) ink = Dark(b.Pixel(x, y));
            if (!ink) continue;
            if (y - last > 1) ++rows;
            last = y;
        }
        return rows;
    };
    const int rows_full = Text_Rows(full), rows_one = Text_Rows(one);
    std::printf("grid at y %d-%d, x %d-%d: %d rows of text with 48 operators, %d with one\n", top, bottom, left, right,
                rows_full, rows_one);
    return rows_full > rows_one && rows_one >= 1 ? 0 : 1;
}
