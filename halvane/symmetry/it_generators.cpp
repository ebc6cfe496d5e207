// The generator table of the standard settings and its look-up by number or symbol.
#include "halvane/symmetry/it_generators.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "halvane/symmetry/it_generator_data.h"

namespace halvane::symtab {

namespace {

constexpr std::size_t Symbol_Columns = 10;
constexpr std::size_t Field_First = 11;  // 0-based start of columns 12 to 120
constexpr std::size_t Field_Length = IT_Generator_Length - Field_First;

// List-directed read of one integer: the first item (after blanks, up to a blank, comma or
// slash) when it is a signed decimal integer. Values far out of range read as a large number.
std::optional<long> First_Integer_Item(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != ',' && s[j] != '/') ++j;
    std::string_view item = s.substr(i, j - i);
    bool negative = false;
    if (!item.empty() && (item[0] == '+' || item[0] == '-')) {
        negative = item[0] == '-';
        item.remove_prefix(1);
    }
    if (item.empty()) return std::nullopt;
    long value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return std::nullopt;
        if (value < 1000000) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Whole texts, case ignored, the shorter padded with blanks. (Cutting the table's symbol to a
// short text's length would let "C 2 2 2" find "C 2 2 21".)
bool Symbol_Matches(std::string_view spg, std::string_view entry)
{
    const std::string_view symbol = entry.substr(0, Symbol_Columns);
    const std::size_t n = std::max(spg.size(), symbol.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char a = i < spg.size() ? text::To_Upper(spg[i]) : ' ';
        const char b = i < symbol.size() ? text::To_Upper(symbol[i]) : ' ';
        if (a != b) return false;
    }
    return true;
}

void Fail(std::string& gen_text, std::string_view message)
{
    Set_Error(Symbol_Tables_Error, Symbol_Tables_Message, message);
    gen_text.assign(gen_text.size(), ' ');
}

}  // namespace

void Fill_IT_Generator_Table()
{
    for (std::size_t i = 0; i < IT_Generator_Table.size(); ++i) {
        const data::Generator_Row& row = data::Generator_Rows[i];
        IT_Generator_Table[i] = text::Pad(row.symbol, Symbol_Columns) + ": " + row.generators;
    }
    IT_Generators_Loaded = true;
}

void Lookup_IT_Generators(std::string_view Spg_Text, std::string& Gen_Text)
{
    Symbol_Tables_Error = false;
    if (!IT_Generators_Loaded) Fill_IT_Generator_Table();

    std::size_t row = 0;  // 1-based, 0 when none
    if (const std::optional<long> n = First_Integer_Item(Spg_Text)) {
        if (*n >= 1 && *n <= 230) row = static_cast<std::size_t>(*n);
    } else if (!text::Is_Blank(Spg_Text)) {
        for (std::size_t k = 1; k <= IT_Generator_Table.size() && row == 0; ++k) {
            if (Symbol_Matches(Spg_Text, IT_Generator_Table[k - 1].str())) row = k;
        }
    }
    if (row == 0) {
        Fail(Gen_Text, Lookup_Failed_Message);
        return;
    }
    const std::string_view field = std::string_view(IT_Generator_Table[row - 1].str()).substr(Field_First, Field_Length);
    if (Gen_Text.size() < text::Len_Trim(field)) {
        Fail(Gen_Text, Result_Too_Short_Message);
        return;
    }
    text::Assign(Gen_Text, field);
}

}  // namespace halvane::symtab
