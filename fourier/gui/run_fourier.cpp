// fourier started from an argument vector (the command file one argument, no shell).
#include "fourier/gui/run_fourier.h"

#include <string>
#include <vector>

#include "fourier/gui/command_states.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;

void Run_Fourier()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    w.Run_Ok = false;
    if (w.Cancel_Flag || m.Error_Flag) return;
    kit::Clear_Error();
    const std::vector<std::string> argv = {kit::Suite_Program("fourier"), std::string(halvane::text::Trimmed(m.Input_File))};
    kit::WCursorShape(kit::Cursor_Wait);
    kit::WindowOutStatusBar(1, "Fourier Program is running...");
    kit::WDialogLoad(res::Dialog_Running);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    kit::IOsCommand(argv, kit::Process_Hide | kit::Process_Wait);
    const bool not_started = kit::Info_Error() == kit::Err_OS_Command;
    kit::Clear_Error();
    kit::WDialogUnload(res::Dialog_Running);
    kit::WindowOutStatusBar(1, " ");
    kit::WCursorShape(kit::Cursor_Arrow);
    if (not_started) {
        halvane::message_boxes::Error_Message("Error executing Fourier Calculations");
        m.Error_Flag = true;
    } else {
        w.Run_Ok = true;
        Set_Command_State(res::Cmd_Plot, true);
        w.Data_Changed = false;
        w.Cancel_Flag = false;
    }
    kit::WindowOutStatusBar(2, "File: " + std::string(halvane::text::Trimmed(m.Input_File)));
}

}  // namespace bremtok::quenmap
