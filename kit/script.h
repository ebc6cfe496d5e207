// What a user does, for tests and demonstrations: each call acts on the linked back end's own
// widgets (real ones under Qt, the model under the headless back end), so one table of steps
// drives both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace kit::script {

void Reset();  // forgets every window, dialog, message and answer (the kit stays initialised)
void Queue(int kind, const Message& message);       // as if the system sent it
void Choose_Menu(int command);                      // a menu or tool-bar command
void Expose_Window(int id);
void Resize_Window(int id, int width, int height);
void Close_Window(int id);
void Click(int dialog, int field);                  // a push button, check box or radio button
void Type(int dialog, int field, std::string_view text);
void Click_Cell(int dialog, int field, int column, int row);  // a check-box cell toggles
void Step_Spinner(int dialog, int field, int steps);
void Choose_Tab(int dialog, int field, int index);  // 1-based tab index
void Choose_Tree_Item(int dialog, int field, int item);
void Mouse(int window, int kind, int x, int y, int button = 1);
// The answer the next box or selector gets: exit state and, for selectors, the name or "r g b".
void Answer(int exit, std::string_view text = {});
// A confirmed file selector's answer naming several files by their paths.
void Answer_Files(const std::vector<std::string>& paths);
const std::vector<std::string>& Calls();
// Every message box shown since the last reset, as the kit was asked for it.
struct Box_Shown {
    int buttons = 0, icon = 0, default_button = 0;
    std::string text, title;
    bool operator==(const Box_Shown&) const = default;
};
const std::vector<Box_Shown>& Boxes();
bool Editor_Read_Only(int window);  // the user could not type into the window's editor
bool Widget_Exists(int dialog, int field);  // the back end made something for the field
// Lets the back end deliver what it has pending, then forgets every queued message.
void Settle();

}  // namespace kit::script
