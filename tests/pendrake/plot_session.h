// What the main plot's tests share: a Pendrake session with the plot state and pick tables
// fresh, the preferences at their defaults, and the display lists of the bitmap and window.
#pragma once

#include "kit/model.h"
#include "pendrake_session.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"

namespace pendrake_test {

struct Plot_Session {
    Session session;
    Plot_Session()
    {
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Background() = pd::Background_Points{};
        pd::Peaks() = pd::Peak_List{};
        pd::Fit_Peaks() = pd::Fit_Peak_Table{};
        pd::Detection() = pd::Detection_Parameters{};
        pd::Set_Default_Preferences();
    }
};

// A colour as the display list holds it, 0xRRGGBB.
constexpr int Shown(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

inline void Ranged(pd::Diffraction_Pattern_Type& p) { halvane::patterns::Set_Intensity_Range(p); }

inline const std::vector<kit::model::Draw_Op>& Bitmap_Ops()
{
    return kit::model::S().bitmaps[pd::Main_Plot().plot_bitmap].ops;
}
inline const std::vector<kit::model::Draw_Op>& Window_Ops() { return kit::model::S().window_surfaces[0].ops; }

// The polylines of one colour in a display list.
inline std::vector<const kit::model::Draw_Op*> Polylines(const std::vector<kit::model::Draw_Op>& ops, int colour)
{
    std::vector<const kit::model::Draw_Op*> out;
    for (const auto& op : ops)
        if (op.kind == kit::model::Draw_Op::Kind::Polyline && op.colour == colour) out.push_back(&op);
    return out;
}

// The straight lines of one colour in a display list.
inline std::vector<const kit::model::Draw_Op*> Lines(const std::vector<kit::model::Draw_Op>& ops, int colour)
{
    std::vector<const kit::model::Draw_Op*> out;
    for (const auto& op : ops)
        if (op.kind == kit::model::Draw_Op::Kind::Line && op.colour == colour) out.push_back(&op);
    return out;
}

// A text's box in the pixels of its target, as the back end measures it.
struct Box {
    double x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline Box Text_Box(const kit::model::Draw_Op& op, int width, int height)
{
    const double px = (op.ax1 + (op.x1 - op.ux1) / (op.ux2 - op.ux1) * (op.ax2 - op.ax1)) * width;
    const double py = (1 - (op.ay1 + (op.y1 - op.uy1) / (op.uy2 - op.uy1) * (op.ay2 - op.ay1))) * height;
    const double w = kit::backend::Text_Width(op.font, op.font_height, op.font_style, op.text, width, height);
    double ascent = 0, descent = 0;
    kit::backend::Font_Extent(op.font, op.font_height, op.font_style, width, height, ascent, descent);
    const double shift = op.justify == 'L' ? 0 : op.justify == 'R' ? w : w / 2;
    if (op.angle == 90) return {px - ascent, py - (w - shift), px + descent, py + shift};
    return {px - shift, py - ascent, px - shift + w, py + descent};
}

}  // namespace pendrake_test
