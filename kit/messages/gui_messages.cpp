// The GUI implementation of the message interface: modal boxes of the kit, copies of the
// messages on a unit and the scrolling information window.
#include <cmath>
#include <initializer_list>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace halvane::message_boxes {

namespace {

using text::Trimmed;

bool info_window_open = false;
int info_window_handle = -1;
std::string question_title;
std::string stop_title;

// The information window's editor: read-only (mode 0) or open to the user (mode 1).
constexpr int Info_Read_Only = kit::Edit_In_Window | kit::Edit_No_Tool_Bar | kit::Edit_Read_Only | kit::Edit_No_Menu;
constexpr int Info_Editable = kit::Edit_In_Window | kit::Edit_No_Tool_Bar | kit::Edit_No_Menu;
static_assert(Info_Read_Only == 8388652 && Info_Editable == 8388644);

// The user's close box asks the program, whose loop closes the window with Close_Info_Window;
// a window the kit no longer has (closed by the program itself, or with the main window) is
// closed here too, so the next line opens a new one instead of going nowhere.
void Forget_Closed_Window()
{
    if (info_window_open && !kit::Window_Is_Open(info_window_handle)) {
        info_window_open = false;
        info_window_handle = -1;
    }
}

void Write_Lines(int unit, std::initializer_list<std::string_view> lines)
{
    for (std::string_view line : lines) io::Write_Formatted(unit, "(1x,a)", {line});
}

std::string Joined(std::string_view head, std::string_view tail)
{
    return std::string(head) + std::string(Trimmed(tail));
}

std::string Kept_Title(std::optional<std::string_view> title)
{
    return title ? std::string(title->substr(0, Title_Length)) : std::string();
}

}  // namespace

void Info_Message(std::string_view text, std::optional<int> unit)
{
    kit::WMessageBox(kit::Box_OK, kit::Icon_Information, 1, text, "Information Message");
    if (unit) Write_Lines(*unit, {" ", Joined(" ", text), " "});
}

void Warning_Message(std::string_view text, std::optional<int> unit)
{
    kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, text, "Warning Message");
    if (unit) Write_Lines(*unit, {"****", Joined("**** WARNING: ", text), "****"});
}

void Error_Message(std::string_view text, std::optional<int> unit, std::optional<std::string_view> routine,
                   std::optional<bool> fatal)
{
    kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, text, "Error Message");
    if (!unit) return;
    Write_Lines(*unit, {"****", Joined("**** ERROR: ", text), "****", " "});
    if (routine) Write_Lines(*unit, {Joined("**** Subroutine: ", *routine)});
    if (fatal && *fatal) {
        io::Write_Formatted(*unit, "(/,1x,a)", {"**** The Program Will Stop Here."});
        // A plain exit would report success; the stop closes the units and a host may catch it.
        program::Stop_Program(messages::Fatal_Exit_Status);
    }
}

void Question_Message(std::string_view text, std::optional<std::string_view> title)
{
    question_title = Kept_Title(title);
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 1, text, question_title);
}

void Stop_Message(std::string_view text, std::optional<std::string_view> title)
{
    // A refusal asks nothing: one OK, under the program's name unless the caller titles it.
    stop_title = Kept_Title(title);
    const std::string shown = text::Is_Blank(stop_title) ? kit::Program_Name() : stop_title;
    kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, text, shown);
}

void Write_Info_Window(std::string_view text, std::optional<int> mode)
{
    Forget_Closed_Window();
    if (!info_window_open) {
        kit::Window_Options options;
        options.title = "Info Window";
        options.height = static_cast<int>(std::lround(kit::Screen_Height() / 2.0));
        info_window_handle = kit::WindowOpenChild(options, kit::Child_Editor);
        // A mode other than 0 or 1 appends as mode 0: its text would otherwise have no editor.
        kit::WEditFile(" ", mode.value_or(0) == 1 ? Info_Editable : Info_Read_Only, kit::Edit_Fixed_Font);
        info_window_open = true;
    }
    kit::WindowSelect(info_window_handle);
    const int length = kit::Edit_Text_Length();
    kit::WEditPutTextPart(std::string(Trimmed(text)) + "\r\n", length + 1);
    kit::WindowSelect(0);
}

void Close_Info_Window()
{
    Forget_Closed_Window();
    if (info_window_open) kit::WindowCloseChild(info_window_handle);
    info_window_handle = -1;
    info_window_open = false;
}

bool Info_Window_Open()
{
    Forget_Closed_Window();
    return info_window_open;
}

int Info_Window_Handle()
{
    Forget_Closed_Window();
    return info_window_handle;
}
const std::string& Question_Title() { return question_title; }
const std::string& Stop_Title() { return stop_title; }

}  // namespace halvane::message_boxes
