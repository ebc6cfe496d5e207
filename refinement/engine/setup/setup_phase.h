// The phase-level steps of the set-up, in the order the set-up calls them for each phase, and
// the step that closes the phase loop.
//
// Lines go to the listing (unit 7) and, where the listing's text says so, to the summary (unit
// 8), always through the formatter. Each step refuses the job, when it must, through a reading
// error of the job (Read_Error_Code > 0 with its lines, Setup_Failed); the set-up then returns at
// once. A step called for a pattern the phase does not contribute to does nothing.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The banner of phase ph and, when its More is set, the output-option line chosen by Jvi.
void List_Phase_Opening(Integer ph);

// The block of phase ph in a pattern p it contributes to: the pattern line, the radiation lines
// (List_Phase_Radiation), the integrated-intensity line, the kind of refinement, the magnetic
// domains and, for a powder pattern, the profile-matching lines with the Jbt/Irf check, the
// phase's profile-function line (with Ensure_Asymmetry_Quadrature for functions 7 and 12) and its
// preferred-orientation vector. Refused: |Jbt| 3 with Irf other than 2; a domain record beyond
// its table; the domain-contribution file (Hkl 10), which this version does not write.
void List_Phase_In_Pattern(Integer ph, Integer p);

// The data block of phase ph: its header and counts, its symmetry report and group listing on
// the listing (and on the symmetry file with Sym 1), the covalent radius of each atom of the
// phase kinds that take them, and the library tolerance 0.001 for the atom tables. A group
// symbol without a group number is refused.
void List_Phase_Data_Header(Integer ph);

// The table of initial atom parameters of phase ph by its kind (nuclear, magnetic, nuclear and
// magnetic or modulated, rigid body), with each atom's betas, form-factor and harmonics lines,
// its site block in the symmetry file (Sym 1), the site multiplicity of every atom (Atom_Mult)
// and its occupancy ratio (Occ_Ratio); the group angles of a rigid-body phase turned to radians
// after their lines. Refused: a site multiplicity below 1, and counts or record numbers beyond
// their tables.
void List_Initial_Atom_Parameters(Integer ph);

// After the profile parameters of phase ph in pattern p: the extra shape parameters (negative
// X and Y of function 7 set to 0.001), the multi-axial orientation table, the profile codewords
// and the size and strain models.
void List_Shape_And_Microstructure(Integer ph, Integer p);

// The Laue class that constrains the cell of ph in p; for the first contributing pattern the
// cell listing and the local axes of multipole atoms (Local_Rotation of their frames). The
// phase's cell matrices are read from Phase_Cell wherever they are needed, so nothing is copied.
// A frame given by atoms comes from Rotation_From_Atoms (the unit matrix when unusable).
void List_Cell_Constraints_And_Local_Axes(Integer ph, Integer p);

// The propagation vectors of ph: Kvec_Minus_Equiv of each, Kvec_Used false for a -k of the
// augmented half that repeats its k, and their listing.
void List_Propagation_Vectors(Integer ph);

// The half-width and extra shape parameters of ph become those of pattern p (Halfwidth_UVW,
// Shape_XY). The cell terms need no copy: the reflection routines read the working metric from
// the phase's slots 6 to 11 (Metric_Form).
void Set_Phase_Instrument_Terms(Integer ph, Integer p);

// The reflections of ph in p, generated as Cry and Irf ask (Generate_Reflections for Irf 0 and
// -1 of a refined pattern). Refused: an illegal Irf, and the inputs whose readers this version
// lacks (reflection files, Irf 1 to 3 and -2, -3, of a refined pattern; integrated data, |Irf|
// 4; the simulation of integrated intensities, Cry 4).
void Obtain_Phase_Reflections(Integer ph, Integer p);

// The plot range of p clamped to its data range, the scattering tables of ph in p and the
// initial magnetic form factors of its multipole or orbital atoms, listed for integrated phases.
// Refused: such atoms in other phases, whose structure factors have no orbital form factors.
void Set_Phase_Plot_Range_And_Tables(Integer ph, Integer p);

// The reflection list of ph in p when Ls1 is 1, then its reflections take their multiplicity
// (Scale_By_Multiplicity).
// Refused: a stretch of reflections beyond the pattern's tables.
void List_And_Scale_Phase_Reflections(Integer ph, Integer p);

// After the phase loop: the codes decoded once more; true when the set-up may go on to its
// tail. A counted decoding error writes " => W A R N I N G : error after modifying codes! " and
// gives false. Laue patterns (Uni 10 in any pattern slot) are refused first: their wavelength
// statistics are not built by this version.
bool Decode_Codes_After_Phases();

// The names (NAMPAR) and starting values of the refined parameters, listed, the cell slots
// showing the cell; in a search job (Cry not 0) each name is cut before "_ph1".
void List_Parameter_Names();

}  // namespace bremtok::engine
