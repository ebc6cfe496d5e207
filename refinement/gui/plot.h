// The live plot of the job's current pattern in the plot pane: limits, frame, drawing into a
// kept bitmap, exposes and the zoom rectangle.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::gui {

using engine::Integer;

struct Plot_Limits {
    float xmin = 0.0f;
    float xmax = 1.0f;
    float ymin = 0.0f;
    float ymax = 1.0f;
    float band = 0.08f;  // B = 0.08 (Ymax - Ymin)
};

// The limits kept between jobs and redraws.
Plot_Limits& Limits();

// Body of the engine's Update_Plot hook.
void GUI_Update_Plot(Integer flag);

// Set after each job, so that its first drawing takes fresh limits.
void Mark_New_Run();

void Set_Plot_Limits();
void Set_Plot_Frame();
// mode 0 from the hook (calculated + background), 1 a redraw from the window.
void Plot_Pattern(int mode);

// An expose copies the kept bitmap; nothing is drawn.
void Copy_Plot_Bitmap();

// The zoom rectangle, pointer positions in pane units.
void Begin_Zoom(float x, float y);
void Move_Zoom(float x, float y);
void End_Zoom(float x, float y);
// A zoom rectangle is being dragged.
bool Zooming();
// The right button: back to the full range.
void Restore_Full_Range();

// Forgets the kept bitmap, the zoom and the limits (after the kit was reset: tests).
void Reset_Plot_State();

// A pointer pixel of the plot pane (as the kit's messages give it, y down) in pane units
// (0 to 1, y up), for the zoom calls.
void Pane_Units(int px, int py, float& x, float& y);

// The plot pane's frame: the plot area's fractions of the pane, and the reflection ticks' row
// height h = B / max(Nph + 1, 4).
inline constexpr float Frame_Low = 0.15f;
inline constexpr float Frame_High = 0.85f;
float Tick_Height();

}  // namespace bremtok::gui
