// Words and numbers in hand-written text lines: the first word off a line, a line cut into
// words, every word read as a number, and numbers written as value(sigma).
//
// Only the space is a blank: tabs, commas and semicolons are ordinary characters. Result
// arrays are the caller's spans; a routine fills them up to their size and reports a line
// with more items through String_Error, keeping what it read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/base/string_error.h"

namespace halvane::strings {

// Takes the first word off the line, which keeps the rest left-adjusted (same length).
// word (cut or padded to its size) gets the word, word_length its full length in the line,
// rest_length the trimmed length of what remains. Absent outputs are not computed.
void Cut_String(std::string& line, int* rest_length = nullptr, std::string* word = nullptr,
                int* word_length = nullptr);

// Cuts the line into words, a word in double quotes kept whole (blanks inside kept). Each
// word goes to the next element of dire, cut to that element's size(); elements past count
// keep their values. An empty quoted word ends the splitting. Clears the error pair on entry.
// Errors: "Non balanced quotes!"; "Dimension of DIRE exceeded" (count is then size + 1 and
// every element holds a word).
void Split_Words(std::string_view line, std::span<std::string> dire, int& count);

// Reads every word of the line as a number, in single precision and as the 32-bit integer
// its mantissa truncates to (saturated at the 32-bit limits). Both arrays are zeroed, the error
// pair cleared; element k of both belongs to the k-th word. On an error the values and count
// of the words before it stay. Errors: "The variable cannot be computed as a number in GETNUM "
// (a character outside the number syntax), "Limits of digit variable exceeded in GETNUM"
// (a misplaced sign, point or exponent letter), "Dimension of array exceeded in GETNUM"
// (more words than the smaller array holds).
void GETNUM(std::string_view line, std::span<float> values, std::span<int> ivalues, int& count);

// Reads numbers written as value or value(sigma) up to a comment ("!" first, else "#"):
// 1.234(5) gives sigma 0.005, 123(4) gives 4. Arrays zeroed, error pair cleared on entry.
// Errors: "Blank line", "Wrong format using Standard values", "Bad format",
// "Dimension of array exceeded in Get_Values_With_Sigma"; values, sigmas and count read
// before the error stay.
void Get_Values_With_Sigma(std::string_view line, std::span<float> values, std::span<float> sigmas,
                           int& count);

// A word (blanks around it and a deviation in brackets after it aside) that reads as a number
// no float holds: NaN, an infinity in any spelling, or a number too large. Readers refuse it
// rather than let it stand for a default or run on into the results.
bool Is_Non_Finite_Number(std::string_view word);

// A word written as a number, whether or not it reads as one: a sign, a digit or a point first, a
// deviation in brackets, or a NaN or an infinity in any case. A reader that stops at a word that
// reads as no number tells by it a damaged number from a keyword after the numbers.
bool Is_Meant_As_Number(std::string_view word);

// The first word of a line read list-directed (words between blanks, tabs, commas and the "*"
// of a repeat count) that is such a number; "" when there is none.
std::string First_Non_Finite_Word(std::string_view line);

}  // namespace halvane::strings
