// Reads screenshots of a window (BMP) with a text field or pane of fixed-pitch lines:
//   check_text_lines field SHOT          prints "x y" of the middle of the largest white area of
//                                        the window (a listing's field)
//   check_text_lines same-top SHOT SHOT  fails unless the window's top 24 rows (the first
//                                        captions of a form) are alike: nothing scrolled between
//   check_text_lines whole BEFORE AFTER FIRST LONGEST [X Y]
//                                        the field is the white area of BEFORE at X, Y (else its
//                                        largest; where AFTER is another picture, the bars a
//                                        listing brings are left out); in AFTER its lines, the first of FIRST
//                                        characters giving the width of one, reach with their ink
//                                        where the last of LONGEST characters ends (counted from
//                                        where the first line starts): the longest line shows
//                                        whole, not cut at the field's edge
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

using kit_tests::Bitmap;

int Sum(int rgb) { return ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255); }
bool Ink(int rgb) { return rgb >= 0 && Sum(rgb) < 3 * 128; }

struct Area {
    int left = 0, top = 0, right = -1, bottom = -1;
    long count = 0;
};

// The largest area of white pixels joined side by side (or the one holding the pixel seed): a
// text field's background, which the gaps between its lines of text join.
Area White_Area(const Bitmap& b, int seed_x = -1, int seed_y = -1)
{
    std::vector<char> seen(static_cast<std::size_t>(b.width) * b.height, 0);
    Area best;
    std::vector<int> stack;
    for (int y0 = 0; y0 < b.height; ++y0)
        for (int x0 = 0; x0 < b.width; ++x0) {
            const std::size_t at0 = static_cast<std::size_t>(y0) * b.width + x0;
            if (seen[at0] || b.Pixel(x0, y0) != 0xffffff) continue;
            Area a{x0, y0, x0, y0, 0};
            seen[at0] = 1;
            stack.assign(1, y0 * b.width + x0);
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                const int x = p % b.width, y = p / b.width;
                ++a.count;
                a.left = std::min(a.left, x), a.right = std::max(a.right, x);
                a.top = std::min(a.top, y), a.bottom = std::max(a.bottom, y);
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= b.width || n[1] >= b.height) continue;
                    const std::size_t at = static_cast<std::size_t>(n[1]) * b.width + n[0];
                    if (seen[at] || b.Pixel(n[0], n[1]) != 0xffffff) continue;
                    seen[at] = 1;
                    stack.push_back(n[1] * b.width + n[0]);
                }
            }
            if (seed_x >= 0 && seed_x >= a.left && seed_x <= a.right && seed_y >= a.top && seed_y <= a.bottom &&
                seen[static_cast<std::size_t>(seed_y) * b.width + seed_x] && b.Pixel(seed_x, seed_y) == 0xffffff)
                return a;
            if (a.count > best.count) best = a;
        }
    return best;
}

Bitmap Read(const char* file)
{
    Bitmap b = kit_tests::Read_Bmp(file);
    if (b.width == 0) std::printf("%s: not a BMP picture\n", file);
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "field") == 0) {
        const Bitmap b = Read(argv[2]);
        if (b.width == 0) return 1;
        const Area a = White_Area(b);
        std::printf("%d %d\n", (a.left + a.right) / 2, (a.top + a.bottom) / 2);
        return a.count > 0 ? 0 : 1;
    }
    if (argc >= 4 && std::strcmp(argv[1], "same-top") == 0) {
        const Bitmap a = Read(argv[2]), b = Read(argv[3]);
        if (a.width == 0 || a.width != b.width || a.height != b.height) return 1;
        long differ = 0;
        for (int y = 0; y < std::min(24, a.height); ++y)
            for (int x = 0; x < a.width; ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
        if (differ > 0) std::printf("the form's top moved: %ld pixels of its first 24 rows differ\n", differ);
        return differ == 0 ? 0 : 1;
    }
    if (argc >= 6 && std::strcmp(argv[1], "whole") == 0) {
        const Bitmap before = Read(argv[2]), after = Read(argv[3]);
        if (before.width == 0 || before.width != after.width || before.height != after.height) return 1;
        const int first = std::atoi(argv[4]), longest = std::atoi(argv[5]);
        const Area f = argc >= 8 ? White_Area(before, std::atoi(argv[6]), std::atoi(argv[7])) : White_Area(before);
        // Scroll bars that may come with the listing stand along the bottom and the right side.
        const bool later = std::strcmp(argv[2], argv[3]) != 0;
        const int right = later ? f.right - 18 : f.right, bottom = later ? f.bottom - 20 : f.bottom;
        int title_left = -1, title_right = -1, reach = -1, rows = 0;
        bool in_title = false, title_done = false;
        for (int y = f.top; y <= bottom; ++y) {
            int l = -1, r = -1;
            for (int x = f.left; x <= right; ++x)
                if (Ink(after.Pixel(x, y))) {
                    if (l < 0) l = x;
                    r = x;
                }
            if (l < 0) {
                if (in_title) title_done = true;
                continue;
            }
            ++rows;
            if (!title_done) {
                in_title = true;
                title_left = title_left < 0 ? l : std::min(title_left, l);
                title_right = std::max(title_right, r);
            }
            reach = std::max(reach, r);
        }
        if (title_left < 0 || first <= 0 || longest <= 0) {
            std::printf("no lines in the field (%d, %d to %d, %d)\n", f.left, f.top, f.right, f.bottom);
            return 1;
        }
        if (title_right >= right - 2) {
            std::printf("the first line runs to the field's edge (%d): cut\n", title_right);
            return 1;
        }
        // Glyphs stand about a pixel inside their cells at either end.
        const double width = (title_right - title_left + 1.5) / first;
        const double end = title_left + longest * width - 1.5;
        std::printf("field %d to %d; title %d to %d: %.2f px a character; ink reaches %d, the longest line ends at %.0f\n", f.left,
                    f.right, title_left, title_right, width, reach, end);
        // The field's margin stands before the first character unless the view scrolled sideways.
        if (title_left - f.left < 3) {
            std::printf("the first line starts at the field's edge: scrolled sideways\n");
            return 1;
        }
        if (reach < end - width / 2) {
            std::printf("the longest line is cut at the field's edge\n");
            return 1;
        }
        return rows > 0 ? 0 : 1;
    }
    return 2;
}
