// The VARY and FIX lines that may follow a pattern's instrument line, their keywords, and two
// digit tests on atom labels.
#pragma once

#include <optional>
#include <string_view>

namespace bremtok::engine {

// Looks ahead for a VARY line and then a FIX line after the instrument line of pattern m and
// keeps them (Vary_Line, Has_Vary, Fix_Line, Has_Fix). Comment lines before each are skipped
// and counted; a line that is neither is left for the next reader. Never fails.
void Read_Vary_Fix_Lines(int m);

// A keyword of a VARY or FIX line is a whole word (words are separated by blanks, tabs or
// commas, case as written): "dtt1" is not found in "dtt1t".
bool Has_Keyword(std::string_view line, std::string_view keyword);

// A keyword ending in "_" followed directly by a count ("back_12"): the word that begins with
// the keyword and the count read list-directed from the characters right after it. No value
// when no word begins with the keyword; Bad_Count when what follows is no integer.
inline constexpr int Bad_Count = -2147483647 - 1;
std::optional<int> Keyword_Count(std::string_view line, std::string_view keyword);

// The kept lines of pattern m searched for a keyword (false when the pattern has no such line).
bool Vary_Has(int m, std::string_view keyword);
bool Fix_Has(int m, std::string_view keyword);
std::optional<int> Vary_Count(int m, std::string_view keyword);
std::optional<int> Fix_Count(int m, std::string_view keyword);

// True when the label's trimmed text holds the number 1 from its second character (or from
// its third when the second is no digit 1-9).
bool Suffix_Is_One(std::string_view label);

// True when no character of the trimmed label is one of the digits 1 to 9.
bool Has_No_Digit(std::string_view label);

}  // namespace bremtok::engine
