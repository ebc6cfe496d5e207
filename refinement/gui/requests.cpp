// Finish and stop requests: the first line of bremtok.tmp, read after each cycle.
#include "refinement/gui/requests.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "kit/kit.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

namespace text = halvane::text;

namespace {

// The first line of the file, whole; blank when it cannot be read or is no text (which asks
// nothing).
std::string First_Line(const std::string& name)
{
    halvane::reading::Text_File file;
    if (!halvane::reading::Read_Text_File(name, file).empty() || file.lines.empty()) return {};
    return file.lines[0];
}

}  // namespace

Request Request_Of_Line(std::string_view first_line)
{
    const std::string line(text::Trimmed(text::Adjust_Left(first_line)));
    if (line == "BREMTOK FINISH REQUIRED") return Request::Finish;
    if (line == "BREMTOK STOP REQUIRED") return Request::Stop;
    return Request::None;
}

std::string Request_File_Name()
{
    std::string suite;
    if (!kit::IOsVariable("BREMTOK", suite)) suite.clear();
    // The folder whole: one cut to a length would name another.
    suite = std::string(text::Trimmed(suite));
    if (text::Is_Blank(suite)) return "bremtok.tmp";
    return suite + kit::Path_Separator() + "bremtok.tmp";
}

void GUI_Note_Standing_Request()
{
    const std::string name = Request_File_Name();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return;
    const Request request = Request_Of_Line(First_Line(name));
    if (request == Request::None) return;
    const engine::Job_Model& job = engine::Job();
    const int cry = std::abs(job.Flags.Cry);
    std::string unread;
    if (cry == 2 || cry == 3) unread = "    a search reads no requests";
    else if (job.Patterns.Ls2(1) != -4) unread = "    pattern 1's Ls2 is " + std::to_string(job.Patterns.Ls2(1)) + ", not -4";
    // In short lines: the output pane is narrower than the listing, and shows no line cut.
    std::vector<std::string> lines = {" => The request file " + name};
    if (!unread.empty())
        lines.insert(lines.end(), {std::string("    asks BREMTOK ") + (request == Request::Finish ? "FINISH" : "STOP") + " REQUIRED,",
                                   "    but this job does not read it:", unread});
    else if (request == Request::Finish)
        lines.insert(lines.end(), {"    asks BREMTOK FINISH REQUIRED:", "    this job ends after its first cycle",
                                   "    (delete the file to run every cycle)"});
    else
        lines.insert(lines.end(), {"    asks BREMTOK STOP REQUIRED:", "    its box shows after every cycle",
                                   "    (delete the file to run without it)"});
    for (const std::string& line : lines) {
        engine::Write_Message(line);
        if (halvane::io::Is_Unit_Open(engine::Listing_Unit)) halvane::io::Write_Record(engine::Listing_Unit, line);
    }
}

std::vector<std::string> Finish_Lines(int cycle, int cycles, std::string_view request_file)
{
    return {" => The user ended the refinement at cycle " + std::to_string(cycle) + " of " + std::to_string(cycles) +
                ": BREMTOK FINISH REQUIRED in " + std::string(request_file),
            "    Its values are those of cycle " + std::to_string(cycle) + ": it did not run to convergence"};
}

void GUI_Check_Stop_Request(engine::Integer& cycle)
{
    const std::string name = Request_File_Name();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return;
    switch (Request_Of_Line(First_Line(name))) {
        case Request::Stop: engine::Error_Stop("BREMTOK INTERRUPTED", false); break;
        case Request::Finish: {
            // The listing and the summary say it where the cycles end: a run cut short reads
            // otherwise as one that ran its course.
            GUI().finish_lines = Finish_Lines(cycle, std::max(engine::Job().Flags.NCY, 1), name);
            for (const std::string& line : GUI().finish_lines)
                for (int unit : {engine::Listing_Unit, engine::Summary_Unit})
                    if (halvane::io::Is_Unit_Open(unit)) halvane::io::Write_Record(unit, line);
            cycle = engine::Job().Flags.NCY + 1;
            break;
        }
        case Request::None: break;
    }
}

}  // namespace bremtok::gui
