// The piled-up faulted crystal of a run: the layer sequence of the viewer command lines stacked
// along the engine's vectors, written as a viewer file (.vsr), a P 1 CIF and a VESTA project
// that imports that CIF.
#pragma once

#include <string>
#include <vector>

#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

inline constexpr int MAX_VSR_LAYERS = 1000;

struct Stack_File_Names {
    std::string cif, vesta;
};

// Writes the viewer file on the open unit, then the CIF and VESTA files under the given names.
// The engine's atom positions are taken as scaled by 2 pi. A bad SEQ line, a layer number
// outside the model or an empty sequence leaves only the header in the viewer file and writes
// neither CIF nor VESTA file.
void Write_Stack_Vsr(int unit, const Stack_File_Names& names, const Lfit_State& s = Lfit(),
                     const stacking::Stacking_Model& m = stacking::Model());

// The VESTA project importing cif_name: drawing box, CONN bonds and POLY polyhedra of the
// viewer command lines.
void Write_Stack_Vesta(const std::string& vesta_name, const std::string& cif_name, const Lfit_State& s = Lfit());

// The command line split at every ";" outside double quotes; the last one runs to the end
// of the line, blanks included. A line without such a ";" gives itself, trimmed.
std::vector<std::string> Split_Command_Line(const std::string& line);

}  // namespace bremtok::layerfit
