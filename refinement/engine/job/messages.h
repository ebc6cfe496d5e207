// The engine's console messages: one line to the job's message unit, stops, open-failure records, prompts.
//
// Message_Line, Starts_Unprefixed and Set_Open_Error are the engine's own; the rest have one body
// per build, linked with the program: the console's in bremtok_engine_console, the GUI's beside
// its main program.
#pragma once

#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// True when the first or second character of the text is "=": the text goes out without " => ".
bool Starts_Unprefixed(std::string_view text);

// The line Write_Message writes for a text: two blanks for a blank text; the text without
// trailing blanks when its first or second character is "="; otherwise " => " and that text.
std::string Message_Line(std::string_view text);

// One line to Job().Flags.Message_Unit.
void Write_Message(std::string_view text);

// The text and a value on one line: option 1 the integer (I8), 2 the real (F16.4), 3 both
// with " and " between, any other option the text alone. The text follows " =>" and a blank,
// or only the blank when its first or second character is "=".
void Write_Message_Value(std::string_view text, Integer ivalue, Real rvalue, Integer option);

// Writes the text as Write_Message does; with stop true the program then ends with a non-zero
// status (every unit flushed and closed).
void Error_Stop(std::string_view text, bool stop);

// Records a failed opening: Error_Text = " => Error opening file: " + Last_File_Name + " Unit:"
// + the unit in two columns; Error_Flag set. Writes nothing.
void Set_Open_Error(Integer unit);

// A console prompt: the text without a line end, flushed so that it shows before the answer.
void Write_Prompt(std::string_view text);

// Blanks text (keeping its declared length), then reads one console line into it, cut to that
// length. End of input leaves it blank, as an empty answer, and ends the prompt's line.
void Read_Keyboard_Line(std::string& text);

// The fatal report of a file the run cannot go on without (a listing, a log): the name and the
// unit on the error stream, then a stop with a non-zero status.
[[noreturn]] void Open_Failure_Stop(Integer unit, std::string_view file_name);

}  // namespace bremtok::engine
