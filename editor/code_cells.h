// Refinable values on the editor's pages: a value cell and its refine check box beside it,
// coloured by the status of the value's codeword, read back into the codeword, and the lists of
// refined-parameter names.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/kit.h"
#include "refinement/engine/control_file/codewords.h"

namespace bremtok::editor {

using engine::Integer;
using engine::Real;

inline constexpr std::string_view Status_Fixed = "fixed";
inline constexpr std::string_view Status_Refined = "refin";
inline constexpr std::string_view Status_Shared = "refco";
inline constexpr int Colour_Shared = 0xFF0000;
inline constexpr int Colour_Refined = 0x0000FF;
inline constexpr int Colour_Fixed = 0x000000;

// The engine's encoding is the one copy: c = sign(m) (10 N + |m|).
inline Real Make_Codeword(Integer number, Real multiplier) { return engine::Encode_Codeword(number, multiplier); }

// The pair's own reading: N = NINT(|c|) div 10 and m = MOD(c, 10) with the sign of c.
void Split_Codeword(Real c, Integer& number, Real& multiplier);
Integer Own_Code_Number(Real c);
// A scanned codeword's reading: the integer part of |c| / 10.
Integer Scanned_Code_Number(Real c);

// How many scanned codewords carry each nonzero number, counted once for a whole fill.
struct Code_Counts {
    std::unordered_map<Integer, Integer> by_number;
};
Code_Counts Count_Code_Numbers();

// The status word of a codeword against the counts of one fill, or against a scan of every
// codeword of the job for this codeword alone.
std::string_view Code_Status(Real c, const Code_Counts& counts);
std::string_view Code_Status(Real c);
Integer Count_Code_Sharers(Real c);

// The text colour a value cell of the current dialog's grid shows: -1 never drawn.
int Code_Cell_Colour(int grid, int column, int row);

// The value cell at column, its check box at column + 1, of the current dialog's grid.
void Put_Code_Cell(int grid, int column, int row, double value, std::string_view status, std::string_view format);
// column: the check box's. Unticked: 0; ticked with no code: 1; ticked otherwise: kept.
void Get_Code_Cell(int grid, int column, int row, Real& codeword);
// A click on a check box of a grid of pairs pair_width wide (a field-changed message).
void On_Code_Cell_Clicked(const kit::Message& m, int pair_width, std::string_view format);
// Refine All (status "refin") or Fix All ("fixed") over the value columns of rows first..last;
// cells that do not read are skipped.
void Redraw_Code_Cells(int grid, std::initializer_list<int> value_columns, int first_row, int last_row,
                       std::string_view status, std::string_view format);

// The editor's scratch state shared by the pages.
struct Scratch_State {
    Real codeword = 0.0f;
    Real value = 0.0f;
    std::string status = "fixed";
};
Scratch_State& Scratch();

// The refined names of a kind ("gl", "xl", "pa", "nv", any case): the list keeps its last build
// when a build finds none; the count is always that of the last build.
void List_Refined_Names(std::string_view key);
void Free_Refined_Names();
const std::vector<std::string>& Refined_Names(std::string_view key);
Integer Refined_Name_Count(std::string_view key);

}  // namespace bremtok::editor
