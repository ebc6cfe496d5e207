// What the structure, magnetic and profile CIF writers of the end of a run share: value(su)
// texts, block names, the type symbol and displacement values of an atom row, and writing a
// file whole.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

inline constexpr double Eight_Pi_Squared = 78.95683520871486;

// The value(su) text of Get_Value_Sigma_Text without its trailing blanks: it begins with a
// blank unless the value is negative.
std::string Value_Su(Real value, Real sigma);

// A CIF block name from a title: trailing blanks dropped, inner blanks turned to "_", "phase"
// and the number when nothing is left, and "_" and a count added until it is not among used
// (compared without case, as CIF does); the name is added to used.
std::string Cif_Block_Name(std::string_view title, Integer number, std::set<std::string>& used);

// The 6-character type symbol of atom a of phase ph (object species take the label, magnetic
// atoms of a magnetic phase their form-factor name), first letter upper case, second lower.
std::string Cif_Type_Symbol(Integer ph, Integer a);

// The displacement values of atom a of phase ph: "Uiso" with U and its su, "Uani" with Ueq
// and the six U_ij with their su converted from the betas, or "." with U text "?" for an N_t
// outside 0 to 5.
struct Cif_Displacement {
    std::string adp_type;
    std::string u_text;
    bool anisotropic_row = false;  // N_t 2 or 3: a row in the anisotropic loop
    std::array<Real, 6> u{}, su{};
};
Cif_Displacement Atom_Displacement(Integer ph, Integer a);

// The displacement-mode part of the coordinates of an atom of a mode phase: the sum of A(k) c e
// over the modes of its label, and the su from the refined amplitudes, sqrt(sum (s(A(k)) c e)^2).
struct Mode_Shift {
    std::array<Real, 3> shift{}, sigma{};
};
Mode_Shift Atom_Mode_Shift(Integer ph, std::string_view label);

// The six cell texts of phase ph in pattern p: refined values with their su when with_su and the
// parameter is refined; on hexagonal axes (Laue classes 8 to 12) b repeats a and the angles are
// written as held.
std::array<std::string, 6> Cell_Texts(Integer ph, Integer p, bool with_su);

// The agreement factors of pattern p, from the comment on the uncorrected R-factors to the
// chi-square of the points with Bragg contributions.
void Agreement_Factor_Lines(std::vector<std::string>& records, Integer p);

// The closing lines that test the character set of a mailed file.
void Character_Set_Lines(std::vector<std::string>& records);

// VALX of a refined parameter, else the held value; SVALX or 0.
Real Refined_Value(Integer number, Real held);
Real Refined_Sigma(Integer number);

// Writes the records into the file in one piece: a unit already open on the file is closed and
// its number reused, else unit; the file is replaced only when written whole. A failed open or
// write is reported with Write_Message; returns whether the file was written.
bool Write_Whole_File(std::string_view file_name, Integer unit, std::span<const std::string> records);
// The same for records that fill hands to the blocks one by one.
bool Write_Whole_File(std::string_view file_name, Integer unit, const std::function<void(Record_Blocks&)>& fill);

// Opens the file of Open_Files option nopf for pattern p and phase n on unit, writes the records
// and closes it; a failed open stops the run with the open routine's message, a failed write is
// reported.
void Write_Option_File(Integer nopf, Integer p, Integer n, Integer unit, std::span<const std::string> records);

}  // namespace bremtok::engine
