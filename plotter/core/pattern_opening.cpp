// The openers of pattern, profile and raw files, and the recent-files list.
#include "plotter/core/pattern_opening.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/pattern_file.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/prf_reader.h"
#include "plotter/core/raw_two_axis.h"
#include "plotter/core/start_config.h"
#include "plotter/core/xspace_loading.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/file_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace patterns = halvane::patterns;
namespace res = bremtok::resources::pendrake;
using halvane::message_boxes::Error_Message;

// One set of flags for the whole run, handed out by reference so that callers both read and set
// it. Data_Format_Index carries the last format from one opening to the preset of the next dialog.
Opener_Flags& Openers()
{
    static Opener_Flags flags;
    return flags;
}

namespace {

constexpr std::string_view Limit_Text = "The maximum number of profiles has been attained!";
constexpr std::string_view More_Than_One = "Trying to select more than one file!";
// Both the number of records handed to the reader for one ISIS file and the ceiling on how many of
// them are registered afterwards.
constexpr int Max_Isis_Banks = 7;

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Profiles are numbered from 1 to nperfiles here while the arrays start at 0. k must be at least
// 1: 0 would wrap to a huge index.
Diffraction_Pattern_Type& Slot(int k) { return Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }
Profile_Info& Info_Slot(int k) { return Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }

// The slot given back: its arrays released so that a refused file leaves nothing behind.
// What no format's reader can tell of a file it cannot begin: a folder, no regular file, one that
// cannot be read, or an empty one; "" for anything else (a missing file its reader names).
std::string Unreadable_Pattern(const std::string& path)
{
    std::error_code ec;
    // An empty answer lets the caller go on to the reader, whose own message then names the file
    // that does not exist.
    if (!std::filesystem::exists(path, ec)) return "";
    std::string problem = io::File_Reading_Problem(path);
    // The size is asked only when no other problem was found. A failed size query sets ec, and the
    // last test then keeps it from being taken for an empty file.
    if (problem.empty() && std::filesystem::file_size(path, ec) == 0 && !ec) problem = "The file " + path + " is empty";
    return problem;
}

// Undoes the ++nperfiles an opener made before reading. The count must drop last: both slots are
// found through it, so lowering it first would release the profile before the refused one.
void Give_Back()
{
    Loaded_Profiles& l = Loaded();
    Free_Profile_Data(Slot(l.nperfiles));
    Free_Profile_Info(Info_Slot(l.nperfiles));
    --l.nperfiles;
}

void Recent(std::string_view name)
{
    // The list changes first, since the menu is refreshed from it.
    Add_Recent_File(name);
    Update_Recent_Files_Menu();
}

// A name from a selector: its closing NULs dropped; false (after the box) when it names several.
bool Single_Name(std::string_view name, std::string& single)
{
    single = Cut(name, 250);
    const std::string trimmed = Trim(single);
    const std::size_t nul = trimmed.find('\0');
    // Exactly two closing NULs are dropped: "a.prf" followed by two has its first NUL at 5 and a
    // size of 7. A NUL still present after that separates a directory or further names, which this
    // opener refuses.
    if (nul != std::string::npos && nul + 2 == trimmed.size()) single = trimmed.substr(0, trimmed.size() - 2);
    if (single.find('\0') != std::string::npos) {
        Error_Message(More_Than_One);
        return false;
    }
    single = Trim(single);
    return true;
}

// Tells a file with a calculated curve from plain data by the sum of points 2 to 10, or fewer in a
// short pattern. The size and count limits keep the loop inside the array, and a pattern of one
// point sums to 0 and counts as data.
bool Any_Calculated(const Diffraction_Pattern_Type& p)
{
    if (!p.Ycalc_Allocated) return false;
    const std::size_t last = std::min<std::size_t>({10, p.Ycalc.size(), static_cast<std::size_t>(std::max(p.Num_Points, 0))});
    float sum = 0.0f;
    for (std::size_t i = 1; i < last; ++i) sum += p.Ycalc[i];
    return sum > 1.0e-4f;
}

// True only when the list was empty before the opening and now holds two or more; adding files to
// profiles already loaded clears it.
void Set_Uniform(int before) { Openers().Uniform_Profiles = before == 0 && Loaded().nperfiles >= 2; }

}  // namespace

int Format_For_Extension(std::string_view extension)
{
    // Upper case on this side alone is enough, as the literals below are all in capitals. The
    // numbers returned are positions in Data_Format_Names counted from 1, so .XY gives 9, XYSIGMA.
    const std::string e = halvane::strings::U_Case(text::Trimmed(extension));
    for (const char* x : {".CSV", ".UDF", ".JCP", ".XRDML"})
        if (e == x) return 12;
    for (const char* x : {".XY", ".XYS", ".XYE"})
        if (e == x) return 9;
    if (e == ".UXD") return 8;
    if (e == ".SIM") return 1;
    return 0;
}

bool Choose_Data_Format(int& index)
{
    Load_File_Dialog(res::Dialog_Data_Format);
    const int last = Openers().Data_Format_Index;
    // The last format is preset when it lies in range; before a first opening the index is 0 and
    // the first button is taken.
    kit::WDialogPutRadioButton(res::Data_Format_Buttons[last >= 1 && last <= Data_Formats ? last - 1 : 0]);
    const bool ok = Show_File_Dialog(res::Dialog_Data_Format);
    int chosen = 0;
    // The first button stands for its group, and the answer is the identifier of the button that
    // is set, which the loop below turns back into a format number.
    kit::WDialogGetRadioButton(res::Data_Format_Buttons[0], chosen);
    kit::WDialogUnload(res::Dialog_Data_Format);
    if (!ok) return false;
    // If no button matches, index keeps the caller's value; Open_Data_Files then falls back to
    // format 1.
    for (int i = 0; i < Data_Formats; ++i)
        if (res::Data_Format_Buttons[i] == chosen) index = i + 1;
    return true;
}

bool Register_Profile(std::string_view name, std::string_view prefix, std::string_view file_name,
                      std::string_view directory, std::string_view kind, std::string_view format_name)
{
    // The caller must already have counted the new profile in nperfiles and read into its slot. On
    // a refusal the slot is given back here, so the caller must not call Give_Back again; on
    // success the slot stays.
    Loaded_Profiles& l = Loaded();
    Diffraction_Pattern_Type& p = Slot(l.nperfiles);
    const std::string opening = "ERROR Opening file: " + Trim(name) + "\r";
    std::string refusal;
    // The tests run in this order for a reason: a count below 1 is caught before it serves as an
    // index, and the array length is checked before the last point is looked at. The final test
    // refuses an x that does not rise from first to last point.
    if (p.X_Min >= p.X_Max)
        refusal = opening + "xmin value >= xmax value";
    else if (p.Num_Points < 1)
        refusal = std::string(prefix) + Trim(name) + "\rnpts<1";
    else if (p.X.size() < static_cast<std::size_t>(p.Num_Points) ||
             p.X[0] >= p.X[static_cast<std::size_t>(p.Num_Points - 1)])
        refusal = opening + "x(1)>=x(npts)";
    if (!refusal.empty()) {
        Error_Message(refusal);
        Give_Back();
        return false;
    }
    // After the tests above X can only be longer than the count, so a difference means spare room
    // behind the last point, which is cut off.
    if (static_cast<std::size_t>(p.Num_Points) != p.X.size()) Trim_Profile_Arrays(p);
    Profile_Info& info = Info_Slot(l.nperfiles);
    // The slot may have served another profile, whose information would otherwise stay behind the
    // fields set below.
    Free_Profile_Info(info);
    info.File_Name = file_name;
    info.Directory = directory;
    info.File_Kind = kind;
    info.Format_Name = format_name;
    // A file registered here brings no reflections, so the four reflection arrays are set to
    // length zero together.
    info.Refl_Code.allocate(0);
    info.Refl_Phase.allocate(0);
    info.Refl_Pos.allocate(0);
    info.Refl_Label.allocate(0);
    // Starts as a failure: only an explicit 0 from Set_Profile_XSpace lets the profile stay. The
    // message starts as blanks, hence the trimming before it is shown.
    int status = -1;
    std::string message(200, ' ');
    Set_Profile_XSpace(p, info, status, message);
    if (status != 0) {
        Error_Message(text::Trimmed(message));
        Give_Back();
        return false;
    }
    return true;
}

void Sort_By_File_Name(std::vector<std::string>& names)
{
    const auto before = [](std::string_view a, std::string_view b) {
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            // Runs of digits are compared as numbers only when both names have one at this place;
            // otherwise the single characters decide.
            if (digit(a[i]) && digit(b[j])) {
                std::size_t ei = i, ej = j;
                while (ei < a.size() && digit(a[ei])) ++ei;
                while (ej < b.size() && digit(b[ej])) ++ej;
                // Leading zeros aside, the longer run is the larger number.
                std::string_view x = a.substr(i, ei - i), y = b.substr(j, ej - j);
                while (x.size() > 1 && x[0] == '0') x.remove_prefix(1);
                while (y.size() > 1 && y[0] == '0') y.remove_prefix(1);
                if (x.size() != y.size()) return x.size() < y.size();
                // With equal lengths the order of the characters is the order of the numbers. No
                // run is converted to an integer, so a very long one cannot overflow.
                if (x != y) return x < y;
                // Equal values step over the whole of both runs, even of different lengths: after
                // "02" and "2" the comparison goes on with what follows each.
                i = ei, j = ej;
                continue;
            }
            // Plain character order, in which capitals come before small letters.
            if (a[i] != b[j]) return a[i] < b[j];
            ++i, ++j;
        }
        // One name is used up, and the one with less left goes first: "run" before "run2".
        return a.size() - i < b.size() - j;
    };
    // Names such as run02 and run2 compare as equal, and the stable sort leaves them in the order
    // they came in.
    std::stable_sort(names.begin(), names.end(), before);
}

// Capitals are compared on both sides, so the case of the typed name does not matter. The result
// can be passed on as format_given: a 0 there means the format is still to be settled.
int Data_Format_Named(std::string_view name)
{
    const std::string upper = halvane::strings::U_Case(text::Trimmed(name));
    for (std::size_t i = 0; i < Data_Format_Names.size(); ++i)
        if (halvane::strings::U_Case(Data_Format_Names[i]) == upper) return static_cast<int>(i) + 1;
    return 0;
}

void Open_Data_Files(std::string_view names, std::optional<int> format_given)
{
    Loaded_Profiles& l = Loaded();
    const Start_Config_Type& c = Start_Config();
    // Kept for Set_Uniform at the end, which needs to know whether this opening started from an
    // empty list.
    const int before = l.nperfiles;
    std::string list = Cut(names, 600);
    if (text::Is_Blank(list)) {
        list.clear();
        kit::WSelectFile("Input Data File |*.dat;*.xy;*.xys;*.xye;*.gr;*.uxd;*.sub;*.udf;*.csv;*.xrdml;*.bac;*.gsa;*.gss;*.sim|",
                         kit::Load_Dialog | kit::Multi_File, list, "Select data files to open", 600);
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(list)) return;
    }
    list = Trim(list);
    while (!list.empty() && (list.back() == '\0' || list.back() == ' ')) list.pop_back();
    const std::string sep(1, c.Separator);
    // Several names arrive as a directory, a NUL, then the names with NULs between. Turning the
    // first NUL into a separator gives one form for both cases: "C:\data", "a.xy", "b.xy" become
    // "C:\data\a.xy", NUL, "b.xy". A root such as "C:\" already ends in a separator, which is
    // dropped first so that it is not doubled.
    if (const std::size_t nul = list.find('\0'); nul != std::string::npos) {
        std::string dir = list.substr(0, nul);
        if (!dir.empty() && dir.back() == c.Separator) dir.pop_back();
        list = dir + sep + list.substr(nul + 1);
    }
    // The directory, then each name after a NUL.
    std::string directory;
    // The last separator stands just before the first name, because the names after it carry no
    // directory. What precedes it therefore serves for all of them.
    const std::size_t last_sep = list.rfind(c.Separator);
    if (last_sep == std::string::npos) {
        kit::IOsDirName(directory);
        list = '\0' + list;
    } else {
        directory = list.substr(0, last_sep);
        list = '\0' + list.substr(last_sep + 1);
    }
    int index = 0;
    // The last point of the list decides, so one format holds for all the names chosen together.
    if (const std::size_t point = list.rfind('.'); point != std::string::npos) {
        std::string extension = Cut(std::string_view(list).substr(point), 10);
        // With "a.xy", NUL, "b" the last point belongs to the first name, and the text after it
        // must be cut at the NUL to leave ".xy".
        extension = extension.substr(0, extension.find('\0'));
        index = Format_For_Extension(extension);
    }
    // A recognised extension wins over format_given, which counts only when the extension tells
    // nothing; the dialog is the last resort.
    if (index == 0 && format_given) index = *format_given;
    if (index == 0 && !Choose_Data_Format(index)) return;
    if (index == 0) index = 1;
    Openers().Data_Format_Index = index;
    // index must lie in 1 to 14 here. A format_given beyond that would read past the table, as it
    // is not checked on the way.
    const std::string_view format = Data_Format_Names[static_cast<std::size_t>(index - 1)];
    std::vector<std::string> files;
    // Starts at 1 to pass the leading NUL. The last name has no NUL after it, so its end is the
    // end of the list; two NULs together give an empty name, which is left out.
    for (std::size_t at = 1; at <= list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (std::string name = Trim(list.substr(at, end - at)); !name.empty()) files.push_back(std::move(name));
        at = end + 1;
    }
    Sort_By_File_Name(files);
    for (const std::string& name : files) {
        // Checked before a slot is taken; the files loaded so far stay.
        if (l.nperfiles + 1 > Max_Profiles) {
            Error_Message(Limit_Text);
            break;
        }
        const std::string path = Trim(directory) + sep + name;
        if (const std::string problem = Unreadable_Pattern(path); !problem.empty()) {
            Error_Message("ERROR in file: " + name + "\r" + problem);
            // A bad file ends the series for the single-pattern formats, while for ISIS the next
            // file is tried.
            if (index != 14) break;
            continue;
        }
        if (index != 14) {
            ++l.nperfiles;
            // The readers report through shared error flags, so an earlier file's error must be
            // wiped before they are tested below.
            patterns::Clear_Patterns_Error();
            // A fresh record: the reader sets only what the file gives (a slot used before keeps
            // another file's axis labels).
            Slot(l.nperfiles) = Diffraction_Pattern_Type{};
            patterns::Read_Pattern_File(path, Slot(l.nperfiles), format);
            if (patterns::Patterns_Error) {
                Error_Message("ERROR in file: " + name + "\r" + Trim(patterns::Patterns_Error_Message.str()));
                Give_Back();
                break;
            }
            // Only the first 20 profiles can be marked RIETV, whatever the file holds.
            const bool rietv = l.nperfiles <= 20 && Any_Calculated(Slot(l.nperfiles));
            if (!Register_Profile(name, "ERROR Opening file: ", name, directory, rietv ? "RIETV" : "DATA", format))
                break;
            Main_Plot().ProfileCalcShown[static_cast<std::size_t>(l.nperfiles - 1)] = rietv;
            Recent(path);
            continue;
        }
        std::vector<Diffraction_Pattern_Type> banks(Max_Isis_Banks);
        // Goes in as the room available and is then taken as the number of banks found, held to
        // that room in the loop below.
        int count = Max_Isis_Banks;
        patterns::Clear_Patterns_Error();
        patterns::Read_Multiple_Pattern_File(path, banks, count, "ISIS");
        if (patterns::Patterns_Error) {
            Error_Message("ERROR in file: " + name + "\r" + Trim(patterns::Patterns_Error_Message.str()));
            continue;
        }
        for (int b = 0; b < std::min(count, Max_Isis_Banks); ++b) {
            if (l.nperfiles + 1 > Max_Profiles) {
                Error_Message(Limit_Text);
                break;
            }
            ++l.nperfiles;
            Slot(l.nperfiles) = std::move(banks[static_cast<std::size_t>(b)]);
            Slot(l.nperfiles).File_Name = path;
            // A refused bank has already returned its slot, and the next bank is tried in the same
            // place. Calling Recent for each accepted bank does no harm, as a name already first
            // in the list changes nothing.
            if (Register_Profile(name, "ERROR in file: ", name, directory, "DATA", "ISIS")) Recent(path);
        }
    }
    if (l.nperfiles > 0) patterns::Purge_Diffraction_Pattern(Slot(l.nperfiles), l.nperfiles <= 20 ? "RIETV" : "DATA");
    Set_Uniform(before);
}

void Open_Prf_File(std::string_view name)
{
    std::string file;
    if (!Single_Name(name, file)) return;
    Loaded_Profiles& l = Loaded();
    // The file is read into a new slot even when a profile file is already loaded, so the old
    // profile is still whole if the reading fails or the user declines to overwrite it.
    ++l.nperfiles;
    bool failed = true;
    std::string message(600, ' ');
    std::string warning;
    Read_Prf_File(file, Slot(l.nperfiles), Info_Slot(l.nperfiles), failed, message, true, &warning);
    if (failed) {
        Error_Message(text::Trimmed(message));
        Give_Back();
        return;
    }
    if (!warning.empty()) halvane::message_boxes::Warning_Message(warning);
    Diffraction_Pattern_Type& p = Slot(l.nperfiles);
    Show_Prf_Profile(p);
    Main_Plot_Type& plot = Main_Plot();
    if (plot.PRF_loaded) {
        // The recorded profile must lie before the slot just filled. Without this test a 0 would
        // index outside the arrays in the question and the copies below.
        if (l.ProfilePRFactive < 1 || l.ProfilePRFactive >= l.nperfiles) {
            // A bad file is a poor reason to end the session: refuse it and go on.
            Error_Message(file + "\rFault /pdrk_io_files/Open_Prf_File/37: a profile file is marked loaded, "
                                 "but none is recorded");
            Give_Back();
            return;
        }
        const std::string question = Cut("The main window contain a PRF profile:\r\r" +
                                             Trim(Info_Slot(l.ProfilePRFactive).File_Name.str()) +
                                             "\r\rDo you want overwrite this profile?",
                                         250);
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, question, "Warning");
        if (kit::Exit_State() == kit::Common_Yes) {
            // The new profile takes over the slot of the old one, so its number and the count stay
            // as they were.
            Copy_Profile_Data(p, Slot(l.ProfilePRFactive));
            Copy_Profile_Info(Info_Slot(l.nperfiles), Info_Slot(l.ProfilePRFactive));
        }
        // Reached for yes and no alike: after a yes the slot is only a copy's source, after a no
        // its content is dropped.
        Give_Back();
    }
    Recent(file);
    plot.PRF_loaded = true;
}

void Open_Raw_Data_File(std::string_view name)
{
    std::string file;
    if (!Single_Name(name, file)) return;
    Load_File_Dialog(res::Dialog_Raw_Efficiency);
    kit::WDialogPutRadioButton(Efficiency_Correction() ? res::Raw_Correct : res::Raw_Do_Not_Correct);
    Show_File_Dialog(res::Dialog_Raw_Efficiency);
    int chosen = 0;
    kit::WDialogGetRadioButton(res::Raw_Correct, chosen);
    kit::WDialogUnload(res::Dialog_Raw_Efficiency);
    // The choice is stored through the reference, so it applies to the reading below and presets
    // the dialog next time.
    Efficiency_Correction() = chosen == res::Raw_Correct;
    // The number of detectors follows from the file name: 70 for scan.h93, 20 for scan.9k5p, 50
    // for a name with neither. The match is case-sensitive.
    int detectors = 50;
    if (file.find(".h93") != std::string::npos) detectors = 70;
    if (file.find(".9k5p") != std::string::npos) detectors = 20;
    Loaded_Profiles& l = Loaded();
    const int before = l.nperfiles;
    bool failed = true;
    std::string message(600, ' '), warning;
    Read_Raw_Two_Axis_File(file, detectors, l.nperfiles, failed, message, &warning);
    if (failed) {
        Error_Message(text::Trimmed(message));
        l.nperfiles = before;
        return;
    }
    if (!warning.empty()) halvane::message_boxes::Warning_Message(warning);
    // One raw file may add several profiles, and each must be fitted into the present x-space.
    for (int k = before + 1; k <= l.nperfiles; ++k) {
        int status = -1;
        std::string refusal(200, ' ');
        Set_Profile_XSpace(Slot(k), Info_Slot(k), status, refusal);
        if (status != 0) {
            // One refusal gives up the whole file: the loop below returns every slot added since
            // before, including those already fitted.
            Error_Message(text::Trimmed(refusal));
            while (l.nperfiles > before) Give_Back();
            return;
        }
    }
}

void Add_Recent_File(std::string_view name)
{
    auto& files = Start_Config().Recent_Files;
    const std::string_view trimmed = text::Trimmed(name);
    int k = 0;
    for (int i = 0; i < 5; ++i)
        if (files[static_cast<std::size_t>(i)] == trimmed) k = i + 1;
    // Already first, so the list stays as it is.
    if (k == 1) return;
    if (k >= 2) {
        // A name found further down changes places with the first one: opening C in A, B, C, D, E
        // gives C, B, A, D, E.
        files[static_cast<std::size_t>(k - 1)] = files[0];
    } else {
        // Runs from the end so that each entry is copied before it is overwritten; the fifth drops
        // out: adding F to A, B, C, D, E gives F, A, B, C, D.
        for (int i = 4; i >= 1; --i) files[static_cast<std::size_t>(i)] = files[static_cast<std::size_t>(i - 1)];
    }
    // trimmed is a view of the caller's text. name must therefore not point into this list, whose
    // entries have moved by now.
    files[0] = trimmed;
}

namespace {

// With the user's other settings, not in whatever folder the program was started in; none
// without a settings directory.
std::string Recent_List_Path()
{
    const Start_Config_Type& c = Start_Config();
    // The empty path is the signal to both callers to do nothing, without a message.
    if (c.Settings_Directory.blank()) return {};
    // Whole: a name cut in a deep directory would be another file.
    return Trim(c.Settings_Directory.str()) + std::string(1, c.Separator) + Trim(c.Recent_List_File.str());
}

}  // namespace

void Read_Recent_Files()
{
    const std::string path = Recent_List_Path();
    // No list yet is a normal state and is passed over without a message.
    if (path.empty() || !File_Exists(path)) return;
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 0 || io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return;
    // Five names, and lines left out between them, lie well within this.
    std::vector<unsigned char> bytes(64 * 1024);
    std::size_t count = 0;
    io::Read_Bytes(unit, bytes, &count);
    io::Close_Unit(unit);
    // Cut to what was read before text is laid over it: text is a view of these bytes, so the
    // vector must not change while the names are taken.
    bytes.resize(count);
    // Told from bytes before any line is read: a list that is no text gives no name.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const std::string refusal = halvane::reading::Not_Text_Refusal(path, text); !refusal.empty()) {
        Error_Message("ERROR in file: " + path + "\r" + refusal);
        return;
    }
    // A line ends at a line feed, a carriage return and line feed, or a carriage return alone
    // (the list written on an old Mac); each name is taken whole.
    auto& entries = Start_Config().Recent_Files;
    std::size_t next = 0;
    int line_number = 0;
    bool unended = false;
    // Stops at the fifth name or at the end of the bytes. Entries for which the file has no line
    // keep the value they had.
    for (std::size_t at = 0; at < bytes.size() && next < entries.size();) {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        entries[next++] = std::string(text.substr(at, end - at));
        ++line_number;
        // True when the bytes ran out before a line end was found.
        unended = end == bytes.size();
        // For "a", CR, LF, "b", LF the first name ends at 1 and the next starts at 3, the pair
        // counting as one line end. At the end of the bytes the sum passes the size, which ends
        // the loop without looking at a byte beyond it.
        at = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    // unended can be true only after a name was stored, so next - 1 is a valid index here.
    if (unended && !text::Is_Blank(entries[next - 1]))
        halvane::message_boxes::Warning_Message(halvane::reading::Unended_Line_Warning(path, line_number));
}

void Write_Recent_Files()
{
    std::vector<std::string> lines;
    // Blank entries are written as well, one line for each place in the list, so every name comes
    // back in the place it had.
    for (const auto& entry : Start_Config().Recent_Files) lines.emplace_back(text::Trimmed(entry));
    if (const std::string path = Recent_List_Path(); !path.empty() && io::Write_Whole_File(path, lines) != 0)
        Error_Message("Unable to write the recent files list\n" + io::Write_Failure_Message(path));
}

}  // namespace bremtok::pendrake
