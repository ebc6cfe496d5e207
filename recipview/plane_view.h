// Latview's plane view: the fit of the plot to the window (one user unit a pixel), the drawing
// of a layer (cell grid, nodes, intensity symbols, absences, resolution circles, axes mark,
// title), the title page and the reset of the graphics area.
#pragma once

namespace bremtok::latview {

void Reset_Graphics_Area();
void Draw_Splash();
// Plot_Scale and the user units from the node coordinates (or the spots), the points filling
// 90 % of the window's limiting side, centred.
void Set_Plane_Units();
// Plot_Scale for the window's present size over the last fit's limits, which a zoom or a turn
// leaves as they were: after a resize the points fill the window as at the fit.
void Refit_Plot_Scale();
void Draw_Plane_View();

}  // namespace bremtok::latview
