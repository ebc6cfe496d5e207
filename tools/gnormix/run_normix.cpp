// gnormix's run of Normix: the kit's process start with the code as the one argument, Normix's
// console input at end of file so that its closing Enter prompt ends, its console output kept to
// name the reason of a failed run; and the views of the files, each in its own window.
#include "tools/gnormix/run_normix.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/gnormix/dialogs.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/red_file.h"

namespace bremtok::gnormix {

namespace {

namespace mb = halvane::message_boxes;
namespace res = resources::gnormix;
namespace text = halvane::text;

// The last line of the run's console that is not blank, which names why a run failed; the
// console itself is passed on to ours.
std::string Last_Console_Line()
{
    std::string last;
    for (const std::string& line : kit::Last_Console()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        if (!text::Is_Blank(line)) last = std::string(text::Trimmed(text::Adjust_Left(line)));
    }
    std::fflush(stdout);
    return last;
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
    const std::string last = Last_Console_Line();
    kit::WCursorShape(kit::Cursor_Arrow);
    if (!started || status != 0) {
        s.Run_Failed = true;
        mb::Error_Message(!started ? "Normix could not be started: " + kit::Last_Start_Failure()
                                   : "Normix stopped with status " + std::to_string(status) +
                                         (last.empty() ? std::string() : ": " + last));
        return;
    }
    s.Run_Failed = false;
    Show_Text_File(Result_Name(".out"));
}

int Open_Text_Window(std::string_view name)
{
    const std::string file(text::Trimmed(name));
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        mb::Info_Message("The file " + file + " does not exist!");
        return 0;
    }
    kit::Window_Options o;
    o.title = "Normix Text Editor";
    o.width = 800;
    o.height = 600;
    const int window = kit::WindowOpenChild(o, kit::Child_Editor);
    if (window <= 0) return 0;
    // Listings stand in fixed columns: unwrapped, in a fixed font.
    kit::WEditFile(file, kit::Edit_In_Window | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar, kit::Edit_Fixed_Font);
    kit::WindowSelect(0);
    return window;
}

bool Serve_Text_Window(int window)
{
    bool main_closed = false;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind != kit::Close_Request) continue;
        if (m.win == window) break;
        // The main window, or the dialog that stands for its client area.
        if (m.win == 0 || m.win == res::Dialog_Main) {
            main_closed = true;
            break;
        }
    }
    if (kit::Window_Is_Open(window)) kit::WindowCloseChild(window);
    kit::WindowSelect(0);
    return main_closed;
}

bool Show_Text_File(std::string_view name)
{
    const int window = Open_Text_Window(name);
    return window > 0 && Serve_Text_Window(window);
}

bool View_File(int command)
{
    if (command == res::Cmd_View_Input) return Show_Text_File(std::string(text::Trimmed(State().Code)) + ".red");
    const std::string name = Result_Name(command == res::Cmd_View_Rejected      ? ".rej"
                                         : command == res::Cmd_View_Intensities ? ".int"
                                                                                : ".out");
    if (State().Run_Failed) {
        std::error_code ec;
        if (std::filesystem::exists(name, ec)) {
            mb::Info_Message("The last run of Normix failed: the file " + name + " is not its result!");
            return false;
        }
    }
    return Show_Text_File(name);
}

}  // namespace bremtok::gnormix
