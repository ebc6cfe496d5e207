// Small text operations of the string utilities: case, blanks, positions, file-name fragments,
// a real in a fixed width and the choice of a free file unit.
//
// Texts follow fixed_text.h: a std::string's size() is its declared length, only the space is
// a blank, case folding is ASCII only. Positions returned count from 1. An output text keeps
// its declared length: what is assigned to it is cut or blank-padded.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/base/string_error.h"

namespace halvane::strings {

// Copies of the text with a-z turned to A-Z (U_Case) or A-Z to a-z (L_Case); same length.
std::string U_Case(std::string_view text);
std::string L_Case(std::string_view text);
void U_Case_In_Place(std::string& text);
void L_Case_In_Place(std::string& text);

// The non-blank characters in their order, blank-padded to the trimmed length of the text.
std::string Remove_Blanks(std::string_view text);

// True when the first na texts of a and the first nb texts of b hold the same names, each
// found in the other list (partners may be reused). Counts that differ, or element lengths
// that differ, give false; counts of 0 or less give true. The element length of a list is
// the size() of its first element (an empty list has none and passes that test).
// A count beyond its list's size sets the error pair and gives false.
bool Is_Equal_String_Set(std::span<const std::string> a, int na, std::span<const std::string> b, int nb);

// Positions of c in the text outside double-quoted stretches (a closing quote is examined,
// an opening one is not). count is the number stored in positions; more occurrences than
// positions can hold set the error pair.
void Find_Char_Positions(std::string_view text, char c, std::span<int> positions, int& count);

// Start positions of every occurrence of the trimmed substring, overlapping ones included;
// an all-blank substring matches at every position up to the trimmed length of the text.
// Overflow of positions as for Find_Char_Positions.
void Find_Substring_Positions(std::string_view text, std::string_view substring, std::span<int> positions,
                              int& count);

// Occurrences of the trimmed substring in the trimmed text, counted without overlap; an
// all-blank substring gives 0.
int Count_Substring(std::string_view text, std::string_view substring);

// The text before the last occurrence of the trimmed substring (the trimmed text when it does
// not occur), blank-padded to the trimmed length of the text. An all-blank substring never
// occurs in these file-name routines.
std::string Get_Text_Before_Last(std::string_view text, std::string_view substring);

// out = the text from the position just behind the start of the last occurrence of the
// trimmed substring to its end; the whole text when it does not occur.
void Get_Text_After_Last(std::string_view text, std::string_view substring, std::string& out);

// out = the text before the last backslash; the whole text when there is none.
void Get_Text_Before_Backslash(std::string_view text, std::string& out);

// The position of the dot that starts a file name's extension: the last dot of its last path
// component, not the component's first character ("../v1.2/pbso4" and ".hidden" have none);
// npos when there is none.
std::size_t Extension_Dot(std::string_view name);

// out = the text from the extension's dot (Extension_Dot) to its end, with the dot when dotted,
// without it when not; all blanks when the name has no extension.
void Get_Extension(std::string_view text, std::string& out, bool dotted = true);

// A 40-character text holding x written in a field of w characters (3 to 40) at its start:
// fixed point with as many decimals as the width leaves, the exponent form when too large.
// A width outside 3 to 40 sets the error pair and gives 40 blanks.
std::string Get_Real_Width_Text(float x, int w);

// The lowest unit from 1 to 499 with no file connected (and not reserved); -1 when none.
void Get_Free_Unit(int& unit);

}  // namespace halvane::strings
