// CIF tokens and the loops they make.
#include "halvane/structure/cif_values.h"

#include <algorithm>
#include <cstring>

#include "halvane/base/string_basics.h"

namespace halvane::structure_files {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string_view s) { return strings::L_Case(s); }

// Only A to Z change, whatever the locale; other bytes pass as they are.
char Lower_Char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Lower(s) == lower, without the copy: the loop search compares every tag of the block.
bool Equal_Lower(std::string_view s, std::string_view lower)
{
    // The equal sizes keep lower[k] in range below. The second argument must already be in lower
    // case: a capital there matches nothing.
    if (s.size() != lower.size()) return false;
    for (std::size_t k = 0; k < s.size(); ++k)
        if (Lower_Char(s[k]) != lower[k]) return false;
    return true;
}

struct Alias {
    std::string_view alias, name;
};
constexpr Alias Aliases[] = {
#include "halvane/structure/cif_aliases.inc"
};

}  // namespace

std::string_view Cif_Name_Of_Alias(std::string_view tag)
{
    // Most tags of a block leave here, before the table is searched. A tag with no entry gives an
    // empty view, which the caller tests for.
    if (tag.find('.') == std::string_view::npos) return {};
    for (const Alias& a : Aliases)
        if (a.alias.size() == tag.size() && Equal_Lower(tag, Lower(a.alias))) return a.name;
    return {};
}

std::span<const std::string> Cif_Aliases_Of(std::string_view name)
{
    // Each name read today with its dotted names in lower case, made once.
    struct Entry {
        std::string name;
        std::vector<std::string> aliases;
    };
    // Built on the first call and not changed after it, so the spans handed out stay valid between
    // calls.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (const Alias& a : Aliases) {
            const std::string n = Lower(a.name);
            auto at = std::find_if(t.begin(), t.end(), [&](const Entry& e) { return e.name == n; });
            // The insertion may move the entries, so the iterator is taken anew from its result.
            if (at == t.end()) at = t.insert(t.end(), Entry{n, {}});
            at->aliases.push_back(Lower(a.alias));
        }
        return t;
    }();
    for (const Entry& e : table)
        if (e.name.size() == name.size() && Equal_Lower(name, e.name)) return e.aliases;
    return {};
}

std::vector<Cif_Token> Cif_Tokens(std::span<const std::string> lines, int first, int last)
{
    std::vector<Cif_Token> out;
    Cif_Tokens(lines, first, last, out);
    return out;
}

void Cif_Tokens(std::span<const std::string> lines, int first, int last, std::vector<Cif_Token>& out)
{
    // The tokens go but the vector keeps its capacity, which a caller's kept vector gains from.
    out.clear();
    // Line numbers count from 1 and last is included. A first below 1 is raised and a last past
    // the end is cut, so a range that holds no line gives no tokens.
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long j = std::max(first, 1); j <= end; ++j) {
        const std::string& line = lines[static_cast<std::size_t>(j - 1)];
        std::size_t p = 0;
        if (!line.empty() && line[0] == ';') {
            // A text field: its first line after the semicolon, then whole lines.
            Cif_Token t;
            // The token carries the line of the opening semicolon, however many lines its text
            // spans.
            t.line = static_cast<int>(j);
            std::string text(text::Trimmed(std::string_view(line).substr(1)));
            long k = j + 1;
            for (; k <= end; ++k) {
                const std::string& l = lines[static_cast<std::size_t>(k - 1)];
                if (!l.empty() && l[0] == ';') break;
                const std::string_view piece = text::Trimmed(l);
                // Blank lines vanish and the others are joined by one space: ";a", "  b", "", "c",
                // ";" gives "a b c".
                if (piece.empty()) continue;
                if (!text.empty()) text += ' ';
                text += piece;
            }
            t.text = std::move(text);
            out.push_back(std::move(t));
            // A field with no closing semicolon has taken every line to the end of the range; its
            // token is kept and nothing is left to read.
            if (k > end) break;
            j = k;  // what follows the closing semicolon is read on
            p = 1;
        }
        // Looked up again through j: after a text field j is the closing line, while the reference
        // above still names the opening one.
        const std::string& l = lines[static_cast<std::size_t>(j - 1)];
        // Working lines are padded to their width: the blanks behind the last word hold no token.
        std::size_t used = l.size();
        // A line of 80 with 10 characters of text goes down by eights to 16, then by single steps
        // to 10. Neither loop passes p.
        constexpr char Eight_Blanks[] = "        ";
        while (used >= p + 8 && std::memcmp(l.data() + used - 8, Eight_Blanks, 8) == 0) used -= 8;
        while (used > p && Blank(l[used - 1])) --used;
        while (p < used) {
            if (Blank(l[p])) {
                ++p;
                continue;
            }
            // Reached only where a token would start, so the "#" in "a#b" stays part of its word.
            if (l[p] == '#') break;
            // Built where it stays: a token's text is copied once, from its line.
            Cif_Token& t = out.emplace_back();
            t.line = static_cast<int>(j);
            if (l[p] == '\'' || l[p] == '"') {
                // A quote closes only before a blank or the line's end: 'a'b' gives a'b. With no
                // closing quote the trimmed rest of the line is the value.
                const char q = l[p];
                std::size_t e = p + 1;
                while (e < l.size() && !(l[e] == q && (e + 1 == l.size() || Blank(l[e + 1])))) ++e;
                if (e < l.size()) t.text.assign(l, p + 1, e - p - 1);
                else t.text = text::Trimmed(std::string_view(l).substr(p + 1));
                p = e + 1;
            } else {
                std::size_t e = p;
                while (e < l.size() && !Blank(l[e])) ++e;
                t.text.assign(l, p, e - p);
                // Tags and loop words are recognised only on bare tokens, so a quoted '_x' or
                // 'loop_' remains a value.
                t.bare = true;
                // A dotted name of the core dictionary is read as the name it stands for.
                if (l[p] == '_')
                    if (const std::string_view name = Cif_Name_Of_Alias(t.text); !name.empty()) t.text = name;
                p = e;
            }
        }
    }
}

bool Is_Cif_Tag(const Cif_Token& t) { return t.bare && !t.text.empty() && t.text[0] == '_'; }

bool Ends_Cif_Values(const Cif_Token& t)
{
    if (!t.bare || t.text.empty()) return false;
    // Every value of a loop is tested: only the first letters of the words are looked at first.
    const char c = Lower_Char(t.text[0]);
    // These letters must cover the first letter of every word tested below; a word added there
    // with another initial would be missed.
    if (c != 'l' && c != 'g' && c != 's' && c != 'd') return false;
    const std::string w = Lower(t.text);
    return w == "loop_" || w == "global_" || w == "stop_" || w.starts_with("data_") || w.starts_with("save_");
}

bool Find_Cif_Loop(std::span<const Cif_Token> tokens, std::string_view name, Cif_Loop& loop, std::size_t from,
                   bool keep_values)
{
    // Reset before the search, so a failed call leaves an empty loop and not the one found
    // earlier.
    loop = Cif_Loop{};
    const std::string key = Lower(name);
    std::size_t at = from;
    while (at < tokens.size() && !(Is_Cif_Tag(tokens[at]) && Equal_Lower(tokens[at].text, key))) ++at;
    if (at >= tokens.size()) return false;
    loop.tag = at;

    // A loop's names follow its "loop_" with nothing but names between.
    std::size_t head = at;
    while (head > 0 && Is_Cif_Tag(tokens[head - 1])) --head;
    loop.looped = head > 0 && tokens[head - 1].bare && Equal_Lower(tokens[head - 1].text, "loop_");
    // A single item is given as one name with at most one value. When a tag or a closing word
    // follows directly, the result is still true, with a value_count of 0.
    if (!loop.looped) {
        loop.names = {key};
        loop.after = at + 1;
        loop.first_value = loop.after;
        if (loop.after < tokens.size() && !Is_Cif_Tag(tokens[loop.after]) && !Ends_Cif_Values(tokens[loop.after])) {
            if (keep_values) loop.values.push_back(tokens[loop.after].text);
            ++loop.after;
            loop.value_count = 1;
        }
        return true;
    }
    std::size_t k = head;
    for (; k < tokens.size() && Is_Cif_Tag(tokens[k]); ++k) loop.names.push_back(Lower(tokens[k].text));
    // The place of the wanted name in its row, which is the k that Cif_Column takes.
    loop.column = at - head;
    loop.first_value = k;
    for (; k < tokens.size() && !Is_Cif_Tag(tokens[k]) && !Ends_Cif_Values(tokens[k]); ++k)
        if (keep_values) loop.values.push_back(tokens[k].text);
    loop.after = k;
    // An unfinished last row is not counted: 8 values under 3 names give 8 - 2 = 6. The names
    // include the tag found, so the divisor is never 0. The index after still lies past the
    // leftover values.
    loop.value_count = (k - loop.first_value) - (k - loop.first_value) % loop.names.size();
    if (keep_values) loop.values.resize(loop.value_count);
    return true;
}

std::vector<std::string> Cif_Column(const Cif_Loop& loop, std::size_t k)
{
    std::vector<std::string> out;
    const std::size_t n = loop.names.size();
    if (n == 0 || k >= n) return out;
    // Values lie row by row: with 3 names and 6 values, k = 1 takes places 1 and 4. A loop found
    // without keep_values gives an empty column.
    for (std::size_t r = k; r < loop.values.size(); r += n) out.push_back(loop.values[r]);
    return out;
}

}  // namespace halvane::structure_files
