// The results of a least-squares cycle: every refined quantity of the model moved by its shift,
// with the repairs of values that left their range, and the cycle's blocks of the listing (.out,
// unit 7), summary (.sum, unit 8) and results (.rpa, unit 2) files: Results_Of_Cycle, the
// driver, and its sections in the order it runs them.
#pragma once

#include <array>

#include "refinement/engine/results/parameter_shifts.h"

namespace bremtok::engine {

// Applies and lists the shifts of the cycle (status 123: converged, shifts zero); a shift that
// moved its value by one place at most is left as 0 for the convergence test
// (Clear_Unresolved_Shifts).
void Results_Of_Cycle(Integer cycle, Integer status);

// The phase carries moments: |Jbt| 1 or 5, Jbt -6, |Jbt| 10 with Isy 2, or |Jbt| 10 or 15 with
// magnetic rotation matrices.
bool Has_Magnetic_Part(Integer phase);

// The content level of the phase's atoms: 1 for N_t 2 or 3 or a rigid-body phase, 2 for an
// imaginary moment (slots 9 to 11, Jbt not 4), 3 for N_t 4 or 5.
Integer Phase_Content_Level(Integer v, Integer offset);

// The displacement waves of a modulated phase (slots 19 on, seven per wave) with R_at.
void List_Displacement_Waves(Integer phase, Integer atom_offset, Cycle_Results_State& s);

// The internal coordinates of rigid-body atoms (slots 9 to 15) or the anisotropic betas of the
// other phases' atoms (13 to 18, each with its ellipsoid on the last call), with R_an.
void List_Rigid_Or_Anisotropic(Integer phase, Integer atom_offset, Cycle_Results_State& s);

// The form-factor slots (13 to 64) of atoms with N_t 4 or 5 with R_an, a shift above 10 frozen
// for the cycle with a warning, and the moment of the DIPO, DISP, HXAP, QUAD and MULT models.
void List_Form_Factor_Parameters(Integer phase, Integer atom_offset, Cycle_Results_State& s);

// In pattern 1 only, after the phase's first pass: its Furth further parameters (slots 98 on):
// TLS parameters (|Jbt| 4) or mode amplitudes (|Jbt| 6, the magnetic ones after the
// displacive), bounded by their Max_Amplitude, listed, small amplitudes marked in the summary.
void List_Further_Parameters(Integer pattern, Integer phase, const std::array<Real, MPAR + 1>& shift,
                             const std::array<Real, MPAR + 1>& sigma, const Cycle_Results_State& s);

// The phase's header blocks, then per atom the positions, B, occupancy and (for phases without
// moments) slots 6 to 8, moved with R_at and listed; atoms of the phase follow atom_offset.
void Phase_Atom_Results(Integer phase, Integer atom_offset, Cycle_Results_State& s);

// The phase's distance (Dis) and angle (Ang) restraints against their targets, with the
// statistics of the cycle's restraint step; a zero sigma, chi2 or S2 lists its quotient as 0.
void List_Phase_Restraints(Integer phase, const Cycle_Results_State& s);

// The magnetic domain populations of the phase (its MAGDOM record) moved with R_pr, the last
// one (of opposite chirality in a chiral record) completing the others to 1, and listed.
void List_Magnetic_Domains(Integer phase, Cycle_Results_State& s);

// The phase's profile, cell and scale slots in the pattern with R_pr, the repairs of values out
// of their range (each reported on the console and in the listing), the direct cell with
// deviations, volume and rebuilt cell record, and the phase's profile blocks of the listing,
// summary and results files.
void Phase_Pattern_Results(Integer pattern, Integer phase, Cycle_Results_State& s);

// The pattern's global slots with R_gl: wavelengths, working instrument constants and
// microabsorption repairs kept in step, the pattern's block of the three files and its
// agreement factors.
void List_Pattern_Globals(Integer pattern, Integer cycle, Cycle_Results_State& s);

// The pattern's background in the form of its model (interpolation heights, polynomial, Debye
// terms, cosine or Chebychev series, additional profiles, transforming coefficients) from its
// slots and the section's shifts and sigmas; a runaway refined stretch or shift of a
// transformed background file is reset to 0 with the sigma 0.9999 as its mark.
void List_Background_Parameters(Integer pattern, const std::array<Real, NGL + 1>& shift,
                                std::array<Real, NGL + 1>& sigma, const Cycle_Results_State& s);

// The slots of a Laue pattern (Uni 10): incident spectrum (Chebychev or histogram), absorption
// and detector-efficiency coefficients; the spectrum alone reaches the summary.
void List_Laue_Globals(Integer pattern, const std::array<Real, NGL + 1>& shift, const std::array<Real, NGL + 1>& sigma,
                       const Cycle_Results_State& s);

// The general linear restraints (NLI above 0): per restraint the observed and calculated
// values, the fit in sigmas and the equation over the values before the cycle's shifts; then
// the linear-restraint sums. A zero divisor (sigma, chi2, S2) lists its quotient as 0.
void List_Linear_Restraints(const Cycle_Results_State& s);

// A phase in a pattern with the shifts and sigmas its slots got in the call.
struct Phase_Slot_Work {
    Integer pattern = 0, phase = 0;
    const std::array<Real, MPAR + 1>* shift = nullptr;
    const std::array<Real, MPAR + 1>* sigma = nullptr;
};

// The blocks after the profile parameters, in the order they are written: the phase's own
// zero and displacement shifts (Ph_Shift), the additional shifts of its shift model (Sol; the
// Laue-class terms by ModS), the additional strain parameters, the size model's block, the
// strain block by Str with the Lorentzian mixing parameter, and the generalized size terms.
void List_Phase_Shift_Parameters(const Phase_Slot_Work& w, const Cycle_Results_State& s);
void List_Additional_Shifts(const Phase_Slot_Work& w, const Cycle_Results_State& s);
void List_Additional_Strain(const Phase_Slot_Work& w, const Cycle_Results_State& s);
void List_Size_Model(const Phase_Slot_Work& w, const Cycle_Results_State& s);
void List_Strain_Model(const Phase_Slot_Work& w, const Cycle_Results_State& s);
void List_Generalized_Size(const Phase_Slot_Work& w, const Cycle_Results_State& s);

// The corrections of the reflections the user singled out (Nsp_Ref), listing only: indices,
// then value and sigma of each of the five, from the phase's special-reflection slots.
void List_Special_Reflections(const Phase_Slot_Work& w, const Cycle_Results_State& s);

}  // namespace bremtok::engine
