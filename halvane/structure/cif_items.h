// Single CIF items of a range of lines: cell, chemical name, formula, Hall symbol, wavelength,
// pressure, temperature, symmetry operators, title and Z; and the CIF item search they share.
//
// Every reader takes the lines (numbered from 1), a start line used as a cursor (a successful
// search leaves it on the item's line; a failed one leaves it unchanged) and an end line that
// bounds every search. An absent or unreadable item leaves the documented default; these
// readers never touch an error pair. Texts are returned cut or blank-padded to the size of the
// caller's string.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/structure/cif_values.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// A CIF line as the readers see it: tabs as blanks, left-adjusted, same length.
std::string Cif_Working_Line(std::string_view line);

// The position of the line's first character that is neither a blank nor a tab, npos when none:
// find_first_not_of(" \t"), eight blanks at a time, as the working lines are padded with them
// and every item search looks at every line.
inline std::size_t Cif_Line_Start(std::string_view line)
{
    std::size_t at = 0;
    while (at + 8 <= line.size() && std::memcmp(line.data() + at, "        ", 8) == 0) at += 8;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at < line.size() ? at : std::string_view::npos;
}

// The CIF item search: the first line from i to min(n, lines.size()) that lies outside the
// semicolon text fields met from line i on, is not a comment ("#"), and whose working line
// begins with the tag, case ignored, followed by a blank or its end (with prefix, followed by
// anything: a category such as "_atom_site_"). rest becomes what follows the tag's word,
// left-adjusted, in its own case, as long as the line (empty when not found). True when
// found; i then moves to the line.
bool Find_Cif_Item(std::span<const std::string> lines, int& i, int n, std::string_view tag, std::string& rest,
                   bool prefix = false);

// The text between the first and the last single quote (the last after the first), else
// between double quotes likewise; false when neither pair exists.
bool Cif_Unquote(std::string_view value, std::string& inner);

// A space-group symbol's value: quoted as Cif_Unquote reads it, else the bare text up to a
// comment; false for an empty, unknown ("?") or inapplicable (".") value.
bool Cif_Symbol_Value(std::string_view value, std::string& inner);

// a, b, c, alpha, beta, gamma (default 1, 1, 1, 90, 90, 90; uncertainties 0), each item
// searched again from the entry value of i; a value replaces its default only when exactly one
// value(sigma) is read. i ends on the "_cell_angle_gamma" line when that was found.
void Get_Cif_Cell(std::span<const std::string> lines, int& i, int n, std::array<float, 6>& cell,
                  std::array<float, 6>* sigmas = nullptr);

// The cell of lines first to n read through the reading layer: the refusal of a cell length
// the file does not give (never taken as 1 A), or of a cell item given as no one number within
// its range ("?" and "." included), named with its file, line and value; blank when the cell
// reads, cell and sigmas (when given) then holding it. An angle left out is 90 degrees, the core
// dictionary's default. Each item is found by its name or a dotted name standing for it.
std::string Cif_Cell_Refusal(std::span<const std::string> lines, int first, int n, std::array<float, 6>* cell = nullptr,
                             std::array<float, 6>* sigmas = nullptr);

// "_chemical_name_common", else "_chemical_name_systematic"; "; ?" and "#" give blank, quotes
// are taken off when paired.
void Get_Cif_ChemName(std::span<const std::string> lines, int& i, int n, std::string& name);

// "_chemical_formula_sum" in single quotes (on its line or the next): element kinds with their
// counts ("Fe2" Fe 2, "Ca0.5" Ca 0.5, "Ti" Ti 1). Unquoted, double-quoted or "?" formulas give
// 0 kinds, and so does a formula of more than 15 words or more kinds than symbols (or counts,
// when given) can hold.
void Get_Cif_Formula(std::span<const std::string> lines, int& i, int n, int& n_elements, std::span<std::string> symbols,
                     std::optional<std::span<float>> counts = std::nullopt);

// "_symmetry_space_group_name_Hall", else "_space_group_name_Hall" (on its line or the
// next); blank unless quoted; "?" and "#" give blank.
void Get_Cif_Hall(std::span<const std::string> lines, int& i, int n, std::string& hall);

// "_diffrn_radiation_wavelength" as one plain number; 0.71073 otherwise.
void Get_Cif_Wave(std::span<const std::string> lines, int& i, int n, float& wavelength);

// "_diffrn_ambient_pressure" in kPa as GPa with its uncertainty; 0 and 1e-5 otherwise.
void Get_Cif_Pressure(std::span<const std::string> lines, int& i, int n, float& pressure, float& sigma);

// "_diffrn_ambient_temperature" with its uncertainty; 298 and 1 otherwise.
void Get_Cif_Temp(std::span<const std::string> lines, int& i, int n, float& temperature, float& sigma);

// The operators of "_symmetry_equiv_pos_as_xyz" (else "_space_group_symop_operation_xyz") as
// the CIF grammar reads them: the item's column of its loop, row after row, with or without
// other columns (an id), each value bare, quoted, double-quoted or a text field; outside a loop
// one operator a line up to the next item (the values of a line joined by blanks, "x, y, z",
// after an id).
// "?", "." and, in a loop of that column alone, ids (plain integers) are passed over. i ends on the item's line. More operators than ops holds give
// n_ops = ops.size() + 1, with every element filled.
void Get_Cif_Symops(std::span<const std::string> lines, int& i, int n, int& n_ops, std::span<std::string> ops);

// The same over tokens = Cif_Tokens(lines, i, n), which a reader of several items makes once,
// the texts past n_ops left as they were; op_lines, when given, receives the line of each
// operator kept, so that a reader can name it.
void Get_Cif_Symops(std::span<const Cif_Token> tokens, int& i, int& n_ops, std::span<std::string> ops,
                    std::vector<int>* op_lines = nullptr);

// "_publ_section_title" (on its line or the next); a value of at most three characters (the
// ";" of a text field) is replaced by the line two below the item; "; ?" and "#" give blank.
void Get_Cif_Title(std::span<const std::string> lines, int& i, int n, std::string& title);

// "_cell_formula_units_Z" as the integer part of one plain number; 0 otherwise.
void Get_Cif_Z(std::span<const std::string> lines, int& i, int n, int& z);

// One "CELL a b c alpha beta gamma" line of a general input file; line keeps what follows the
// keyword. Errors (cell unchanged): " Error reading the CELL keyword", " Error reading the Cell
// Parameters" (not exactly six numbers).
void Read_Cell_Line(std::string& line, std::array<float, 6>& cell);

}  // namespace halvane::structure_files
