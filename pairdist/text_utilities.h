// The pair-distribution program's text routines: blanks, shifts and cuts, case outside quotes,
// words at chosen delimiters with backslash escapes, bracket partners, character classes.
//
// Texts follow halvane/base/fixed_text.h: size() is the declared length, kept by every routine
// that changes a text in place (what does not fit is cut, what is short is blank-padded).
// Character tests work on byte codes; 128-255 are ordinary printable characters. Control
// characters are the codes below 32 other than the tab. A backslash takes the character after
// it literally: never a delimiter.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace bremtok::pairdist {

// Left-adjusted, every run of blanks and tabs one blank, control characters dropped.
void Compact_Blanks(std::string& text);

// Left-adjusted with every character of code 32 or below removed.
void Strip_Blanks(std::string& text);

// Left-adjusted with only the letters A-Z and a-z kept.
void Keep_Letters(std::string& text);

// count > 0 moves the text right (blanks come in at the front), count < 0 left.
void Shift_Text(std::string& text, int count);

// string = its part before position, the trimmed text, the rest; cut at its length. A position
// outside 1 .. size()+1 is taken as the nearer end.
void Insert_Text(std::string& string, std::string_view text, int position);

// Removes, at the first occurrence of the substring (its trailing blanks counting), as many
// characters as its trimmed length; nothing when it does not occur.
void Cut_First_Substring(std::string& text, std::string_view substring);
// ... until it no longer occurs; a substring of trimmed length 0 changes nothing.
void Cut_All_Substrings(std::string& text, std::string_view substring);

// The trimmed text with a-z (A-Z) turned to A-Z (a-z) outside quoted parts: a ' or " opens
// one and the next of the same quote closes it; an unclosed quote protects the rest.
std::string U_Case_Unquoted(std::string_view text);
std::string L_Case_Unquoted(std::string_view text);

// Cuts the first word off the compacted text, up to the first delimiter (every character of
// delimiters counts, a blank too) outside an escape; the text keeps what follows, left-adjusted.
// A blank delimiter followed by another delimiter counts as one: the second is the separator.
// The word keeps its escapes and its length (cut or padded). A blank text leaves the word as it
// was. separator, when given, receives the delimiter that ended the word (blank when none).
void Next_Token(std::string& text, std::string_view delimiters, std::string& word, char* separator = nullptr);

// Left-adjusted with each escaping backslash removed (the character after it stays).
void Remove_Escapes(std::string& text);

// The text split into words as by Next_Token, escapes removed, each word cut to its element.
// A delimiter first, or two non-blank delimiters in a row, give an empty word. Every element is
// blanked; count is the number of words, also of those beyond the array, which are not stored.
void Split_Tokens(std::string_view text, std::string_view delimiters, std::span<std::string> words, int& count);

// The position (from 1) of the bracket that matches the one of ()[]{}<> at position. Otherwise
// writes the character and " is not a valid delimiter" or " has no matching delimiter" on the
// console and leaves match as it was.
void Matching_Delimiter(std::string_view text, int position, int& match);

constexpr bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace bremtok::pairdist
