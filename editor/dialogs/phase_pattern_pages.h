// The pages of a phase's refinable values opened from the refinement dialog's phase pages: its
// profile or integrated-intensity block in one pattern, its further parameters and its
// propagation vectors. Each has a show step and a serve step, as the pattern pages have.
#pragma once

#include <string>
#include <string_view>

#include "editor/code_cells.h"

namespace bremtok::editor {

// What the phase pages share. A title: the text, "Phase " and the phase's number in 4
// characters, gap, "Pattern " and the pattern's in 2.
std::string Phase_Title(std::string_view text, int f);
std::string Phase_Pattern_Title(std::string_view text, int f, int k, std::string_view gap);
// After a group of reads: true when all read, else the group's error box.
bool Group_Read(std::string_view message);
// Value and codeword of slot s of phase f in pattern k.
Real& Phase_Value(int f, int s, int k);
Real& Phase_Code(int f, int s, int k);
// Pair p (1-based) of a grid row: value column 2p - 1, check box 2p.
void Put_Pair(int grid, int pair, int row, Real value, Real code, const Code_Counts& counts, std::string_view format);
void Get_Pair(int grid, int pair, int row, Real& value, Real& code, std::string_view format);
// Refine All or Fix All over the pairs 1..pairs of a grid's first row.
void Redraw_Pairs(int grid, int pairs, std::string_view status, std::string_view format);
// n rows labelled with the text and the row number written with "(i3)".
void Label_Rows(int grid, int n, std::string_view text);

void Show_Profile_Page(int phase, int pattern);
void Serve_Profile_Page(int phase, int pattern);
void Edit_Profile_Parameters(int phase, int pattern);

void Show_Intensities_Page(int phase, int pattern);
void Serve_Intensities_Page(int phase, int pattern);
void Edit_Integrated_Intensities(int phase, int pattern);

void Show_Further_Page(int phase, int pattern);
void Serve_Further_Page(int phase, int pattern);
void Further_Parameters_Page(int phase, int pattern);

void Show_Vectors_Page(int phase);
void Serve_Vectors_Page(int phase);
void Propagation_Vectors_Page(int phase);

// A button of phase f's page of the refinement dialog, for the pattern its radio buttons pick.
void Phase_Button(int button, int f);

}  // namespace bremtok::editor
