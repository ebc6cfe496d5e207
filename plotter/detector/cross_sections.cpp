/*
 * Turns the picture's values along a drawn line, or the counts of a numor's frames, into a line
 * graph. Compute_Profile_2D fills the values that DisplayMode2D asks for and Draw_Profile_2D plots
 * what is stored, so computing has to come first. Both work on one Profile_2D_State, into which
 * the mouse code writes the line's points beforehand through Profile2D. Drawing also records the
 * graph's area and units as a view state, and the omega scan hands its limits to the mouse
 * read-out.
 */
#include "plotter/detector/cross_sections.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/frame_image.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace {

Profile_2D_State profiles;

// Left, bottom, right and top as fractions of the window; the margin leaves room for the axis
// titles.
constexpr std::array<float, 4> Graph_Area = {0.15f, 0.15f, 0.9f, 0.9f};

bool Has_Profiles(std::string_view instrument)
{
    return instrument == "J7" || instrument == "W37" || instrument == "J7alt";
}

// Scale 1 is the natural logarithm, 2 the square root, other values leave the counts alone: 100
// becomes about 4.61, 10 or 100. Counts of zero or less give 0, which keeps infinities and NaN out
// of the graph.
float Scaled(float counts, int scale)
{
    if (scale == 1) return counts > 0.0f ? std::log(counts) : 0.0f;
    if (scale == 2) return counts > 0.0f ? std::sqrt(counts) : 0.0f;
    return counts;
}

// Takes the values as the picture holds them; unlike the omega scan, no intensity scale is applied
// here.
void Compute_Cross_Section()
{
    for (int i = 0; i < Profile_Points; ++i) {
        const auto& p = profiles.CrossSectionPoints[static_cast<std::size_t>(i)];
        profiles.ProfileValues[static_cast<std::size_t>(i)] = Picture_Value_At(p[0], p[1]);
    }
}

void Compute_Omega_Scan()
{
    const Detector2D_State& s = Detector2D();
    // Sized and zeroed before the tests, so an early return leaves a flat or empty graph and not
    // the scan of an earlier numor.
    profiles.OmegaProfile.assign(static_cast<std::size_t>(std::max(s.FrameCount, 0)), 0.0f);
    if (s.FrameCount < 1 || s.NumorIndex < 1 || s.NumorIndex > static_cast<int>(s.Numors2D.size())) return;
    const auto& table = s.Numors2D[static_cast<std::size_t>(s.NumorIndex - 1)].Frame_Values;
    // Frames beyond the numor's table (grid planes of a reciprocal view) count nothing.
    const bool counts_row = table.allocated() && table.lower(1) <= 3 && table.upper(1) >= 3;
    for (int f = 1; f <= s.FrameCount; ++f) {
        // Row 3 of the table supplies the counts and the column is the frame number, both counted
        // from 1.
        const float c = counts_row && f >= table.lower(2) && f <= table.upper(2) ? table(3, f) : 0.0f;
        profiles.OmegaProfile[static_cast<std::size_t>(f - 1)] = Scaled(c, s.IntensityScale);
    }
}

// A line graph of values spread evenly over x_low..x_high, in the record's area and units.
void Draw_Line_Graph(int record, std::span<const float> values, float x_low, float x_high, std::string_view title,
                     std::string_view x_title, std::string_view y_title, std::array<float, 4>& limits)
{
    Clear_2D_Window();
    // The window is already cleared, but limits and the view state keep their former contents.
    if (values.empty()) return;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::array<float, 2> x = Graph_Range(x_low, x_high);
    // Values from 100 to 200 give an axis from 90 to 220; a graph of zeros gets -0.5 to 0.5 from
    // Graph_Range.
    const std::array<float, 2> y = Graph_Range(0.9f * *low, 1.1f * *high);
    // Limits run xmin, xmax, ymin, ymax, while the units below run xmin, ymin, xmax, ymax.
    limits = {x[0], x[1], y[0], y[1]};
    Reset_View_State(record);
    View_State_Words w;
    w.graph_area = Graph_Area;
    w.graph_units = std::array<float, 4>{x[0], y[0], x[1], y[1]};
    // To_Graph in the mouse code reads record 2 back to turn a pixel over the omega scan into
    // frame and intensity, so these words must equal the area and units set next.
    Set_View_State(record, w);
    kit::IGrArea(Graph_Area[0], Graph_Area[1], Graph_Area[2], Graph_Area[3]);
    kit::IGrUnits(x[0], y[0], x[1], y[1]);
    kit::IGrColourN(0x000000);
    kit::IGrLineType(kit::Line_Solid);
    kit::WGrTextFont(Font_Family(2), 0.04f);
    kit::IGrAxes(6, 5, x_title, y_title, title);
    const std::size_t n = values.size();
    // n values span n - 1 steps: 10 frames over 1 to 10 give a step of 1, so frame f lies at x =
    // f. A single value is placed in the middle.
    const float dx = n > 1 ? (x[1] - x[0]) / static_cast<float>(n - 1) : 0.0f;
    const float x0 = n > 1 ? x[0] : 0.5f * (x[0] + x[1]);
    kit::IGrMoveTo(x0, values[0]);
    for (std::size_t i = 1; i < n; ++i) kit::IGrLineTo(x0 + dx * static_cast<float>(i), values[i]);
}

}  // namespace

Profile_2D_State& Profile2D() { return profiles; }

Axis_Cell Find_Axis_Cell(std::span<const float> axis, float x)
{
    const int n = static_cast<int>(axis.size());
    if (n < 2) return {};
    int c = 0;
    // A value on a shared boundary belongs to the lower cell: on the axis 1, 2, 3, x = 2 gives
    // cell 1 with fraction 1.
    for (int k = 1; k <= n - 1 && c == 0; ++k)
        if (axis[static_cast<std::size_t>(k - 1)] <= x && x <= axis[static_cast<std::size_t>(k)]) c = k;
    if (c == 0) c = x < axis[0] ? 1 : n - 1;
    const float a = axis[static_cast<std::size_t>(c - 1)], b = axis[static_cast<std::size_t>(c)];
    // Two equal axis values would divide by zero, hence fraction 0.
    return {c, b != a ? std::clamp((x - a) / (b - a), 0.0f, 1.0f) : 0.0f};
}

float Picture_Value_At(float x, float y)
{
    const Detector2D_State& s = Detector2D();
    const auto& v = s.Image2D;
    if (!v.allocated() || v.extent(1) < 1 || v.extent(2) < 1) return 0.0f;
    // The axes as far as the array reaches: a map of another shape keeps its own.
    const std::span<const float> ax(s.ImageAxisX.data(), std::min(s.ImageAxisX.size(), static_cast<std::size_t>(v.extent(1))));
    const std::span<const float> ay(s.ImageAxisY.data(), std::min(s.ImageAxisY.size(), static_cast<std::size_t>(v.extent(2))));
    const Axis_Cell cx = Find_Axis_Cell(ax, x), cy = Find_Axis_Cell(ay, y);
    const int c = cx.cell, r = cy.cell;
    // With a single column or row the neighbour is the cell itself, so the weights still add up to
    // 1 without an index past the array.
    const int c1 = std::min<int>(c + 1, static_cast<int>(v.upper(1))), r1 = std::min<int>(r + 1, static_cast<int>(v.upper(2)));
    const float fx = cx.fraction, fy = cy.fraction;
    // Bilinear weights: fractions 0.25 in x and 0.5 in y weigh the four cells 0.375, 0.375, 0.125
    // and 0.125.
    return (1 - fx) * (1 - fy) * v(c, r) + (1 - fx) * fy * v(c, r1) + fx * (1 - fy) * v(c1, r) + fx * fy * v(c1, r1);
}

std::array<float, 2> Graph_Range(float low, float high)
{
    if (low == high) return {low - 0.5f, high + 0.5f};
    return {low, high};
}

void Compute_Profile_2D()
{
    const Detector2D_State& s = Detector2D();
    // Other instruments keep the values already stored.
    if (!Has_Profiles(s.Instrument2D.trimmed())) return;
    if (s.DisplayMode2D == 0) Compute_Cross_Section();
    else if (s.DisplayMode2D == 1) Compute_Omega_Scan();
}

void Draw_Profile_2D()
{
    const Detector2D_State& s = Detector2D();
    if (s.DisplayMode2D == 0) {
        float low = profiles.CrossSectionPoints[0][0], high = low;
        for (const auto& p : profiles.CrossSectionPoints) low = std::min(low, p[0]), high = std::max(high, p[0]);
        // Dropped after drawing, so Drawn_Limits_2D goes on describing the picture that the mouse
        // is tested against.
        std::array<float, 4> limits{};
        Draw_Line_Graph(3, profiles.ProfileValues, low, high, "Cross Section", "Pixels", "Intensity", limits);
    } else if (s.DisplayMode2D == 1) {
        Draw_Line_Graph(2, profiles.OmegaProfile, 1.0f, static_cast<float>(std::max(s.FrameCount, 1)), "Omega Scan",
                        "Frames", "Intensity", profiles.OmegaLimits);
        Drawn_Limits_2D() = profiles.OmegaLimits;  // the mouse reads the omega graph as drawn
    }
}

}  // namespace bremtok::pendrake
