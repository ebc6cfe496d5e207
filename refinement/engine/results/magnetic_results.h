// The magnetic section of the cycle results: what its parts share (the phase's frame, the
// atom's slot shifts and sigmas, the counted atoms) and the listings that the atom loop calls.
#pragma once

#include <array>
#include <vector>

#include "halvane/base/vector3d.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

// How the magnetic slots 6 to 15 of the phase's atoms are read.
enum class Mag_Description { Modes, User, Helical, Basis, Spherical, Cartesian };

// The phase's frame and the work of one call of the magnetic section.
struct Mag_Work {
    Integer v = 0;                               // phase
    Integer content = 0;                         // content level (2: imaginary components)
    halvane::math3d::Vec3_SP length{};           // a, b, c
    halvane::math3d::Mat3_SP cr_orth{}, orth_cr{};
    halvane::math3d::Vec3_SP cos_angle{};        // cos alpha, beta, gamma of the first pattern
    Integer counted = 0;                         // counted atoms so far (m)
    std::array<Real, NAT_P + 1> shift{}, sigma{};  // by slot, of the atom being treated
    bool k_equivalent = false;                   // of the atom being treated
    std::vector<Real> occupancy;                 // of each counted atom stored
};

// Bohr magnetons along the unit cell axes to Cartesian, and the modulus of such a moment.
halvane::math3d::Vec3_SP Moment_Cartesian(const Mag_Work& w, const halvane::math3d::Vec3_SP& m);

// The covariance of two atom slots by their parameter numbers and multipliers (0 unrefined).
double Slot_Covariance(Integer na, Real ma, Integer nb, Real mb);

// The moment m (along the unit axes) and the variance of its modulus from the 3 x 3 covariance
// c of its components, to first order; a zero modulus gives the variance 0.
double Modulus_Variance(const Mag_Work& w, const halvane::math3d::Vec3_SP& m,
                        const std::array<std::array<double, 3>, 3>& c);

// Keeps a counted atom's components and deviations for the structure writers.
void Store_Moment(Mag_Work& w, Integer atom, const halvane::math3d::Vec3_SP& m, const halvane::math3d::Vec3_SP& sm);

// Headers and rows by description.
void Write_Mag_Header(Mag_Description header, const Mag_Work& w, const Cycle_Results_State& s);
void List_Cartesian_Moment(Mag_Work& w, Integer atom, const Cycle_Results_State& s);
void List_Spherical_Moment(Mag_Work& w, Integer atom, const Cycle_Results_State& s);
void List_Described_Moment(Mag_Description rows, const Mag_Work& w, Integer atom, const Cycle_Results_State& s);

// A phase of Jbt -6: every counted atom's moment from its base moment and the magnetic modes.
void List_Mode_Moments(Mag_Work& w, Integer offset, Integer nat, const Cycle_Results_State& s);

// The moment-restraint statistics (Mom not 0) and, on the last call of a phase described by a
// magnetic space group, the magnetisation per cell from the stored moments.
void List_Moment_Restraints(const Mag_Work& w, const Cycle_Results_State& s);
void List_Magnetisation(const Mag_Work& w, const Cycle_Results_State& s);

// The magnetic section of a phase: domains, the atoms' magnetic slots with their repairs and
// helix constraints, the listings by description, restraints and magnetisation.
void Update_Magnetic_Parameters(Integer nat, Integer v, Integer offset, bool spherical, Cycle_Results_State& s);

}  // namespace bremtok::engine
