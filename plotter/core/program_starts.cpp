// The main window's program and document starts.
#include "plotter/core/program_starts.h"

#include <filesystem>

#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "plotter/core/peak_lists.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

namespace {

// The error_code overload keeps a path that cannot be examined from throwing; such a path counts
// as absent.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string Trim_Copy(std::string_view t) { return std::string(text::Trimmed(t)); }

// Starts argv; true when the kit started it.
bool Started(const std::vector<std::string>& argv, int flags)
{
    // An empty command, as Field_Argv and Suite_Argv return for a blank setting, counts as not
    // started without reaching the kit.
    if (argv.empty() || argv[0].empty()) return false;
    kit::Clear_Error();
    kit::IOsCommand(argv, flags);
    // Only Err_OS_Command counts as a failed start. The error is cleared before the call so that
    // an older one is not taken for this one, and read here before the second clear wipes it.
    const bool ok = kit::Info_Error() != kit::Err_OS_Command;
    kit::Clear_Error();
    return ok;
}

// Joins the words with single blanks for the message only. Nothing is quoted, so {"prog", "a b"}
// shows as "prog a b" and the text must not be split back into arguments.
std::string Shown_Command(const std::vector<std::string>& argv)
{
    std::string shown;
    for (const std::string& a : argv) shown += (shown.empty() ? "" : " ") + a;
    return shown;
}

// The file the user chose in a load selector; blank when it was not confirmed.
std::string Selected_File(std::string_view filter, std::string_view title)
{
    std::string name;
    kit::WSelectFile(filter, kit::Load_Dialog, name, title);
    // The exit state, not the name, tells whether the dialog was confirmed. Callers take the empty
    // result as a cancel and start nothing.
    if (kit::Exit_State() != kit::Common_OK) return {};
    return Trim_Copy(name);
}

// ITO15 reads its input under one name in the working directory.
constexpr const char* Ito_Input = "ito_inp.dat";

}  // namespace

// For a setting that may hold a program with its own options: the field is split into words, then
// each file is added as one whole argument, so a file name with blanks is not broken up.
std::vector<std::string> Field_Argv(std::string_view field, const std::vector<std::string>& files)
{
    std::vector<std::string> argv = kit::Split_Command_Words(field);
    // Without this return a blank field would leave the first file in the program's place.
    if (argv.empty()) return argv;
    argv.insert(argv.end(), files.begin(), files.end());
    return argv;
}

// Unlike Field_Argv, the command is not split: the whole trimmed text goes to kit::Suite_Program
// as one name, so options written in such a setting do not become separate arguments.
std::vector<std::string> Suite_Argv(std::string_view command, const std::vector<std::string>& files)
{
    if (text::Is_Blank(command)) return {};
    std::vector<std::string> argv = {kit::Suite_Program(text::Trimmed(command))};
    argv.insert(argv.end(), files.begin(), files.end());
    return argv;
}

// Puts the words of the Prefix setting ahead of the command: a prefix "term -e" and {"prog",
// "f.sat"} give {"term", "-e", "prog", "f.sat"}. An empty command stays empty, so the prefix is
// never started alone.
std::vector<std::string> With_Prefix(std::vector<std::string> argv)
{
    std::vector<std::string> prefix = kit::Split_Command_Words(Start_Config().Prefix.trimmed());
    if (argv.empty()) return argv;
    prefix.insert(prefix.end(), argv.begin(), argv.end());
    return prefix;
}

// Tries the command first, then, when a target is given, xdg-open on that target, and shows an
// error box only when both have failed. A blank setting with a target therefore goes straight to
// xdg-open.
void Start_Argv(const std::vector<std::string>& argv, int flags, std::string_view target)
{
    if (Started(argv, flags)) return;
    // Taken before the xdg-open attempt, so that the message gives the reason from before that
    // second start.
    const std::string failure = kit::Last_Start_Failure();
    std::vector<std::string> shown = argv;
    if (!target.empty()) {
        const std::vector<std::string> opener = {"xdg-open", std::string(target)};
        if (Started(opener, flags)) return;
        // The message names the configured command; xdg-open is named only when there was no
        // command to show.
        if (shown.empty()) shown = opener;
    }
    halvane::message_boxes::Error_Message("Unable to start: " + Shown_Command(shown) +
                                          (failure.empty() ? std::string() : "\n" + failure));
}

// Replaces the extension of the last control file by the suffix: "/data/run.pcr" with "1.vsr"
// gives "/data/run1.vsr". The result is empty when the name has no extension or the derived file
// does not exist.
std::string Derived_Control_File(std::string_view suffix)
{
    const std::string last = Trim_Copy(Start_Config().Last_Control_File);
    const std::size_t name = last.rfind(Start_Config().Separator);
    const std::size_t point = last.rfind('.');
    // A point before the last separator belongs to a directory: "/a.b/run" has no extension, and
    // cutting there would give "/a" plus the suffix.
    if (point == std::string::npos || (name != std::string::npos && point < name)) return {};
    const std::string derived = last.substr(0, point) + std::string(suffix);
    return Exists(derived) ? derived : std::string();
}

void Start_Without_File(int command)
{
    const Start_Config_Type& c = Start_Config();
    switch (command) {
    case res::Cmd_Cmd_Window: Start_Argv(Field_Argv(c.Terminal.trimmed())); break;
    // The "." is not passed to the file manager; it is only what xdg-open gets if the file manager
    // does not start.
    case res::Cmd_Explorer: Start_Argv(Field_Argv(c.File_Manager.trimmed()), 0, "."); break;
    case res::Cmd_Run_Modegen:
        // The windowed Modegen the settings name by default is no program of this suite (its
        // console Modegen is); a program of the user's own starts.
        if (c.Irreps_GUI.trimmed() == "gmodegen" || c.Irreps_GUI.trimmed() == "gmodegen.exe")
            halvane::message_boxes::Info_Message(kit::Not_In_Suite_Text("gmodegen"));
        else
            Start_Argv(Suite_Argv(c.Irreps_GUI.trimmed()));
        break;
    default: break;
    }
}

void Start_On_Control_File(int command)
{
    const Start_Config_Type& c = Start_Config();
    std::string_view program;
    std::string file;
    switch (command) {
    case res::Cmd_Run_Vistrom: program = c.Viewer_3D.trimmed(), file = Derived_Control_File("1.vsr"); break;
    case res::Cmd_Run_GLinkval: program = c.Bond_Valence_GUI.trimmed(), file = Derived_Control_File(".kvf"); break;
    case res::Cmd_Run_Quenmap: program = c.Fourier_GUI.trimmed(), file = Derived_Control_File(".inp"); break;
    // The editor gets the control file itself, with no check that it exists, unlike the derived
    // names above.
    case res::Cmd_Run_Lodsen: program = c.Control_Editor.trimmed(), file = Trim_Copy(c.Last_Control_File); break;
    default: return;
    }
    // With no file the program still starts, just without an argument.
    Start_Argv(Suite_Argv(program, file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file}));
}

void Run_After_Selector(int command)
{
    const Start_Config_Type& c = Start_Config();
    std::string file;
    switch (command) {
    case res::Cmd_Run_Dicvol:
        file = Selected_File("Select DICVOL06 file (*.dic)|*.dic;*.dic04;*.dic06|", "Run DICVOL06 program");
        if (!file.empty()) Start_Argv(Suite_Argv(c.Dicvol.trimmed(), {file}));
        break;
    case res::Cmd_Run_Ito:
        file = Selected_File("Select ITO15 file (*.ito)|*.ito|", "Run ITO15 program");
        if (file.empty()) break;
        // The copy has to precede the start, because the program is handed the fixed name and not
        // the one the user chose.
        kit::IOsCopyFile(file, Ito_Input);
        Start_Argv(Suite_Argv(c.Ito.trimmed(), {Ito_Input}));
        break;
    case res::Cmd_Run_Treor:
        file = Selected_File("Select TREOR90 file (*.inp)|*.inp|", "Run TREOR90 program");
        if (!file.empty()) Start_Argv(Suite_Argv(c.Treor.trimmed(), {file}));
        break;
    case res::Cmd_Run_Propfind:
        file = Selected_File("Select Propfind file (*.sat)|*.sat;*.kvf|", "Run Propfind program");
        if (!file.empty()) Start_Argv(With_Prefix(Suite_Argv(c.Propagation_Search.trimmed(), {file})));
        break;
    case res::Cmd_Run_Pullscan: {
        file = Selected_File("Select Pullscan file (*.inp)|*.inp|", "Run Pullscan program");
        if (file.empty()) break;
        // A name with a blank runs behind the console prefix, as the program's own window.
        std::vector<std::string> argv = Suite_Argv(c.Numor_Retrieval.trimmed(), {"-fil", file});
        // The name is already trimmed, so only a blank inside it selects the prefix.
        Start_Argv(file.find(' ') != std::string::npos ? With_Prefix(argv) : argv);
        break;
    }
    default: break;
    }
}

// Looks the command up in a table in which several commands may share a page; a command not in it
// opens nothing.
void Open_Document(int command)
{
    const Start_Config_Type& c = Start_Config();
    // The suite's own pages, installed with it: the old manuals and news files are not part of it.
    struct Document {
        int command;
        const char* page;
    };
    const Document documents[] = {
        {res::Cmd_Guide_Ascii, "docs/control-file.md"}, {res::Cmd_Manual_Pdf, "README.md"},
        {res::Cmd_Manual_Html, "README.md"},             {res::Cmd_Vistrom_Guide, "docs/programs/vistrom.md"},
        {res::Cmd_News, "docs/programs/pendrake.md"},    {res::Cmd_Brk_News_Text, "README.md"},
        {res::Cmd_Brk_News_Html, "README.md"},
    };
    // A page is text: the internal editor's choice shows it in the kit's window, else the editor.
    const std::string viewer = Preferences().Internal_Editor ? std::string() : Trim_Copy(c.Editor);
    for (const Document& d : documents)
        if (d.command == command) kit::Show_Suite_Page(d.page, viewer, "Pendrake");
}

void Open_Web_Page(int command)
{
    const Start_Config_Type& c = Start_Config();
    std::string address;
    if (command == res::Cmd_Web_Site) address = Trim_Copy(c.Web_Site);
    if (command == res::Cmd_Download_Pendrake || command == res::Cmd_Download_Suite) address = Trim_Copy(c.Download_Page);
    // The address is both the browser's argument and the target, so xdg-open still gets it when
    // the browser setting is blank or its start fails.
    if (!address.empty()) Start_Argv(Field_Argv(c.Browser.trimmed(), {address}), 0, address);
}

// Returns a reference to the one stored id, so callers can assign through it; the starting value
// holds until Open_Editor_Window opens a window.
int& Editor_Window()
{
    static int id = 41;
    return id;
}

// Returns the new child window's id, or 0 when it could not be opened, in which case no file is
// loaded.
int Open_Text_Window(std::string_view title, int width, int height, std::string_view file, bool read_only)
{
    kit::Window_Options o;
    o.width = width;
    o.height = height;
    o.title = title;
    const int id = kit::WindowOpenChild(o, kit::Child_Editor);
    if (id == 0) return 0;
    // WEditFile is given no window id, so the new window is selected first.
    kit::WindowSelect(id);
    kit::WEditFile(text::Trimmed(file),
                   kit::Edit_In_Window | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar | (read_only ? kit::Edit_Read_Only : 0),
                   kit::Edit_Fixed_Font);
    return id;
}

void Open_Editor_Window(std::string_view file)
{
    // The id is stored only when a window opened; a failed open leaves the previous one in place.
    if (const int id = Open_Text_Window("Pendrake text editor", 600, 400, file, false)) Editor_Window() = id;
}

void Text_Editor_Command(int command)
{
    const Start_Config_Type& c = Start_Config();
    const bool internal = Preferences().Internal_Editor;
    std::string file;
    if (command == res::Cmd_Text_Editor) {
        if (internal) return Open_Editor_Window({});
        // No target here, so a failed start goes straight to the error box.
        return Start_Argv(Field_Argv(c.Editor.trimmed()));
    }
    if (command == res::Cmd_Edit_Pcr) file = Trim_Copy(c.Last_Control_File);
    if (command == res::Cmd_Fit_Edit_Pik) {
        file = Selected_File("Edit PIK/NEW File (*.pik,*.new)|*.pik;*.new|", "Select PIK/NEW file to open");
        // Cancelling the selector ends the command, whereas a blank last control file goes on and
        // opens the editor without a file.
        if (file.empty()) return;
    }
    if (internal) return Open_Editor_Window(file);
    Start_Argv(Field_Argv(c.Editor.trimmed(), file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file}),
               0, file);
}

// Asks whether to run the program the peak list was just written for, and starts it on a yes. The
// first switch returns on any other command, so the second one sees only these four.
void Offer_Indexing_Run(int command, std::string_view written_file)
{
    const Start_Config_Type& c = Start_Config();
    const std::string file(text::Trimmed(written_file));
    const char *question = nullptr, *title = nullptr;
    switch (command) {
    case res::Cmd_Save_Peaks_Dicvol: question = "Do you want to run DICVOL06?", title = "Running DICVOL06"; break;
    case res::Cmd_Save_Peaks_Ito: question = "Do you want to run ITO15?", title = "Running ITO15"; break;
    case res::Cmd_Save_Peaks_Treor: question = "Do you want to run TREOR90?", title = "Running TREOR90"; break;
    case res::Cmd_Save_Peaks_Propfind: question = "Do you want to run Propfind?", title = "Running Propfind"; break;
    default: return;
    }
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, question, title);
    if (kit::Exit_State() != kit::Common_Yes) return;
    // The indexing programs are outside ones, found on PATH, and waited for.
    auto bare = [](std::string_view command_field, const std::string& input) {
        // The setting is taken as one program name, neither split into words nor passed through
        // kit::Suite_Program.
        return std::vector<std::string>{std::string(text::Trimmed(command_field)), input};
    };
    switch (command) {
    case res::Cmd_Save_Peaks_Dicvol: Start_Argv(bare(c.Dicvol.trimmed(), file), kit::Process_Wait); break;
    case res::Cmd_Save_Peaks_Ito:
        kit::IOsCopyFile(file, Ito_Input);
        Start_Argv(bare(c.Ito.trimmed(), Ito_Input), kit::Process_Wait);
        break;
    case res::Cmd_Save_Peaks_Treor: Start_Argv(bare(c.Treor.trimmed(), file), kit::Process_Wait); break;
    // Only Propfind can reach this default. It goes through Suite_Argv and the prefix, and is
    // started without Process_Wait.
    default: Start_Argv(With_Prefix(Suite_Argv(c.Propagation_Search.trimmed(), {file}))); break;
    }
}

// Writes the peak list in the format the command names, and offers the matching program only when
// the writing returned status 0.
void Save_Peaks_For_Program(int command)
{
    const char* word = nullptr;
    switch (command) {
    case res::Cmd_Save_Peaks_Dicvol: word = "DicvolFormat"; break;
    case res::Cmd_Save_Peaks_Ito: word = "ItoFormat"; break;
    case res::Cmd_Save_Peaks_Treor: word = "TreorFormat"; break;
    case res::Cmd_Save_Peaks_Propfind: word = "propfindFormat"; break;
    default: return;
    }
    int status = 0;
    // Both texts are handed over as blanks of a set length, so they are trimmed before being
    // compared, shown or used as a file name.
    std::string message(500, ' '), file(1024, ' ');
    Write_Peak_List(word, status, message, &file);
    if (status != 0) {
        // A cancelled save ends quietly; any other nonzero status shows its message.
        if (text::Trimmed(message) != "Cancelled") halvane::message_boxes::Error_Message(text::Trimmed(message));
        return;
    }
    Offer_Indexing_Run(command, file);
}

void Start_Sequential_Refinement(std::string_view file)
{
    // Waits for the refinement program. With no target given, a failed start is reported at once
    // and xdg-open is not tried on the file.
    Start_Argv(Suite_Argv(Start_Config().Refinement_GUI.trimmed(), {std::string(text::Trimmed(file))}), kit::Process_Wait);
}

}  // namespace bremtok::pendrake
