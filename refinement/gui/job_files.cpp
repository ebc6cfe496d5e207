// Choosing the job's files from the command line and through the Load selectors.
#include "refinement/gui/job_files.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/shell/sequential_mode.h"

namespace bremtok::gui {

namespace io = halvane::io;
namespace reading = halvane::reading;
namespace text = halvane::text;
using engine::Job;

namespace {

// The job line's values the scans read, in their order: Job first, then as far as Uni (Cry and
// Uni name a job brk2k reads no data file for). The refinement program reads the rest.
constexpr std::array<std::string_view, 16> Job_Items = {"Job", "Npr", "Nph", "Nba", "Nex", "Nsc", "Nor", "Dum",
                                                        "Iwg", "Ilo", "Ias", "Res", "Ste", "Nre", "Cry", "Uni"};

// The job line's first values through the reading layer: Job alone (a multi-pattern file's),
// or every one of Job_Items; "" when they hold, else the refusal.
std::string Job_Values(const reading::Record& r, std::span<int> values)
{
    std::vector<reading::Item> items;
    for (std::size_t k = 0; k < values.size(); ++k) items.push_back({values[k], Job_Items[k]});
    return reading::Read_Items(r, items, {.comment = "!"});
}

// A control file's keyword stands first on its line, whole, in its case.
bool First_Word_Is(std::string_view line, std::string_view word) { return reading::First_Word(line) == word; }

bool Calculation_Job(int job) { return job == 2 || job == 3 || job == -2 || job == -3; }

// A single-pattern job line: its Job, and (but for a calculation's, which reads no data file)
// whether its Cry (15th) or Uni (16th) names a job brk2k reads no data file for, a Laue job or
// a single-crystal calculation.
std::string Read_Job_Line(const reading::Record& r, int& job, bool& reads_no_data)
{
    std::array<int, Job_Items.size()> v{};
    if (std::string why = Job_Values(r, std::span(v).first(1)); !why.empty()) return why;
    job = v[0];
    if (Calculation_Job(job)) return {};
    if (std::string why = Job_Values(r, v); !why.empty()) return why;
    reads_no_data = v[14] == 4 || v[15] == 10;
    return {};
}

// A control file that names something other than a file: the box says what it is.
bool Refuse_Not_A_File(const std::string& name, std::string_view opening)
{
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return false;
    const std::string what = std::filesystem::is_directory(status) ? "a folder" : "not a regular file";
    Show_Error_Message("! " + std::string(opening) + " the " + name + " file !\nThe file " + name + " is " + what);
    return true;
}

bool Exists_Here(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// The box's line after the Part's: the file and the system's reason.
std::string Open_Reason(const std::string& name, int error)
{
    return "\nThe file " + name + " cannot be opened (" + std::strerror(error) + ")";
}

// The control file told from bytes and read whole, said before any data file is asked for: ""
// when it reads and holds a line, else why not (nothing in it, or bytes of no text, where the
// reader would say only that it ends early).
std::string Read_Control_File(const std::string& name, reading::Text_File& text)
{
    if (std::string refusal = reading::Read_Text_File(name, text); !refusal.empty()) return refusal;
    if (text.lines.empty()) return io::Nothing_Read_Message(name);
    return {};
}

void Set_Data_File(const Data_File& d)
{
    Job().Patterns.Data_File_Name(1).assign(d.name);
    Job().Patterns.Data_File_Ext(1).assign(d.extension);
}

// The data file by the probe list, else the data-file selector. False when it was cancelled.
bool Choose_Data_File(GUI_State& state, std::string_view code)
{
    Data_File d;
    if (Probe_Data_File(code, Exists_Here, d)) {
        Set_Data_File(d);
        return true;
    }
    std::string choice;
    kit::WSelectFile("Data files|*.dat; *.xys; *.uxd; *.int; *.acq; *.udf; *.csv; *.xrdml|", kit::Load_Dialog, choice,
                     "Select data file");
    if (kit::Exit_State() != kit::Common_OK) {
        Set_Data_File({});
        return false;
    }
    std::string name;
    Split_Path(choice, state.separator, name, state.working_directory);
    Set_Data_File(Split_Data_File_Name(name));
    return true;
}

}  // namespace

void Split_Path(std::string_view path, char separator, std::string& name, std::string& directory)
{
    const std::size_t last = path.rfind(separator);
    directory = last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
    name = std::string(text::Trimmed(last == std::string_view::npos ? path : path.substr(last + 1)));
}

void Show_Error_Message(std::string_view t, std::string_view title)
{
    kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, t, title.empty() ? "Error Message" : title);
}

bool Is_Sequence_Word(std::string_view word)
{
    if (word.size() < 3) return false;
    std::string head;
    for (char c : word.substr(0, 3)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "cyc" || head == "seq";
}

std::string Sequence_Text(std::span<const std::string> words)
{
    std::string joined;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (i > 1) joined += ' ';
        joined += words[i];
    }
    return std::string(text::Trimmed(text::Adjust_Left(joined)));
}

std::string Unquoted(std::string_view word)
{
    const std::size_t first = word.find('"');
    if (first == std::string_view::npos) return std::string(word);
    const std::size_t last = word.rfind('"');
    return last > first ? std::string(word.substr(first + 1, last - first - 1)) : std::string(word.substr(first + 1));
}

std::string Without_Pcr_Extension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name);
    const std::string_view ext = text::Trimmed(name.substr(dot + 1));
    for (std::string_view e : {"pcr", "PCR", "Pcr", "PCr"})
        if (ext == e) return std::string(name.substr(0, dot));
    return std::string(name);
}

Head_Scan Scan_Head(const reading::Text_File& file)
{
    Head_Scan scan;
    const std::vector<std::string>& lines = file.lines;
    for (std::size_t n = 0, read = 0; read < 10 && n < lines.size(); ++n, ++read) {
        // A keyword is the line's first word, whole: a title's text is never scanned.
        if (First_Word_Is(lines[n], "NPATT")) {
            scan.multi_pattern = true;
            break;
        }
        if (!First_Word_Is(lines[n], "!Job")) continue;
        if (++n >= lines.size()) break;
        ++read;  // the line read for Job is one of the ten
        int job = 0;
        bool reads_no_data = false;
        scan.refusal = Read_Job_Line({file.name, static_cast<int>(n) + 1, lines[n]}, job, reads_no_data);
        if (!scan.refusal.empty()) break;
        if (Calculation_Job(job)) {
            scan.multi_pattern = true;
            scan.data_file_is_code = true;
            break;
        }
        if (reads_no_data) {
            scan.reads_no_data = true;
            break;
        }
    }
    return scan;
}

Control_Scan Scan_Control(const reading::Text_File& file)
{
    Control_Scan scan;
    const std::vector<std::string>& lines = file.lines;
    if (lines.empty()) return scan;
    scan.title_read = true;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const bool npatt = First_Word_Is(line, "NPATT");
        if (npatt) scan.multi_pattern = true;
        if (npatt || line.starts_with("!") || First_Word_Is(line, "W_PAT")) continue;
        const reading::Record r{file.name, static_cast<int>(n) + 1, line};
        // A multi-pattern file's first data line holds its own flags: Job is its first value.
        std::array<int, 1> job{};
        scan.refusal = scan.multi_pattern ? Job_Values(r, job) : Read_Job_Line(r, job[0], scan.reads_no_data);
        scan.job_read = scan.refusal.empty();
        if (scan.job_read) scan.job = job[0];
        return scan;
    }
    return scan;
}

bool Probe_Data_File(std::string_view code, const File_Exists& exists, Data_File& found)
{
    const std::string c(text::Trimmed(code));
    for (const std::string& name : engine::Observation_File_Names(c)) {
        if (!exists(name)) continue;
        found = {c, ""};
        return true;
    }
    return false;
}

Data_File Split_Data_File_Name(std::string_view file_name)
{
    const std::string_view n = text::Trimmed(file_name);
    const std::size_t dot = n.rfind('.');
    if (dot == std::string_view::npos) return {std::string(n), ""};
    return {std::string(n.substr(0, dot)), std::string(n.substr(dot, 6))};
}

bool Second_Word_Data_File(std::string_view word, const File_Exists& exists, Data_File& found)
{
    const std::string w(text::Trimmed(text::Adjust_Left(Unquoted(word))));
    Data_File d = Split_Data_File_Name(w);
    if (w.find('.') == std::string::npos) d.extension = ".dat";
    if (!exists(d.name + d.extension) && !exists(d.name + ".int")) return false;
    found = d;
    return true;
}

bool Select_Job_Files(GUI_State& state, int& job)
{
    engine::Pattern_Setup& files = Job().Patterns;
    files.Data_File_Name(1).assign("");
    files.Data_File_Name(0).assign(state.working_directory);
    std::string choice(text::Trimmed(state.working_directory));
    kit::WSelectFile("PCR files|*.pcr;*.new|", kit::Load_Dialog, choice, "Select input PCR file");
    if (kit::Exit_State() != kit::Common_OK) return true;

    std::string name;
    Split_Path(choice, state.separator, name, state.working_directory);
    if (!state.working_directory.empty()) kit::IOsDirChange(state.working_directory);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const std::string ext = name.substr(dot);
        if (ext.find("new") != std::string::npos || ext.find("NEW") != std::string::npos) {
            const std::string pcr = name.substr(0, dot) + ".pcr";
            if (engine::Copy_Whole_File(name, pcr)) name = pcr;
            else Show_Error_Message("! Error copying " + name + " to " + pcr + " !");
        }
    }

    state.multi_pattern = false;
    if (Refuse_Not_A_File(name, "error opening")) return true;
    bool reads_no_data = false;
    reading::Text_File text;
    if (const int error = (errno = 0, std::ifstream(name) ? 0 : errno); error != 0) {
        Show_Error_Message("! error opening the " + name + " file !" + Open_Reason(name, error));
    } else if (const std::string problem = Read_Control_File(name, text); !problem.empty()) {
        Show_Error_Message("! Error reading the " + name + " file !\n" + problem);
        return true;
    } else {
        const Control_Scan scan = Scan_Control(text);
        // A job line that does not read is no job to ask a data file for.
        if (!scan.refusal.empty()) {
            Show_Error_Message("! Error reading the " + name + " file !\n" + scan.refusal);
            return true;
        }
        if (!scan.title_read || !scan.job_read) Show_Error_Message("! Error reading the " + name + " file !");
        if (scan.job_read) job = scan.job;
        state.multi_pattern = scan.multi_pattern;
        reads_no_data = scan.reads_no_data;
    }

    const std::string code = name.substr(0, name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
    files.Data_File_Name(0).assign(code);
    if (job == 2 || job == 3 || job == -3 || reads_no_data || state.multi_pattern || state.sequential_mode == 1) {
        Set_Data_File({code, ""});
        return false;
    }
    return !Choose_Data_File(state, code);
}

bool Command_Line_Files(GUI_State& state, std::span<const std::string> words)
{
    if (words.empty()) return true;
    std::string name;
    Split_Path(state.working_directory + Unquoted(words[0]), state.separator, name, state.working_directory);
    if (!state.working_directory.empty()) kit::IOsDirChange(state.working_directory);
    const std::string code = Without_Pcr_Extension(name);
    engine::Pattern_Setup& files = Job().Patterns;
    files.Data_File_Name(0).assign(code);
    state.multi_pattern = false;

    const std::string pcr = code + ".pcr";
    // Its box says all: the run would only say it again.
    if (Refuse_Not_A_File(pcr, "Error opening")) return false;
    reading::Text_File text;
    if (const int error = (errno = 0, std::ifstream(pcr) ? 0 : errno); error != 0) {
        Show_Error_Message("! Error opening the " + pcr + " file !" + Open_Reason(pcr, error));
    } else if (const std::string problem = Read_Control_File(pcr, text); !problem.empty()) {
        Show_Error_Message("! Error reading the " + pcr + " file !\n" + problem);
        return false;
    } else {
        const Head_Scan scan = Scan_Head(text);
        if (!scan.refusal.empty()) {
            Show_Error_Message("! Error reading the " + pcr + " file !\n" + scan.refusal);
            return false;
        }
        state.multi_pattern = scan.multi_pattern;
        if (scan.data_file_is_code || scan.reads_no_data) files.Data_File_Name(1).assign(code);
        if (scan.reads_no_data) return true;
    }
    if (state.multi_pattern) return true;

    Data_File d;
    if (words.size() > 1 && Second_Word_Data_File(words[1], Exists_Here, d)) {
        Set_Data_File(d);
        return true;
    }
    Choose_Data_File(state, code);  // a cancelled selector leaves the data file blank
    return true;
}

std::vector<std::string> Edit_Command(std::string_view code)
{
    return {kit::Suite_Program("lodsen"), std::string(text::Trimmed(code)) + ".pcr"};
}

void Edit_Control_File(std::string_view code, int flags)
{
    kit::Clear_Error();
    kit::IOsCommand(Edit_Command(code), flags);
    if (kit::Info_Error() == kit::Err_OS_Command) {
        Show_Error_Message("! The editor Lodsen could not be started !\n" + kit::Last_Start_Failure());
        kit::Clear_Error();
    }
}

}  // namespace bremtok::gui
