// The result listings of the fits: Write_Fit_Results after a point-data fit, Write_LM_Results and
// Write_LM_Regularized_Results after the Levenberg-Marquardt drivers, with Get_Chi2 and
// Restore_Diverging_Parameters. Each listing reads the workspace its fit left and turns
// Correlation_Matrix into percent in place.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "halvane/fitting/lsq/lsq_records.h"

namespace halvane::lsq {

// Agreement factors, lambda, correlations above Corrmax, the final list and Chi2 on lun. With
// point_file present (its value is not read), also LM_fit.xy in the working directory, replaced
// whole on close; a file that cannot be written sets LSQ_Error.
void Write_Fit_Results(float chi2, float lambda, int nobs, std::span<const float> x, std::span<const float> y,
                       std::span<const float> yc, std::span<const float> w, int lun, const LSQ_Conditions_Type& cond,
                       const LSQ_State_Vector_Type& vs, std::optional<bool> point_file = std::nullopt);

// Repeatable: the correlations come out the same on a second call.
void Write_LM_Results(float chi2, int unit, const LSQ_Conditions_Type& c, const LSQ_State_Vector_Type& vs);

// names: the n parameter names, all of one length. Multiplies Correlation_Matrix by 100 at every call.
void Write_LM_Regularized_Results(float chi2, int unit, const LSQ_Conditions_Type& c, std::span<const float> v,
                                  std::span<const float> sv, std::span<const std::string> names);

// Sum of w (a - b)^2 over the first n points (at most the shortest array) over ndf; 0 for n <= 0.
float Get_Chi2(int ndf, int n, std::span<const float> a, std::span<const float> w, std::span<const float> b);

// Puts back every free parameter (not within 1e-7 of zero) that moved by more than Percent percent
// of vs.Value: x(k) = Value, sx(k) = 0, "-*" on its name; info -1 when any was, else 0.
void Restore_Diverging_Parameters(std::span<float> x, std::span<float> sx, int& info, const LSQ_Conditions_Type& c,
                                  const LSQ_State_Vector_Type& vs);

namespace detail {
// Correlation_Matrix (the inverse of a scaled curvature matrix) into correlations in percent.
void Percent_Correlations(int n);
// The correlation lines above t and their summary; names(i) is right-adjusted in the first column.
void Write_Correlations(int unit, int n, int t, std::span<const std::string> names);
// The title and the numbered list of the free parameters of vs.
void Write_Final_List(int unit, const LSQ_State_Vector_Type& vs);
}  // namespace detail

}  // namespace halvane::lsq
