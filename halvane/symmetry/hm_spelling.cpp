// Common spellings of Hermann-Mauguin symbols mapped onto the space-group table.
#include "halvane/symmetry/hm_spelling.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/spacegroup_table.h"

namespace halvane::symmetry {

namespace {

std::string Without_Blanks(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// The table's symbols, each with and without its blanks, copied once (the table itself may be
// freed and loaded again between calls).
struct Compact_Symbol {
    std::string compact, symbol;
};

const std::vector<Compact_Symbol>& Compact_Table()
{
    static const std::vector<Compact_Symbol> compact = [] {
        std::vector<Compact_Symbol> c;
        for (const auto& e : symtab::Compiled_SpaceGroup_Rows())
            c.push_back({Without_Blanks(e.HM_Symbol.str()), std::string(e.HM_Symbol.trimmed())});
        return c;
    }();
    return compact;
}

// The table symbol written `compact` without blanks; blank when there is none.
std::string Find_Compact(const std::string& compact)
{
    for (const Compact_Symbol& c : Compact_Table())
        if (c.compact == compact) return c.symbol;
    return "";
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Where the blanks of s stood, as positions in s without its blanks.
std::vector<std::size_t> Word_Breaks(std::string_view s)
{
    std::vector<std::size_t> breaks;
    std::size_t k = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ' ') ++k;
        else if (i > 0 && s[i - 1] != ' ') breaks.push_back(k);
    }
    return breaks;
}

// A table symbol that parts a number the text writes whole ("31", a screw axis, as "3 1") is
// another group: "P 31 2" is not P 3 1 2.
bool Splits_A_Number(const std::string& written, const std::string& table)
{
    const std::vector<std::size_t> kept = Word_Breaks(written);
    const std::string compact = Without_Blanks(table);
    for (const std::size_t p : Word_Breaks(table))
        if (p > 0 && p < compact.size() && Digit(compact[p - 1]) && Digit(compact[p]) &&
            std::find(kept.begin(), kept.end(), p) == kept.end())
            return true;
    return false;
}

// The reduced forms of a blank-free symbol whose parts "n/m" may be written in full: each
// part reduced to its letter or kept, fewest reductions first and the earlier parts kept
// longest ("P 4/m 2/m 2/m" is P 4/m m m before P m m m).
std::vector<std::string> Reduced_Forms(const std::string& s)
{
    struct Part { std::size_t first, slash; };
    std::vector<Part> parts;
    for (std::size_t k = 1; k < s.size(); ++k) {
        if (s[k] != '/' || !Digit(s[k - 1])) continue;
        std::size_t first = k - 1;
        // A screw axis: the second digit below the first (21, 42, 63).
        if (first >= 1 && std::string_view("246").find(s[first - 1]) != std::string_view::npos && s[first] < s[first - 1] &&
            (first < 2 || s[first - 2] != '-'))
            --first;
        parts.push_back({first, k});
    }
    std::vector<std::string> forms;
    const std::size_t n = std::min<std::size_t>(parts.size(), 4);
    std::vector<unsigned> masks;
    for (unsigned m = 0; m < (1u << n); ++m) masks.push_back(m);
    // Reversed bits order the masks so that reductions of later parts come first.
    auto reversed = [n](unsigned m) {
        unsigned r = 0;
        for (std::size_t b = 0; b < n; ++b)
            if (m & (1u << b)) r |= 1u << (n - 1 - b);
        return r;
    };
    std::stable_sort(masks.begin(), masks.end(), [&](unsigned a, unsigned b) {
        const int ca = __builtin_popcount(a), cb = __builtin_popcount(b);
        return ca != cb ? ca < cb : reversed(a) < reversed(b);
    });
    for (const unsigned m : masks) {
        std::string f;
        std::size_t from = 0;
        for (std::size_t b = 0; b < n; ++b) {
            if (!(m & (1u << b))) continue;
            f += s.substr(from, parts[b].first - from);
            from = parts[b].slash + 1;
        }
        f += s.substr(from);
        forms.push_back(f);
    }
    return forms;
}

}  // namespace

std::string Table_HM_Spelling(std::string_view symbol)
{
    std::string s = strings::U_Case(text::Trimmed(symbol));
    std::replace(s.begin(), s.end(), '\t', ' ');
    char suffix = ' ';  // '1', '2', 'H', 'R' or none

    // "(origin choice 2)", "(hexagonal axes)"; a text cut inside the parentheses loses them.
    if (const std::size_t open = s.find('('); open != std::string::npos) {
        const std::size_t close = s.find(')', open);
        const std::string inner = s.substr(open, close == std::string::npos ? std::string::npos : close - open);
        if (inner.find("ORIGIN") != std::string::npos) {
            const auto d = std::find_if(inner.begin(), inner.end(), Digit);
            if (d != inner.end()) suffix = *d;
        } else if (inner.find("HEX") != std::string::npos) {
            suffix = 'H';
        } else if (inner.find("RHOMB") != std::string::npos) {
            suffix = 'R';
        } else if (close != std::string::npos) {
            return "";  // a change of basis, "(0 0 4)": a Hall symbol's, not a spelling
        }
        s = s.substr(0, open) + (close == std::string::npos ? "" : s.substr(close + 1));
    }
    if (const std::size_t colon = s.find(':'); colon != std::string::npos) {
        const std::string tail(text::Trimmed(std::string_view(s).substr(colon + 1)));
        if (tail == "1" || tail == "2" || tail == "H" || tail == "R") suffix = tail[0];
        s.resize(colon);
    }
    s = std::string(text::Trimmed(s));
    if (const std::size_t blank = s.rfind(' '); blank != std::string::npos) {
        const std::string last = s.substr(blank + 1);
        static constexpr std::string_view settings[] = {"S", "Z", "H", "R", "S1", "Z1", "S2", "Z2"};
        if (std::find(std::begin(settings), std::end(settings), last) != std::end(settings)) {
            if (last == "H" || last == "R") suffix = last[0];
            else if (last.size() == 2) suffix = last[1];
            s = std::string(text::Trimmed(s.substr(0, blank)));
        }
    }
    if (s.empty()) return "";

    const std::string base = Without_Blanks(s);
    std::vector<std::string> tails;
    if (suffix == '1') tails.push_back(":1");
    if (suffix == 'R') tails.push_back(":R");
    tails.push_back("");
    for (const std::string& tail : tails) {
        for (const std::string& form : Reduced_Forms(base)) {
            std::string table = Find_Compact(form + tail);
            if (!table.empty() && !(form == base && s.find(' ') != std::string::npos && Splits_A_Number(s, table)))
                return table;
        }
    }
    return "";
}

bool Reads_As_Hall_Symbol(std::string_view symbol)
{
    std::string s = strings::U_Case(text::Trimmed(symbol));
    std::replace(s.begin(), s.end(), '\t', ' ');
    // The origin shift closes the symbol.
    if (const std::size_t open = s.find('('); open != std::string::npos) s.resize(open);
    if (s.find('/') != std::string::npos) return false;
    std::vector<std::string> words;
    for (std::size_t k = 0; k < s.size();) {
        const std::size_t b = s.find_first_not_of(' ', k);
        if (b == std::string::npos) break;
        const std::size_t e = std::min(s.find(' ', b), s.size());
        words.push_back(s.substr(b, e - b));
        k = e;
    }
    if (words.empty()) return false;
    std::string_view lattice = words[0];
    if (lattice.starts_with('-')) lattice.remove_prefix(1);
    if (lattice.size() != 1 || std::string_view("PABCIRF").find(lattice[0]) == std::string_view::npos) return false;
    if (words.size() < 2) return false;
    for (std::size_t k = 1; k < words.size(); ++k) {
        std::string_view w = words[k];
        if (w.starts_with('-')) w.remove_prefix(1);
        if (w.empty() || !Digit(w[0])) return false;
    }
    return true;
}

}  // namespace halvane::symmetry
