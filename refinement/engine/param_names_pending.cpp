// Placeholders of the naming routines: every place gets a name that says only its atom, vector or
// domain, phase and pattern, until the names of the control-file writer arrive.
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/param_names.h"

namespace bremtok::engine {

namespace {

void Fill(std::string& name, std::string_view text)
{
    if (name.empty()) name = std::string(text);
    else halvane::text::Assign(name, text);
}

std::string Number(Integer n) { return halvane::io::Format("(i0)", {n}); }

}  // namespace

void Atom_Parameter_Name(Integer atom, Integer, Integer phase, std::string& name)
{
    const std::string label = atom >= 1 && atom <= NATS ? std::string(Job().Atoms.Atom(atom).trimmed()) : "";
    Fill(name, "PAR_unknown_" + label + "_ph" + Number(phase));
}

void Propagation_Vector_Parameter_Name(Integer phase, Integer vector, Integer, std::string& name)
{
    Fill(name, "PAR_unknown_K" + Number(vector) + "_ph" + Number(phase));
}

void Magnetic_Domain_Parameter_Name(Integer phase, Integer, Integer domain, std::string& name)
{
    Fill(name, "PAR_unknown_D" + Number(domain) + "_ph" + Number(phase));
}

void Phase_Pattern_Parameter_Name(Integer phase, Integer, Integer pattern, std::string& name)
{
    Fill(name, "PAR_unknown_ph" + Number(phase) + "_pat" + Number(pattern));
}

void Pattern_Parameter_Name(Integer, Integer pattern, std::string& name)
{
    Fill(name, "GLB_unknown_pat" + Number(pattern));
}

}  // namespace bremtok::engine
