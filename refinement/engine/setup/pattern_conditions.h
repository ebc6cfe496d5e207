// The per-pattern conditions of the set-up: background points and excluded regions, supplied
// scattering data, the global parameters of each pattern, calculated abscissae, the point
// limit, and the values derived per pattern (background-file flag, X-ray anode).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Bac_File_Flag of pattern p: the background is read from the pattern's file (Nba 1 given
// positive, or Nba 2 or 3 given negative).
void Set_Background_File_Flag(Integer p);

// Cry 0, each powder pattern: the background points (Nba 6 or more, not from a file), then the
// excluded regions; a refined background point inside an excluded region is fixed (code 0).
void List_Background_And_Exclusions();

// Each pattern with supplied scattering factors: the entries copied into its scattering
// tables, names of non-neutron kind-0 entries to lower case, kind-2 entries completed from the
// X-ray table, then the scattering-factor or the scattering-length listing (neutron entries of
// kind 0: coefficients cleared). Electron patterns whose entries carry anomalous terms are
// refused.
void List_Scattering_Data();

// " => Number of Least-Squares parameters varied: ".
void List_Refined_Count();

// The three-line banner of pattern p.
void List_Pattern_Banner(Integer p);

// The global parameters of pattern p: zero point, a refined wavelength (which becomes Lambda1
// and Lambda2), the polynomial background and the displacement lines.
void List_Pattern_Globals(Integer p);

// A pattern that is only calculated: NPTS from Thmin, Step and Thmax, points at constant step
// (Constant_Step 1). A zero or negative step, or a range that is not increasing, is refused.
// The abscissae are built only when they fit MaxPOINT (the point limit then refuses the job).
void Build_Calculated_Abscissae(Integer p);

// NPTS above MaxPOINT: the two listing lines, the console message, and the refusal.
void Check_Point_Limit(Integer p);

// The X-ray anode (1 Cr, 2 Fe, 3 Cu, 4 Mo, 5 Ag) of a wavelength: the first of their K-alpha1
// lines in Tube_Wavelength_Table below lambda + 0.1, else 5.
Integer Anode_From_Wavelength(Real lambda);

// Anode_Index of every pattern: from Lambda1 for X-ray and electron patterns (Job 0 or 2,
// |Job| 4), 0 for the others. It marks the patterns whose f' and f'' the set-up takes, at the
// wavelength itself (dispersion_curves.h), not at the anode's line.
void Set_Anode_Indices();

}  // namespace bremtok::engine
