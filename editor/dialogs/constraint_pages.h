// The constraints dialog: the groups of codewords that share a parameter number, shown per kind
// of parameter as trees of relations (a parent parameter and the parameters tied to it with
// their factors), and the four relation pages that create, extend, change and untie them by
// rewriting codewords. Each page with a choice has a show step (dialog 246 loaded and offered)
// and a finish step (its loop to OK or Cancel, then the change), so that a script can act
// between them; the plain call does both.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/names/param_names.h"

namespace bremtok::editor {

inline constexpr int Relation_Children_Max = 50;

// One relation: its place in its list (also its tree item), its label, and its children's
// labels; child k's item is Number x 1000 + k.
struct Constraint_Relation {
    engine::Integer Number = 0;
    std::string Text;                       // 50 characters
    engine::Integer N_Children = 0;
    std::array<engine::Integer, Relation_Children_Max> Child_Item{};
    std::array<std::string, Relation_Children_Max> Child_Text;  // 50 characters each when set
};

// The codeword a decoded place names (kinds 1 to 4), or none; that of a name, or none.
engine::Real* Codeword_At(const engine::Parameter_Place& place);
engine::Real* Codeword_Of_Name(std::string_view name);
// The number of refinable parameters the last decoding of the codes left.
engine::Integer Refinable_Parameter_Count();

// The codewords of a kind (0 pattern globals, 1 atoms, 2 phase-pattern slots, 3 vector
// components) with their places, for one pattern or phase (0: all), in the order relations are
// built; and every codeword in the order children are listed (per pattern its phase-pattern
// slots and globals, then per phase its atoms and vectors).
using Codeword_Visit = std::function<void(engine::Real&, const engine::Parameter_Place&)>;
void Walk_Relation_Kind(int kind, int only, const Codeword_Visit& visit);
void Walk_Relation_Children(const Codeword_Visit& visit);
std::string Parameter_Place_Name(const engine::Parameter_Place& place);
// A name and, from a column (1-based), "Factor: " with the factor in (f12.4), in length characters.
std::string Factor_Label(std::string_view name, std::size_t column, engine::Real factor, std::size_t length);

// The four relation lists from the job's codewords and names (NAMPAR), each holding at most
// capacity relations: one count of the parameter numbers and one walk for every kind.
void Build_All_Constraint_Relations(engine::Integer capacity);

// The opening's work without the dialog: codes renumbered, names made, the refined-name lists
// and the four relation lists built. False (after the box) when nothing is refined.
bool Open_Constraint_Relations();
void Close_Constraint_Relations();
// The relation list of a kind ("gl", "xl", "pa", "nv", any case) as last built or edited.
const std::vector<Constraint_Relation>& Constraint_Relations(std::string_view key);
bool Constraints_Changed();

bool Show_Constraints_Dialog();  // false: the dialog is not shown
void Serve_Constraints_Dialog();
void Edit_Constraints();

// The tree item of a page's tree that shows a relation or child item number (0: none shown).
int Constraint_Tree_Item(int page, int item);

// The relation pages on the tab page `page` (279, 285, 284 or 281). A show step that gives
// false has finished (refused with its box, or nothing to do).
bool Show_New_Constraint_Relation(int page);
void Finish_New_Constraint_Relation(int page);
bool Show_Add_Constraint(int page);
void Finish_Add_Constraint(int page);
bool Show_Modify_Constraint(int page);
void Finish_Modify_Constraint(int page);
void New_Constraint_Relation(int page);
void Add_Constraint(int page);
void Modify_Constraint(int page);
void Delete_Constraint(int page);

}  // namespace bremtok::editor
