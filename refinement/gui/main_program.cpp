// The window program's main program and its message loop.
#include "refinement/gui/main_program.h"

#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/shell/job_driver.h"
#include "refinement/gui/job_files.h"
#include "refinement/gui/plot.h"
#include "refinement/gui/series.h"
#include "refinement/gui/start_up.h"
#include "resources/wbrk2k/menu_30001.h"

namespace bremtok::gui {

namespace text = halvane::text;
namespace menu = resources::wbrk2k;
using engine::Job;

namespace {

std::string Code() { return std::string(Job().Patterns.Data_File_Name(0).trimmed()); }

void Set_Mode(GUI_State& state, int mode)
{
    state.sequential_mode = mode;
    kit::WMenuSetState(menu::Menu_Sequential, kit::Item_Checked, mode == 1 ? 1 : 0);
    kit::WMenuSetState(menu::Menu_Normal, kit::Item_Checked, mode == 1 ? 0 : 1);
}

// A job or series until it ends or a stop box ends it: the box ends the job, not the program.
// The job's files are closed (one written whole keeps its old bytes) and the window waits for
// the next command.
template <class Body>
void Run_Until_Stop(GUI_State& state, const Body& body)
{
    try {
        body();
    } catch (const halvane::program::Program_Stop&) {
        halvane::io::Close_All_Units(true);
        state.message_unit = Pane_Unit;
        engine::Job_Model& m = Job();
        m.Flags.Message_Unit = Pane_Unit;
        // The next job's opens leave the error record as they find it.
        m.Error.Error_Flag = false;
        m.Error.Error_Text = "";
    }
}

// Edit PCR needs a job: greyed until the first Load or run.
void Set_Job_Loaded(GUI_State& state)
{
    state.job_loaded = true;
    kit::WMenuSetState(menu::Menu_Edit_Pcr, kit::Item_Enabled, 1);
}

// The series of the command-line text, from the command line, Load or Run (a blank text asks
// for it in the Sequential dialog). It ends a run: a redraw titles the plot with the cycle of its
// last drawing, not the engine's counter.
void Start_Series(GUI_State& state)
{
    if (state.command_line_text.find("multi_pattern") != std::string::npos) state.multi_pattern = true;
    Run_Until_Stop(state, [&] { GUI_Run_Driver(state, state.command_line_text); });
    Mark_New_Run();
}

}  // namespace

bool Route_Plot_Message(const GUI_State& state, int kind, const kit::Message& m)
{
    if (!state.job_loaded || state.plot_pane == 0 || !kit::Window_Is_Open(state.plot_pane)) return false;
    float x = 0, y = 0;
    Pane_Units(m.x, m.y, x, y);
    switch (kind) {
        case kit::Mouse_Button_Down:
            if (m.win != state.plot_pane) return false;
            if (m.button == 1) Begin_Zoom(x, y);
            else if (m.button == 2) Restore_Full_Range();
            return true;
        case kit::Mouse_Button_Up:
            if (m.win != state.plot_pane || m.button != 1 || !Zooming()) return false;
            End_Zoom(x, y);
            return true;
        case kit::Mouse_Move:
            if (m.win != state.plot_pane || !Zooming()) return false;
            Move_Zoom(x, y);
            return true;
        case kit::Expose:
            if (m.win != state.plot_pane) return false;
            Copy_Plot_Bitmap();
            return true;
        case kit::Resize:
            if (m.win != state.plot_pane && m.win != 0) return false;
            Set_Plot_Frame();
            Plot_Pattern(1);
            return true;
        default: return false;
    }
}

std::array<std::string, 9> GUI_Banner_Lines(const GUI_State& state)
{
    const std::string stars = "  " + std::string(58, '*');
    std::string platform = "              (Multi_Pattern:  MAC OS-version)";
    if (state.os_tag == "WIND") platform = "              (Multi_Pattern: Windows-version)";
    else if (state.os_flavour == "LIN") platform = "              (Multi_Pattern:  Linux-version)";
    return {" ",
            stars,
            "  ** PROGRAM Bremtok.2k (Version " + std::string(Window_Version) + ") **",
            stars,
            "                  M U L T I -- P A T T E R N                ",
            "       Rietveld, Profile Matching & Integrated Intensity",
            "           Refinement of X-ray and/or Neutron Data",
            platform,
            " "};
}

void GUI_Start_Run(GUI_State& state)
{
    if (state.plot_pane != 0 && kit::Window_Is_Open(state.plot_pane)) {
        const int current = kit::Window_Current();
        kit::WindowSelect(state.plot_pane);
        kit::IGrSelect(kit::Target_Window, state.plot_pane);
        kit::IGrAreaClear();
        kit::WindowSelect(current);
    }
    if (state.sequential_mode == 1) {
        Start_Series(state);
        return;
    }
    for (const std::string& line : GUI_Banner_Lines(state)) engine::Write_Message(line);
    // The control file names the data files of a multi-pattern job; the window's choice is
    // pattern 1's name, which a single-pattern job reads anyway.
    Job().Flags.Data_File_Given = false;
    Job().Flags.Seq_Count = 0;
    state.finish_lines.clear();
    Run_Until_Stop(state, [] { engine::Run_Job(0, 1); });
    // The pane's last words, after the engine's "Normal end": the user cut this run short.
    for (const std::string& line : state.finish_lines) engine::Write_Message(line);
    Mark_New_Run();
}

void Open_Main_Window(GUI_State& state)
{
    kit::Register_Menus(menu::Menus);
    kit::Window_Options o;
    o.width = Window_Side(kit::Screen_Width(), state.shorten);
    o.height = Window_Side(kit::Screen_Height(), state.shorten);
    o.menu = menu::Menu_Main;
    o.title = "Bremtok Program";
    kit::WindowOpen(o);
    kit::WMenuSetState(menu::Menu_Normal, kit::Item_Checked, 1);
    kit::WMenuSetState(menu::Menu_Edit_Pcr, kit::Item_Enabled, state.job_loaded ? 1 : 0);
    // The messages take a little under half the width, the plot the rest.
    const int sizes[] = {o.width * 9 / 20, o.width - o.width * 9 / 20};
    const int kinds[] = {kit::Child_Editor, kit::Child_Graphics};
    kit::WindowSplit(2, sizes, kinds);
    state.output_pane = 1;
    state.plot_pane = 2;
    // The output pane shows the job's lines in columns; the user reads and copies, never types.
    kit::WindowSelect(state.output_pane);
    kit::WEditFile(" ", kit::Edit_In_Window | kit::Edit_Read_Only | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar,
                   kit::Edit_Fixed_Font);
    for (int kind : {kit::Mouse_Button_Down, kit::Mouse_Button_Up, kit::Mouse_Move}) kit::WMessageEnable(kind, true);
    kit::WindowSelect(0);
}

void Take_Command_Line(GUI_State& state, std::span<const std::string> words)
{
    Job().Patterns.Data_File_Name(1).assign("");
    Job().Patterns.Data_File_Ext(1).assign("");
    if (words.empty()) return;
    if (Is_Sequence_Word(words[0])) {
        state.command_line_text = Sequence_Text(words);
        Set_Mode(state, 1);
        Start_Series(state);
        Set_Job_Loaded(state);
        return;
    }
    const bool runnable = Command_Line_Files(state, words);
    Set_Mode(state, 0);
    if (!runnable) return;
    GUI_Start_Run(state);
    Set_Job_Loaded(state);
}

bool Serve_Message(GUI_State& state, int kind, const kit::Message& m)
{
    if (kind == kit::Close_Request) return false;
    if (kind != kit::Menu_Select) {
        Route_Plot_Message(state, kind, m);
        return true;
    }
    switch (m.value1) {
        case menu::Menu_Load:
            if (state.sequential_mode == 1) {
                state.command_line_text.clear();
                Start_Series(state);
                Set_Job_Loaded(state);
            } else {
                // An unreadable control file leaves Job as the last Load read it.
                static int job = 0;
                if (Select_Job_Files(state, job)) break;
                GUI_Start_Run(state);
                Set_Job_Loaded(state);
            }
            break;
        case menu::Menu_Run:
            Keep_Last_Directory(state);
            GUI_Start_Run(state);
            break;
        case menu::Menu_Exit: return false;
        case menu::Menu_Sequential: Set_Mode(state, 1); break;
        case menu::Menu_Normal: Set_Mode(state, 0); break;
        case menu::Menu_Edit_Pcr:
            if (state.job_loaded) Edit_Control_File(Code());
            break;
        default: break;
    }
    return true;
}

void Message_Loop(GUI_State& state)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Message(state, kind, m)) return;
    }
}

void End_Program(GUI_State& state)
{
    Keep_Last_Directory(state);
    kit::WindowClose();
}

void GUI_Main_Program(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    GUI_State& state = GUI();
    Start_Up(state);
    for (int p = 1; p <= engine::NPATT; ++p) Job().Patterns.Data_File_Ext(p).assign("");
    Open_Main_Window(state);
    if (!state.settings_note.empty()) engine::Write_Message(state.settings_note);
    std::vector<std::string> words;
    for (int i = 1; i <= kit::IOsArgCount(); ++i) words.push_back(kit::IOsArgument(i));
    // Started without words it works where it was started: the pane says where.
    if (words.empty() && !state.working_directory.empty())
        engine::Write_Message(" Working in the folder: " + state.working_directory);
    Take_Command_Line(state, words);
    Message_Loop(state);
    End_Program(state);
}

}  // namespace bremtok::gui
