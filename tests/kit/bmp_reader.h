// Pixels of an uncompressed 24- or 32-bit BMP file, for the tests that check pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kit_tests {

// Loads a whole BMP file into memory and finds each pixel in those bytes on demand. Read_Bmp fills
// the header fields Pixel depends on; a file it refuses comes back with zero width and height.
struct Bitmap {
    int width = 0, height = 0, bpp = 0;
    bool top_down = false;
    std::vector<unsigned char> bytes;
    std::uint32_t offset = 0;
    // 0xRRGGBB of the pixel at column x, row y from the top.
    int Pixel(int x, int y) const {
        // Rows are padded to four bytes: 5 pixels of 24 bits take 15, stored as 16.
        const int stride = ((width * bpp / 8) + 3) / 4 * 4;
        const int row = top_down ? y : height - 1 - y;
        const std::size_t at = offset + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * (bpp / 8);
        // A place past the end of the bytes gives -1, which no colour equals.
        if (at + 2 >= bytes.size()) return -1;
        return (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
    }
};

inline Bitmap Read_Bmp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Bitmap b;
    b.bytes.assign(std::istreambuf_iterator<char>(in), {});
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(b.bytes[at] | (b.bytes[at + 1] << 8) | (b.bytes[at + 2] << 16) |
                                          (b.bytes[at + 3] << 24));
    };
    // The fields read below lie within these 54 bytes.
    if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return b;
    b.offset = u32(10);
    b.width = static_cast<int>(u32(18));
    const auto h = static_cast<std::int32_t>(u32(22));
    // A negative height marks rows stored from the top down.
    b.top_down = h < 0;
    b.height = h < 0 ? -h : h;
    b.bpp = b.bytes[28] | (b.bytes[29] << 8);
    if (b.bpp != 24 && b.bpp != 32) b.width = b.height = 0;
    return b;
}

}  // namespace kit_tests
