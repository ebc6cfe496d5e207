// The section on view as a text table: the title, the cell, then u, v and the density of every
// point of the working map's plane at the current layer.
#pragma once

#include <string>
#include <vector>

namespace bremtok::quenmap {

// The records of the file: the title in 80 characters, "('CELL ',6f12.5)", then a point a
// record in "(2f10.4,3x,f15.3)", u over the outer index and v over the inner one; only the first
// two for a viewing axis other than 1, 2 or 3.
std::vector<std::string> Ascii_Section_Records();

// Map_File written whole; a failure shows "Opening the Ascii File" and sets Error_Flag.
void Export_Section_Ascii();

}  // namespace bremtok::quenmap
