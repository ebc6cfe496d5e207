// The refinement-code tables of one program run: the refinable parameters that fix, vary and
// EQUAL lines make, the distance, angle and torsion restraints of DFIX, AFIX and TFIX lines,
// the code-names, and the sizing of all of them.
//
// Parameter numbers are dense: a field with code k (1..Param_Count) follows entry k of the
// vectors, and every number in 1..Param_Count is carried by at least one field. Nothing here
// writes past a table: a parameter beyond Param_Capacity or a restraint beyond its list is
// refused through Codes_Error by the routine that would store it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/structure/file_lines.h"

namespace halvane::codes {

inline constexpr std::size_t Param_Name_Length = 20;
inline constexpr std::size_t Sym_Code_Length = 8;
inline constexpr int Code_Name_Count = 21;

// Position k-1 holds code-name number k; each ends with its underscore.
inline constexpr std::array<std::string_view, Code_Name_Count> Code_Names = {
    "X_",   "Y_",   "Z_",   "B_",  "Occ_", "B11_",   "B22_", "B33_", "B12_", "B13_", "B23_",
    "Bns_", "Xc_",  "Yc_",  "Zc_", "Theta_", "Phi_", "Chi_", "Th_L_", "Th_T_", "Th_S_"};

struct Distance_Restraint_Type {
    float Dobs = 0.0f;
    float Dcalc = 0.0f;
    float Sigma = 0.0f;
    std::array<std::int32_t, 2> Atom_Index{};
    text::Fixed_Text<Sym_Code_Length> Sym_Code;  // of atom 2, blank: the atom itself
};

struct Angle_Restraint_Type {
    float Angobs = 0.0f;
    float Angcalc = 0.0f;
    float Sigma = 0.0f;
    std::array<std::int32_t, 3> Atom_Index{};
    std::array<text::Fixed_Text<Sym_Code_Length>, 2> Sym_Codes;  // of atoms 2 and 3
};

struct Torsion_Restraint_Type {
    float Angobs = 0.0f;
    float Angcalc = 0.0f;
    float Sigma = 0.0f;
    std::array<std::int32_t, 4> Atom_Index{};
    std::array<text::Fixed_Text<Sym_Code_Length>, 3> Sym_Codes;  // of atoms 2, 3 and 4
};

// Counts. Param_Count only changes through the readers and Delete_Parameter; Constraint_Count
// only grows (one per tied field, six per tied Bns_ target).
inline int Param_Count = 0;
inline int Param_Capacity = 0;
inline int Constraint_Count = 0;
inline int Distance_Restraint_Count = 0;
inline int Angle_Restraint_Count = 0;
inline int Torsion_Restraint_Count = 0;

// Parameter vectors, 1..Param_Capacity; Param_Bounds(1..3, k) is lower, upper limit and step.
inline arrays::Array<float, 1> Param_Value;
inline arrays::Array<float, 1> Param_Sigma;
inline arrays::Array<float, 1> Param_Shift;
inline arrays::Array<text::Fixed_Text<Param_Name_Length>, 1> Param_Name;
inline arrays::Array<float, 2> Param_Bounds;
inline arrays::Array<std::int32_t, 1> Param_Boundary;  // as written on the vary line, 0 when none
inline arrays::Array<std::int32_t, 1> Param_Atom;      // the record the parameter was made for

// Restraint lists, from 1; unallocated when no line of their kind was counted.
inline arrays::Array<Distance_Restraint_Type, 1> Distance_Restraints;
inline arrays::Array<Angle_Restraint_Type, 1> Angle_Restraints;
inline arrays::Array<Torsion_Restraint_Type, 1> Torsion_Restraints;

// Code-name number (1..21) of the text up to and including the first underscore of name,
// compared upper-cased; 0 when there is no underscore or no such code-name.
int Code_Name_Number(std::string_view name);

// Frees the vectors; for n > 0 allocates n zeroed entries with blank names. Param_Capacity
// becomes n (0 for n <= 0); Param_Count and Constraint_Count are left as they are.
void Allocate_Parameter_Vectors(int n);

// Frees the three lists and zeroes their counts, then sizes each from the AFIX, DFIX and TFIX
// lines (first four characters, any case, after left adjustment): w words after the keyword
// give w/3 angles, w/2 distances (one less for even w) and w/4 torsions. A list of size 0
// stays unallocated.
void Allocate_Restraints_File(const structure_files::File_Lines_Type& lines);

// The same over every record together; n_dfix, n_afix, n_tfix (as many as blocks) get the
// number of lines of each kind per record. Records beyond the shortest of the four are not read.
void Allocate_Restraints_Lines(std::span<const structure_files::File_Lines_Type> blocks, std::span<int> n_dfix,
                               std::span<int> n_afix, std::span<int> n_tfix);

// A new parameter Param_Count + 1 with these entries; false (Codes_Error set naming
// Param_Capacity, nothing stored) when the vectors hold no room for it.
bool Register_Parameter(float value, std::string_view code_name, std::string_view label, float low, float high,
                        float step, int condition, int atom);

// True when n more parameters fit; else false with the capacity message in Codes_Error.
bool Room_For_Parameters(int n);

// Removes entry k (1..Param_Count): the entries above move down one, the last is cleared and
// Param_Count drops by one; sigmas and shifts stay where they are. Any other k is refused
// (Codes_Error) and changes nothing.
void Delete_Parameter(int k);

}  // namespace halvane::codes
