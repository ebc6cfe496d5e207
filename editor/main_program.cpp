// The editor's main program: the menu and the main dialog's buttons dispatched, the external
// change check after every message.
#include "editor/main_program.h"

#include "editor/dialogs/constraint_pages.h"
#include "editor/dialogs/general_pages.h"
#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/output_pages.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/dialogs/resolution_pages.h"
#include "editor/dialogs/template_pages.h"
#include "editor/dialogs/restraint_pages.h"
#include "editor/importers/structure_importers.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"

namespace bremtok::editor {

namespace res = resources::lodsen;

namespace {

// After a template or an import: a job of a pattern and a phase opens the commands.
void End_Import(Editor_State& s)
{
    kit::WDialogSelect(res::Dialog_Main);
    const engine::Job_Flags& f = engine::Job().Flags;
    if (!s.job_open || f.N_Patterns < 1 || f.Nph < 1) return;
    Enable_File_Menu(true, s);
    Enable_Main_Buttons(true);
    // The views follow the job's files: an imported job has none yet.
    Update_View_Menu(s);
    Update_Status_Bar(s);
}

// A conversion (or none) and the template dialog after it: the template's Cancel leaves the job
// and the window as they were before, whatever the conversion or the dialog's own imports made.
void Import_With_Template(Editor_State& s, bool (*import)(Editor_State&))
{
    Hold_Import_Undo();
    if (Template_Dialog(import != nullptr && import(s))) Drop_Import_Undo();
    else Undo_Import(s);
    End_Import(s);
}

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
        case res::Menu_Ins_To_Pcr: Import_With_Template(s, Import_Shx_File); break;
        case res::Menu_Cif_To_Pcr: Import_With_Template(s, Import_Cif_File); break;
        case res::Menu_Simple_Calculations: Import_With_Template(s, nullptr); break;
        case res::Menu_Resolution_File:
            Resolution_File_Dialog();
            kit::WDialogSelect(res::Dialog_Main);
            break;
        // Nothing is named for these two to start: they keep the command table's box.
        case res::Menu_Keltam:
        case res::Menu_Sarlind: halvane::message_boxes::Info_Message("Sorry! This option is under construction!"); break;
        // The windowed Modegen is no program of this suite (its console Modegen is).
        case res::Menu_Modegen: halvane::message_boxes::Info_Message(kit::Not_In_Suite_Text("gmodegen")); break;
        case res::Menu_Quenmap: Start_Command("quenmap", {}, false); break;
        case res::Menu_Manual: Open_Manual("index.htm"); break;
        case res::Menu_About: Show_About(); break;
        case res::Menu_Exit:
        case res::Menu_Exit_2: return !Close_Editor_Window() || !Settle_Modified_Job(s);
        default: break;
    }
    Start_Tool(command);
    return true;
}

}  // namespace

bool Serve_Message(int kind, const kit::Message& m)
{
    Editor_State& s = State();
    bool going = true;
    if (Serve_Editor_Message(kind, m)) {
        Check_External_Change(s);
        return true;
    }
    switch (kind) {
        case kit::Close_Request:
            if (m.win == 0) going = !Close_Editor_Window() || !Settle_Modified_Job(s);
            break;
        case kit::Menu_Select: going = Serve_Menu(s, m.value1); break;
        case kit::Push_Button:
            if (m.win == res::Dialog_Main && m.value1 == res::Main_Help)
                Open_Manual("dialog_main.htm");
            else if (m.win == res::Dialog_Main && m.value1 == res::Button_Patterns) {
                Edit_Patterns();
                Enable_File_Menu(s.job_open, s);  // a job of patterns may run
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
    if (const std::string said = Settings_Notes(Settings()); !said.empty()) halvane::message_boxes::Warning_Message(said);
    Build_Tools_Menu(Settings());
    Enable_File_Menu(false, State());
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
