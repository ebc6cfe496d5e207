// Pendrake's Quick View window: the .prf and .pkl profile files of one directory browsed one at
// a time with their curves and Bragg ticks, zoomed with the mouse, and sent to the main plot.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

inline constexpr int Max_Quick_View_Files = 2000;

struct Quick_View_State {
    int qv_window = 0;
    bool qv_open = false;
    int qv_bitmap = 0;
    text::Fixed_Text<250> qv_dir;
    std::vector<text::Fixed_Text<200>> qv_names;
    std::vector<text::Fixed_Text<40>> qv_info;
    int qv_count = 0, qv_current = 0;
    Diffraction_Pattern_Type qv_pattern;
    Profile_Info qv_profile;
    std::array<float, 4> qv_full{}, qv_view{}, qv_drawn{};  // xmin, xmax, ybot, ymax
    int qv_drag = 0;
    std::array<float, 4> band{};  // the zoom band's corners, graphics units
    // The window's own tool-bar states and status-bar fields (1..4), as its bars show them.
    std::map<int, bool> buttons;
    std::array<std::string, 4> status;
};
Quick_View_State& Quick_View();

// Menu entry 40030 "Quick View PRF": opens the window (the item stays disabled while it is open).
void Quick_View_Command();
void Open_QuickView_Window();
// Closes the window, when it is open, with its flag, and gives the menu item back (Reset).
void Close_QuickView_Window();
// The messages of the Quick View window: its tool-bar commands (40127, 40103, 40131, 40126,
// 40114 as Menu_Select), mouse, expose, resize and close request.
void ihand_winqvprf(int kind, const kit::Message& message);
void Draw_QuickView_Profile(float xmin, float xmax, float ybot, float ymax);
void Draw_QuickView_Empty();

}  // namespace bremtok::pendrake
