// The splash picture, drawn here: a cube's edges in an oblique view, blue spheres at its corners
// and a green one at its centre, each shaded towards a highlight at its upper left.
#include "viewer/splash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::vistrom {

namespace {

using Canvas = std::vector<std::string>;

struct Point {
    double x, y;
};

// Fractional cell coordinates to the picture's pixels: z goes back and up.
Point Project(double x, double y, double z) { return {103 + 200 * x + 75 * z, 345 - 200 * y - 65 * z}; }

void Edge(Canvas& c, Point a, Point b) {
    const int n = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
    for (int i = 0; i <= n; ++i) {
        const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * i / n));
        const int y = static_cast<int>(std::lround(a.y + (b.y - a.y) * i / n));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (y + dy >= 0 && y + dy < Splash_Height && x + dx >= 0 && x + dx < Splash_Width) c[y + dy][x + dx] = 'k';
    }
}

// tones: highlight, light, middle, dark
void Sphere(Canvas& c, Point p, double r, std::string_view tones) {
    for (int y = std::max(0, static_cast<int>(p.y - r)); y <= std::min(Splash_Height - 1, static_cast<int>(p.y + r)); ++y)
        for (int x = std::max(0, static_cast<int>(p.x - r)); x <= std::min(Splash_Width - 1, static_cast<int>(p.x + r)); ++x) {
            if (std::hypot(x - p.x, y - p.y) > r) continue;
            const double t = std::hypot(x - (p.x - r / 3), y - (p.y - r / 3)) / (1.33 * r);
            c[y][x] = tones[t < 0.12 ? 0 : t < 0.4 ? 1 : t < 0.8 ? 2 : 3];
        }
}

// The lines of the XPM image: its size, its colours and its rows.
std::vector<std::string> Splash_Image() {
    Canvas c(Splash_Height, std::string(Splash_Width, '.'));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            Edge(c, Project(0, i, j), Project(1, i, j));
            Edge(c, Project(i, 0, j), Project(i, 1, j));
            Edge(c, Project(i, j, 0), Project(i, j, 1));
        }
    // Back to front: the far corners, the centre, the near corners.
    for (int z : {1, 0}) {
        if (z == 0) Sphere(c, Project(0.5, 0.5, 0.5), 38, "whgG");
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) Sphere(c, Project(x, y, z), 26, "wcbB");
    }
    std::vector<std::string> lines = {std::to_string(Splash_Width) + " " + std::to_string(Splash_Height) + " 9 1"};
    constexpr std::array<std::string_view, 9> colours = {". c #e6e6e6", "k c #203050", "w c #ffffff", "c c #a0b8f0", "b c #3862d8",
                                                         "B c #1c347c", "h c #a8e8b8", "g c #30b050", "G c #186828"};
    for (std::string_view colour : colours) lines.emplace_back(colour);
    lines.insert(lines.end(), c.begin(), c.end());
    return lines;
}

}  // namespace

std::span<const char* const> Splash_Picture() {
    // Drawn once; the kit keeps pointers to its lines for as long as the picture shows.
    static const std::vector<std::string> lines = Splash_Image();
    static const std::vector<const char*> picture = [] {
        std::vector<const char*> p;
        for (const std::string& l : lines) p.push_back(l.c_str());
        return p;
    }();
    return picture;
}

}  // namespace bremtok::vistrom
