// The end-of-run listings of the refined parameters in the listing file (unit 7): the inverted
// least-squares matrix with the last solution, the strongly correlated pairs, and the names
// with final values and standard deviations.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// RJAC row by row with VX(i) at the end of each row (Mat = 3).
void List_Inverse_Matrix();

// The pairs whose correlation, rounded to a whole percent, is above +50.
void List_Correlations();
// Pairs correlated beyond 99 %, in the summary and on the console whatever Mat asks.
void List_Strong_Correlations();

// Correlation in percent of parameters i and j from RJAC, in double precision: the sign of a
// negative diagonal product is carried into it; 0 when the product is 0.
double Correlation_Percent(Integer i, Integer j);

// NAMPAR, VALX and SVALX of every refined parameter under its heading (Cry 3: the annealing one),
// then the unit-weight note.
void List_Final_Values();

// On unit, for each pattern in use with unit weights (Iwg 2): what its sigmas are and that the
// convergence was judged against them. The listing has it under the final values, the summary
// under the refined values.
void Unit_Weight_Note(int unit);

}  // namespace bremtok::engine
