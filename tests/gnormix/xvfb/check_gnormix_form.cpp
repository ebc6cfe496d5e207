// Reads a screenshot of gnormix's main window (BMP):
//   check_gnormix_form FILE fields    the form's text fields (white boxes at least 100 pixels
//                                     wide) end with room to their right for the group box's
//                                     frame, the form's margin and its scroll bar: a field cut by
//                                     the window's edge or the scroll bar would run on to it;
//                                     prints how many fields it saw and where the last ends
//   check_gnormix_form BEFORE AFTER part WIDTH   the status bar's first WIDTH columns (its
//                                     bottom rows) are alike in both: "Work Directory:" stands
//                                     there as it stood
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/bmp_reader.h"

namespace {

using kit_tests::Bitmap;

// The status bar's rows at the window's bottom, whose sunken fields are no part of the form.
constexpr int Status_Rows = 30;

struct Run {
    int y, left, right;
};

// The top rows of white areas at least 100 pixels long, under a row with next to no white: the
// fields' grounds above their texts, which would split a lower row.
std::vector<Run> White_Runs(const Bitmap& b)
{
    std::vector<Run> runs;
    for (int y = 1; y < b.height - Status_Rows; ++y)
        for (int x = 0; x < b.width;) {
            if (b.Pixel(x, y) != 0xffffff) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < b.width && b.Pixel(x, y) == 0xffffff) ++x;
            if (x - left < 100) continue;
            // Under the field's top edge, no white over it.
            int white_above = 0;
            for (int u = left; u < x; ++u) white_above += b.Pixel(u, y - 1) == 0xffffff;
            if (white_above * 10 < x - left) runs.push_back({y, left, x - 1});
        }
    return runs;
}

int Fields(const Bitmap& b)
{
    const std::vector<Run> runs = White_Runs(b);
    if (runs.empty()) {
        std::printf("no text field in the picture\n");
        return 1;
    }
    int right = 0, fields = 0;
    for (const Run& r : runs) right = std::max(right, r.right);
    fields = static_cast<int>(runs.size());
    // The frame of the field and of its group box, the form's margin and the scroll bar.
    constexpr int Room = 30;
    for (const Run& r : runs)
        if (r.right > b.width - 1 - Room) {
            std::printf("a field at row %d ends at column %d of a window %d wide\n", r.y, r.right, b.width);
            return 1;
        }
    std::printf("%d fields, the last ending at column %d of %d\n", fields, right, b.width);
    return 0;
}

int Same_Part(const Bitmap& a, const Bitmap& b, int width)
{
    if (a.width != b.width || a.height != b.height) {
        std::printf("the pictures differ in size: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    for (int y = a.height - Status_Rows; y < a.height - 2; ++y)
        for (int x = 0; x < std::min(width, a.width); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                std::printf("the status bar's first field differs at %d, %d\n", x, y);
                return 1;
            }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[2], "fields") == 0) return Fields(kit_tests::Read_Bmp(argv[1]));
    if (argc == 5 && std::strcmp(argv[3], "part") == 0)
        return Same_Part(kit_tests::Read_Bmp(argv[1]), kit_tests::Read_Bmp(argv[2]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: check_gnormix_form FILE fields | BEFORE AFTER part WIDTH\n");
    return 2;
}
