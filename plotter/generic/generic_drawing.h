// The generic graphs mode's four drawings of its data sets, each a whole graph from a clear
// window: lines and markers (kinds "polyl" and "scatt"), a histogram, a polar graph and a pie,
// with the title, axes and key in the fonts, colours and curve styles of the preferences.
#pragma once

#include <array>
#include <optional>

namespace bremtok::pendrake {

// Explicit limits (x min, x max, y min, y max; for the polar graph the radius first) replace
// the ranges of the data; the mode passes none.
using Generic_Limits = std::optional<std::array<float, 4>>;

void Plot_XY_Graph(Generic_Limits limits = std::nullopt);
void Plot_Histogram(Generic_Limits limits = std::nullopt);
void Plot_Polar_Graph(Generic_Limits limits = std::nullopt);
void Plot_Pie_Chart();

// The ranges each graph takes from the data: x min, x max, y min, y max (the polar graph's
// radius in the first).
std::array<float, 4> XY_Ranges();
std::array<float, 4> Histogram_Ranges();
float Polar_Radius();

}  // namespace bremtok::pendrake
