// fourier started from an argument vector (the command file one argument, no shell), its
// listing shown and text files printed.
#include "fourier/gui/run_fourier.h"

#include <filesystem>
#include <string>
#include <vector>

#include "fourier/gui/command_states.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/text_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;
namespace text = halvane::text;

namespace {

// The error_code overload does not throw: a missing file, a directory or a path that cannot be
// examined all give false, so callers can simply try the next name.
bool Exists(const std::string& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// What the box of a failed run says: the status and the error line of the listing fourier
// names after the command file up to its first ".".
std::string Failed_Run_Text(int status)
{
    std::string t = "Fourier Calculations failed: fourier ended with status " + std::to_string(status);
    std::vector<std::string> lines;
    Read_Text_Lines(With_Extension(Model().Input_File, "fout", true), lines);
    // Only the first marked line is added. A listing without one, or no lines at all, leaves the
    // status sentence alone as the text.
    for (const std::string& line : lines)
        if (line.find("=> Message Error:") != std::string::npos) return t + "\n" + Left_Adjusted(line);
    return t;
}

}  // namespace

void Run_Fourier()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    // Cleared before the early return, so a run that is skipped does not leave the success of an
    // earlier one standing.
    w.Run_Ok = false;
    if (w.Cancel_Flag || m.Error_Flag) return;
    const std::vector<std::string> argv = {kit::Suite_Program("fourier"), std::string(text::Trimmed(m.Input_File))};
    kit::WCursorShape(kit::Cursor_Wait);
    kit::WindowOutStatusBar(1, "Fourier Program is running...");
    kit::WDialogLoad(res::Dialog_Running);
    kit::WDialogColour(res::Running_Text, 0xff0000, -1);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    // Cleared first so that the code read after the command belongs to this start; an older
    // Err_OS_Command would pass for a failed start.
    kit::Clear_Error();
    kit::IOsCommand(argv, kit::Process_Hide | kit::Process_Wait);
    // Both results are picked up before Clear_Error and before the calls that take down the dialog
    // and reset the status bar.
    const bool not_started = kit::Info_Error() == kit::Err_OS_Command;
    const int status = kit::Last_Exit_Status();
    kit::Clear_Error();
    kit::WDialogUnload(res::Dialog_Running);
    kit::WindowOutStatusBar(1, " ");
    kit::WCursorShape(kit::Cursor_Arrow);
    if (not_started) {
        halvane::message_boxes::Error_Message("Error executing Fourier Calculations\n" + kit::Last_Start_Failure());
        // While this flag stays set, further calls return at their first test without starting
        // anything.
        m.Error_Flag = true;
    } else {
        // Its listing holds what it did, also when it failed.
        Set_Command_State(res::Cmd_Output_Fourier, true);
        if (status != 0) {
            halvane::message_boxes::Error_Message(Failed_Run_Text(status));
            m.Error_Flag = true;
        } else {
            w.Run_Ok = true;
            Set_Command_State(res::Cmd_Plot, true);
            w.Data_Changed = false;
            w.Cancel_Flag = false;
        }
    }
    kit::WindowOutStatusBar(2, "File: " + std::string(text::Trimmed(m.Input_File)));
}

void View_Fourier_Output()
{
    Main_Window_State& w = Main_State();
    // 0 marks a viewer not yet opened, but it is also the window selected at the end of this
    // function, so it becomes -1 before it could be taken for a child window.
    if (w.Output_Window == 0) w.Output_Window = -1;
    w.Output_File = With_Extension(Model().Input_File, "fout");
    if (!Exists(w.Output_File)) w.Output_File = With_Extension(Model().Input_File, "out");
    if (!Exists(w.Output_File)) {
        w.Output_File.clear();
        kit::WSelectFile("Fourier Output |*.out;*.fout|", kit::Load_Dialog, w.Output_File, "Load Output Fourier File");
        if (kit::Exit_State() != kit::Common_OK) return;
        w.Output_File = std::string(text::Trimmed(w.Output_File));
    }
    // A positive number can outlast its window once that has been closed, so the number alone is
    // not enough for reuse.
    if (w.Output_Window < 0 || !kit::Window_Is_Open(w.Output_Window)) {
        kit::Window_Options o;
        o.title = "View of calculations";
        o.width = 800;
        o.height = 600;
        w.Output_Window = kit::WindowOpenChild(o, kit::Child_Editor);
        // Storing -1 on failure makes the next call try to open the window again.
        if (w.Output_Window <= 0) {
            w.Output_Window = -1;
            return;
        }
    }
    // The file goes into the selected window, hence the child is selected first and window 0 again
    // afterwards.
    kit::WindowSelect(w.Output_Window);
    kit::WEditFile(w.Output_File, kit::Edit_In_Window | kit::Edit_Read_Only | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar,
                   kit::Edit_Fixed_Font);
    kit::WindowSelect(0);
}

void Print_Fourier_Files()
{
    std::string file;
    kit::WSelectFile("Fourier files|*.inp;*.out;*.fout|", kit::Load_Dialog, file, "Print Fourier Files");
    if (kit::Exit_State() != kit::Common_OK) return;
    kit::WHardcopyOptionsText();
    if (kit::Exit_State() != kit::Common_OK) return;
    kit::IGrHardcopyTextFile(text::Trimmed(file));
}

}  // namespace bremtok::quenmap
