// Reads a screenshot of Gransim's main window (BMP), its form under the menu and tool bars, and
// prints one line per row of text in its label column (the left 40 %), the bars' rows first:
// the row's middle pixel row and whether its text is drawn dark (an
// enabled field's label, a group caption) or grey (a disabled one). Given a row number, prints
// instead how the field beside that row draws the top of its text (a grid's headings: dark or
// grey) and the place of its spinner's up arrow at the form's right edge.
//   check_gransim_form FORM            -> "y dark|grey" per row
//   check_gransim_form FORM ROW        -> "dark|grey x y"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

int Sum(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255); }
const char* Shade(int darkest) { return darkest < 3 * 100 ? "dark" : "grey"; }

struct Row {
    int top = 0, bottom = 0, darkest = 765;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("not a BMP picture\n");
        return 1;
    }
    const int right = b.width * 2 / 5;
    std::vector<Row> rows;
    for (int y = 0; y < b.height; ++y) {
        int darkest = 765;
        // From x = 8: the frames of full-width buttons start at the left edge.
        for (int x = 8; x < right; ++x) darkest = std::min(darkest, Sum(b.Pixel(x, y)));
        if (darkest >= 3 * 200) continue;
        // Grey text leaves gaps of a few pixel rows inside its line.
        if (!rows.empty() && y - rows.back().bottom <= 5) {
            rows.back().bottom = y;
            rows.back().darkest = std::min(rows.back().darkest, darkest);
        } else {
            rows.push_back({y, y, darkest});
        }
    }
    if (argc == 3) {
        const int k = std::atoi(argv[2]);
        if (k < 1 || k > static_cast<int>(rows.size())) return 1;
        const Row& r = rows[static_cast<std::size_t>(k - 1)];
        int darkest = 765;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = right + 20; x < b.width - 30; ++x) darkest = std::min(darkest, Sum(b.Pixel(x, y)));
        std::printf("%s %d %d\n", Shade(darkest), b.width - 18, (r.top + r.bottom) / 2 - 4);
        return 0;
    }
    for (const Row& r : rows) std::printf("%d %s\n", (r.top + r.bottom) / 2, Shade(r.darkest));
    return 0;
}
