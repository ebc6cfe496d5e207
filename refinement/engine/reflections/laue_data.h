// Laue (and monochromatic multiphase) raw intensities: the reader of the intensity files of a
// pattern, the unique reflections every observation is assigned to, the wavelength histogram,
// and the per-observation correction lists the Laue passes fill and the listings print.
#pragma once

#include <array>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// What the Laue stages keep between calls of one job (the job reset starts it afresh): the unique reflections of each Laue phase
// (by phase), and the per-observation corrections of the last pass (by counted observation).
struct Laue_Unique {
    std::vector<std::array<Integer, 3>> hkl;
    std::vector<Integer> kvec;
    std::vector<Real> stl, f2;
    std::vector<char> needed;
};
struct Laue_Observation {
    std::array<Integer, 3> hkl{};
    Real lambda = 0.0f, flux = 1.0f, eff = 1.0f, ext = 1.0f, abs = 1.0f;
};
struct Laue_Tables {
    std::array<Laue_Unique, NPHT + 1> unique;  // [phase]
    std::vector<Laue_Observation> obs;         // grows to the counted observations of a pass
    std::array<Integer, 100> histogram{};
    Table<Logical, 1> Read_Done{NPATT};
};
Laue_Tables& Laue_Work();

// Reads the intensity files of Laue pattern n for phase p into the pattern's integrated slots
// below the earlier phases' (d below Dlim skipped; absent reflections and wavelengths outside
// the window coded 0, or -1 for an absent reflection of a magnetic phase), with the phase's
// counts and sums and the weighting listing. Reading a file ends at 0 0 0, at a line that does
// not read and at its end. A file that does not open, too many reflections and none at all
// stop the run with a message. Only the first phase of a pattern reads its files.
void Read_Laue_Data(Integer n, Integer p);

// The unique reflections of every Laue phase between the patterns' smallest and largest
// sin(theta)/lambda; every pattern's fundamental observations assigned to one (KR) within
// Delta_Stl, the counts on the console, and the wavelength histogram in
// exp_wavelength_histogram.dat.
void Laue_Wavelength_Histogram();

// x in [-1, 1] of wavelength lambda in the window of pattern n, and the Chebyshev terms
// d_k = T_k(x) - T_k(x0), x0 that of Lambda_Norm, for k = 1..count. A wavelength outside the
// window takes the polynomial T_k beyond [-1, 1] rather than cos(k acos x).
void Laue_Chebyshev_Terms(Integer n, Real lambda, Integer count, std::vector<Real>& d);

}  // namespace bremtok::engine
