// The graphics window's print and exports: the view on the kit's printer, as a metafile and as
// PostScript, and the section as an ASCII table, each under a name the user chooses.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::quenmap {

// The trimmed code and the extension ("emf", "ps", "asc"), or quenmap with it for a blank code.
std::string Proposed_Export_Name(std::string_view code, std::string_view extension);
// The chosen name with the extension in place of everything after the first "." of its base
// name, or appended when the base name has none.
std::string Export_Name(std::string_view chosen, std::string_view extension);

void Print_View();
void Export_Metafile();
void Export_PostScript();
void Export_Ascii();

}  // namespace bremtok::quenmap
