// Finish and stop requests read from the request file while a job runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::gui {

// What the first line of the request file asks.
enum class Request { None, Finish, Stop };

// The first line, left-adjusted and without trailing blanks, compared case-sensitively.
Request Request_Of_Line(std::string_view first_line);

// BREMTOK + separator + "bremtok.tmp" when BREMTOK is not blank, else "bremtok.tmp".
std::string Request_File_Name();

// What a run ended by a finish request says of it, in the listing, the summary and the pane:
// the cycle it ended at, of how many, and the request that ended it.
std::vector<std::string> Finish_Lines(int cycle, int cycles, std::string_view request_file);

// Body of the engine's Check_Stop_Request hook, called after a cycle when pattern 1's Ls2 is
// -4: a finish request writes Finish_Lines in the listing and the summary, keeps them in the
// window's state for the pane's end and sets cycle to NCY + 1; a stop request shows its box and the run goes
// on. The file is left where it is.
void GUI_Check_Stop_Request(engine::Integer& cycle);

// Body of the engine's Note_Standing_Request hook: a request already in the file when the job
// starts is said in the messages and the listing before the first cycle, so a job it ends
// early is not a surprise, nor one it does not end (the least-squares cycles read it only
// when pattern 1's Ls2 is -4; a search's cycles never).
void GUI_Note_Standing_Request();

}  // namespace bremtok::gui
