// The weight of a powder point and its observation in the normal equations.
#include "refinement/engine/cycle/point_weight.h"

#include <algorithm>
#include <cmath>

#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/normal_equations.h"

namespace bremtok::engine {

// Each scheme ends in a variance whose reciprocal is returned, and only scheme 1 also writes VAR.
Real Point_Weight(Integer i, Integer n, Real yt)
{
    Job_Model& m = Job();
    Pattern_Points& pt = m.Points;
    const Real y = pt.Y(i, n);
    switch (m.Patterns.Iwg(n)) {
        case 1: {
            const Real cnt = m.Patterns.Cnt_Factor(n);
            const Integer iww = pt.IWW(i, n);
            Real v = iww != 0 ? std::abs(yt / static_cast<Real>(iww)) * cnt : 0.0f;
            // With yt = 50, IWW = 2 and Cnt_Factor = 1, v is 25 and the weight 0.04. The negated
            // test also sends a NaN to the floor, and 1 stands in when Cnt_Factor is itself not
            // positive.
            if (!(v > 0.0f)) v = cnt > 0.0f ? cnt : 1.0f;
            pt.VAR(i, n) = v;
            return 1.0f / v;
        }
        case 2: {
            // One fifth of a mean that counts yt twice: yt = 100 and y = 130 give e = 22, so 484
            // is added to VAR.
            const Real e = 0.2f * (2.0f * yt + y) / 3.0f;
            return 1.0f / (e * e + pt.VAR(i, n));
        }
        case 3: {
            const Weighting_Scheme& c = m.Patterns.WGHT(n);
            const Real u = c.f * y + (1.0f - c.f) * yt;
            return 1.0f / ((c.a * u) * (c.a * u) + pt.VAR(i, n) + c.b * u + c.d);
        }
        default: return 1.0f / pt.VAR(i, n);
    }
}

void Add_Point_Observation(Integer i, Integer n, Real yc)
{
    Job_Model& m = Job();
    const Real b = Background_At_Point(i, n);
    const Real w = Point_Weight(i, n, yc + b);
    Add_Observation(m.Points.Y(i, n) - yc - b, w * m.Flags.W_PAT(n));
}

}  // namespace bremtok::engine
