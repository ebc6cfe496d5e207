// Simulated annealing of one configuration: Metropolis moves of one parameter at a time at
// falling temperatures, Corana or constant steps, the stop rules and a closing local optimisation.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/annealing/search/conditions.h"
#include "halvane/annealing/search/cost_function.h"
#include "halvane/annealing/search/state_vectors.h"

namespace halvane::annealing {

// Minimises the caller's cost over the varied parameters of vs, reporting on the console and
// on the listing unit; with a log name the temperatures go to <log name>.anl, and with a viewer
// text each new best configuration goes to the writer of Set_Viewer_Writer. A record the checks
// refuse (see Check_SimAnn_State) gives its message on the console and nothing else.
// Afterwards: Best_Conf and Cost the best configuration, State the last accepted one (the best
// after a local optimisation), Step the adapted steps, c and vs as the checks repaired them.
void Simanneal_Gen(Cost_Function cost_function, SimAnn_Conditions_Type& c, SimAnn_State_Vector_Type& vs, int unit,
                   std::optional<std::string_view> log_name = std::nullopt,
                   std::optional<std::string_view> viewer_text = std::nullopt);

}  // namespace halvane::annealing
