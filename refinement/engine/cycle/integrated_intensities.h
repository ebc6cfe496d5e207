// The integrated-intensity passes of the cycles for single-crystal, twin and powder-cluster
// data: calculated values with their derivatives, observation groups in the normal equations,
// the calculation-only simulation and the agreement factors with the rows the listings print.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The group accumulators of a phase block: the calculated sum S and its derivative vector D.
struct Observation_Group {
    Real S = 0.0f;
    std::vector<Real> D;
    explicit Observation_Group(Integer npar) : D(static_cast<std::size_t>(std::max<Integer>(npar, 0)), 0.0f) {}
    void Clear();
};

// Variance v and factor q of an observed group by the pattern's scheme Iwg (1 mean variance,
// 2 sigma^2 + k P^2 with P = (2 calc + obs)/3, 3 the WGHT coefficients, else sigma^2), scaled
// by the previous chi2 of the phase when RMuc > 0.9 and that chi2 > 0.1, never below 1e-10.
// The normal equations take k = 0.01, the agreement factors k = 0.04.
struct Integrated_Weight {
    Real v = 1.0f, q = 1.0f;
};
Integrated_Weight Integrated_Variance(Integer n, Integer p, Real obs, Real sigma, Real calc, Real s, Real k);

// Adds observation h of phase p in pattern n (calculated value ical, derivative vector d of
// npar entries) to its group; a group closed by an observed carrier goes into RJAC (upper
// triangle) and VX with its weight.
void Accumulate_Observation_Group(Integer n, Integer p, Integer h, Real ical, const std::vector<Real>& d,
                                  Observation_Group& g);

// One reflection of the agreement pass, as the final listings print it.
struct Xtal_Row {
    Integer slot = 0, h = 0, k = 0, l = 0, ivk = 0, cod = 0;
    Real ical = 0.0f, imag = 0.0f, ff = 0.0f, corr = 0.0f, l2 = 0.0f, s = 0.0f, scale = 1.0f;
    bool member = false;           // a group member (negative observed value)
    std::string mark = "     ";    // " Excl" when not counted
    Real fo = 0.0f, sigma = 0.0f, g = 0.0f, d = 0.0f;  // carriers: observed, group sum, weighted residual
    Integer group_start = 0;       // carriers: the slot of the group's first member
    std::array<Real, 3> hr{};      // real indices
};

// The factors of one agreement pass.
struct Xtal_Factors {
    Real RF2 = 0, RF2w = 0, RF = 0, Chi2 = 0;
    Real RF2_fund = 0, RF2w_fund = 0, RF_fund = 0, RF2_sat = 0, RF2w_sat = 0, RF_sat = 0;
    // Flipping ratios: against the sums of R; RF2 and RF2w are then R(1-Flip) and R(1-Flip)W.
    Real RFlip = 0, RFlipW = 0;
};

// The agreement factors of phase p in pattern n (mode 0 the summary, 1 the final call, 2 the
// cycle's): stores Chi2_Xtal and R_Bragg, rebuilds the weighted sums, keeps the largest
// weighted residual in Max_Dsig (mode 0), writes the summary of mode 0 and, in a
// calculation-only job, replaces the observations by the calculation and writes the calculated
// .int file. rows, when given, receives every reflection of the block.
Xtal_Factors Xtal_Agreement(Integer n, Integer p, Integer mode, std::vector<Xtal_Row>* rows);

// The summary of the factors: mode 0 on the console and the listing, mode 1 (after the final
// listings) under its heading on the listing and the summary file.
void Write_Xtal_Summary(Integer n, Integer p, Integer mode, const Xtal_Factors& f);

// True when the simulation of phase p in pattern n takes the searches' structure factors, which
// give the same F^2 there: a Jbt 0 phase of single-crystal data whose atoms all scatter by their
// species over all operators, with no stored parts, no Fourier output (the fast sums form no
// phase) and a table that fits MaxPOINT.
bool Simulation_Uses_Search_Table(Integer n, Integer p);

// The refined parameters attributed to phase p in pattern n: its atoms' and its own slots'.
Integer Phase_Parameter_Count(Integer n, Integer p);

}  // namespace bremtok::engine
