// The kept solutions of the searches: the Nsolu best configurations of a phase, best first, in
// Best_Costs and the columns of SOLUC, and the operations on a phase's configuration that both
// searches share.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Nsolu within 0..NSOL (the reader clamps it; the searches rely on it).
Integer Kept_Solution_Count();

// Moves the kept entries from position down one place (the last one lost), puts the cost at
// position and stores the first place's value of every limited parameter of the phase (domain
// populations included) in SOLUC(., position). With listing, the parameters are listed
// (configuration 1 without its heading line).
void Insert_Solution(Integer pattern, Integer position, Integer configuration, Integer phase, Integer atom_offset,
                     Integer nat, Real cost, bool listing);

// The phase takes kept solution 1: atoms, phase-pattern slots and domain populations.
void Restore_Best_Solution(Integer pattern, Integer phase, Integer atom_offset, Integer nat);

// Every limited parameter of the phase's atoms and phase-pattern slots takes a value drawn
// uniformly inside its limits; domain populations are not drawn.
void Random_Configuration(Integer pattern, Integer phase, Integer atom_offset, Integer nat);

// The position (1..count) the cost goes to among the kept costs, after the equal ones; 0 when
// it is not below the last of a full list.
Integer Solution_Position(Real cost, Integer count);

// The rows of at most eight of a listing: the numbers ILI(i) with format (8i9) and the values
// value_of(ILI(i)) with format (8f9.4), pairwise (numbers row, values row, ...).
std::vector<std::string> Parameter_Rows(const std::vector<Real>& values);

// SOLUC(ILI(i), j) for i = 1..Nre.
std::vector<Real> Kept_Values(Integer j);

}  // namespace bremtok::engine
