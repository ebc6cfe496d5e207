// The spectral-line wavelengths are the plot mouse's Spectral_Lines (this program keeps them
// there rather than in profile 1); the player draws every profile in the first one's style and
// gives the styles and the shown flags back when it closes.
#include "plotter/tools/profile_views.h"

#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/dialog_loop.h"
#include "resources/pendrake/editing_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
using halvane::message_boxes::Error_Message;

namespace {

void Unload(int dialog)
{
    if (kit::Dialog_Is_Loaded(dialog)) kit::WDialogUnload(dialog);
}

// Read-only access by profile number, counted from 1; the caller must keep k within the loaded
// profiles.
const Profile_Info& Info(int k) { return Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }
const Diffraction_Pattern_Type& Pattern(int k) { return Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }

}  // namespace

// ---- Focus

void Open_Plot_Limits()
{
    const Main_Plot_Type& p = Main_Plot();
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Focus);
    kit::WDialogPutReal(res::Focus_Xmin, p.xmin_win);
    kit::WDialogPutReal(res::Focus_Xmax, p.xmax_win);
    kit::WDialogPutReal(res::Focus_Ymin, p.ymin_win);
    kit::WDialogPutReal(res::Focus_Ymax, p.ymax_win);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

// Repeats until the user cancels or gives a drawable window. The four limits are stored together
// and only after the check, so the plot keeps its old window on a cancel and between attempts.
void Take_Plot_Limits(int& status, std::string& message)
{
    status = -1;
    for (;;) {
        kit::WDialogSelect(res::Dialog_Focus);
        if (kit::Exit_State() != kit::Common_OK) {
            text::Assign(message, "Cancelled");
            break;
        }
        float v[4] = {};
        const int fields[4] = {res::Focus_Xmin, res::Focus_Xmax, res::Focus_Ymin, res::Focus_Ymax};
        for (int i = 0; i < 4; ++i) kit::WDialogGetReal(fields[i], v[i]);
        // Strict comparisons refuse a window of zero width or height as well as a reversed one,
        // and also a NaN, for which every comparison is false.
        if (v[0] < v[1] && v[2] < v[3]) {
            Main_Plot_Type& p = Main_Plot();
            p.xmin_win = v[0], p.xmax_win = v[1], p.ymin_win = v[2], p.ymax_win = v[3];
            status = 0;
            break;
        }
        // A window of no size or turned over cannot be drawn: the user corrects it.
        Error_Message("Xmin must be below Xmax and Ymin below Ymax");
        // The dialog is still loaded, so it is only selected and shown again; the loop then reads
        // the outcome of this new showing.
        kit::WDialogSelect(res::Dialog_Focus);
        kit::WDialogShow(-1, -1, 0, kit::Modal);
    }
    Unload(res::Dialog_Focus);
}

void Plot_Limits_Dialog(int& status, std::string& message)
{
    Open_Plot_Limits();
    Take_Plot_Limits(status, message);
}

// ---- Show

void Open_Show_Profiles()
{
    const Main_Plot_Type& p = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    if (l.nperfiles <= 0) Plot_Fault("Fault /pdrk_dialogs/ShowProfile_Config/017");
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Show_Profiles);
    const int boxes[] = {res::Show_Calc, res::Show_Diff, res::Show_Ticks, res::Show_Background};
    const bool flags[] = {p.show_calc, p.show_diff, p.show_ticks, p.show_bgr};
    // Both conditions matter: the active number is used as an index from 1 for the file name, and
    // 0 stands for no active PRF.
    const bool prf = p.PRF_loaded && l.ProfilePRFactive >= 1;
    kit::WDialogPutString(res::Show_Prf_Group, prf ? "File PRF loaded : " + std::string(Info(l.ProfilePRFactive).File_Name.trimmed()) + " "
                                                   : "File PRF loaded : <<< none >>> ");
    kit::WDialogFieldState(res::Show_Prf_Group, prf ? kit::Field_Enabled : kit::Field_Disabled);
    // Without an active PRF the four boxes are disabled and left unfilled, as there is no
    // calculated curve, difference, tick or background to show.
    for (int i = 0; i < 4; ++i) {
        if (prf) kit::WDialogPutCheckBox(boxes[i], flags[i]);
        kit::WDialogFieldState(boxes[i], prf ? kit::Field_Enabled : kit::Field_Disabled);
    }
    kit::WGridRows(res::Show_Grid, l.nperfiles);
    for (int row = 1; row <= l.nperfiles; ++row) {
        kit::WGridLabelRow(res::Show_Grid, row, io::Format("(I4)", {row}));
        kit::WGridPutCellString(res::Show_Grid, 1, row, Info(row).File_Name.trimmed());
        kit::WGridPutCellString(res::Show_Grid, 2, row, Info(row).File_Kind.str());
        kit::WGridPutCellCheckBox(res::Show_Grid, 3, row, p.ProfileShown[static_cast<std::size_t>(row - 1)]);
        kit::WGridPutCellString(res::Show_Grid, 4, row, Pattern(row).Title.trimmed());
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Show_Profiles()
{
    Main_Plot_Type& p = Main_Plot();
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Show_Profiles, m);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 2)) break;
        if (kind != kit::Push_Button) continue;
        const int rows = Loaded().nperfiles;
        // These two buttons change the flags and the ticks together, while a single tick by hand
        // reaches the flags only when button 1 is pressed. The redraw also waits for that button.
        if (m.value1 == res::Show_Select_All || m.value1 == res::Show_Deselect_All) {
            const bool on = m.value1 == res::Show_Select_All;
            for (int row = 1; row <= rows; ++row) {
                p.ProfileShown[static_cast<std::size_t>(row - 1)] = on;
                kit::WGridPutCellCheckBox(res::Show_Grid, 3, row, on);
            }
            continue;
        }
        if (m.value1 != 1) continue;
        // With no PRF loaded the boxes were never filled, so reading them would overwrite the
        // user's display flags with meaningless values.
        if (p.PRF_loaded) {
            kit::WDialogGetCheckBox(res::Show_Calc, p.show_calc);
            kit::WDialogGetCheckBox(res::Show_Diff, p.show_diff);
            kit::WDialogGetCheckBox(res::Show_Ticks, p.show_ticks);
            kit::WDialogGetCheckBox(res::Show_Background, p.show_bgr);
        }
        for (int row = 1; row <= rows; ++row) {
            bool on = false;
            kit::WGridGetCellCheckBox(res::Show_Grid, 3, row, on);
            p.ProfileShown[static_cast<std::size_t>(row - 1)] = on;
        }
        // The dialog stays up after applying, so the user can try several choices in turn.
        Plot_Redraw();
    }
    Unload(res::Dialog_Show_Profiles);
}

void ShowProfile_Config()
{
    Open_Show_Profiles();
    Serve_Show_Profiles();
}

// ---- Player

namespace {

// Holds what the player alters in the plot between Open_Player and Close_Player.
struct Player_Saved {
    std::vector<bool> shown;
    std::array<Line_Pref, Profile_Line_Styles> styles{};
};
// A function-local static, because opening and closing are separate calls with the message
// handling in between.
Player_Saved& Saved()
{
    static Player_Saved saved;
    return saved;
}

// The timer interval falls as the speed rises: the trackbar's range of 2 to 100 gives 5000 down to
// 100. The lower bound of 1 prevents a division by 0.
int Interval() { return 10000 / std::max(1, Player().speed); }

// The one place where playing starts or stops, so that the flag, the two buttons and the timer
// always change together. Step is disabled while playing, since the timer is already advancing.
void Buttons(bool playing)
{
    Player().playing = playing;
    kit::WDialogSelect(res::Dialog_Player);
    kit::WDialogFieldState(res::Player_Play, playing ? kit::Field_Disabled : kit::Field_Enabled);
    kit::WDialogFieldState(res::Player_Step, playing ? kit::Field_Disabled : kit::Field_Enabled);
    kit::WMessageTimer(playing ? Interval() : 0, Player_Timer, playing);
}

void Clear_Shown()
{
    std::vector<bool>& shown = Main_Plot().ProfileShown;
    std::fill(shown.begin(), shown.end(), false);
}

// Draws the profile numbered s.current, which must lie within 1 to nperfiles. Unless keep is set,
// the earlier ones are hidden first; with it, the curves pile up as the player moves on.
void Show_Current()
{
    Player_State& s = Player();
    const int c = s.current;
    if (!s.keep) Clear_Shown();
    Main_Plot().ProfileShown[static_cast<std::size_t>(c - 1)] = true;
    kit::WDialogSelect(res::Dialog_Player);
    kit::WDialogPutProgressBar(res::Player_Progress, c);
    kit::WDialogPutString(res::Player_File, Info(c).File_Name.trimmed());
    kit::WDialogPutString(res::Player_Title, Pattern(c).Title.trimmed());
    const float t = Pattern(c).T_Sample;
    if (t > 0.0001f)
        kit::WDialogPutString(res::Player_Temperature, io::Format("(F8.2)", {t}) + " K" + (s.first_display ? "   " : "    ") +
                                                           io::Format("(F8.2)", {t - 273.16f}) + " C");
    s.first_display = false;
    Plot_Redraw();
}

// One step for both the timer and the Step button. The end depends on the direction: with 5
// profiles, reverse play ends at 1 and, when repeating, goes on from 5.
void Advance()
{
    Player_State& s = Player();
    const int n = Loaded().nperfiles;
    const int last = s.reverse ? 1 : n;
    if (s.current == last) {
        // Without repeat the player stops here and leaves the last profile on display.
        if (!s.repeat) return Buttons(false);
        // A new round starts from an empty plot even with keep set, otherwise every curve would
        // already be there.
        Clear_Shown();
        s.current = s.reverse ? n : 1;
    } else {
        s.current += s.reverse ? -1 : 1;
    }
    Show_Current();
}

// Messages and timer are switched off before the dialog is unloaded, so that none are raised for a
// dialog that is gone. Then the shown flags and line styles return to what Open_Player stored.
void Close_Player()
{
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WMessageTimer(0, Player_Timer);
    Unload(res::Dialog_Player);
    Main_Plot().ProfileShown = Saved().shown;
    Preferences().Profile_Line = Saved().styles;
}

}  // namespace

Player_State& Player()
{
    static Player_State state;
    return state;
}

void Open_Player()
{
    Plot_Preferences& pr = Preferences();
    // Must come before the styles are changed below and before Show_Current clears the shown
    // flags, as these are the values Close_Player gives back.
    Saved() = {Main_Plot().ProfileShown, pr.Profile_Line};
    for (int k = 1; k < Profile_Line_Styles; ++k) pr.Profile_Line[static_cast<std::size_t>(k)] = pr.Profile_Line[0];
    // Every opening starts from the default state. It is reset before the trackbar is set from its
    // speed and before Show_Current uses its profile number.
    Player() = Player_State{};
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Player);
    kit::WDialogRangeTrackbar(res::Player_Speed, 2, 100);
    kit::WDialogPutTrackbar(res::Player_Speed, Player().speed);
    kit::WDialogPutCheckBox(res::Player_Repeat, true);
    kit::WDialogPutCheckBox(res::Player_Reverse, false);
    kit::WDialogPutCheckBox(res::Player_Keep, false);
    kit::WDialogRangeProgressBar(res::Player_Progress, 1, Loaded().nperfiles);
    // Needs the dialog loaded, since it fills the progress bar and text fields, and so the first
    // profile is in place before the dialog appears.
    Show_Current();
    kit::WDialogSelect(res::Dialog_Player);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Handles one message and returns false once the player has closed, which ends the loop in
// Play_Profiles. Unknown messages are ignored and keep it open.
bool Player_Message(int kind, const kit::Message& message)
{
    Player_State& s = Player();
    if (kind == kit::Close_Request) {
        Close_Player();
        return false;
    }
    if (kind == kit::Timer_Expired) {
        // Other timers are ignored, and so is a tick that arrives after playing has stopped, which
        // would otherwise move one profile too far.
        if (message.value1 == Player_Timer && s.playing) Advance();
        return true;
    }
    kit::WDialogSelect(res::Dialog_Player);
    // All four settings are read again whichever field changed. A running timer is restarted to
    // take on the new speed; a stopped player picks it up at the next Play.
    if (kind == kit::Field_Changed) {
        kit::WDialogGetTrackbar(res::Player_Speed, s.speed);
        kit::WDialogGetCheckBox(res::Player_Repeat, s.repeat);
        kit::WDialogGetCheckBox(res::Player_Reverse, s.reverse);
        kit::WDialogGetCheckBox(res::Player_Keep, s.keep);
        if (s.playing) kit::WMessageTimer(Interval(), Player_Timer, true);
        return true;
    }
    if (kind != kit::Push_Button) return true;
    switch (message.value1) {
    case res::Player_Play: Buttons(true); break;
    case res::Player_Stop: Buttons(false); break;
    case res::Player_First:
        // Playing is stopped first, so the timer does not carry the display away from profile 1.
        Buttons(false);
        s.current = 1;
        Show_Current();
        break;
    case res::Player_Step: Advance(); break;
    case res::Player_Close:
        Close_Player();
        return false;
    default: break;
    }
    return true;
}

void Play_Profiles()
{
    Open_Player();
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Player, m);
        if (!Player_Message(kind, m)) return;
    }
}

// ---- Spectral lines

namespace {

// The position in this list, counted from 1, is the menu entry: 1 is the user's own values and 4
// is Cu. Reordering the names changes what each entry selects.
const std::vector<std::string>& Anode_Names()
{
    static const std::vector<std::string> names = {"User define", "Cr", "Fe", "Cu", "Mo", "Ag", "Co", "Ni"};
    return names;
}

// The anode of list entry (2 to 8) in the library's table.
const halvane::scattering::Tube_Wavelength_Type* Anode(int entry)
{
    // Entry 1 has no tube behind it, so it gives null like any entry outside the list; Fill_Lines
    // takes null as the sign to clear the cells.
    if (entry < 2 || entry > static_cast<int>(Anode_Names().size())) return nullptr;
    // The names are put in upper case to compare with the table's symbols, so Cr is looked up as
    // CR.
    const std::string symbol = halvane::strings::U_Case(Anode_Names()[static_cast<std::size_t>(entry - 1)]);
    for (const auto& t : halvane::scattering::Tube_Wavelength_Table)
        if (t.Symbol == symbol) return &t;
    return nullptr;
}

// A known anode fills the first three cells with its wavelengths; without one they are cleared for
// the user to type in. The zeros for a missing anode are never written, because the loop tests t
// again.
void Fill_Lines(int entry)
{
    kit::WDialogSelect(res::Dialog_Spectral_Settings);
    const auto* t = Anode(entry);
    const float lines[3] = {t ? t->Kalpha1 : 0, t ? t->Kalpha2 : 0, t ? t->Kbeta : 0};
    for (int column = 1; column <= 3; ++column) {
        if (t) kit::WGridPutCellReal(res::Spectral_Grid, column, 1, lines[column - 1], "(f8.5)");
        else kit::WGridClearCell(res::Spectral_Grid, column, 1);
    }
    // The fourth cell holds a fixed constant for any choice of anode. It is read-only, and
    // Take_Lines does not read it.
    kit::WGridPutCellReal(res::Spectral_Grid, 4, 1, Lambda_La1_W, "(f8.5)");
    kit::WGridStateCell(res::Spectral_Grid, 4, 1, kit::Field_Read_Only);
}

// False when a refusal keeps the dialog up.
bool Take_Lines()
{
    Spectral_Lines& l = Spectral();
    float* targets[3] = {&l.Lambda1, &l.Lambda2, &l.Lambda_Kb};
    for (int column = 1; column <= 3; ++column) {
        std::string cell;
        kit::WGridGetCellString(res::Spectral_Grid, column, 1, cell);
        float v = 0;
        // An empty cell is caught before the conversion, and a non-zero result means that the text
        // is not a number. The toolkit's error state is cleared before the message is shown.
        if (text::Trimmed(cell).empty() || kit::IStringToReal(cell, v) != 0) {
            kit::Clear_Error();
            Error_Message("Some values were undefined");
            return false;
        }
        *targets[column - 1] = v;
    }
    for (const float* v : targets)
        if (!(*v > 1.1754944e-38f)) {
            Error_Message("One or more values were zeros!");
            return false;
        }
    return true;
}

}  // namespace

void Open_Spectral_Settings()
{
    // The menu opens on the first anode whose Kalpha1 lies within 0.01 of the present wavelength,
    // so 1.5406 selects Cu, entry 4. The loop ends once entry leaves 1. A wavelength of 0.05 or
    // less counts as not set and, like one without a match, leaves the user's own entry.
    const float lambda = Spectral().Lambda1;
    int entry = 1;
    if (lambda > 0.05f)
        for (int e = 2; e <= static_cast<int>(Anode_Names().size()) && entry == 1; ++e)
            if (const auto* t = Anode(e); t && std::abs(t->Kalpha1 - lambda) <= 0.01f) entry = e;
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Spectral_Settings);
    kit::WDialogPutMenu(res::Spectral_Anode, Anode_Names(), entry);
    kit::WGridRows(res::Spectral_Grid, 1);
    Fill_Lines(entry);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_Spectral_Settings()
{
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Spectral_Settings, m);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 2)) break;
        // A change of the menu replaces the line values in the grid with those of the chosen
        // anode, or clears them for entry 1.
        if (kind == kit::Field_Changed) {
            int entry = 1;
            kit::WDialogGetMenu(res::Spectral_Anode, entry);
            Fill_Lines(entry);
            continue;
        }
        // Accepting closes the dialog only if Take_Lines agrees; after a refusal the loop goes on
        // and the user can correct the cells.
        if (kind == kit::Push_Button && m.value1 == 1 && Take_Lines()) break;
    }
    kit::WMessageEnable(kit::Field_Changed, false);
    Unload(res::Dialog_Spectral_Settings);
}

void Spectral_Lines_Settings()
{
    Open_Spectral_Settings();
    Serve_Spectral_Settings();
}

}  // namespace bremtok::pendrake
