// Structure factors of the standard phase: the squared structure factor of one reflection, its
// stored parts and the derivatives with respect to every refined atom parameter.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "halvane/base/vector3d.h"

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// F^2 of reflection `reflection` of the pattern for the phase (nsym, nat, atom_offset and cen
// of the phase; hkl the scattering vector in reciprocal-lattice units, s2 = (sin theta /
// lambda)^2). Writes ASFA and BSFA (unless Irf is 3 or -4, when their stored values are added
// in), FHASEN when Fourier output or the phases are asked for, and adds to DERIV each derivative
// times the multiplier of its refinement code. The sums run over operators 1 to nsym of the
// phase's operator table (Sym_Rot_Index, Sym_Trans).
void Structure_Factors(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                       Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);

// Structure_Factors at s2[i] into f2[i] for each i (up to the shorter of the two), leaving
// everything as that many calls in turn would: a plain phase's operator and atom sums, which do not
// depend on s2, are formed once for all of them.
void Structure_Factors_Several(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl,
                               std::span<const Real> s2, std::span<Real> f2);

// While one lives (one pattern's reflections in a cycle), each phase's species, operator ranges,
// N_t, refinement codes, operator table, whether its betas are all zero and its species'
// form-factor coefficients and f', f'' are taken from the tables at its first call only, not at
// every reflection: the caller changes none of them meanwhile.
class Structure_Factor_Cycle {
public:
    Structure_Factor_Cycle();
    ~Structure_Factor_Cycle();
    Structure_Factor_Cycle(const Structure_Factor_Cycle&) = delete;
    Structure_Factor_Cycle& operator=(const Structure_Factor_Cycle&) = delete;
};

// The phase of a + ib in [0, 2pi) (0 where the modulus vanishes). A map is of the real density:
// its phases are taken of the structure factor without the anomalous f'' part.
Real Phase_Of(Real a, Real b);

// f and f'' of species sp in the pattern at s2 for the phase: 1 and 0 outside species 1 to 16;
// the tabulated value plus f' where the pattern's Nsc is negative and the species has a table
// within it; else the coefficients, turned into the electron value for electron data.
void Atom_Scattering(Integer pattern, Integer phase, Integer sp, Real s2, Real& f, Real& fpp);

// Operators that stand in for the phase's table: every operator of a group listed whole
// (centrings and inversion included), so no centring factor multiplies the result.
struct Operator_List {
    std::vector<halvane::math3d::Mat3_I> rotation;
    std::vector<std::array<Real, 3>> translation;
};

// Positions that stand in for columns 1 to 3 of the atom table (x[c][j - 1] for atom j of the
// phase; a null column keeps the table's) and, where gradient is given, the place of dF^2/dx of
// every atom's coordinates, refined or not (formed when derivatives are; zero otherwise). With
// gradient_only the coordinates' derivatives go there alone, not to DERIV: the caller carries
// them on. With ops the sums run over that list instead of nsym operators of the table.
struct Position_Override {
    const Real* x[3] = {};
    Real* gradient[3] = {};
    bool gradient_only = false;
    const Operator_List* ops = nullptr;
};

// Structure_Factors over the given positions.
void Structure_Factors_At(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                          Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                          const Position_Override& positions);

}  // namespace bremtok::engine
