// The Levenberg-Marquardt refinement of the stacking model: the cost function that LM_Dif calls
// once per trial point, the calculated profile with its residuals, and the fit driver of a run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/fitting/lsq/lsq_records.h"
#include "halvane/patterns/diffraction_pattern.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

// The engine steps an evaluation may run; tests put counting stand-ins.
struct Engine_Steps {
    bool (*get_g)(stacking::Stacking_Model&);
    bool (*getlay)(stacking::Stacking_Model&);
    bool (*set_recip_constants)(stacking::Stacking_Model&);
    void (*set_pair_factors)(stacking::Stacking_Model&);
    void (*optimz)(std::string_view, bool&, stacking::Stacking_Model&);
    void (*gospec)(std::string_view, std::string_view, bool&, stacking::Stacking_Model&);
    void (*calc_streak)(std::string_view, std::string_view, bool&, stacking::Stacking_Model&);
};
Engine_Steps Default_Engine_Steps();

// Module storage of one refinement; nothing resets it between evaluations.
struct Refinement_State {
    Lfit_State* s = nullptr;
    stacking::Stacking_Model* m = nullptr;
    halvane::patterns::Diffraction_Pattern_Type* pattern = nullptr;
    std::string input;  // the input name the engine reports
    int listing = 2;
    Engine_Steps steps = Default_Engine_Steps();

    std::vector<float> previous, shift, new_values;
    int evaluations = 0;
    int iteration = -1;
    float best_chi2 = 1.0e35f, chi2 = 0.0f, r_factor = 0.0f;
    float percent[17] = {};  // 1 .. 15 the background patterns, 16 the main phase

    // Refined kinds: translation or probability, cell, probability, number of layers, thermal.
    int trans_or_prob = 0, cell = 0, prob = 0, layers = 0, thermal = 0;
};

Refinement_State& Refinement();

// The refined-kind flags from the names of the list, and the engine's flag for a parameter that
// changes the unbroadened spectrum.
void Set_Refined_Kinds(const Lfit_State& s, Refinement_State& r, stacking::Stacking_Model& m);

// LM_Dif's model routine: iflag 1 evaluates with bookkeeping and report, 2 for the Jacobian,
// 0 prints the progress.
void Stacking_Cost_Function(int m, int n, std::span<const float> x, std::span<float> fvec, int& iflag);

// The calculated profile on the observed points (ycalc and Scale of the pattern written), the
// weighted residuals, Chi2 and R. Points with sigma <= 0 or in an excluded region give 0.
void Profile_Residuals(halvane::patterns::Diffraction_Pattern_Type& pattern, std::span<float> fvec, float& chi2,
                       float& r, Refinement_State& st = Refinement());

// The Chebyshev background at the observed points (b cleared first).
void Chebyshev_Background(const halvane::patterns::Diffraction_Pattern_Type& pattern, const Lfit_State& s,
                          std::span<float> b);

// The calculated grid moved to the observed abscissae through the aberrations, by a natural
// cubic spline; the result replaces the engine's intensities at the observed indices.
void Shift_Pattern_To_Observed(const halvane::patterns::Diffraction_Pattern_Type& pattern, const Lfit_State& s,
                               stacking::Stacking_Model& m);

// The fit of a run: the previous-point vector from the values by number, LM_Dif over the
// observed points, the results on the console and the listing, the message, and the final
// solution applied. False when the fit could not start.
bool Refine_Stacking_Model(Lfit_State& s, halvane::patterns::Diffraction_Pattern_Type& pattern,
                           const std::string& input, int listing);

}  // namespace bremtok::layerfit
