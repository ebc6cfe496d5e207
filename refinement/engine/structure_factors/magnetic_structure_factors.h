// Magnetic structure factors of phases described by propagation vectors, magnetic operators and
// Fourier coefficients of the moments: the full form with its derivatives, the fast form of the
// searches, and the converted moments both share with the other magnetic kinds.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The optional arguments of the magnetic members; an absent one is an empty optional.
// Domain_Matrix D is [row][column]; Domain_Shift is taken only with Domain_Matrix, and
// Domain_Mode only with it too ('T' transforms the reflection, any other letter the moments).
struct Magnetic_Call {
    bool Minus_Flag = false;
    std::optional<std::array<std::array<Integer, 3>, 3>> Domain_Matrix;
    std::optional<std::array<Real, 3>> Domain_Shift;
    std::optional<char> Domain_Mode;
    std::optional<Integer> K_Index;
};

// Stores of converted moments: each member keeps its own, each with its own ready mark.
enum class Moment_Store { Full, Fast, Nuclear_Magnetic, Magnetic_Modes };

// The Fourier coefficients of every atom of a phase in crystallographic (unit-axis) components
// for one pattern's cell, and, when asked, the Cartesian derivatives of the spherical forms
// per degree (Rphi, Rtheta, Iphi, Itheta).
struct Converted_Moments {
    std::vector<std::array<Real, 3>> Re, Im;
    std::vector<std::array<Real, 3>> dV_Rphi, dV_Rtheta, dV_Iphi, dV_Itheta;
    bool Spherical = false;
    bool With_Derivatives = false;
    long Generation = -1;
};

// Marks a phase whose parameters changed (Moments_Ready 0) as a new generation and sets
// Moments_Ready; returns the phase's current generation. Every store compares against it.
long Moment_Generation(Integer phase);

// The converted moments of the phase in the pattern for one store, converted again when the
// phase's generation moved on or derivatives are newly wanted. A refined MagPh (column 12) is
// folded into (-1, 1) in the job model on conversion.
const Converted_Moments& Fourier_Moments(Moment_Store store, Integer pattern, Integer phase, Integer atom_offset,
                                         Integer nat, bool derivatives);

// Magnetic F^2 of the reflection with every optional argument (the cycle's form, without them,
// is declared in cycle_stages.h). Writes Mhv(., reflection, pattern) and adds the derivatives to DERIV.
void Structure_Factors_Mag(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                           Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                           const Magnetic_Call& call);

// The searches' form: no derivatives, the magnetic form factor of atom i read from the magnetic search
// table entry (table_top - reflection) * nat + i; k always IHKL (K_Index is ignored). It returns
// the full form's F^2, also for kinds 10 and 15 whose centre carries time reversal.
void Fast_Structure_Factors_Mag(Integer pattern, Integer table_top, Integer reflection, Integer phase, Integer nsym,
                                Integer nat, Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2,
                                Real& f2, const Magnetic_Call& call);

// Helices (Hel 2): the Fourier coefficient of each atom is 1/2 (Mr u + i Mi v) of its frame
// (u, v) = Rz(Phi) Ry(Theta) Rz(Chi) (e_x, e_y) (columns 6-10); interaction, when given, receives
// the centring factor times the magnetic interaction vector in unit-axis components.
void Structure_Factors_Helical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                               const Magnetic_Call& call, std::array<std::complex<Real>, 3>* interaction);

// Conical phases (Jbt 5, -5): every atom in P1 with a moment Mom on a cone of half-angle Phic
// about the axis of the first atom's Phi and Theta; main reflections see the axial part,
// satellites (k not 0) the rotating part. k is k_index when given, else IHKL.
void Structure_Factors_Conical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl,
                               const std::array<Integer, 3>& ihkl, Real s2, Real& f2, std::optional<Integer> k_index);

// Basis-function phases (Isy -2): the moment of each atom and operator is the sum of its
// coefficients C1..C9 (columns 6-11, 13-15) times the basis functions of its global set, an
// imaginary coefficient times -i sigma_k; no centric factor enters the sums. The full form
// adds its derivatives to DERIV; the fast form reads the form factors as the magnetic fast form.
void Structure_Factors_Mag_Basis(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                 Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                                 const Magnetic_Call& call);
void Fast_Structure_Factors_Mag_Basis(Integer pattern, Integer table_top, Integer reflection, Integer phase,
                                      Integer nsym, Integer nat, Integer atom_offset, Integer cen,
                                      const std::array<Real, 3>& hkl, Real s2, Real& f2, const Magnetic_Call& call);

// The listing of the converted Fourier coefficients of every atom of the phase (spherical
// columns converted with the cell of the pattern), on unit 7.
void List_Moment_Fourier_Coefficients(Integer pattern, Integer phase, Integer atom_offset);

}  // namespace bremtok::engine
