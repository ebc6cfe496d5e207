// The plot's starts of other programs and the load of what they wrote.
#include "plotter/tools/tool_programs.h"

#include <unistd.h>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/prf_reader.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_state.h"

namespace bremtok::pendrake {

namespace fs = std::filesystem;
namespace io = halvane::io;
namespace boxes = halvane::message_boxes;

std::string Tool_Program(std::string_view suite_path, std::string_view exe)
{
    const std::string name(text::Trimmed(text::Adjust_Left(exe)));
    // A slash means the caller named a place, so neither the suite folder nor the kit's search is
    // tried. With "/home" current, "bin/wprog" becomes "/home/bin/wprog". If no absolute path can
    // be formed, the name is returned as it was.
    if (name.find('/') != std::string::npos) {
        std::error_code ec;
        const fs::path whole = fs::absolute(name, ec);
        return ec ? name : whole.string();
    }
    const std::string folder(text::Trimmed(suite_path));
    if (!folder.empty()) {
        const fs::path p = fs::path(folder) / name;
        std::error_code ec;
        // The execute permission of a directory means it may be entered, so a folder with the
        // program's name would pass the first test; the second one rules it out.
        if (access(p.c_str(), X_OK) == 0 && !fs::is_directory(p, ec)) return p.string();
    }
    return kit::Suite_Program(name);
}

std::vector<std::string> Console_Words(std::string_view prefix)
{
    return kit::Split_Command_Words(text::Trimmed(prefix));
}

std::string Bare_Name(std::string_view name, char separator)
{
    // Without a separator the whole text is returned; with one at the very end the result is
    // empty, which callers must expect.
    const std::size_t s = name.rfind(separator);
    return std::string(s == std::string_view::npos ? name : name.substr(s + 1));
}

Run_Outputs Note_Outputs(std::vector<std::string> names)
{
    Run_Outputs o;
    o.names = std::move(names);
    // The two lists stay in step, one time for each name. A file whose time cannot be read, as
    // when it does not exist yet, gets an empty entry.
    for (const std::string& n : o.names) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(n, ec);
        o.before.push_back(ec ? std::nullopt : std::optional(t));
    }
    return o;
}

std::string Fresh_Output(const Run_Outputs& outputs)
{
    for (std::size_t i = 0; i < outputs.names.size(); ++i) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(outputs.names[i], ec);
        // Different, not later, is the test, so a file replaced by one with an older time counts
        // as fresh too. A file that had no time before counts as soon as it can be read now.
        // Relative names need the same current folder as when the times were noted.
        if (!ec && (!outputs.before[i] || *outputs.before[i] != t)) return outputs.names[i];
    }
    return {};
}

std::string Last_Listing_Error(const std::string& listing)
{
    std::string last;
    int unit = io::Lowest_Free_Unit();
    // A listing that cannot be opened gives an empty text, and the caller's message then goes
    // without that line.
    if (unit < 0 || io::Open_Unit(unit, listing, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return last;
    for (std::string r; io::Read_Record(unit, r) == 0;) {
        // Only the copy is put in capitals for the search; the line returned keeps its own
        // letters. Each hit replaces the one before, so the last one remains.
        std::string upper = r;
        for (char& c : upper) c = text::To_Upper(c);
        if (upper.find("ERROR") != std::string::npos) last = std::string(text::Trimmed(text::Adjust_Left(r)));
    }
    io::Close_Unit(unit);
    return last;
}

bool Start_Waiting(const std::vector<std::string>& argv)
{
    // An error left from earlier work would be taken for a failed start below, so it is cleared
    // first. The vector must hold at least the program, which the message names.
    kit::Clear_Error();
    kit::IOsCommand(argv, kit::Process_Wait);
    if (kit::Info_Error() != kit::Err_OS_Command) return true;
    kit::Clear_Error();
    boxes::Error_Message("The program " + argv.front() + " could not be started\n" + kit::Last_Start_Failure());
    return false;
}

std::optional<std::string> Run_For_Profile(const std::vector<std::string>& argv, const Run_Outputs& outputs,
                                           const std::string& listing)
{
    // The box for a failed start has been shown already, so no second one follows.
    if (!Start_Waiting(argv)) return std::nullopt;
    std::string why;
    // The exit status is looked at before the files: a profile written by a run that ended badly
    // is not returned. A negative status is the kit's sign for a run without a normal end.
    if (const int status = kit::Last_Exit_Status(); status != 0) {
        why = status < 0 ? "The program " + argv.front() + " did not end normally"
                         : "The program " + argv.front() + " ended with status " + std::to_string(status);
    } else if (std::string fresh = Fresh_Output(outputs); !fresh.empty()) {
        return fresh;
    } else {
        // The first candidate is named here, so the list of outputs must not be empty.
        why = "The program " + argv.front() + " wrote no new profile file " + outputs.names.front();
    }
    if (const std::string error = Last_Listing_Error(listing); !error.empty()) why += "\r" + error;
    boxes::Error_Message(why);
    return std::nullopt;
}

int Next_Dialog_Button(int dialog)
{
    // Only a button of this dialog or a close request ends the wait; a button of another window is
    // ignored. Window 0 is the main window.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Expose && m.win == 0) Restore_Plot_Bitmap();
        // The main window's close box too: the dialog goes first, as its Cancel.
        if (kind == kit::Close_Request && (m.win == dialog || m.win == 0)) return kit::Common_Cancel;
        if (kind == kit::Push_Button && m.win == dialog) return m.value1;
    }
}

bool Load_Run_Profile(const std::string& file)
{
    Loaded_Profiles& l = Loaded();
    // The check comes before the count is raised, as the new slot would otherwise lie beyond the
    // table.
    if (l.nperfiles >= Max_Profiles) {
        boxes::Error_Message("profile table full");
        return false;
    }
    // The count goes up first and the slot is the count less one: with two profiles loaded it
    // becomes 3 and the file is read into index 2.
    ++l.nperfiles;
    bool failed = false;
    std::string message(600, ' ');
    Read_Prf_File(file, l.Profiles[l.nperfiles - 1], l.Profile_Infos[l.nperfiles - 1], failed, message, true);
    if (!failed) {
        // The reloaded profile as a fresh opening shows it, titles and x-space included.
        Show_Prf_Profile(l.Profiles[l.nperfiles - 1]);
        Main_Plot().PRF_loaded = true;
        return true;
    }
    // The Part's words, then the reader's, which name the file and what was wrong.
    boxes::Error_Message(std::string(message.starts_with("ERROR 00") ? "PRF File not found" : "Unknown PRF Format") + "\r" +
                         std::string(text::Trimmed(message)));
    // Taking the count back gives the slot up again, and the next load reads into the same one.
    --l.nperfiles;
    return false;
}

}  // namespace bremtok::pendrake
