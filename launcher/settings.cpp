// The launcher's settings file: defaults by system, the reading rules and the writer.
#include "launcher/settings.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace io = halvane::io;
namespace reading = halvane::reading;

namespace {

// A text without its leading and trailing blanks.
std::string Stripped(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

// The trim comes after the cut, which may end on a blank: "My tool" cut to 3 is "My " and becomes
// "My".
std::string Cut(std::string s, std::size_t length)
{
    if (s.size() > length) s.resize(length);
    return std::string(text::Trimmed(s));
}

// An empty text stays empty. A separator added to it would name the root directory on Linux, where
// an empty Suite_Dir gives relative names.
std::string With_Separator(std::string s, char separator)
{
    if (!s.empty() && s.back() != separator) s += separator;
    return s;
}

// HOME, or nullopt when it is unset or blank: then there is no folder for the file.
std::optional<std::string> Home()
{
    std::string home;
    if (!kit::IOsVariable("HOME", home) || text::Is_Blank(home)) return std::nullopt;
    return home;
}

// For "Tools Defined = ed -n Text= My editor" the first "=" ends the key, the command is "ed -n"
// and the label "My editor". Without "Text=" the whole value serves as both command and label.
void Add_Tool(Launcher_State& state, std::string_view line)
{
    const std::size_t equal = line.find('=');
    // A tool beyond Max_Tools is dropped without a note. The count rises only after this test, so
    // Tool_Count is both the number of tools held and the index of the next free place.
    if (state.Tool_Count >= Max_Tools || equal == std::string_view::npos) return;
    Tool_Type& tool = state.Tools[static_cast<std::size_t>(state.Tool_Count++)];
    const std::string_view after = line.substr(equal + 1);
    // The command whole: one cut to a length would start another program. The label is the
    // menu's text, and holds to its length.
    const std::size_t label = after.find("Text=");
    tool.Tool_Command = Stripped(label == std::string_view::npos ? after : after.substr(0, label));
    tool.Tool_Label = Cut(Stripped(label == std::string_view::npos ? after : after.substr(label + 5)), Tool_Label_Length);
}

}  // namespace

// Comes before Set_Defaults and Settings_File_Name, which choose by the tag and build paths with
// the separator. A system that is neither Windows nor Linux is tagged "MACO".
void Set_System(Launcher_State& state, int os_code, char separator)
{
    state.Os_Tag = os_code == kit::Os_Windows ? "WIND" : os_code == kit::Os_Linux ? "LINU" : "MACO";
    state.Path_Sep = separator;
}

// Puts back the settings a file may change, except Working_Dir, which is left alone. It has to run
// before the file is read: flags absent from the file, and an empty Prefix, Behaviour or Browser,
// keep what is set here.
void Set_Defaults(Launcher_State& state, std::string_view bremtok)
{
    const char sep = state.Path_Sep;
    state.Suite_Dir = With_Separator(Stripped(bremtok), sep);
    state.Dim_File = state.Suite_Dir + "bremtok.dim";
    state.Editor = state.VESTA = state.PDFViewer = state.PSViewer = state.Last_Directory = "";
    state.Refinement_Program = "wbrk2k";
    state.Behaviour = "Expose";
    // Stands for Windows only; the two other branches below replace it.
    state.Prefix = "cmd /t:0e /c";
    state.Run_Fourier = state.Run_Pendrake_2006 = state.Run_Pendrake = state.Run_Vistrom = state.Run_VESTA =
        state.Use_Console_Refinement = false;
    // Emptied here because Add_Tool appends: a second load would otherwise add its tools after
    // those of the first.
    state.Tool_Count = 0;
    state.Tools = {};
    state.Terminal = state.File_Manager = "";
    // Editor stays blank on Windows and Linux, which makes Edit_File open the launcher's own
    // window. In the last branch Terminal and File_Manager stay empty.
    if (state.Os_Tag == "WIND") {
        state.Browser = "C:\\Program Files (x86)\\Mozilla Firefox\\firefox.exe";
        state.Terminal = "cmd.exe";
        state.File_Manager = "explorer.exe";
    } else if (state.Os_Tag == "LINU") {
        state.Browser = "firefox";
        state.Prefix = "xterm -geometry 140 -bg black -fg green -e";
        state.Terminal = "xterm";
        // The desktop's opener: it shows a directory in the user's file manager.
        state.File_Manager = "xdg-open";
    } else {
        state.Editor = "open -e";
        state.Browser = "open";
        state.Prefix = "xterm -geometry 140 -bg white -fg black -e";
    }
    // With BREMTOK as /opt/bremtok on Linux this is "/opt/bremtok/Html/". Suite_Dir already ends
    // in its separator, so none is added between.
    state.Help_Dir = state.Suite_Dir + (state.Os_Tag == "WIND" ? "Help" : "Html") + sep;
    state.Docs_Dir = state.Suite_Dir + "Docs" + sep;
    state.Web_Site = "https://www.bremtok.org/";
    state.Calculator_Site = "https://keltamc.bremtok.org/";
}

// The home folder matters only off Windows: "/home/u" gives "/home/u/.bks/tvk.set". Without one
// the result is nullopt, which Load_Settings turns into an empty name and Save_Settings into an
// error box.
std::optional<std::string> Settings_File_Name(const Launcher_State& state, const std::optional<std::string>& home)
{
    std::string name;
    if (state.Os_Tag == "WIND") {
        name = state.Suite_Dir + "tvk.set";
    } else {
        if (!home) return std::nullopt;
        name = *home + state.Path_Sep + ".bks" + state.Path_Sep + "tvk.set";
    }
    return name;
}

// Returns an empty text when the line was read or passed over, else the reason it was not read.
// Blank lines, lines beginning with "!" and unknown keys pass without a note.
std::string Apply_Settings_Line(Launcher_State& state, std::string_view whole)
{
    // The whole line: the writer writes every value whole, a deep last directory among them.
    const std::string line = Stripped(whole);
    if (line.empty() || line[0] == '!') return {};
    // Five characters, case kept, decide the key: "Browser" is found as "Brows" and "r_p2006" as
    // "r_p20". A shorter line gives a shorter key and matches nothing.
    const std::string_view key = std::string_view(line).substr(0, 5);
    const std::size_t equal = line.find('=');
    // A key of a value without its "=" (a line cut, or a key run on into a word) holds no value:
    // the one before it stays.
    static constexpr std::string_view Valued[] = {"Prefi", "Behav", "Brows", "Edito", "VESTA", "PDFVi", "PSVie", "LastD", "Tools"};
    // The r_ flags are not in the list, since they stand without "=".
    if (equal == std::string::npos && std::find(std::begin(Valued), std::end(Valued), key) != std::end(Valued))
        return "\"" + line + "\" has no \"=\" and no value: the line is not read";
    // Only the first "=" divides, so a value may hold others.
    const std::string value = equal == std::string::npos ? std::string() : Stripped(std::string_view(line).substr(equal + 1));
    // A flag line can only turn its flag on. Turning one off means leaving its line out, as
    // Settings_Lines does, and relying on the false from Set_Defaults.
    if (key == "r_fou") state.Run_Fourier = true;
    else if (key == "r_p20") state.Run_Pendrake_2006 = true;
    else if (key == "r_pdk") state.Run_Pendrake = true;
    else if (key == "r_vsr") state.Run_Vistrom = true;
    else if (key == "r_ves") state.Run_VESTA = true;
    else if (key == "r_brk") {
        // The two fields change together: the flag is what Settings_Lines writes back, and
        // Refinement_Program is the name of the program to run.
        state.Use_Console_Refinement = true;
        state.Refinement_Program = "brk2k";
    } else if (key == "Prefi") {
        // An empty value keeps the default here, as for Behaviour and Browser. Editor, VESTA and
        // the two viewers do take an empty value, because blank is a setting of its own there.
        if (!value.empty()) state.Prefix = value;
    } else if (key == "Behav") {
        if (!value.empty()) state.Behaviour = Cut(value, Behaviour_Length);
    } else if (key == "Brows") {
        if (!value.empty()) state.Browser = value;
    } else if (key == "Edito") state.Editor = value;
    else if (key == "VESTA") state.VESTA = value;
    else if (key == "PDFVi") state.PDFViewer = value;
    else if (key == "PSVie") state.PSViewer = value;
    else if (key == "LastD") {
        state.Last_Directory = value;
        // A directory given here becomes the working directory too, with its final separator. An
        // empty value clears Last_Directory and leaves Working_Dir alone. The process's own
        // directory does not move here.
        if (!value.empty()) state.Working_Dir = state.Last_Directory = With_Separator(value, state.Path_Sep);
    } else if (key == "Tools") Add_Tool(state, line);
    return {};
}

// A line that is not read does not stop those after it. Lines are counted from 1 in the notes.
// When a key comes twice the later line wins, except for Tools, where each line adds a tool.
void Apply_Settings_Lines(Launcher_State& state, std::span<const std::string> lines, std::string_view file)
{
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (const std::string why = Apply_Settings_Line(state, lines[k]); !why.empty())
            state.Settings_Notes.push_back(reading::Where(file, static_cast<int>(k) + 1) + ": " + why);
}

void Read_Settings_File(Launcher_State& state, const std::string& file)
{
    // Notes and warning are emptied first, so that they speak of this reading alone. When the text
    // cannot be read, the function returns with the settings as they were.
    state.Settings_Notes.clear();
    state.Settings_Warning.clear();
    reading::Text_File text;
    if (!reading::Read_Settings_Text(file, text, state.Settings_Notes)) return;
    Apply_Settings_Lines(state, text.lines, text.name);
    // The warning about an unended last line is given only when there are no notes. The line
    // itself has been applied by then.
    if (text.unended && state.Settings_Notes.empty())
        state.Settings_Warning = reading::Unended_Line_Warning(text.name, static_cast<int>(text.lines.size()));
}

std::string Settings_Notes(const Launcher_State& state)
{
    return reading::Defaults_Kept_Text(state.Settings_Notes, state.Settings_Warning);
}

// The counterpart of Apply_Settings_Line: each key written here must begin with the five
// characters looked for there, so a new setting needs a change in both. Flag lines may carry a "!"
// remark because only their key is compared; on a line with a value the remark would be read as
// part of it.
std::vector<std::string> Settings_Lines(const Launcher_State& state, std::string_view current_directory)
{
    std::vector<std::string> lines = {"! Behaviour of programs after running Bremtok from the Toolbar"};
    const std::pair<bool, const char*> flags[] = {
        {state.Run_Fourier, "r_fourier     !Run Fourier after Bremtok"},
        {state.Run_Vistrom, "r_vsr         !Run Vistrom after Bremtok"},
        {state.Run_Pendrake, "r_pdk         !Run Pendrake after Bremtok"},
        {state.Run_Pendrake_2006, "r_p2006       !Run Pendrake -2006 after Bremtok"},
        {state.Run_VESTA, "r_vesta       !Run VESTA after Bremtok"},
        {state.Use_Console_Refinement, "r_brk2k        !Run brk2k (Bremtok console) instead of wbrk2k"},
    };
    for (const auto& [on, line] : flags)
        if (on) lines.emplace_back(line);
    lines.emplace_back(" ");
    const std::pair<const char*, std::string> groups[] = {
        {"! External ASCII Editor for the Toolbar", "  Editor = " + Stripped(state.Editor)},
        {"! Executable VESTA program", "  VESTA = " + Stripped(state.VESTA)},
        {"! Browser program version", "  Browser = " + Stripped(state.Browser)},
        {"! PDF Viewer program", "  PDFViewer = " + Stripped(state.PDFViewer)},
        {"! PS Viewer program version", "  PSViewer = " + Stripped(state.PSViewer)},
        {"! Behaviour of the toolbar (Always on Top - onTop, or Expose)", "  Behaviour = " + Stripped(state.Behaviour)},
        {"! Prefix for launching console programs", "  Prefix = " + Stripped(state.Prefix)},
    };
    // The closing line of one blank is for the eye; the reader passes over it.
    auto group = [&](std::string_view comment, std::span<const std::string> values) {
        lines.emplace_back(comment);
        lines.insert(lines.end(), values.begin(), values.end());
        lines.emplace_back(" ");
    };
    for (const auto& [comment, value] : groups) group(comment, std::span(&value, 1));
    if (state.Tool_Count > 0) {
        std::vector<std::string> tools;
        // The limit keeps the loop inside the table should the count ever exceed it.
        for (int t = 0; t < std::min(state.Tool_Count, Max_Tools); ++t) {
            const Tool_Type& tool = state.Tools[static_cast<std::size_t>(t)];
            tools.push_back("  Tools Defined = " + std::string(text::Trimmed(tool.Tool_Command)) + " Text= " +
                            std::string(text::Trimmed(tool.Tool_Label)));
        }
        group("! External Programs", tools);
    }
    // Taken from the argument, not from the state's Last_Directory.
    const std::string last = "  LastDirectory = " + Stripped(current_directory);
    group("! Last Working Directory", std::span(&last, 1));
    return lines;
}

// Each step needs the one before: the defaults use the tag and the separator, the file's name uses
// Suite_Dir from the defaults, and the file is read last so that its values replace the defaults.
void Load_Settings(Launcher_State& state)
{
    Set_System(state, kit::Info_Op_System(), kit::Path_Separator());
    std::string bremtok;
    kit::IOsVariable("BREMTOK", bremtok);
    Set_Defaults(state, bremtok);
    state.Settings_File = Settings_File_Name(state, Home()).value_or("");
    Read_Settings_File(state, state.Settings_File);
}

void Save_Settings(Launcher_State& state, std::string_view message_switch)
{
    // The name is worked out anew at each save. Without a home folder off Windows nothing is
    // written, and Settings_File keeps its earlier value.
    const std::optional<std::string> home = Home();
    const auto name = Settings_File_Name(state, home);
    if (!name) {
        halvane::message_boxes::Error_Message("The settings are not saved: HOME is not set, so there is no folder for tvk.set");
        return;
    }
    state.Settings_File = *name;
    // The home value is present here, since off Windows a name exists only when it is. The folder
    // is made if it is not there yet; on Windows the file lies in the suite's own folder.
    if (state.Os_Tag != "WIND") {
        if (kit::IOsDirCount(*home, ".bks", kit::Dir_Directories) == 0) kit::IOsDirMake(*home + state.Path_Sep + ".bks");
    }
    // What is saved as the last directory is where the process stands now, not the state's
    // Working_Dir. The state's Last_Directory is set before the write, so it changes even when the
    // write fails.
    std::string current;
    kit::IOsDirName(current);
    state.Last_Directory = Stripped(current);
    if (io::Write_Whole_File(state.Settings_File, Settings_Lines(state, current)) != 0) {
        halvane::message_boxes::Error_Message("The settings file " + state.Settings_File + " could not be written");
        return;
    }
    // The first ten characters decide, so "dialog_box" with anything after it also shows the box,
    // while a shorter switch saves quietly. The error boxes above appear whatever the switch.
    if (message_switch.substr(0, std::min<std::size_t>(10, message_switch.size())) == "dialog_box")
        halvane::message_boxes::Info_Message(" Preferences have been saved in " + state.Settings_File + " setting file");
}

}  // namespace bremtok::launcher
