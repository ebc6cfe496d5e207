// The pieces every instruction reader of the refinement codes shares: words within a limit,
// the number test, atom look-up by a six-character label, and the texts of their messages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_list.h"

namespace halvane::codes {

// The words of text (blank-separated, double-quoted text one word), each cut to length. More
// than max_words: false, with Codes_Error naming the limit and what was read (the kind).
bool Split_Instruction_Words(std::string_view text, std::size_t max_words, std::size_t length, std::string_view kind,
                             std::vector<std::string>& words);

// True when the word is written as a number (a sign, a digit or a point first, a NaN or an
// infinity); value and ivalue get it when the reading layer holds it (ivalue a whole number),
// else Codes_Error is set with the layer's reason and they keep what they were.
bool Is_Number(std::string_view word, float* value = nullptr, int* ivalue = nullptr);

// 1-based position of the first atom whose label, upper-cased, equals the first six characters
// of label upper-cased (blank-padded texts); 0 when none.
int Find_Atom_Label(const atoms::Atom_List_Type& atoms, std::string_view label);

// The same comparison for any label text: a label of the list against a name's label part.
bool Same_Label(std::string_view list_label, std::string_view name_label);

// Cuts source at the 1-based positions (0: absent) into pieces, each running to the next
// position or the end, text before the first a piece of its own; whole is the only piece when
// every position is 0. Pieces are left-adjusted, 132 characters. More than pieces holds: n is
// its size, and Codes_Error says " More than <size> " what and the trimmed whole.
void Cut_Into_Pieces(std::string_view whole, std::string_view source, std::span<const int> positions,
                     std::span<std::string> pieces, int& n, std::string_view what);

// Message text followed by the trimmed subject.
std::string Message(std::string_view text, std::string_view subject);

}  // namespace halvane::codes
