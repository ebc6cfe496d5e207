// The state of Pendrake's main plot (mode, limits, PRF layout, shown curves) and its three pick
// tables, with the routines that switch the plot mode, clear the fitting table and clear every
// profile. The x-space and axis titles are the core's Plot_State, the profile count and the PRF
// index its Loaded().
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

inline constexpr int Max_Picks = 300;
inline constexpr int Max_Tick_Rows = 16;

struct Main_Plot_Type {
    text::Fixed_Text<20> mode = "none";
    bool PRF_loaded = false;
    int calc_tool = 0;
    int mouse_action = 0;
    float xmin_dat = 0, xmax_dat = 0, ymin_dat = 0, ymax_dat = 0;
    float xmin_win = 0, xmax_win = 0, ymin_win = 0, ymax_win = 0;
    float xmin_drawn = 0, xmax_drawn = 0, ymin_drawn = 0, ymax_drawn = 0;
    // The windows a drag zoomed from, latest last: a right click goes back to the last of them.
    std::vector<std::array<float, 4>> zooms;
    float ybot_prf = 0;
    int first_prof = 0, last_prof = 0;
    int first_drawn = 0, last_drawn = 0;  // the pattern range of the last contour graph
    bool view_target = false;
    int plot_bitmap = 0;
    bool show_calc = true, show_diff = true, show_bgr = false, show_ticks = true;
    bool fit_shown = false;
    bool angles_shown = false;  // status fields 3 and 4 hold a 3D view's rotation and elevation
    // The x range strictly inside which a fit's calculated and difference curves of profile 1
    // hold: outside it the fit calculated nothing.
    std::optional<std::array<float, 2>> fit_curve;
    std::vector<bool> ProfileShown = std::vector<bool>(Max_Profiles, true);
    std::vector<bool> ProfileCalcShown = std::vector<bool>(Max_Profiles, false);
    int nphases_prf = 0;
    std::array<float, Max_Tick_Rows> tick_top{}, tick_bot{};
    float tick_step = 0, dif_base = 0, dif_span = 0;
    // The per-profile steps of the last shift dialog.
    float Last_Shift_X = 0, Last_Shift_Y = 0;
    // The calculation and graph modes hold here the states of the items they disable.
    std::vector<int> held_items;
};
Main_Plot_Type& Main_Plot();

struct Background_Points {
    int nbkg = 0;
    std::array<float, Max_Picks> bkg_x{}, bkg_y{};
};
Background_Points& Background();

struct Peak_List {
    int npeaks = 0;
    std::array<float, Max_Picks> peak_x{}, peak_y{}, peak_bg{};
};
Peak_List& Peaks();

struct Fit_Peak {
    text::Fixed_Text<10> label;
    float x = 0, height = 0;
    bool in_use = false;
    float x_half = 0, y_half = 0, fwhm = 0, eta = 0;
    bool has_width = false;
    // height holds an integrated intensity (a set-up, a fit or a job file gave it), not a pick's.
    bool area = false;
    int use = 1, code_x = 1, code_int = 1, code_width = 1, code_4 = 0, code_5 = 0, code_6 = 0;
};

struct Fit_Region {
    float xl_fit = 0, yl_fit = 0;
    bool left_set = false;
    float xr_fit = 0, yr_fit = 0;
    bool right_set = false;
};

struct Fit_Peak_Table {
    int npeaks_fit = 0;
    std::array<Fit_Peak, Max_Picks> peaks{};
    Fit_Region region;
};
Fit_Peak_Table& Fit_Peaks();

void Set_Mode_None();
// Present: the fitting table is kept.
void Set_Mode_Single(std::optional<bool> keep_fit_peaks = std::nullopt);
void Set_Mode_Multi();
void Set_Mode_Graph2DContour();
void Set_Mode_Graph3D();
void Set_Mode_Graph3DSurf();
void Set_Mode_Calculation(int tool);
void Reset_Fit_Peaks();
void Clear_All_Profiles();

// For states the menus never allow: the fault box, then the command is given up (the message
// loop catches Plot_Fault_Raised and goes on; only Shut_Down ends the program).
struct Plot_Fault_Raised {};
[[noreturn]] void Plot_Fault(std::string_view fault);

}  // namespace bremtok::pendrake
