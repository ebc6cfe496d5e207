// The launcher's refinement run and after-run sequence.
#include "launcher/refinement_run.h"

#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/records.h"
#include "launcher/runner.h"
#include "launcher/selection.h"
#include "launcher/starts.h"
#include "resources/tvk/menu_30001.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace io = halvane::io;
namespace reading = halvane::reading;
namespace fs = std::filesystem;
namespace res = resources::tvk;

namespace {

// Starts the refinement program on the current control file and follows it by a timer instead of
// waiting. Run_Refinement checks the control file, asks for a data file if one is needed and none
// lies beside it, builds the arguments, then stores the child, folder and code in state.Run.
// Follow_Refinement, called on the timer's messages, returns while the child runs; once it has
// ended, Run_Failure decides between an error box and the after-run programs. File names are built
// from the bare code, so the current directory must be the run's folder.
constexpr int Scan_Lines = 5;

bool Exists(const std::string& name)
{
    std::error_code ec;
    return fs::exists(name, ec);
}

// The last line of the listing that reports an error, blank when none does.
std::string Last_Error_Line(const std::string& listing)
{
    // A later match overwrites it, leaving the last; the search uses an upper-case copy, so the
    // line keeps its own spelling.
    std::string last;
    for (const std::string& record : Read_Records(listing)) {
        std::string upper = record;
        for (char& c : upper) c = text::To_Upper(c);
        if (upper.find("ERROR") != std::string::npos) last = std::string(text::Trimmed(text::Adjust_Left(record)));
    }
    return last;
}

void Start_Refinement(const Launcher_State& state, int flags, std::span<const std::string> files)
{
    const bool console = Console_Refinement(state);
    Run_Suite_Program(state, text::Trimmed(state.Refinement_Program), flags, files, console);
}

}  // namespace

bool Scan_Needs_No_Data_File(std::span<const std::string> records, std::string_view file, std::string* refusal)
{
    std::size_t at = 0;
    // Five steps, not five lines: a "!Job" step also takes the line after it. With a title, "!Job"
    // and then "2", the third line is read in step two and gives true.
    for (int i = 0; i < Scan_Lines; ++i) {
        if (at >= records.size()) return false;
        // A keyword is the line's first word, whole and in its case: a title's text is never scanned.
        const std::string_view first = reading::First_Word(records[at++]);
        if (first == "NPATT") return true;
        if (first != "!Job") continue;
        if (at >= records.size()) return false;
        // Job, the line's first value, is the scan's; the refinement program reads the rest.
        int job = 0;
        const reading::Record r{file, static_cast<int>(at) + 1, records[at++]};
        if (std::string why = reading::Read_Items(r, {{job, "Job"}}, {.comment = "!"}); !why.empty()) {
            if (refusal) *refusal = std::move(why);
            return false;
        }
        // Job 0, 1 or -1 settles nothing and the scan goes on; 2 and -2 both end it.
        if (std::abs(job) > 1) return true;
    }
    return false;
}

bool Control_File_Needs_No_Data_File(const std::string& control_file, std::string* refusal)
{
    reading::Text_File text;
    if (std::string why = reading::Read_Text_File(control_file, text); !why.empty()) {
        if (refusal) *refusal = std::move(why);
        return false;
    }
    // The span points into text.lines, so the scan must finish before text goes; min keeps it
    // inside a shorter file.
    const std::span<const std::string> head(text.lines.data(), std::min(text.lines.size(), Scan_Records));
    return Scan_Needs_No_Data_File(head, text.name, refusal);
}

bool Console_Refinement(const Launcher_State& state)
{
    const std::string left = text::Adjust_Left(state.Refinement_Program);
    const std::string_view program = text::Trimmed(left);
    // A blank program name counts as a console one, and testing it first keeps program[0] from
    // being read on empty text.
    return program.empty() || (program[0] != 'w' && program[0] != 'W');
}

std::vector<std::string> Refinement_Arguments(bool console, std::string_view code, std::string_view data_file)
{
    const std::string c(text::Trimmed(code));
    const std::string d(text::Trimmed(data_file));
    if (!console) return d.empty() ? std::vector<std::string>{c} : std::vector<std::string>{c, d};
    // The code fills in for a blank data file so that "lprompt" stays third: code "lab6" alone
    // gives lab6, lab6, lprompt.
    return {c, d.empty() ? c : d, "lprompt"};
}

std::optional<std::string> Run_Failure(const Launcher_State& state, int status, bool behind_terminal,
                                       fs::file_time_type started)
{
    const std::string code(text::Trimmed(state.Current_Code));
    std::string why;
    if (status != 0) {
        why = status < 0 ? "The refinement program did not end normally (no exit status)"
                         : "The refinement program ended with the status " + std::to_string(status);
    } else if (behind_terminal) {
        // Behind a terminal a zero status is not enough, so a .prf older than the start is a
        // failure too; one whose time cannot be read raises none.
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(code + ".prf", ec);
        if (!ec && written < started) why = "The refinement program wrote no new " + code + ".prf";
    }
    if (why.empty()) return std::nullopt;
    why += " (" + code + ")";
    // The listing adds detail to a failure already found; an error line in it is not a failure by
    // itself.
    if (const std::string error = Last_Error_Line(code + ".out"); !error.empty()) why += ": " + error;
    return why;
}

void Run_Refinement(Launcher_State& state)
{
    const bool console = Console_Refinement(state);
    const std::string code(text::Trimmed(state.Current_Code));
    if (code.empty() || !Exists(code + ".pcr")) {
        // Without a control file the program starts alone and the user picks the file in it.
        if (!code.empty()) state.Current_Code.clear();
        Show_Code_Items(state);
        Start_Refinement(state, 0, {});
        Update_File_Menus();
        return;
    }
    std::string data_path;
    bool beside = false;
    for (std::string_view ext : Data_Extensions) beside = beside || Exists(code + std::string(ext));
    std::string refusal;
    const bool no_data_file = Control_File_Needs_No_Data_File(code + ".pcr", &refusal);
    // A control file whose head does not read is no job to start: the box says why.
    if (!refusal.empty()) {
        halvane::message_boxes::Error_Message("The control file " + code + ".pcr cannot be run: " + refusal);
        return;
    }
    if (!beside && !no_data_file) {
        std::string name;
        kit::WSelectFile(Data_File_Filter, kit::Load_Dialog, name, Data_File_Title, 1024);
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return;
        // The run stays in the control file's folder: the data file goes by its full name.
        data_path = std::string(text::Trimmed(name));
        // A bare file name stays as it is; a relative name with a folder in it is made full
        // against the current directory.
        if (!data_path.empty() && data_path[0] != state.Path_Sep && data_path.find(state.Path_Sep) != std::string::npos) {
            std::error_code ec;
            data_path = fs::absolute(data_path, ec).string();
        }
        const std::size_t sep = data_path.rfind(state.Path_Sep);
        state.Data_File = sep == std::string::npos ? data_path : data_path.substr(sep + 1);
    }
    const std::vector<std::string> arguments = Refinement_Arguments(console, code, data_path);
    state.Run.behind_terminal = console && !kit::Split_Command_Words(state.Prefix).empty();
    // Taken before the start, as Run_Failure compares the time of the .prf with it.
    state.Run.started = fs::file_time_type::clock::now();
    Start_Refinement(state, 0, arguments);
    if (!kit::Last_Start_Failure().empty()) {  // the start's own box said why
        Update_File_Menus();
        return;
    }
    state.Run.child = kit::Last_Started_Child();
    state.Run.code = code;
    kit::IOsDirName(state.Run.folder);
    // Greyed until Follow_Refinement finds the child ended, as state.Run has room for one run.
    kit::WMenuSetState(res::Cmd_Bremtok, kit::Item_Enabled, 0);
    kit::WMessageTimer(Run_Timer_Milliseconds, Run_Timer, true);
    Update_File_Menus();
}

void Follow_Refinement(Launcher_State& state)
{
    if (state.Run.child != 0 && kit::Child_Running(state.Run.child)) return;
    kit::WMessageTimer(0, Run_Timer);
    if (state.Run.child == 0) return;
    const int status = kit::Child_Exit_Status(state.Run.child);
    // Cleared so that a further timer message finds no run to report twice.
    state.Run.child = 0;
    kit::WMenuSetState(res::Cmd_Bremtok, kit::Item_Enabled, 1);
    // The run's own folder and code, whatever the user chose while it ran.
    std::string here;
    kit::IOsDirName(here);
    // The .prf and .out names carry no folder, so the checks must work from the run's own.
    kit::IOsDirChange(state.Run.folder);
    // Working on a copy leaves the user's present Current_Code as it is; whatever is changed in
    // the copy is dropped.
    Launcher_State ran = state;
    ran.Current_Code = state.Run.code;
    if (const std::optional<std::string> failure = Run_Failure(ran, status, state.Run.behind_terminal, state.Run.started)) {
        halvane::message_boxes::Error_Message(*failure);
    } else {
        After_Run_Sequence(ran);
    }
    kit::IOsDirChange(here);
    Update_File_Menus();
}

}  // namespace bremtok::launcher
