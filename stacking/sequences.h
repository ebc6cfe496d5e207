// Layer sequences: GETLAY completes l_seq(1..NINT(l_cnt)) in place, drawing every 0 entry from
// the stacking probabilities of the layer before it (the first from exist_prob), with m.uniform_draw.
#pragma once

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// True when the sequence is complete; false, after its message, when a draw falls beyond the
// probabilities of its predecessor (or the model is refused). A given layer that cannot follow
// its predecessor moves its run of given layers one place down, dropping the predecessor.
bool GETLAY(Stacking_Model& m = Model());

}  // namespace bremtok::stacking
