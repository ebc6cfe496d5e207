// Local optimisation along random directions: the derivative-free descent that polishes a
// configuration found by annealing.
#pragma once

#include <cstdint>
#include <span>

#include "halvane/annealing/search/cost_function.h"

namespace halvane::annealing {

// Improves the first n values of v along random unit directions, the step doubling while the
// cost falls and halving after failures, until the relative gain or the step falls below 1e-5
// or more than 10000 evaluations are spent. On return cost is the cost of v. A parameter whose
// code is 0 stays where it is; the others obey their limits (bcond 0 clamps, else wraps).
void Random_Direction_Search(Cost_Function cost_function, int n, std::span<float> v, float& cost,
                             std::span<const float> low, std::span<const float> high,
                             std::span<const std::int32_t> bcond, std::span<const std::int32_t> codes);

}  // namespace halvane::annealing
