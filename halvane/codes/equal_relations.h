// EQUAL lines: the parameters named after the first take the first one's number, each with
// a multiplier of its own (the word after it when that is a number, else the first one's), and
// the numbers they carried before are given back. One reader per kind of record.
#pragma once

#include <string_view>

#include "halvane/codes/code_removal.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::codes {

inline constexpr std::size_t Max_Equal_Words = 30;

// text: the line after its keyword. Names are a code-name and an atom label of up to six
// characters (X_O1, Occ_Fe, B11_O2, Bns_O2 for all six components against the first atom's).
// Every tied field adds one to Constraint_Count (Bns_ six). Clears Codes_Error on entry; a
// failure ends the line, ties made before it stay.
void Read_Atom_Equal(std::string_view text, atoms::Atom_List_Type& atoms);

// The same on one molecule: its atoms' coordinates, Biso and Occ (X_ .. Occ_ and a label), its
// centre (Xc_, Yc_, Zc_) and orientation (Theta_, Phi_, Chi_). Anisotropic and TLS code-names
// are refused.
void Read_Molecule_Equal(std::string_view text, molecules::Molecule_Type& molecule);

// The same on a molecular crystal. Labels are looked for among the free atoms first, then in
// the molecules (the last molecule holding it counts). Names of molecule-level fields select
// their molecule by the two characters after "MOL" ((i2); blank: the first molecule for the
// first name, every molecule for a further one, which adds N_Mol + 1 to Constraint_Count);
// without "MOL", a molecule number that is not there or text that is no number: "Option no
// valid". B11_ .. Bns_ are of free atoms only; Bns_ ties the six components to the first
// name's free atom.
void Read_Equal_Molecular_Crystal(std::string_view text, molecules::Molecular_Crystal_Type& crystal);

// The same on magnetic atoms (Rx_Fe1, Rm_Fe1, MagPh_Fe1, C3_Fe1 ...): the fields of vector
// Num_Kvec of the first name's atom, on every atom named; the first name may be any of the 25
// magnetic code-names but C10_ .. C12_, the others only Rx_ .. C8_. A named atom with fewer
// vectors than that is refused: its tie would sit on a vector it does not have.
// With domains, numbers given back renumber the populations too.
void Read_Magnetic_Equal(std::string_view text, atoms::Magnetic_Atom_List_Type& atoms,
                         magnetic::Magnetic_Domain_Type* domains = nullptr);

// The same on domain populations, named by their labels: a name holds a lower-case d, and the
// population is the last whose label equals the name up to eight characters past that d. A
// first name that matches none ties the others to nothing (code and multiplier 0); a further
// name that matches none fails.
// With atoms, numbers given back renumber the magnetic atoms too.
void Read_Domain_Equal(std::string_view text, magnetic::Magnetic_Domain_Type& domains,
                       atoms::Magnetic_Atom_List_Type* atoms = nullptr);

}  // namespace halvane::codes
