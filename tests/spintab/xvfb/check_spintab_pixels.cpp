// Reads a screenshot of Spintab's main window (BMP), the output field beside its form: the
// lowest wide white box of the picture, its answer in dark text; the field's own scroll bars lie
// outside its white viewport.
//   check_spintab_pixels FILE text MIN        at least MIN rows of text in the field
//   check_spintab_pixels FILE high PERCENT    the field at least PERCENT % of the picture's height
//   check_spintab_pixels FILE unwrapped N     as many rows as the field shows of N lines, none
//                                             starting left of the first (every line of the answer
//                                             starts with a blank: a wrapped line's rest would
//                                             start at the margin)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

bool Dark(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255) < 3 * 110; }
// The field's ground: the window's grey is darker.
bool White(int rgb) { return ((rgb >> 16) & 255) >= 250 && ((rgb >> 8) & 255) >= 250 && (rgb & 255) >= 250; }

struct Text_Row {
    int top = 0, bottom = 0, left = 0;
};

struct Box {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The viewport: from the lowest row whose longest white run spans a quarter of the picture (the
// field stands beside the form), up its left margin while that stays white; a thin white band (a
// scroll bar's groove) is passed over.
bool Find_Field(const kit_tests::Bitmap& b, Box& box) {
    for (int y = b.height - 1; y >= 0; --y) {
        int first = -1, last = -1;
        for (int x = 0; x < b.width;) {
            if (!White(b.Pixel(x, y))) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < b.width && White(b.Pixel(end + 1, y))) ++end;
            if (end - x > last - first) first = x, last = end;
            x = end + 1;
        }
        if (first < 0 || (last - first + 1) * 4 < b.width) continue;
        box = {first, last, y, y};
        while (box.top > 0 && White(b.Pixel(box.left, box.top - 1)) && White(b.Pixel(box.left + 1, box.top - 1))) --box.top;
        // Its top margin holds no text: its white run ends where the vertical scroll bar begins.
        box.right = box.left;
        while (box.right + 1 < b.width && White(b.Pixel(box.right + 1, box.top))) ++box.right;
        if (box.bottom - box.top > 20) return true;
        y = box.top;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width == 0) {
        std::printf("%s: not a BMP picture\n", argv[1]);
        return 1;
    }
    Box f;
    if (!Find_Field(b, f)) {
        std::printf("no output field in the picture\n");
        return 1;
    }
    std::printf("output field at x %d-%d, y %d-%d\n", f.left, f.right, f.top, f.bottom);
    if (std::strcmp(argv[2], "high") == 0) {
        const int percent = std::atoi(argv[3]);
        std::printf("the field is %d of the window's %d pixel rows (at least %d %%)\n", f.bottom - f.top + 1, b.height, percent);
        return (f.bottom - f.top + 1) * 100 >= percent * b.height ? 0 : 1;
    }
    // Runs of pixel rows with ink; a thin run (a bar of "=") joins its thin neighbour.
    std::vector<Text_Row> rows;
    for (int y = f.top; y <= f.bottom; ++y) {
        int left = -1;
        for (int x = f.left; x <= f.right && left < 0; ++x)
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
        if (rows.size() < 2) {
            std::printf("%zu rows of text\n", rows.size());
            return 1;
        }
        // The lines the field has room for, at the pitch of its rows of whole letters (blank
        // lines show no row; a line cut by the field's lower edge shows as one).
        int pitch = f.bottom - f.top + 1;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].bottom - rows[i].top >= 8 && rows[i - 1].bottom - rows[i - 1].top >= 8)
                pitch = std::min(pitch, rows[i].top - rows[i - 1].top);
        const int room = (f.bottom - rows.front().top + 1) / pitch;
        const int shown = static_cast<int>(rows.size());
        std::printf("%d rows of text (%d lines, room for %d)\n", shown, n, room);
        if (n <= room ? shown != n : shown > room + 1) return 1;
        for (const Text_Row& r : rows)
            if (r.left + 1 < rows.front().left) {
                std::printf("the row at %d starts left of the first line\n", r.top);
                return 1;
            }
        return 0;
    }
    return 2;
}
