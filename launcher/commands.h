// The launcher's command dispatcher: the program starts of its menu and tool bar, the file
// commands, and the handlers of the other parts (refinement, help, dimensions, settings).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// A program command: its start name, console (behind the Prefix) or windowed, the extensions of
// the current code tried in order (none: always bare), whether the file menus follow; the start
// name and kind on Windows where they differ.
struct Program_Command {
    int command;
    std::string_view program;
    bool console;
    std::array<std::string_view, 2> extensions;
    bool menus;
    std::string_view windows_program = {};
    bool windows_console = false;
};

// Every row of the table whose start is one program on the current code.
std::span<const Program_Command> Program_Commands();
const Program_Command* Find_Program_Command(int command);

// The file argument a row gets: the first existing code + extension, blank for a bare start.
std::string Command_File(const Launcher_State& state, const Program_Command& row);

// Starts the row's program as the system wants it, and the file menus when the row says so.
void Start_Program_Command(const Launcher_State& state, const Program_Command& row);

// The file commands (working directory, file kinds, clearing, results, Exit); false when the
// command is none of them.
bool File_Command(Launcher_State& state, int command);
// The filter of a file-kind item; nullopt for another command.
std::optional<std::string_view> File_Kind_Filter(int command);
void Select_Working_Directory(Launcher_State& state);
void Edit_Results(Launcher_State& state);

// One command from the menu or the tool bar.
void Dispatch_Command(Launcher_State& state, int command);

}  // namespace bremtok::launcher
