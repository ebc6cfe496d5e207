// Reads two screenshots of Symview's main window (BMP) of one size, whose form fills it, after
// "Go!" on a group of 48 operators and on a group of one: the grid is the band of pixel rows
// where they differ just above the output field's (the buttons between never change); there the
// first picture shows one row of text more than the second, whose second row is a blank spare one.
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
    // Bands of pixel rows where they differ, apart by at least 8 rows alike, from the bottom up.
    // Where the window shows the output field, its band lies lowest, under the ten rows of radio
    // buttons, fields and buttons that never change; the grid's band is the one above it.
    struct Band {
        int top, bottom, left, right;
    };
    std::vector<Band> bands;
    for (int y = full.height - 1; y >= 0; --y) {
        int l = full.width, r = -1;
        for (int x = 0; x < full.width; ++x)
            if (std::abs(Sum(full.Pixel(x, y)) - Sum(one.Pixel(x, y))) > 30) l = std::min(l, x), r = std::max(r, x);
        if (r < 0) continue;
        if (bands.empty() || bands.back().top - y > 8) bands.push_back({y, y, l, r});
        Band& b = bands.back();
        b.top = y;
        b.left = std::min(b.left, l);
        b.right = std::max(b.right, r);
    }
    if (bands.empty()) {
        std::printf("the pictures do not differ\n");
        return 1;
    }
    const bool output_shows = bands.size() >= 2 && bands[0].top - bands[1].bottom > 150;
    const Band& grid = bands[output_shows ? 1 : 0];
    const int top = grid.top, bottom = grid.bottom, left = grid.left, right = grid.right;
    // Rows of text in the band: the heading and the first operator in both, the second
    // operator only where there are 48 (the columns fit their texts, so the band holds them all).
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
