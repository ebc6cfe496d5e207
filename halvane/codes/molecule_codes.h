// Fix and vary on one molecule and on a molecular crystal: the fields a key or a code-name
// selects, and the parameters varying them makes.
#pragma once

#include <string_view>

#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// One instruction on atom atom (1..N_Atoms) of a molecule, or on the molecule itself: key 1 xyz,
// 2 occ, 3 biso, 5 all (the atom's, then centre and orientation), 6 cent, 7 orie, 8 ther
// (nothing), 0 the code-name name_no (X_ .. Occ_, Xc_ .. Chi_; Th_L_ .. Th_S_ do nothing).
// Mode "fix" gives the numbers back, "var" makes a parameter of every uncoded field; any other
// mode does nothing. Coordinates of kind "F" follow the site symmetry of spg; those of any other
// kind each get a number of their own. Parameters of the molecule are named Xc_Mol, Theta_Mol
// (key 6, 7 and code-names) or Xc_entre_Mol, Theta_Orient_Mol (key 5); an orientation angle
// freed by code-name or by key 5 gets condition 0. Errors: "Number of atom no defined" for an
// atom outside the molecule, "Option not defined" for key 4 and code-names 0, 6..12.
void Set_Molecule_Codes(int atom, int key, std::string_view mode, int name_no, float low, float high, float step,
                        int condition, molecules::Molecule_Type& molecule, const symmetry::Space_Group_Type& spg);

// The same on a molecular crystal. atom counts through the free atoms, then the atoms of
// molecule 1, 2, ...; a number past the last atom changes no atom. key 4 and code-names B11_ ..
// Bns_ take the anisotropic parameters of a free atom. mol selects the molecules of the
// molecule-level fields: 0 every one, n molecule n; -1 (none named) fails with "Option Not
// defined", a number above N_Mol with "Option no valid", any other negative selects nothing.
// With key 5 and mol 0 a vary frees the centres of every molecule before their orientations.
// Parameters of molecule m are named Xc_entre_Mol<m> (Xc_Mol<m> by code-name with mol 0) and
// Theta_Orient_Mol<m>, with Param_Atom -m.
void Set_Molecular_Crystal_Codes(int key, std::string_view mode, int atom, int name_no, float low, float high,
                                 float step, int condition, molecules::Molecular_Crystal_Type& crystal, int mol);

}  // namespace halvane::codes
