// The Quick View window reads every file of a directory once at the scan (to keep only the
// readable ones), then only the file on show; its picture is composed in its own bitmap.
#include "plotter/plot/quick_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/core/prf_reader.h"
#include "plotter/core/xspace_loading.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/quick_view_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

// The single state behind the window, created on first use and kept until the program ends.
// Closing the window does not clear it; Open_QuickView_Window resets the count and the status
// texts.
Quick_View_State& Quick_View()
{
    static Quick_View_State q;
    return q;
}

namespace {

void Pen(int colour) { kit::IGrColourN(Kit_Colour(colour)); }

// A menu item of the main window, where its menu holds it.
void Set_Menu_Item(int command, bool on)
{
    // A command whose menu text is empty is passed over, so its state is not set.
    if (!kit::Menu_Text(command).empty()) kit::WMenuSetState(command, kit::Item_Enabled, on ? 1 : 0);
}

// A button of the window's own tool bar, and a field of its status bar.
void Set_Button(int command, bool on)
{
    // The state is recorded as well as sent to the tool bar, so that it can be read back from
    // Quick_View().
    Quick_View().buttons[command] = on;
    kit::WMenuSetState(command, kit::Item_Enabled, on ? 1 : 0);
}

// Fields count from 1. The text is recorded even when no window is open, and the window that was
// current is selected again, or window 0 if it has gone.
void Status(int field, std::string text)
{
    Quick_View_State& q = Quick_View();
    const int before = kit::Window_Current();
    if (q.qv_window != 0 && kit::Window_Is_Open(q.qv_window)) {
        kit::WindowSelect(q.qv_window);
        kit::WindowOutStatusBar(field, text);
        kit::WindowSelect(kit::Window_Is_Open(before) ? before : 0);
    }
    // The move must stay last, because the status bar call above still needs the text.
    q.status[static_cast<std::size_t>(field - 1)] = std::move(text);
}

std::string Joined(std::string_view directory, std::string_view name)
{
    return std::string(directory) + kit::Path_Separator() + std::string(name);
}

// The bitmap made afresh at the window's size, as the drawing target over the main plot's units.
void New_QV_Bitmap()
{
    // The previous bitmap is destroyed first, so only one exists at a time. The new one is left
    // selected as drawing target, and what follows draws into it until Show_QV_Bitmap switches to
    // the window.
    Quick_View_State& q = Quick_View();
    if (q.qv_bitmap != 0) kit::WBitmapDestroy(q.qv_bitmap);
    // A window reporting zero width or height still gets a bitmap of one pixel that way.
    q.qv_bitmap = kit::WBitmapCreate(std::max(1, kit::Window_Width(q.qv_window)), std::max(1, kit::Window_Height(q.qv_window)));
    kit::IGrSelect(kit::Target_Bitmap, q.qv_bitmap);
    const Drawing_Space& s = Space();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(s.gr_x0, s.gr_y0, s.gr_width, s.gr_height);
}

// Leaves the window, not the bitmap, as the drawing target. It draws nothing anew, which is why an
// expose needs no more than this call.
void Show_QV_Bitmap()
{
    const Quick_View_State& q = Quick_View();
    kit::IGrSelect(kit::Target_Window, q.qv_window);
    kit::WBitmapPut(q.qv_bitmap, q.qv_window);
}

// The sample temperature is taken as kelvin and shown in both scales: 300 K appears as 300.00 K
// and 26.84 C.
std::string Info_Line(const Diffraction_Pattern_Type& p)
{
    return halvane::io::Format("(a,f8.2,a,f8.2,a)", {"   Temperature: ", p.T_Sample, " K -- ", p.T_Sample - 273.16f, " C"});
}

std::string Lower(std::string_view s)
{
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Is_Mono(const Profile_Info& info) { return info.File_Kind.trimmed() == "MONO"; }

// File k on show: read into fresh records, kept only when the read succeeds (a file removed or
// rewritten since the scan leaves the file on show as it was).
void Show_File(int k)
{
    Quick_View_State& q = Quick_View();
    Diffraction_Pattern_Type pattern;
    Profile_Info info;
    bool failed = false;
    std::string message(500, ' ');
    Read_Prf_File(Joined(q.qv_dir.trimmed(), q.qv_names[static_cast<std::size_t>(k - 1)].trimmed()), pattern, info, failed, message,
                  true);
    if (failed) return boxes::Error_Message(text::Trimmed(message));
    // The current number changes only after a successful read, so it goes on naming the file whose
    // data is held. Step relies on this when it sets the buttons.
    q.qv_current = k;
    Move_Profile_Data(q.qv_pattern, pattern);
    Move_Profile_Info(q.qv_profile, info);
    Status(1, Joined(text::Trimmed(q.qv_profile.Directory), q.qv_profile.File_Name.trimmed()) +
                  std::string(q.qv_info[static_cast<std::size_t>(k - 1)].str()));
    Status(2, halvane::io::Format("(a,i3.3,a,i3.3,a)", {"( ", k, " / ", q.qv_count, " )"}));
    const Diffraction_Pattern_Type& p = q.qv_pattern;
    // The full view reaches 20 percent of the Y range below the minimum, leaving room for the
    // difference curve and the ticks. Y from 0 to 1000 gives a view from -200 to 1000.
    q.qv_full = {p.X_Min, p.X_Max, p.Y_Min - 0.2f * (p.Y_Max - p.Y_Min), p.Y_Max};
    q.qv_view = q.qv_full;
    Draw_QuickView_Profile(q.qv_view[0], q.qv_view[1], q.qv_view[2], q.qv_view[3]);
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::WMessageEnable(kit::Mouse_Move, true);
    // Button-up messages stay off until a press of button 1 starts a zoom band; Mouse turns them
    // on and off again.
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
}

void Choose_Directory()
{
    Quick_View_State& q = Quick_View();
    std::string dir(250, ' ');
    kit::WSelectDir(0, dir, "Select Directory to Search", 250);
    if (kit::Exit_State() != kit::Common_OK) return;
    q.qv_dir = dir;
    const std::string d(q.qv_dir.trimmed());
    std::vector<std::string> prf, pkl;
    kit::IOsDirInfo(d, "*.prf", prf);
    kit::IOsDirInfo(d, "*.pkl", pkl);
    // The count is zeroed before the directory is checked. If it is then refused, Mouse does
    // nothing and a resize draws the empty picture.
    q.qv_count = 0;
    if (prf.empty() && pkl.empty()) return boxes::Error_Message("No PRF/PKL file in the selected directory");
    // The limit applies to both kinds together, and exactly 2000 files still pass. The two lists
    // below are sized to this limit, so no kept file can fall outside them.
    if (prf.size() + pkl.size() > Max_Quick_View_Files)
        return boxes::Error_Message("The selected directory holds more than 2000 PRF/PKL files");
    q.qv_names.assign(Max_Quick_View_Files, {});
    q.qv_info.assign(Max_Quick_View_Files, {});
    prf.insert(prf.end(), pkl.begin(), pkl.end());

    kit::WDialogLoad(res::Dialog_Progress);
    kit::WDialogRangeProgressBar(res::Progress_Bar, 1, static_cast<int>(prf.size()));
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    std::string unreadable;
    int kept = 0;
    for (std::size_t f = 0; f < prf.size(); ++f) {
        kit::WDialogSelect(res::Dialog_Progress);
        kit::WDialogPutProgressBar(res::Progress_Bar, static_cast<int>(f + 1));
        bool failed = false;
        std::string message(500, ' ');
        // The scan reads straight into the window's own records, so afterwards they hold whatever
        // was read last. Show_File(1) then replaces them with the first kept file.
        Read_Prf_File(Joined(d, prf[f]), q.qv_pattern, q.qv_profile, failed, message);
        if (failed) {
            unreadable += "\r" + prf[f];
            continue;
        }
        // Readable files are packed without gaps, with name and info line at the same index. If
        // the second of five files fails, the third takes its place and the count ends at 4.
        q.qv_names[static_cast<std::size_t>(kept)] = prf[f];
        q.qv_info[static_cast<std::size_t>(kept)] = Info_Line(q.qv_pattern);
        ++kept;
        halvane::io::Write_Formatted(6, "(i5,2x,a)", {kept, prf[f]});
    }
    kit::WDialogSelect(res::Dialog_Progress);
    kit::WDialogUnload();
    Show_QV_Bitmap();
    if (!unreadable.empty()) kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, "Unknown format files:" + unreadable, "Attention");
    q.qv_count = kept;
    if (kept == 0) {
        Set_Button(res::Cmd_QV_Previous, false);
        Set_Button(res::Cmd_QV_Next, false);
        return boxes::Error_Message("No valid PRF file in the selected directory");
    }
    Set_Button(res::Cmd_QV_Previous, false);
    Set_Button(res::Cmd_QV_Next, kept > 1);
    Set_Button(res::Cmd_QV_To_Main, true);
    Show_File(1);
}

void Step(int by)
{
    Quick_View_State& q = Quick_View();
    // The inner maximum keeps the upper bound from falling below the lower one when the count is
    // 0, which std::clamp does not allow. Stepping past either end reads the same file again.
    const int k = std::clamp(q.qv_current + by, 1, std::max(1, q.qv_count));
    Show_File(k);
    // The buttons follow qv_current rather than k, because a failed read leaves the previous file
    // on show.
    Set_Button(res::Cmd_QV_Previous, q.qv_current > 1);
    Set_Button(res::Cmd_QV_Next, q.qv_current < q.qv_count);
}

void Send_To_Main()
{
    Quick_View_State& q = Quick_View();
    Main_Plot_Type& s = Main_Plot();
    Loaded_Profiles& l = Loaded();
    const std::string_view mode = s.mode.trimmed();
    if (mode != "single" && mode != "multi" && mode != "none")
        return kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1,
                                "Unable to add profile to main\rwindow in mode 2D contour, 3D, 3D Surf\ror fitting", "Warning");
    int status = 0;
    std::string message(200, ' ');
    // The X space is set on the window's own record before anything in the main plot changes, so a
    // refusal leaves the loaded profiles as they were.
    Set_Profile_XSpace(q.qv_pattern, q.qv_profile, status, message);
    if (status != 0) return boxes::Error_Message(text::Trimmed(message));
    // When the main plot already has a PRF profile, the new one takes over its slot after a Yes,
    // and nperfiles stays the same. Any other answer changes nothing there.
    if (s.PRF_loaded) {
        // The active number counts from 1, so a value below 1 while PRF_loaded is set is reported
        // before it is used as an index.
        if (l.ProfilePRFactive < 1) Plot_Fault("Fault /pdrk_win_qvprf/ihand_winqvprf/20");
        const Profile_Info& shown = l.Profile_Infos[static_cast<std::size_t>(l.ProfilePRFactive - 1)];
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 1,
                         "The main window contain a PRF profile:\r\r" + std::string(shown.File_Name.trimmed()) +
                             "\r\rDo you want overwrite this profile?",
                         "Warning");
        if (kit::Exit_State() != kit::Common_Yes) return;
        Copy_Profile_Data(q.qv_pattern, l.Profiles[static_cast<std::size_t>(l.ProfilePRFactive - 1)]);
        Copy_Profile_Info(q.qv_profile, l.Profile_Infos[static_cast<std::size_t>(l.ProfilePRFactive - 1)]);
        return Plot_ReMake();
    }
    if (l.nperfiles >= Max_Profiles) return boxes::Error_Message("profile table full");
    s.PRF_loaded = true;
    ++l.nperfiles;
    l.ProfilePRFactive = l.nperfiles;
    // The data is copied because the Quick View goes on drawing from its own record after each
    // zoom or resize.
    Copy_Profile_Data(q.qv_pattern, l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)]);
    Copy_Profile_Info(q.qv_profile, l.Profile_Infos[static_cast<std::size_t>(l.nperfiles - 1)]);
    Plot_ReMake();
}

// Does nothing when neither the handle nor the flag is set, so closing twice does no harm. The
// bitmap handle is kept, and the next New_QV_Bitmap destroys that bitmap.
void Close_Window(bool mouse_off)
{
    Quick_View_State& q = Quick_View();
    if (q.qv_window == 0 && !q.qv_open) return;
    // Mouse messages are switched off only on a close request, and only if the main plot's mode is
    // "none"; in other modes they stay enabled.
    if (mouse_off && Main_Plot().mode.trimmed() == "none")
        for (int kind : {kit::Mouse_Button_Down, kit::Mouse_Button_Up, kit::Mouse_Move}) kit::WMessageEnable(kind, false);
    kit::WindowSelect(0);
    Set_Menu_Item(res::Cmd_Quick_View, true);
    q.qv_open = false;
    if (q.qv_window != 0) kit::WindowCloseChild(q.qv_window);
    q.qv_window = 0;
}

// Graphics units of the window to data units of the drawn view.
void To_Data(float gx, float gy, float& x, float& y)
{
    // The plot area is given as fractions of the window, so the position is first made a fraction
    // too. With an area from 0.1 to 0.9, a width of 1 and a view from 10 to 90, gx 0.3 gives a
    // quarter of the way, X 30. Positions outside the area are not clamped and give values beyond
    // the view.
    const Drawing_Space& sp = Space();
    const Quick_View_State& q = Quick_View();
    x = q.qv_drawn[0] + (gx / sp.gr_width - sp.area_x1) / (sp.area_x2 - sp.area_x1) * (q.qv_drawn[1] - q.qv_drawn[0]);
    y = q.qv_drawn[2] + (gy / sp.gr_height - sp.area_y1) / (sp.area_y2 - sp.area_y1) * (q.qv_drawn[3] - q.qv_drawn[2]);
}

// The rectangle is drawn in exclusive-or mode straight onto the window, so drawing it again with
// the same corners removes it and the picture beneath returns. The corners must therefore not
// change while the band is visible.
void Band()
{
    const Quick_View_State& q = Quick_View();
    const Drawing_Space& sp = Space();
    kit::IGrSelect(kit::Target_Window, q.qv_window);
    kit::IGrUnits(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrColour("Yellow");
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrPlotMode(kit::Plot_Xor);
    kit::IGrRectangle(q.band[0], q.band[1], q.band[2], q.band[3]);
    kit::IGrPlotMode(kit::Plot_Normal);
}

void Mouse(int kind, const kit::Message& m)
{
    Quick_View_State& q = Quick_View();
    if (q.qv_count < 1) return;
    if (kind == kit::Mouse_Button_Down && m.button == 1) {
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        q.qv_drag = 1;
        // The band starts with both corners at the pointer and is drawn at once, so that the first
        // move has something to remove.
        q.band = {m.gx, m.gy, m.gx, m.gy};
        return Band();
    }
    // The other buttons show the whole profile; a wheel notch is no button.
    if (kind == kit::Mouse_Button_Down && m.button != kit::Wheel_Forwards && m.button != kit::Wheel_Backwards) {
        q.qv_view = q.qv_full;
        return Draw_QuickView_Profile(q.qv_view[0], q.qv_view[1], q.qv_view[2], q.qv_view[3]);
    }
    if (kind == kit::Mouse_Button_Up && q.qv_drag == 1) {
        q.qv_drag = 0;
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        // This removes the band using its last drawn corners; the release position in the message
        // is used only for the new view.
        Band();
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        To_Data(q.band[0], q.band[1], x0, y0);
        To_Data(m.gx, m.gy, x1, y1);
        // A drag of at most 0.02 in X data units counts as a click and keeps the drawn view: 30.00
        // to 30.01 does not zoom. The height is not tested, and the minima and maxima allow
        // dragging in any direction.
        if (std::fabs(x0 - x1) > 0.02f) q.qv_view = {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
        else q.qv_view = q.qv_drawn;
        return Draw_QuickView_Profile(q.qv_view[0], q.qv_view[1], q.qv_view[2], q.qv_view[3]);
    }
    if (kind != kit::Mouse_Move) return;
    float x = 0, y = 0;
    To_Data(m.gx, m.gy, x, y);
    // Over the margins the position lies outside the drawn limits, and both fields are blanked.
    const bool inside = x >= q.qv_drawn[0] && x <= q.qv_drawn[1] && y >= q.qv_drawn[2] && y <= q.qv_drawn[3];
    Status(3, inside ? "X= " + halvane::io::Format("(f12.4)", {x}) : "");
    Status(4, inside ? "Y= " + halvane::io::Format("(f12.1)", {y}) : "");
    if (q.qv_drag == 1) {
        // The order matters: remove the old band, move its free corner, draw the new one.
        Band();
        q.band[2] = m.gx, q.band[3] = m.gy;
        Band();
    }
}

}  // namespace

void Close_QuickView_Window() { Close_Window(false); }

// The qv_open flag keeps a second window from being opened. It is set here and not in
// Open_QuickView_Window, so code calling that function directly does not set it.
void Quick_View_Command()
{
    if (Quick_View().qv_open) return;
    Set_Menu_Item(res::Cmd_Quick_View, false);
    Open_QuickView_Window();
    Quick_View().qv_open = true;
}

void Open_QuickView_Window()
{
    Quick_View_State& q = Quick_View();
    kit::Window_Options o;
    o.width = 400, o.height = 300;
    o.title = "Quick View PRF Window";
    q.qv_window = kit::WindowOpenChild(o);
    const int before = kit::Window_Current();
    // The tool bar and status bar calls name no window, so the new one is selected around them and
    // the earlier selection is restored.
    kit::WindowSelect(q.qv_window);
    kit::WMenuToolbar(res::Toolbar_30105_Items);
    kit::WindowStatusBarParts(res::Quick_View_Status_Widths);
    kit::WindowSelect(kit::Window_Is_Open(before) ? before : 0);
    q.status = {};
    q.qv_count = 0;
    for (int c : res::QV_Commands) Set_Button(c, true);
    // Stepping and sending need a file, so these three stay off until Choose_Directory has found a
    // readable one.
    for (int c : {res::Cmd_QV_Previous, res::Cmd_QV_Next, res::Cmd_QV_To_Main}) Set_Button(c, false);
    Draw_QuickView_Empty();
}

void Draw_QuickView_Empty()
{
    const Drawing_Space& sp = Space();
    New_QV_Bitmap();
    Pen(Preferences().QV_Background);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrColourN(0);
    kit::WGrTextFont(Font_Family(1), 0.05f);
    kit::IGrCharJustify('C');
    kit::IGrCharOut(0.5f * sp.gr_width, 0.5f * sp.gr_height, "Select the directory to view");
    kit::IGrCharJustify('L');
    Show_QV_Bitmap();
}

void Draw_QuickView_Profile(float xmin, float xmax, float ybot, float ymax)
{
    Quick_View_State& q = Quick_View();
    Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    const Diffraction_Pattern_Type& p = q.qv_pattern;
    const Profile_Info& info = q.qv_profile;
    // The limits in use are recorded so that To_Data converts the mouse position against the
    // picture actually drawn.
    q.qv_drawn = {xmin, xmax, ybot, ymax};
    kit::WMessageEnable(kit::Mouse_Move, true);
    New_QV_Bitmap();
    Pen(pr.QV_Background);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    Pen(pr.QV_Foreground);
    kit::IGrRectangle(sp.area_x1 * sp.gr_width, sp.area_y1 * sp.gr_height, sp.area_x2 * sp.gr_width, sp.area_y2 * sp.gr_height);
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrArea(sp.area_x1, sp.area_y1, sp.area_x2, sp.area_y2);
    // An empty X range is widened to one unit, so 5 to 5 is drawn as 5 to 6.
    kit::IGrUnits(xmin, std::min(ybot, ymax - 1e-6f), xmax > xmin ? xmax : xmin + 1, ymax);
    // Clipping holds curves, ticks and excluded regions to the plot area. It ends before the axes,
    // whose labels lie outside it.
    kit::IGrClip(true);
    // The base of the difference curve comes from the limits of the whole profile, not of the
    // view, so it keeps its data height when zoomed. Y from 0 to 1000 puts it at -140, inside the
    // full view's lower margin.
    const float y0 = p.Y_Min - 0.14f * (p.Y_Max - p.Y_Min);
    const bool mono = Is_Mono(info);
    // The smallest of the declared count and the two array lengths is used, and a negative count
    // becomes 0, so the curves never index past X or Y.
    const std::size_t n = static_cast<std::size_t>(std::max(0, std::min({p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(p.Y.size())})));
    // Draws any per-point value either as separate markers or as one connected line. A single
    // point drawn as a line only moves the pen.
    auto Curve = [&](auto value, bool markers) {
        for (std::size_t i = 0; i < n; ++i) {
            if (markers) {
                kit::IGrMarker(p.X[i], value(i), 221);
            } else if (i == 0) {
                kit::IGrMoveTo(p.X[i], value(i));
            } else {
                kit::IGrLineTo(p.X[i], value(i));
            }
        }
    };
    auto Obs = [&](std::size_t i) { return p.Y[i]; };
    // Points without a calculated value count as 0, so the difference there is the observed value
    // above the base.
    auto Calc = [&](std::size_t i) { return i < p.Ycalc.size() ? p.Ycalc[i] : 0.0f; };
    auto Diff = [&](std::size_t i) { return y0 + Obs(i) - Calc(i); };
    Pen(pr.Profile_Line[0].Colour);
    Curve(Obs, true);
    // Observed points are drawn as markers in both cases; only profiles that are not MONO also get
    // the connecting line. Calculated and difference values are markers for MONO and lines
    // otherwise.
    if (!mono) Curve(Obs, false);
    Pen(pr.Ycalc_Curve.Colour);
    kit::IGrLineWidth(1);
    Curve(Calc, mono);
    if (mono) Pen(pr.Ydif_Curve.Colour);
    else kit::IGrColourN(0x0000ff);
    Curve(Diff, mono);
    // Bragg ticks a row per phase below the difference's base; a tick below the view is cut.
    kit::IGrColourN(0x008000);
    for (int j = 1; j <= info.Num_Refl; ++j) {
        const float x = info.Refl_Pos(j);
        // Written as a negation so that a NaN position is skipped too.
        if (!(x > xmin && x < xmax)) continue;
        // A reflection without a phase entry goes to the first row.
        const int phase = info.Refl_Phase.allocated() && j <= info.Refl_Phase.extent(1) ? info.Refl_Phase(j) : 1;
        // Each row is a fraction of y0. With y0 at -140, phase 1 runs from -42 to -53.9 and phase
        // 2 from -56 to -67.9, so the rows do not touch.
        const float f = 0.3f + 0.1f * static_cast<float>(phase - 1);
        const float top = y0 * f, bottom = y0 * (f + 0.085f);
        if (ybot >= top) continue;
        kit::IGrMoveTo(x, top);
        kit::IGrLineTo(x, ybot >= bottom ? ybot : bottom);
    }
    if (pr.QV_Show_Excluded && info.Num_Excl > 0) {
        // The regions are filled after the curves and in the foreground colour, so they blank out
        // what lies beneath them. The colour is also written back into the shared preferences.
        pr.QV_Excluded_Colour = pr.QV_Foreground;
        Pen(pr.QV_Excluded_Colour);
        kit::IGrFillPattern(kit::Fill_Solid);
        for (int r = 0; r < std::min(info.Num_Excl, Max_Excluded_Regions); ++r) kit::IGrRectangle(info.Excl_Min[r], ybot, info.Excl_Max[r], ymax);
        kit::IGrFillPattern(kit::Fill_Hollow);
    }
    kit::IGrClip(false);

    std::string x_title, y_title;
    // The variable is compared in lower case, and one that matches none of the three leaves both
    // axis titles empty.
    const std::string variable = Lower(p.Scattering_Variable.trimmed());
    if (variable == "2theta") x_title = "2Theta", y_title = "Intensity (arb. units)";
    else if (variable == "tof") x_title = "TOF (usec)", y_title = "Intensity (arb. units)";
    else if (variable == "mono") x_title = "Intensity (arb. units)", y_title = "Fcalc. - Fobs.";
    Pen(pr.G2D_Label_X.Colour);
    kit::WGrTextFont(Font_Family(1), 0.04f);
    // Titled by its file: the first line of a profile file is often a run's long header.
    kit::IGrAxes(6, 5, x_title, y_title, info.File_Name.trimmed());
    kit::IGrArea(0, 0, 1, 1);
    // The units go back to those of the whole window, which the frame below is drawn in.
    kit::IGrUnits(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrColourN(0);
    kit::IGrLineWidth(2);
    kit::IGrRectangle(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrLineWidth(1);
    Show_QV_Bitmap();
}

void ihand_winqvprf(int kind, const kit::Message& m)
{
    Quick_View_State& q = Quick_View();
    switch (kind) {
    case kit::Menu_Select:
        switch (m.value1) {
        case res::Cmd_QV_Directory: return Choose_Directory();
        case res::Cmd_QV_Previous: return Step(-1);
        case res::Cmd_QV_Next: return Step(1);
        case res::Cmd_QV_To_Main: return Send_To_Main();
        case res::Cmd_QV_Close: return Close_Window(false);
        default: return;
        }
    case kit::Mouse_Button_Down:
    case kit::Mouse_Button_Up:
    case kit::Mouse_Move: return Mouse(kind, m);
    // An expose only copies the finished bitmap again, while a resize must redraw because the
    // bitmap has the window's size. The redraw uses qv_view, so a zoom survives it.
    case kit::Expose: return Show_QV_Bitmap();
    case kit::Resize:
        if (q.qv_count > 0) return Draw_QuickView_Profile(q.qv_view[0], q.qv_view[1], q.qv_view[2], q.qv_view[3]);
        return Draw_QuickView_Empty();
    case kit::Close_Request: return Close_Window(true);
    default: return;
    }
}

}  // namespace bremtok::pendrake
