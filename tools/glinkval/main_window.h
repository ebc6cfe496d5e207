// glinkval's start-up (command line, main window, settings file and its viewer key), the message
// loop with its command table, the help, the text viewer and the exit.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace bremtok::glinkval {

// The viewer path of tvk.set's lines: the first line (cut to 150) whose left-adjusted text starts
// with "VESTA" gives the text after its first "=", left-adjusted (the whole line without one);
// lines starting with "!" and blank lines are skipped. Blank when there is none.
std::string Viewer_Path_From_Lines(std::span<const std::string> lines);

// Where tvk.set is, from the settings' operating system, suite directory and separator.
std::string Settings_File_Name(std::string_view home);

// Derives the names from the command line (cut at the first ".").
void Read_Command_Line();
// Initialises the kit, opens the main window and the dialog, fills the settings.
void Open_Main_Window();
void Read_Settings_File();

// Shows the file in the kit's editor in the viewer window beside the form, which stays in use;
// the name is the code with the extension, or the given file. Open_Text_View gives the window's
// id (0 when the file is missing, which is said in a box); Close_Text_View closes it when the
// window is the viewer's, and says whether it was.
void View_Text_File(std::string_view extension, std::string_view file = {});
int Open_Text_View(std::string_view extension, std::string_view file = {});
bool Close_Text_View(int window);
// help_button: the request came as push button 9 (its page name is in lower case).
void Help(bool help_button);

void Dispatch_Command(int command);
// One message; false when the program ends.
bool Serve_Message(int kind, int win, int value1, int value2);
void Main_Loop();
void End_Of_Program();

// Everything before the loop: kit, command line, window, settings, the command line's file.
void Start_Up(int argc, char** argv);
int Glinkval_Main(int argc, char** argv);

}  // namespace bremtok::glinkval
