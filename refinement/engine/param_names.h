// Printable names of the refined parameters: one naming routine per kind of place that can hold
// a parameter, and the walk that names every refined parameter of a job from them.
#pragma once

#include <string>

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Each naming routine fills name (its length kept, blank first) with the name of one place.
void Atom_Parameter_Name(Integer atom, Integer slot, Integer phase, std::string& name);
void Propagation_Vector_Parameter_Name(Integer phase, Integer vector, Integer component, std::string& name);
// member 1 the domain's population, 2 that of its chiral partner.
void Magnetic_Domain_Parameter_Name(Integer phase, Integer member, Integer domain, std::string& name);
void Phase_Pattern_Parameter_Name(Integer phase, Integer slot, Integer pattern, std::string& name);
void Pattern_Parameter_Name(Integer slot, Integer pattern, std::string& name);

// NAMPAR(1..n) from the first place that carries each number: per phase its atoms, vectors and
// domain populations; then per pattern the phase-pattern slots of every phase and the global
// slots. The numbers are read from the number tables while the codes are decoded, else from the
// codewords. A number no place carries keeps its name.
void Parameter_Names(Integer n);

}  // namespace bremtok::engine
