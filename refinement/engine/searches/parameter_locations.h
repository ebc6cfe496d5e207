// Where each varied parameter of the annealing stands in a phase, and its move in all those places
// at once. A location is 65 a + s for slot s of atom a, s for phase-pattern slot s, or d (n + d
// for the partner) for a domain population; the first location of parameter i is entry i of its
// kind's list, the others follow in one overflow part shared by the three lists from Nre + 1.
#pragma once

#include <utility>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Integer Atom_Location_Max = 2490;
inline constexpr Integer Slot_Location_Max = 830;

struct Parameter_Locations {
    std::vector<Integer> count;  // count[i - 1]: > 0 atom locations, < 0 slot or domain ones
    std::vector<Integer> atoms, slots, domains;  // entry e at index e - 1
};

// The lists of the phase; false (with the reason written) when a list would pass its size.
bool Find_Parameter_Locations(Integer pattern, Integer phase, Integer nat, Integer atom_offset, Integer nre,
                              Parameter_Locations& loc);

// The values a move changed, as they were: putting them back undoes the move bit for bit
// (adding the opposite shift need not give the same floats back).
struct Move_Record {
    std::vector<std::pair<Real*, Real>> saved;
    void Undo()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) *it->first = it->second;
        saved.clear();
    }
};

// Moves parameter i by shift in every place; position is the last overflow entry used before i and
// comes back advanced. A domain move is halved until the last population stays in [0, 1]
// (reduced then true, shift the reduced one); a last population already outside [0, 1] takes
// no move at all (shift 0).
void Shift_Search_Parameter(Integer pattern, Integer phase, Integer i, Integer& position,
                            const Parameter_Locations& loc, Real& shift, bool& reduced,
                            Move_Record* record = nullptr);

}  // namespace bremtok::engine
