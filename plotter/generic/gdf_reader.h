// The generic data file (.gdf): a title, two axis legends, a plot kind and up to 40 data sets
// between "{/" and "/}", each with its point count, its points and its style words.
#pragma once

#include <string>
#include <vector>

#include "plotter/generic/generic_state.h"

namespace bremtok::pendrake {

// The file's lines (132 characters at most) read into g; false with the message of the first
// fault, the reading layer's refusal naming the file, the line and the word under it. g is the
// caller's copy: on a fault it holds what was read so far and is dropped.
bool Read_Generic_Lines_Into(const halvane::reading::Text_File& f, Generic_Graph_State& g, std::string& message);
// Reads the named file into the mode's state (failure 0; a warning box when its last line has no
// line end) or shows the fault in an error box (failure 1) and leaves the state as it was.
void Read_Generic_Data_File(const std::string& file, int& failure);

}  // namespace bremtok::pendrake
