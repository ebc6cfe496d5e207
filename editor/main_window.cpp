// The editor's main window, the views of the job's files and the runs of other programs; every
// start is an argument vector, never a shell.
#include "editor/main_window.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/settings.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/line_ends.h"
#include "halvane/base/run_lock.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/control_file/pattern_files.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"

namespace bremtok::editor {

namespace eng = bremtok::engine;
namespace text = halvane::text;
namespace io = halvane::io;
namespace boxes = halvane::message_boxes;
namespace res = resources::lodsen;
namespace fs = std::filesystem;

namespace {

// The folder and the file name of a path ("." and the path without a folder).
std::pair<std::string, std::string> Split_Path(const std::string& path)
{
    // The cut is at the last separator: with "/" as separator, "data/run" gives "data" and "run".
    const std::size_t cut = path.rfind(Settings().separator);
    if (cut == std::string::npos) return {".", path};
    // An empty head means the file lies in the root, so "/run" gives the folder "/" and not an
    // empty name.
    return {path.substr(0, cut).empty() ? std::string(1, Settings().separator) : path.substr(0, cut),
            path.substr(cut + 1)};
}

std::string In_Folder(const std::string& folder, const std::string& name)
{
    // A name that Split_Path found without a folder comes back bare, not as "./name".
    return folder == "." ? name : folder + Settings().separator + name;
}

// Size 0 counts as existing: an empty file is still a file.
bool Exists(const std::string& file) { return kit::IOsFileSize(file) >= 0; }

// The refinement program's closing line after a stop.
bool Interrupted(std::string_view line) { return line.find("Program interrupted") != std::string_view::npos; }

// The tool bar's buttons, each with its command's status text as its tip.
std::span<const kit::Tool_Item_Template> Tool_Bar_Items()
{
    // Built on the first call and kept static, because the span returned points into it and must
    // outlive the call.
    static const std::vector<kit::Tool_Item_Template> items = [] {
        std::vector<kit::Tool_Item_Template> v;
        for (int c : res::Tool_Bar_Commands) {
            kit::Tool_Item_Template t;
            t.command = c;
            // An item of command 0 gets no tip but is still pushed, so the bar keeps the order of
            // Tool_Bar_Commands.
            for (const res::Command_Entry& e : res::Command_Entries)
                if (e.command == c && c != 0) t.tip = e.status;
            v.push_back(t);
        }
        return v;
    }();
    return items;
}

}  // namespace

namespace {

// The text window: its id (0: none open), its file and the text last saved, with the ends the
// file had (the window may hand its lines back with CR LF ends: edits are compared and saved
// with the file's own).
struct Text_Window {
    int id = 0;
    std::string file;
    // Held with LF ends; Close_Editor_Window compares against it to find edits.
    std::string saved;
    bool crlf = false;
};

// The one record shared by opening, saving, closing and the message service, which is why a second
// window has to wait for the first to close.
Text_Window& Shown_Text()
{
    static Text_Window t;
    return t;
}

// The kit is asked as well as the id, since a nonzero id alone does not show that the window is
// still there.
bool Text_Open() { return Shown_Text().id != 0 && kit::Window_Is_Open(Shown_Text().id); }

// Needs an open window, as the text is taken from it. False (selector left, or write failed) makes
// Close_Editor_Window keep the window and its edits.
bool Save_Text()
{
    Text_Window& t = Shown_Text();
    if (t.file.empty()) {
        std::string name;
        kit::WSelectFile("All files|*.*|", kit::Save_Dialog, name, "Save the text as");
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return false;
        // The name is kept from here on, so later saves go to it without the selector.
        t.file = std::string(text::Trimmed(name));
    }
    // Brought to LF first, then each LF widened if the file had CR LF: widening the window's own
    // CR LF directly would give CR CR LF.
    const std::string plain = text::Lf_Ends(kit::Edit_Text(t.id));
    std::string bytes;
    for (char c : plain) bytes += c == '\n' && t.crlf ? std::string("\r\n") : std::string(1, c);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (io::Write_Whole_Bytes(t.file, {data, bytes.size()}, io::Whole_Kind::Users_File) != 0) {
        boxes::Error_Message(io::Write_Failure_Message(t.file));
        return false;
    }
    // Set only after the write succeeded, so a failed save still counts as unsaved edits. The note
    // below is a warning and does not turn the save into a failure.
    t.saved = plain;
    if (const std::string note = io::Save_During_Run_Note(t.file); !note.empty()) boxes::Warning_Message(note);
    return true;
}

}  // namespace

int Open_Editor_Window(const std::string& file, bool read_only)
{
    // The user kept the old window: its id is returned, and the new file is not opened.
    if (!Close_Editor_Window()) return Shown_Text().id;
    Text_Window& t = Shown_Text();
    // The blank name View_Job_File passes when nothing matches becomes empty here, and Save_Text
    // then asks for a name.
    t.file = std::string(text::Trimmed(file));
    // Binary, so that CR LF reaches the test below on platforms whose text mode would turn it into
    // LF.
    std::ifstream in(t.file, std::ios::binary);
    const std::string bytes = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    // One CR LF anywhere decides for the whole file: "a\r\nb\nc" is saved with CR LF at both ends.
    t.crlf = bytes.find("\r\n") != std::string::npos;
    t.saved = text::Lf_Ends(bytes);
    kit::Window_Options o;
    o.title = "External Lodsen Text Editor";
    o.menu = res::Menu_Editor;
    o.width = 900;
    o.height = 600;
    t.id = kit::WindowOpenChild(o, kit::Child_Editor);
    // With the id at 0, Text_Open is false and the file and text noted above are not used for a
    // question.
    if (t.id == 0) return 0;
    kit::WindowSelect(t.id);
    kit::WEditFile(file, kit::Edit_In_Window | kit::Edit_No_Tool_Bar | (read_only ? kit::Edit_Read_Only : 0),
                   kit::Edit_Fixed_Font);
    kit::WMenuSetState(res::Menu_Editor_Save, kit::Item_Enabled, read_only ? 0 : 1);
    // Back to the main window, so that later kit calls do not land in the child.
    kit::WindowSelect(0);
    return t.id;
}

bool Close_Editor_Window()
{
    Text_Window& t = Shown_Text();
    // A window already gone asks nothing; its old id is dropped.
    if (!Text_Open()) {
        t.id = 0;
        return true;
    }
    // Both sides have LF ends, so a window that only changed the line ends does not count as
    // edited.
    if (text::Lf_Ends(kit::Edit_Text(t.id)) != t.saved) {
        const std::string what = t.file.empty() ? std::string("The text") : "The file " + t.file;
        kit::WMessageBox(kit::Box_Yes_No_Cancel, kit::Icon_Question, 1, what + " has been changed. Save it?", "Save Edits");
        const int answer = kit::Exit_State();
        // Yes closes only if the save worked, No closes and drops the edits, any other answer
        // keeps the window.
        if (answer == kit::Common_Yes ? !Save_Text() : answer != kit::Common_No) return false;
    }
    kit::WindowCloseChild(t.id);
    t.id = 0;
    kit::WindowSelect(0);
    return true;
}

// Serve_Message asks here first, so what is claimed with true does not reach the main menu or the
// main window's close.
bool Serve_Editor_Message(int kind, const kit::Message& m)
{
    // Both commands are claimed even when no text window is open; they then do nothing more.
    if (kind == kit::Menu_Select && (m.value1 == res::Menu_Editor_Save || m.value1 == res::Menu_Editor_Close)) {
        if (m.value1 == res::Menu_Editor_Close) Close_Editor_Window();
        else if (Text_Open()) Save_Text();
        return true;
    }
    if (kind != kit::Close_Request || !Text_Open() || m.win != Shown_Text().id) return false;
    // The result is not needed: a Cancel leaves the window open, and the message is dealt with
    // either way.
    Close_Editor_Window();
    return true;
}

bool Start_Command(std::string_view command, const std::vector<std::string>& files, bool wait, bool console)
{
    // Only the command is split into words. The files are appended afterwards as they are, so
    // "edit -x" with "my job.pcr" gives three arguments, the blank in the name kept.
    std::vector<std::string> argv = kit::Split_Command_Words(command);
    if (argv.empty()) {
        boxes::Error_Message("No program is named to start");
        return false;
    }
    // Kept for the failure box, since argv[0] is replaced by what Suite_Program gives.
    const std::string program = argv[0];
    argv[0] = kit::Suite_Program(argv[0]);
    argv.insert(argv.end(), files.begin(), files.end());
    // Clears an earlier error, which would otherwise be read below as a failed start.
    kit::Clear_Error();
    kit::IOsCommand(argv, (wait ? kit::Process_Wait : 0) | (console ? kit::Process_Console : 0));
    // Tells of the start alone; how a waited-for program ended is read by Run_Refinement from
    // Last_Exit_Status.
    if (kit::Info_Error() == kit::Err_OS_Command) {
        kit::Clear_Error();
        boxes::Error_Message("The program " + program + " could not be started\n" + kit::Last_Start_Failure());
        return false;
    }
    return true;
}

void Open_Main_Window(const Editor_State& s)
{
    // Menus and dialogs are registered before the window opens, because its options name both by
    // their ids.
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    kit::Window_Options o;
    o.title = "Editor of PCR Files";
    o.menu = res::Menu_Main;
    o.width = 720;
    o.height = 540;
    // The main panel is the window's content.
    o.dialog = res::Dialog_Main;
    kit::WindowOpen(o);
    kit::WMenuToolbar(Tool_Bar_Items());
    constexpr int parts[] = {1900, 384, 384, 384, 384};
    kit::WindowStatusBarParts(parts);
    Update_Status_Bar(s);
    Show_Job_Picture(s);
}

// Tries code.png, then code.bmp; with neither, the picture shown stays. Serve_Message calls this
// again on each resize and expose.
void Show_Job_Picture(const Editor_State& s)
{
    if (text::Is_Blank(s.code)) return;
    std::string picture = s.code + ".png";
    if (!Exists(picture)) picture = s.code + ".bmp";
    if (!Exists(picture) || !kit::Dialog_Is_Loaded(res::Dialog_Main)) return;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutImage(res::Main_Picture, picture);
}

void Show_Default_Picture()
{
    if (!kit::Dialog_Is_Loaded(res::Dialog_Main)) return;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutImage(res::Main_Picture, res::Picture_1287);
}

std::vector<std::string> View_Files(const std::string& code, std::string_view ext)
{
    // For the code "data/run" and "out", the folder data is searched for run*.out, so run1.out is
    // found beside run.out.
    const auto [folder, name] = Split_Path(code);
    std::vector<std::string> names;
    kit::IOsDirInfo(folder, name + "*." + std::string(ext), names);
    // An error from the search is dropped: an empty list is the answer when nothing matches.
    kit::Clear_Error();
    const std::string own = name + "." + std::string(ext);
    std::vector<std::string> files;
    // Taken out of the matches before it goes in front, so the own file is neither listed twice
    // nor added when missing.
    if (std::erase(names, own) > 0) files.push_back(In_Folder(folder, own));
    for (const std::string& n : names) files.push_back(In_Folder(folder, n));
    return files;
}

void Update_View_Menu(const Editor_State& s)
{
    for (const res::View_Entry& e : res::View_Entries) {
        // The blank test must come first: an empty code would search the current folder for
        // "*.ext" and enable the entry for files of other jobs.
        const bool any = !text::Is_Blank(s.code) && !View_Files(s.code, e.extension).empty();
        kit::WMenuSetState(e.command, kit::Item_Enabled, any ? 1 : 0);
    }
}

void Show_File(const std::string& file, bool read_only)
{
    const std::string& editor = Settings().editor;
    // The read_only wish reaches the kit's window only. An outside editor is waited for, which
    // lets View_Unsaved_Job delete its file on return.
    if (text::Is_Blank(editor)) Open_Editor_Window(file, read_only);
    else Start_Command(editor, {file}, true);
}

void View_Job_File(const Editor_State& s, std::string_view ext)
{
    const std::vector<std::string> files = View_Files(s.code, ext);
    // Only the first match is shown, the code's own file if it exists.
    Show_File(files.empty() ? std::string(" ") : files.front());
}

void View_Unsaved_Job()
{
    const std::string& folder = Private_Folder();
    if (folder.empty()) {
        boxes::Error_Message("No private folder for Unsaved.pcr could be made");
        return;
    }
    const std::string file = folder + "/Unsaved.pcr";
    // Empty means written; otherwise it is the text for the box.
    const std::string reason = Write_Job_To(file);
    if (!reason.empty()) boxes::Error_Message(reason);
    // The window holds the text, read-only: the file goes at once, and no edit is lost with it.
    else Show_File(file, true);
    // Reached after a failed write too, so the error of deleting a file that was not made is
    // cleared.
    kit::IOsDeleteFile(file);
    kit::Clear_Error();
}

void Print_File()
{
    std::string name;
    kit::WSelectFile("Bremtok Files|*.pcr;*.out|", kit::Load_Dialog, name, "Print Bremtok Files");
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return;
    kit::WHardcopyOptionsText();
    if (kit::Exit_State() != kit::Common_OK) return;
    // Cleared after both dialogs, so the error read below belongs to the printing.
    kit::Clear_Error();
    kit::IGrHardcopyTextFile(std::string(text::Trimmed(name)));
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        boxes::Error_Message("The file " + std::string(text::Trimmed(name)) + " could not be printed");
    }
}

void Load_About_Box()
{
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Version, "Lodsen (version 2.00)");
    kit::WDialogPutString(res::About_Date, "Apr-2005");
    kit::WDialogColour(res::About_Version, 0xFF0000, -1);
    kit::WDialogColour(res::About_Date, 0x0000BF, -1);
}

void Show_About()
{
    Load_About_Box();
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    kit::WDialogUnload(res::Dialog_About);
    // The main dialog is selected again, since loading the About box had made that one the target
    // of the field calls.
    if (kit::Dialog_Is_Loaded(res::Dialog_Main)) kit::WDialogSelect(res::Dialog_Main);
}

// Settles the control file, then perhaps a data file, runs the program in the control file's
// folder and waits, and offers a reload after a run without failure. A cancelled control file or a
// failed save returns before anything starts.
void Run_Refinement(Editor_State& s)
{
    // A job imported here has patterns but no file yet: it is saved first, through the save
    // selector.
    if (s.job_open && text::Is_Blank(s.code) && eng::Job().Flags.N_Patterns >= 1 && !Save_Job(s)) return;
    std::string control = s.code;
    if (text::Is_Blank(control)) {
        std::string name;
        kit::WSelectFile("Bremtok Input File|*.pcr|", kit::Load_Dialog, name, "Bremtok Files (PCR)");
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return;
        control = Code_Of_Path(std::string(text::Trimmed(name)), Settings().separator);
    } else if (Job_Modified(s) && !Save_Job(s)) {
        // The program reads the file, not the job in memory, so unsaved changes that could not be
        // written stop the run.
        return;
    }
    std::string data;
    const eng::Job_Model& job = eng::Job();
    // The flags describe the open job; without one there is nothing to judge by and no data file
    // is asked for.
    if (s.job_open && job.Flags.Single_Pattern_Layout) {
        const bool found = Exists(control + ".dat") || Exists(control + ".int") || Exists(control + ".csv");
        // A calculation, a Laue job or a single-crystal one reads none: brk2k runs it alone.
        if (!found && eng::Reads_Data_File(job, 1)) {
            std::string name;
            kit::WSelectFile("Bremtok Data File|*.dat;*.int;*.csv|", kit::Load_Dialog, name,
                             "Bremtok Files (DAT, INT, etc)");
            // Cancel does not stop the run: the program is then given the control name alone.
            if (kit::Exit_State() == kit::Common_OK && !text::Is_Blank(name))
                data = Code_Of_Path(std::string(text::Trimmed(name)), Settings().separator);
        }
    }
    // The run works in the control file's folder; a data file in another keeps its whole path.
    const auto [folder, name] = Split_Path(control);
    // Control "/w/run" with data "/w/set" gives "run" "set"; with data "/d/set" it gives "run"
    // "/d/set".
    std::vector<std::string> files = {name};
    if (!data.empty()) {
        const auto [data_folder, data_name] = Split_Path(data);
        // Made absolute before the folder changes below, as a relative path would then point
        // elsewhere.
        files.push_back(data_folder == folder ? data_name : fs::absolute(data).string());
    }
    std::string here;
    kit::IOsDirName(here);
    const std::string program = text::Is_Blank(Settings().bremtok) ? std::string("brk2k") : Settings().bremtok;
    if (folder == "." || kit::IOsDirChange(folder)) {
        // No one answers the console of a run started here: it reads an empty input, and what
        // it said last comes in the box.
        const bool started = Start_Command(program, files, true, true);
        // Done whether or not the start succeeded: the editor's own relative names and the last
        // directory saved at its end depend on the current folder.
        kit::IOsDirChange(here);
        const std::vector<std::string> output = kit::Last_Console();
        // Checked beside the exit status, since a stopped run may still end with status 0.
        const bool interrupted = !output.empty() && Interrupted(output.back());
        std::string failure;
        if (started && kit::Last_Exit_Status() != 0)
            failure = "The refinement program ended with status " + std::to_string(kit::Last_Exit_Status());
        else if (started && interrupted)
            failure = "The refinement program was interrupted";
        // Output {"No data", "Program interrupted"} with status 0 gives the interruption text and,
        // below it, "No data". Without a failure nothing is added.
        if (const std::string said = Last_Run_Line(output); !failure.empty() && !said.empty()) failure += "\n" + said;
        if (!failure.empty()) boxes::Error_Message(failure);
        // A run that failed refined nothing to read again (a file it rewrote all the same is
        // the loop's external change, which asks).
        if (!started || !failure.empty()) return;
    } else {
        kit::Clear_Error();
        boxes::Error_Message("The folder " + folder + " cannot be entered");
        return;
    }
    boxes::Question_Message("Re-load PCR File?");
    // Loads control, not s.code, because the run may have been of a file picked in the selector.
    if (kit::Exit_State() == kit::Common_Yes) Load_Job(s, control);
}

std::string Last_Run_Line(const std::vector<std::string>& output)
{
    // Walks from the end past blank lines and the interruption line, so {"No data", " ", "Program
    // interrupted"} gives "No data".
    for (auto line = output.rbegin(); line != output.rend(); ++line) {
        const std::string t(text::Trimmed(text::Adjust_Left(*line)));
        if (!t.empty() && !Interrupted(t)) return t;
    }
    return {};
}

void Start_Tool(int command)
{
    const Editor_Settings& st = Settings();
    // Serve_Menu calls this after its own switch too; a command that no tool carries starts
    // nothing. Build_Tools_Menu gave the tools their commands.
    for (int k = 0; k < st.tool_count; ++k) {
        const User_Tool& t = st.tools[static_cast<std::size_t>(k)];
        if (t.command == command) Start_Command(t.command_line, {}, false);
    }
}

}  // namespace bremtok::editor
