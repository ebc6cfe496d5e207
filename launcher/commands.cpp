// The launcher's command dispatcher, its program starts and its file commands.
#include "launcher/commands.h"

#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/dimension_file.h"
#include "launcher/help_commands.h"
#include "launcher/main_window.h"
#include "launcher/refinement_run.h"
#include "launcher/runner.h"
#include "launcher/selection.h"
#include "launcher/settings.h"
#include "launcher/settings_dialog.h"
#include "launcher/starts.h"
#include "resources/tvk/file_filters.h"
#include "resources/tvk/menu_30001.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace res = resources::tvk;

namespace {

// Find_Program_Command takes the first match, so a number should stand in one row only.
// Dispatch_Command looks here before its own switch, so a number given a row here no longer
// reaches its case there. The extensions are tried left to right: for Phasemill and the code abc,
// abc.buf wins over abc.cif. A row with {} starts without a file even when a code is set.
constexpr Program_Command Commands[] = {
    {40006, "gnormix", false, {".red"}, true},
    {40007, "sgprobe", false, {}, false},
    {40102, "dicvol06", true, {".dic"}, true, "wdicvol06", false},
    {40109, "treor90", true, {".inp"}, true, "wtreor90", false},
    {40118, "propfind", true, {".sat"}, true},
    {40067, "keltamc", true, {".kvf"}, true},
    {40069, "keltamcon", true, {".kvf"}, true},
    {40120, "Heatwalk", true, {".kvf"}, true},
    {40132, "Phasemill", true, {".buf", ".cif"}, true},
    {40123, "Castplate", true, {".mcif"}, true},
    {40124, "Bodygen", true, {".kvf"}, true},
    {40125, "Shubdex", true, {}, true},
    {40115, "3dview", false, {}, false},
    {40103, "lodsen", false, {".pcr"}, false},
    {40053, "Layerfit", true, {".lfit"}, true},
    {40133, "Pairdist", true, {".kvf"}, true},
    {40101, "glinkval", false, {".kvf"}, true},
    // Keltam talks on its console: a terminal of its own, or the user sees nothing.
    {40113, "keltam", true, {}, false},
};

// A code made of blanks counts as none.
bool Have_Code(const Launcher_State& state) { return !text::Is_Blank(state.Current_Code); }

bool Exists(const std::string& name)
{
    // With the error_code, a lookup that fails counts as "not there" instead of throwing. A
    // relative name is looked up in the current directory, and a directory of that name counts as
    // existing too.
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// The start function runs only when there is a code; otherwise the suite program named by bare is
// started and no file is handed on.
void Start_Or_Bare(const Launcher_State& state, void (*start)(const Launcher_State&, bool), std::string_view bare)
{
    if (Have_Code(state)) start(state, true);
    else Run_Suite_Program(state, bare, 0);
}

void Run_Tool(const Launcher_State& state, int tool)
{
    // tool counts from 0 and must not be negative. An item beyond the configured tools does
    // nothing: with Tool_Count 2, the third item (tool 2) returns here, before the index is used.
    if (tool >= state.Tool_Count) return;
    const std::vector<std::string> words = kit::Split_Command_Words(state.Tools[static_cast<std::size_t>(tool)].Tool_Command);
    Run_Program(state, words, 0);
}

// The newer editor, only when its program lies in the suite directory: the suite does not build
// it, and says so rather than trying a start.
void Start_Lodsen_2(const Launcher_State& state)
{
    // Joined with nothing in between, so Suite_Dir has to end in its own separator.
    const std::string program = state.Suite_Dir + (state.Os_Tag == "WIND" ? "nlodsen.exe" : "nlodsen");
    // The blank test comes first: with a blank Suite_Dir the lookup would no longer be tied to the
    // suite's directory.
    if (text::Is_Blank(state.Suite_Dir) || !Exists(program)) {
        halvane::message_boxes::Info_Message(kit::Not_In_Suite_Text("nlodsen"));
        return;
    }
    // A row made on the spot so that Command_File can do the lookup; it reads just the extensions,
    // so the program name may stay empty. With the code abc the file is abc.pcr, if it exists.
    const Program_Command row{res::Cmd_Lodsen_2, "", false, {".pcr"}, false};
    // One ready element, not put through Split_Command_Words, so a suite path with blanks in it
    // stays whole.
    const std::string words[] = {program};
    const std::string file = Command_File(state, row);
    const std::string files[] = {file};
    Run_Program(state, words, 0, file.empty() ? std::span<const std::string>{} : std::span<const std::string>(files));
}

// The file manager on the working directory, the directory one element.
void Open_File_Manager(const Launcher_State& state)
{
    // The setting may hold a command with arguments and is split; the directory goes separately,
    // so blanks in its name do not break it up.
    const std::vector<std::string> words = kit::Split_Command_Words(state.File_Manager);
    const std::string files[] = {std::string(text::Trimmed(state.Working_Dir))};
    Run_Program(state, words, 0, files);
}

}  // namespace

std::span<const Program_Command> Program_Commands() { return Commands; }

const Program_Command* Find_Program_Command(int command)
{
    // The pointer returned leads into the constant table, so it stays valid and the caller does
    // not own it.
    for (const Program_Command& row : Commands)
        if (row.command == command) return &row;
    return nullptr;
}

std::string Command_File(const Launcher_State& state, const Program_Command& row)
{
    if (!Have_Code(state)) return {};
    const std::string code(text::Trimmed(state.Current_Code));
    for (std::string_view ext : row.extensions) {
        // A row with fewer than two extensions leaves empty ones in the array. Without this skip
        // the bare code would be tested as a file name, and a file without an extension could be
        // taken.
        if (ext.empty()) continue;
        const std::string name = code + std::string(ext);
        if (Exists(name)) return name;
    }
    return {};
}

void Start_Program_Command(const Launcher_State& state, const Program_Command& row)
{
    // Name and kind switch together: under WIND dicvol06 starts as wdicvol06 and not as a console
    // program, elsewhere as dicvol06 on a console. A row without a Windows name keeps its usual
    // pair there too.
    const bool windows = state.Os_Tag == "WIND" && !row.windows_program.empty();
    const std::string_view program = windows ? row.windows_program : row.program;
    const bool console = windows ? row.windows_console : row.console;
    const std::string file = Command_File(state, row);
    // The array has to outlive the call, since the span only points at it. With no file an empty
    // span goes instead, so the program does not get an empty argument.
    const std::string files[] = {file};
    Run_Suite_Program(state, program, 0, file.empty() ? std::span<const std::string>{} : std::span<const std::string>(files),
                      console);
    if (row.menus) Update_File_Menus();
}

std::optional<std::string_view> File_Kind_Filter(int command)
{
    // nullopt means "not a file-kind item"; File_Command relies on that to go on to its switch.
    for (const res::File_Filter& f : res::File_Filters)
        if (f.command == command) return f.filter;
    return std::nullopt;
}

void Select_Working_Directory(Launcher_State& state)
{
    // The selector works on a copy, so cancelling leaves the directory in the state as it was.
    std::string directory(text::Trimmed(state.Working_Dir));
    kit::WSelectDir(0, directory, res::Directory_Title);
    const bool confirmed = kit::Exit_State() == kit::Common_OK;
    if (!confirmed) {
        // After a cancel the menus, the status bar and the saved settings are left alone; a
        // directory that is not empty still gets its trailing separator.
        if (!state.Working_Dir.empty() && state.Working_Dir.back() != state.Path_Sep) state.Working_Dir += state.Path_Sep;
        return;
    }
    state.Working_Dir = std::string(text::Trimmed(directory));
    if (state.Working_Dir.empty() || state.Working_Dir.back() != state.Path_Sep) state.Working_Dir += state.Path_Sep;
    // The change of directory comes before the menus are refreshed, since Command_File looks names
    // up relative to the current directory. The state already holds the new value when it is saved
    // below.
    kit::IOsDirChange(state.Working_Dir);
    Update_File_Menus();
    kit::WindowOutStatusBar(2, Directory_Display(state.Working_Dir));
    Save_Settings(state, "");
}

void Edit_Results(Launcher_State& state)
{
    if (!Have_Code(state)) return;
    std::string filter = "Results Files|" + std::string(text::Trimmed(state.Current_Code)) + "*.*|";
    // The fixed parts take 18 characters, so a code of up to 238 fits whole; a longer one loses
    // the end of the pattern.
    if (filter.size() > 256) filter.resize(256);
    std::string name = std::string(text::Trimmed(state.Current_Code)) + ".out";
    // name goes in as the proposal, abc.out for the code abc, and comes back as the user's choice.
    kit::WSelectFile(filter, kit::Load_Dialog | kit::Load_New_Name, name, res::Results_Title, 512);
    if (kit::Exit_State() != kit::Common_OK) return;
    // The chosen file's folder becomes current, as the selector's option asks.
    if (const std::size_t sep = name.rfind(state.Path_Sep); sep != std::string::npos) kit::IOsDirChange(name.substr(0, sep + 1));
    Edit_File(state, text::Trimmed(name));
}

bool File_Command(Launcher_State& state, int command)
{
    // The file-kind table is asked before the switch. A true result means that the command
    // belonged here, not that it succeeded: a cancelled selector gives true as well.
    if (const std::optional<std::string_view> filter = File_Kind_Filter(command)) {
        Select_File_Of_Kind(state, *filter);
        return true;
    }
    switch (command) {
        case res::Cmd_Working_Directory: Select_Working_Directory(state); return true;
        case res::Cmd_Remove_File:
            Clear_Code_File(state);
            Update_File_Menus();
            return true;
        case res::Cmd_Search_Input_Files:
            Select_Code_File(state);
            Save_Settings(state, "");
            return true;
        case res::Cmd_Edit_Results: Edit_Results(state); return true;
        // This only raises the flag; nothing is closed here.
        case res::Cmd_Exit: state.Quit_Requested = 1; return true;
        default: return false;
    }
}

void Dispatch_Command(Launcher_State& state, int command)
{
    // Both ends belong to the range. A new command outside it is dropped here, even if it has a
    // table row or a case.
    if (command < 40003 || command > 40137) return;
    if (File_Command(state, command) || Help_Command(state, command)) return;
    // The order decides who gets a command: file commands, help commands, the program table, and
    // last the switch for starts that need more than a table row.
    if (const Program_Command* row = Find_Program_Command(command)) return Start_Program_Command(state, *row);
    switch (command) {
        case res::Cmd_Editor: Edit_File(state, state.Current_File); break;
        case res::Cmd_Terminal: Run_Program(state, kit::Split_Command_Words(state.Terminal), 0); break;
        case res::Cmd_File_Manager: Open_File_Manager(state); break;
        case res::Cmd_Lodsen_2: Start_Lodsen_2(state); break;
        // The windowed Modegen is no program of this suite (its console Modegen is).
        case res::Cmd_Modegen: halvane::message_boxes::Info_Message(kit::Not_In_Suite_Text("gmodegen")); break;
        case res::Cmd_Bremtok: Run_Refinement(state); break;
        case res::Cmd_Pendrake: Start_Or_Bare(state, Start_Pendrake, "pendrake"); break;
        case res::Cmd_Pendrake_2006: Start_Or_Bare(state, Start_Pendrake_2006, "pendrake-2006"); break;
        case res::Cmd_Vistrom: Start_Or_Bare(state, Start_Vistrom, "vistrom"); break;
        case res::Cmd_Quenmap: Start_Or_Bare(state, Start_Quenmap, "quenmap"); break;
        case res::Cmd_VESTA:
            // The bare start takes the command line from the settings, split into words, where
            // Start_Or_Bare would start a suite program by name.
            if (Have_Code(state)) Start_VESTA(state, true);
            else Run_Program(state, kit::Split_Command_Words(state.VESTA), 0);
            break;
        case res::Cmd_Tool_1: Run_Tool(state, 0); break;
        case res::Cmd_Tool_2: Run_Tool(state, 1); break;
        case res::Cmd_Tool_3: Run_Tool(state, 2); break;
        case res::Cmd_Settings: Settings_Dialog(state); break;
        case res::Cmd_Dimensions: Edit_Dimensions(state); break;
        case res::Cmd_Run_Script: Run_Script_Dialog(state); break;
        case res::Cmd_About: Show_About_Box(); break;
        default: break;
    }
}

}  // namespace bremtok::launcher
