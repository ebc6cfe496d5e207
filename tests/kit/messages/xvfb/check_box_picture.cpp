// Checks a screenshot of a Yes/No question box (background taken at its top-left corner): the
// icon's corner (50 x 50 pixels) holds the icon, with its blue, and the focus frame (blue) in
// the lower half lies around the first button, not around the last one at the right.
#include <algorithm>
#include <cstdio>

#include "kit/bmp_reader.h"

namespace {
bool Blue(int rgb, int margin) { return (rgb & 0xff) - ((rgb >> 16) & 0xff) > margin && (rgb & 0xff) > 120; }
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(argv[1]);
    if (b.width < 100 || b.height < 50) return 1;
    const int background = b.Pixel(1, 1);
    int icon = 0, icon_blue = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            icon += b.Pixel(x, y) != background;
            icon_blue += Blue(b.Pixel(x, y), 60);
        }
    int frame = 0, frame_left = b.width, frame_right = -1, right = -1;
    for (int y = b.height / 2; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const int p = b.Pixel(x, y);
            if (p != background) right = std::max(right, x);
            if (Blue(p, 80)) {
                ++frame;
                frame_left = std::min(frame_left, x);
                frame_right = std::max(frame_right, x);
            }
        }
    std::printf("%dx%d, background %06x; icon corner: %d pixels, %d blue; focus frame: %d pixels at x %d..%d, "
                "buttons end at x %d\n", b.width, b.height, background, icon, icon_blue, frame, frame_left, frame_right, right);
    const bool icon_ok = icon >= 100 && icon_blue >= 10;
    const bool focus_ok = frame >= 100 && frame_left > b.width / 2 && frame_right + 40 < right;
    return icon_ok && focus_ok ? 0 : 1;
}
