// Value(sigma) texts for the structure-file writers, the width of a numeric format, and
// substring replacement: text routines of the string utilities.
#pragma once

#include <string>
#include <string_view>

#include "halvane/base/string_error.h"

namespace halvane::strings {

// Writes value(sigma) into text (cut or padded to its size): " 3.1416(4)", "-0.5(3)",
// " 1235(12)". The standard deviation sets the decimals: it is scaled by ten until it reaches
// 2, and its rounded scaled value (halves away from zero) gives the digits in parentheses.
// A sigma below 1e-7 in magnitude, or one that is not finite, gives the value alone with five
// decimals (" 2.50000"). The text begins with a blank unless it begins with a minus sign.
// A negative sigma counts by its magnitude.
void Get_Value_Sigma_Text(float value, float sigma, std::string& text);

// The same text without the padding, appended to out: what the writers of many values call.
void Append_Value_Sigma(std::string& out, float value, float sigma);

// Columns covered by a numeric format such as "(3F10.4,2X,I5)" (37): F, I, G and E items
// add repeat times width, X items their count. An item without one of those letters, or a
// total of 0, gives 0 and sets the error pair (never cleared here).
void NumCol_from_NumFmt(std::string_view format, int& columns);

// Replaces, in one pass from left to right, every occurrence of old_text in text by new_text
// (both taken with their full length); text from a replacement is not searched again. The
// result is cut or padded to the size of text. warning is set to blanks. An empty old_text
// sets the error pair and leaves text unchanged.
void Replace_Substring(std::string& text, std::string_view old_text, std::string_view new_text,
                       std::string& warning);

}  // namespace halvane::strings
