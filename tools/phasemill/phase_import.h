// One phase of the engine's job model filled from one structure file (CIF, kvf, control file, SHX).
#pragma once

#include <string_view>

#include "tools/phasemill/file_list.h"

namespace bremtok::phasemill {

// The reader's mode for the name's last extension (up to three characters after its last ".",
// any case): "kvf", "cif", "pcr", "shx" for ins and res; empty for any other or none.
std::string_view Structure_Mode(std::string_view name);

// Fills phase k (1 to 16) of the job model from the file: name, symbol, cell of pattern 1 and
// atoms in the slots after those of phases 1 to k-1. On failure (no known extension, a file the
// reader refuses, atoms that do not fit in the slots left) sets Import_Error with its text and
// leaves the phase as it was.
void Import_Phase(int k, std::string_view name, Phasemill_State& s);

}  // namespace bremtok::phasemill
