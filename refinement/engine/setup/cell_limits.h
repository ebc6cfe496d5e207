// Limits of refined cell parameters: from direct-cell units to the metric coefficients the
// cycles refine.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// For every refined pattern and phase whose cell slots 6 to 11 carry limited parameters, the
// cells of the lower and of the upper limits (the other parameters at their current values)
// give the limits of the metric coefficients in VLIM1/VLIM2: slots 6-8 a*^2, b*^2, c*^2, slot 9
// 2 b*c* cos(alpha*), 10 2 a*c* cos(beta*), 11 2 a*b* cos(gamma*), each pair in increasing
// order. Each parameter is converted once, however many patterns share it; the user's pairs are
// kept in Saved_Cell_Limits for the control-file writer. True when any limit was converted.
// A pair of limits that gives no cell is refused (Setup_Failed), the limits left as read.
bool Convert_Cell_Limits();

// The converted limits, one line for every pattern, phase and cell slot that carries a limited
// parameter (after Convert_Cell_Limits has returned true).
void List_Converted_Cell_Limits();

}  // namespace bremtok::engine
