// Every process the launcher starts: an argument vector through the kit's IOsCommand, never a
// shell. Setting texts (Prefix, Editor, Browser, tools, a script) are split into words by their
// quotes; a suite program is one element found by kit::Suite_Program; each file name one element.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// The argument vector of a start: with console, the Prefix's words first (a terminal that keeps
// a window open), then the program's words and the files.
std::vector<std::string> Program_Argv(const Launcher_State& state, std::span<const std::string> program,
                                      std::span<const std::string> files, bool console);

// Starts the program's words (none, or a blank first word: nothing) with the flags.
void Run_Program(const Launcher_State& state, std::span<const std::string> program, int flags,
                 std::span<const std::string> files = {}, bool console = false);

// A suite program by its start name ("propfind", "pendrake-2006"), one element.
void Run_Suite_Program(const Launcher_State& state, std::string_view start_name, int flags,
                       std::span<const std::string> files = {}, bool console = false);

// The editor's command line as a text, quoted as a user would type it (for the trace only).
std::string Editor_Command_Text(std::string_view editor, std::string_view file);

// The Editor setting's words and the file, or the kit's own editor window when Editor is blank
// (a second request while it is open does nothing). Writes the trace "Prog_Editor: ...".
void Edit_File(Launcher_State& state, std::string_view file);

// The Browser's words and the address; a blank Browser does nothing.
void Open_In_Browser(const Launcher_State& state, std::string_view address);

// The help file in the system's viewer: on Linux xdg-open with the name as one element, else the
// kit's viewer. Writes the trace "WHelpfile: ...".
void Open_Help_File(const Launcher_State& state, std::string_view name);

// The next push button of a shown dialog, its close box counting as Cancel (2); a dialog's loop
// passes over every other message.
int Next_Dialog_Button(int dialog);

// Dialog 103: a program or script the user names, started behind the Prefix.
void Run_Script_Dialog(Launcher_State& state);
void Open_Script_Dialog();
void Serve_Script_Dialog(Launcher_State& state);  // its buttons until OK or Cancel, then unloaded

}  // namespace bremtok::launcher
