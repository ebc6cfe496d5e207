// Marquardt fits of point data on the normal equations: Marquardt_Fit (the model sees the free
// values by position) and Marquardt_Fit_Data (data record, the model sees the whole state vector),
// their cycles and the per-cycle listing. Both end with Write_Fit_Results.
//
// Lambda starts at 0.001, is multiplied by 10 per rejected trial and divided by 10 after every
// cycle that is not singular. A fit with N <= Num_Free or no free parameter is refused before
// anything is written: LSQ_Error is set and nothing else changes.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "halvane/fitting/lsq/lsq_records.h"

namespace halvane::lsq {

// i (1-based), x(i), yc(i) out, the free values p by position; with d present also d(j) = dyc/dp(j).
using Marquardt_Model =
    std::function<void(int i, float x, float& yc, std::span<const float> p, std::optional<std::span<float>> d)>;
// i, X(i), Y_Calc(i) out, the state vector; with the logical present also its Derivative(k).
using Marquardt_Data_Model =
    std::function<void(int i, float x, float& yc, LSQ_State_Vector_Type& vs, std::optional<bool> derivatives)>;

// Module state of the Marquardt fits, by free position (Free_Values, Free_Sigmas) and the private
// copy of the state vector that Marquardt_Cycle_Data tries its steps on.
inline std::array<float, Max_Free_Par> Free_Values{};
inline std::array<float, Max_Free_Par> Free_Sigmas{};
inline LSQ_State_Vector_Type Trial_State;

// Maxfun cycles on lun; lines (when present) receive the progress lines instead of the console,
// never beyond their number. w is overwritten by 1/yc where Weight is 1.
void Marquardt_Fit(const Marquardt_Model& model, std::span<const float> x, std::span<const float> y,
                   std::span<float> w, std::span<float> yc, int nobs, LSQ_Conditions_Type& cond,
                   LSQ_State_Vector_Type& vs, int lun, float& chi2,
                   std::optional<std::span<std::string>> lines = std::nullopt);

// ifail 0: step done; 1: no acceptable step within the trial limit; 2: singular matrix.
void Marquardt_Cycle(const Marquardt_Model& model, std::span<const float> x, std::span<const float> y,
                     std::span<float> w, int nobs, const LSQ_Conditions_Type& cond, std::span<float> values,
                     std::span<float> sigmas, float& lambda, std::span<float> yc, float& chi2, int& ifail,
                     int& ntrials);

void Write_Fit_Cycle(int cycle, int lun, float chi2, const LSQ_State_Vector_Type& vs);

void Marquardt_Fit_Data(const Marquardt_Data_Model& model, LSQ_Data_Type& data, LSQ_Conditions_Type& cond,
                        LSQ_State_Vector_Type& vs, int lun, float& chi2,
                        std::optional<std::span<std::string>> lines = std::nullopt);

// Leaves New_Values, Shifts and (for an accepted step) Std_Dev set; vs.Value is never changed.
void Marquardt_Cycle_Data(const Marquardt_Data_Model& model, LSQ_Data_Type& data, const LSQ_Conditions_Type& cond,
                          LSQ_State_Vector_Type& vs, float& lambda, float& chi2, int& ifail, int& ntrials);

}  // namespace halvane::lsq
