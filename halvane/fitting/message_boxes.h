// Messages of the suite's programs, one interface in two libraries: a console program links
// halvane_messages_console (the console reports of halvane/base/messages.h), a window program
// kit_messages (boxes of the GUI kit, and the kit's back end). halvane_fitting links
// neither. The routines marked GUI exist only in the GUI library, so a console program calling
// them fails to link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvane::message_boxes {

// Console: Report_Error. GUI: an error box, then the lines on the unit; with a unit and fatal
// true the program stops (through program::Stop_Program, a non-zero status).
void Error_Message(std::string_view text, std::optional<int> unit = std::nullopt,
                   std::optional<std::string_view> routine = std::nullopt,
                   std::optional<bool> fatal = std::nullopt);

// Console: Print_Info_Line. GUI: an information box, then the lines on the unit.
void Info_Message(std::string_view text, std::optional<int> unit = std::nullopt);

// GUI only. The answer of a question box is the kit's exit state (1 Yes, 2 No). A stop box tells
// a refusal under one OK, titled by the program (kit::Program_Name) when no title is given.
void Warning_Message(std::string_view text, std::optional<int> unit = std::nullopt);
void Question_Message(std::string_view text, std::optional<std::string_view> title = std::nullopt);
void Stop_Message(std::string_view text, std::optional<std::string_view> title = std::nullopt);

// GUI only: the scrolling information window. Mode 0 (absent, or any mode but 1) read-only,
// 1 open to the user's typing; the mode counts only when the call opens the window.
void Write_Info_Window(std::string_view text, std::optional<int> mode = std::nullopt);
void Close_Info_Window();

// GUI only: the module's state.
inline constexpr std::size_t Title_Length = 80;
bool Info_Window_Open();
int Info_Window_Handle();  // -1 when closed
const std::string& Question_Title();  // of the last question box, cut at Title_Length
const std::string& Stop_Title();      // the title given to the last stop box, cut so

}  // namespace halvane::message_boxes
