// Structure factors of symmetry-mode phases: positions synthesised from the reference atoms and
// the mode amplitudes once per phase and cycle, the standard sums over them, and the coordinate
// derivatives carried into the amplitudes.
#pragma once

#include <array>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// F^2 of a reflection of a mode phase (Jbt 6), with the arguments and the stored parts of
// Structure_Factors. The first call of a cycle for the phase (Mode_Positions_Ready 0) builds its
// positions and its table of position derivatives; an entry whose mode number lies outside the
// phase's amplitudes stops the run there.
void Structure_Factors_Modes(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                             Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);

// The move of one atom (coordinates or moment components) per unit of amplitude m, and the
// addition of an entry's move to the atom's rows (a row of its own the first time m moves it).
struct Mode_Derivative {
    Integer m = 0;
    std::array<Real, 3> d{};
};
void Add_Mode_Derivative(std::vector<Mode_Derivative>& rows, Integer m, const std::array<Real, 3>& d);

// The entries of the phase in a table of mode vectors (count, within what the table holds); an
// entry naming a mode outside 1..n_amp stops the run with a message and gives -1.
Integer Checked_Mode_Entries(const Table<Mode_Vector, 2>& table, Integer count, Integer phase, Integer n_amp,
                             bool magnetic);

// The synthesised positions of the phase's atoms (x[c][j - 1] for atom j), built when
// Mode_Positions_Ready is 0 or the phase's atoms moved in the table; false when an entry names
// a mode outside the amplitudes (the run is stopped).
bool Ready_Mode_Positions(Integer phase, Integer nat, Integer atom_offset, const Real* (&x)[3]);

// Adds to DERIV, for every amplitude that moves atom j, its multiplier times the derivative of
// the atom's coordinates along the mode, given dF^2/dx per atom (gradient[c][j - 1]).
void Add_Mode_Position_Derivatives(Integer phase, Integer nat, const Real* const (&gradient)[3]);

// The synthesised position of atom j (1 to Nat) of the phase, as last built; the reference
// position before the phase's first build.
std::array<Real, 3> Mode_Position(Integer phase, Integer j);

// Amplitude m of a mode phase: value, multiplier and parameter number of its slot 97 + m in the
// first pattern.
Real& Mode_Amplitude(Integer phase, Integer m);
Real& Mode_Multiplier(Integer phase, Integer m);
Integer& Mode_Parameter_Number(Integer phase, Integer m);

}  // namespace bremtok::engine
