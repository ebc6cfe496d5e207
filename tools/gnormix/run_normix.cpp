// gnormix's run of Normix: the kit's process start with the code as the one argument, Normix's
// console input at end of file so that its closing Enter prompt ends, its console output kept to
// name the reason of a failed run and the intensities it raised; and the views of the files in
// one window beside the form, which the main loop serves.
#include "tools/gnormix/run_normix.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "kit/text_view.h"
#include "resources/gnormix/dialogs.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/red_file.h"

namespace bremtok::gnormix {

namespace {

namespace mb = halvane::message_boxes;
namespace res = resources::gnormix;
namespace text = halvane::text;

// The console of the run, passed on to ours.
void Pass_On(const std::vector<std::string>& console)
{
    for (const std::string& line : console) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

// The last line that is not blank, which names why a run failed.
std::string Last_Line(const std::vector<std::string>& console)
{
    std::string last;
    for (const std::string& line : console)
        if (!text::Is_Blank(line)) last = std::string(text::Trimmed(text::Adjust_Left(line)));
    return last;
}

// What Normix said of the intensities it raised to its floor, as a sentence; empty when it
// raised none.
std::string Raised_Intensities(const std::vector<std::string>& console)
{
    constexpr std::string_view Label = "=> Intensities raised to ";
    for (const std::string& line : console) {
        const std::string left = text::Adjust_Left(line);
        const std::string_view l = text::Trimmed(left);
        if (l.substr(0, Label.size()) != Label) continue;
        const std::size_t colon = l.rfind(':');
        if (colon == std::string_view::npos) return {};
        const std::string count(text::Trimmed(text::Adjust_Left(l.substr(colon + 1))));
        if (count.empty() || count == "0") return {};
        const std::string_view rest = l.substr(Label.size(), colon - Label.size());
        const std::size_t blank = rest.find(' ');
        const std::string floor(rest.substr(0, blank));
        const std::string which(text::Trimmed(text::Adjust_Left(blank == std::string_view::npos ? "" : rest.substr(blank))));
        return "Normix raised " + count + " intensities " + which + " to " + floor + " before merging them.";
    }
    return {};
}

std::string Result_Name(std::string_view extension)
{
    return std::string(text::Trimmed(Red_Input().Output_Name)) + std::string(extension);
}

}  // namespace

void Run_Normix()
{
    Gnormix_State& s = State();
    if (text::Is_Blank(s.Code)) {
        mb::Info_Message("The input file passed to Normix program was empty!");
        return;
    }
    kit::WCursorShape(kit::Cursor_Wait);
    kit::Clear_Error();
    const std::vector<std::string> argv = {kit::Suite_Program("normix"), std::string(text::Trimmed(s.Code))};
    kit::IOsCommand(argv, kit::Process_Wait | kit::Process_Console);
    const bool started = kit::Info_Error() != kit::Err_OS_Command;
    kit::Clear_Error();
    const int status = kit::Last_Exit_Status();
    const std::vector<std::string> console = kit::Last_Console();
    Pass_On(console);
    kit::WCursorShape(kit::Cursor_Arrow);
    if (!started || status != 0) {
        s.Run_Failed = true;
        const std::string last = Last_Line(console);
        mb::Error_Message(!started ? "Normix could not be started: " + kit::Last_Start_Failure()
                                   : "Normix stopped with status " + std::to_string(status) +
                                         (last.empty() ? std::string() : ": " + last));
        return;
    }
    s.Run_Failed = false;
    Open_Text_Window(Result_Name(".out"));
    if (const std::string raised = Raised_Intensities(console); !raised.empty())
        mb::Info_Message(raised + "\nSee " + Result_Name(".out") + ".");
}

int Open_Text_Window(std::string_view name)
{
    return kit::Show_Text_File(State().View_Window, name, "Normix Text Editor", 800, 600);
}

bool Close_Text_Window(int window)
{
    int& view = State().View_Window;
    if (window <= 0 || window != view) return false;
    if (kit::Window_Is_Open(view)) kit::WindowCloseChild(view);
    view = 0;
    kit::WindowSelect(0);
    return true;
}

void View_File(int command)
{
    if (command == res::Cmd_View_Input) {
        Open_Text_Window(std::string(text::Trimmed(State().Code)) + ".red");
        return;
    }
    const std::string name = Result_Name(command == res::Cmd_View_Rejected      ? ".rej"
                                         : command == res::Cmd_View_Intensities ? ".int"
                                                                                : ".out");
    if (State().Run_Failed) {
        std::error_code ec;
        if (std::filesystem::exists(name, ec)) {
            mb::Info_Message("The last run of Normix failed: the file " + name + " is not its result!");
            return;
        }
    }
    Open_Text_Window(name);
}

void Set_View_Commands(bool enabled)
{
    for (int c : {res::Cmd_View_Output, res::Cmd_View_Input, res::Cmd_View_Intensities, res::Cmd_View_Rejected,
                  res::Cmd_View_Report})
        kit::WMenuSetState(c, kit::Item_Enabled, enabled ? 1 : 0);
}

}  // namespace bremtok::gnormix
