// The range of reflections a point's packed KR holds (first + MaxREFLX x last, as the cycle's
// reflection ordering packs it), for the end-of-run passes that walk a pattern point by point.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

struct Point_Reflections {
    Integer first = 0, last = 0;
};

// Both 0 when max_reflx is not positive; a point marked max_reflx itself (excluded) reads as
// first 0, last 1, which is for the caller to test.
inline Point_Reflections Point_Reflection_Range(Integer kr, Integer max_reflx)
{
    if (max_reflx <= 0) return {};
    return {kr % max_reflx, (kr / max_reflx) % max_reflx};
}

}  // namespace bremtok::engine
