// The vertices of a picture's curves looked for on a page drawn of it (a print or an export
// rendered to a bitmap): each at its place in the picture scaled to the page, in its colour
// within a pixel.
#pragma once

#include <set>
#include <vector>

#include "kit/bmp_reader.h"
#include "kit/model.h"

namespace kit_tests {

struct Vertices_Seen {
    int vertices = 0, found = 0;
};

// The polylines of the given colours; vertices outside the picture are not looked for.
inline Vertices_Seen Vertices_On_Page(const std::vector<kit::model::Draw_Op>& ops, const std::set<int>& colours, const Bitmap& page) {
    Vertices_Seen seen;
    for (const kit::model::Draw_Op& o : ops) {
        if (o.kind != kit::model::Draw_Op::Kind::Polyline || !colours.count(o.colour)) continue;
        for (const kit::model::Draw_Point& p : o.points) {
            const double fx = o.ax1 + (p.x - o.ux1) / (o.ux2 - o.ux1) * (o.ax2 - o.ax1);
            const double fy = 1.0 - (o.ay1 + (p.y - o.uy1) / (o.uy2 - o.uy1) * (o.ay2 - o.ay1));
            if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
            const int x = static_cast<int>(fx * page.width), y = static_cast<int>(fy * page.height);
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = page.Pixel(x + dx, y + dy) == o.colour;
            ++seen.vertices;
            seen.found += near ? 1 : 0;
        }
    }
    return seen;
}

}  // namespace kit_tests
