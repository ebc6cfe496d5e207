// The least-squares step of a cycle: adding observations to the normal equations, the divergence
// and stop tests, the matrix listings, the solution with the covariance matrix, the damping of
// oscillating shifts and the convergence test.
#pragma once

#include <span>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// What the cycles keep from one cycle to the next during one call of Refinement_Cycles.
struct Least_Squares_State {
    Real Chi2_Reference = 1.0e38f;  // chi2 of cycle 1: the divergence test compares with it
    Real Chi2_Previous = 1.0e38f;   // chi2 of the last accepted cycle
    std::vector<Real> Previous_Shifts;  // NPAR shifts, 0 on entry
    Integer Runaway = 0;                // the parameter that moved most against its value last cycle
};

// Clears VX(1..npar) and RJAC(1..npar, 1..npar).
void Clear_Normal_Equations(Integer npar);

// Adds one observation with its derivative vector DERIV(1..NPAR): VX += weight r D and the upper
// triangle of RJAC += weight D D^T. An observation whose weight or residual is not finite, or
// whose weight is not positive, is not added (false).
bool Add_Observation(Real residual, Real weight);

// The strong-divergence test of cycle c with the chi2 sum S; in cycle 1 it stores the reference
// (and Chi2_First while that is below 1e-4). True when the run has to end abnormally, after the
// listing and console messages, which name the parameter of Runaway.
bool Divergence_Test(Integer cycle, Real chi2, Least_Squares_State& state);

// The listings of Mat: the matrix and vector before the restraints (first), or before the
// solution (Mat 2 the diagonal, Mat 3 the matrix and vector).
void List_Matrix_Before_Restraints(Integer cycle);
void List_Matrix_Before_Solution(Integer cycle);

// Mirrors, checks, solves and inverts the accumulated equations: VX the shifts, RJAC the
// variance-covariance matrix (the inverse times max(1, chi2)), Cond_Number; then damps the shifts
// that oscillate against previous_shifts (NPAR entries, updated). Returns 1 when a diagonal
// element is below 1e-30 or a parameter is a combination of those before it (reported; the run
// ends abnormally), 0 when solved. A pivot below 1e-37 or an inverse that single precision
// cannot hold stops the program as a singular matrix. widths_ran_away: a FWHM of the cycle went
// negative and was fixed near 0, which the reports say is the cause.
Integer Solve_Normal_Equations(Real chi2, std::span<Real> previous_shifts, bool widths_ran_away);

// The singular-matrix report naming parameter k, with what to do: give it code 0 or tie it, or,
// when the widths ran away in the cycle, start again from better widths; and the abnormal end it
// flags.
void Singular_Parameter_Stop(Integer k, bool widths_ran_away);

// The stop test of Dum = 2 (chi2 not lower than before stops the program), by shifts only.
void Chi2_Stop_Test(Integer cycle, Real chi2, Least_Squares_State& state);

// The refined parameter whose shift of the cycle just applied (DVX) is largest against the value
// it started from (VALX - DVX), a start at 0 counting as the largest; among those started at 0,
// the largest shift. 0 when nothing moved. A parameter on which the pattern hardly depends (a
// moment component started at 0 where the pattern is even in it) takes such a shift and makes
// the next cycle diverge.
Integer Runaway_Parameter();

// The convergence test on the shifts left by the parameter update (Conv_By_Shifts 1) or on the
// change of chi2 (0); writes the not-yet-converged message. True when converged.
bool Convergence_Test(Real chi2, Least_Squares_State& state);

}  // namespace bremtok::engine
