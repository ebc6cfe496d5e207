// Agreement factors of a powder pattern over all non-excluded points and over the points with
// Bragg contributions: the sums, Rp, Rwp, Rexp, chi2, deviance, Durbin-Watson, Scor, and their
// listings.
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The sums, Rp, Rwp, their background-corrected versions and the Durbin-Watson statistic of
// the pattern (Pattern_Statistics, both versions); on the last cycle (NCY) or with status 123
// also Scor with its listing. A point whose variance is not positive and finite has weight 0.
void Scor_Factor(Integer pattern, Integer cycle, Integer status);

// Dof = |N - P| (P = NPAR div the number of patterns), Rexp, chi2, Dev*, the expected
// Durbin-Watson value and the N-sigma of the goodness of fit, both versions. A quotient whose
// denominator is 0 is given as 0.
void Expected_R_Factors(Integer pattern);

// The listings of the agreement factors of the pattern: listing file (unit 7) and summary
// (unit 8) when asked, the console always, the R-factor key lines (unit 2) with the summary when
// Rpa > 0. kind is "L.S." or "M.L.", the kind of refinement of the pattern. Fills Rexp_Net.
void Agreement_Factors(Integer pattern, bool to_listing, bool to_summary, Integer cycle, std::string_view kind);

}  // namespace bremtok::engine
