// Latview's settings file and command line.
#include "recipview/settings.h"

#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "recipview/latview_state.h"

namespace bremtok::latview {

namespace {

namespace text = halvane::text;
namespace reading = halvane::reading;

// Keeps the last working directory between runs and moves the process into it. Read_Settings finds
// out the system, separator and start directory, then reads the file and enters the directories it
// names; Write_Settings stores the current directory and returns to the start one.
// Read_Command_Line splits its argument at the separator that Read_Settings has set. Results are
// kept in the shared run state, and the working directory of the process changes along the way.
std::string Variable(std::string_view name)
{
    std::string value;
    if (!kit::IOsVariable(name, value)) return {};
    return std::string(text::Trimmed(value));
}

std::string Working_Directory()
{
    std::string dir;
    kit::IOsDirName(dir);
    return std::string(text::Trimmed(dir));
}

}  // namespace

// Relies on OS_Tag, Path_Separator and Suite_Directory in the run state, so these must be set
// first. The two spellings used on Windows normally reach the same file, as file names there
// ignore letter case.
std::string Settings_File_Name(bool writing)
{
    const Run_State& r = Run();
    const std::string sep(1, r.Path_Separator);
    if (r.OS_Tag == "WIND") {
        const std::string name = writing ? "latv.set" : "LatV.set";
        const std::string dir = text::Is_Blank(r.Suite_Directory) ? Working_Directory() : std::string(text::Trimmed(r.Suite_Directory));
        return dir + sep + name;
    }
    const std::string home = Variable("HOME");
    if (home.empty()) return {};
    return home + sep + ".bks" + sep + "latv.set";
}

std::vector<std::string> Last_Directories(std::span<const std::string> lines, std::string_view file, std::vector<std::string>* notes)
{
    std::vector<std::string> values;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string line = text::Adjust_Left(lines[k]);
        if (line.empty() || line[0] == '!' || line[0] == ' ') continue;
        if (halvane::strings::L_Case(line.substr(0, 5)) != "lastd") continue;
        // The first "=" ends the key, so a directory name may itself contain one: "LastDirectory =
        // /data/a=b" yields "/data/a=b". Nothing behind the sign yields an empty value, which is
        // still added to the list.
        const std::size_t equal = line.find('=');
        // A key without its "=" (a line cut, or run on into a word) holds no value.
        if (equal == std::string::npos) {
            if (notes)
                notes->push_back(reading::Where(file, static_cast<int>(k) + 1) + ": \"" + std::string(text::Trimmed(line)) +
                                 "\" has no \"=\" and no value: the line is not read");
            continue;
        }
        values.push_back(std::string(text::Trimmed(text::Adjust_Left(line.substr(equal + 1)))));
    }
    return values;
}

void Read_Settings_File(const std::string& path)
{
    Run_State& r = Run();
    r.Settings_Notes.clear();
    r.Settings_Warning.clear();
    reading::Text_File file;
    if (!reading::Read_Settings_Text(path, file, r.Settings_Notes)) return;
    // Directories are entered in file order, so the last one counts, and a relative name is taken
    // from the directory entered before it. An empty value clears Last_Directory but leaves the
    // working directory where it is.
    for (const std::string& value : Last_Directories(file.lines, file.name, &r.Settings_Notes)) {
        r.Last_Directory = value;
        if (!value.empty()) kit::IOsDirChange(value);
    }
    // The warning about the unended last line is set only when there are no other notes.
    if (file.unended && r.Settings_Notes.empty())
        r.Settings_Warning = reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size()));
}

std::string Settings_Notes() { return reading::Defaults_Kept_Text(Run().Settings_Notes, Run().Settings_Warning); }

void Read_Settings()
{
    Run_State& r = Run();
    r.Suite_Directory = Variable("BREMTOK");
    r.OS_Tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    r.Path_Separator = kit::Path_Separator();
    r.Settings_Path = Settings_File_Name(false);
    // Must be taken before the file is read, because reading may change the working directory and
    // Write_Settings later returns to this one.
    r.Start_Directory = Working_Directory();
    Read_Settings_File(r.Settings_Path);
}

void Write_Settings()
{
    Run_State& r = Run();
    r.Settings_Path = Settings_File_Name(true);
    // Taken before the change back at the end, or the start directory would be saved instead of
    // the one the user worked in.
    r.Last_Directory = Working_Directory();
    if (!r.Settings_Path.empty()) {
        if (r.OS_Tag != "WIND") {
            const std::string bks = Variable("HOME") + r.Path_Separator + ".bks";
            if (kit::IOsFileSize(bks) < 0) kit::IOsDirMake(bks);
        }
        // The key's first five letters, in any case, are what Last_Directories looks for; renaming
        // it would make the saved directory unreadable at the next start.
        const std::vector<std::string> lines = {"! Last Working Directory ", "  LastDirectory = " + r.Last_Directory, "   "};
        if (halvane::io::Write_Whole_File(r.Settings_Path, lines) != 0)
            halvane::message_boxes::Error_Message("The settings file " + r.Settings_Path + " could not be written");
    }
    // Runs even when there is no settings path or the writing failed.
    if (!text::Is_Blank(r.Start_Directory)) kit::IOsDirChange(text::Trimmed(r.Start_Directory));
}

void Read_Command_Line()
{
    Run_State& r = Run();
    r.Command_File.clear();
    r.Command_Directory.clear();
    // Clearing the path does not affect saving, since Write_Settings works it out again.
    r.Settings_Path.clear();
    if (kit::IOsArgCount() < 1) return;
    const std::string word(text::Trimmed(kit::IOsArgument(1, 512)));
    const std::size_t sep = word.rfind(r.Path_Separator);
    if (sep == std::string::npos) {
        r.Command_File = word;
    } else {
        // "/data/run1/x.hkl" gives the directory "/data/run1" and the file "x.hkl". A word without
        // a separator is all file name and changes no directory.
        r.Command_Directory = word.substr(0, sep);
        r.Command_File = word.substr(sep + 1);
    }
    if (!r.Command_Directory.empty()) kit::IOsDirChange(r.Command_Directory);
}

}  // namespace bremtok::latview
