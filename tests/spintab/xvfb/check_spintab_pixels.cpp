// Reads a screenshot of Spintab's main window (BMP), whose pane shows the answer in dark text on
// a light ground; the scroll bars' strips at the right and bottom edges are left out.
//   check_spintab_pixels FILE text MIN        at least MIN rows of text
//   check_spintab_pixels FILE unwrapped N     exactly N rows of text, none starting left of the
//                                             first (every line of the answer starts with a blank:
//                                             a wrapped line's rest would start at the margin)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

bool Dark(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255) < 3 * 110; }

struct Text_Row {
    int top = 0, bottom = 0, left = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[1]);
        return 1;
    }
    const int right = b.width - 24, bottom = b.height - 24;
    // Runs of pixel rows with ink; a thin run (a bar of "=") joins its thin neighbour.
    std::vector<Text_Row> rows;
    for (int y = 0; y < bottom; ++y) {
        int left = -1;
        for (int x = 0; x < right && left < 0; ++x)
            if (Dark(b.Pixel(x, y))) left = x;
        if (left < 0) continue;
        const bool thin = !rows.empty() && rows.back().bottom - rows.back().top < 4;
        if (rows.empty() || y - rows.back().bottom > (thin ? 3 : 1)) rows.push_back({y, y, left});
        rows.back().bottom = y;
        if (left < rows.back().left) rows.back().left = left;
    }
    for (const Text_Row& r : rows) std::printf("text row %d-%d from x %d\n", r.top, r.bottom, r.left);
    const int n = std::atoi(argv[3]);
    if (std::strcmp(argv[2], "text") == 0) {
        std::printf("%zu rows of text (at least %d)\n", rows.size(), n);
        return static_cast<int>(rows.size()) >= n ? 0 : 1;
    }
    if (std::strcmp(argv[2], "unwrapped") == 0) {
        std::printf("%zu rows of text (%d lines)\n", rows.size(), n);
        if (static_cast<int>(rows.size()) != n) return 1;
        for (const Text_Row& r : rows)
            if (r.left + 1 < rows.front().left) {
                std::printf("the row at %d starts left of the first line\n", r.top);
                return 1;
            }
        return 0;
    }
    return 2;
}
