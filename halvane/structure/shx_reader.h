// SHX instruction and result files (.ins, .res): the item readers of TITL, CELL/ZERR, LATT,
// SYMM, SFAC/UNIT, FVAR and atom lines, and the structure reader built on them.
//
// The item readers take the lines (numbered from 1), a first line moved by every successful
// keyword search (so readers called in turn with one variable find the instructions in file
// order) and a last line. An instruction line ending in " =" goes on at the next line. A missing
// instruction gives its default; the item readers other than Get_Shx_Latt and Get_Shx_Atoms set no error. Arrays are the caller's: a list longer than its array is marked by a count of the
// array's size + 1, with every element filled.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// The rest of the "TITL" line; blank without one.
void Get_Shx_Title(std::span<const std::string> lines, int& first, int last, std::string& title);

// A "CELL" line of seven numbers gives the wavelength and a, b, c, alpha, beta, gamma; the
// "ZERR" line of seven numbers after it gives Z and their standard deviations. Zero otherwise.
void Get_Shx_Cell(std::span<const std::string> lines, int& first, int last, std::array<float, 6>& cell,
                  std::array<float, 6>* sigmas = nullptr, float* wavelength = nullptr, int* z = nullptr);

// The lattice number of the first line whose first word is "LATT"; 1 without one. Anything but a
// whole number 1 to 7 with its sign sets the error " => Line <n> of the SHX file: LATT <text> is
// no lattice number (1 to 7, negative without the inversion)" and gives 1.
void Get_Shx_Latt(std::span<const std::string> lines, int& first, int last, int& latt);

// The operator texts (80 characters) of every "SYMM" line in file order, and when asked the
// line number of each; first ends below the last of them, or at 1 when there is none.
void Get_Shx_Symm(std::span<const std::string> lines, int& first, int last, int& n_symm, std::span<std::string> symm,
                  std::vector<int>* symm_lines = nullptr);

// The "SFAC" names (cut to the element length of the array) and, when asked, the numbers of
// the "UNIT" line after it (zero beyond those read).
void Get_Shx_Content(std::span<const std::string> lines, int& first, int last, int& n_sfac,
                     std::span<std::string> sfac_names, std::optional<std::span<float>> unit = std::nullopt);

// The free variables of every "FVAR" line and its continuation lines in order (zero beyond
// those read; first ends on the first FVAR line); without one, 1 variable and every element 1.0.
void Get_Shx_Fvar(std::span<const std::string> lines, int& first, int last, int& n_fvar, std::span<float> fvar);

// The atom lines of first..last, by their number of words: label sfac x y z [occ [U [peak]]];
// or anisotropic over two lines, "label sfac x y z occ U11 U22 =" then "U33 U23 U13 U12", or
// "label sfac x y z occ U11 U22 U33 =" then "U23 U13 U12", or on one line "label sfac x y z
// occ U11 U22 U33 U23 U13 U12". Residual peaks Q1, Q2 ... give no atom; "PART n sof" with a
// non-zero sof gives the atoms after it that sof instead of their own, until the next PART.
// An instruction line gives no atom; nothing after END or HKLF is read. An atom or instruction
// line ending in " =" is read with its continuation lines as one line. Any other line whose
// second word is a number is an atom: one that does not read whole (a word that is no number or
// no single-precision one, too few or too many words, an SFAC number the SFAC line does not give,
// U values the next line or the file does not hold) sets the error " => Line <n> of the SHX
// file: atom <label> <what is wrong>" and gives no atom.
// Coordinates of 10 or more lose 10; occupancies 10 < occ < 20 lose 10, and code 10k + p
// (k >= 2) gives p fv(k), -(10k + p) gives p (1 - fv(k)); a k beyond n_fvar sets the error
// " => Line <n> of the SHX file: the occupancy <code> of atom <label> refers to free variable
// <k>, which no FVAR gives" and gives the atoms before it (the error pair is cleared first). An isotropic U of
// -t (0.5 <= t <= 5) rides on the nearest preceding atom that is not H: t times its
// equivalent (anisotropic) or isotropic U. U_Kind "u_ij"; Biso = 8 pi^2 Ueq for anisotropic
// and riding atoms. Only the first 80 characters of an atom line are read.
void Get_Shx_Atoms(std::span<const std::string> lines, int first, int last, int n_fvar, std::span<const float> fvar,
                   std::span<const std::string> sfac_names, const cells::Cell_Type& cell, atoms::Atom_List_Type& atoms);

// The generator texts a LATT number adds to the SYMM operators: "-X,-Y,-Z" when it is positive,
// then the centring translations of its absolute value (none for P or an unknown lattice).
std::vector<std::string_view> Shx_Latt_Generators(int latt);

// The structure of the first n_lines lines: the cell (frame "A" by default; built also from
// zeros without a CELL line), the group generated by the SYMM operators, the inversion of a
// positive LATT and its centring translations, and the atoms after the FVAR line with Mult,
// Biso and beta values. Clears the error pair first. Errors: " => Too many symmetry operators
// in the SHX file (more than 192)", " => Too many SFAC names in the SHX file (more than 15)",
// " => Too many free variables in the SHX file (more than 10)", and those of Get_Shx_Atoms.
void Get_Shx_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                       symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                       std::optional<std::string_view> frame = std::nullopt);

}  // namespace halvane::structure_files
