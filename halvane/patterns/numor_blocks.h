// The block layout of numor files: counting and locating the marker-line blocks of a file's
// lines, and the readers that unpack one block into the module's block state.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/reading.h"

namespace halvane::patterns {

// Block types in the order of Block_Counts and of Block_Lines' first index.
enum Numor_Block : int { Block_R = 1, Block_A, Block_S, Block_F, Block_I, Block_J, Block_V };

inline constexpr std::size_t Numor_Line_Length = 80;

// Block state of the last blocks read (element i - 1 is entry i of the documentation).
inline std::vector<std::string> Block_Text;
inline int N_Block_Text = 0;
inline std::vector<int> Block_Ints;
inline int N_Block_Ints = 0;
inline std::vector<float> Block_Reals;
inline int N_Block_Reals = 0;
inline std::array<int, 7> Block_Counts{};
// (type, k, 1) first (marker) line and (type, k, 2) last line of the k-th block of the type; 0 where none.
inline arrays::Array<int, 3> Block_Lines;

// The refusal of the first value block of the numor being read that the file ends within or
// that holds a value that does not read (blank when none): Locate_Numor_Blocks clears it, and
// the numor readers refuse such a numor whole, whatever block they read after it.
inline std::string Cut_Block_Message;

// The numor file being read, as the reading layer took it: its name names the refusals of its
// values, its ending tells a cut last line.
reading::Text_File& Numor_Text();
// The lines of the file before the first of the lines a block reader is given (a frame of a
// frame numor), so that its refusals name the file's own line.
inline int Numor_Line_Offset = 0;

// Values a block may hold: a larger count comes from a damaged counts line.
inline constexpr int Max_Block_Values = 50'000'000;

// Reads every block Locate_Numor_Blocks found, for the refusal of a value in any of them (in
// Cut_Block_Message); the block state and the error pair are left clear.
void Check_Numor_Blocks(std::span<const std::string> lines);

// Lines 1..nlines are lines[0..nlines-1]; nlines beyond the array is cut to it.
void Count_Numor_Blocks(std::span<const std::string> lines, int nlines);
void Locate_Numor_Blocks(std::span<const std::string> lines, int nlines);

// First or last line of block k of the type, 0 when Block_Lines holds no such block.
int Block_First_Line(Numor_Block type, int k);
int Block_Last_Line(Numor_Block type, int k);

void Read_R_Type_Block(std::span<const std::string> lines, int first, int last, int& numor, int& third);
// text keeps its length: the character lines joined with line feeds, cut to it.
void Read_A_Type_Block(std::span<const std::string> lines, int first, int last, int& nchars, std::string& text);
void Read_S_Type_Block(std::span<const std::string> lines, int first, int last, int& v1, int& v2, int& v3,
                       int& v4, int& v6);
void Read_F_Type_Block(std::span<const std::string> lines, int first, int last);
void Read_I_Type_Block(std::span<const std::string> lines, int first, int last);
void Read_J_Type_Block(std::span<const std::string> lines, int first, int last);
void Read_V_Type_Block(std::span<const std::string> lines, int first, int last);

// Reads block k of the type through its reader (R: results dropped, A: into an 80-character
// text); a block Block_Lines does not hold leaves the block state empty and sets the error
// " Block <letter><k> not found in the numor". False then.
bool Read_Numor_Block(std::span<const std::string> lines, Numor_Block type, int k);

}  // namespace halvane::patterns
