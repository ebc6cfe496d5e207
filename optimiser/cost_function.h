// Heatwalk's general cost function: a trial state of the annealing turned into the weighted sum
// of the active cost functions, incrementally when a single parameter moved since the last call.
#pragma once

#include <span>

namespace bremtok::optimiser {

// Moves the atom list to state (the first Param_Count values), evaluates every active cost
// function into Cost_Value and returns their weighted sum in cost. The value vector is the
// memory of the previous call, whether the annealing accepted it or not.
void Combined_Cost_Function(std::span<const float> state, float& cost);

// Cost functions 10 and 11 over the current structure factors; Y_Calc and Obs_Scale follow.
void Profile_Cost(float& value);
// Cost function 9 over the current neighbour lists.
void Anti_Bump_Cost(float& value);
// Cost function 4, every torsion restraint or only those of the atom (1-based).
void Torsion_Restraint_Cost(float& value);
void Torsion_Restraint_Cost_Atom(int atom, float& value);

// The same quantities as the branches of the general cost function, from the current state,
// without refreshing structure factors or neighbour lists.
void F2_Cost(float& value);
void F_Cost(float& value);
void Powder_Group_Cost(float& value);
void Coordination_Cost(float& value);
void Distance_Restraint_Cost(float& value);
void Distance_Restraint_Cost_Atom(int atom, float& value);
void Angle_Restraint_Cost(float& value);
void Angle_Restraint_Cost_Atom(int atom, float& value);

// A zero or non-finite divisor met by the last evaluation (no observations, a profile whose
// calculated intensities are all zero, as many points as parameters, a zero variance): the
// value concerned is 0 and the message says why; the run stops on it.
inline bool Cost_Divisor_Error = false;
inline const char* Cost_Divisor_Message = "";

}  // namespace bremtok::optimiser
