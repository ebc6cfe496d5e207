// The atom-type category of a CIF and the charges of type symbols.
#include "halvane/structure/cif_atom_types.h"

#include <algorithm>
#include <map>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/xray_form_factors.h"
#include "halvane/structure/cif_items.h"

namespace halvane::structure_files {

namespace {

// Gives atoms their charges by looking up each scattering symbol in a table built from the file's
// atom types, and falls back on the charge written in the symbol. The symbol item is located
// first; text after its name means a single pair of items, and none means a loop whose header is
// traced back to its start. Loop values are gathered as one flat sequence and cut into rows by the
// number of names. Table and atoms meet through the same shortened, upper-case key, so both sides
// must go on using it.
constexpr std::string_view Symbol_Name = "_atom_type_symbol";
constexpr std::string_view Oxidation_Name = "_atom_type_oxidation_number";

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The CIF values of one line appended to values ("#" starts a comment; a quote closes where a
// blank or the end follows it).
void Line_Values(std::string_view line, std::vector<std::string>& values)
{
    // Blanks and tabs separate values. A "#" inside a bare word belongs to the word, since it is
    // tested only where a value starts.
    std::size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && Blank(line[p])) ++p;
        if (p >= line.size() || line[p] == '#') return;
        const char q = line[p];
        if (q == '\'' || q == '"') {
            // In 'O'2-' the second quote is followed by 2 and does not close, so the value is
            // O'2-. An unclosed quote takes the rest of the line.
            std::size_t e = p + 1;
            while (e < line.size() && !(line[e] == q && (e + 1 == line.size() || Blank(line[e + 1])))) ++e;
            values.emplace_back(line.substr(p + 1, std::min(e, line.size()) - p - 1));
            p = e + 1;
            continue;
        }
        std::size_t e = p;
        while (e < line.size() && !Blank(line[e])) ++e;
        values.emplace_back(line.substr(p, e - p));
        p = e;
    }
}

std::string Trimmed_Lower(std::string_view line) { return strings::L_Case(text::Trimmed(Cif_Working_Line(line))); }

// Expects a lowered line. A quoted value such as '_x' begins with its quote and so does not end
// the values.
bool Ends_Values(const std::string& low)
{
    return low.starts_with("_") || low.starts_with("loop_") || low.starts_with("data_") || low.starts_with("save_") ||
           low.starts_with("global_") || low.starts_with("stop_");
}

// The values of lines k..last up to the next name, loop, block or the end; a semicolon text
// field is one value.
std::vector<std::string> Values_From(std::span<const std::string> lines, int k, int last)
{
    std::vector<std::string> values;
    for (; k <= last; ++k) {
        const std::string& raw = lines[static_cast<std::size_t>(k - 1)];
        // The semicolon counts only in the first column of the raw line, so this test comes before
        // any trimming.
        if (!raw.empty() && raw[0] == ';') {
            std::string field = raw.substr(1);
            // k is left on the closing semicolon line and the outer loop steps past it; an
            // unclosed field runs to last.
            for (++k; k <= last; ++k) {
                const std::string& r = lines[static_cast<std::size_t>(k - 1)];
                if (!r.empty() && r[0] == ';') break;
                field += "\n" + r;
            }
            values.push_back(field);
            continue;
        }
        if (Ends_Values(Trimmed_Lower(raw))) break;
        Line_Values(raw, values);
    }
    return values;
}

bool Comment_Or_Blank(const std::string& low) { return low.empty() || low[0] == '#'; }

// "Ti4+" becomes "TI4+". Symbols that agree in their first four characters share a key, and the
// later one in the file wins.
std::string Key(std::string_view symbol)
{
    return strings::U_Case(text::Trimmed(symbol.substr(0, std::min<std::size_t>(4, symbol.size()))));
}

bool Number(const std::string& word, float& v)
{
    if (word.empty() || word == "?" || word == ".") return false;
    return io::Read_List_Internal(word, {v}) == 0;
}

// Symbol key to oxidation number, from the loop whose name stands on line j or from the items.
std::map<std::string, float> Oxidation_Numbers(std::span<const std::string> lines, int j, int first, int last,
                                               const std::string& rest)
{
    std::map<std::string, float> numbers;
    float q = 0.0f;
    if (!text::Is_Blank(rest)) {
        std::vector<std::string> symbol;
        Line_Values(rest, symbol);
        std::string value;
        // The search restarts at first because the oxidation item may stand before the symbol.
        int i = first;
        if (symbol.empty() || !Find_Cif_Item(lines, i, last, Oxidation_Name, value)) return numbers;
        std::vector<std::string> words;
        Line_Values(value, words);
        if (!words.empty() && Number(words[0], q)) numbers[Key(symbol[0])] = q;
        return numbers;
    }
    int top = j;
    while (top > first) {
        const std::string low = Trimmed_Lower(lines[static_cast<std::size_t>(top - 2)]);
        if (!low.starts_with("_") && !Comment_Or_Blank(low)) break;
        --top;
    }
    if (top <= first || Trimmed_Lower(lines[static_cast<std::size_t>(top - 2)]) != "loop_") return numbers;
    std::vector<std::string> names;
    // After this loop k stands on the first line of values, where Values_From takes over.
    int k = top;
    for (; k <= last; ++k) {
        const std::string low = Trimmed_Lower(lines[static_cast<std::size_t>(k - 1)]);
        if (Comment_Or_Blank(low)) continue;
        if (!low.starts_with("_")) break;
        names.push_back(low.substr(0, low.find(' ')));
    }
    const auto column = [&](std::string_view name) {
        // An absent name gives names.size(), which the test below catches.
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const std::size_t s = column(Symbol_Name), o = column(Oxidation_Name), n = names.size();
    if (o >= n || s >= n) return numbers;
    const std::vector<std::string> values = Values_From(lines, k, last);
    // Rows follow the count of values, not line breaks. With symbol and number as columns, "Ti4+ 4
    // O2- -2" gives TI4+ 4 and O2- -2; an incomplete last row is left out.
    for (std::size_t r = 0; r + n <= values.size(); r += n)
        if (Number(values[r + o], q)) numbers[Key(values[r + s])] = q;
    return numbers;
}

}  // namespace

float Type_Symbol_Charge(std::string_view symbol) { return static_cast<float>(scattering::Species_Charge(symbol)); }

void Get_Cif_Charges(std::span<const std::string> lines, int first, int last, atoms::Atom_List_Type& atoms)
{
    // Line numbers are 1-based, and both bounds are clamped because the helpers index with k - 1.
    last = std::min<int>(last, static_cast<int>(lines.size()));
    first = std::max(first, 1);
    std::map<std::string, float> numbers;
    int j = first;
    std::string rest;
    if (Find_Cif_Item(lines, j, last, Symbol_Name, rest)) numbers = Oxidation_Numbers(lines, j, first, last, rest);
    for (atoms::Atom_Type& a : atoms.Atoms) {
        const auto found = numbers.find(Key(a.Sfac_Symbol.str()));
        // A tabulated 0 is set like any other number, whereas a 0 from the symbol below means no
        // charge was found. A type given as "?" has no entry and also reaches that fallback.
        if (found != numbers.end()) {
            a.Charge = found->second;
            continue;
        }
        const float q = Type_Symbol_Charge(text::Trimmed(a.Sfac_Symbol.str()));
        if (q != 0.0f) a.Charge = q;
    }
}

}  // namespace halvane::structure_files
