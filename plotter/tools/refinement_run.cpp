// The refinement program run from the plot.
#include "plotter/tools/refinement_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/tools/tool_programs.h"

namespace bremtok::pendrake {

namespace fs = std::filesystem;
namespace io = halvane::io;
namespace boxes = halvane::message_boxes;

namespace {

constexpr std::string_view Control_Filter = "Input PCR File|*.pcr;*.new|";
constexpr std::string_view Data_Filter =
    "Input DAT INT Files|*.dat; *.xy; *.xys; *.uxd; *.int; *.acq; *.udf; *.csv; *.xrdml|";
constexpr std::string_view Selector_Title = "Bremtok Program";
// Open mode, ask before a missing name, make its folder current, append the extension.
constexpr int Selector_Flags = 42;
// The same width cuts the records that the probe looks at and bounds the file names handed to the
// selector, so changing it changes both.
constexpr std::size_t Record_Width = 256;
constexpr std::size_t Probe_Records = 16;  // four, or six with a value record after each

bool Exists(const std::string& name)
{
    // With the error code given, a missing or unreachable file answers false instead of throwing.
    // A directory of that name answers false too.
    std::error_code ec;
    return fs::is_regular_file(name, ec);
}

// The control file replaced only by a whole copy, never left half-written.
bool Copy_Whole(const std::string& from, const std::string& to)
{
    // The source is read whole into memory before the target is touched, so a source that cannot
    // be opened leaves the existing control file as it was.
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return io::Write_Whole_Bytes(to, bytes, io::Whole_Kind::Users_File) == 0;
}

}  // namespace

text::Fixed_Text<512>& Last_Data_File()
{
    // The one copy lives until the program ends. Callers assign through the returned reference,
    // and the next data selector starts from that name.
    static text::Fixed_Text<512> name;
    return name;
}

bool Probe_Needs_Data_Word(std::span<const std::string> records)
{
    auto record = [&](std::size_t i) { return std::string_view(records[i]).substr(0, Record_Width); };
    for (std::size_t i = 0; i < std::min<std::size_t>(4, records.size()); ++i)
        if (record(i).find("NPATT") != std::string_view::npos) return false;
    // A value record is consumed together with its "!Job" record and is not counted in the six, so
    // at most twelve records are looked at. With "!Job" in the third record and "-2 1" in the
    // fourth, job becomes -2 and no data word is needed; with "0 1" the search goes on at the
    // fifth.
    std::size_t at = 0;
    for (int read = 0; read < 6 && at < records.size(); ++read) {
        if (record(at++).find("!Job") == std::string_view::npos) continue;
        if (at >= records.size()) return true;
        // The job number whole: a damaged one is the refinement's to refuse, with its line.
        const std::vector<halvane::reading::Word> words = halvane::reading::Words(record(at++));
        int job = 0;
        if (words.empty() || !halvane::reading::Number_Problem(words[0].text, job).empty()) continue;
        if (std::abs(job) == 2 || std::abs(job) == 3) return false;
    }
    return true;
}

bool Control_File_Needs_Data_Word(const std::string& file)
{
    std::vector<std::string> records;
    const int unit = io::Lowest_Free_Unit();
    // A file that cannot be opened is answered like one without either mark, so the caller goes on
    // to look for a data file.
    if (unit < 0 || io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return true;
    // The count is tested before the read, so no record beyond the sixteenth is taken. A shorter
    // file simply ends the loop, and the probe copes with fewer records.
    for (std::string r; records.size() < Probe_Records && io::Read_Record(unit, r) == 0;) records.push_back(r);
    io::Close_Unit(unit);
    return Probe_Needs_Data_Word(records);
}

bool Is_GUI_Build(std::string_view refinement_exe)
{
    // Only the last part of the path counts: "/opt/wide/prog" is a console build,
    // "/opt/tools/wprog" a GUI one. A blank name counts as a console build.
    const std::string name = Bare_Name(text::Trimmed(text::Adjust_Left(refinement_exe)), '/');
    return !name.empty() && name[0] == 'w';
}

std::vector<std::string> Refinement_Argv(std::string_view refinement_exe, std::string_view console_prefix,
                                         std::string_view suite_path, std::string_view code,
                                         std::string_view data_word)
{
    const bool gui = Is_GUI_Build(refinement_exe);
    // The order of the elements is the order on the command line. A console build with no prefix,
    // code "lab6" and a blank data word gives the program, "lab6", "lprompt"; a GUI build gives
    // only the program and "lab6". No element is split again, so a code with a blank in it stays
    // one argument.
    std::vector<std::string> argv = gui ? std::vector<std::string>{} : Console_Words(console_prefix);
    argv.push_back(Tool_Program(suite_path, refinement_exe));
    argv.emplace_back(code);
    if (!text::Is_Blank(data_word)) argv.emplace_back(text::Trimmed(data_word));
    if (!gui) argv.emplace_back("lprompt");
    return argv;
}

void Run_Refinement_Program(int& status)
{
    // The failure is set first, so each early return below reports it; only a profile loaded at
    // the very end changes it to 0.
    status = -1;
    Start_Config_Type& config = Start_Config();
    const char sep = config.Separator;
    std::string name(text::Trimmed(config.Last_Control_File.substr(0, Record_Width)));
    kit::WSelectFile(Control_Filter, Selector_Flags, name, Selector_Title, static_cast<int>(Record_Width));
    name = std::string(text::Trimmed(name));
    if (kit::Exit_State() != kit::Common_OK || name.empty()) return;
    // The probe reads the file by the name as selected, so it comes before the change of folder,
    // which would make a relative name point elsewhere.
    const bool needs_data = Control_File_Needs_Data_Word(name);
    const std::size_t last_sep = name.rfind(sep);
    const std::size_t base_at = last_sep == std::string::npos ? 0 : last_sep + 1;
    std::size_t dot = name.rfind('.');
    // A dot before the file's own name belongs to a folder. In "/runs.d/lab6" the dot is at 5 and
    // the name begins at 8, so the file has no extension and the whole name is kept as the code
    // path.
    if (dot != std::string::npos && dot < base_at) dot = std::string::npos;
    if (dot != std::string::npos) {
        const std::string_view ext = std::string_view(name).substr(dot);
        // A chosen "lab6.new" is first copied over "lab6.pcr", because the program gets only the
        // code "lab6" and no extension. If the copy fails the run stops here, before it could work
        // from the older control file.
        const std::string pcr = name.substr(0, dot + 1) + "pcr";
        if ((ext.find("new") != std::string_view::npos || ext.find("NEW") != std::string_view::npos) &&
            !Copy_Whole(name, pcr)) {
            boxes::Error_Message("The file " + name + " could not be copied to " + pcr);
            return;
        }
    }
    // For "/runs/lab6.pcr" the code path is "/runs/lab6", the folder "/runs/" with its separator,
    // and the code "lab6". Without an extension the position is npos and the substring is the
    // whole name.
    const std::string code_path = name.substr(0, dot);
    const std::string folder = name.substr(0, base_at);
    const std::string code = code_path.substr(base_at);
    std::string data_word;
    if (needs_data) {
        // A data file with the control file's own code is taken without asking, ".dat" before
        // ".int". The word passed is the bare code; the extension is kept only in the remembered
        // name.
        if (Exists(code_path + ".dat")) {
            data_word = code;
            Last_Data_File() = code_path + ".dat";
        } else if (Exists(code_path + ".int")) {
            data_word = code;
            Last_Data_File() = code_path + ".int";
        } else {
            std::string data(text::Trimmed(Last_Data_File().str().substr(0, Record_Width)));
            kit::WSelectFile(Data_Filter, Selector_Flags, data, Selector_Title, static_cast<int>(Record_Width));
            data = std::string(text::Trimmed(data));
            if (kit::Exit_State() != kit::Common_OK || data.empty()) return;
            Last_Data_File() = data;
            // The run works in the control file's folder: a data file elsewhere goes by its path.
            std::error_code ec;
            const fs::path data_dir = fs::absolute(fs::path(data), ec).parent_path();
            const fs::path control_dir = fs::absolute(fs::path(folder.empty() ? "." : folder), ec);
            // The two folders are compared as file system objects, not as text, so a link or
            // another spelling of the same folder still gives the short name. When the comparison
            // fails it answers false, and the full path is passed, which holds from any folder.
            data_word = fs::equivalent(data_dir, control_dir, ec) ? Bare_Name(data, sep)
                                                                    : fs::absolute(fs::path(data), ec).string();
        }
    }
    const Plot_Preferences& p = Preferences();
    // The vector is built before the folder changes: a program name with a relative directory is
    // made absolute against the folder that is current now.
    const std::vector<std::string> argv =
        Refinement_Argv(p.Refinement_Exe, p.Console_Prefix, p.Suite_Path, code, data_word);
    // From here on the code's files are named without a folder, so the run must not go on when the
    // folder cannot be entered. An empty folder means the current one is already right.
    if (!folder.empty() && !kit::IOsDirChange(folder)) {
        kit::Clear_Error();
        boxes::Error_Message("The folder " + folder + " cannot be entered");
        return;
    }
    config.Last_Control_File = code + ".pcr";
    // The times are noted after the change of folder, since the names are relative, and before the
    // start, since they are what the later times are compared with. When the run writes both
    // files, "lab6.prf" wins over "lab6_1.prf" because it stands first.
    const Run_Outputs outputs = Note_Outputs({code + ".prf", code + "_1.prf"});
    const std::optional<std::string> profile = Run_For_Profile(argv, outputs, code + ".out");
    if (profile && Load_Run_Profile(*profile)) status = 0;
}

}  // namespace bremtok::pendrake
