// The input of the representation analysis (.kvf, .smb or a named file): space group, the
// propagation vector and its little group (calculated or given), vector kind and sites.
#pragma once

#include <string>
#include <vector>

namespace bremtok::irreps {

// Processes the lines of an input file into the run state, writing the banner, the echo lines,
// the little group and "DATA ABOUT ATOMS" on the listing. Stops the program on a fatal input.
void Read_Representation_Input(const std::vector<std::string>& lines);

// The listing of a given little group: the space group from the symbol and the given block.
void Write_Given_Group(int unit);

}  // namespace bremtok::irreps
