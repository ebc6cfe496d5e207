// The efficiency file, its correction of every loaded profile and the multiply/shift grid.
#include "plotter/plot/efficiency_correction.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/plot/new_profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "resources/pendrake/calculation_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace boxes = halvane::message_boxes;
namespace res = bremtok::resources::pendrake;

namespace {

// Changes the loaded profiles in place in two ways: point by point from a file of offsets and
// efficiencies, or whole profiles by one shift and factor from a grid. Both paths pass over PRF
// kinds with a box, scale the variance by the square of what scales Y, and renew the profile's
// limits afterwards. Only the grid path adds to Totals(), which Save_Totals writes out in the
// efficiency file's own line format. The multiply command is opened first and then served by a
// message loop until it ends.
constexpr std::string_view Prf_Skipped = "is of PRF type. It will be ignored";

// The number of points that can be indexed in both X and Y: a negative count gives 0, and a count
// of 500 with 480 X values gives 480.
std::size_t Points(const Diffraction_Pattern_Type& p)
{
    return std::min({static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.X.size(), p.Y.size()});
}

// The selector's file-name buffer, kept between commands.
std::string& Selector_Name()
{
    // The 256 blanks match the length handed to WSelectFile.
    static std::string name(256, ' ');
    return name;
}

}  // namespace

Multiply_Totals& Totals()
{
    // One object for the whole run: Apply_Rows adds to it and Save_Totals reads it, and closing
    // the dialog does not reset it.
    static Multiply_Totals totals;
    return totals;
}

bool Read_Efficiency_File(std::string_view file_name, int nmax, std::vector<float>& dx, std::vector<float>& e,
                          std::string* why, std::string* warning)
{
    namespace rd = halvane::reading;
    // A negative nmax would turn into a huge size in the casts below.
    nmax = std::max(nmax, 0);
    dx.assign(static_cast<std::size_t>(nmax), 0.0f);
    e.assign(static_cast<std::size_t>(nmax), 1.0f);
    rd::Text_File f;
    std::string refusal = rd::Read_Text_File(file_name, f);
    int entry = 0;
    // The first refusal ends the loop. Blank lines do not use up the nmax entries, but a line
    // whose index is out of range does.
    for (std::size_t k = 0; refusal.empty() && k < f.lines.size() && entry < nmax; ++k) {
        if (text::Is_Blank(f.lines[k])) continue;
        ++entry;
        int i = 0;
        // Fresh defaults for this line, so that nothing carries over from the line before.
        float d = 0.0f, v = 1.0f;
        refusal = rd::Read_Items(rd::Line_Of(f, k), {{i, "index"}, {d, "dx"}, {v, "e"}});
        if (!refusal.empty() || i < 1 || i > nmax) continue;
        // Indices in the file count from 1. When two lines name the same point, the later one
        // wins.
        dx[static_cast<std::size_t>(i - 1)] = d;
        e[static_cast<std::size_t>(i - 1)] = v;
    }
    if (!refusal.empty()) {
        // The curves stay as at the start.
        dx.assign(static_cast<std::size_t>(nmax), 0.0f);
        // Entries read before the damaged line are dropped too, so a caller does not get half a
        // curve.
        e.assign(static_cast<std::size_t>(nmax), 1.0f);
        if (const std::string note = rd::Cut_Note(f); !note.empty()) refusal += "\r" + note;
        if (why) *why = refusal;
        return false;
    }
    // The curve is used as a divisor, so zero, tiny and negative efficiencies become neutral:
    // 0.00005 turns into 1, while 0.0002 stays.
    for (float& v : e)
        if (v < 0.0001f) v = 1.0f;
    if (warning && f.unended && !f.lines.empty() && !text::Is_Blank(f.lines.back()))
        *warning = rd::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size()));
    return true;
}

bool Write_Efficiency_File(std::string_view file_name, const std::vector<Efficiency_Entry>& entries)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    // Index 3 with dx 0.01 and e 0.5 becomes 3 in five columns, then 0.01000 and 0.50000 in
    // fourteen columns each.
    for (const Efficiency_Entry& r : entries) lines.push_back(io::Format("(i5,2f14.5)", {r.index, r.dx, r.e}));
    return io::Write_Whole_File(file_name, lines) == 0;
}

void Apply_Efficiency_Correction(bool& failed, std::string& message)
{
    Loaded_Profiles& l = Loaded();
    // The largest point count over the loaded profiles, PRF ones included. Points(p) cannot exceed
    // it, which is what keeps dx[i] and e[i] in range in the correction loop.
    int nmax = 0;
    for (int k = 0; k < l.nperfiles; ++k) nmax = std::max(nmax, l.Profiles[static_cast<std::size_t>(k)].Num_Points);
    if (nmax <= 0) {
        failed = true;
        text::Assign(message, "ERROR zero points in profiles!");
        return;
    }
    std::string& name = Selector_Name();
    text::Assign(name, "");
    kit::WSelectFile("Input Efficiency File |*.eff;*.xy|", kit::Load_Dialog, name, "Select Eff files to open", 256);
    if (kit::Exit_State() != kit::Common_OK) return;
    std::vector<float> dx, e;
    std::string why, warning;
    // The curves are read in full before a profile is touched, so a refused file leaves the data
    // as they were.
    if (!Read_Efficiency_File(text::Trimmed(name), nmax, dx, e, &why, &warning)) {
        failed = true;
        text::Assign(message, "ERROR opening the file " + std::string(text::Trimmed(name)) + "\r" + why);
        return;
    }
    if (!warning.empty()) boxes::Warning_Message(warning);
    failed = false;
    for (int k = 0; k < l.nperfiles; ++k) {
        Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(k)];
        const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(k)];
        if (Is_Prf_Kind(info)) {
            boxes::Error_Message(Profile_Message(info, Prf_Skipped));
            continue;
        }
        // The change is made on the values themselves, so running the command again corrects the
        // corrected data once more.
        for (std::size_t i = 0; i < Points(p); ++i) {
            p.X[i] += dx[i];
            p.Y[i] /= e[i];
            // A value divided by e has its variance divided by e squared: with e = 0.5, Y 200 and
            // variance 200 become 400 and 800.
            Set_Variance_At(p, i, Variance_At(p, i) / (e[i] * e[i]));
        }
        Set_Profile_Limits(p);
    }
}

namespace {

// The grid's columns are 1 file name, 2 check box, 3 shift and 4 factor; its row r stands for
// profile r - 1 in the store.
constexpr int Grid = res::Multiply_Grid;

// Fills the column in the rows of all loaded profiles, ticked or not; the ticks count only when
// Apply_Rows runs.
void Put_Column(int column, float value)
{
    for (int row = 1; row <= Loaded().nperfiles; ++row) kit::WGridPutCellReal(Grid, column, row, value);
}

// Puts into column 4 the factor that brings a profile's maximum to the wanted value: 1000 over a
// Y_Max of 2000 gives 0.5. The data change only at a later Apply.
void Normalize_Maxima()
{
    float target = 0.0f;
    kit::WDialogGetReal(res::Multiply_Maximum_Value, target);
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        const auto k = static_cast<std::size_t>(row - 1);
        const float ymax = Loaded().Profiles[k].Y_Max;
        if (ymax == 0.0f) {
            boxes::Error_Message(Profile_Message(Loaded().Profile_Infos[k], "has a maximum of 0: its multiplier stays 1"));
            // The message box came in between, so the dialog is selected again before its grid is
            // written.
            kit::WDialogSelect(res::Dialog_Multiply);
            kit::WGridPutCellReal(Grid, 4, row, 1.0f);
        } else {
            kit::WGridPutCellReal(Grid, 4, row, target / ymax);
        }
    }
}

// False when no row is selected.
bool Apply_Rows()
{
    Loaded_Profiles& l = Loaded();
    std::vector<int> rows;
    for (int row = 1; row <= l.nperfiles; ++row) {
        bool on = false;
        kit::WGridGetCellCheckBox(Grid, 2, row, on);
        if (on) rows.push_back(row);
    }
    // Left before a profile is changed. Ticked rows that are all skipped as PRF still count as a
    // selection and return true.
    if (rows.empty()) return false;
    for (int row : rows) {
        float dx = 0.0f, f = 1.0f;
        // Selected afresh for this row, since the box for a skipped profile may have come just
        // before.
        kit::WDialogSelect(res::Dialog_Multiply);
        kit::WGridGetCellReal(Grid, 3, row, dx);
        kit::WGridGetCellReal(Grid, 4, row, f);
        const auto k = static_cast<std::size_t>(row - 1);
        Diffraction_Pattern_Type& p = l.Profiles[k];
        if (Is_Prf_Kind(l.Profile_Infos[k])) {
            boxes::Error_Message(Profile_Message(l.Profile_Infos[k], Prf_Skipped));
            continue;
        }
        for (std::size_t i = 0; i < Points(p); ++i) {
            p.X[i] += dx;
            p.Y[i] *= f;
            // Y is multiplied by f, so its variance takes f squared: a factor of 3 makes it nine
            // times as large.
            Set_Variance_At(p, i, Variance_At(p, i) * (f * f));
        }
        // From the values: the x limits move with the shift, a negative factor swaps the y ones.
        Set_Profile_Limits(p);
        // Shifts add up and factors multiply: applying 2 and then 3 leaves 6. Skipped profiles do
        // not get here. The grid keeps its values, so another Apply repeats them.
        Totals().Shift_Total[k] += dx;
        Totals().Mult_Total[k] *= f;
    }
    return true;
}

// The index written is the profile's place in the store, from 1. The factor goes out as its
// reciprocal because an efficiency divides: a total of 2 is written as 0.5. Profiles without
// changes give 0 and 1.
void Save_Totals()
{
    std::vector<Efficiency_Entry> entries;
    for (int k = 1; k <= Loaded().nperfiles; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        entries.push_back({k, Totals().Shift_Total[s], 1.0f / Totals().Mult_Total[s]});
    }
    if (!Write_Efficiency_File(Efficiency_Output, entries))
        boxes::Error_Message("ERROR writing the file " + std::string(Efficiency_Output));
}

}  // namespace

// The rows start unticked with shift 0 and factor 1, which change nothing. The dialog is shown
// modeless, so control comes back here and Serve_Multiply_Shift_Dialog has to handle its messages.
void Open_Multiply_Shift_Dialog()
{
    const Loaded_Profiles& l = Loaded();
    kit::WDialogLoad(res::Dialog_Multiply);
    kit::WGridRows(Grid, l.nperfiles);
    for (int row = 1; row <= l.nperfiles; ++row) {
        kit::WGridPutCellString(Grid, 1, row, l.Profile_Infos[static_cast<std::size_t>(row - 1)].File_Name.trimmed());
        kit::WGridPutCellCheckBox(Grid, 2, row, false);
        kit::WGridPutCellReal(Grid, 3, row, 0.0f);
        kit::WGridPutCellReal(Grid, 4, row, 1.0f);
    }
    kit::WDialogPutReal(res::Multiply_Shift_Value, 0.0, "(f6.4)");
    kit::WDialogPutReal(res::Multiply_Factor_Value, 1.0, "(f6.4)");
    kit::WDialogPutReal(res::Multiply_Maximum_Value, 0.0, "(f6.4)");
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

void Serve_Multiply_Shift_Dialog(bool& failed, std::string& message)
{
    failed = false;
    // Apply, Save and the column buttons stay in this loop, so several changes can be made before
    // the dialog is closed.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Expose) {
            Plot_Redraw();
            continue;
        }
        // A closed dialog (or window) ends the command as its Close does.
        if (kind == kit::Close_Request) break;
        // Buttons of other dialogs and other kinds of message are dropped while this command runs.
        if (kind != kit::Push_Button || m.win != res::Dialog_Multiply) continue;
        kit::WDialogSelect(res::Dialog_Multiply);
        const int rows = Loaded().nperfiles;
        switch (m.value1) {
        case res::Select_All:
        case res::Deselect_All:
            for (int row = 1; row <= rows; ++row) kit::WGridPutCellCheckBox(Grid, 2, row, m.value1 == res::Select_All);
            break;
        case res::Multiply_Set_Shift:
        case res::Multiply_Set_Factor: {
            float v = 0.0f;
            const bool shift = m.value1 == res::Multiply_Set_Shift;
            kit::WDialogGetReal(shift ? res::Multiply_Shift_Value : res::Multiply_Factor_Value, v);
            Put_Column(shift ? 3 : 4, v);
            break;
        }
        case res::Multiply_Set_Maximum:
            Normalize_Maxima();
            break;
        case res::Multiply_Apply:
            failed = false;
            if (!Apply_Rows()) {
                failed = true;
                text::Assign(message, "ERROR: No profile selected to multiply");
                kit::WDialogUnload(res::Dialog_Multiply);
                return;
            }
            // The Y axis is refitted first, so that the redraw already uses the new range.
            Refit_Y_Axis();
            Plot_Redraw();
            break;
        case res::Multiply_Save:
            Save_Totals();
            break;
        case res::Multiply_Close:
            failed = true;
            text::Assign(message, "Cancelled");
            kit::WDialogUnload(res::Dialog_Multiply);
            return;
        default:
            break;
        }
    }
    failed = true;
    text::Assign(message, "Cancelled");
    // Reached by a close request, after which the dialog may already be gone, hence the test
    // before unloading.
    if (kit::Dialog_Is_Loaded(res::Dialog_Multiply)) kit::WDialogUnload(res::Dialog_Multiply);
}

void Multiply_Shift_Profiles(bool& failed, std::string& message)
{
    Open_Multiply_Shift_Dialog();
    Serve_Multiply_Shift_Dialog(failed, message);
}

}  // namespace bremtok::pendrake
