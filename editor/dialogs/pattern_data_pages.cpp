// The pages of one pattern's data: its data file, format, radiation, range and peak shape; its
// diffraction geometry, resolution function and corrections; its user scattering sets.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/engine_reports.h"
#include "editor/job_files.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/data_files/resolution_file.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/pattern_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

namespace {

void Set_State(int field, bool on) { kit::WDialogFieldState(field, on ? kit::Field_Enabled : kit::Field_Disabled); }

// The radio of a table that stands for value; none when the table has no such value.
void Put_Radio(std::span<const res::Radio_Value> table, int value)
{
    for (const res::Radio_Value& r : table)
        if (r.value == value) kit::WDialogPutRadioButton(r.radio);
}

// The value of the radio selected; stays as it is when none of the table's radios is.
void Get_Radio(std::span<const res::Radio_Value> table, int& value)
{
    // The first radio of the table stands for its whole group when the kit is asked which one is
    // selected.
    int selected = 0;
    kit::WDialogGetRadioButton(table.front().radio, selected);
    for (const res::Radio_Value& r : table)
        if (r.radio == selected) value = r.value;
}

std::vector<std::string> Texts(std::span<const std::string_view> items)
{
    return {items.begin(), items.end()};
}

// The stem of the job's own files: the pages append ".dat" or ".shp" to it, so trailing blanks
// must be gone.
std::string Code() { return std::string(halvane::text::Trimmed(State().code)); }

// The flag alone is not enough: a job with the flag set but two patterns still shows the names
// stored with its patterns.
bool Single_Layout() { return Job().Flags.Single_Pattern_Layout && Job().Flags.N_Patterns == 1; }

}  // namespace

std::string Default_Data_Extension(const std::string& code)
{
    // The order decides when several files exist: with both .dat and .csv on disk, .dat is taken.
    // A negative size means that there is no such file, and the blank result leaves the bare code
    // name.
    for (const char* ext : {".dat", ".csv", ".xrdml"})
        if (kit::IOsFileSize(code + ext) >= 0) return ext;
    return "";
}

int Refining_Kind(int kind)
{
    // The calculations of X-rays, of constant-wavelength and of time-of-flight neutrons.
    constexpr std::pair<int, int> Refined[] = {{2, 0}, {3, 1}, {-3, -1}};
    // Kinds outside the table come back unchanged, and no result is itself a key, so a second call
    // changes nothing: 2 gives 0, and 0 stays 0.
    for (const auto& [calculation, refinement] : Refined)
        if (kind == calculation) return refinement;
    return kind;
}

std::string_view Job_Kind_Caption(int kind)
{
    // Two lookups: the kind gives its radio, and the radio's id gives the caption in the dialog's
    // template. The words therefore stay the same as those on the page.
    for (const res::Radio_Value& r : res::Job_Radios)
        if (r.value == kind)
            for (const kit::Field_Template& f : res::Dialog_303_Fields)
                if (f.id == r.radio) return f.caption;
    return {};
}

// ---- Data file and peak shape

namespace {

constexpr std::string_view Wave_Format = "(f9.6)";
constexpr std::string_view Ratio_Format = "(f8.4)";
constexpr std::string_view Range_Format = "(f11.4)";

// The name the page drew, and whether the selector has since given one: a name still as drawn
// leaves the pattern's name and extension as they are.
struct Data_File_State {
    std::string drawn;
    bool chosen = false;
    // Not fixed for the life of the page: the file selector moves it along when it turns the radio
    // itself, so it means the kind the page last set, as against one the user picked.
    int drawn_kind = 0;  // the job kind the radiation page drew
};
Data_File_State& Data_File_Shown()
{
    // One state serves whichever pattern is open, so Show_Data_File_Page must fill it before
    // messages are answered, and two of these pages cannot be open together.
    static Data_File_State s;
    return s;
}

// The anodes after "User Defined": the suite's tube lines, in their order, named "Cu".
const auto& Anodes() { return halvane::scattering::Tube_Wavelength_Table; }

std::vector<std::string> Anode_Names()
{
    std::vector<std::string> names{"User Defined"};
    // Table entry k lands at menu item k + 2, because items count from 1 and the first is "User
    // Defined". The second letter is lowered, so a symbol held as CU is listed as Cu.
    for (const auto& a : Anodes())
        names.push_back({a.Symbol.value[0], halvane::text::To_Lower(a.Symbol.value[1])});
    return names;
}

std::vector<std::string> Shape_Names()
{
    std::vector<std::string> names;
    for (const res::Shape_Item& s : res::Shape_Items) names.emplace_back(s.text);
    return names;
}

void Show_Wavelengths(float lambda1, float lambda2, float ratio)
{
    // Writes to the current dialog without selecting one. Show_Data_File_Page selects the
    // radiation page beforehand, and in the loop Serve_Page has selected the window the message
    // came from.
    kit::WDialogPutReal(res::Lambda1_Field, lambda1, Wave_Format);
    kit::WDialogPutReal(res::Lambda2_Field, lambda2, Wave_Format);
    kit::WDialogPutReal(res::Ratio_Field, ratio, Ratio_Format);
}

void Set_Wavelength_Fields(bool on)
{
    kit::WDialogSelect(res::Page_Radiation);
    for (int f : {res::Lambda1_Field, res::Lambda2_Field, res::Ratio_Field, res::Anode_Combo}) Set_State(f, on);
}

// The labels, the incidence field and the wavelengths' state for a scattering variable.
void Apply_Variable(int uni)
{
    kit::WDialogSelect(res::Page_Peak_Shape);
    const char* low = uni == 1 ? "TOF_min:" : uni == 2 ? "E_min:" : "Theta_min:";
    const char* high = uni == 1 ? "TOF_max:" : uni == 2 ? "E_max:" : "Theta_max:";
    kit::WDialogPutString(res::Range_Min_Label, low);
    kit::WDialogPutString(res::Range_Max_Label, high);
    Set_State(res::Range_Psd, uni == 0);
    // The wavelengths can be edited only for the angle variable with Cry at 0, the same test
    // Store_Data_File uses before it reads them. This call leaves the radiation page current, so a
    // caller that goes on with the peak shape page must select it again.
    Set_Wavelength_Fields(uni == 0 && Job().Flags.Cry == 0);
}

void Apply_Shape(int item)
{
    kit::WDialogSelect(res::Page_Peak_Shape);
    // Menu items count from 1 and 0 means none, so the range test has to come before the table is
    // indexed with item - 1. The two shape file radios are enabled only for shape number 8.
    const bool numerical = item >= 1 && res::Shape_Items[static_cast<std::size_t>(item - 1)].npr == 8;
    Set_State(res::Shape_Own_File, numerical);
    Set_State(res::Shape_Global_File, numerical);
}

int Selected_Variable()
{
    int selected = 0;
    kit::WDialogSelect(res::Page_Peak_Shape);
    kit::WDialogGetRadioButton(res::Variable_Angle, selected);
    // With no radio selected the result is -1. Store_Data_File then keeps the pattern's variable
    // and leaves the wavelengths and the PSD value unread.
    return selected == res::Variable_Tof ? 1 : selected == res::Variable_Energy ? 2 : selected == res::Variable_Angle ? 0 : -1;
}

}  // namespace

void Show_Data_File_Page(int p)
{
    const engine::Job_Model& job = Job();
    const engine::Pattern_Setup& ps = job.Patterns;
    const std::string code = Code();
    kit::Register_Dialogs(res::Pattern_Dialogs);
    Load_Page(res::Data_File_Template, Pattern_Title("Profile Data Information: ", p));

    kit::WDialogSelect(res::Page_Data_Format);
    // In the single-pattern layout the name is built from the code and what is on disk: code "run"
    // with a run.csv beside it shows "run.csv". Otherwise the stored name and extension are
    // joined, the extension bringing its own dot.
    const std::string shown = Single_Layout() ? code + Default_Data_Extension(code)
                                              : std::string(ps.Data_File_Name(p).trimmed()) + std::string(ps.Data_File_Ext(p).trimmed());
    kit::WDialogPutString(res::Data_File_Field, shown);
    // Kept for OK, which has to tell an untouched name and radiation from edited ones. Assigning
    // the whole state also drops the selector mark left by an earlier page.
    Data_File_Shown() = {shown, false, ps.Job(p)};
    Put_Radio(res::Format_Radios, ps.Ins(p));

    kit::WDialogSelect(res::Page_Radiation);
    Put_Radio(res::Job_Radios, ps.Job(p));
    const float lambda1 = ps.Lambda1(p);
    int anode = 1;
    // The anode is found from the first wavelength alone, within 0.0001: a pattern at 1.54060
    // would match a line at 1.54056. Without a match item 1, "User Defined", stays; if two lines
    // are that close, the later one is taken.
    for (std::size_t k = 0; k < Anodes().size(); ++k)
        if (std::fabs(Anodes()[k].Kalpha1 - lambda1) <= 0.0001f) anode = static_cast<int>(k) + 2;
    kit::WDialogPutMenu(res::Anode_Combo, Anode_Names(), anode);
    // Greyed fields show their values too, so that a field enabled later stores what it shows.
    Show_Wavelengths(lambda1, ps.Lambda2(p), std::fabs(ps.Lambda_Weight(2, p)));

    kit::WDialogSelect(res::Page_Peak_Shape);
    const int uni = ps.Uni(p);
    if (uni == 0) kit::WDialogPutRadioButton(res::Variable_Angle);
    if (uni == 1) kit::WDialogPutRadioButton(res::Variable_Tof);
    if (uni == 2) kit::WDialogPutRadioButton(res::Variable_Energy);
    Apply_Variable(uni);
    // Apply_Variable ended on the radiation page, so without this the range fields would be looked
    // for on the wrong page.
    kit::WDialogSelect(res::Page_Peak_Shape);
    kit::WDialogPutReal(res::Range_Psd, ps.PSD(p), "(f8.3)");
    kit::WDialogPutReal(res::Range_Min, ps.Thmin(p), Range_Format);
    kit::WDialogPutReal(res::Range_Max, ps.Thmax(p), Range_Format);
    kit::WDialogPutReal(res::Range_Step, ps.Step(p), Range_Format);
    kit::WDialogPutReal(res::Range_Wdt, ps.Wdt(p), "(f8.4)");
    // Store_Data_File skips this field under the same condition, so a greyed value is never read
    // back.
    if (job.Flags.Cry != 0) Set_State(res::Range_Wdt, false);
    int shape = 0;
    // A shape number missing from the list leaves item 0, nothing selected, and OK then keeps the
    // pattern's number instead of replacing it.
    for (std::size_t k = 0; k < std::size(res::Shape_Items); ++k)
        if (res::Shape_Items[k].npr == ps.Npr(p)) shape = static_cast<int>(k) + 1;
    kit::WDialogPutMenu(res::Shape_Combo, Shape_Names(), shape);
    Apply_Shape(shape);
    // The radio follows the disk: a .shp file named after the code selects the own file, otherwise
    // the global one is marked.
    if (ps.Npr(p) == 8)
        kit::WDialogPutRadioButton(kit::IOsFileSize(code + ".shp") >= 0 ? res::Shape_Own_File : res::Shape_Global_File);
    kit::WDialogSelect(res::Dialog_Data_File);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

namespace {

// OK: every field read first; the pattern changes only when all of them read.
bool Store_Data_File(int p)
{
    engine::Job_Model& job = Job();
    engine::Pattern_Setup& ps = job.Patterns;
    // An error left by an earlier kit call would otherwise be taken for an unreadable field of
    // this page and refuse the OK.
    kit::Clear_Error();
    kit::WDialogSelect(res::Page_Data_Format);
    std::string file;
    kit::WDialogGetString(res::Data_File_Field, file);
    // The locals start from the pattern's values, so a group without a selected radio or a field
    // left unread stores back what was there.
    int ins = ps.Ins(p), kind = ps.Job(p);
    Get_Radio(res::Format_Radios, ins);
    kit::WDialogSelect(res::Page_Radiation);
    Get_Radio(res::Job_Radios, kind);
    const int uni = Selected_Variable();
    float lambda1 = ps.Lambda1(p), lambda2 = ps.Lambda2(p), ratio = ps.Lambda_Weight(2, p);
    // Must stay the same test as in Apply_Variable: fields greyed there are not read here. A
    // missing selection, -1, counts as not being the angle.
    const bool wavelengths = job.Flags.Cry == 0 && uni == 0;
    if (wavelengths) {
        kit::WDialogSelect(res::Page_Radiation);
        // The ratio shows without its sign and is taken as shown.
        ratio = std::fabs(ratio);
        Get_Real_Field(res::Lambda1_Field, lambda1, Wave_Format);
        Get_Real_Field(res::Lambda2_Field, lambda2, Wave_Format);
        Get_Real_Field(res::Ratio_Field, ratio, Ratio_Format);
    }
    kit::WDialogSelect(res::Page_Peak_Shape);
    float psd = ps.PSD(p), low = ps.Thmin(p), high = ps.Thmax(p), step = ps.Step(p), wdt = ps.Wdt(p);
    if (uni == 0) Get_Real_Field(res::Range_Psd, psd, "(f8.3)");
    Get_Real_Field(res::Range_Min, low, Range_Format);
    Get_Real_Field(res::Range_Max, high, Range_Format);
    Get_Real_Field(res::Range_Step, step, Range_Format);
    if (job.Flags.Cry == 0) Get_Real_Field(res::Range_Wdt, wdt, "(f8.4)");
    int shape = 0;
    kit::WDialogGetMenu(res::Shape_Combo, shape);
    // One check covers the reads above, and no assignment to the model comes before it, so a
    // refused OK leaves the pattern as it was.
    if (!Fields_Read()) return false;

    const std::string trimmed(halvane::text::Trimmed(file));
    // A name from the selector counts as new even when it spells the drawn one. An untouched name
    // matters most in the single-pattern layout, where the page shows a name made from the code
    // that must not overwrite the stored one.
    const bool as_drawn = !Data_File_Shown().chosen && trimmed == halvane::text::Trimmed(Data_File_Shown().drawn);
    // Data named for a calculation make it a refinement of the same radiation, unless the user
    // chose the calculation here too.
    if (!as_drawn && !trimmed.empty() && kind == Data_File_Shown().drawn_kind) kind = Refining_Kind(kind);
    // The split is at the last dot, and the extension keeps it: "run.v2.dat" is stored as "run.v2"
    // and ".dat".
    if (const std::size_t dot = trimmed.find_last_of('.'); !as_drawn && dot != std::string::npos) {
        ps.Data_File_Name(p) = trimmed.substr(0, dot);
        ps.Data_File_Ext(p) = trimmed.substr(dot);
    } else if (!as_drawn) {
        // A name without a dot replaces only the name; the extension stays as it was.
        ps.Data_File_Name(p) = trimmed;
    }
    // The single-pattern layout names no data file (brk2k reads the code's own): a file of
    // another name is written in the layout that names it.
    if (!as_drawn && Single_Layout() && ps.Data_File_Name(p).trimmed() != Code()) job.Flags.Single_Pattern_Layout = false;
    ps.Ins(p) = ins;
    ps.Job(p) = kind;
    if (wavelengths) {
        ps.Lambda1(p) = lambda1;
        ps.Lambda2(p) = lambda2;
        ps.Lambda_Weight(2, p) = ratio;
    }
    if (uni >= 0) ps.Uni(p) = uni;
    if (uni == 0) ps.PSD(p) = psd;
    ps.Thmin(p) = low;
    ps.Thmax(p) = high;
    ps.Step(p) = step;
    if (job.Flags.Cry == 0) ps.Wdt(p) = wdt;
    // Item 0 fails the range test and keeps the present shape number, which may be one the menu
    // does not list.
    if (shape >= 1 && shape <= static_cast<int>(std::size(res::Shape_Items)))
        ps.Npr(p) = res::Shape_Items[static_cast<std::size_t>(shape - 1)].npr;
    return true;
}

}  // namespace

// Gives true only when an OK was stored, so after a refused OK Serve_Page keeps looping with the
// page open. Cancel and close requests do not get here from that loop, which ends on them itself.
bool Data_File_Message(int p, int kind, const kit::Message& m)
{
    const engine::Pattern_Setup& ps = Job().Patterns;
    // A message from a field on a tab carries the tab page's id as its window; the OK and Help
    // buttons further down belong to the outer dialog.
    if (kind == kit::Field_Changed && m.win == res::Page_Peak_Shape) {
        if (m.value1 == res::Variable_Angle) Apply_Variable(0);
        if (m.value1 == res::Variable_Tof) Apply_Variable(1);
        if (m.value1 == res::Variable_Energy) Apply_Variable(2);
        if (m.value1 == res::Shape_Combo) {
            int item = 0;
            kit::WDialogGetMenu(res::Shape_Combo, item);
            Apply_Shape(item);
        }
        return false;
    }
    if (kind == kit::Field_Changed && m.win == res::Page_Radiation && m.value1 == res::Anode_Combo) {
        int item = 0;
        kit::WDialogGetMenu(res::Anode_Combo, item);
        // Item 2 is the first tube line, hence item - 2 as the index. The upper bound keeps an
        // item beyond the table from being looked up.
        if (item >= 2 && item - 2 < static_cast<int>(Anodes().size())) {
            const auto& a = Anodes()[static_cast<std::size_t>(item - 2)];
            // Only the fields change here, with 0.5 as the ratio for whichever anode is picked;
            // the pattern gets the numbers at OK, when they are read back like typed ones.
            Show_Wavelengths(a.Kalpha1, a.Kalpha2, 0.5f);
        } else if (item == 1) {
            // Going back to "User Defined" shows the pattern's stored wavelengths, not what was
            // typed before an anode was picked.
            Show_Wavelengths(ps.Lambda1(p), ps.Lambda2(p), std::fabs(ps.Lambda_Weight(2, p)));
        }
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.win == res::Page_Data_Format && m.value1 == res::Data_File_Browse) {
        std::string name;
        const bool chosen = Choose_Input_File("Name of Profile Data|*.dat;*.csv;*.xrdml|", name, Default_Data_Extension(Code()));
        // The selector is a dialog of its own, so the format page is made current again before the
        // name is written to it.
        kit::WDialogSelect(res::Page_Data_Format);
        if (chosen) kit::WDialogPutString(res::Data_File_Field, name);
        // Once set, the mark stays: cancelling a second visit to the selector does not undo the
        // name the first one gave.
        Data_File_Shown().chosen = Data_File_Shown().chosen || chosen;
        // The radiation page shows at once what its OK will store.
        int shown = Data_File_Shown().drawn_kind;
        kit::WDialogSelect(res::Page_Radiation);
        Get_Radio(res::Job_Radios, shown);
        // The radio is turned only while it still shows the kind the page set. A kind the user has
        // already changed is left alone.
        if (chosen && shown == Data_File_Shown().drawn_kind) {
            // Moved along with the radio so that a later return to the calculation is respected.
            // Drawn as 2, a chosen file turns both to 0; if the user then selects 2 again, OK
            // finds 2 against 0 and keeps it. With 2 still recorded here, OK would turn it to 0
            // once more.
            Data_File_Shown().drawn_kind = Refining_Kind(shown);
            Put_Radio(res::Job_Radios, Refining_Kind(shown));
        }
        return false;
    }
    if (m.win != res::Dialog_Data_File) return false;
    if (m.value1 == res::Pattern_Help) Open_Manual("dialog_patdatafile.htm");
    // Help and other buttons end here with the page still open; only button 1, OK, goes on to the
    // store.
    if (m.value1 != 1) return false;
    return Store_Data_File(p);
}

void Serve_Data_File_Page(int p)
{
    Serve_Page(res::Dialog_Data_File, [p](int kind, const kit::Message& m) { return Data_File_Message(p, kind, m); });
}

void Edit_Data_File(int pattern)
{
    Show_Data_File_Page(pattern);
    Serve_Data_File_Page(pattern);
}

// ---- Diffraction geometry

namespace {

void Relabel_Rpolarz(int item)
{
    kit::WDialogSelect(res::Page_Corrections);
    // Takes a menu item, not an Ilo value: item 5 gets the synchrotron label, which
    // Show_Geometry_Page chooses from Ilo 3.
    kit::WDialogPutString(res::Rpolarz_Label, item == 5 ? res::Rpolarz_Synchrotron : res::Rpolarz_Mosaic);
}

int Geometry_Item(int ilo)
{
    // The reverse of the table lookup done at OK. An Ilo outside the table gives 0, so the menu
    // shows nothing selected and OK keeps the value.
    for (std::size_t k = 0; k < res::Geometry_Ilo.size(); ++k)
        if (res::Geometry_Ilo[k] == ilo) return static_cast<int>(k) + 1;
    return 0;
}

// The synchrotron polarisation shows in the kit's own format.
std::string_view Rpolarz_Format(int ilo) { return ilo == 3 ? "" : "(f9.4)"; }

void Set_Resolution_File_State(bool on)
{
    kit::WDialogSelect(res::Page_Resolution);
    Set_State(res::Resolution_File, on);
    Set_State(res::Resolution_Browse, on);
}

// The values of each phase in pattern p that a resolution file gives for a new job.
constexpr std::pair<int, int> Resolution_Slots[] = {{3, 5}, {14, 16}, {33, 37}, {43, 49}, {60, 63}};

}  // namespace

void Read_Resolution_For_New_Job(int p, int phases)
{
    engine::Job_Model& job = Job();
    // A failure left by an earlier call (a writer's check) would stop the read at once.
    job.Error.Error_Flag = false;
    job.Error.Error_Text = "";
    // The engine gives up by throwing Program_Stop, which is caught here and becomes a box. The
    // reports are cleared first, so that the reason shown belongs to this read and not to an
    // earlier one.
    try {
        Clear_Engine_Reports();
        engine::Read_Resolution_File(p);
    } catch (const halvane::program::Program_Stop&) {
        halvane::message_boxes::Error_Message(Engine_Stop_Reason());
    }
    // The second way the read can fail: it returns normally with the flag set. The flag is lowered
    // after the box so that it does not stop the next engine call.
    if (job.Error.Error_Flag) {
        halvane::message_boxes::Error_Message(std::string(job.Error.Error_Text.trimmed()));
        job.Error.Error_Flag = false;
    }
    // The editor reads one pattern at a time: the file is not kept open for the next one.
    if (halvane::io::Is_Unit_Open(13)) halvane::io::Close_Unit(13);
    // Goes with closing unit 13: a flag still saying open would no longer match the unit.
    job.Resolution.Irf_Open = false;
    // Runs after a failed read as well. The slot ranges are inclusive, so 3 + 3 + 5 + 7 + 4 = 22
    // values are zeroed for each phase in this pattern, and other patterns are not touched.
    for (int phase = 1; phase <= phases; ++phase)
        for (const auto& [first, last] : Resolution_Slots)
            for (int s = first; s <= last; ++s) job.Phase_Params.Phase_Par(phase, s, p) = 0.0f;
}

void Show_Geometry_Page(int p)
{
    const engine::Job_Model& job = Job();
    const engine::Pattern_Setup& ps = job.Patterns;
    kit::Register_Dialogs(res::Pattern_Dialogs);
    Load_Page(res::Geometry_Template, Pattern_Title("Pattern Diffraction Geometry Information: ", p));
    kit::WDialogPutMenu(res::Geometry_Combo, Texts(res::Geometry_Items), Geometry_Item(ps.Ilo(p)));

    kit::WDialogSelect(res::Page_Resolution);
    Put_Radio(res::Resolution_Radios, ps.Res(p));
    // Kind 0 means no resolution file: the name field and its browse button are greyed, and the
    // stored name is not shown.
    Set_Resolution_File_State(ps.Res(p) != 0);
    if (ps.Res(p) != 0) kit::WDialogPutString(res::Resolution_File, ps.Irf_File(p).trimmed());
    const int uni = ps.Uni(p), npr = ps.Npr(p);
    // Both radios are greyed for the angle variable. Otherwise shape 9 leaves only the first
    // enabled, shape 10 only the second, and other shapes leave both.
    Set_State(res::Resolution_Tof, uni != 0 && npr != 10);
    Set_State(res::Resolution_Tof_D, uni != 0 && npr != 9);

    kit::WDialogSelect(res::Page_Corrections);
    Put_Radio(res::Correction_Radios, ps.Cor(p));
    Put_Radio(res::Orientation_Radios, ps.Nor(p));
    kit::WDialogPutReal(res::Sent0_Field, ps.Sent0(p), "(f8.3)");
    if (uni != 0) Set_State(res::Sent0_Field, false);
    kit::WDialogPutReal(res::Rpolarz_Field, ps.Rpolarz(p), Rpolarz_Format(ps.Ilo(p)));
    kit::WDialogPutReal(res::Cthm_Field, ps.Cthm(p), "(f8.4)");
    kit::WDialogPutReal(res::muR_Field, ps.muR(1, p), "(f8.4)");
    kit::WDialogPutReal(res::AsyLim_Field, ps.AsyLim(p), "(f8.2)");
    if (job.Flags.Cry == 0) {
        if (ps.Ilo(p) == 3) kit::WDialogPutString(res::Rpolarz_Label, res::Rpolarz_Synchrotron);
        // For Ilo values other than 2 and 3 the field is greyed, and Store_Geometry looks at the
        // field's state before it reads it.
        if (ps.Ilo(p) != 2 && ps.Ilo(p) != 3) Set_State(res::Rpolarz_Field, false);
    } else {
        for (int f : {res::Rpolarz_Field, res::Cthm_Field, res::muR_Field, res::AsyLim_Field}) Set_State(f, false);
    }
    const int absorption = ps.Iabscor(p);
    // Absorption 0 to 3 shows as item 1 to 4. For the angle variable, or a value outside that
    // range, the menu shows nothing selected.
    kit::WDialogPutMenu(res::Absorption_Combo, Texts(res::Absorption_Items),
                        uni != 0 && absorption >= 0 && absorption <= 3 ? absorption + 1 : 0);
    if (uni == 0) Set_State(res::Absorption_Combo, false);
    kit::WDialogSelect(res::Dialog_Geometry);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

namespace {

bool Store_Geometry(int p)
{
    engine::Job_Model& job = Job();
    engine::Pattern_Setup& ps = job.Patterns;
    kit::WDialogSelect(res::Dialog_Geometry);
    int item = 0;
    kit::WDialogGetMenu(res::Geometry_Combo, item);
    // Item 0, nothing selected, leaves Ilo alone; items 1 to 5 are entries 0 to 4 of the table.
    if (item >= 1 && item <= 5) ps.Ilo(p) = res::Geometry_Ilo[static_cast<std::size_t>(item - 1)];

    kit::WDialogSelect(res::Page_Resolution);
    int kind = ps.Res(p);
    Get_Radio(res::Resolution_Radios, kind);
    std::string file;
    if (kind != 0) {
        kit::WDialogGetString(res::Resolution_File, file);
        // A resolution kind needs a file name, so a blank one is refused before Res or Irf_File is
        // touched. Kind 0 skips the test and the name field is not read.
        if (halvane::text::Is_Blank(file)) {
            halvane::message_boxes::Error_Message("Filename for IRF is neccessary");
            kit::WDialogSelect(res::Dialog_Geometry);
            return false;
        }
    }

    kit::WDialogSelect(res::Page_Corrections);
    const int uni = ps.Uni(p);
    float sent0 = ps.Sent0(p), rpolarz = ps.Rpolarz(p), cthm = ps.Cthm(p), mur = ps.muR(1, p), asylim = ps.AsyLim(p);
    kit::Clear_Error();
    if (uni == 0) Get_Real_Field(res::Sent0_Field, sent0, "(f8.3)");
    if (job.Flags.Cry == 0) {
        // The field's state decides, so whatever greyed the field also keeps its value from being
        // read.
        if (kit::Field_State(res::Rpolarz_Field) == kit::Field_Enabled)
            Get_Real_Field(res::Rpolarz_Field, rpolarz, Rpolarz_Format(ps.Ilo(p)));
        Get_Real_Field(res::Cthm_Field, cthm, "(f8.4)");
        Get_Real_Field(res::muR_Field, mur, "(f8.4)");
        Get_Real_Field(res::AsyLim_Field, asylim, "(f8.2)");
    }
    if (!Fields_Read()) return false;

    // A kind of resolution and its file go in together.
    ps.Res(p) = kind;
    if (kind != 0) {
        ps.Irf_File(p) = halvane::text::Trimmed(file);
        // The kind and the name must already be in the model, because Read_Resolution_File gets
        // only the pattern's number. The slots are cleared for phases 1 to NPHT, not only for
        // those the job has now.
        if (State().new_job) Read_Resolution_For_New_Job(p, engine::NPHT);
    }
    // Selected again because the resolution read may have put up a box, and the radios below are
    // looked up on the current page.
    kit::WDialogSelect(res::Page_Corrections);
    // Written straight into the model: with no radio selected Get_Radio leaves the value
    // untouched.
    Get_Radio(res::Correction_Radios, ps.Cor(p));
    Get_Radio(res::Orientation_Radios, ps.Nor(p));
    if (uni == 0) ps.Sent0(p) = sent0;
    if (job.Flags.Cry == 0) {
        ps.Rpolarz(p) = rpolarz;
        ps.Cthm(p) = cthm;
        ps.muR(1, p) = mur;
        ps.AsyLim(p) = asylim;
    }
    if (uni != 0) {
        int absorption = 0;
        kit::WDialogGetMenu(res::Absorption_Combo, absorption);
        // Undoes the shift made when the page was shown: items 1 to 4 go back to 0 to 3, and item
        // 0 keeps the old value.
        if (absorption >= 1 && absorption <= 4) ps.Iabscor(p) = absorption - 1;
    }
    return true;
}

}  // namespace

bool Geometry_Message(int p, int kind, const kit::Message& m)
{
    engine::Job_Model& job = Job();
    if (kind == kit::Field_Changed && m.win == res::Page_Resolution) {
        // The message names the radio just selected, and its value in the table, zero or not,
        // decides whether a file is wanted.
        for (const res::Radio_Value& r : res::Resolution_Radios)
            if (m.value1 == r.radio) Set_Resolution_File_State(r.value != 0);
        return false;
    }
    if (kind == kit::Field_Changed && m.win == res::Dialog_Geometry && m.value1 == res::Geometry_Combo) {
        int item = 0;
        kit::WDialogGetMenu(res::Geometry_Combo, item);
        if (job.Flags.Cry == 0 && item >= 1 && item <= 5) {
            job.Patterns.Ilo(p) = res::Geometry_Ilo[static_cast<std::size_t>(item - 1)];
            Relabel_Rpolarz(item);
        }
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.win == res::Page_Resolution && m.value1 == res::Resolution_Browse) {
        std::string name;
        const bool chosen = Choose_Input_File("Instrumental Resolution File|*.irf|", name, ".irf");
        kit::WDialogSelect(res::Page_Resolution);
        if (chosen) kit::WDialogPutString(res::Resolution_File, name);
        return false;
    }
    if (m.win != res::Dialog_Geometry) return false;
    if (m.value1 == res::Pattern_Help) Open_Manual("dialog_patgeometry.htm");
    if (m.value1 != 1) return false;
    return Store_Geometry(p);
}

void Serve_Geometry_Page(int p)
{
    Serve_Page(res::Dialog_Geometry, [p](int kind, const kit::Message& m) { return Geometry_Message(p, kind, m); });
}

void Edit_Geometry(int pattern)
{
    Show_Geometry_Page(pattern);
    Serve_Geometry_Page(pattern);
}

// ---- User scattering sets

namespace {

constexpr std::string_view Set_Format = "(f12.5)";
constexpr int Most_Sets = engine::N_SPE;
constexpr int Most_Points = engine::N_FORM - 1;  // the last place takes the end mark
constexpr int Analytical_Rows = 60;
constexpr int Tabulated_Rows = 600;

bool Neutron_Cw(int p)
{
    // The sign is dropped, so 1, -1, 3 and -3 all count. For these a set of type 0 is drawn as two
    // cells, a symbol and one value.
    const int j = std::abs(Job().Patterns.Job(p));
    return j == 1 || j == 3;
}

void Put_Cell(int grid, int column, int row, float value) { kit::WGridPutCellReal(grid, column, row, value, Set_Format); }

void Apply_Sets_State(int check, int spinner, int grid)
{
    bool on = false;
    kit::WDialogGetCheckBox(check, on);
    int n = 0;
    kit::WDialogGetInteger(spinner, n);
    // The spinner follows the check box, while the grid also needs a count above 0, so ticking the
    // box with 0 sets leaves the grid greyed.
    Set_State(spinner, on);
    Set_State(grid, on && n > 0);
}

// A row's cells filled from column 1 without a gap.
std::vector<std::string> Filled_Cells(int grid, int row, int columns)
{
    std::vector<std::string> cells;
    for (int c = 1; c <= columns; ++c) {
        std::string t;
        kit::WGridGetCellString(grid, c, row, t);
        // Stops at the first blank, so the length tells which form of set the row holds. A row
        // with cells 1, 2 and 4 filled gives two cells, and the fourth is not looked at.
        if (halvane::text::Is_Blank(t)) break;
        cells.push_back(t);
    }
    return cells;
}

// One set as OK reads it.
struct Set_Read {
    std::string symbol;
    float df1 = 0.0f, df2 = 0.0f;
    // The Scat_Type to store for an analytical set: 2 for three cells, 1 for ten, 0 for two or
    // twelve. A tabulated set does not use it.
    int kind = 0;
    std::vector<float> coefficients;  // the analytical ones read
    std::vector<float> x, values;     // the tabulated points
};

float Number(const std::string& text, bool& ok)
{
    float v = 0.0f;
    // The flag is only ever lowered, so one flag can be passed through many cells and tells at the
    // end whether all of them read.
    if (kit::IStringToReal(halvane::text::Trimmed(text), v) != 0) ok = false;
    return v;
}

}  // namespace

void Show_Scattering_Sets_Page(int p)
{
    const engine::Pattern_Setup& ps = Job().Patterns;
    kit::Register_Dialogs(res::Pattern_Dialogs);
    Load_Page(res::Scattering_Template, Pattern_Title("User given Scattering Sets: ", p));
    for (int f : {res::Sets_Analytical_Count, res::Sets_Tabulated_Count}) {
        kit::WDialogColour(f, -1, 0xFFFF00);
        kit::WDialogRangeInteger(f, 0, 60);
    }
    // The sign of Nsc gives the kind and its size the number: -3 is three tabulated sets, 3 is
    // three analytical ones. Only the first Most_Sets are drawn, whatever the total shown.
    const int nsc = ps.Nsc(p), sets = std::min(std::abs(nsc), Most_Sets);
    kit::WDialogPutInteger(res::Sets_Total, std::abs(nsc));
    int analytical = 0, tabulated = 0, row = 0;
    // The grids keep their rows whatever the spinners say; OK reads as many as they count.
    kit::WGridRows(res::Sets_Analytical_Grid, Analytical_Rows);
    kit::WGridRows(res::Sets_Tabulated_Grid, Tabulated_Rows);
    for (int s = 1; s <= sets; ++s) {
        const int type = ps.Scat_Type(s, p);
        const float df1 = ps.Scat_Value(1, s, p), df2 = ps.Scat_Value(2, s, p);
        const std::string symbol(ps.Scat_Name(s, p).trimmed());
        if (nsc < 0) {
            // Tabulated: a set's first row holds its symbol, Df', Df'' and first point.
            ++tabulated;
            // Bounds the stored count to the places in the arrays, so a count out of range cannot
            // run the loop past them.
            const int points = std::clamp<int>(ps.Scat_Count(s, p), 0, Most_Points);
            kit::WGridPutCellString(res::Sets_Tabulated_Grid, 1, row + 1, symbol);
            Put_Cell(res::Sets_Tabulated_Grid, 2, row + 1, df1);
            Put_Cell(res::Sets_Tabulated_Grid, 3, row + 1, df2);
            for (int k = 1; k <= points; ++k) {
                Put_Cell(res::Sets_Tabulated_Grid, 4, row + k, ps.Scat_X(k, s, p));
                Put_Cell(res::Sets_Tabulated_Grid, 5, row + k, ps.Scat_Coef(k, s, p));
            }
            // A set without points still takes the row with its symbol, or the next set would
            // overwrite it. Sets of 3, 0 and 5 points start at rows 1, 4 and 5.
            row += std::max(points, 1);
            continue;
        }
        ++analytical;
        const int g = res::Sets_Analytical_Grid;
        kit::WGridPutCellString(g, 1, s, symbol);
        Put_Cell(g, 2, s, df1);
        // The number drawn must give a row length that Store_Scattering_Sets recognises: 3 + 7 =
        // 10 cells for type 1, 3 + 9 = 12 for type 0, and three cells alone for type 2.
        int coefficients = 0;
        if (type == 1) coefficients = 7;
        else if (type == 0 && !Neutron_Cw(p)) coefficients = 9;
        // Column 3 stays blank for a neutron set of type 0, so that the row reads back as two
        // cells. A value here, even zero, would make it three and turn the set into type 2.
        if (!(type == 0 && Neutron_Cw(p))) Put_Cell(g, 3, s, df2);
        for (int k = 1; k <= coefficients; ++k) Put_Cell(g, 3 + k, s, ps.Scat_Coef(k, s, p));
    }
    // One of the two counts is always 0, since the sign of Nsc holds for the pattern as a whole;
    // the check boxes follow from them.
    kit::WDialogPutInteger(res::Sets_Analytical_Count, analytical);
    kit::WDialogPutInteger(res::Sets_Tabulated_Count, tabulated);
    kit::WDialogPutCheckBox(res::Sets_Analytical, analytical > 0);
    kit::WDialogPutCheckBox(res::Sets_Tabulated, tabulated > 0);
    Apply_Sets_State(res::Sets_Analytical, res::Sets_Analytical_Count, res::Sets_Analytical_Grid);
    Apply_Sets_State(res::Sets_Tabulated, res::Sets_Tabulated_Count, res::Sets_Tabulated_Grid);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

namespace {

// Every set read before any is stored; false (with the boxes said) keeps the page open.
bool Store_Scattering_Sets(int p)
{
    engine::Pattern_Setup& ps = Job().Patterns;
    int n = 0, m = 0;
    bool on = false;
    kit::WDialogGetCheckBox(res::Sets_Analytical, on);
    // A spinner counts only while its box is ticked; otherwise the number stays 0 whatever it
    // shows, and the sets in that grid are ignored.
    if (on) kit::WDialogGetInteger(res::Sets_Analytical_Count, n);
    kit::WDialogGetCheckBox(res::Sets_Tabulated, on);
    if (on) kit::WDialogGetInteger(res::Sets_Tabulated_Count, m);
    n = std::max(n, 0);
    m = std::max(m, 0);
    // Selects the dialog again after the box and gives false, so that a refusal can be returned in
    // one statement.
    const auto refuse = [](std::string_view text) {
        halvane::message_boxes::Error_Message(text);
        kit::WDialogSelect(res::Dialog_Scattering_Sets);
        return false;
    };
    // The model keeps one signed count per pattern and cannot hold both kinds at once.
    if (n > 0 && m > 0) return refuse("Give either analytical or tabulated sets for a pattern, not both");
    // The limit comes from the engine's constant but the number in the text is typed in, so they
    // must be changed together. The same goes for the 59 points below.
    if (n + m > Most_Sets) return refuse("At most 16 scattering sets per pattern");
    std::vector<Set_Read> sets;
    bool malformed = false;
    for (int s = 1; s <= n; ++s) {
        const std::vector<std::string> cells = Filled_Cells(res::Sets_Analytical_Grid, s, 12);
        const std::size_t count = cells.size();
        // The only valid lengths: symbol and one value, the same with a second value, and those
        // three followed by 7 or by 9 coefficients. A row of 5 cells, or an empty one within the
        // count, is malformed.
        bool ok = count == 2 || count == 3 || count == 10 || count == 12;
        Set_Read r;
        if (ok) {
            r.symbol = halvane::text::Trimmed(cells[0]);
            r.df1 = Number(cells[1], ok);
            if (count >= 3) r.df2 = Number(cells[2], ok);
            for (std::size_t k = 3; k < count; ++k) r.coefficients.push_back(Number(cells[k], ok));
            r.kind = count == 3 ? 2 : count == 10 ? 1 : 0;
        }
        // The outcome of the row is already in ok, so the kit's error state is dropped before it
        // can spoil a later read.
        kit::Clear_Error();
        if (!ok) {
            halvane::message_boxes::Error_Message("Format is incompatible");
            kit::WDialogSelect(res::Dialog_Scattering_Sets);
            // The loop goes on, so each bad row gets its own box. The refusal comes after the
            // loop, and nothing has been stored by then.
            malformed = true;
        }
        sets.push_back(r);
    }
    if (malformed) return false;
    if (m > 0) {
        const int rows = kit::Grid_Rows(res::Sets_Tabulated_Grid);
        bool ok = true;
        for (int row = 1; row <= rows; ++row) {
            std::string first;
            kit::WGridGetCellString(res::Sets_Tabulated_Grid, 1, row, first);
            std::string x, value;
            kit::WGridGetCellString(res::Sets_Tabulated_Grid, 4, row, x);
            kit::WGridGetCellString(res::Sets_Tabulated_Grid, 5, row, value);
            // A filled first column opens a new set, and rows below with a blank first column add
            // points to it. The opening row may carry a point of its own.
            if (!halvane::text::Is_Blank(first)) {
                // The spinner's count ends the reading: with m = 2 the third symbol stops the
                // loop, and the rows from there on are not read.
                if (static_cast<int>(sets.size()) == m) break;
                Set_Read r;
                r.symbol = halvane::text::Trimmed(first);
                std::string d1, d2;
                kit::WGridGetCellString(res::Sets_Tabulated_Grid, 2, row, d1);
                kit::WGridGetCellString(res::Sets_Tabulated_Grid, 3, row, d2);
                r.df1 = Number(d1, ok);
                r.df2 = Number(d2, ok);
                sets.push_back(r);
            }
            // Rows without a point are skipped, and so are points above the first symbol, which
            // have no set to belong to.
            if (sets.empty() || (halvane::text::Is_Blank(x) && halvane::text::Is_Blank(value))) continue;
            sets.back().x.push_back(Number(x, ok));
            sets.back().values.push_back(Number(value, ok));
        }
        kit::Clear_Error();
        if (!ok) return refuse("Input values are incorrect");
        // Fewer symbols than the spinner counts, or a set without a single point, refuses the
        // whole page.
        if (static_cast<int>(sets.size()) < m || std::any_of(sets.begin(), sets.end(), [](const Set_Read& r) { return r.x.empty(); }))
            return refuse("Input values are incorrect");
        if (std::any_of(sets.begin(), sets.end(), [](const Set_Read& r) { return static_cast<int>(r.x.size()) > Most_Points; }))
            return refuse("At most 59 points per tabulated set");
    }
    // Nothing can refuse from here on. With no sets the loop does not run, and only the two counts
    // after it change.
    for (int s = 1; s <= static_cast<int>(sets.size()); ++s) {
        const Set_Read& r = sets[static_cast<std::size_t>(s - 1)];
        ps.Scat_Name(s, p) = r.symbol;
        ps.Scat_Value(1, s, p) = r.df1;
        if (m > 0) {
            ps.Scat_Value(2, s, p) = r.df2;
            // The control file carries a table only for a set of a kind other than 0 and 2.
            if (ps.Scat_Type(s, p) == 0 || ps.Scat_Type(s, p) == 2) ps.Scat_Type(s, p) = 1;
            const int points = static_cast<int>(r.x.size());
            ps.Scat_Count(s, p) = points;
            for (int k = 1; k <= points; ++k) {
                ps.Scat_X(k, s, p) = r.x[static_cast<std::size_t>(k - 1)];
                ps.Scat_Coef(k, s, p) = r.values[static_cast<std::size_t>(k - 1)];
            }
            // Marks the end of the table in the place after the last point. The test against
            // Most_Points leaves that place free: 59 points put the mark at 60.
            ps.Scat_X(points + 1, s, p) = -100.0f;
            continue;
        }
        ps.Scat_Type(s, p) = r.kind;
        // A set given as symbol and b keeps its second value.
        if (r.kind != 0 || !r.coefficients.empty()) ps.Scat_Value(2, s, p) = r.df2;
        // The vector counts from 0 and the model from 1. Only as many places as were read are
        // written, so a set without coefficients leaves the old ones in place.
        for (std::size_t k = 0; k < r.coefficients.size(); ++k) ps.Scat_Coef(static_cast<int>(k) + 1, s, p) = r.coefficients[k];
    }
    // At most one of n and m is above 0 here: three analytical sets give 3, three tabulated give
    // -3, none gives 0. Show_Scattering_Sets_Page picks the grid from this sign.
    ps.Nsc(p) = m < 1 ? n : -(n + m);
    ps.N_Scat_Entries(p) = n + m;
    return true;
}

}  // namespace

void Serve_Scattering_Sets_Page(int p)
{
    Serve_Page(res::Dialog_Scattering_Sets, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Scattering_Sets) return false;
        if (kind == kit::Field_Changed) {
            // The box and its spinner both bear on the grid's state, so a change to either works
            // it out anew; the other pair is not touched.
            if (m.value1 == res::Sets_Analytical || m.value1 == res::Sets_Analytical_Count)
                Apply_Sets_State(res::Sets_Analytical, res::Sets_Analytical_Count, res::Sets_Analytical_Grid);
            if (m.value1 == res::Sets_Tabulated || m.value1 == res::Sets_Tabulated_Count)
                Apply_Sets_State(res::Sets_Tabulated, res::Sets_Tabulated_Count, res::Sets_Tabulated_Grid);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Pattern_Help) Open_Manual("dialog_patscatterform.htm");
        if (m.value1 != 1) return false;
        // A refused store gives false, which keeps the loop running with the grids as the user
        // left them.
        return Store_Scattering_Sets(p);
    });
}

void Edit_Scattering_Sets(int pattern)
{
    Show_Scattering_Sets_Page(pattern);
    Serve_Scattering_Sets_Page(pattern);
}

}  // namespace bremtok::editor
