// CIF item readers and the item search they share.
#include "halvane/structure/cif_items.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/words.h"
#include "halvane/structure/cif_values.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

std::string Cif_Working_Line(std::string_view line)
{
    std::string s(line);
    std::replace(s.begin(), s.end(), '\t', ' ');
    return text::Adjust_Left(s);
}

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

namespace {

// The lines of the block from i on that are not inside a text field, each passed to take until
// it answers true; the line number it stopped at, or 0.
template <class Take>
long Scan_Item_Lines(std::span<const std::string> lines, int i, int n, Take take)
{
    const long end = std::min<long>(n, static_cast<long>(lines.size()));
    bool in_text_field = false;
    for (long j = std::max(i, 1); j <= end; ++j) {
        const std::string& raw = lines[static_cast<std::size_t>(j - 1)];
        // A text field opens and closes with a semicolon in the first column.
        if (!raw.empty() && raw[0] == ';') {
            in_text_field = !in_text_field;
            continue;
        }
        if (!in_text_field && take(raw, j)) return j;
    }
    return 0;
}

// Whether the raw line, whose first character is at `at` (Cif_Line_Start), holds the item key
// (lower case), tested without building the working line: most lines fail at their first character.
inline bool Holds_Item(const std::string& raw, std::size_t at, std::string_view key, bool prefix)
{
    if (at == std::string::npos || raw[at] == '#' || raw.size() - at < key.size()) return false;
    for (std::size_t c = 0; c < key.size(); ++c)
        if (Lower(raw[at + c]) != key[c]) return false;
    const std::size_t after = at + key.size();
    return prefix || after >= raw.size() || raw[after] == ' ' || raw[after] == '\t';
}

// The tag in lower case, trimmed, in the caller's buffer when it fits (a name of the dictionary
// always does), so that a search allocates nothing for it.
std::string_view Lower_Key(std::string_view tag, std::span<char> buffer, std::string& spill)
{
    const std::string_view t = text::Trimmed(tag);
    char* out = buffer.data();
    if (t.size() > buffer.size()) {
        spill.resize(t.size());
        out = spill.data();
    }
    for (std::size_t k = 0; k < t.size(); ++k) out[k] = Lower(t[k]);
    return {out, t.size()};
}

}  // namespace

bool Find_Cif_Item(std::span<const std::string> lines, int& i, int n, std::string_view tag, std::string& rest,
                   bool prefix)
{
    rest.clear();
    std::array<char, 80> buffer;
    std::string spill;
    const std::string_view key = Lower_Key(tag, buffer, spill);
    // The item is found by its name or a dotted name of the core dictionary that stands for it.
    // Each begins with the name's first character (its underscore): a line is looked at further
    // only when it begins so.
    const std::span<const std::string> aliases = Cif_Aliases_Of(key);
    const long j = Scan_Item_Lines(lines, i, n, [&](const std::string& raw, long) {
        const std::size_t at = Cif_Line_Start(raw);
        if (at == std::string::npos || (!key.empty() && Lower(raw[at]) != key[0])) return false;
        if (Holds_Item(raw, at, key, prefix)) return true;
        for (const std::string& a : aliases)
            if (Holds_Item(raw, at, a, prefix)) return true;
        return false;
    });
    if (j == 0) return false;
    // Cut_String of the working line, in one pass: the words after the first, tabs as blanks,
    // left-adjusted and as long as the line. Its copies were most of a found item's reading.
    const std::string& raw = lines[static_cast<std::size_t>(j - 1)];
    const auto blank = [&](std::size_t p) { return raw[p] == ' ' || raw[p] == '\t'; };
    std::size_t p = 0;
    while (p < raw.size() && blank(p)) ++p;
    while (p < raw.size() && !blank(p)) ++p;
    while (p < raw.size() && blank(p)) ++p;
    rest.assign(raw.size(), ' ');
    for (std::size_t q = 0; p < raw.size(); ++p, ++q) rest[q] = raw[p] == '\t' ? ' ' : raw[p];
    i = static_cast<int>(j);
    return true;
}

bool Cif_Unquote(std::string_view value, std::string& inner)
{
    for (const char q : {'\'', '"'}) {
        const std::size_t a = value.find(q);
        const std::size_t b = value.rfind(q);
        if (a != std::string_view::npos && b > a) {
            inner = std::string(value.substr(a + 1, b - a - 1));
            return true;
        }
    }
    return false;
}

bool Cif_Symbol_Value(std::string_view value, std::string& inner)
{
    if (Cif_Unquote(value, inner)) return true;
    // A bare value (Pnma, P21/c): the line up to a comment, so that a symbol written with blanks
    // but no quotes is still read whole.
    inner = std::string(text::Trimmed(value.substr(0, value.find('#'))));
    return !inner.empty() && inner != "?" && inner != ".";
}

namespace {

// The rest of the item's line; with next_line, the next line of the array (left-adjusted)
// when nothing follows the item. found tells whether the item was there.
std::string Item_Text(std::span<const std::string> lines, int& i, int n, std::string_view tag, bool next_line,
                      bool& found)
{
    std::string rest;
    found = Find_Cif_Item(lines, i, n, tag, rest);
    std::string value(text::Trimmed(rest));
    if (found && next_line && value.empty() && static_cast<std::size_t>(i) < lines.size())
        value = std::string(text::Trimmed(Cif_Working_Line(lines[static_cast<std::size_t>(i)])));
    return value;
}

// Numbers after the item: plain (GETNUM) or value(sigma). i moves only on a clean read.
int Item_Numbers(std::span<const std::string> lines, int& i, int n, std::string_view tag, std::span<float> v,
                 std::span<float> s, bool with_sigma, bool* moved = nullptr)
{
    if (moved) *moved = false;
    std::fill(v.begin(), v.end(), 0.0f);
    std::fill(s.begin(), s.end(), 0.0f);
    int j = i;
    bool found = false;
    const std::string value = Item_Text(lines, j, n, tag, false, found);
    if (!found) return 0;
    if (strings::Is_Non_Finite_Number(value)) {
        Set_Structure_File_Error(" => The CIF item " + std::string(tag) + " is not a finite number: " + value);
        return 0;
    }
    int count = 0;
    if (with_sigma) {
        strings::Get_Values_With_Sigma(value, v, s, count);
    } else {
        std::vector<int> iv(v.size());
        strings::GETNUM(value, v, iv, count);
    }
    if (!strings::String_Error) {
        i = j;
        if (moved) *moved = true;
    }
    return count;
}

bool Is_Count(std::string_view tail, float& value)
{
    if (tail.empty()) return false;
    const char c = tail[0];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    std::array<float, 2> v{};
    std::array<int, 2> iv{};
    int count = 0;
    strings::GETNUM(tail, v, iv, count);
    if (strings::String_Error || count != 1) return false;
    value = v[0];
    return true;
}

}  // namespace

namespace {

constexpr std::array<std::string_view, 6> Cell_Tags = {"_cell_length_a",   "_cell_length_b",   "_cell_length_c",
                                                       "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};

// The line of each cell item from i on (0 when absent), found in one pass, by its name or a
// dotted name standing for it.
std::array<long, 6> Cell_Item_Lines(std::span<const std::string> lines, int i, int n)
{
    std::array<long, 6> at{};
    static const std::array<std::vector<std::string>, 6> keys = [] {
        std::array<std::vector<std::string>, 6> k;
        for (std::size_t t = 0; t < Cell_Tags.size(); ++t) {
            k[t].push_back(std::string(Cell_Tags[t]));
            for (const std::string& a : Cif_Aliases_Of(Cell_Tags[t])) k[t].push_back(a);
        }
        return k;
    }();
    // Every name and dotted name of the cell begins "_cell": a line is looked up once by that, not
    // by each of its twelve names.
    constexpr std::string_view Cell_Start = "_cell";
    std::size_t left = Cell_Tags.size();
    Scan_Item_Lines(lines, i, n, [&](const std::string& raw, long j) {
        const std::size_t start = Cif_Line_Start(raw);
        if (start == std::string::npos || raw[start] != '_' || !Holds_Item(raw, start, Cell_Start, true)) return false;
        for (std::size_t k = 0; k < Cell_Tags.size(); ++k)
            if (at[k] == 0)
                for (const std::string& key : keys[k])
                    if (Holds_Item(raw, start, key, false)) {
                        at[k] = j;
                        --left;
                        break;
                    }
        return left == 0;
    });
    return at;
}

// The value word of the item of line j: what follows the item's name up to a comment.
std::string Item_Word(std::span<const std::string> lines, long j)
{
    const std::string& raw = lines[static_cast<std::size_t>(j - 1)];
    const std::size_t start = Cif_Line_Start(raw);
    std::size_t p = start;
    while (p < raw.size() && raw[p] != ' ' && raw[p] != '\t') ++p;
    // Blanks before it dropped (a tab is kept, as a blank), blanks and tabs after it, in one view:
    // the copies of the line were most of a cell item's reading.
    std::string_view v = std::string_view(raw).substr(std::min(p, raw.size()));
    v.remove_prefix(std::min(v.find_first_not_of(' '), v.size()));
    v = v.substr(0, v.find('#'));
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    std::string value(v);
    std::replace(value.begin(), value.end(), '\t', ' ');
    return value;
}

}  // namespace

void Get_Cif_Cell(std::span<const std::string> lines, int& i, int n, std::array<float, 6>& cell,
                  std::array<float, 6>* sigmas)
{
    cell = {1, 1, 1, 90, 90, 90};
    std::array<float, 6> sig{};
    const int entry = i;
    const std::array<long, 6> at = Cell_Item_Lines(lines, entry, n);
    for (std::size_t k = 0; k < Cell_Tags.size(); ++k) {
        if (at[k] == 0) continue;
        double v = 0, s = 0;
        // "." reads as 0, as the format's number reader reads it; any other value that does not
        // read leaves the default (Cif_Cell_Refusal names it).
        const std::string word = Item_Word(lines, at[k]);
        if (word != "." && !reading::Number_Sigma_Problem(word, v, s).empty()) continue;
        cell[k] = static_cast<float>(v);
        sig[k] = static_cast<float>(s);
    }
    i = at[5] > 0 ? static_cast<int>(at[5]) : entry;
    if (sigmas) *sigmas = sig;
}

std::string Cif_Cell_Refusal(std::span<const std::string> lines, int first, int n, std::array<float, 6>* cell,
                             std::array<float, 6>* sigmas)
{
    const std::array<long, 6> at = Cell_Item_Lines(lines, first, n);
    if (cell) *cell = {1, 1, 1, 90, 90, 90};
    if (sigmas) *sigmas = {};
    for (std::size_t k = 0; k < Cell_Tags.size(); ++k) {
        // A length left out is never taken as 1 A; an angle left out is the core dictionary's 90.
        if (at[k] == 0) {
            if (k >= 3) continue;
            return " => The CIF file gives no " + std::string(Cell_Tags[k]) +
                   (Structure_File_Name.empty() ? std::string() : " (file " + Structure_File_Name + ")") +
                   ": a cell length is never taken as 1 A";
        }
        const std::string word = Item_Word(lines, at[k]);
        // The refusal's words are made only for a value that fails.
        const auto where = [&] { return " => Line " + std::to_string(at[k]) + " of the CIF file: " + std::string(Cell_Tags[k]); };
        const auto record = [&] {
            return reading::Record{Structure_File_Name, static_cast<int>(at[k]), lines[static_cast<std::size_t>(at[k] - 1)]};
        };
        if (word.empty() || word == "?" || word == ".")
            return where() + " gives no value => " +
                   (word.empty() ? reading::Missing_Item_Refusal(record(), 2, Cell_Tags[k])
                                 : reading::Refusal(record(), 0, Cell_Tags[k], word, "gives no value"));
        double v = 0, s = 0;
        if (std::string why = reading::Number_Sigma_Problem(word, v, s, k < 3 ? Cell_Length_Range : Cell_Angle_Range); !why.empty())
            return where() + " " + word + (why.find("range") != std::string::npos ? " is out of range" : " is not a number") + " => " +
                   reading::Refusal(record(), 0, Cell_Tags[k], word, why);
        if (cell) (*cell)[k] = static_cast<float>(v);
        if (sigmas) (*sigmas)[k] = static_cast<float>(s);
    }
    return {};
}

void Get_Cif_ChemName(std::span<const std::string> lines, int& i, int n, std::string& name)
{
    bool found = false;
    std::string value = Item_Text(lines, i, n, "_chemical_name_common", false, found);
    if (value.empty()) value = Item_Text(lines, i, n, "_chemical_name_systematic", false, found);
    if (value == "; ?" || value == "#") value.clear();
    std::string inner;
    if (Cif_Unquote(value, inner)) value = inner;
    text::Assign(name, value);
}

void Get_Cif_Formula(std::span<const std::string> lines, int& i, int n, int& n_elements, std::span<std::string> symbols,
                     std::optional<std::span<float>> counts)
{
    n_elements = 0;
    for (std::string& s : symbols) text::Assign(s, "");
    if (counts) std::fill(counts->begin(), counts->end(), 0.0f);

    bool found = false;
    const std::string value = Item_Text(lines, i, n, "_chemical_formula_sum", true, found);
    if (value.empty() || value[0] == '?') return;
    const std::size_t a = value.find('\'');
    const std::size_t b = value.rfind('\'');
    if (a == std::string::npos || b <= a) return;

    std::vector<std::string> words(15, std::string(10, ' '));
    int nw = 0;
    strings::Split_Words(value.substr(a + 1, b - a - 1), words, nw);
    if (strings::String_Error || nw <= 0) return;
    const std::size_t kinds = static_cast<std::size_t>(nw);
    if (kinds > symbols.size() || (counts && kinds > counts->size())) return;

    for (std::size_t k = 0; k < kinds; ++k) {
        const std::string w(text::Trimmed(words[k]));
        std::string symbol = w.substr(0, std::min<std::size_t>(2, w.size()));
        float count = 1.0f;
        if (w.size() == 1) {
            symbol = w;
        } else if (Is_Count(std::string_view(w).substr(1), count)) {
            symbol = w.substr(0, 1);
        } else if (w.size() >= 3 && Is_Count(std::string_view(w).substr(2), count)) {
            symbol = w.substr(0, 2);
        } else {
            count = 1.0f;
        }
        text::Assign(symbols[k], symbol);
        if (counts) (*counts)[k] = count;
    }
    n_elements = nw;
}

void Get_Cif_Hall(std::span<const std::string> lines, int& i, int n, std::string& hall)
{
    bool found = false;
    std::string value = Item_Text(lines, i, n, "_symmetry_space_group_name_Hall", true, found);
    if (value.empty()) value = Item_Text(lines, i, n, "_space_group_name_Hall", true, found);
    std::string inner;
    if (value == "?" || value == "#" || !Cif_Symbol_Value(value, inner)) inner.clear();
    text::Assign(hall, inner);
}

void Get_Cif_Wave(std::span<const std::string> lines, int& i, int n, float& wavelength)
{
    wavelength = 0.71073f;
    std::array<float, 2> v{}, s{};
    if (Item_Numbers(lines, i, n, "_diffrn_radiation_wavelength", v, s, false) == 1) wavelength = v[0];
}

void Get_Cif_Pressure(std::span<const std::string> lines, int& i, int n, float& pressure, float& sigma)
{
    pressure = 0.0f;
    sigma = 1.0e-5f;
    std::array<float, 2> v{}, s{};
    if (Item_Numbers(lines, i, n, "_diffrn_ambient_pressure", v, s, true) == 1) {
        pressure = v[0] * 1.0e-6f;
        sigma = s[0] * 1.0e-6f;
    }
}

void Get_Cif_Temp(std::span<const std::string> lines, int& i, int n, float& temperature, float& sigma)
{
    temperature = 298.0f;
    sigma = 1.0f;
    std::array<float, 2> v{}, s{};
    if (Item_Numbers(lines, i, n, "_diffrn_ambient_temperature", v, s, true) == 1) {
        temperature = v[0];
        sigma = s[0];
    }
}

namespace {

bool Is_Id(std::string_view v) { return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos; }

// The operator texts of the values (at: the line of each) into ops, n_ops counting them (one
// more than ops holds when they do not fit), their lines into op_lines when given.
void Take_Symops(std::span<const std::string_view> values, std::span<const int> at, const Cif_Loop& loop, int& n_ops,
                 std::span<std::string> ops, std::vector<int>* op_lines)
{
    for (std::size_t v = 0; v < values.size(); ++v) {
        const std::string_view op = values[v];
        if (op.empty() || op == "?" || op == ".") continue;
        // An id written in a loop that has no column for it.
        if (loop.names.size() == 1 && Is_Id(op)) continue;
        if (static_cast<std::size_t>(n_ops) >= ops.size()) {
            n_ops = static_cast<int>(ops.size()) + 1;
            return;
        }
        text::Assign(ops[static_cast<std::size_t>(n_ops++)], op);
        if (op_lines) op_lines->push_back(at[v]);
    }
}

}  // namespace

void Get_Cif_Symops(std::span<const std::string> lines, int& i, int n, int& n_ops, std::span<std::string> ops)
{
    for (std::string& s : ops) text::Assign(s, "");
    Get_Cif_Symops(Cif_Tokens(lines, i, n), i, n_ops, ops);
}

void Get_Cif_Symops(std::span<const Cif_Token> tokens, int& i, int& n_ops, std::span<std::string> ops,
                    std::vector<int>* op_lines)
{
    // Only the texts read are written: a 1536-text array blanked at every read cost more than it.
    n_ops = 0;
    if (op_lines) op_lines->clear();
    Cif_Loop loop;
    // The values stay in their tokens: a 192-operator loop copied each twice.
    if (!Find_Cif_Loop(tokens, "_symmetry_equiv_pos_as_xyz", loop, 0, false) &&
        !Find_Cif_Loop(tokens, "_space_group_symop_operation_xyz", loop, 0, false))
        return;
    i = tokens[loop.tag].line;

    std::vector<std::string_view> values;
    std::vector<int> at;
    if (loop.looped) {
        const std::size_t names = loop.names.size();
        values.reserve(loop.value_count / std::max<std::size_t>(names, 1));
        for (std::size_t r = loop.column; names > 0 && r < loop.value_count; r += names) {
            values.push_back(tokens[loop.first_value + r].text);
            if (op_lines) at.push_back(tokens[loop.first_value + r].line);
        }
    } else {
        // Outside a loop, files write one operator a line, at times with blanks ("x, y, z") or
        // after an id.
        std::vector<std::vector<std::string>> rows;
        for (std::size_t t = loop.tag + 1; t < tokens.size() && !Is_Cif_Tag(tokens[t]) && !Ends_Cif_Values(tokens[t]); ++t) {
            if (rows.empty() || tokens[t].line != tokens[t - 1].line) {
                rows.emplace_back();
                at.push_back(tokens[t].line);
            }
            rows.back().push_back(tokens[t].text);
        }
        std::vector<std::string> joined;
        for (std::vector<std::string>& row : rows) {
            if (row.size() > 1 && Is_Id(row[0])) row.erase(row.begin());
            std::string op = row[0];
            for (std::size_t w = 1; w < row.size(); ++w) op += " " + row[w];
            joined.push_back(op);
        }
        values.assign(joined.begin(), joined.end());
        return Take_Symops(values, at, loop, n_ops, ops, op_lines);  // while the joined texts live
    }
    Take_Symops(values, at, loop, n_ops, ops, op_lines);
}

void Get_Cif_Title(std::span<const std::string> lines, int& i, int n, std::string& title)
{
    bool found = false;
    std::string value = Item_Text(lines, i, n, "_publ_section_title", true, found);
    if (!found) return text::Assign(title, "");
    if (value == "; ?" || value == "#") value.clear();
    if (value.size() <= 3) {
        const std::size_t two_below = static_cast<std::size_t>(i) + 1;  // 0-based index of line i + 2
        value = two_below < lines.size() ? std::string(text::Trimmed(Cif_Working_Line(lines[two_below]))) : "";
    }
    std::string inner;
    if (Cif_Unquote(value, inner)) value = inner;
    text::Assign(title, value);
}

void Get_Cif_Z(std::span<const std::string> lines, int& i, int n, int& z)
{
    z = 0;
    std::array<float, 2> v{}, s{};
    if (Item_Numbers(lines, i, n, "_cell_formula_units_Z", v, s, false) == 1) z = mathgen::Int_Toward_Zero(v[0]);
}

void Read_Cell_Line(std::string& line, std::array<float, 6>& cell)
{
    Clear_Structure_File_Error();
    std::string word(4, ' ');
    strings::Cut_String(line, nullptr, &word);
    if (strings::U_Case(word) != "CELL") return Set_Structure_File_Error(" Error reading the CELL keyword");
    std::array<float, 7> v{};
    std::array<int, 7> iv{};
    int count = 0;
    strings::GETNUM(line, v, iv, count);
    if (count != 6) return Set_Structure_File_Error(" Error reading the Cell Parameters");
    std::copy_n(v.begin(), 6, cell.begin());
}

}  // namespace halvane::structure_files
