// gnormix's main window and commands: the main dialog fills its client area under the menu,
// tool bar and status bar, so its close box is the window's.
#include "tools/gnormix/main_window.h"

#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/sysutil.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "resources/gnormix/dialogs.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/main_dialog.h"
#include "tools/gnormix/red_file.h"
#include "tools/gnormix/run_normix.h"

namespace bremtok::gnormix {

namespace {

namespace io = halvane::io;
namespace mb = halvane::message_boxes;
namespace res = resources::gnormix;
namespace text = halvane::text;

constexpr std::string_view Red_Filter = "Normix Input Files (*.red) |*.red|";
// The kit's filters pair a label with its patterns: the .hkl and .int files under one label.
constexpr std::string_view Reflection_Filter = "Reflection Files (*.hkl) |*.hkl;*.int|";
constexpr int Window_X = 15, Window_Y = 15;
constexpr int Status_Widths[] = {1000, 5500, 650, 1400, 420, 0};
// The labels plain, the values they name sunken.
constexpr int Status_Styles[] = {kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat,
                                 kit::Status_Sunken, kit::Status_Flat, kit::Status_Sunken};

std::string Cut(std::string_view s, std::size_t length)
{
    return std::string(text::Trimmed(s.substr(0, std::min(s.size(), length))));
}

// A chosen path into the directory (up to its last separator) and the file name; the code from
// the name.
void Take_Path(std::string_view path)
{
    Gnormix_State& s = State();
    const std::size_t p = path.rfind(s.Path_Separator);
    if (p != std::string_view::npos) {
        s.Work_Directory = Cut(path.substr(0, p + 1), Work_Directory_Length);
        s.Red_File_Name = Cut(path.substr(p + 1), Path_Length);
    } else {
        s.Red_File_Name = Cut(path, Path_Length);
    }
    s.Code = Code_Of(s.Red_File_Name);
}

// The folder and code in the status bar; the views act on the code's files, so they are greyed
// while there is none.
void Show_Place()
{
    kit::WindowOutStatusBar(2, State().Work_Directory);
    kit::WindowOutStatusBar(4, State().Code);
    Set_View_Commands(!text::Is_Blank(State().Code));
}

void Forget_File()
{
    Clear_Red_Input(Red_Input());
    State().Code.clear();
    State().Red_File_Name.clear();
    State().Run_Failed = false;
    State().Output_Follows_Code = true;
}

void Take_Unedited() { State().Unedited_Contents = Main_Dialog_Contents(); }

void Take_Read_Job()
{
    const std::string& output = Red_Input().Output_Name;
    State().Output_Follows_Code = text::Is_Blank(output) || text::Trimmed(output) == text::Trimmed(State().Code);
}

bool Save_File();
bool Write_Shown_Job(const std::string& name);

// True when the edits may go: none, saved, or the user drops them; false keeps them (Cancel, the
// box's close, or a save that failed or was cancelled).
bool Settle_Edits()
{
    if (Main_Dialog_Contents() == State().Unedited_Contents) return true;
    kit::WMessageBox(kit::Box_Yes_No_Cancel, kit::Icon_Question, 1, "The Normix input has been modified. Save it first?", "");
    switch (kit::Exit_State()) {
    case kit::Common_Yes: return Save_File();
    case kit::Common_No: return true;
    default: return false;
    }
}

void New_File()
{
    if (!Settle_Edits()) return;
    Forget_File();
    Show_Place();
    Set_Save_Print_Run(false);
    Fill_Main_Dialog();
    Take_Unedited();
}

void Open_File()
{
    if (!Settle_Edits()) return;
    std::string name;
    kit::WSelectFile(Red_Filter, kit::Load_Dialog, name, "Open Normix Files", 255);
    if (kit::Exit_State() != kit::Common_OK) return;
    // A file that cannot be read leaves the job shown as it was: its data, names, folder and
    // commands.
    const Gnormix_State kept = State();
    const Red_Input_Type kept_input = Red_Input();
    std::vector<int> kept_commands;
    for (int c : {res::Cmd_Save, res::Cmd_Print, res::Cmd_Run}) kept_commands.push_back(kit::WMenuGetState(c, kit::Item_Enabled));
    std::string kept_folder;
    kit::IOsDirName(kept_folder);
    Forget_File();
    Take_Path(name);
    // The commands reach their files by bare names, in the chosen folder.
    kit::IOsDirChange(State().Work_Directory);
    if (!Read_Red_File(State().Red_File_Name, Red_Input())) {
        State() = kept;
        Red_Input() = kept_input;
        if (!kept_folder.empty()) kit::IOsDirChange(kept_folder);
        const int commands[] = {res::Cmd_Save, res::Cmd_Print, res::Cmd_Run};
        for (std::size_t k = 0; k < kept_commands.size(); ++k) kit::WMenuSetState(commands[k], kit::Item_Enabled, kept_commands[k]);
        Show_Place();
        return;
    }
    Take_Read_Job();
    Show_Place();
    Set_Save_Print_Run(true);
    Fill_Main_Dialog();
    Take_Unedited();
}

bool Save_File()
{
    if (!Check_Main_Dialog()) return false;
    Gnormix_State& s = State();
    std::string name = s.Code.empty() ? s.Red_File_Name : s.Code + ".red";
    kit::WSelectFile(Red_Filter, kit::Save_Dialog, name, "Save Normix Files", 255);
    if (kit::Exit_State() != kit::Common_OK) return false;
    if (name.find(s.Path_Separator) != std::string::npos) {
        Take_Path(name);
        kit::IOsDirChange(s.Work_Directory);
        Show_Place();
    } else {
        s.Red_File_Name = Cut(name, Path_Length);
    }
    return Write_Shown_Job(s.Red_File_Name);
}

// The form as checked, written as the job's file.
bool Write_Shown_Job(const std::string& name)
{
    Gnormix_State& s = State();
    Red_Input_Type& d = Red_Input();
    const std::string output = s.Output_Follows_Code || text::Is_Blank(d.Output_Name) ? s.Code : d.Output_Name;
    if (!Write_Red_File(name, output, d)) return false;
    d.Output_Name = output;
    s.Output_Follows_Code = text::Trimmed(output) == text::Trimmed(s.Code);
    s.Run_Failed = false;
    Take_Unedited();
    return true;
}

// Normix runs on the job's file: the form's edits are checked and saved into it first (a failed
// check runs nothing and keeps the edits).
void Run_Shown_Job()
{
    const Gnormix_State& s = State();
    if (!text::Is_Blank(s.Code) && Main_Dialog_Contents() != s.Unedited_Contents) {
        if (!Check_Main_Dialog() || !Write_Shown_Job(std::string(text::Trimmed(s.Code)) + ".red")) return;
    }
    if (!text::Is_Blank(s.Code) && !Has_Run_Requirements()) return;
    Run_Normix();
}

void Print_File()
{
    if (text::Is_Blank(State().Red_File_Name)) return;
    kit::WHardcopyOptionsText();
    if (kit::Exit_State() != kit::Common_OK) return;
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, kit::Orientation_Portrait);
    kit::IGrHardcopyOptions(101, 85);
    kit::Clear_Error();
    kit::IGrHardcopyTextFile(State().Red_File_Name);
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        mb::Error_Message("Print procedure was impossible for the Input Normix File!");
    }
}

// The suite's own page of the program, or a box naming the page missing.
void Show_Help() { kit::Show_Program_Help("gnormix"); }

void Show_About()
{
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Version, "Version: July - 2010");
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    kit::WDialogUnload(res::Dialog_About);
}

std::string Today()
{
    const halvane::sysutil::Date_Time t = halvane::sysutil::Clock_Date_Time();
    return io::Format("(i2.2,a,i2.2,a,i4.4)", {t.day, "/", t.month, "/", t.year});
}

// True when the program may end (the edits settled), the text window then closed.
bool Settled_For_The_End()
{
    if (!Settle_Edits()) return false;
    Close_Text_Window(State().View_Window);
    return true;
}

}  // namespace

bool Start_Gnormix()
{
    Gnormix_State& s = State();
    s = Gnormix_State{};
    s.OS_Tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    s.Path_Separator = kit::Path_Separator();
    std::string current;
    kit::IOsDirName(current);
    if (kit::IOsArgCount() >= 1) Take_Path(text::Trimmed(kit::IOsArgument(1)));
    if (s.Work_Directory.empty())
        s.Work_Directory = Cut(current, Work_Directory_Length);
    else
        kit::IOsDirChange(s.Work_Directory);
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Menus(res::Menus);
    kit::Window_Options o;
    o.x = Window_X;
    o.y = Window_Y;
    o.menu = res::Menu_Main;
    o.title = "GUI Normix Program";
    o.dialog = res::Dialog_Main;
    kit::WindowOpen(o);
    kit::WMenuToolbar(std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30101));
    kit::WindowStatusBarParts(Status_Widths, Status_Styles);
    kit::WindowOutStatusBar(1, "Work Directory:");
    kit::WindowOutStatusBar(3, "Code File:");
    kit::WindowOutStatusBar(5, "Date:");
    kit::WindowOutStatusBar(6, Today());
    Show_Place();
    std::string suite;
    kit::IOsVariable("BREMTOK", suite, static_cast<int>(Suite_Directory_Length));
    s.Suite_Directory = std::string(text::Trimmed(suite));
    kit::WMessageEnable(kit::Field_Changed, true);
    Load_Main_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    Set_Save_Print_Run(false);
    if (!s.Red_File_Name.empty()) {
        if (!Read_Red_File(s.Red_File_Name, Red_Input())) {
            kit::WindowClose();
            return false;
        }
        Take_Read_Job();
        Set_Save_Print_Run(true);
    }
    Fill_Main_Dialog();
    Take_Unedited();
    return true;
}

bool Handle_Menu_Command(int command)
{
    switch (command) {
    case res::Cmd_New: New_File(); break;
    case res::Cmd_Open: Open_File(); break;
    case res::Cmd_Save: Save_File(); break;
    case res::Cmd_Print: Print_File(); break;
    case res::Cmd_Exit: return Settled_For_The_End();
    case res::Cmd_Run: Run_Shown_Job(); break;
    case res::Cmd_Manual: Show_Help(); break;
    case res::Cmd_About: Show_About(); break;
    // The tool bar's "View the final Output Information" shows the report.
    case res::Cmd_View_Report: View_File(res::Cmd_View_Output); break;
    case res::Cmd_View_Output:
    case res::Cmd_View_Input:
    case res::Cmd_View_Rejected:
    case res::Cmd_View_Intensities: View_File(command); break;
    default: break;
    }
    return false;
}

void Handle_Push_Button(int button)
{
    if (button == res::Button_Help) {
        Show_Help();
    } else if (button == res::Button_Browse) {
        std::string name;
        kit::WSelectFile(Reflection_Filter, kit::Load_Dialog, name, "Select Reflections Files", 256);
        if (kit::Exit_State() != kit::Common_OK) return;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogPutString(res::Field_File, name);
        Enable_Save_Run();
    }
}

bool Dispatch_Message(int kind, const kit::Message& m)
{
    if (kind == kit::Menu_Select) return Handle_Menu_Command(m.value1);
    if (kind == kit::Field_Changed) {
        Handle_Field_Change(m.value1, m.value2);
    } else if (kind == kit::Push_Button) {
        Handle_Push_Button(m.value1);
    } else if (kind == kit::Close_Request) {
        // The text window's own close box closes it; the main window's ends the program.
        if (Close_Text_Window(m.win) || m.win != 0) return false;
        return Settled_For_The_End();
    }
    return false;
}

void Message_Loop()
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (Dispatch_Message(kind, m)) return;
    }
}

int Gnormix_Main(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    if (!Start_Gnormix()) return 1;
    Message_Loop();
    kit::WindowClose();
    return 0;
}

}  // namespace bremtok::gnormix
