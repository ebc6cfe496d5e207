// Quenmap's start-up, loop, commands and end.
#include "fourier/gui/main_window.h"

#include <string>

#include "fourier/gui/argument_file.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/input_dialog.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/run_fourier.h"
#include "fourier/gui/settings.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;
namespace text = halvane::text;

namespace {

bool Unix() { return Environment().OS_Tag == "UNIX"; }

// An entry left null in the Routines table makes its command do nothing.
void Call(void (*routine)())
{
    if (routine) routine();
}

// A wish to end, not the end itself: commands set it, then Serve_Message or Quenmap_Main asks
// End_Of_Program, which may refuse. Both clear it before the work that can set it.
bool Ends;

void Graphics_Window()
{
    // Cleared first, so that a request seen below was made while the graphics window was up and is
    // not left over from earlier.
    Main_State().End_Asked = false;
    Call(Routines().Graphics_Window);
    if (Unix()) Draw_Start_Screen();
    if (Main_State().End_Asked) Ends = true;
}

void Input_Dialog(std::optional<int> tab)
{
    if (Routines().Input_Data_Dialog) Routines().Input_Data_Dialog(tab);
    else Main_State().Cancel_Flag = true;
}

void New_Command()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    Input_Dialog(std::nullopt);
    Draw_Start_Screen();
    if (w.Cancel_Flag) return;
    kit::IOsDirChange(w.Work_Dir);
    const std::string code(text::Trimmed(w.Code_Name));
    const std::size_t dot = code.find('.');
    // The name is cut at its first dot: "job" and "job.v2" both give "job.inp".
    m.Input_File = dot == std::string::npos ? code + ".inp" : code.substr(0, dot + 1) + "inp";
    // Set before the save, because Write_Input_File offers Input_File as the name only for this
    // kind.
    m.Input_Kind = Kind_Command_File;
    Call(Routines().Write_Input_File);
    if (m.Error_Flag || w.Cancel_Flag) return;
    kit::WindowOutStatusBar(2, "File: " + m.Input_File);
    // Reached only once the job is on disk, which Fourier Program needs to run it.
    for (int command : {res::Popup_Edit, res::Popup_Calculations, res::Cmd_Fourier_Program}) Set_Command_State(command, true);
}

void Edit_Command(int command, int tab)
{
    Main_State().Cancel_Flag = false;
    Input_Dialog(tab);
    if (Main_State().Cancel_Flag) return;
    if (command != res::Cmd_Title) Set_Command_State(res::Cmd_Plot, false);
    for (int c : {res::Cmd_Fourier_Program, res::Cmd_Save, res::Cmd_Print_File}) Set_Command_State(c, true);
}

void Fourier_Program()
{
    // A run asked for anew: a cancel or a failure before it does not stand in its way.
    Main_State().Cancel_Flag = false;
    Model().Error_Flag = false;
    // fourier runs the file on disk: confirmed edits are saved first, or nothing runs.
    if (Main_State().Data_Changed) {
        Call(Routines().Write_Input_File);
        if (Main_State().Cancel_Flag || Model().Error_Flag) return;
    }
    Run_Fourier();
    // Without this stop, a map left by an earlier run could be loaded as the result of this one.
    if (!Main_State().Run_Ok) return;
    Load_Binary_Map(true);
    if (!Model().Error_Flag) Graphics_Window();
}

}  // namespace

// The members bear the names of the functions they point to, so the functions need the quenmap::
// qualifier; a plain name would mean the member itself.
Quenmap_Routines::Quenmap_Routines()
    : Input_Data_Dialog(quenmap::Input_Data_Dialog), Write_Input_File(quenmap::Write_Input_File),
      Open_Input_File(quenmap::Open_Input_File), Print_Fourier_Files(quenmap::Print_Fourier_Files),
      View_Fourier_Output(quenmap::View_Fourier_Output)
{
}

// One table for the whole program, built at first use and returned by reference, so an entry
// replaced here takes effect at the next call through it.
Quenmap_Routines& Routines()
{
    static Quenmap_Routines routines;
    return routines;
}

Main_Window_State& Main_State()
{
    static Main_Window_State state;
    return state;
}

// Two different negatives: -1 is a valid answer, edit mode on no chosen tab, while nullopt says
// the command is no edit command.
std::optional<int> Edit_Tab(int command)
{
    constexpr std::pair<int, int> tabs[] = {{res::Cmd_Title, -1},           {res::Cmd_Data_Files, 102},
                                            {res::Cmd_Cell_Parameters, 103}, {res::Cmd_Space_Group, 104},
                                            {res::Cmd_Atoms, 118},           {res::Cmd_List_Informations, 105},
                                            {res::Cmd_Fourier_Procedure, 106}, {res::Cmd_Reflections, 115},
                                            {res::Cmd_Scan_Peaks, 109}};
    for (const auto& [c, tab] : tabs)
        if (c == command) return tab;
    return std::nullopt;
}

void Dispatch_Command(int command)
{
    // Tests whether there is a value, not what it is, so the -1 of Cmd_Title still goes to
    // Edit_Command.
    if (const std::optional<int> tab = Edit_Tab(command)) return Edit_Command(command, *tab);
    switch (command) {
    case res::Cmd_New: return New_Command();
    case res::Cmd_Open:
        Call(Routines().Open_Input_File);
        if (Model().Input_Kind >= 1 && !Model().Error_Flag) Graphics_Window();
        return;
    case res::Cmd_Save: return Call(Routines().Write_Input_File);
    case res::Cmd_Print_File: return Call(Routines().Print_Fourier_Files);
    case res::Cmd_Exit:
    case res::Cmd_Quit: Ends = true; return;
    case res::Cmd_Fourier_Program: return Fourier_Program();
    case res::Cmd_Output_Fourier: return Call(Routines().View_Fourier_Output);
    case res::Cmd_Plot: return Graphics_Window();
    case res::Cmd_Help: return Show_Help();
    case res::Cmd_About: return Show_About();
    default: return;
    }
}

// Returns false only when the program has really ended; Main_Loop stops on that.
bool Serve_Message(int kind, const kit::Message& m)
{
    // Reset for each message, so an ending the user backed out of is not asked for again at the
    // next one.
    Ends = false;
    switch (kind) {
    case kit::Menu_Select: Dispatch_Command(m.value1); break;
    case kit::Push_Button:
        if (m.value1 == res::Button_Help) Show_Help();
        break;
    case kit::Expose:
        if (m.win == 0) Draw_Start_Screen();
        break;
    case kit::Resize:
        if (m.win == 0) {
            // The main window must be the drawing target before its area is reset, as another
            // window may have been selected.
            kit::IGrSelect(kit::Target_Window, 0);
            Reset_Graphics_Area();
            Draw_Start_Screen();
        }
        break;
    case kit::Close_Request:
        if (m.win == 0) Ends = true;
        else if (m.win == Main_State().Output_Window) {
            kit::WindowCloseChild(m.win);
            // -1 marks that no output window is open, so a later window is not mistaken for it.
            Main_State().Output_Window = -1;
        }
        break;
    default: break;
    }
    if (!Ends) return true;
    Main_State().End_Asked = false;
    // When End_Of_Program refuses, this gives true and the loop carries on with the edits intact.
    return !End_Of_Program();
}

bool End_Of_Program()
{
    Main_Window_State& w = Main_State();
    if (w.Data_Changed) {
        halvane::message_boxes::Question_Message("Do you want to save the last modifications?");
        // Any answer but Yes goes on to end the program without the edits.
        if (kit::Exit_State() == kit::Common_Yes) {
            // A save cancelled or failed keeps the edits and the program.
            Map_Model& m = Model();
            // The flags are cleared so that unsaved reflects this save alone; the earlier error is
            // then merged back, so a successful save does not hide it.
            const bool earlier_error = m.Error_Flag;
            w.Cancel_Flag = m.Error_Flag = false;
            Call(Routines().Write_Input_File);
            const bool unsaved = w.Cancel_Flag || m.Error_Flag;
            m.Error_Flag = earlier_error || m.Error_Flag;
            if (unsaved) return false;
        }
    }
    if (w.Settings_Changed) {
        halvane::message_boxes::Question_Message("Do you want to save the present settings?");
        if (kit::Exit_State() == kit::Common_Yes) Write_Settings("QUENMAP");
    }
    // Comes after the save, which can change the working directory.
    Last_Directory("write");
    kit::WindowClose();
    return true;
}

void Main_Loop()
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Message(kind, m)) return;
    }
}

void Quenmap_Main(int argc, char** argv)
{
    Main_Window_State& w = Main_State();
    Reset_Map_Model();
    Start_Up(argc, argv);
    if (kit::IOsArgCount() >= 1) w.Code_Name = std::string(text::Trimmed(kit::IOsArgument(1)));
    if (w.Code_Name.empty()) {
        Last_Directory();
        Draw_Start_Screen();
    } else {
        Check_Argument_File();
        // Graphics_Window can set Ends before any message is served, so it must start out false
        // here as well.
        Ends = false;
        const bool opened = !Model().Error_Flag;
        // Opening may fail or be refused, and the run starts only when Open_Command_File reports
        // success.
        if (opened && Model().Input_Kind == Kind_Command_File) {
            // A command file is opened as File > Open takes it, then run as Fourier Program runs it.
            if (Open_Command_File()) Fourier_Program();
        } else if (opened) {
            Load_Binary_Map(false);
            if (!Model().Error_Flag) Graphics_Window();
        }
        if (Unix()) Draw_Start_Screen();
        // No message is being served yet, so the request to end is handled here. If the user backs
        // out, the program goes on into Main_Loop.
        if (Ends) {
            Main_State().End_Asked = false;
            if (End_Of_Program()) return;
        }
    }
    Main_Loop();
}

}  // namespace bremtok::quenmap
