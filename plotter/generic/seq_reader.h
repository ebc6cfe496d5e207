// The refinement program's sequential summary (.seq) as curves: one block a refined data file,
// block 1's layout naming the quantities; the curve dialog (175) picks one for X and up to 40
// for Y, each a curve with one point a block.
#pragma once

#include <string>
#include <vector>

#include "plotter/generic/generic_state.h"

namespace bremtok::pendrake {

// The file's lines read into g's tables (blocks, phases, quantities, fresh selections); false
// with the message of the first fault, the reading layer's refusal under it: every block gives
// the counts of the first (NUMPAR, N_PATT, NPHASE, a keyword a line's first word) and each value
// its curves take whole.
bool Read_Sequential_Lines_Into(const halvane::reading::Text_File& f, Generic_Graph_State& g, std::string& message);
// The named file read into g as above; false after the error box (a warning box for a whole last
// line without its line end).
bool Read_Sequential_File(const std::string& file, Generic_Graph_State& g);
// The curves of the selections: the abscissa the checked X row (none: the block number), each
// checked Y row a curve, its values and errors at block 1's offsets in every block (lines past
// the file give 0).
void Fill_Sequential_Curves(Generic_Graph_State& g);
// Dialog 175 in two halves, so that a user's steps can come between: loaded with g's names and
// choices and shown; then served until OK (true: g's kind, texts, choices and curves taken from
// it) or Cancel and its close (false: only the X and Y choices kept), and unloaded.
void Open_Curve_Dialog(const Generic_Graph_State& g);
bool Serve_Curve_Dialog(Generic_Graph_State& g);
// With read_file the file is read first (its tables replace the state's only when read whole);
// then dialog 175 on the tables in memory. Failure 0 after OK, 1 after an error or Cancel.
void Read_Sequential_Summary(const std::string& file, bool read_file, int& failure);

}  // namespace bremtok::pendrake
