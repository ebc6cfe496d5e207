// Simulated annealing of up to 30 configurations side by side, retired when they converge, stop
// changing or meet another; in the variant with local optimisation a configuration that stops
// changing or becomes good is polished by Random_Direction_Search before it is retired.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/annealing/search/conditions.h"
#include "halvane/annealing/search/cost_function.h"
#include "halvane/annealing/search/state_vectors.h"

namespace halvane::annealing {

// Arguments as for Simanneal_Gen. A record Check_SimAnn_Multi_State refuses gives its message
// on the console and nothing else. Afterwards: Best_Conf the lowest-cost configuration met,
// State and Cost the current configurations and their costs, Step the adapted steps.
void SimAnneal_MultiConf(Cost_Function cost_function, SimAnn_Conditions_Type& c, SimAnn_MultiState_Vector_Type& mvs,
                         int unit, std::optional<std::string_view> log_name = std::nullopt,
                         std::optional<std::string_view> viewer_text = std::nullopt);

// The same run with local optimisations; it reads Threshold too and writes Sigma, the spread of
// the parameters of the best configuration. A configuration retired through a local
// optimisation keeps the optimised values in its State column and their cost in Cost.
void SimAnneal_MultiConf_LocalOpt(Cost_Function cost_function, SimAnn_Conditions_Type& c,
                                  SimAnn_MultiState_Vector_Type& mvs, int unit,
                                  std::optional<std::string_view> log_name = std::nullopt,
                                  std::optional<std::string_view> viewer_text = std::nullopt);

}  // namespace halvane::annealing
