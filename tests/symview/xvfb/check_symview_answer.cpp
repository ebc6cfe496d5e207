// Reads screenshots of Symview's main window (BMP) for the screens case:
//   check_symview_answer field SHOT          prints "x y" of the middle of the answer field: the
//                                            largest white area of the window
//   check_symview_answer same-top SHOT SHOT  fails unless the window's top 24 rows (the form's
//                                            first caption) are alike: nothing scrolled between
//   check_symview_answer whole BEFORE AFTER FIRST LONGEST
//                                            in AFTER, the answer field (where BEFORE shows it)
//                                            holds a listing whose first line of FIRST characters
//                                            gives the width of one, and its ink reaches where
//                                            the last of LONGEST characters ends: the longest
//                                            line shows whole, not cut at the field's edge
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

// The largest area of white pixels joined side by side: the answer field's background, which
// the gaps between its lines of text join.
Area Largest_White(const Bitmap& b)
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
        const Area a = Largest_White(b);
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
        const Area f = Largest_White(before);
        // Scroll bars that may come with the listing stand along the bottom and the right side.
        const int right = f.right - 18, bottom = f.bottom - 20;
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
            std::printf("no listing in the answer field (%d, %d to %d, %d)\n", f.left, f.top, f.right, f.bottom);
            return 1;
        }
        // Glyphs stand about a pixel inside their cells at either end.
        const double width = (title_right - title_left + 1.5) / first;
        const double end = title_left + longest * width - 1.5;
        std::printf("field %d to %d; title %d to %d: %.2f px a character; ink reaches %d, the longest line ends at %.0f\n", f.left,
                    f.right, title_left, title_right, width, reach, end);
        if (title_left - f.left > 10) {
            std::printf("the listing does not start at the field's left: scrolled sideways\n");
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
