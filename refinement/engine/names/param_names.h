// Printable names of the refined parameters: one naming routine per kind of place that can hold
// a parameter, the walk that names every refined parameter of a job, the list of every name a
// job could use and the decoding of a name back into its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Each naming routine fills name (its length kept, blank first; an empty name takes the whole
// text) with the name of one place. A name longer than the field keeps its start and ends in
// the marker " ..?".
void Atom_Parameter_Name(Integer atom, Integer slot, Integer phase, std::string& name);
void Propagation_Vector_Parameter_Name(Integer phase, Integer vector, Integer component, std::string& name);
// member 1 the domain's population, 2 that of its chiral partner.
void Magnetic_Domain_Parameter_Name(Integer phase, Integer member, Integer domain, std::string& name);
void Phase_Pattern_Parameter_Name(Integer phase, Integer slot, Integer pattern, std::string& name);
void Pattern_Parameter_Name(Integer slot, Integer pattern, std::string& name);

// The further parameters of a phase after slot 97: the mode amplitudes of a mode phase (its
// structural and magnetic ones, named as read) or the user-named further parameters; Further_Name
// of the t-th (1-based), blank outside.
Integer Further_Count(Integer phase);
std::string Further_Name(Integer phase, Integer t);

// The format "(a,iN,a,iM)" whose widths hold first and second; first <= 0 leaves it unchanged.
void Set_Name_Format(Integer first, Integer second, std::string& format);

// NAMPAR(1..n) from the first place that carries each number and gets a name: per phase its
// atoms, vectors and domain populations; then per pattern the phase-pattern slots of every
// phase and the global slots. The numbers are read from the number tables while the codes are
// decoded, else from the codewords. A number no place names keeps its name.
void Parameter_Names(Integer n);

// Where a name points. kind: 1 pattern global, 2 atom, 3 phase-pattern slot, 4 propagation-vector
// component (slot 1 to 3), 5 magnetic-domain population (slot 1 the domain's, 2 its chiral
// partner's; domain its number); 0 when not decoded.
struct Parameter_Place {
    Integer kind = 0, slot = 0, atom = 0, vector = 0, phase = 0, pattern = 0, domain = 0;
    friend bool operator==(const Parameter_Place&, const Parameter_Place&) = default;
};

// status 0 decoded; 1 not recognised; 2 a number in the name could not be read. Every status
// but 0 leaves the place all zeros.
inline constexpr Integer Name_Not_Recognised = 1;
inline constexpr Integer Name_Bad_Number = 2;
void Decode_Parameter_Name(std::string_view name, Parameter_Place& place, Integer& status);

// Every place of the job that could be refined, named in 30 characters: the pattern globals, the
// atom slots the atom's type uses, the vector components, the domain populations (the chiral
// partners' too when the domains have chirality) and the phase-pattern slots (slots 1
// to 19 of pattern 1 for integrated-intensity jobs). count is the number of names; 0 with the
// error pair set when an atom type is outside 0 to 5.
struct Parameter_Name_List_Type {
    std::vector<std::string> Names;          // 1-based through Name(i)
    std::vector<Parameter_Place> Places;     // the place each name was made for
    bool Error = false;
    std::string Message;                     // at most 150 characters
    const std::string& Name(Integer i) const { return Names[static_cast<std::size_t>(i - 1)]; }
    const Parameter_Place& Place(Integer i) const { return Places[static_cast<std::size_t>(i - 1)]; }
};
void Build_Parameter_Name_List(Integer& count);
const Parameter_Name_List_Type& Parameter_Name_List();

}  // namespace bremtok::engine
