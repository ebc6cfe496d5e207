// The patterns dialog (the patterns' list, their weights, adding and deleting), the background
// kind page and the excluded-regions page of one pattern.
#include "editor/dialogs/pattern_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/dialogs/page_loop.h"
#include "editor/settings.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/model_items.h"
#include "resources/lodsen/pattern_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

namespace {

// Caps Pattern_Count, and with it the highest number the dialog can show. Add is greyed once the
// count reaches it.
constexpr int Most_Patterns = 7;
constexpr std::string_view Weight_Format = "(f6.4)";

// The stored count is clamped, so a job holding 9 patterns can be paged only up to number 7, and a
// negative count reads as none.
int Pattern_Count() { return std::clamp<int>(Job().Flags.N_Patterns, 0, Most_Patterns); }

// One static number handed out by reference, so that paging, adding, deleting and Pattern_Shown
// share the same value. It is 1-based, 0 means no pattern, and Show_Patterns_Dialog sets it anew
// at each opening.
int& Shown()
{
    static int c = 0;
    return c;
}

void Set_State(int field, bool on) { kit::WDialogFieldState(field, on ? kit::Field_Enabled : kit::Field_Disabled); }

// The label, the buttons and the weight for the pattern shown.
void Show_Pattern()
{
    const engine::Job_Model& job = Job();
    // With pattern 1 of 3 shown, First and Previous are greyed while Next and Last are enabled.
    // With no pattern both numbers are 0, and of the buttons set below only Add stays enabled.
    const int c = Shown(), n = Pattern_Count();
    kit::WDialogSelect(res::Dialog_Patterns);
    kit::WDialogPutString(res::Patterns_Label, "Pattern: " + std::to_string(c) + "/" + std::to_string(n));
    Set_State(res::Patterns_First, c > 1);
    Set_State(res::Patterns_Previous, c > 1);
    Set_State(res::Patterns_Next, c < n);
    Set_State(res::Patterns_Last, c < n);
    Set_State(res::Patterns_Delete, n > 0);
    Set_State(res::Patterns_Add, n < Most_Patterns);
    for (int b : {res::Patterns_Data_File, res::Patterns_Excluded, res::Patterns_Geometry, res::Patterns_Scattering})
        Set_State(b, n > 0);
    // Unlike the other page buttons, this one also needs the job's Cry flag to be 0.
    Set_State(res::Patterns_Background, n > 0 && job.Flags.Cry == 0);
    // A single pattern read in the single-pattern layout has no weight line to edit.
    const bool weight = n > 0 && !(n == 1 && job.Flags.Single_Pattern_Layout);
    // The state set here is also a signal: Store_Weight stores nothing while the field is not
    // enabled. W_PAT is read only when there is a pattern, so the index 0 is not looked up.
    Set_State(res::Patterns_Weight, weight);
    if (weight) kit::WDialogPutReal(res::Patterns_Weight, job.Flags.W_PAT(c), Weight_Format);
    else kit::WDialogClearField(res::Patterns_Weight);
}

// The weight typed for the pattern shown; one that does not read is not taken (the field refuses
// one outside 0 to 1).
void Store_Weight()
{
    const int c = Shown();
    // A greyed field has been cleared by Show_Pattern, so reading it would replace the stored
    // weight with blank text.
    if (c < 1 || kit::Field_State(res::Patterns_Weight) != kit::Field_Enabled) return;
    float w = Job().Flags.W_PAT(c);
    // Cleared before the read so that the check below reports this field alone, and again after it
    // so that a bad weight does not fail a later page's check.
    kit::Clear_Error();
    Get_Real_Field(res::Patterns_Weight, w, Weight_Format);
    const bool read = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    if (read && w >= 0.0f && w <= 1.0f) Job().Flags.W_PAT(c) = w;
}

// Slot `to` takes what an unused slot holds: the values of the job's reset. The editor keeps at
// most seven patterns, so the model's last slot is never a pattern of its own.
void Reset_Pattern_Slot(int to)
{
    engine::Job_Model& m = Job();
    // Walks the model's own list of items instead of naming tables, so an item added there with a
    // pattern axis is covered without a change here. Items with a resize rule other than None are
    // left alone.
    for (const engine::Model_Item& it : engine::Model_Items())
        if (const engine::Slot_Axis* a = it.axis(engine::Slot_Kind::Pattern); a && it.resize == engine::Resize_Rule::None)
            it.move(m, a->dim, engine::NPATT, to, 1);
}

// Works in an order that leaves the job's count and the shown pattern alone if there is no room.
// With two patterns, slot 3 is reset, the count becomes 3, pattern 3 is shown, and then the values
// a usable pattern needs are put over the reset ones.
void Add_Pattern()
{
    engine::Job_Model& job = Job();
    const int n = Pattern_Count();
    // The second limit uses the stored count, not the clamped one. It keeps the new pattern's
    // number at NPATT - 1 or below, so that the last slot stays free as the source
    // Reset_Pattern_Slot copies from.
    if (n >= Most_Patterns || job.Flags.N_Patterns >= engine::NPATT - 1) return;
    if (!engine::Increase_Patterns()) return;
    Reset_Pattern_Slot(n + 1);
    job.Flags.N_Patterns = n + 1;
    Shown() = n + 1;
    job.Flags.W_PAT(n + 1) = 1.0f;
    // A pattern brk2k runs: the reset's X-ray calculation in a Cu tube's two lines, which the
    // reset gives the first slot only.
    for (const auto& tube : halvane::scattering::Tube_Wavelength_Table)
        if (tube.Symbol == "CU") {
            job.Patterns.Lambda1(n + 1) = tube.Kalpha1;
            job.Patterns.Lambda2(n + 1) = tube.Kalpha2;
        }
    // The second line counts half as much as the first, the usual intensity ratio of K-alpha 2 to
    // K-alpha 1.
    job.Patterns.Lambda_Weight(1, n + 1) = 1.0f;
    job.Patterns.Lambda_Weight(2, n + 1) = 0.5f;
    // Refined, as the reader's reset makes every pattern (a new job never ran that reset).
    job.Flags.Pattern_Flag(n + 1) = 1;
}

void Delete_Shown_Pattern()
{
    engine::Job_Model& job = Job();
    const int n = Pattern_Count(), c = Shown();
    if (n == 0) return;
    // The last pattern needs no Delete_Pattern call: lowering the count drops it, and its values
    // stay in the slot until Add_Pattern takes that slot again. If the call fails, the count and
    // the shown number stay as they were.
    if (c < n && !engine::Delete_Pattern(c)) return;
    job.Flags.N_Patterns = std::max(n - 1, 0);
    // Deleting pattern 3 of 3 shows 2, deleting 2 of 3 stays at 2, and deleting the only one gives
    // 0, the number for none.
    Shown() = std::min(c, n - 1);
}

void Open_Page(int button, int c)
{
    switch (button) {
        case res::Patterns_Data_File: Edit_Data_File(c); break;
        case res::Patterns_Background: Edit_Background(c); break;
        case res::Patterns_Excluded: Edit_Excluded_Regions(c); break;
        case res::Patterns_Geometry: Edit_Geometry(c); break;
        case res::Patterns_Scattering: Edit_Scattering_Sets(c); break;
        default: return;
    }
    // Reached only after one of the five pages has closed. The patterns dialog is made current
    // again because the page worked on a dialog of its own.
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WDialogSelect(res::Dialog_Patterns);
}

}  // namespace

int Pattern_Shown() { return Shown(); }

bool Choose_Input_File(std::string_view filter, std::string& name, const std::string& extension)
{
    // No file proposed: the selector opens in the editor's last directory.
    name = Settings().last_directory;
    kit::WSelectFile(filter, kit::Load_Dialog, name, "Bremtok Input Files");
    // By now name already holds the directory or whatever the selector put there, so a caller must
    // look at the result before using it.
    if (kit::Exit_State() != kit::Common_OK) return false;
    // The dot is looked for only after the last slash, so one in a directory's name does not pass
    // for an extension: with ".bac", "/data.old/run" becomes "/data.old/run.bac", while
    // "/data/run.txt" stays as it is.
    const std::size_t slash = name.find_last_of("/\\");
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += extension;
    return true;
}

void Show_Patterns_Dialog()
{
    kit::Register_Dialogs(res::Pattern_Dialogs);
    kit::WDialogLoad(res::Dialog_Patterns);
    // A weight lies within 0 to 1: the field refuses another.
    kit::WDialogRangeReal(res::Patterns_Weight, 0.0, 1.0);
    // Set before Show_Pattern, which takes the number to display from here.
    Shown() = Pattern_Count() >= 1 ? 1 : 0;
    Show_Pattern();
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Patterns_Dialog()
{
    Serve_Page(res::Dialog_Patterns, [&](int kind, const kit::Message& m) {
        if (kind != kit::Push_Button || m.win != res::Dialog_Patterns) return false;
        // A reference to the shared number, so the changes made by Add_Pattern and
        // Delete_Shown_Pattern are seen here too.
        int& c = Shown();
        switch (m.value1) {
            case res::Patterns_First:
            case res::Patterns_Previous:
            case res::Patterns_Next:
            case res::Patterns_Last:
                // The weight goes in before c changes, because Store_Weight files it under the
                // pattern shown at that moment. Stored later, it would land on the pattern moved
                // to.
                Store_Weight();
                c = m.value1 == res::Patterns_First      ? 1
                    : m.value1 == res::Patterns_Previous ? std::max(c - 1, 1)
                    : m.value1 == res::Patterns_Next     ? std::min(c + 1, Pattern_Count())
                                                         : Pattern_Count();
                Show_Pattern();
                return false;
            case res::Patterns_Add:
                Store_Weight();
                Add_Pattern();
                Show_Pattern();
                return false;
            case res::Patterns_Delete:
                // Stored first so that the typed weight is kept if the deletion is refused and the
                // pattern stays on show.
                Store_Weight();
                Delete_Shown_Pattern();
                Show_Pattern();
                return false;
            case res::Pattern_Help: Open_Manual("dialog_patterns.htm"); return false;
            case 1:
                Store_Weight();
                // The single-pattern layout fits exactly one pattern, so any other count drops the
                // flag.
                if (Job().Flags.N_Patterns != 1) Job().Flags.Single_Pattern_Layout = false;
                return true;
            default:
                if (c > 0) Open_Page(m.value1, c);
                Show_Pattern();
                return false;
        }
    });
}

void Edit_Patterns()
{
    Show_Patterns_Dialog();
    Serve_Patterns_Dialog();
}

// ---- Background kind

namespace {

// Turns a stored background code into its radio button. Two of the kinds cover a range of codes
// and are tested by range, the others by equality: 12 gives the linear points, -8 the cubic
// points, and a code that fits no entry gives null. The first fitting entry of the table wins.
const res::Background_Radio* Radio_Of_Nba(int nba)
{
    for (const res::Background_Radio& r : res::Background_Radios) {
        if (r.radio == res::Radio_Linear_Points && nba >= 2) return &r;
        if (r.radio == res::Radio_Cubic_Points && nba <= -5) return &r;
        // The two point kinds are kept out of the equality test because the nba in their entries
        // is just the value a newly chosen kind starts with.
        if (r.nba == nba && r.radio != res::Radio_Linear_Points && r.radio != res::Radio_Cubic_Points) return &r;
    }
    return nullptr;
}

void Apply_Background_Radio(int radio)
{
    Set_State(res::Background_Window, radio == res::Radio_Fourier_Filter);
    Set_State(res::Background_File_Name, radio == res::Radio_Background_File);
    Set_State(res::Background_Browse, radio == res::Radio_Background_File);
}

int Selected_Background_Radio()
{
    int selected = 0;
    // The group is named by its first radio button, and the call gives back the one that is set.
    kit::WDialogGetRadioButton(res::Background_Radios[0].radio, selected);
    return selected;
}

}  // namespace

void Show_Background_Kind_Page(int p)
{
    const engine::Job_Model& job = Job();
    kit::Register_Dialogs(res::Pattern_Dialogs);
    Load_Page(res::Background_Kind_Template, Pattern_Title("Background Information: ", p));
    kit::WDialogPutReal(res::Background_Origin, job.Patterns.Bkpos(p), "(f10.3)");
    kit::WDialogPutReal(res::Background_Window, job.Patterns.Bkg_Window(p), "(f10.2)");
    const res::Background_Radio* r = Radio_Of_Nba(job.Patterns.Nba(p));
    if (r) kit::WDialogPutRadioButton(r->radio);
    // Runs even when no radio fits, with 0 in its place, so that the window and file fields do not
    // keep the states they were loaded with.
    Apply_Background_Radio(r ? r->radio : 0);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Returns true from the callback to close the page. The model is written only on button 1 and only
// after the fields have read, so a refused OK changes nothing.
void Serve_Background_Kind_Page(int p)
{
    engine::Job_Model& job = Job();
    Serve_Page(res::Dialog_Background_Kind, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Background_Kind) return false;
        if (kind == kit::Field_Changed) {
            for (const res::Background_Radio& r : res::Background_Radios)
                if (m.value1 == r.radio) Apply_Background_Radio(r.radio);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Pattern_Help) Open_Manual("dialog_patbackground.htm");
        if (m.value1 == res::Background_Browse) {
            // For the user's reference only: the engine names the background file itself.
            std::string name;
            const bool chosen = Choose_Input_File("Name of Background Data File|*.bac|", name, ".bac");
            // The file selector was in front, so the page is made current again before its field
            // is written, whether or not a file was chosen.
            kit::WDialogSelect(res::Dialog_Background_Kind);
            if (chosen) kit::WDialogPutString(res::Background_File_Name, name);
        }
        // Help and Browse also arrive here and leave the page open.
        if (m.value1 != 1) return false;
        const int radio = Selected_Background_Radio();
        float origin = job.Patterns.Bkpos(p), window = job.Patterns.Bkg_Window(p);
        kit::Clear_Error();
        Get_Real_Field(res::Background_Origin, origin, "(f10.3)");
        // The window is read only when the Fourier filter is chosen, so text left in the greyed
        // field cannot block the OK.
        if (radio == res::Radio_Fourier_Filter) Get_Real_Field(res::Background_Window, window, "(f10.2)");
        if (!Fields_Read()) return false;
        job.Patterns.Bkpos(p) = origin;
        int& nba = job.Patterns.Nba(p);
        for (const res::Background_Radio& r : res::Background_Radios) {
            if (r.radio != radio) continue;
            // A point kind that was already in force keeps its code, since the code tells how many
            // points there are: 12 stays 12 under linear points, -8 stays -8 under cubic points.
            // Coming from another kind, the code starts at the table's value.
            if (r.radio == res::Radio_Linear_Points) nba = nba >= 2 ? nba : r.nba;
            else if (r.radio == res::Radio_Cubic_Points) nba = nba <= -5 ? nba : r.nba;
            else nba = r.nba;
        }
        if (radio == res::Radio_Fourier_Filter) job.Patterns.Bkg_Window(p) = window;
        return true;
    });
}

void Edit_Background(int pattern)
{
    Show_Background_Kind_Page(pattern);
    Serve_Background_Kind_Page(pattern);
}

// ---- Excluded regions

namespace {

constexpr std::string_view Bound_Format = "(f12.2)";

// With no regions the grid is greyed and its rows are left as they are.
void Set_Region_Rows(int n)
{
    Set_State(res::Regions_Grid, n > 0);
    if (n <= 0) return;
    kit::WGridRows(res::Regions_Grid, n);
    for (int i = 1; i <= n; ++i) kit::WGridLabelRow(res::Regions_Grid, i, "Region " + std::to_string(i));
}

}  // namespace

void Show_Excluded_Regions_Page(int p)
{
    const engine::Job_Model& job = Job();
    kit::Register_Dialogs(res::Pattern_Dialogs);
    Load_Page(res::Regions_Template, Pattern_Title("Exclude Regions: ", p));
    kit::WDialogColour(res::Regions_Count, -1, 0xFFFF00);
    // Every region the model holds, so that an OK keeps them all.
    kit::WDialogRangeInteger(res::Regions_Count, 0, engine::IEXCL);
    // Clamped to the range of the spinner, so the loop below stays within the model's bounds for
    // any stored count.
    const int n = std::clamp<int>(job.Patterns.Nex(p), 0, engine::IEXCL);
    kit::WDialogPutInteger(res::Regions_Count, n);
    Set_Region_Rows(n);
    for (int i = 1; i <= n; ++i) {
        kit::WGridPutCellReal(res::Regions_Grid, 1, i, job.Patterns.Excl_Low(i, p), Bound_Format);
        kit::WGridPutCellReal(res::Regions_Grid, 2, i, job.Patterns.Excl_High(i, p), Bound_Format);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_Excluded_Regions_Page(int p)
{
    engine::Job_Model& job = Job();
    Serve_Page(res::Dialog_Excluded_Regions, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Excluded_Regions) return false;
        int n = 0;
        // Read on each message of the page, because both a change of the count and the OK need the
        // number now in the field.
        kit::WDialogGetInteger(res::Regions_Count, n);
        n = std::clamp<int>(n, 0, engine::IEXCL);
        if (kind == kit::Field_Changed && m.value1 == res::Regions_Count) {
            Set_Region_Rows(n);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Pattern_Help) Open_Manual("dialog_patexcludereg.htm");
        if (m.value1 != 1) return false;
        // The count and the bounds go in together, once every cell reads.
        std::vector<float> low(static_cast<std::size_t>(n)), high(low.size());
        kit::Clear_Error();
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            // The stored bounds go in as starting values for the cells to be read over.
            low[k] = job.Patterns.Excl_Low(i, p);
            high[k] = job.Patterns.Excl_High(i, p);
            Get_Value_Cell(res::Regions_Grid, 1, i, low[k], Bound_Format);
            Get_Value_Cell(res::Regions_Grid, 2, i, high[k], Bound_Format);
        }
        // Looked at once after the loop, so several bad cells give one box. The page stays open
        // and the model still holds its old count and bounds.
        if (kit::Info_Error() != kit::Err_None) {
            kit::Clear_Error();
            halvane::message_boxes::Error_Message("Cells are undefined. Please check it!");
            kit::WDialogSelect(res::Dialog_Excluded_Regions);
            return false;
        }
        // Lowering the count from 5 to 2 rewrites regions 1 and 2 only. The bounds of 3 to 5 stay
        // in the model beyond the count.
        job.Patterns.Nex(p) = n;
        for (int i = 1; i <= n; ++i) {
            job.Patterns.Excl_Low(i, p) = low[static_cast<std::size_t>(i - 1)];
            job.Patterns.Excl_High(i, p) = high[static_cast<std::size_t>(i - 1)];
        }
        return true;
    });
}

void Edit_Excluded_Regions(int pattern)
{
    Show_Excluded_Regions_Page(pattern);
    Serve_Excluded_Regions_Page(pattern);
}

}  // namespace bremtok::editor
