// Checks Vistrom's 600 x 480 picture of cscl.vsr (4.12 A, the default box): the background
// 0.9 grey, the Cl at the centre green and the Cs of the four corners nearest the viewer blue,
// each a few pixels below and right of its projected centre (clear of the highlight), where
// the square viewport and the orthographic box put them for the view the trackball gives.
//   check_vistrom FILE                       the file's own view
//   check_vistrom FILE X0 Y0 X1 Y1           after a drag from (X0, Y0) to (X1, Y1)
//   ... --cl X                               a Cl at (X, 1/2, 1/2) too (the file rewritten)
//   check_vistrom --same A B                 two pictures of the same size and pixels
//   check_vistrom --tool-bars MAIN           the main window's two tool bars: the open button's
//                                            yellow in one row, the moment buttons' purple below
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../kit/bmp_reader.h"
#include "viewer/quaternions.h"
#include "viewer/scene.h"

namespace v = bremtok::vistrom;

namespace {

bool Hue(int rgb, char hue) {
    const int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
    return hue == 'g' ? g > r + 60 && g > b + 60 : b > r + 40 && b > g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--same") {
        const auto a = kit_tests::Read_Bmp(argv[2]), b = kit_tests::Read_Bmp(argv[3]);
        if (a.width != b.width || a.height != b.height || a.width == 0) {
            std::printf("sizes %d x %d and %d x %d\n", a.width, a.height, b.width, b.height);
            return 1;
        }
        int differ = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
        std::printf("%d pixels differ\n", differ);
        return differ == 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--tool-bars") {
        const auto main = kit_tests::Read_Bmp(argv[2]);
        int count[2] = {0, 0}, top[2] = {main.height, main.height}, bottom[2] = {-1, -1};
        for (int y = 0; y < main.height; ++y)
            for (int x = 0; x < main.width; ++x)
                for (int k = 0; k < 2; ++k)
                    if (main.Pixel(x, y) == (k == 0 ? 0xe0b030 : 0xa040c0)) {
                        ++count[k];
                        top[k] = std::min(top[k], y);
                        bottom[k] = std::max(bottom[k], y);
                    }
        std::printf("yellow %d pixels in rows %d-%d, purple %d in rows %d-%d\n", count[0], top[0], bottom[0], count[1], top[1],
                    bottom[1]);
        return count[0] >= 50 && count[1] >= 50 && top[1] > bottom[0] ? 0 : 1;
    }
    float cl_x = 0.5f;
    if (argc >= 4 && std::string(argv[argc - 2]) == "--cl") {
        cl_x = std::strtof(argv[argc - 1], nullptr);
        argc -= 2;
    }
    if (argc != 2 && argc != 6) return 2;
    const auto bmp = kit_tests::Read_Bmp(argv[1]);
    if (bmp.width != 600 || bmp.height != 480) {
        std::printf("the picture is %d x %d, not 600 x 480\n", bmp.width, bmp.height);
        return 1;
    }
    v::Quaternion q{1, 0, 0, 0};
    if (argc == 6) {
        const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
        q = v::Trackball_Rotation(v::Trackball_Point(x0, y0, 600, 480), v::Trackball_Point(x1, y1, 600, 480));
    }
    const auto m = v::Quaternion_To_Matrix(q);
    // Viewport (0, -60, 600, 600) over +-h, h = 1.3 x 4.12 about the box centre.
    const float a = 4.12f, h = 1.3f * a, c = 0.5f * a;
    int bad = 0;
    const auto check = [&](float fx, float fy, float fz, char hue) {
        const float x = fx * a - c, y = fy * a - c, z = fz * a - c;
        const float xe = m[0] * x + m[4] * y + m[8] * z, ye = m[1] * x + m[5] * y + m[9] * z;
        const int col = static_cast<int>(300.0f + 300.0f * xe / h + 0.5f) + 5;
        const int row = static_cast<int>(240.0f - 300.0f * ye / h + 0.5f) + 5;
        const int got = bmp.Pixel(col, row);
        if (!Hue(got, hue)) {
            std::printf("pixel %d,%d is %06x, not %s\n", col, row, got, hue == 'g' ? "green" : "blue");
            ++bad;
        }
    };
    check(cl_x, 0.5f, 0.5f, 'g');
    for (float fx : {0.0f, 1.0f})
        for (float fy : {0.0f, 1.0f}) check(fx, fy, 1.0f, 'b');
    for (const auto& [x, y] : {std::pair{20, 20}, {580, 20}, {20, 460}, {580, 460}})
        if (bmp.Pixel(x, y) != 0xe6e6e6) {
            std::printf("background %d,%d is %06x, not e6e6e6\n", x, y, bmp.Pixel(x, y));
            ++bad;
        }
    return bad ? 1 : 0;
}
