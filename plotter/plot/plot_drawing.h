// Pendrake's main plot: the limits and PRF layout after a change of the profile set, the y focus,
// the redraw of the present mode, the 2D graph of the profiles with the curves of a PRF profile,
// the calculation overlays, the start screen and the program label. Every picture is composed in
// the plot bitmap and then copied to the main window.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// The drawing space: graphics units over the whole drawable and the graph area's fractions.
struct Drawing_Space {
    float gr_x0 = 0, gr_y0 = 0, gr_width = 1200, gr_height = 800;
    float area_x1 = 0.15f, area_x2 = 0.85f, area_y1 = 0.15f, area_y2 = 0.85f;
};
Drawing_Space& Space();

// The plot bitmap made afresh as the drawing target, shown in the main window, and the whole
// drawable cleared in a stored colour: the frame of every picture of the main window.
void New_Bitmap();
void Show_Bitmap();
void Clear_In(int colour);
// A graph's title over the frame in the Graph 2D title setting, where its position is not "-none-".
void Draw_Graph_Title(std::string_view title);

// A fit's result on profile 1 (profile): its Ycalc the calculated values yc of its points
// strictly inside (xl, xr), in order, and the counts elsewhere; the plot lays out one phase
// under the lowest and highest of the observed y and yc, which it returns, and draws the
// calculated and difference curves over those points only, until a remake or Drop_Fit_Curve.
std::pair<float, float> Show_Fit_Curve(Diffraction_Pattern_Type& profile, float xl, float xr, std::span<const float> y,
                                       std::span<const float> yc);
// The fit's curves gone: the plot shows those of a loaded PRF profile, if any.
void Drop_Fit_Curve();

void Plot_ReMake();
void Reset_X_Limits();
// The y window over the whole data range (and a PRF profile's difference and tick rows).
void Reset_Y_Limits();
// The y data limits taken again from the profiles (their values changed), and the y window over them.
void Refit_Y_Axis();
void Focus_Plot_Limits();
void Plot_Redraw();
void plot_graph2d(int n, float xmin, float xmax, float ymin, float ymax);
void Draw_Fit_Selection(float xmin, float xmax, float ymin, float ymax);
void Draw_Welcome_Screen();
void Draw_Program_Label();
// The overlay of the present calculation tool, straight onto the main window.
void Draw_Calculation_Overlay();

}  // namespace bremtok::pendrake
