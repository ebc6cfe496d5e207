// Placeholders of the phase-level steps of the set-up: each does nothing yet.
#include "refinement/engine/setup_phase.h"

namespace bremtok::engine {

void List_Phase_Opening(Integer) {}
void List_Phase_In_Pattern(Integer, Integer) {}
void List_Initial_Atom_Parameters(Integer) {}
void List_Shape_And_Microstructure(Integer, Integer) {}
void List_Cell_Constraints_And_Local_Axes(Integer, Integer) {}
void List_Propagation_Vectors(Integer) {}
void Set_Phase_Instrument_Terms(Integer, Integer) {}
void Obtain_Phase_Reflections(Integer, Integer) {}
void Set_Phase_Plot_Range_And_Tables(Integer, Integer) {}
void List_And_Scale_Phase_Reflections(Integer, Integer) {}
void List_Parameter_Names() {}

}  // namespace bremtok::engine
