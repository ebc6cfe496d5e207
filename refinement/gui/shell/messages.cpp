// The window program's bodies of the engine's messages: lines to the output pane (or to the log
// of a series), stops in a box.
#include "refinement/engine/job/messages.h"

#include <deque>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "refinement/gui/gui_state.h"
#include "refinement/gui/start_up.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// The last lines the job wrote, as they read behind " => ": a stop of the engine's that says
// only "Program interrupted" shows the report it wrote before it.
std::deque<std::string>& Recent_Lines()
{
    static std::deque<std::string> lines;
    return lines;
}

void Remember(std::string_view line)
{
    auto& lines = Recent_Lines();
    lines.emplace_back(text::Trimmed(text::Adjust_Left(line)));
    if (lines.size() > 16) lines.pop_front();
}

// The box's text: the engine's bare stop gains the lines from the last one that begins with
// "Error" (its report of what went wrong), which the pane alone would show behind the box.
std::string Box_Text(std::string_view t)
{
    std::string box(text::Trimmed(t));
    if (text::Trimmed(text::Adjust_Left(t)) != "Program interrupted") return box;
    const auto& lines = Recent_Lines();
    auto report = lines.end();
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it->starts_with("Error")) report = it;
    if (report == lines.end()) return box;
    box = std::string(text::Trimmed(text::Adjust_Left(t))) + "\n";
    for (auto it = report; it != lines.end(); ++it) box += "\n" + *it;
    return box;
}

// Appends one line to the output pane (the read-only editor pane of the split window, which
// takes lines at its end) and gives the selection back; while a job runs the pane repaints at
// the kit's pace, and whatever is left shows once the loop is back.
void Append_To_Pane(std::string_view line)
{
    const int current = kit::Window_Current();
    kit::WindowSelect(gui::GUI().output_pane);
    kit::WindowPutText(line);
    kit::WindowSelect(current);
    kit::Serve_Repaints();
}

}  // namespace

void Write_Message(std::string_view t)
{
    Remember(t);
    const int unit = gui::GUI().message_unit;
    if (unit != gui::Pane_Unit) {
        io::Write_Record(unit, Message_Line(t));
        return;
    }
    if (text::Is_Blank(t)) Append_To_Pane("");
    else if (Starts_Unprefixed(t)) Append_To_Pane(text::Trimmed(t));
    else Append_To_Pane(" => " + std::string(text::Trimmed(text::Adjust_Left(t))));
}

void Write_Message_Value(std::string_view t, Integer ivalue, Real rvalue, Integer option)
{
    const std::string head = std::string(Starts_Unprefixed(t) ? "   " : " =>") + std::string(text::Trimmed(t));
    std::string line;
    switch (option) {
        case 1: line = io::Format("(a,i8)", {head, ivalue}); break;
        case 2: line = io::Format("(a,f14.6)", {head, rvalue}); break;
        case 3: line = io::Format("(a,i8,a,f14.6)", {head, ivalue, "and ", rvalue}); break;
        default: line = head; break;
    }
    line = std::string(text::Trimmed(line.substr(0, 132)));
    Remember(line);
    const int unit = gui::GUI().message_unit;
    if (unit == gui::Pane_Unit) Append_To_Pane(line);
    else io::Write_Record(unit, line);
}

void Error_Stop(std::string_view t, bool stop)
{
    // A fatal end keeps the folder for the next start, as a normal end does.
    if (stop) gui::Keep_Last_Directory(gui::GUI());
    kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, Box_Text(t), "Stop/Warning Box");
    // Through the program's stop, not a plain exit: the units are flushed and closed and the
    // status tells a failure.
    if (stop) halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

// No console: the prompt goes to the pane, and every answer is blank.
// No one answers a prompt in the window (the answer read is blank): it stays out of the pane.
void Write_Prompt(std::string_view) {}

void Read_Keyboard_Line(std::string& t) { t.assign(t.size(), text::Blank); }

void Open_Failure_Stop(Integer unit, std::string_view file_name)
{
    Error_Stop(io::Format("(a,i0,a,a,a)", {"Cannot open unit ", unit, ", file '", text::Trimmed(file_name), "'"}),
               true);
    // The box's stop does not return; this says so to the compiler.
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

}  // namespace bremtok::engine
