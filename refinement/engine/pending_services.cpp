// Stand-ins of the services of pending_services.h: no strain, size or shift term, no
// instrumental terms beyond those already stored, no structure factor.
#include "refinement/engine/pending_services.h"

#include <cmath>

namespace bremtok::engine {

void STRAIN(Integer, Integer, Real, Real, Real, Integer, Real& value, Real, const Quadratic_Form&, Real*)
{
    value = 0.0f;
}

void Size_Broadening(Integer, Integer, Integer, Real, Real, Real, Integer, Real& value, Real, const Quadratic_Form&,
                     Real*)
{
    value = 0.0f;
}

void Bragg_Shift(Integer, Integer, Integer, Real, Real, Real, Integer, Real, Real& value, Real, const Quadratic_Form&,
                 Real*)
{
    value = 0.0f;
}

void Resolution_Parameters(Integer, Integer, Integer, Real, Real, Real, Real) {}

void Interpolate_Resolution_Table(Integer, Integer, Real) {}

float Erfc(float x)
{
    const float t = 1.0f / (1.0f + 0.5f * std::fabs(x));
    const float p =
        t * (1.00002368f +
             t * (0.37409196f +
                  t * (0.09678418f +
                       t * (-0.18628806f +
                            t * (0.27886807f + t * (-1.13520398f + t * (1.48851587f + t * (-0.82215223f + t * 0.17087277f))))))));
    const float r = t * std::exp(-x * x - 1.26551223f + p);
    return x >= 0.0f ? r : 2.0f - r;
}

void Structure_Factors(Integer, Integer, Integer, Integer, Integer, Integer, Integer, const std::array<Real, 3>&, Real,
                       Real& f2)
{
    f2 = 0.0f;
}

}  // namespace bremtok::engine
