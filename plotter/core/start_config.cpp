// Pendrake's start-up configuration: the defaults of each system and the directories it reads
// from the launcher's, its own and the refinement GUI's files.
#include "plotter/core/start_config.h"

#include <filesystem>
#include <string>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;

Start_Config_Type& Start_Config()
{
    // Built on the first call and shared by every caller for the rest of the run; changes made
    // through the reference are seen everywhere.
    static Start_Config_Type config;
    return config;
}

namespace {

// One system's column of defaults. The desktop's own opener stands where a named program is
// missing on a Linux desktop today; suite programs carry the names they are built under.
struct System_Defaults {
    // The columns below fill these fields by position, so a field added, removed or moved here
    // needs the same change in each of them.
    const char* tag;
    char separator;
    const char *editor, *file_manager, *browser, *pdf_reader, *compression, *terminal, *prefix;
    const char *refinement_gui, *control_editor, *viewer_3d, *bond_valence_gui, *irreps_gui, *fourier_gui;
    const char *dicvol, *propagation_search, *treor, *numor_retrieval, *ito, *pdf_program;
};

// A blank entry, such as the PDF reader here, means that the system has no default program for
// that field.
constexpr System_Defaults Windows_Defaults = {
    "WIND", '\\', "notepad.exe", "explorer.exe", "C:\\Program Files\\Internet Explorer\\iexplore.exe", "", "7zFM",
    "cmd.exe", "cmd /t:0e /c", "wbrk2k.exe", "lodsen.exe", "vistrom.exe", "glinkval.exe", "gmodegen.exe",
    "quenmap.exe", "wdicvol06.exe", "propfind.exe", "wtreor90.exe", "Pullscan", "wito15.exe", "Pairdist"};
constexpr System_Defaults Linux_Defaults = {
    "LINU", '/', "gedit", "xdg-open", "firefox", "xdg-open", "gzip", "xterm", "xterm -e", "wbrk2k", "Lodsen",
    "Vistrom", "glinkval", "gmodegen", "Quenmap", "dicvol06", "Propfind", "treor90", "Pullscan", "ito15", "Pairdist"};
constexpr System_Defaults Mac_Defaults = {
    "MACO", '/', "bbedit", "open .", "open -a firefox", "open -a acroread", "", "xterm", "xterm -e", "wbrk2k",
    "Lodsen", "Vistrom", "glinkval", "gmodegen", "Quenmap", "dicvol06", "Propfind", "treor90", "Pullscan", "ito15",
    "Pairdist"};

// Copies one column into the configuration. The CIF and PostScript viewers have no column and are
// blanked on each system.
void Apply(Start_Config_Type& c, const System_Defaults& d)
{
    c.OS_Tag = d.tag;
    c.Separator = d.separator;
    c.Line_End = "\r\n";
    c.Editor = d.editor;
    c.File_Manager = d.file_manager;
    c.Browser = d.browser;
    c.PDF_Reader = d.pdf_reader;
    c.CIF_Viewer = "";
    c.PS_Viewer = "";
    c.Compression = d.compression;
    c.Terminal = d.terminal;
    c.Prefix = d.prefix;
    c.Refinement_GUI = d.refinement_gui;
    c.Control_Editor = d.control_editor;
    c.Viewer_3D = d.viewer_3d;
    c.Bond_Valence_GUI = d.bond_valence_gui;
    c.Irreps_GUI = d.irreps_gui;
    c.Fourier_GUI = d.fourier_gui;
    c.Dicvol = d.dicvol;
    c.Propagation_Search = d.propagation_search;
    c.Treor = d.treor;
    c.Numor_Retrieval = d.numor_retrieval;
    c.Ito = d.ito;
    c.Pdf_Program = d.pdf_program;
}

// Being noreturn matters to Configure_For_System, which goes on without an else after its checks
// and relies on not coming back from here.
[[noreturn]] void Stop_With(std::string_view fault)
{
    halvane::message_boxes::Error_Message(fault);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

// Fixed texts may carry trailing blanks, so the path is trimmed before the test. A blank path is
// no directory, and a file system error counts as no directory instead of throwing.
bool Is_Directory(std::string_view path)
{
    std::error_code ec;
    return !text::Is_Blank(path) && std::filesystem::is_directory(std::string(text::Trimmed(path)), ec);
}

bool File_Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string Cut(const std::string& line, std::size_t length) { return line.substr(0, std::min(line.size(), length)); }

// A blank directory leaves the working directory as it is.
void Change_Directory(std::string_view directory)
{
    if (!text::Is_Blank(directory)) kit::IOsDirChange(text::Trimmed(directory));
}

}  // namespace

// Must run before Init_Directories, which needs the separator and the system tag set here. The
// start directory is taken from the working directory at this moment, before Init_Directories may
// change it.
void Configure_For_System(int os_code)
{
    Start_Config_Type& c = Start_Config();
    c.Program_Name = "Pendrake-2006";
    c.Version_Text = "Version: 0.50";
    c.Date_Text = "June 2013";
    c.Subtitle_1 = "a Powder Diffraction graphic tool";
    c.Subtitle_2 = "for Windows, Linux and MacOS";
    c.Web_Site = "https://bremtok.org";
    c.Download_Page = "https://bremtok.org/download";
    c.Window_Width = 800;
    c.Window_Height = 500;
    // Three components packed in one integer: 130 from bit 16 up, 200 in bits 8 to 15 and 130 in
    // the low eight bits, which makes 8571010.
    c.Colour_1 = (130 << 16) | (200 << 8) | 130;
    c.Colour_2 = 255;
    c.Recent_List = true;
    if (os_code == kit::Os_Linux)
        Apply(c, Linux_Defaults);
    else if (os_code == kit::Os_Mac)
        Apply(c, Mac_Defaults);
    else if (os_code == kit::Os_Windows)
        Apply(c, Windows_Defaults);
    else {
        c.OS_Tag = "UNKN";
        Stop_With("Fault: Unknown Operating System ");
    }
    c.Clipboard_Dialog_Open = false;
    c.Start_Directory = "";
    std::string here;
    kit::IOsDirName(here);
    c.Start_Directory = here;
    const std::string& version = c.Version_Text.str();
    // The preferences file is named after the digit before the last point and the two characters
    // after it: "Version: 0.50" gives "pdrk050.set". A change of the version text thus changes the
    // file's name. A point in first place is refused because point - 1 would wrap round.
    const std::size_t point = version.rfind('.');
    if (point == std::string::npos || point == 0) Stop_With("Fault: /pdrk_initialize/init_configure/03 bad setfilename");
    c.Preferences_File = "pdrk" + version.substr(point - 1, 1) + version.substr(point + 1, 2) + ".set";
    c.Recent_List_File = "pendrake.mlf";
    // "-" marks an empty slot; Update_Recent_Files_Menu tests for exactly this text.
    for (auto& f : c.Recent_Files) f = "-";
}

void init_configure() { Configure_For_System(kit::Info_Op_System()); }

// Finds the suite directory, then the settings directory, then reads the files kept in the latter.
// It may change the process's working directory on the way.
void Init_Directories()
{
    Start_Config_Type& c = Start_Config();
    const std::string sep(1, c.Separator);
    // A suite directory that is already set and exists is kept; otherwise the BREMTOK variable is
    // tried, and a value that names no directory is blanked.
    if (!Is_Directory(c.Suite_Directory)) {
        std::string value;
        c.Suite_Directory = kit::IOsVariable("BREMTOK", value) ? value : "";
        if (!Is_Directory(c.Suite_Directory)) c.Suite_Directory = "";
    }
    // On Windows the settings share the suite directory; elsewhere they go to .bks under HOME,
    // which is created when it is not there.
    if (c.OS_Tag == "WIND") {
        c.Settings_Directory = c.Suite_Directory;
    } else {
        std::string home;
        if (kit::IOsVariable("HOME", home) && !text::Is_Blank(home)) {
            const std::string bks = std::string(text::Trimmed(home)) + sep + ".bks";
            if (!Is_Directory(bks)) kit::IOsDirMake(bks);
            c.Settings_Directory = bks;
        } else {
            // Without a home there is no per-user directory; the root is no place for settings.
            c.Settings_Directory = "";
            halvane::message_boxes::Error_Message("HOME is not set: no settings directory is used");
        }
    }
    // Cleared before the early returns below, so a missing directory or an unreadable file leaves
    // blanks and no old values.
    c.Last_Directory = "";
    c.Last_Control_File = "";
    c.Refinement_Path = "";
    // Without a suite directory none of the files below is read, even when a settings directory
    // was found.
    if (c.Suite_Directory.blank()) return;
    for (auto* d : {&c.Suite_Directory, &c.Settings_Directory}) {
        // One trailing separator is dropped because the settings path gets its own below:
        // "D:\suite\" becomes "D:\suite" and then "D:\suite\" again, not a doubled one.
        const std::string_view t = d->trimmed();
        if (!t.empty() && t.back() == c.Separator) *d = t.substr(0, t.size() - 1);
    }
    if (c.Settings_Directory.blank()) return;
    const std::string settings = std::string(c.Settings_Directory.trimmed()) + sep;
    // Each file told from bytes before a line is taken; one of no text, or unreadable, is said
    // and gives nothing; a last line without its line end is taken with the layer's warning.
    const auto read = [](const std::string& path, halvane::reading::Text_File& f) {
        if (const std::string why = halvane::reading::Read_Text_File(path, f); !why.empty()) {
            halvane::message_boxes::Error_Message(why);
            return false;
        }
        if (f.unended && !text::Is_Blank(f.lines.back()))
            halvane::message_boxes::Warning_Message(halvane::reading::Unended_Line_Warning(path, static_cast<int>(f.lines.size())));
        return true;
    };
    halvane::reading::Text_File f;
    // The launcher's file comes first: pendrake.dir, which Shut_Down writes, is looked at when
    // there is no tvk.set. A file that exists but cannot be read ends the whole routine,
    // bremtok.dir included.
    if (const std::string tvk = settings + "tvk.set"; File_Exists(tvk)) {
        if (!read(tvk, f)) return;
        // Lines whole: the launcher writes its working directory whole, and a deep one must read back.
        for (const std::string& record : f.lines) {
            const std::string line = text::Adjust_Left(record);
            if (text::Is_Blank(line) || line[0] == '!') continue;
            // The key is matched on its first five letters in any case, so "LastDir = /data/run"
            // gives "/data/run". The first matching line ends the search; blank lines and those
            // starting with "!" are passed over.
            if (halvane::strings::U_Case(Cut(line, 5)) != "LASTD") continue;
            const std::size_t eq = line.find('=');
            c.Last_Directory = text::Trimmed(text::Adjust_Left(eq == std::string::npos ? line : line.substr(eq + 1)));
            Change_Directory(c.Last_Directory);
            break;
        }
    } else if (const std::string dir = settings + "pendrake.dir"; File_Exists(dir)) {
        if (!read(dir, f)) return;
        if (!f.lines.empty()) {
            c.Last_Directory = text::Trimmed(f.lines[0]);
            Change_Directory(c.Last_Directory);
        }
    }
    if (const std::string last = settings + "bremtok.dir"; File_Exists(last)) {
        if (!read(last, f)) return;
        // The first line is a directory and the second a control file. A second line with a
        // separator in it is taken as a whole path; otherwise the two are joined with nothing
        // between, so "/data/" and "a.pcr" give "/data/a.pcr" and the first line has to end in its
        // separator.
        const std::string first = f.lines.size() >= 1 ? f.lines[0] : std::string();
        const std::string second = f.lines.size() >= 2 ? f.lines[1] : std::string();
        // The refinement program writes its code whole, a full path of any depth among them.
        if (f.lines.size() < 2 || text::Is_Blank(second))
            c.Last_Control_File = "";
        else if (second.find(c.Separator) != std::string::npos)
            c.Last_Control_File = text::Trimmed(second);
        else  // blanks before a name are no part of a path
            c.Last_Control_File = std::string(text::Trimmed(text::Adjust_Left(first))) +
                                  std::string(text::Trimmed(text::Adjust_Left(second)));
    }
}

// Slot i fills the command of the same index, numbered from 1. An empty slot is shown but
// disabled, which keeps its "-" from being opened as a file name. Call it again after the list
// changes.
void Update_Recent_Files_Menu()
{
    const Start_Config_Type& c = Start_Config();
    for (int i = 0; i < 5; ++i) {
        const int command = res::Cmd_Recent_File[i];
        const std::string number = std::to_string(i + 1) + ". ";
        if (c.Recent_Files[i] == "-") {
            kit::WMenuSetString(command, number + "<Empty>");
            kit::WMenuSetState(command, kit::Item_Enabled, 0);
        } else {
            kit::WMenuSetString(command, number + std::string(text::Trimmed(c.Recent_Files[i])));
            kit::WMenuSetState(command, kit::Item_Enabled, 1);
        }
    }
}

}  // namespace bremtok::pendrake
