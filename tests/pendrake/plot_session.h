// What the main plot's tests share: a Pendrake session with the plot state and pick tables
// fresh, the preferences at their defaults, and the display lists of the bitmap and window.
#pragma once

#include "kit/model.h"
#include "kit/text_box.h"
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

using kit_tests::Box;
using kit_tests::Text_Box;

}  // namespace pendrake_test
