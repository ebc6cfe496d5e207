// What the engine said while the editor called it: its last lines and the reason of a stop,
// kept by the editor's bodies of the engine's messages so that the editor's boxes can show them.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::editor {

void Clear_Engine_Reports();
void Remember_Engine_Line(std::string_view line);
void Remember_Engine_Stop(std::string_view reason);
// The reason of the last stop (the text it stopped with, when it gave one) and the lines from
// the last one that begins with "Error" (the engine's report of what went wrong); blank when
// neither was said.
std::string Engine_Stop_Reason();

}  // namespace bremtok::editor
