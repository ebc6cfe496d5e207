// Numor files and the numor-retrieval command file.
#include "plotter/core/numor_files.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/diffraction_pattern.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_listings.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_patterns.h"
#include "halvane/patterns/numor_sxtal.h"
#include "halvane/patterns/powder_numors.h"
#include "kit/kit.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/profiles.h"
#include "plotter/core/program_starts.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/window_dialogs.h"

namespace bremtok::pendrake {

namespace fs = std::filesystem;
namespace hp = halvane::patterns;
namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

namespace {

std::string Trim_Copy(std::string_view t) { return std::string(text::Trimmed(t)); }

// A private directory of this run under TMPDIR (else the system's), removed with all it holds
// when the object goes; blank when none could be made.
class Private_Directory {
public:
    // mkdtemp fills in the six X's in place and makes the directory readable to this user alone,
    // so the pattern has to be a writable string. path_ is set only on success, and callers test
    // for a blank Path() instead of catching an error.
    Private_Directory()
    {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (base / "pendrake-numor-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the program.
    ~Private_Directory()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to go would remove the directory
    // under the other. Ownership is handed on through a unique_ptr instead, as View_Numor_Headers
    // does.
    Private_Directory(const Private_Directory&) = delete;
    Private_Directory& operator=(const Private_Directory&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A compressed numor copied into a private directory and expanded there by gzip -d; the copy and
// what it expands to go with the object. File() is the expanded numor (blank: no directory).
class Expanded_Numor {
public:
    explicit Expanded_Numor(const std::string& path)
    {
        // file_ stays blank just in this case. When the copy or gzip fails it still gets a name,
        // and the failure comes out as the reader's error on that name.
        if (dir_.Path().empty()) return;
        const std::string name = fs::path(path).filename().string();
        const std::string copy = dir_.Path() + "/" + name;
        std::error_code ec;
        fs::copy_file(path, copy, ec);
        if (!ec) {
            // gzip -d replaces its argument, so the private copy 000120.Z becomes 000120 beside
            // it. The caller reads that file straight afterwards, which is why the command is
            // waited for.
            const std::string argv[] = {"gzip", "-d", copy};
            kit::IOsCommand(argv, kit::Process_Wait);
            kit::Clear_Error();
        }
        // The name without its ".Z": the reader's error names it when nothing was expanded.
        file_ = dir_.Path() + "/" + name.substr(0, name.size() - 2);
    }
    // The path is good only while this object lives, since dir_ removes the file with its
    // directory. Reading must be finished before the object leaves scope.
    const std::string& File() const { return file_; }

private:
    Private_Directory dir_;
    std::string file_;
};

// The header viewer's window and the directory of the listing it shows.
struct Header_Viewer {
    int window = 0;
    // Resetting or replacing this pointer removes the listing from disk, so it must be held for as
    // long as the window shows the file.
    std::unique_ptr<Private_Directory> listing;
};
// The one viewer state, built on first use and shared by View_Numor_Headers, Numor_Viewer and
// Close_Numor_Viewer.
Header_Viewer& Viewer()
{
    static Header_Viewer viewer;
    return viewer;
}

bool Compressed_Name(std::string_view path) { return hp::Is_Compressed_Numor_Name(path); }

// Profile nperfiles from one numor, registered; the command's replacing of the loaded profiles
// once the first numor has been read. False when the command is to end.
bool Load_Numor(const std::string& shown, const std::string& read_from, const std::string& instrument,
                const std::string& file_name, const std::string& recent, bool& replaced)
{
    hp::Powder_Numor_Type numor;
    // The error flag is global and would still hold an earlier numor's failure, so it is cleared
    // before the read whose outcome is tested below.
    hp::Clear_Numor_Error();
    hp::Read_Powder_Numor(read_from, instrument, numor);
    if (hp::Numor_Error) {
        // Whole: a cut at a fixed length drops the numor's name from a long path.
        boxes::Error_Message(Trim_Copy(hp::Numor_Error_Message.trimmed()));
        return false;
    }
    Loaded_Profiles& l = Loaded();
    // The caller keeps this flag across its whole loop, so the old profiles go once, after the
    // first good read. A first numor that cannot be read leaves them as they were.
    if (!replaced) {
        Clear_All_Profiles();
        replaced = true;
    }
    // This returns false with Numor_Error unset. The callers use that difference to tell a full
    // table, after which they purge the last profile, from a failed read.
    if (l.nperfiles >= Max_Profiles) {
        boxes::Info_Message("The maximum number of profiles has been attained!");
        return false;
    }
    // The count is raised first and the slot is the count less one: the first numor makes
    // nperfiles 1 and fills Profiles[0].
    ++l.nperfiles;
    // The adding routine takes a list of numors with a flag for each; a list of one makes a
    // profile from this numor alone.
    const hp::Powder_Numor_Type one[] = {numor};
    const bool active[] = {true};
    hp::Add_Numors_To_Pattern(one, 1, active, l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)]);
    // A false result here keeps the name out of the recent files, but the command still goes on to
    // the next numor.
    if (Register_Profile(shown, "ERROR in file: ", file_name, "", "DATA", numor.Instrument.trimmed())) {
        Add_Recent_File(recent);
        Update_Recent_Files_Menu();
    }
    return true;
}

// After the loop of a loading command.
void Purge_Last()
{
    Loaded_Profiles& l = Loaded();
    // Without profiles the index would be -1. The count also picks the mode: with 20 profiles
    // loaded it is "RIETV", with 21 it is "DATA".
    if (l.nperfiles > 0)
        hp::Purge_Diffraction_Pattern(l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)],
                                      l.nperfiles <= 20 ? "RIETV" : "DATA");
}

// The chosen numor files: the directory and the names, and their instrument by the data tree or
// dialog 180; false when cancelled.
bool Chosen_Numors(std::string& directory, std::vector<std::string>& names, std::string& instrument, int length)
{
    std::string chosen;
    // Numor files have no extension, which "*.*" would not list.
    kit::WSelectFile("Numor Data File |*;*.Z|", kit::Load_Dialog | kit::Multi_File, chosen, "Select Numors to open",
                     length);
    if (kit::Exit_State() != kit::Common_OK) return false;
    chosen = Trim_Copy(chosen);
    // A closing NUL is dropped first, because a NUL left in the string is what marks a choice of
    // several files below.
    if (!chosen.empty() && chosen.back() == '\0') chosen.pop_back();
    // Several files come as the directory, a NUL, then the names parted by NULs: "/data/r7m",
    // "000101", "000102" give that directory and two names. A single file comes as one full path
    // with no NUL.
    const std::size_t nul = chosen.find('\0');
    instrument = Instrument_From_Path(nul == std::string::npos ? chosen : chosen.substr(0, nul));
    // The dialog is shown only when the path does not tell the instrument; cancelling it cancels
    // the whole choice.
    if (instrument.empty()) instrument = Select_Numor_Instrument();
    if (instrument.empty()) return false;
    names.clear();
    if (nul != std::string::npos) {
        directory = chosen.substr(0, nul);
        // A search that finds no further NUL is clipped to the string's end, so the last name is
        // taken too and the next start lies past the end, which stops the loop. Empty pieces
        // between two NULs are skipped.
        for (std::size_t at = nul + 1; at <= chosen.size();) {
            const std::size_t next = std::min(chosen.find('\0', at), chosen.size());
            if (next > at) names.push_back(chosen.substr(at, next - at));
            at = next + 1;
        }
        // The numors are then handled in file-name order, whatever order the file dialog gave them
        // in.
        Sort_By_File_Name(names);
    } else {
        const std::size_t sep = chosen.rfind(Start_Config().Separator);
        directory = sep == std::string::npos ? std::string() : chosen.substr(0, sep);
        names.push_back(sep == std::string::npos ? chosen : chosen.substr(sep + 1));
    }
    return true;
}

// A blank directory gives the bare name, since a leading separator would turn it into a path from
// the root.
std::string In_Directory(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : Trim_Copy(directory) + Start_Config().Separator + name;
}

void Put_Menu(int field, const std::vector<std::string>& options)
{
    kit::WDialogPutMenu(field, options, 1);
}

// names[i] belongs to types[i]. A group with one type has a blank second caption and an empty
// second list, which Names_Of allows for.
struct Instrument_Group {
    const char* group;
    const char* types[2];
    std::vector<std::string> names[2];
};

// The order here is the order of the menus: Serve_Instrument_Dialog turns option n into index n -
// 1, so the groups and names can be reordered only in this one table.
const std::vector<Instrument_Group>& Instrument_Tree()
{
    static const std::vector<Instrument_Group> tree = {
        {"Diffraction (DIF)",
         {"Powder Diffractometers", "Single-crystal Diffractometers"},
         {{"W4K", "R7M", "H6W", "V6", "M73", "KOBRI"},
          {"BENTURA", "V5", "J7", "W37", "J48", "V24", "Z91", "Sunbeamtracer", "TOMBRAC"}}},
        {"Large Scale Structures (LSS)",
         {"Large-scale structure Diffractometers", "Reflectometers"},
         {{"Q62", "Y83", "P58", "TERVOLAN"}, {"MegaCORTX", "L52", "PLUMES"}}},
        {"Time of Flight (TOF / HR)",
         {"Time of Flight Spectrometers", "High-resolution Spectometers"},
         {{"TQ9", "TQ2", "TQ3", "Q4", "MOLTE"}, {"TQ64", "TQ47", "TQ85", "TQ93", "TQ72"}}},
        {"Triple Axis (TAS)", {"Three-axis Spectrometers", " "}, {{"TQ7", "TQ5", "TQ38", "TQ26", "TQ57", "TQ49"}, {}}},
    };
    return tree;
}

// The type counts from 1, as in the menu. Type 2 of a group whose second list is empty falls back
// to the first list, so Triple Axis still offers its names. The group index is not checked here;
// callers keep it in range.
const std::vector<std::string>& Names_Of(std::size_t group, int type)
{
    const Instrument_Group& g = Instrument_Tree()[group];
    return g.names[type == 2 && !g.names[1].empty() ? 1 : 0];
}

// The running numor range of a directory's names whose first six characters read as a number.
void Widen_Range(const std::string& directory, int& first, int& last)
{
    std::vector<std::string> names;
    kit::IOsDirInfo(directory, "*", names);
    if (names.size() > 90000) names.resize(90000);
    for (const std::string& name : names) {
        int value = 0;
        // Six characters take the number and leave a suffix: "000120.Z" reads as 120. A name such
        // as "readme" does not convert and is passed over, with the kit's error cleared.
        const std::string head = Trim_Copy(name.substr(0, std::min<std::size_t>(6, name.size())));
        if (head.empty() || kit::IStringToInteger(head, value) != 0) {
            kit::Clear_Error();
            continue;
        }
        // The request starts at first 999999 and last 0, so the first number found sets both ends:
        // 000120 and 000135 give 120 to 135. A directory without numors leaves a fresh range
        // inverted, which the dialog's OK refuses.
        first = std::min(first, value);
        last = std::max(last, value);
    }
}

std::string Directory_Choice(int field, std::string_view title)
{
    std::string directory;
    kit::WDialogGetString(field, directory);
    kit::WSelectDir(0, directory, title, 512);
    // On Cancel the field keeps its text and the blank result tells the caller to keep what it
    // had.
    if (kit::Exit_State() != kit::Common_OK) return {};
    kit::IOsDirChange(text::Trimmed(directory));
    kit::WDialogPutString(field, text::Trimmed(directory));
    return Trim_Copy(directory);
}

void Write_Command_File(const std::string& store, const std::string& line)
{
    std::string name;
    kit::WDialogGetString(res::Numors_Command_File, name, 40);
    name = Trim_Copy(name);
    // With no store directory chosen the name stands alone and is resolved against the current
    // directory, which Directory_Choice may have changed.
    const std::string path = store.empty() ? name : store + Start_Config().Separator + name;
    const std::string records[] = {line};
    // When the file cannot be written the message below is left out, and the dialog goes on to
    // close.
    if (halvane::io::Write_Whole_File(path, records) != 0) return;
    std::string shown = "Input File for Pullscan: " + name + " has been created \r";
    if (!store.empty()) shown += "The directory to store data files is: \r" + store + "\r";
    boxes::Info_Message(shown + "The written command line is: \r" + line);
}

// Takes the instrument, directory and range from the request, so these must have been filled
// already, and the rest from the dialog's fields, so the dialog must still be loaded.
Pullscan_Options Dialog_Pullscan_Options(const Numor_Request& r)
{
    Pullscan_Options o;
    o.instrument = r.instrument;
    o.directory = r.directory;
    o.first = r.first;
    o.last = r.last;
    kit::WDialogGetReal(res::Numors_Monitor, o.monitor);
    int selected = 0;
    // The call names one button of the group and gets back the identifier of the one that is set,
    // which is then compared.
    kit::WDialogGetRadioButton(res::Numors_XY_Sigma, selected);
    o.xy_sigma = selected == res::Numors_XY_Sigma;
    kit::WDialogGetCheckBox(res::Numors_Code_On, o.code_on);
    kit::WDialogGetString(res::Numors_Code, o.code, 20);
    kit::WDialogGetCheckBox(res::Numors_Temperature_Label, o.temperature_label);
    kit::WDialogGetRadioButton(res::Numors_Add_Each, selected);
    // The button becomes the add_mode number that Pullscan_Command_Line tests; the "each" button,
    // or an unexpected identifier, gives 1.
    o.add_mode = selected == res::Numors_Add_Blocks ? 2 : selected == res::Numors_Add_All ? 3 : selected == res::Numors_Add_dT ? 4 : 1;
    kit::WDialogGetInteger(res::Numors_Block, o.block);
    kit::WDialogGetReal(res::Numors_Interval, o.interval);
    kit::Clear_Error();
    return o;
}

}  // namespace

// Splits the path at the separator and returns what follows the leftmost marker:
// "/home/data/r7m/000101" gives "r7m", and "/net/241/kobri" gives "kobr". The letters' case is
// kept as found.
std::string Instrument_From_Path(std::string_view directory)
{
    const char sep = Start_Config().Separator;
    std::vector<std::string> parts;
    // Empty components, as from a leading or doubled separator, are not stored, and splitting
    // stops at 30 components.
    for (std::size_t at = 0; at <= directory.size() && parts.size() < 30;) {
        const std::size_t next = std::min(directory.find(sep, at), directory.size());
        if (next > at) parts.emplace_back(directory.substr(at, next - at));
        at = next + 1;
    }
    // "241" passes; "24a", "0241" and "000" do not.
    auto cycle = [](const std::string& p) {
        return p.size() == 3 && p.find_first_not_of("0123456789") == std::string::npos && p != "000";
    };
    // The bound leaves out the last component, which has nothing after it to return.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (parts[i] == "data" || parts[i] == "data-1" || cycle(parts[i])) return parts[i + 1].substr(0, 4);
    return {};
}

std::string Pullscan_Command_Line(const Pullscan_Options& o)
{
    namespace io = halvane::io;
    // The directory is quoted so that blanks in it do not split the argument. Both numors are
    // written eight wide and only the leading blanks go, so a wide gap stays between them.
    std::string line = "-ins " + Trim_Copy(o.instrument) + " -dir \"" + Trim_Copy(o.directory) + "\" -num " +
                       Trim_Copy(text::Adjust_Left(io::Format("(2i8)", {o.first, o.last})));
    // A monitor of 99 or less writes no -nor at all.
    if (o.monitor > 99.0f) line += " -nor " + Trim_Copy(text::Adjust_Left(io::Format("(f12.2)", {o.monitor})));
    line += o.xy_sigma ? " -fmt 1" : " -fmt 2";
    if (o.code_on) line += " -cod \"" + Trim_Copy(o.code) + "\"";
    if (o.temperature_label) line += " -lab T";
    if (o.add_mode == 2) line += " -add N " + Trim_Copy(text::Adjust_Left(io::Format("(i4)", {o.block})));
    if (o.add_mode == 4) line += " -add T " + Trim_Copy(text::Adjust_Left(io::Format("(f8.3)", {o.interval})));
    // Mode 3 writes -add without a value, and the trim below takes off its trailing blank. Mode 1
    // writes no -add.
    if (o.add_mode == 3) line += " -add ";
    return Trim_Copy(line);
}

std::string Numor_Path(std::string_view directory, int numor, bool compressed)
{
    // Numbers outside this range do not fit the six-digit name: 120 becomes "000120", or
    // "000120.Z" when compressed.
    if (numor < 0 || numor > Max_Numor) return {};
    const std::string name = halvane::io::Format("(i6.6)", {numor}) + (compressed ? ".Z" : "");
    return In_Directory(std::string(directory), name);
}

void Numors_Dialog(Numor_Request& r)
{
    Open_Numors_Dialog();
    Serve_Numors_Dialog(r);
}

void Open_Numors_Dialog()
{
    kit::WDialogLoad(res::Dialog_Numors);
    // This order must match the instruments array in Serve_Numors_Dialog, which turns the chosen
    // position back into a name.
    Put_Menu(res::Numors_Instrument, {"R7M", "M73", "H6W", "V6", "W4K", "KOBRI"});
    kit::WDialogPutInteger(res::Numors_First, 0);
    kit::WDialogPutInteger(res::Numors_Last, 0);
    kit::WDialogPutRadioButton(res::Numors_Plain);
    kit::WDialogPutString(res::Numors_Command_File, "pullscan.inp");
    kit::WDialogPutReal(res::Numors_Monitor, 10000.0, "(f10.2)");
    kit::WDialogPutRadioButton(res::Numors_XY_Sigma);
    kit::WDialogPutRadioButton(res::Numors_Add_Each);
    kit::WDialogPutReal(res::Numors_Interval, 0.5, "(f8.3)");
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_Numors_Dialog(Numor_Request& r)
{
    // A clean request means that Cancel leaves the instrument blank, which is how
    // Load_Instrument_Numors knows to do nothing.
    r = Numor_Request{};
    std::string store;
    // Undoes what Open_Numors_Dialog set up; each way out of this function goes through it.
    auto close = [] {
        kit::WMessageEnable(kit::Field_Changed, false);
        kit::WDialogUnload(res::Dialog_Numors);
    };
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // Messages for other windows are dropped while the dialog is served.
        if (m.win != res::Dialog_Numors) continue;
        kit::WDialogSelect(res::Dialog_Numors);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == kit::Common_Cancel)) return close();
        if (kind != kit::Push_Button) continue;
        if (m.value1 == res::Numors_Store_Browse) {
            const std::string chosen = Directory_Choice(res::Numors_Store_Directory,
                                                        "Select Directory to store dat files and Pullscan input file");
            // Cancelling the browser keeps the directory chosen before.
            if (!chosen.empty()) store = chosen;
        } else if (m.value1 == res::Numors_Browse) {
            const std::string chosen = Directory_Choice(res::Numors_Directory, "Select Data Directory");
            if (chosen.empty()) continue;
            Widen_Range(chosen, r.first, r.last);
            kit::WDialogPutInteger(res::Numors_First, r.first);
            kit::WDialogPutInteger(res::Numors_Last, r.last);
        } else if (m.value1 == kit::Common_OK) {
            break;
        }
    }
    int chosen = 1;
    kit::WDialogGetMenu(res::Numors_Instrument, chosen);
    const char* instruments[] = {"R7M", "M73", "H6W", "V6", "W4K", "KOBRI"};
    // The position is clamped before it is used as an index, and the name is cut to four
    // characters, so KOBRI becomes "KOBR".
    r.instrument = std::string(instruments[std::clamp(chosen, 1, 6) - 1]).substr(0, 4);
    kit::WDialogGetString(res::Numors_Directory, r.directory, 512);
    r.directory = Trim_Copy(r.directory);
    // The fields have the last word: a range typed by the user replaces the one found by browsing.
    kit::WDialogGetInteger(res::Numors_First, r.first);
    kit::WDialogGetInteger(res::Numors_Last, r.last);
    kit::Clear_Error();
    if (r.last < r.first) {
        boxes::Info_Message("No Numors for allocating are present!!!");
        return close();
    }
    int plain = 0;
    kit::WDialogGetRadioButton(res::Numors_Plain, plain);
    r.compressed = plain == res::Numors_Compressed;
    bool only = false, save = false;
    kit::WDialogGetCheckBox(res::Numors_Only_Command_File, only);
    // Asking for the command file alone also ticks the save box. That box is read just after, so
    // the file is written even if the user had not ticked it; the order of the two reads matters.
    if (only) {
        r.command_file_only = true;
        kit::WDialogPutCheckBox(res::Numors_Save_Command_File, true);
    }
    kit::WDialogGetCheckBox(res::Numors_Save_Command_File, save);
    // The options are read from the dialog's fields, so this has to come before close unloads it.
    if (save) Write_Command_File(store, Pullscan_Command_Line(Dialog_Pullscan_Options(r)));
    close();
}

std::string Select_Numor_Instrument()
{
    Open_Instrument_Dialog();
    return Serve_Instrument_Dialog();
}

// Shows the first group with its first type, the same state Serve_Instrument_Dialog starts from; a
// change to one needs the same change to the other.
void Open_Instrument_Dialog()
{
    kit::WDialogLoad(res::Dialog_Instrument);
    std::vector<std::string> groups;
    for (const Instrument_Group& g : Instrument_Tree()) groups.emplace_back(g.group);
    Put_Menu(res::Instrument_Group, groups);
    Put_Menu(res::Instrument_Type, {Instrument_Tree()[0].types[0], Instrument_Tree()[0].types[1]});
    Put_Menu(res::Instrument_Name, Names_Of(0, 1));
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

std::string Serve_Instrument_Dialog()
{
    const std::size_t groups = Instrument_Tree().size();
    std::size_t group = 0;
    int type = 1;
    // Refilling the type menu puts it back on its first entry, so type is set to match.
    auto fill_types = [&] {
        Put_Menu(res::Instrument_Type, {Instrument_Tree()[group].types[0], Instrument_Tree()[group].types[1]});
        type = 1;
    };
    std::string name;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (m.win != res::Dialog_Instrument) continue;
        kit::WDialogSelect(res::Dialog_Instrument);
        // Leaves the loop with name still blank and goes on to the common unloading below.
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == kit::Common_Cancel)) break;
        if (kind == kit::Field_Changed && m.value1 == res::Instrument_Group) {
            int chosen = 1;
            kit::WDialogGetMenu(res::Instrument_Group, chosen);
            group = static_cast<std::size_t>(std::clamp(chosen, 1, static_cast<int>(groups)) - 1);
            // The types come first, because this resets type and the names are then looked up with
            // it.
            fill_types();
            Put_Menu(res::Instrument_Name, Names_Of(group, type));
        } else if (kind == kit::Field_Changed && m.value1 == res::Instrument_Type) {
            kit::WDialogGetMenu(res::Instrument_Type, type);
            Put_Menu(res::Instrument_Name, Names_Of(group, type));
        } else if (kind == kit::Push_Button && m.value1 == kit::Common_OK) {
            int chosen = 1;
            kit::WDialogGetMenu(res::Instrument_Name, chosen);
            const std::vector<std::string>& names = Names_Of(group, type);
            // A position outside the list leaves the name blank, the same answer as Cancel. The
            // cut gives "BENT" for BENTURA.
            if (chosen >= 1 && chosen <= static_cast<int>(names.size())) name = names[static_cast<std::size_t>(chosen - 1)].substr(0, 4);
            break;
        }
    }
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Instrument);
    return name;
}

void Open_Instrument_Numors()
{
    hp::Initialize_Data_Directory();
    Numor_Request r;
    Numors_Dialog(r);
    Load_Instrument_Numors(r);
}

void Load_Instrument_Numors(const Numor_Request& r)
{
    if (r.instrument.empty() || r.command_file_only) return;
    // Checked before the loop, so a range reaching too high is refused whole and the loaded
    // profiles stay.
    if (r.last > Max_Numor) return boxes::Error_Message("Numors above 999999 are refused");
    bool replaced = false;
    for (int n = r.first; n <= r.last; ++n) {
        const std::string path = Numor_Path(r.directory, n, r.compressed);
        // The inner function bounds the life of the expanded copy: it lasts through the load and
        // is removed before the next numor, so one copy at a time takes up disk space. Returning
        // true without a directory passes over that numor.
        const bool go = [&] {
            if (!r.compressed) return Load_Numor(path, path, r.instrument, path, path, replaced);
            const Expanded_Numor expanded(path);
            if (expanded.File().empty()) {
                boxes::Info_Message("No temporary directory was found in your system");
                return true;
            }
            return Load_Numor(expanded.File(), expanded.File(), r.instrument, expanded.File(), expanded.File(), replaced);
        }();
        // False has two causes. After a failed read, already reported, the command just ends; when
        // the profile table is full, the last profile loaded is purged first.
        if (!go) return hp::Numor_Error ? void() : Purge_Last();
    }
    Purge_Last();
}

void Open_Numor_Files()
{
    hp::Initialize_Data_Directory();
    std::string directory, instrument;
    std::vector<std::string> names;
    if (!Chosen_Numors(directory, names, instrument, 512)) return;
    bool replaced = false;
    for (const std::string& name : names) {
        const std::string path = In_Directory(directory, name);
        // The first 60 characters serve for registering and for the recent files; reading still
        // uses the full path.
        const std::string short_name = name.substr(0, std::min<std::size_t>(60, name.size()));
        bool go = true;
        // Decided file by file, so plain and compressed numors can be chosen together.
        if (Compressed_Name(path)) {
            const Expanded_Numor expanded(path);
            if (expanded.File().empty()) {
                boxes::Info_Message("No temporary directory was found in your system");
                continue;
            }
            go = Load_Numor(expanded.File(), expanded.File(), instrument, short_name, short_name, replaced);
        } else {
            go = Load_Numor(path, path, instrument, short_name, short_name, replaced);
        }
        if (!go) {
            if (!hp::Numor_Error) Purge_Last();
            return;
        }
    }
    Purge_Last();
}

void View_Numor_Headers()
{
    hp::Initialize_Data_Directory();
    std::string directory, instrument;
    std::vector<std::string> names;
    if (!Chosen_Numors(directory, names, instrument, 1024)) return;
    // The instrument may come from a directory name in small letters, and the comparisons below
    // are with capitals: "r7m" has to become "R7M".
    instrument = halvane::strings::U_Case(instrument);
    // The listing lives in a private directory of its own, never over a user's file, until the
    // viewer on it is closed.
    Close_Numor_Viewer();
    auto listing_dir = std::make_unique<Private_Directory>();
    if (listing_dir->Path().empty()) return;
    const std::string listing = listing_dir->Path() + "/headerinfo.tmp";
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    namespace io = halvane::io;
    if (unit < 0 || io::Open_Unit(unit, listing, {io::Open_Status::Replace, io::Open_Action::Write}) != 0) return;
    const bool powder = instrument == "R7M" || instrument == "M73" || instrument == "V6" || instrument == "W4K" ||
                        instrument == "H6W";
    const bool sxtal = instrument == "J7" || instrument == "V24";
    for (const std::string& name : names) {
        // The instrument is the same for the whole choice, so the loop is left after one message.
        if (!powder && !sxtal) {
            boxes::Info_Message("Impossible to read Numor of Instrument " + instrument);
            break;
        }
        const std::string path = In_Directory(directory, name);
        // Declared outside the if so that the expanded file lasts until the reading below; it goes
        // at the end of this turn.
        std::optional<Expanded_Numor> expanded;
        if (Compressed_Name(path)) {
            expanded.emplace(path);
            if (expanded->File().empty()) {
                boxes::Info_Message("No temporary directory was found in your system");
                continue;
            }
        }
        const std::string read_from = expanded ? expanded->File() : path;
        hp::Clear_Numor_Error();
        if (powder) {
            hp::Powder_Numor_Type numor;
            hp::Read_Powder_Numor(read_from, instrument, numor, true);
            if (!hp::Numor_Error) hp::Write_Powder_Numor_Info(numor, unit);
        } else {
            hp::SXTAL_Numor_Type numor;
            hp::Read_SXTAL_Numor(read_from, instrument, numor, true);
            if (!hp::Numor_Error) hp::Write_SXTAL_Numor_Info(numor, unit);
        }
        if (hp::Numor_Error) {
            // One unreadable numor ends the command: the unit is closed, no viewer opens, and
            // listing_dir removes the headers written so far.
            io::Close_Unit(unit);
            boxes::Error_Message(hp::Numor_Error_Message.trimmed());
            return;
        }
    }
    // The listing must be closed, and so fully written, before the viewer opens it.
    io::Close_Unit(unit);
    const int viewer = Open_Text_Window("Internal Viewer Window", 800, 500, listing, true);
    if (viewer == 0) return;
    kit::WindowSelect(0);
    Viewer().window = viewer;
    // Hands the directory to the shared state; otherwise it would be removed on return, with the
    // listing still on show. When no window opened, the return above lets it go.
    Viewer().listing = std::move(listing_dir);
}

int Numor_Viewer() { return Viewer().window; }

void Close_Numor_Viewer()
{
    // The user may have closed the window already, so a number that is set is not enough to close
    // it by.
    if (Viewer().window != 0 && kit::Window_Is_Open(Viewer().window)) kit::WindowCloseChild(Viewer().window);
    // The fresh value sets the window to 0 and destroys the held directory with its listing, which
    // is why the window is closed first. With no viewer open this does nothing.
    Viewer() = Header_Viewer{};
}

}  // namespace bremtok::pendrake
