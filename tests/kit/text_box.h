// A recorded text's box in its target's pixels, y down, as a replay draws it: its point,
// justification and turn with the back end's font metrics.
#pragma once

#include "kit/model.h"

namespace kit_tests {

struct Box {
    double x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline Box Text_Box(const kit::model::Draw_Op& op, int width, int height) {
    const double px = (op.ax1 + (op.x1 - op.ux1) / (op.ux2 - op.ux1) * (op.ax2 - op.ax1)) * width;
    const double py = (1 - op.ay1 - (op.y1 - op.uy1) / (op.uy2 - op.uy1) * (op.ay2 - op.ay1)) * height;
    const double w = kit::backend::Text_Width(op.font, op.font_height, op.font_style, op.text, width, height);
    double a = 0, d = 0;
    kit::backend::Font_Extent(op.font, op.font_height, op.font_style, width, height, a, d);
    const double shift = op.justify == 'R' ? w : op.justify == 'C' ? w / 2 : 0;
    if (op.angle == 90) return {px - a, py + shift - w, px + d, py + shift};  // reading upwards
    return {px - shift, py - a, px - shift + w, py + d};
}

}  // namespace kit_tests
