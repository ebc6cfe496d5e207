// Chemical formulas of the pair-distribution program's phases.
#include "pairdist/chemical_formula.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/elements.h"
#include "pairdist/number_texts.h"
#include "pairdist/text_error.h"
#include "pairdist/text_utilities.h"

namespace bremtok::pairdist {

namespace text = halvane::text;

namespace {

// Turns formula text into element and amount lists, and atom lists into formula text and
// densities. For parsing, Parse_Formula cuts the text at its parentheses, Parse_Group reads the
// symbols of each piece, and the entries gather in a local vector. Store copies that vector to the
// caller's arrays only once the whole text is accepted, so a refusal leaves them as they were. A
// failing step reports through Refuse or Too_Long, whose false is passed up unchanged; the public
// parsers return nothing, so the error pair tells their callers of it.
struct Entry {
    std::string symbol;
    float amount = 1.0f;
};

// Signs and exponent letters are not amount characters, so amounts are plain unsigned decimals.
bool Is_Amount_Character(char c) { return Is_Digit(c) || c == '.'; }

// The result is false in every case, so that a caller can set the error and leave in one return
// statement.
bool Refuse(std::string_view message, std::string_view what = {})
{
    Set_Text_Error(std::string(message) + std::string(what));
    return false;
}

bool Too_Long(std::size_t capacity)
{
    const std::string line = halvane::io::Format("(a,i3,a)", {" Formula is too long! Limited to ", capacity, " elements"});
    halvane::io::Write_Record(halvane::io::Console_Out, line);
    // The blank that opens the console record is dropped from the error text.
    return Refuse(std::string_view(line).substr(1));
}

// An amount text read as a 32-bit real; a run with no digit ("." alone) is no number.
bool Read_Amount(std::string_view run, float& amount)
{
    int status = 0;
    if (run.find_first_of("0123456789") != std::string_view::npos) Text_To_Value_SP(run, amount, status);
    else status = 1;
    return status == 0 || Refuse("Unreadable amount in chemical formula: ", run);
}

// The group rule: entries appended to out, at most capacity in all.
bool Parse_Group(std::string_view group, std::size_t capacity, std::vector<Entry>& out)
{
    // out may hold entries of earlier pieces; the texts in amounts belong to the entries from
    // first on, amounts[j] to out[first + j].
    const std::size_t first = out.size();
    std::vector<std::string> amounts;
    bool amount_given = false;
    std::size_t k = 0;
    while (k < group.size()) {
        const char c1 = group[k];
        // A blank does not reset amount_given, so "Cu 1" still gives Cu the amount 1, while a
        // second run after it is refused.
        if (c1 == ' ') {
            ++k;
            continue;
        }
        if (Is_Amount_Character(c1)) {
            std::size_t e = k;
            while (e < group.size() && Is_Amount_Character(group[e])) ++e;
            const std::string_view run = group.substr(k, e - k);
            // One amount follows its symbol directly: "Cu1 .07" is no amount of 1.07.
            if (out.size() == first || amount_given) return Refuse("Amount without an element in chemical formula: ", run);
            // The cut keeps the digits before the point, or the value would change its size.
            if (run.size() > Formula_Amount_Length && run.substr(0, Formula_Amount_Length).find('.') == std::string_view::npos)
                return Refuse("Unreadable amount in chemical formula: ", run);
            // "1.234567" is kept as "1.2345". "1234567" was refused above, since its first six
            // characters hold no point and would read as 123456.
            amounts.back() = run.substr(0, Formula_Amount_Length);
            amount_given = true;
            k = e;
            continue;
        }
        // Checked before the entry is added and against the entries of all pieces so far, so out
        // never outgrows the caller's arrays.
        if (out.size() >= capacity) return Too_Long(capacity);
        // Case alone separates symbols: "CO" gives C and O, "Co" a single entry. No table of
        // elements is consulted here.
        const bool two = k + 1 < group.size() && group[k + 1] >= 'a' && group[k + 1] <= 'z';
        out.push_back({std::string(group.substr(k, two ? 2 : 1)), 1.0f});
        // A symbol without an amount counts once; a run that follows replaces this text.
        amounts.emplace_back("1");
        amount_given = false;
        k += two ? 2 : 1;
    }
    for (std::size_t j = 0; j < amounts.size(); ++j)
        if (!Read_Amount(amounts[j], out[first + j].amount)) return false;
    return true;
}

// Needs both arrays to be at least as long as in, which the capacity passed to the parsers
// ensures. Elements past the last entry keep their old contents.
void Store(const std::vector<Entry>& in, std::span<std::string> symbols, std::span<float> amounts)
{
    for (std::size_t j = 0; j < in.size(); ++j) {
        symbols[j] = text::Pad(in[j].symbol, Formula_Symbol_Length);
        amounts[j] = in[j].amount;
    }
}

// The whole formula; false with the error pair set.
bool Parse_Formula(std::string_view formula, std::size_t capacity, std::vector<Entry>& out)
{
    // Pieces between parentheses, with the parenthesis that ends each (blank at the end).
    struct Piece {
        std::string text;
        char end;
    };
    std::vector<Piece> pieces;
    std::string work(text::Trimmed(formula));
    Compact_Blanks(work);
    // Next_Token takes each piece off the front of work, which is what ends the loop. Mg(Al(OH)2)3
    // becomes "Mg" with "(", "Al" with "(", "OH" with ")", "2" with ")" and "3" with a blank.
    while (!text::Is_Blank(work)) {
        std::string word(work.size(), ' ');
        char end = ' ';
        Next_Token(work, "()", word, &end);
        Remove_Escapes(word);
        pieces.push_back({std::move(word), end});
        if (pieces.size() > capacity) return Too_Long(capacity);  // and no more cutting of a long text
    }

    // In Mg(Al(OH)2)3 the groups open at entries 1 and 2, counted from 0. Closing the inner one
    // sets closed to 2, and the multiplier 2 makes O and H 2 each; closing the outer one sets
    // closed to 1, and 3 then gives Al 3, O 6 and H 6.
    std::vector<std::size_t> open;     // first entry of each group still open
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t closed = none;         // first entry of the group just closed
    for (const Piece& p : pieces) {
        const std::string_view t = text::Trimmed(p.text);
        std::size_t run = 0;
        while (run < t.size() && Is_Amount_Character(t[run])) ++run;
        if (run > 0) {
            // A number opening a piece is a multiplier and needs a group closed just before it, so
            // "2H2O" is refused.
            if (closed == none) return Refuse("Amount without an element in chemical formula: ", t.substr(0, run));
            float m = 1.0f;
            if (!Read_Amount(t.substr(0, run), m)) return false;
            // No entry has been added since the group closed, so everything from closed to the end
            // belongs to it, nested groups included.
            for (std::size_t j = closed; j < out.size(); ++j) {
                out[j].amount *= m;
                if (!std::isfinite(out[j].amount)) return Refuse("Amount out of range in chemical formula: ", t.substr(0, run));
            }
        }
        // Forgotten before the rest of the piece is read: a multiplier counts only directly after
        // its parenthesis. In "2SO4" the 2 is used up above and "SO4" goes on as new entries.
        closed = none;
        if (!Parse_Group(t.substr(run), capacity, out)) return false;
        if (p.end == '(') {
            open.push_back(out.size());
        } else if (p.end == ')') {
            if (open.empty()) return Refuse("Unbalanced parentheses in chemical formula");
            closed = open.back();
            open.pop_back();
        }
    }
    if (!open.empty()) return Refuse("Unbalanced parentheses in chemical formula");
    return true;
}

}  // namespace

void Parse_Chemical_Formula(std::string_view formula, std::span<std::string> symbols, std::span<float> amounts,
                            int* entries, int* distinct)
{
    Clear_Text_Error();
    std::vector<Entry> out;
    if (!Parse_Formula(formula, std::min(symbols.size(), amounts.size()), out)) return;
    Store(out, symbols, amounts);
    if (entries) *entries = static_cast<int>(out.size());
    if (distinct) {
        int n = 0;
        // An entry counts when no earlier one has its symbol: Fe2O3Fe has 3 entries and 2 distinct
        // symbols.
        for (std::size_t j = 0; j < out.size(); ++j)
            if (std::none_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(j),
                             [&](const Entry& e) { return e.symbol == out[j].symbol; }))
                ++n;
        *distinct = n;
    }
}

void Parse_Formula_Group(std::string& group, std::span<std::string> symbols, std::span<float> amounts, int& entries)
{
    Clear_Text_Error();
    std::vector<Entry> out;
    const bool ok = Parse_Group(group, std::min(symbols.size(), amounts.size()), out);
    // Blanked before the result is tested, so a refused group is consumed too; the string keeps
    // its length.
    group.assign(group.size(), ' ');
    if (!ok) return;
    Store(out, symbols, amounts);
    entries = static_cast<int>(out.size());
}

// Sums by species in two parallel vectors, a linear search finding the slot. Two atoms of one
// species with Occ 0.25 and multiplier 8 add 2.0 each and are written as 4.000.
void Calculated_Formula(const halvane::atoms::Atom_List_Type& atoms, int multiplier, std::string& formula)
{
    std::vector<std::string> symbols;
    std::vector<float> amounts;
    for (int i = 0; i < atoms.Num_Atoms; ++i) {
        const halvane::atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        const std::string s = a.Chem_Symbol.str();
        const auto it = std::find(symbols.begin(), symbols.end(), s);
        const float amount = a.Occ * static_cast<float>(multiplier);
        if (it == symbols.end()) {
            symbols.push_back(s);
            amounts.push_back(amount);
        } else {
            amounts[static_cast<std::size_t>(it - symbols.begin())] += amount;
        }
    }
    std::string f;
    for (std::size_t j = 0; j < symbols.size(); ++j)
        f += std::string(text::Trimmed(symbols[j])) +
             std::string(text::Trimmed(text::Adjust_Left(halvane::io::Format("(f10.3)", {amounts[j]}))));
    text::Assign(formula, f);
}

void Compound_Densities(const halvane::atoms::Atom_List_Type& atoms, int multiplier, float volume,
                        float& number_density, float& mass_density)
{
    float count = 0.0f, mass = 0.0f;
    for (int i = 0; i < atoms.Num_Atoms; ++i) {
        const halvane::atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        // Reset for each atom, so that no mass carries over from the one before.
        float am = 0.0f;
        halvane::scattering::Get_Atomic_Mass(a.Chem_Symbol.str(), am);
        count += static_cast<float>(multiplier) * a.Occ;
        mass += am * static_cast<float>(multiplier) * a.Occ;
    }
    // volume must not be zero. The factor below turns atomic mass units per cubic angstrom into
    // grams per cubic centimetre: a mass of 100 in a volume of 100 gives 1.66058.
    number_density = count / volume;
    mass_density = 1.66058f * mass / volume;
}

}  // namespace bremtok::pairdist
