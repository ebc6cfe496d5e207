// The phase-level steps of the set-up, in the order the set-up calls them for each phase.
//
// Each step refuses the job, when it must, through Error_Flag (an open failure) or a reading
// error of the job (Setup_Failed); the set-up then returns at once.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// The banner of phase ph and, when its More is set, the output-option line chosen by Jvi.
void List_Phase_Opening(Integer ph);

// The block of phase ph in a pattern p it contributes to: the pattern line, the radiation
// lines (List_Phase_Radiation), the integrated-intensity line, the kind of refinement, the
// magnetic domains and, for a powder pattern, the phase's profile-function line (with
// Ensure_Asymmetry_Quadrature for functions 7 and 12) and its preferred-orientation vector.
void List_Phase_In_Pattern(Integer ph, Integer p);

// The table of initial atom parameters of phase ph, with the site multiplicity of every atom
// (Atom_Mult) and its occupancy ratio.
void List_Initial_Atom_Parameters(Integer ph);

// After the profile parameters of phase ph in pattern p: the extra shape parameters (negative
// X and Y of function 7 set to 0.001), the multi-axial orientation table, the profile
// codewords and the size and strain models.
void List_Shape_And_Microstructure(Integer ph, Integer p);

// The Laue class that constrains the cell of ph in p; for the first contributing pattern the
// cell listing and the local axes of multipole atoms; the phase's copies of the cell matrices.
void List_Cell_Constraints_And_Local_Axes(Integer ph, Integer p);

// The propagation vectors of ph, the -k that repeat a k marked as not used.
void List_Propagation_Vectors(Integer ph);

// The half-width and extra shape parameters and the cell terms of ph become those of pattern p.
void Set_Phase_Instrument_Terms(Integer ph, Integer p);

// The reflections of ph in p, generated or read as Cry and Irf ask; an illegal Irf is refused.
void Obtain_Phase_Reflections(Integer ph, Integer p);

// The plot range of p clamped to its data range, the scattering tables of ph in p and the
// listing of the initial multipole or orbital magnetic form factors.
void Set_Phase_Plot_Range_And_Tables(Integer ph, Integer p);

// The reflection list of ph in p when Ls1 is 1, then REFS of its reflections times MLT.
void List_And_Scale_Phase_Reflections(Integer ph, Integer p);

// The names (NAMPAR) and starting values of the refined parameters, listed.
void List_Parameter_Names();

}  // namespace bremtok::engine
