// Pendrake's graphs of several patterns at once: the grid the loaded patterns share, its
// contour graph, the 3D line and 3D surface graphs with their view angles, the menu entries
// that open them and the mouse routines that zoom the contour and turn the 3D views.
#pragma once

#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

namespace text = halvane::text;

// Intensities over the abscissa (grid_x) and the pattern number or temperature (grid_y);
// grid_z(i, j) at element (j - 1) nx + i - 1, x fastest.
struct Graph_Grid_Type {
    std::vector<float> grid_x, grid_y, grid_z;
    text::Fixed_Text<30> grid_ylabel;
};
Graph_Grid_Type& Graph_Grid();

// The grid of patterns first..last over the points strictly inside (xmin, xmax); refused with
// failed and the reason in message (cut or padded to its length), the grid kept as it was.
void Build_Multi_Pattern_Grid(float xmin, float xmax, int first, int last, bool& failed, std::string& message);

// Values in the kind of the contour preferences under the current area and units: lines (1, 2)
// or fills (3, 4) on ten graded levels, or the custom fill (5, its levels and granularity
// clamped and written back) with its key; another kind draws nothing. Levels step from zmin by
// span / their count, so equal values (span 0) give equal levels: one band's colour, no lines.
void Draw_Contour_Values(const kit::Value_Grid& values, float zmin, float span);

// The contour graph of the present grid in the plot bitmap, shown; the range is kept as drawn.
void plot_graph2dcontour(float xmin, float xmax, int first, int last);

struct View_Angles {
    // Turned off end-on, so that the three axes and their labels show apart.
    float rotation_3d = 30, elevation_3d = 22;
};
View_Angles& Angles();

void plot_graph3d(int n, float xmin, float xmax, float zmin, float zmax, float rotation, float elevation);
void plot_graph3dsurf(float rotation, float elevation);

// Menu entries: 40031 "Graph 2D Contour", 40028 "Graph 3D", 40125 "Graph 3D Surface".
void Graph_2D_Contour_Command();
void Graph_3D_Command();
void Graph_3D_Surface_Command();

// Mouse messages of the main window in the modes "graph2dcontour" and "graph3d", "graph3dsurf".
void MouseMovement_graph2dcontour(int kind, const kit::Message& message);
void MouseMovement_graph3d(int kind, const kit::Message& message);

}  // namespace bremtok::pendrake
