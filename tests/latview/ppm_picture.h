// A binary PPM picture (P6, 8 bits) read into 0xRRGGBB pixels, rows from the top: how Latview's
// tests read what ghostscript and the screen show. Free of gtest, for the pixel checker too.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace latview_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    // -1 outside the picture.
    int At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? -1 : pixels[static_cast<std::size_t>(y * width + x)];
    }
};

// False for anything but an 8-bit P6 file read whole.
inline bool Read_Ppm(const std::string& file, Picture& p)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    in >> magic;
    int numbers[3] = {};
    for (int& n : numbers) {
        while ((in >> std::ws).peek() == '#') in.ignore(1 << 20, '\n');  // comment lines
        in >> n;
    }
    in.get();
    p.width = numbers[0];
    p.height = numbers[1];
    if (magic != "P6" || numbers[2] != 255 || p.width <= 0 || p.height <= 0) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(3) * p.width * p.height);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    p.pixels.clear();
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) p.pixels.push_back(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return static_cast<bool>(in);
}

// The view's drawing area in a screenshot: the rows and columns that are mostly black (the
// view's background). False when there is none.
struct Area {
    int x0 = 0, y0 = 0, width = 0, height = 0;
};
inline bool Drawing_Area(const Picture& shot, Area& area)
{
    int x0 = shot.width, x1 = -1, y0 = shot.height, y1 = -1;
    for (int y = 0; y < shot.height; ++y) {
        int black = 0;
        for (int x = 0; x < shot.width; ++x) black += shot.At(x, y) == 0;
        if (black > shot.width / 2) y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    for (int x = 0; x < shot.width; ++x) {
        int black = 0;
        for (int y = y0; y <= y1; ++y) black += shot.At(x, y) == 0;
        if (black > (y1 - y0) / 2) x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    area = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

}  // namespace latview_test
