// The editor's main window: menu, main dialog, picture and status bar; the views of the job's
// files, printing, the About box, the run of the refinement program and the starts of the
// outside editor and the user tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/job_files.h"
#include "kit/kit.h"

namespace bremtok::editor {

void Open_Main_Window(const Editor_State& s);
void Show_Job_Picture(const Editor_State& s);
void Show_Default_Picture();
void Update_View_Menu(const Editor_State& s);

// The files a view shows: the code's own code.ext first, then the other matches of code*.ext,
// sorted; names keep the code's folder.
std::vector<std::string> View_Files(const std::string& code, std::string_view ext);
void View_Job_File(const Editor_State& s, std::string_view ext);
void View_Unsaved_Job();
// A file in the kit's editor window (unwrapped, fixed font) or in the settings' Editor.
void Show_File(const std::string& file, bool read_only = false);
// The kit's editor window on a file, beside the main window (its id, 0 when it could not open):
// one at a time, the one open closed first. Its menu's Save writes the file whole; its close box,
// Close and the program's end ask before edits not saved are dropped.
int Open_Editor_Window(const std::string& file, bool read_only = false);
// Its close, as the user answers the question: false when the window stays (Cancel, or a save
// that failed); true without one.
bool Close_Editor_Window();
// The window's menu commands and close box; false when the message is not the window's.
bool Serve_Editor_Message(int kind, const kit::Message& m);
void Print_File();
// The About box loaded and filled in; shown modal and unloaded by Show_About.
void Load_About_Box();
void Show_About();
void Run_Refinement(Editor_State& s);
void Start_Tool(int command);

// A start of a settings command with the files as arguments of their own: its words through
// Split_Command_Words, the program through Suite_Program. A failed start shows a box and gives
// false. With console the child reads an empty input and its output is kept (kit::Last_Console).
bool Start_Command(std::string_view command, const std::vector<std::string>& files, bool wait, bool console = false);

// What a failed run of the refinement program said last: the last line of its output, its
// closing "Program interrupted" aside; blank when it said nothing.
std::string Last_Run_Line(const std::vector<std::string>& output);

}  // namespace bremtok::editor
