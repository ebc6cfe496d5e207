// The simulated anomalous-difference files of a resonant pattern against its non-resonant
// reference: a profile file and a graphics file for the plotting program.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// A Poisson deviate of the given mean; the run's draws from the seeded generator.
using Poisson_Source = std::function<Integer(Real)>;

// For each reflection of pattern n, the number of the same reflection (same IREFS code) in
// pattern m, 0 when m has none; each search starts five places before the last match.
std::vector<Integer> Match_Reflections(Integer n, Integer m);

// Sets Yn to 0, then adds at each point of n the net intensity that m's structure factors give
// with n's own profile (2theta, time of flight or energy).
void Calc_Nonresonant_Pattern(Integer n, Integer m, std::span<Real> Yn);

struct Anomalous_Files {
    std::string prf_name, pgf_name;
    std::vector<std::string> prf, pgf;
};

// The two files of n against m over npts points, the noise drawn from poisson.
Anomalous_Files Anomalous_Simulated_Records(Integer n, Integer m, Integer npts, const Poisson_Source& poisson);

// Writes them, the noise from the run's generator seeded from the clock.
void Write_Anomalous_Simulated(Integer n, Integer m, Integer npts);

// The end-of-run pass: with a refined reference pattern (the last with Anm -1) the files of
// every pattern with Anm 2, each followed by its message.
void Write_Anomalous_Files();

}  // namespace bremtok::engine
