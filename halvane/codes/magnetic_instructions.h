// The refinement instructions of a general input file on magnetic atoms and magnetic-domain
// populations: fix and vary on the Fourier coefficients, phases and basis coefficients of each
// atom's last propagation vector and on populations named by their domain labels, with EQUAL
// lines handed to the magnetic-atom or the domain reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/file_lines.h"

namespace halvane::codes {

inline constexpr int Magnetic_Code_Name_Count = 25;
// Entries EQUAL may tie to a reference: Rx_ .. C8_.
inline constexpr int Magnetic_Equal_Target_Names = 21;

// Position k-1 holds magnetic code-name k. 1-6 Cartesian real and imaginary components, 7-12 the
// same in spherical components (sharing the codes of 1-6), 13 the phase, 14-25 the basis
// coefficients, of which C10_ .. C12_ are names only.
inline constexpr std::array<std::string_view, Magnetic_Code_Name_Count> Magnetic_Code_Names = {
    "Rx_",   "Ry_", "Rz_", "Ix_", "Iy_", "Iz_", "Rm_", "Rphi_", "Rth_", "Im_",  "Iphi_", "Ith_", "MagPh_",
    "C1_",   "C2_", "C3_", "C4_", "C5_", "C6_", "C7_", "C8_",   "C9_",  "C10_", "C11_",  "C12_"};

// The four group keywords of a magnetic fix or vary line, kinds 1 to 4.
inline constexpr std::array<std::string_view, 4> Magnetic_Group_Keywords = {"RXYZ", "IXYZ", "MXYZ", "MAGD"};

// One coded field of a magnetic atom and the value a new parameter of it starts from.
struct Magnetic_Field_Ref {
    std::int32_t* code = nullptr;
    float* mult = nullptr;
    const float* value = nullptr;
};

// Code-name number (1..entries) of the text up to and including the first "_" of name,
// compared upper-cased; 0 when there is none or no such entry among the first entries.
int Magnetic_Code_Name_Number(std::string_view name, int entries);

// Field of code-name index (1..22) on vector v (1..12) of an atom.
Magnetic_Field_Ref Magnetic_Field(atoms::Magnetic_Atom_Type& a, int v, int index);

// 1-based position of the first atom whose label matches the first six characters of label,
// upper-cased both; 0 when none.
int Find_Magnetic_Atom_Label(const atoms::Magnetic_Atom_List_Type& atoms, std::string_view label);

// True when the atom's Num_Kvec is 1..12; else false with Codes_Error naming the atom: its
// codes would belong to a vector it does not have.
bool Kvec_Count_Valid(const atoms::Magnetic_Atom_Type& a);

// Lines first..last of lines (left-adjusted, the first 132 characters, from "!" on a
// comment): "fix "/"fixe" and "vary" lines group by group (rxyz, ixyz, mxyz on atoms, magd on
// domain populations, or code-named fields), "equa" lines on domains when the last group read
// was a magd group, else on magnetic atoms; every other line is passed over. An error of a fix
// or vary group ends the reading, one of an EQUAL line does not. Clears Codes_Error on entry.
void Read_Magnetic_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    atoms::Magnetic_Atom_List_Type& atoms, magnetic::Magnetic_Domain_Type& domains);

// Cuts the rest of a fix/vary line into groups at the four keywords, as Split_Code_Groups
// does; a keyword that begins a code-named word (Rxyz_Fe1) opens no group.
void Split_Magnetic_Keywords(std::string_view text, std::span<std::string> groups, int& n);

// One group of kind 0..3 without its keyword, mode "fix" or "var": labels of magnetic atoms
// (magnetic code-name prefix optional) with up to four numbers after each; a blank group, or
// one of numbers only, means every atom. Clears Codes_Error on entry.
void Read_Magnetic_Atom_Codes(int kind, std::string_view mode, std::string_view group,
                              atoms::Magnetic_Atom_List_Type& atoms, magnetic::Magnetic_Domain_Type* domains = nullptr);

// Fixes (mode "fix") or frees (mode "var"; any other does nothing) the fields of atom number
// atom on its vector Num_Kvec: kind 1 the real components, 2 the imaginary ones, 3 both, 0 the
// field of code-name index. A freed field gets multiplier 1 and a parameter of its value named
// by the code name and the label; a coded field keeps its number. Fix with C10_ .. C12_ and
// every kind above 3 are refused. Clears Codes_Error on entry. With domains, numbers given
// back renumber the populations too (one set of tables for both records).
void Set_Magnetic_Atom_Code(int kind, std::string_view mode, int atom, int code_index, float low, float high,
                            float step, int condition, atoms::Magnetic_Atom_List_Type& atoms,
                            magnetic::Magnetic_Domain_Type* domains = nullptr);

// A magd group with its keyword: the populations whose labels the group names (any case), in
// the order of the domains and chiralities, each with limits 0 and 1, step 0.01 and condition
// 1; numbers are not read. A group that names no label (the keyword alone, or numbers) means
// every population. Clears Codes_Error on entry.
void Read_Domain_Codes(int kind, std::string_view mode, std::string_view group, magnetic::Magnetic_Domain_Type& domains,
                       atoms::Magnetic_Atom_List_Type* atoms = nullptr);

// Fixes or frees population (chirality, domain), both 1-based; a freed one is named by its
// trimmed label, with Param_Atom 0. Clears Codes_Error on entry. With atoms, numbers given
// back renumber the magnetic atoms too.
void Set_Domain_Code(int kind, std::string_view mode, int domain, int chirality, float low, float high, float step,
                     int condition, magnetic::Magnetic_Domain_Type& domains,
                     atoms::Magnetic_Atom_List_Type* atoms = nullptr);

}  // namespace halvane::codes
