// Single lines of a general input file (.kvf): ATOM lines with their anisotropic line, and the
// cell, wavelength, sin(theta)/lambda range, space-group and setting lines.
//
// Lines are numbered from 1; first and last bound a search and are never changed. Failures go
// to the structure-file error pair (structure_file_state.h), whose message each routine names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Names[k], Tags[k] and Coords[k] belong to point k+1; the caller sizes the three arrays.
struct Point_List_Type {
    std::int32_t Num_Points = 0;
    std::vector<text::Fixed_Text<12>> Names;
    std::vector<std::int32_t> Tags;
    std::vector<math3d::Vec3_SP> Coords;
};

// "ATOM label species x y z [Biso [Occ [Moment [Charge ...]]]] [# info]": the label whole (at
// most 20 characters), numbers as value(sigma), each a whole number of size below 10^6, at most
// ten; viewer words (COLOR, RADIUS, ...) end them. Without a charge on the line (|charge| <
// 1e-5) the charge comes from the species (Fe3+, O2-, K+1, Fe+3). The refusal (blank when the
// line reads) is the format's message, " Error reading the ATOM keyword", "Error reading
// parameters of atom:<label>" or "Error reading Coordinates of atom:<label>", then " => " and
// the reading layer's, which names the record's file, line, item and word. numbers: how many
// the line gave.
std::string Atom_Line_Problem(const reading::Record& r, atoms::Atom_Type& atom, int& numbers);

// The same into the error pair, the line of no file's line number (Structure_File_Name names it).
void Read_Atom_Line(std::string_view line, atoms::Atom_Type& atom);

// "U_IJ|B_IJ|BETA u11 u22 u33 u12 u13 u23": U_Kind becomes kind; exactly six values (with
// sigmas) make the atom "aniso", stored as written. Any other count, or a word that is no
// number: "  Error reading the anisotropic thermal parameters of atom:<label>" and the layer's
// refusal after it.
std::string Aniso_Line_Problem(const reading::Record& r, atoms::Atom_Type& atom, std::string_view kind);
void Read_Aniso_Line(std::string_view line, atoms::Atom_Type& atom, std::string_view kind);

// Every ATOM line from first to last beginning in column 1, each with the U_IJ, B_IJ or BETA
// line that follows it (looked at also past last). A line that does not read stops the walk with
// its refusal, and so does a line that gives fewer of x, y, z, Biso and Occ than another ATOM line
// of the walk (a value left out there would move the others). The list must already hold a
// record for every ATOM line; one more sets " Too many ATOM lines for the atom list" and stops
// there. Num_Atoms becomes the number read.
void Get_Atoms_From_Lines(std::span<const std::string> lines, int first, int last, atoms::Atom_List_Type& list);

// The same walk into labels (cut to 12), tags 0 and coordinates, without anisotropic lines.
// More ATOM lines than the arrays hold: " Too many ATOM lines for the point list".
void Get_Atoms_From_Lines(std::span<const std::string> lines, int first, int last, Point_List_Type& points);

// The first ATOM line of the same walk that repeats an earlier one: the same label, or the
// same species and charge at the same coordinates (a line written twice, which would count
// its atom twice). 0 when none does; else its number, and earlier the number of the line it
// repeats. The error pair is left as it was.
int Repeated_Atom_Line(std::span<const std::string> lines, int first, int last, int& earlier);

// a, b, c, alpha, beta, gamma after "cell" as plain numbers; not exactly six: " Bad Cell
// Parameters..." with the outputs unchanged.
void Get_KVF_Cell_Values(std::span<const std::string> lines, int first, int last, std::array<float, 6>& cell);

// The numbers after "wave": none 1.54056 twice and ratio 0; one, both the number; two, ratio
// 0.5; three, the third is the ratio. More than three: " Too many values on the WAVE line"
// with the defaults kept.
void Get_KVF_Wavelengths(std::span<const std::string> lines, int first, int last, float& lambda1, float& lambda2,
                         float& ratio);

// The numbers after "rngsl": none 0 and 1; one, 0 and the number; two, both. More than two:
// " Too many values on the RNGSL line" with 0 and 1 kept.
void Get_KVF_Stl_Range(std::span<const std::string> lines, int first, int last, float& stl_min, float& stl_max);

// The text after "spgr" (after "subg" when the switch is given, whatever its value), else
// after "spaceg"; cut to the size of symbol. Nothing found: " Problems reading the Space
// Group symbol/number".
void Get_KVF_SpaceGroup_Symbol(std::span<const std::string> lines, int first, int last, std::string& symbol,
                               std::optional<bool> subgroup = std::nullopt);

// "trans" with twelve numbers (the matrix row by row, then the origin) or a setting such as
// "b,a,-c;0,0,0". Lines beginning with "#" are comments. Errors: " Bad matrix/origin
// setting..." (no text), " Bad matrix/origin setting in string: <text> -> <reason>".
void Get_KVF_Transformation(std::span<const std::string> lines, int first, int last, math3d::Mat3_SP& matrix,
                            math3d::Vec3_SP& origin);

}  // namespace halvane::structure_files
