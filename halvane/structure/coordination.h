// The geometry module's neighbour table: for every atom of a list, the atoms around it within
// a distance with the operator and lattice translation that produced each, filled silently or
// by the distance listings, and refreshed one atom at a time.
#pragma once

#include <cstdint>

#include "halvane/base/arrays.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// n = Atom_Count, m = Max_Coordination. Slots 1..Coordination_Number(i) of atom i hold its
// neighbours in the order the search found them; neighbour s of atom i lies at
// Op(x_k) + Coord_Translation(:, s, i) with k = Coord_Atom(s, i), Op = Ops(Coord_Operator(s, i)).
struct Coordination_Info_Type {
    std::int32_t Atom_Count = 0;
    std::int32_t Max_Coordination = 0;
    arrays::Array<std::int32_t, 1> Coordination_Number;   // (n)
    arrays::Array<std::int32_t, 2> Coord_Atom;            // (m, n)
    arrays::Array<std::int32_t, 2> Coord_Operator;        // (m, n)
    arrays::Array<float, 2> Coord_Distance;               // (m, n)
    arrays::Array<float, 2> Coord_Distance_Sigma;         // (m, n)
    arrays::Array<float, 3> Coord_Translation;            // (3, m, n), a centring vector included
};

// The module's table, rebuilt by every listing and read afterwards by the bond-valence code.
inline Coordination_Info_Type Coordination_Info;

// Frees the table and allocates it, cleared, for the atoms of atom_list with
// Max_Coordination = max(Num_Atoms * multiplicity, trunc((dmax / 0.4)^3)), which it returns.
// A table beyond 2^24 slots, or one that cannot be obtained, is refused: the error pair is set,
// the table stays freed and max_coordination is 0.
void Allocate_Coordination_Info(const atoms::Atom_List_Type& atom_list, int multiplicity, float dmax,
                                int& max_coordination);

// Frees the arrays; Atom_Count and Max_Coordination become 0.
void Deallocate_Coordination_Info();

// Fills counts, atoms, operators, distances and translations of every atom (no standard
// deviations) through all Multiplicity operators and every lattice translation that can bring
// an image within dmax. The table must have been allocated for atom_list; max_coordination is
// what the allocation returned. An atom with more neighbours than the table holds sets the
// error pair (" => Too many distances around atom: " and its five-character label), keeps
// count 0 and ends the routine; so does input the search refuses (a group without operators
// among it).
void Set_Coordination_List(int max_coordination, float dmax, const cells::Cell_Type& cell,
                           const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list);

// After atom iat (1-based) has moved: its list anew, then, in list order, the list of every
// atom that was or now is its neighbour. Failures as Set_Coordination_List, and an iat outside
// the list or a table not allocated for it.
void Update_Coordination_Atom(int iat, int max_coordination, float dmax, const cells::Cell_Type& cell,
                              const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list);

}  // namespace halvane::geometry
