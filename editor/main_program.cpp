// The editor's main program: the menu and the main dialog's buttons dispatched, the external
// change check after every message.
#include "editor/main_program.h"

#include "editor/dialogs/constraint_pages.h"
#include "editor/dialogs/general_pages.h"
#include "editor/dialogs/output_pages.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/dialogs/restraint_pages.h"
#include "editor/importers/structure_importers.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/fitting/message_boxes.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"

namespace bremtok::editor {

namespace res = resources::lodsen;

namespace {

// False when the program ends.
bool Serve_Menu(Editor_State& s, int command)
{
    for (const res::View_Entry& e : res::View_Entries)
        if (e.command == command) {
            View_Job_File(s, e.extension);
            return true;
        }
    switch (command) {
        case res::Menu_New: New_Job(s); break;
        case res::Menu_Open: Open_Job(s); break;
        case res::Menu_Close: Close_Job(s); break;
        case res::Menu_Save:
            Save_Job(s);
            Update_Status_Bar(s);
            break;
        case res::Menu_Save_As: Save_Job_As(s); break;
        case res::Menu_Reload: Reload_Job(s); break;
        case res::Menu_Print: Print_File(); break;
        case res::Menu_View_Unsaved: View_Unsaved_Job(); break;
        case res::Menu_Run:
            Run_Refinement(s);
            Update_View_Menu(s);
            break;
        case res::Menu_Ins_To_Pcr: Import_Shx_File(s); break;
        case res::Menu_Cif_To_Pcr: Import_Cif_File(s); break;
        case res::Menu_Manual: kit::WHelpFile(Settings().manual_directory + "index.htm"); break;
        case res::Menu_About: Show_About(); break;
        case res::Menu_Exit:
        case res::Menu_Exit_2: return !Settle_Modified_Job(s);
        default: Start_Tool(command); break;
    }
    return true;
}

}  // namespace

bool Serve_Message(int kind, const kit::Message& m)
{
    Editor_State& s = State();
    bool going = true;
    switch (kind) {
        case kit::Close_Request:
            if (m.win == 0) going = !Settle_Modified_Job(s);
            break;
        case kit::Menu_Select: going = Serve_Menu(s, m.value1); break;
        case kit::Push_Button:
            if (m.win == res::Dialog_Main && m.value1 == res::Main_Help)
                kit::WHelpFile(Settings().manual_directory + "dialog_main.htm");
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Patterns) {
                Edit_Patterns();
                Update_Status_Bar(s);
            }
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Refinement)
                Refinement_Dialog();
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Constraints)
                Edit_Constraints();
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Restraints)
                Restraints_Dialog();
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Output)
                Output_Dialog();
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_General)
                Edit_General();
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Phases) {
                Edit_Phases();
                Update_Status_Bar(s);
            }
            break;
        case kit::Resize:
        case kit::Expose:
            Update_Status_Bar(s);
            Show_Job_Picture(s);
            break;
        default: break;
    }
    if (going) Check_External_Change(s);
    return going;
}

void Start_Editor()
{
    const std::string code = Read_Command_Line(kit::IOsArgument(1));
    Read_Editor_Settings(Settings());
    Open_Main_Window(State());
    Build_Tools_Menu(Settings());
    Enable_File_Menu(false);
    Enable_Main_Buttons(false);
    Update_View_Menu(State());
    if (!code.empty()) Load_Job(State(), code);
}

void End_Editor()
{
    const std::string failure = Write_Editor_Settings(Settings());
    if (!failure.empty()) halvane::message_boxes::Error_Message(failure);
    Remove_Private_Folder();
    kit::WindowClose();
}

void Lodsen_Main_Program(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    Start_Editor();
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Message(kind, m)) break;
    }
    End_Editor();
}

}  // namespace bremtok::editor
