// Sgprobe's dialog on the GUI kit.
#include "tools/sgprobe/sgprobe_dialog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "resources/sgprobe/dialogs.h"
#include "tools/sgprobe/reflection_files.h"
#include "tools/sgprobe/space_group_test.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mb = halvane::message_boxes;
namespace res = bremtok::resources::sgprobe;

namespace {

// A real field shows the value as the job gives it: 1.54056 stays 1.54056, 90 shows 90.0, never
// 90.000000000000000.
void Put_Job_Real(int field, float value)
{
    // The format is built from the shortest digits that give the same float back: 1.54056 has five
    // decimals and yields (f7.5), 90 has no point and yields (f4.1).
    std::array<char, 32> shortest{};
    const std::string_view t(shortest.data(), std::to_chars(shortest.begin(), shortest.end(), value, std::chars_format::fixed).ptr);
    const std::size_t point = t.find('.');
    // Without a point find gives npos: one decimal is then forced, and the min below takes the
    // whole text as the integer part. Beyond eight decimals the field shows eight.
    const int decimals = std::clamp(point == std::string_view::npos ? 1 : static_cast<int>(t.size() - point - 1), 1, 8);
    const int width = static_cast<int>(std::min(point, t.size())) + 1 + decimals;
    kit::WDialogPutReal(field, value, "(f" + std::to_string(width) + "." + std::to_string(decimals) + ")");
}

// Enables just the fields that Get_Settings_From_Dialog reads for a single-crystal format. Only
// the field states change; the numbers in the disabled fields stay.
void Single_Crystal_State()
{
    for (const int f : {res::Label_Sigma, res::Field_Sigma}) kit::WDialogFieldState(f, kit::Field_Enabled);
    for (const int f : {res::Label_Angle, res::Field_Angle, res::Label_Fwhm, res::Field_Fwhm})
        kit::WDialogFieldState(f, kit::Field_Disabled);
}

// The reverse of Single_Crystal_State; the two must name the same fields, or one would stay
// enabled or disabled after a change of format.
void Powder_State()
{
    for (const int f : {res::Label_Sigma, res::Field_Sigma}) kit::WDialogFieldState(f, kit::Field_Disabled);
    for (const int f : {res::Label_Angle, res::Field_Angle, res::Label_Fwhm, res::Field_Fwhm})
        kit::WDialogFieldState(f, kit::Field_Enabled);
}

// The entry is counted from 1 and lies one above Hkl_Format: layout 0 is entry 1, layout 2 is
// entry 3.
void Show_Single_Crystal(const Sgprobe_Settings& s, int entry)
{
    kit::WDialogPutOption(res::List_Format, entry);
    Single_Crystal_State();
    kit::WDialogPutReal(res::Field_Sigma, s.N_Sigma, res::Format_Sigma);
}

void Show_Powder(const Sgprobe_Settings& s)
{
    kit::WDialogPutOption(res::List_Format, res::Powder_Entry);
    Powder_State();
    Put_Job_Real(res::Field_Angle, s.Ang_Max);
    Put_Job_Real(res::Field_Fwhm, s.Dfwh);
}

// List 1005's entry for a crystal system's name; 0 for none of the six.
int System_Entry(std::string_view name)
{
    const std::string n = halvane::strings::L_Case(text::Trimmed(name));
    // Prefixes let both short and full names match. "trig" needs its four letters: a plain "tri"
    // would also take "triclinic", which has no entry here and must give 0.
    const std::pair<std::string_view, int> starts[] = {{"mon", 1}, {"ort", 2}, {"tet", 3}, {"rho", 4},
                                                        {"trig", 4}, {"hex", 5}, {"cub", 6}};
    for (const auto& [start, entry] : starts)
        if (n.starts_with(start)) return entry;
    return 0;
}

// The cell setting of a CIF as list 1005's entry; 0 for none.
int Setting_Entry(std::string_view setting)
{
    // Unlike System_Entry this compares the whole word and its case, so a setting spelt in another
    // way gives 0 and leaves the system list as it was.
    const std::pair<std::string_view, int> names[] = {
        {"monoclinic", 1}, {"orthorhombic", 2}, {"tetragonal", 3}, {"rhomboedric", 4}, {"trigonalh", 4},
        {"trigonal", 4},   {"rhombohedral", 4}, {"hexagonal", 5},  {"cubic", 6}};
    for (const auto& [name, entry] : names)
        if (text::Trimmed(setting) == name) return entry;
    return 0;
}

// Fills the dialog from a CIF. The cell and the crystal system go to the fields only and reach the
// settings when Run reads the dialog; the wavelength is also stored in s at once.
void Browse_Cif(Sgprobe_Settings& s, const std::string& file, std::span<const std::string> lines)
{
    s.Powder_Data = false;
    // Entry 3 becomes Hkl_Format 2 when Run reads the list.
    kit::WDialogPutOption(res::List_Format, 3);
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    namespace sf = halvane::structure_files;
    // The reader reports failure through this shared flag, so it is cleared before the call and
    // read directly after it.
    sf::Structure_File_Error = false;
    sf::Read_Structure_File(file, cell, spg, atoms, "CIF");
    const bool structure = !sf::Structure_File_Error;
    std::array<float, 6> p{};
    if (structure) {
        p = {cell.Cell_Lengths[0], cell.Cell_Lengths[1], cell.Cell_Lengths[2],
             cell.Cell_Angles[0],  cell.Cell_Angles[1],  cell.Cell_Angles[2]};
    } else {
        // A CIF of reflections alone still gives its cell.
        int i = 1;
        sf::Get_Cif_Cell(lines, i, static_cast<int>(lines.size()), p);
    }
    kit::WDialogPutString(res::Field_Cell,
                          text::Trimmed(io::Format("(3(2x,f15.5),3(2x,f8.4))", {p[0], p[1], p[2], p[3], p[4], p[5]})));
    // The space group's own system is preferred. The CIF's symmetry item is asked only when the
    // structure was not read or its system name is none of the six.
    int entry = structure ? System_Entry(spg.Crystal_System.value) : 0;
    if (entry == 0) {
        std::string setting;
        Read_CIF_Item(lines, "symmetry", setting);
        entry = Setting_Entry(setting);
    }
    if (entry > 0) kit::WDialogPutOption(res::List_System, entry);
    std::string wave;
    Read_CIF_Item(lines, "wave", wave);
    float w = 0.0f;
    // A missing or unreadable wavelength keeps the one already in s, and the field is then
    // rewritten with that value.
    if (!text::Is_Blank(wave) && io::Read_List_Internal(wave, {w}) == 0) s.Wavelength = w;
    Put_Job_Real(res::Field_Lambda, s.Wavelength);
}

// Takes what the first two lines of a reflection file tell: powder or single crystal, wavelength
// and cell from the first, the space group's system from the second. Each item not found leaves
// its field alone.
void Browse_Header(Sgprobe_Settings& s, std::span<const std::string> lines)
{
    if (!lines.empty()) {
        std::string line = Cut_Trimmed(lines[0], 150);
        // The word "Pattern" in the first line is the only sign of powder data; its case counts.
        // Any other first line selects entry 1, which is layout 0.
        if (line.find("Pattern") == std::string::npos) {
            s.Powder_Data = false;
            Show_Single_Crystal(s, 1);
        } else {
            s.Powder_Data = true;
            Show_Powder(s);
        }
        kit::WDialogPutReal(res::Field_Threshold, s.Thre_Percent, res::Format_Threshold);
        if (const std::size_t at = line.find("Lambda:"); at != std::string::npos) {
            // Seven characters are the length of "Lambda:". The line itself is shortened here, so
            // the search for "CELL:" below then looks only at what follows the wavelength label.
            line = line.substr(at + 7);
            float w = 0.0f;
            if (io::Read_List_Internal(line, {w}) == 0) {
                s.Wavelength = w;
                Put_Job_Real(res::Field_Lambda, s.Wavelength);
            }
        }
        if (const std::size_t at = line.find("CELL:"); at != std::string::npos)
            kit::WDialogPutString(res::Field_Cell, text::Trimmed(text::Adjust_Left(line.substr(at + 5))));
    }
    if (lines.size() < 2) return;
    const std::string line = Cut_Trimmed(lines[1], 150);
    const std::size_t a = line.find("SPGr:");
    if (a == std::string::npos) return;
    const std::size_t b = line.find("<-", a + 5);
    if (b == std::string::npos) return;
    // The symbol stands between "SPGr:" and "<-": from "SPGr: P n m a <-" this leaves "P n m a".
    const std::string symbol = Cut_Trimmed(text::Adjust_Left(line.substr(a + 5, b - a - 5)), 40);
    if (symbol.empty()) return;
    halvane::symmetry::Space_Group_Type spg;
    // The symmetry error is shared state, so an earlier failure is cleared before this symbol is
    // tried. A symbol that gives no group leaves the system list unchanged.
    halvane::symmetry::Clear_Symmetry_Error();
    halvane::symmetry::Set_SpaceGroup(symbol, spg);
    if (halvane::symmetry::Symmetry_Error) return;
    if (const int entry = System_Entry(spg.Crystal_System.value); entry > 0)
        kit::WDialogPutOption(res::List_System, entry);
}

void Help(const Sgprobe_Settings& s)
{
    // The suite folder's manual where one is installed there; else the suite's own page, which
    // needs no suite folder (without either, Help did nothing and said nothing).
    if (!text::Is_Blank(s.Suite_Dir)) {
        const std::string sep(1, s.Dir_Sep);
        const std::string dir(text::Trimmed(s.Suite_Dir));
        const std::string file = s.Os_Tag == "WIND" ? dir + sep + "Help" + sep + "sgprobe.chm"
                                                    : dir + sep + "Html" + sep + "sgprobe.html";
        // A negative size means that there is no such manual, and control falls through to the
        // suite's own page.
        if (kit::IOsFileSize(file) >= 0) {
            kit::WHelpFile(Cut_Trimmed(file, 150));
            return;
        }
    }
    kit::Show_Program_Help("Sgprobe");
}

}  // namespace

// Must run before the other calls that take the settings: it resets all of them, and
// Read_Command_Line splits the folder off at the separator found here.
void Init_Sgprobe(Sgprobe_Settings& s)
{
    s = Sgprobe_Settings{};
    s.Os_Tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    s.Dir_Sep = kit::Path_Separator();
    std::string suite;
    if (kit::IOsVariable("BREMTOK", suite, static_cast<int>(Suite_Dir_Length))) s.Suite_Dir = Cut_Trimmed(suite, 150);
    std::string dir;
    kit::IOsDirName(dir, static_cast<int>(Work_Dir_Length));
    dir = std::string(text::Trimmed(dir));
    // Work_Dir ends with the separator, as Read_Command_Line and Browse_Reflection_File leave it
    // too.
    if (dir.empty() || dir.back() != s.Dir_Sep) dir += s.Dir_Sep;
    s.Work_Dir = dir;
    // Loaded before any symbol is looked up or group tested; Sgprobe_Main releases the table once
    // the dialog has been served.
    halvane::symtab::Load_SpaceGroup_Table();
}

// Without an argument the settings keep their start values and the dialog opens on them. An empty
// result means success, so the caller tests the text and not a flag.
std::string Start_From_Command_Line(Sgprobe_Settings& s)
{
    if (kit::IOsArgCount() < 1) return {};
    // The folder is entered before the file is read, because Cmd_File has lost it: "runs/abc"
    // becomes Work_Dir "runs/", Code "abc" and Cmd_File "abc.kvf".
    if (Read_Command_Line(kit::IOsArgument(1), s))
        kit::IOsDirChange(text::Trimmed(s.Work_Dir));
    if (text::Is_Blank(s.Cmd_File)) return {};
    return Read_Input_File(s);
}

// Copies the settings into the loaded dialog, whose menus must already be filled.
// Get_Settings_From_Dialog is the way back.
void Put_Settings_To_Dialog(const Sgprobe_Settings& s)
{
    kit::WDialogSelect(res::Dialog_Sgprobe);
    kit::WDialogPutString(res::Field_Code, text::Trimmed(s.Code));
    kit::WDialogPutString(res::Field_Title, text::Trimmed(s.Title));
    kit::WDialogPutString(res::Field_Cell, "");
    const auto& c = s.Cell_Par;
    // A cell whose three lengths are all at most 0.1 counts as not given: the field stays empty,
    // and Run refuses it until six numbers stand there.
    if (c[0] > 0.1f || c[1] > 0.1f || c[2] > 0.1f)
        kit::WDialogPutString(res::Field_Cell,
                              text::Trimmed(io::Format("(3f8.4,3f8.3)", {c[0], c[1], c[2], c[3], c[4], c[5]})));
    // A real field always holds a number, so that Run reads one from a field the job leaves.
    Put_Job_Real(res::Field_Lambda, s.Wavelength);
    kit::WDialogPutReal(res::Field_Sigma, s.N_Sigma, res::Format_Sigma);
    Put_Job_Real(res::Field_Angle, s.Ang_Max);
    Put_Job_Real(res::Field_Fwhm, s.Dfwh);
    // The letter's position in System_Letters, counted from 0, plus 1 is the list entry;
    // Get_Settings_From_Dialog subtracts the 1 again.
    if (const std::size_t k = res::System_Letters.find(s.Syst_Letter); k != std::string_view::npos)
        kit::WDialogPutOption(res::List_System, static_cast<int>(k) + 1);
    // Both cases are tested because the start value is a small 'y' while the keyword file and the
    // dialog store a capital.
    kit::WDialogPutCheckBox(res::Box_Centred, s.Cent_Answer == 'Y' || s.Cent_Answer == 'y');
    kit::WDialogPutString(res::Field_File, text::Trimmed(s.Hkl_File));
    // POWD names a powder list whatever format the job gives for single-crystal data.
    if (s.Powder_Data)
        Show_Powder(s);
    else if (s.Hkl_Format >= 0 && s.Hkl_Format <= 2)
        Show_Single_Crystal(s, s.Hkl_Format + 1);
    kit::WDialogPutReal(res::Field_Threshold, s.Thre_Percent, res::Format_Threshold);
    // Serve_Sgprobe_Dialog follows the format list through these messages to switch the fields.
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Reads the fields in turn straight into s, so after false some settings are already new and
// others old. The next Run reads them all again.
bool Get_Settings_From_Dialog(Sgprobe_Settings& s)
{
    kit::WDialogSelect(res::Dialog_Sgprobe);
    s.Run_Error = 0;
    // Cleared first, because Info_Error is asked only once, after the last field: an error left
    // from before would refuse good input.
    kit::Clear_Error();
    std::string t;
    kit::WDialogGetString(res::Field_Code, t);
    s.Code = Cut_Trimmed(t, Code_Length);
    kit::WDialogGetString(res::Field_Title, t);
    s.Title = Cut_Trimmed(t, Title_Length);
    kit::WDialogGetString(res::Field_Cell, t);
    std::array<float, 6> v{};
    std::array<int, 6> iv{};
    int n = 0;
    halvane::strings::GETNUM(Cut_Trimmed(t, 80), v, iv, n);
    // The cell needs exactly six numbers; five, seven or an empty field are refused. The numbers
    // are read into v first, so a refused cell leaves Cell_Par as it was.
    if (n != 6 || halvane::strings::String_Error) {
        mb::Error_Message("Bad Cell Parameters!");
        s.Run_Error = 1;
        return false;
    }
    s.Cell_Par = v;
    kit::WDialogGetReal(res::Field_Lambda, s.Wavelength);
    bool on = false;
    kit::WDialogGetCheckBox(res::Box_Centred, on);
    s.Cent_Answer = on ? 'Y' : 'N';
    s.Check_Centred = on;
    int entry = 0;
    kit::WDialogGetMenu(res::List_System, entry);
    // Without a chosen system the letter is a blank, which matches no system in
    // Probe_Space_Groups, so no group would be tested.
    s.Syst_Letter = entry >= 1 && entry <= 6 ? res::System_Letters[static_cast<std::size_t>(entry - 1)] : ' ';
    kit::WDialogGetString(res::Field_File, t);
    s.Hkl_File = Cut_Trimmed(t, File_Length);
    kit::WDialogGetReal(res::Field_Threshold, s.Thre_Percent);
    kit::WDialogGetMenu(res::List_Format, entry);
    // Only the fields of the chosen kind are read; the settings of the other kind keep their last
    // values.
    if (entry >= 1 && entry <= 3) {
        s.Hkl_Format = entry - 1;
        s.Powder_Data = false;
        kit::WDialogGetReal(res::Field_Sigma, s.N_Sigma);
    } else if (entry == res::Powder_Entry) {
        s.Powder_Data = true;
        kit::WDialogGetReal(res::Field_Angle, s.Ang_Max);
        kit::WDialogGetReal(res::Field_Fwhm, s.Dfwh);
    }
    // One check covers a failed reading of any field above as well as the missing file name.
    if (kit::Info_Error() != kit::Err_None || s.Hkl_File.empty()) {
        kit::Clear_Error();
        mb::Warning_Message("Please, Check your Input Information. Try again!");
        s.Run_Error = 1;
        return false;
    }
    return true;
}

// Makes the chosen file the job's reflection file, enters its folder and fills the dialog from its
// contents. A cancelled choice changes nothing.
void Browse_Reflection_File(Sgprobe_Settings& s)
{
    std::string name;
    kit::WSelectFile(res::Reflection_Filter, kit::Load_Dialog, name, "Load Reflections File", 150);
    if (kit::Exit_State() != kit::Common_OK) return;
    // Whole, so that it still reaches the file once the folder below is entered.
    std::error_code ec;
    const std::filesystem::path chosen(std::string(text::Trimmed(name)));
    const std::string f = chosen.is_absolute() ? chosen.string() : std::filesystem::absolute(chosen, ec).string();
    const std::size_t p = f.rfind(s.Dir_Sep);
    if (p != std::string::npos) {
        s.Work_Dir = Cut_Trimmed(f.substr(0, p + 1), Work_Dir_Length);
        // Run writes its listing in the folder chosen, as a start from a file there does.
        kit::IOsDirChange(text::Trimmed(s.Work_Dir));
    }
    kit::WDialogSelect(res::Dialog_Sgprobe);
    kit::WDialogPutString(res::Field_File, f);
    // The chosen path is kept: Run and the reading below reach the file chosen.
    s.Hkl_File = Cut_Trimmed(f, File_Length);
    const std::string lower = halvane::strings::L_Case(f);
    const std::size_t dot = lower.rfind('.');
    // Compared in small letters, so ".CIF" counts as well.
    s.Cif_Input = dot != std::string::npos && lower.substr(dot) == ".cif";
    std::string code;
    kit::WDialogGetString(res::Field_Code, code);
    s.Code = Cut_Trimmed(code, Code_Length);
    // A code that the user typed is kept. Only a blank one is taken from the file name, in small
    // letters and up to its first point: "Quartz.v2.hkl" gives "quartz".
    if (s.Code.empty()) {
        const std::string base = p == std::string::npos ? lower : lower.substr(p + 1);
        const std::size_t q = base.find('.');
        s.Code = q == std::string::npos ? std::string() : Cut_Trimmed(base.substr(0, q), Code_Length);
        kit::WDialogPutString(res::Field_Code, s.Code);
    }
    std::vector<std::string> lines;
    // Nothing is said here when the file cannot be read: it stays chosen, and Run makes its own
    // check and shows the reason.
    if (!Read_Text_Lines(f, lines)) return;
    if (s.Cif_Input)
        Browse_Cif(s, f, lines);
    else
        Browse_Header(s, lines);
}

void Load_Sgprobe_Dialog(const Sgprobe_Settings& s)
{
    // The main window opened with the form already holds it, shown.
    const bool client = kit::Dialog_Is_Loaded(res::Dialog_Sgprobe);
    if (!client) kit::WDialogLoad(res::Dialog_Sgprobe);
    kit::WDialogSelect(res::Dialog_Sgprobe);
    {
        std::vector<std::string> systems(res::System_Entries.begin(), res::System_Entries.end());
        std::vector<std::string> formats(res::Format_Entries.begin(), res::Format_Entries.end());
        // The menus are filled before Put_Settings_To_Dialog selects entries in them; the values
        // set in this block are replaced by that call.
        kit::WDialogPutMenu(res::List_System, systems, 1);
        kit::WDialogPutMenu(res::List_Format, formats, 1);
        kit::WDialogPutCheckBox(res::Box_Centred, true);
        for (const int f : {res::Field_Threshold, res::Field_Sigma}) kit::WDialogRangeReal(f, 0.0, res::Largest_Setting);
        kit::WDialogPutReal(res::Field_Threshold, 3.0, res::Format_Threshold);
        kit::WDialogPutReal(res::Field_Sigma, 3.0, res::Format_Sigma);
    }
    if (!client) kit::WDialogShow(-1, -1, 0, kit::Modeless);
    Put_Settings_To_Dialog(s);
}

// Handles one message at a time until Exit or the main window's close box. A Run is finished
// within its turn of the loop.
void Serve_Sgprobe_Dialog(Sgprobe_Settings& s)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Push_Button) {
            if (m.value1 == res::Button_Run) {
                // The dialog is read anew before every test. This is needed because
                // Probe_Space_Groups overwrites Thre_Percent with an intensity, and only this
                // reading puts the percentage back.
                if (Get_Settings_From_Dialog(s)) Test_Space_Groups(s);
            } else if (m.value1 == res::Button_Browse) {
                Browse_Reflection_File(s);
            } else if (m.value1 == res::Button_Exit) {
                if (mb::Info_Window_Open())
                    for (const char* line : {"   ", " Program finished OK!", "   "}) mb::Write_Info_Window(line);
                kit::WDialogUnload(res::Dialog_Sgprobe);
                return;
            } else if (m.value1 == res::Button_Help) {
                Help(s);
            }
        } else if (kind == kit::Field_Changed && m.value1 == res::List_Format && m.value2 == res::List_Format) {
            kit::WDialogSelect(res::Dialog_Sgprobe);
            int entry = 0;
            kit::WDialogGetMenu(res::List_Format, entry);
            // Only the field states follow the list here; the numbers are fetched when Run is
            // pressed.
            if (entry >= 1 && entry <= 3) {
                s.Hkl_Format = entry - 1;
                s.Powder_Data = false;
                Single_Crystal_State();
            } else if (entry == res::Powder_Entry) {
                s.Powder_Data = true;
                Powder_State();
            }
        } else if (kind == kit::Close_Request) {
            // The information window's close box closes only that window.
            if (mb::Info_Window_Open() && m.win == mb::Info_Window_Handle()) {
                mb::Close_Info_Window();
                continue;
            }
            if (kit::Dialog_Is_Loaded(res::Dialog_Sgprobe)) kit::WDialogUnload(res::Dialog_Sgprobe);
            return;
        }
    }
}

// The order matters: the kit is started, then the dialogs are registered, then the window is
// opened, since its options name one of those dialogs.
void Open_Sgprobe_Window(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    kit::Register_Dialogs(res::Dialogs);
    kit::Window_Options o;
    o.title = "Sgprobe";
    o.width = 780;
    o.height = 420;
    // The form is the window's content: no empty window stands behind it.
    o.dialog = res::Dialog_Sgprobe;
    kit::WindowOpen(o);
}

// Opens the window before anything else, since Init_Sgprobe and the message boxes work through the
// kit. Returns 1 when the keyword file stops the start, 0 after the dialog was served.
int Sgprobe_Main(int argc, char** argv)
{
    Open_Sgprobe_Window(argc, argv);
    Sgprobe_Settings s;
    Init_Sgprobe(s);
    const std::string failure = Start_From_Command_Line(s);
    if (!failure.empty()) {
        // The kind of box hangs on how the message begins: a file that cannot be opened or read
        // gives an error box, a bad keyword ("Error reading CELL: ...") a stop box. Changed
        // wording in settings.cpp must be followed here.
        if (failure.starts_with("Error opening") || failure.starts_with("The file "))
            mb::Error_Message(failure);
        else
            mb::Stop_Message(failure);
        kit::WindowClose();
        return 1;
    }
    if (!s.Read_Warning.empty()) mb::Warning_Message(s.Read_Warning);
    Load_Sgprobe_Dialog(s);
    Serve_Sgprobe_Dialog(s);
    halvane::symtab::Deallocate_SpaceGroup_Table();
    mb::Close_Info_Window();
    kit::WindowClose();
    return 0;
}

}  // namespace bremtok::sgprobe
