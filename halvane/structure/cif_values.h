// The values of a CIF as its grammar reads them, and the loop (or single item) that holds a
// tag: what the operator and atom-site readers take their values from, whatever the quoting.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::structure_files {

// One token of a CIF: a bare word, a quoted string (without its quotes; a quote closes only
// before a blank or the end of the line, and one never closed runs to the end of the line) or
// a semicolon text field (its lines joined by one blank, trimmed).
struct Cif_Token {
    std::string text;
    int line = 0;       // where the token begins, numbered from 1
    bool bare = false;  // neither quoted nor a text field
};

// The tokens of lines first..last (bounded by the array), comments ("#" to the end of the
// line, outside quotes and text fields) left out. A text field opens on a line beginning with
// ";" and closes on the next such line; an unclosed one runs to the last line.
std::vector<Cif_Token> Cif_Tokens(std::span<const std::string> lines, int first, int last);
// The same into out, whose storage a reader keeps from one file to the next.
void Cif_Tokens(std::span<const std::string> lines, int first, int last, std::vector<Cif_Token>& out);

// The name the readers read for a dotted name of the core dictionary that stands for it
// ("_cell.length_a" gives "_cell_length_a", from cctbx's table of equivalent items,
// cif_aliases.inc), case ignored; blank for any other word. The tokens carry these names in
// the place of the dotted ones, and the item search finds an item by either.
std::string_view Cif_Name_Of_Alias(std::string_view tag);

// The dotted names that stand for a name the readers read, in lower case (none for most names).
std::span<const std::string> Cif_Aliases_Of(std::string_view name);

// A bare token naming an item ("_..."), and one of the words that end a loop's values
// ("loop_", "data_...", "save_...", "global_", "stop_"), case ignored.
bool Is_Cif_Tag(const Cif_Token& t);
bool Ends_Cif_Values(const Cif_Token& t);

// The loop holding an item, or the item alone.
struct Cif_Loop {
    std::vector<std::string> names;   // the loop's item names, lower case, in column order (one alone)
    std::vector<std::string> values;  // row after row; an incomplete last row left out
    std::size_t column = 0;           // 0-based column of the item searched
    std::size_t tag = 0;              // index of its name among the tokens
    std::size_t after = 0;            // index of the token after the values
    std::size_t first_value = 0;      // index of the token of the first value
    std::size_t value_count = 0;      // the values of the whole rows (tokens from first_value on)
    bool looped = false;
};

// The first item named `name` (case ignored) at token `from` or later: its loop's names and
// rows (a loop's values run to the next name, the end of the tokens or a word that ends them),
// else, outside a loop, the one value after it (none before another name). False when absent.
// Without keep_values the values are not copied: they are the value_count tokens from first_value.
bool Find_Cif_Loop(std::span<const Cif_Token> tokens, std::string_view name, Cif_Loop& loop, std::size_t from = 0,
                   bool keep_values = true);

// The values of column k (0-based) of the loop, row after row.
std::vector<std::string> Cif_Column(const Cif_Loop& loop, std::size_t k);

}  // namespace halvane::structure_files
