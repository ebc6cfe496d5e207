// The editor's bodies of the engine's messages: no pane, so lines are kept for the boxes; a stop
// ends the engine's call (the editor catches it), never the editor.
#include "refinement/engine/job/messages.h"

#include "editor/engine_reports.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

void Write_Message(std::string_view t) { editor::Remember_Engine_Line(t); }

void Write_Message_Value(std::string_view t, Integer ivalue, Real rvalue, Integer option)
{
    std::string line(text::Trimmed(t));
    if (option == 1 || option == 3) line += io::Format("(i8)", {ivalue});
    if (option == 2 || option == 3) line += io::Format("(f16.4)", {rvalue});
    editor::Remember_Engine_Line(line);
}

void Error_Stop(std::string_view t, bool stop)
{
    editor::Remember_Engine_Line(t);
    if (!stop) {
        halvane::message_boxes::Error_Message(text::Trimmed(t));
        return;
    }
    editor::Remember_Engine_Stop(t);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

// No console: the prompt is kept as a line, and every answer is blank.
void Write_Prompt(std::string_view t) { editor::Remember_Engine_Line(t); }

void Read_Keyboard_Line(std::string& t) { t.assign(t.size(), text::Blank); }

void Open_Failure_Stop(Integer unit, std::string_view file_name)
{
    editor::Remember_Engine_Stop(
        io::Format("(a,i0,a,a,a)", {"Cannot open unit ", unit, ", file '", text::Trimmed(file_name), "'"}));
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

}  // namespace bremtok::engine
