// The generic graph exported as PostScript or as an enhanced metafile: the name chosen gets the
// format's extension after its last separator and the graph is drawn once more into it.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

// The name with the extension of kind ("ps" or "emf") in place of the one after its last
// separator, or appended when there is none there.
std::string Export_File_Name(std::string_view name, std::string_view kind);
// The file selector, then the copy; a cancelled selector or a blank name ends it quietly.
void Export_Generic_Graph(std::string_view kind);
// The copy alone into the named file (its extension already forced); a device that cannot
// write says so in a box and leaves the file as it was.
void Export_Generic_Graph_To(std::string_view kind, const std::string& file);

}  // namespace bremtok::pendrake
