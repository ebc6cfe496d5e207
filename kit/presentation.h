// The kit's presentation graphs: a graph of a kind with a number of data sets and values a set,
// each set drawn in its own style (line type, colour, width, marker, fill), over the current
// target's drawing calls, so a copy or an export shows the same graph. XY lines and markers,
// error bars, bars, polar points and a pie, with axes (the frame, ticks and numbers through
// IGrAxes), polar rings and a key; and the gridding of scattered points for contour and surface graphs.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kit {

inline constexpr int Graph_XY = 1;
inline constexpr int Graph_Bars = 2;
inline constexpr int Graph_Polar = 3;
inline constexpr int Graph_Pie = 4;

// A new graph: its sets' styles back to solid black lines without markers (sets and values at
// least 1; another kind: Err_Bad_Argument and no graph).
void IPgNewGraph(int kind, int sets, int values);
// The graph's area (fractions of the target) and units over it.
void IPgArea(float x1, float y1, float x2, float y2);
void IPgUnits(float x1, float y1, float x2, float y2);
// A polar graph's units: the radius reaches the nearer side of the area, circles stay round.
void IPgUnitsPolar(float radius);
// A set's style (1-based; marker 0: none); a set beyond the graph's: Err_Bad_Argument.
void IPgStyle(int set, int line, int colour, int marker, int marker_colour, float width, int fill);
// The frame, ticks with numbers and the titles, in the current font and colour (IGrAxes).
void IPgAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title, std::string_view title);
// A set's points joined in their order (with its markers when it has one), or its markers alone.
void IPgXYPlot(int set, std::span<const float> x, std::span<const float> y, bool joined);
// Vertical bars from low to high at each x, in the set's colour, with short caps.
void IPgErrorBars(int set, std::span<const float> x, std::span<const float> low, std::span<const float> high);
// A set's bars from base to each y, side by side with the other sets' about each x (a group at an
// end of the range moved inwards to stay whole); filled when the set's fill is solid, outlined in black.
void IPgBarPlot(int set, std::span<const float> x, std::span<const float> y, float base);
// Rings at nice radii with their numbers and spokes every 30 degrees, in the current font.
void IPgPolarAxes(int rings);
// A set's markers at radius r and angle a (degrees, counter-clockwise from the right).
void IPgPolarPlot(int set, std::span<const float> r, std::span<const float> a);
// A pie of the values' shares (negative ones count as 0), the first slice from the start angle
// (degrees) counter-clockwise, in set 1's colour lightened slice by slice, outlined in black.
void IPgPiePlot(std::span<const float> values, float start);
// The key: a row a name, its set's line and marker (a pie's slice colour) beside it, in the
// current font, inside the key area (fractions of the target).
void IPgKeyArea(float x1, float y1, float x2, float y2);
void IPgKey(std::span<const std::string> names);

// Scattered points (x, y, value) onto the grid nodes grid_x(i), grid_y(j), z(i, j) at
// (j - 1) * nx + i - 1: a node inside the points' Delaunay triangles takes the linear value of
// its triangle; outside them, the nearest point within half the search steps in x and y, else
// missing. Non-finite points are left out and a second point in the same place counts for
// nothing. Spans of unequal lengths, a short grid_z or a negative step: Err_Bad_Argument.
void IPgGridScattered(std::span<const float> x, std::span<const float> y, std::span<const float> values,
                      float search_x, float search_y, float missing, std::span<const float> grid_x,
                      std::span<const float> grid_y, std::span<float> grid_z);

}  // namespace kit
