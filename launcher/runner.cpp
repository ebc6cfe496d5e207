// The launcher's program runner, editor, browser and help starts.
#include "launcher/runner.h"

#include "launcher/editor_window.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/editor_window.h"
#include "resources/tvk/dialogs.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace res = resources::tvk;

namespace {

// Either kind of quote, anywhere in the text, counts as quoting already done: callers then add
// none of their own.
bool Has_Quote(std::string_view s) { return s.find_first_of("'\"") != std::string_view::npos; }

std::string Stripped(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

void Trace(std::string_view line) { halvane::io::Write_Record(6, line); }

}  // namespace

// The order matters. With the Linux default Prefix the vector begins xterm ... -e, and what
// follows -e is the command the terminal runs, so the program and its files must come after it.
std::vector<std::string> Program_Argv(const Launcher_State& state, std::span<const std::string> program,
                                      std::span<const std::string> files, bool console)
{
    std::vector<std::string> argv;
    if (console) argv = kit::Split_Command_Words(state.Prefix);
    argv.insert(argv.end(), program.begin(), program.end());
    // A blank name is left out, since it would reach the program as an empty argument. Blanks
    // inside a name stay: "a b.pcr" is still one element and needs no quotes.
    for (const std::string& f : files)
        if (!text::Is_Blank(f)) argv.push_back(Stripped(f));
    return argv;
}

void Run_Program(const Launcher_State& state, std::span<const std::string> program, int flags,
                 std::span<const std::string> files, bool console)
{
    // Tested before the Prefix is added: with console the vector would otherwise hold the
    // terminal's words alone and open a window with no program in it.
    if (program.empty() || text::Is_Blank(program[0])) return;
    kit::IOsCommand(Program_Argv(state, program, files, console), flags);
    // The failure text is asked for right after the start. Callers get no result back, so this box
    // is how a failed start shows itself.
    if (const std::string failure = kit::Last_Start_Failure(); !failure.empty())
        halvane::message_boxes::Error_Message(failure);
}

void Run_Suite_Program(const Launcher_State& state, std::string_view start_name, int flags,
                       std::span<const std::string> files, bool console)
{
    // The program's path is not split into words, so a suite folder with blanks in its name stays
    // whole.
    const std::string program[] = {kit::Suite_Program(start_name)};
    Run_Program(state, program, flags, files, console);
}

// A setting with quotes is kept as it stands. Without them the part before the first " -" is
// quoted and the options follow: open -e with the file "a b.pcr" gives "open" -e "a b.pcr". With
// no option the whole setting is put in quotes.
std::string Editor_Command_Text(std::string_view editor_setting, std::string_view file_name)
{
    const std::string editor(text::Trimmed(editor_setting));
    std::string line;
    if (Has_Quote(editor)) line = editor;
    else if (const std::size_t options = editor.find(" -"); options != std::string::npos)
        line = "\"" + std::string(text::Trimmed(editor.substr(0, options))) + "\"" + editor.substr(options);
    else line = "\"" + editor + "\"";
    const std::string file(text::Trimmed(file_name));
    if (file.empty()) return line;
    if (Has_Quote(file)) return line + "  " + file;
    if (file.find(' ') != std::string::npos) return line + " \"" + file + "\"";
    return line + " " + file;
}

void Edit_File(Launcher_State& state, std::string_view file)
{
    // This return comes before the trace, so the launcher's own window leaves no "Prog_Editor"
    // line.
    if (text::Is_Blank(state.Editor)) return Open_Editor_Window(state, file);
    Trace("Prog_Editor: " + Editor_Command_Text(state.Editor, file));
    const std::vector<std::string> editor = kit::Split_Command_Words(state.Editor);
    const std::string files[] = {std::string(file)};
    Run_Program(state, editor, 0, files);
}

void Open_In_Browser(const Launcher_State& state, std::string_view address)
{
    const std::vector<std::string> browser = kit::Split_Command_Words(state.Browser);
    const std::string files[] = {std::string(address)};
    Run_Program(state, browser, 0, files);
}

void Open_Help_File(const Launcher_State& state, std::string_view name)
{
    std::string shown(text::Trimmed(name));
    // These quotes go to the trace only; both starts below take the name without them.
    if (state.Os_Tag == "MACO" && !shown.empty() && !Has_Quote(shown)) shown = "\"" + shown + "\"";
    Trace("WHelpfile: " + shown);
    if (state.Os_Tag == "LINU") {
        const std::string argv[] = {"xdg-open", std::string(text::Trimmed(name))};
        kit::IOsCommand(argv, 0);
        return;
    }
    kit::WHelpFile(text::Trimmed(name));
}

// Serve_Script_Dialog unloads what is loaded here, so a call of this one has to be followed by
// that one.
void Open_Script_Dialog()
{
    kit::WDialogLoad(res::Dialog_Script);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Run_Script_Dialog(Launcher_State& state)
{
    Open_Script_Dialog();
    Serve_Script_Dialog(state);
}

// Messages for other windows are taken and dropped while this waits, not kept for later. The close
// box gives the same 2 as Cancel, so a caller needs one branch for both.
int Next_Dialog_Button(int dialog)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request && m.win == dialog) return 2;
        if (kind == kit::Push_Button && m.win == dialog) return m.value1;
    }
}

void Serve_Script_Dialog(Launcher_State& state)
{
    for (;;) {
        const int button = Next_Dialog_Button(res::Dialog_Script);
        if (button == res::Script_Browse) {
            kit::WDialogSelect(res::Dialog_Script);
            std::string name;
            kit::WSelectFile("Programs/Scripts files|*.exe;*;*.bat|", kit::Load_Dialog, name, "Select Script/Program");
            if (kit::Exit_State() == kit::Common_OK) {
                // Moves the process to the chosen file's folder, final separator included:
                // "/home/u/run.sh" gives "/home/u/". The state's Working_Dir is not touched.
                if (const std::size_t sep = name.rfind(state.Path_Sep); sep != std::string::npos)
                    kit::IOsDirChange(name.substr(0, sep + 1));
                kit::WDialogPutString(res::Script_Name, name);
            }
        } else if (button == 1) {
            std::string script;
            kit::WDialogGetString(res::Script_Name, script);
            // The text is split, so arguments may follow the program's name. An empty field starts
            // nothing, yet the dialog closes as after any OK.
            const std::vector<std::string> words = kit::Split_Command_Words(script);
            Run_Program(state, words, 0, {}, true);
            break;
        } else if (button == 2) {
            break;
        }
    }
    kit::WDialogUnload(res::Dialog_Script);
}

}  // namespace bremtok::launcher
