// The main plot's mouse in the modes "single" and "multi" (no mouse operation pending) and
// "calculation": the pointer read-out, the zoom band, the full view, the spectral-line markers,
// the pattern under the pointer, and the clicks of the picking tools.
#pragma once

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

inline constexpr int Left_Button = 1;
inline constexpr int Right_Button = 2;  // the kit's number for the right button

struct Plot_Mouse_State {
    int drag_active = 0;
    float gx_start = 0, gy_start = 0;  // graphics units
    float gx_last = 0, gy_last = 0;
    bool pointer_inside = false;
    halvane::text::Fixed_Text<20> txt_x, txt_y, txt_n;
};
Plot_Mouse_State& Mouse_State();

// The Spectral Lines items; the wavelengths start as the copper tube's lines.
struct Spectral_Lines {
    bool lines_enabled = false;
    int show_ka1 = 0, show_ka2 = 0, show_kb = 0, show_la1w = 0;
    float Lambda1 = 0, Lambda2 = 0, Lambda_Kb = 0;
};
Spectral_Lines& Spectral();
// The marker switch that a spectral-line command (K-alpha1, K-alpha2, K-beta, L-alpha1) ticks;
// null for any other command.
int* Spectral_Line_Shown(int command);
inline constexpr float Lambda_La1_W = 1.4763f;

// A mouse message of the plot window: kind Mouse_Button_Down, Mouse_Button_Up or Mouse_Move.
void MouseMovement_Plot(int kind, const kit::Message& message);

// The pointer of a message in graphics units, graphics units to data units of the drawn limits
// and back, and the window set up for drawing in either (what the other mouse routines share).
void Pointer_Graphics(const kit::Message& message, float& gx, float& gy);
void Graphics_To_Data(float gx, float gy, float& x, float& y);
void Data_To_Graphics(float x, float y, float& gx, float& gy);
void Plot_Window_Units(bool data_units);

// The profile (1..nperfiles) whose ordinate at x lies nearest y among those covering x; 0 none.
int Pointed_Pattern(float x, float y);

}  // namespace bremtok::pendrake
