// The frame of a plot in a screenshot: its sides are the only long black lines of the picture.
#pragma once

#include <algorithm>

#include "bmp_reader.h"

namespace kit_tests {

struct Frame {
    int left = -1, right = -1, top = -1, bottom = -1;
};

inline int Longest_Black_Run(const Bitmap& b, bool column, int at) {
    int best = 0, run = 0;
    const int n = column ? b.height : b.width;
    for (int i = 0; i < n; ++i) {
        run = (column ? b.Pixel(at, i) : b.Pixel(i, at)) == 0x000000 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Columns with a black run of a quarter of the height, rows with one of three quarters of the
// frame's width; the outermost of each.
inline Frame Find_Frame(const Bitmap& b) {
    Frame f;
    for (int x = 0; x < b.width; ++x) {
        if (Longest_Black_Run(b, true, x) < b.height / 4) continue;
        if (f.left < 0) f.left = x;
        f.right = x;
    }
    for (int y = 0; y < b.height; ++y) {
        if (Longest_Black_Run(b, false, y) < (f.right - f.left) * 3 / 4) continue;
        if (f.top < 0) f.top = y;
        f.bottom = y;
    }
    return f;
}

}  // namespace kit_tests
