// The tolerances of the deletions follow the present window, so a zoomed view picks closer.
#include "plotter/plot/picking.h"

#include <algorithm>
#include <string>

#include "halvane/base/integer_arith.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/peak_width.h"
#include "kit/kit.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

Pick_Switches& Picking()
{
    static Pick_Switches switches;
    return switches;
}

// Each command leaves at most one switch of its pair on, and the Enable commands turn both off.
// The peak and background pairs are independent. The result tells whether the command was one of
// these.
bool Set_Pick_Switch(int command)
{
    Pick_Switches& s = Picking();
    switch (command) {
    case res::Cmd_Peak_Insert: s.peak_insert = true, s.peak_delete = false; return true;
    case res::Cmd_Peak_Delete: s.peak_insert = false, s.peak_delete = true; return true;
    case res::Cmd_Peak_Enable: s.peak_insert = s.peak_delete = false; return true;
    case res::Cmd_Bkg_Insert: s.bkg_insert = true, s.bkg_delete = false; return true;
    case res::Cmd_Bkg_Delete: s.bkg_insert = false, s.bkg_delete = true; return true;
    case res::Cmd_Bkg_Enable: s.bkg_insert = s.bkg_delete = false; return true;
    default: return false;
    }
}

namespace {

template <typename T, std::size_t N>
void Remove_At(std::array<T, N>& a, int i, int count)
{
    // Closes the gap at i; with count 4 and i = 1, elements 2 and 3 move to 1 and 2. The old last
    // slot keeps its value, so the caller lowers the count afterwards, once every parallel array
    // has been shifted with the same old count.
    std::copy(a.begin() + i + 1, a.begin() + count, a.begin() + i);
}

// With no neighbour to take it from, the lowest ordinate of profile 1 in the window.
float Lowest_In_Window()
{
    const Diffraction_Pattern_Type& p = Loaded().Profiles[0];
    const Main_Plot_Type& s = Main_Plot();
    const int n = std::min({p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(p.Y.size())});
    float low = p.Y_Min;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (p.X[k] < s.xmin_win || p.X[k] > s.xmax_win) continue;
        // The first point inside the window replaces Y_Min, which is returned only when no point
        // lies inside.
        low = any ? std::min(low, p.Y[k]) : p.Y[k];
        any = true;
    }
    return low;
}

}  // namespace

void Pick_Fit_Peak(float x, float y, bool time_of_flight)
{
    Fit_Peak_Table& t = Fit_Peaks();
    Fit_Region& r = t.region;
    // Successive clicks go through stages: the first sets the left limit, the second the right,
    // and later ones add or delete peaks between them.
    if (!r.left_set) {
        r.xl_fit = x, r.yl_fit = y, r.left_set = true;
        kit::WindowOutStatusBar(1, "Select now the upper limit on background points");
        return;
    }
    if (!r.right_set) {
        r.xr_fit = x, r.yr_fit = y, r.right_set = true;
        // A right limit at or left of the left one is refused and the left kept, so the next click
        // is taken as the right limit again. This also keeps the region's width, a divisor below,
        // from being zero.
        if (r.xl_fit >= x) {
            boxes::Error_Message("ERROR: The maximal X-value CANNOT\r       be lower than the minimal X-value");
            r.right_set = false;
        }
        kit::WindowOutStatusBar(1, "From now, you only need add/delete peaks into the range defined previously");
        return;
    }
    if (t.npeaks_fit >= Max_Picks) return boxes::Info_Message("The maximum number of peaks to fit was reached!");
    if (x < r.xl_fit || x > r.xr_fit) return;
    // The background under the click lies on the straight line between the two limit points:
    // limits (10, 100) and (20, 200) give 150 at x = 15.
    const float bg = r.yl_fit + (x - r.xl_fit) / (r.xr_fit - r.xl_fit) * (r.yr_fit - r.yl_fit);
    float w = 0;
    if (!time_of_flight) {
        w = halvane::patterns::Get_Peak_FWHM(Loaded().Profiles[0], x, y, bg);
        // A negative width means none was obtained, and the click is ignored.
        if (w < 0) return;
    }
    // A thousandth of the fit region, not of the window: for a region 10..20, a click within 0.01
    // of a stored peak deletes it instead of adding another.
    const float tolerance = 0.001f * (r.xr_fit - r.xl_fit);
    for (int i = 0; i < t.npeaks_fit; ++i)
        if (std::abs(t.peaks[static_cast<std::size_t>(i)].x - x) <= tolerance) {
            Remove_At(t.peaks, i, t.npeaks_fit);
            --t.npeaks_fit;
            kit::WindowOutStatusBar(1, "A peak was deleted");
            return;
        }
    Fit_Peak& f = t.peaks[static_cast<std::size_t>(t.npeaks_fit)];
    f.x = x, f.height = y, f.in_use = true, f.area = false;
    if (!time_of_flight) {
        f.fwhm = w;
        f.x_half = x - w / 2;
        // Half height is measured from the background: a top of 500 over 100 gives 300, paired
        // with the x half a width to the left.
        f.y_half = (y - bg) / 2 + bg;
        f.has_width = true;
    }
    ++t.npeaks_fit;
    kit::WindowOutStatusBar(1, "A peak was added");
}

void Show_Peak_Count()
{
    const Pick_Switches& s = Picking();
    const int n = Peaks().npeaks;
    const std::string count = std::to_string(n) + (n == 1 ? " peak" : " peaks");
    const std::string mode = s.peak_insert ? "Insert peak, " : s.peak_delete ? "Delete peak, " : "";
    kit::WindowOutStatusBar(1, "Peaks allocation: " + mode + count);
}

void Insert_Delete_Peak(float x, float y)
{
    const Pick_Switches& s = Picking();
    Peak_List& p = Peaks();
    // Equal switches mean that neither mode is on, and the click does nothing.
    if (s.peak_insert == s.peak_delete) return;
    if (s.peak_insert) {
        if (p.npeaks >= Max_Picks) return boxes::Error_Message("The limit number of peaks has been attained!");
        const int n = p.npeaks;
        float b = 0;
        // A new peak borrows its background from its neighbours: the end peak's value outside the
        // list, the mean of the two around it inside.
        if (n < 1) b = Lowest_In_Window();
        else if (x <= p.peak_x[0]) b = p.peak_bg[0];
        else if (x < p.peak_x[static_cast<std::size_t>(n - 1)]) {
            // l counts from 1, so the peaks on either side are elements l - 1 and l. With peaks at
            // 10, 20 and 30, a click at 25 averages elements 1 and 2. The search needs the
            // ascending order kept by the sort below.
            const auto l = static_cast<std::size_t>(halvane::mathgen::Locate_Interval_N(p.peak_x, n, x));
            b = (p.peak_bg[l - 1] + p.peak_bg[l]) / 2;
        } else b = p.peak_bg[static_cast<std::size_t>(n - 1)];
        p.peak_x[static_cast<std::size_t>(n)] = x;
        p.peak_y[static_cast<std::size_t>(n)] = y;
        p.peak_bg[static_cast<std::size_t>(n)] = b;
        ++p.npeaks;
        // The count is raised first so that the sort includes the appended peak; its background
        // travels with it.
        Sort_Peaks(p.peak_x, p.peak_y, p.npeaks, std::span<float>(p.peak_bg));
        return Show_Peak_Count();
    }
    // One hundredth of the visible width to either side: in a window 10..110 a peak less than 1
    // away matches. The first match in list order is removed, not necessarily the nearest.
    const float t = 0.01f * (Main_Plot().xmax_win - Main_Plot().xmin_win);
    for (int i = 0; i < p.npeaks; ++i) {
        const float px = p.peak_x[static_cast<std::size_t>(i)];
        if (!(x - t < px && px < x + t)) continue;
        Remove_At(p.peak_x, i, p.npeaks);
        Remove_At(p.peak_y, i, p.npeaks);
        Remove_At(p.peak_bg, i, p.npeaks);
        --p.npeaks;
        return Show_Peak_Count();
    }
    boxes::Error_Message("No peaks found in this position for removing");
}

void Insert_Delete_Background_Point(float x, float y)
{
    const Pick_Switches& s = Picking();
    Background_Points& b = Background();
    if (s.bkg_insert == s.bkg_delete) return;
    if (s.bkg_insert) {
        if (b.nbkg >= Max_Picks) return boxes::Error_Message("The limit number of background points has been attained!");
        b.bkg_x[static_cast<std::size_t>(b.nbkg)] = x;
        b.bkg_y[static_cast<std::size_t>(b.nbkg)] = y;
        ++b.nbkg;
        Sort_Peaks(b.bkg_x, b.bkg_y, b.nbkg);
        return;
    }
    const Main_Plot_Type& m = Main_Plot();
    // Both coordinates must match here, each within a hundredth of its own axis range, so a click
    // at the right x but far above or below a point removes nothing.
    const float tx = 0.01f * (m.xmax_win - m.xmin_win), ty = 0.01f * (m.ymax_win - m.ymin_win);
    for (int i = 0; i < b.nbkg; ++i) {
        const float px = b.bkg_x[static_cast<std::size_t>(i)], py = b.bkg_y[static_cast<std::size_t>(i)];
        if (!(x - tx < px && px < x + tx && y - ty < py && py < y + ty)) continue;
        Remove_At(b.bkg_x, i, b.nbkg);
        Remove_At(b.bkg_y, i, b.nbkg);
        --b.nbkg;
        return;
    }
    boxes::Error_Message("No background point found in this position for removing");
}

}  // namespace bremtok::pendrake
