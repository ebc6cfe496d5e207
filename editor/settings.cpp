// The editor's settings file: read line by line by its five-letter keys, written whole.
#include "editor/settings.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "kit/kit.h"
#include "resources/lodsen/menu_30001.h"

namespace bremtok::editor {

namespace io = halvane::io;
namespace reading = halvane::reading;
namespace text = halvane::text;
namespace menu = resources::lodsen;

namespace {

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// A value's ends without blanks or carriage returns: a file saved with CR LF ends reads as one
// with LF ends, and the value written back reads the same.
std::string Trim_Value(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \r");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \r") - first + 1));
}

// A key's line that names it without its "=" (cut, or a key run on into a word) keeps the
// default, and says so: its text is no value.
bool Keyed_Line_Cut(std::string_view line) { return line.find('=') == std::string_view::npos; }

// The text after the first "=" (the whole line without one), left-adjusted.
std::string Value_Of(std::string_view line)
{
    return Trim_Value(line.substr(line.find('=') + 1));
}

void Take_Tool(User_Tool& tool, std::string_view line)
{
    const std::size_t eq = line.find('=');
    const std::size_t label_at = line.find("Text=");
    if (label_at == std::string_view::npos) {
        tool.command_line = Trim_Value(line.substr(eq + 1));
        tool.label = Trim_Value(Cut(tool.command_line, Tool_Label_Length));
        return;
    }
    // A "Text=" before the first other "=" leaves no command.
    tool.command_line = label_at > eq ? Trim_Value(line.substr(eq + 1, label_at - eq - 1)) : "";
    tool.label = Trim_Value(Cut(Trim_Value(line.substr(label_at + 5)), Tool_Label_Length));
}

// One left-adjusted line of the file (number n); false when the tools are full and reading stops.
bool Take_Line(Editor_Settings& s, const std::string& line, int n)
{
    const std::string_view key = std::string_view(line).substr(0, std::min<std::size_t>(5, line.size()));
    std::string* value = key == "Edito"   ? &s.editor
                         : key == "Bremt" ? &s.bremtok
                         : key == "Brows" ? &s.browser
                         : key == "LastD" ? &s.last_directory
                                          : nullptr;
    if (value && Keyed_Line_Cut(line)) {
        s.notes.push_back(reading::Where(s.file_read, n) + ": \"" + Trim_Value(line) + "\" has no \"=\" and no value: the line is not read");
    } else if (value) {
        *value = Value_Of(line);
    } else if (key == "Tools" && line.find('=') != std::string::npos) {
        if (++s.tool_count > Max_Tools) {
            s.tool_count = Max_Tools;
            return false;
        }
        Take_Tool(s.tools[static_cast<std::size_t>(s.tool_count - 1)], line);
    }
    return true;
}

}  // namespace

Editor_Settings& Settings()
{
    static Editor_Settings s;
    return s;
}

std::string Settings_File_Path(const Editor_Settings& s, std::string_view home)
{
    const std::string sep(1, s.separator);
    if (s.os_tag == "WIND")
        return s.suite_directory.empty() ? "lodsen.set" : Trim(s.suite_directory) + sep + "lodsen.set";
    if (text::Is_Blank(home)) return {};
    return Trim(home) + sep + ".bks" + sep + "lodsen.set";
}

bool Read_Settings_File(Editor_Settings& s, const std::string& file)
{
    s.editor.clear();
    s.bremtok.clear();
    s.browser.clear();
    s.last_directory.clear();
    s.tool_count = 0;
    s.tools = {};
    s.notes.clear();
    s.warning.clear();
    s.file_read = file;
    reading::Text_File text;
    if (!reading::Read_Settings_Text(file, text, s.notes)) {
        if (!s.notes.empty()) return true;  // there, but refused: its note tells why
        // No file yet (the first start): the values of a missing file.
        s.bremtok = s.os_tag == "WIND" ? "wbrk2k" : "brk2k";
        return false;
    }
    for (std::size_t k = 0; k < text.lines.size(); ++k) {
        // Whole lines: the writer writes every value whole, and a deep last directory must read back.
        const std::string line = text::Adjust_Left(text.lines[k]);
        if (line.empty() || line[0] == '!' || line[0] == ' ') continue;
        if (!Take_Line(s, line, static_cast<int>(k) + 1)) break;
    }
    // A last line without its line end is read as written; a cut there would not show.
    if (text.unended && s.notes.size() == 0) s.warning = reading::Unended_Line_Warning(text.name, static_cast<int>(text.lines.size()));
    return true;
}

std::string Settings_Notes(const Editor_Settings& s) { return reading::Defaults_Kept_Text(s.notes, s.warning); }

std::vector<std::string> Settings_Lines(const Editor_Settings& s)
{
    std::vector<std::string> lines = {"! External ASCII Editor for Lodsen", "  Editor = " + Trim(s.editor), " ",
                                      "! Executable Bremtok program", "  Bremtok = " + Trim(s.bremtok), " "};
    if (s.os_tag != "WIND")
        lines.insert(lines.end(), {"! Browser for Linux version", "  Browser = " + Trim(s.browser), " "});
    lines.insert(lines.end(), {"! Last Directory Worked", "  LastDirectory = " + Trim(s.last_directory), " ",
                               "! External Programs"});
    for (int k = 0; k < s.tool_count; ++k) {
        const User_Tool& t = s.tools[static_cast<std::size_t>(k)];
        lines.push_back("  Tools Defined = " + Trim(t.command_line) + " Text= " + Trim(t.label));
    }
    lines.emplace_back(" ");
    return lines;
}

void Read_Editor_Settings(Editor_Settings& s)
{
    std::string suite, home;
    if (!kit::IOsVariable("BREMTOK", suite)) suite.clear();
    if (!kit::IOsVariable("HOME", home)) home.clear();
    s.suite_directory = Trim(suite);
    s.os_tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    s.separator = kit::Path_Separator();
    s.file = Settings_File_Path(s, home);
    Read_Settings_File(s, s.file);
    const std::string sep(1, s.separator);
    s.manual_directory = s.suite_directory + sep + "lodsen_htman" + sep;
}

std::string Write_Editor_Settings(Editor_Settings& s)
{
    if (s.file.empty()) return "HOME is not set: the settings file lodsen.set is not written";
    if (s.os_tag != "WIND") {
        const std::size_t cut = s.file.rfind(s.separator);
        const std::string folder = s.file.substr(0, cut);
        if (!kit::IOsDirMake(folder)) return "The folder " + folder + " cannot be made";
    }
    if (text::Is_Blank(s.bremtok)) s.bremtok = "wbrk2k";
    std::string cwd;
    kit::IOsDirName(cwd);
    s.last_directory = Trim(cwd);
    if (io::Write_Whole_File(s.file, Settings_Lines(s)) != 0) return "The settings file " + s.file + " cannot be written";
    return {};
}

void Build_Tools_Menu(Editor_Settings& s)
{
    // The kit's pop-ups carry no command, so the submenu is greyed through its one item.
    if (s.tool_count == 0) {
        kit::WMenuSetState(menu::Menu_Tool_Empty, kit::Item_Enabled, 0);
        return;
    }
    s.tools[0].command = First_Tool_Command;
    kit::WMenuSetString(First_Tool_Command, s.tools[0].label);
    for (int k = 2; k <= s.tool_count; ++k) {
        User_Tool& t = s.tools[static_cast<std::size_t>(k - 1)];
        t.command = 40143 + k;
        kit::WMenuItemInsert(First_Tool_Command, t.command, t.label);
    }
}

}  // namespace bremtok::editor
