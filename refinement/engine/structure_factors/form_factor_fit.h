// Fit of the nine X-ray form-factor coefficients of a species to a short list of (s, f) points.
#pragma once

#include <array>

#include "halvane/base/error_pair.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Integer Fit_Max_Points = 60;

// The points of the last fit (x = s^2, y = f) and its error pair. The pair is set when the fit
// refuses its points or stops early on a zero or non-finite denominator.
struct Form_Factor_Fit_State {
    std::array<Real, Fit_Max_Points> Fit_X2{}, Fit_Y{};
    Integer Fit_Count = 0;
    std::array<Real, 10> Fit_Params{};
    bool Fit_Error = false;
    halvane::Error_Message Fit_Message;
};

Form_Factor_Fit_State& Fit_State();
void Reset_Form_Factor_Fit();

// Fits the first n point pairs of the pattern and stores a1, b1, .., a4, b4, c and f(0) as the
// coefficients of the species. More than 60 points, or none, is refused and stores nothing.
void Fit_Form_Factor_Points(Integer species, Integer n, Integer pattern);

// Variable-metric iterations on the first np values of p against the stored points; an
// iteration whose step cannot be formed ends the fit with the last finite values.
void Minimize_Gaussian_Fit(std::array<Real, 10>& p, Integer iterations, Integer np);

// Sum of squared residuals of the stored points, and its gradient.
Real Gaussian_Fit_Chi2(const std::array<Real, 10>& p);
void Gaussian_Fit_Gradient(const std::array<Real, 10>& p, std::array<Real, 10>& g);

}  // namespace bremtok::engine
