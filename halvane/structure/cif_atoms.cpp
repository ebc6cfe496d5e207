// The atom-site and anisotropic loops of a CIF.
#include "halvane/structure/cif_atoms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/cif_values.h"

namespace halvane::structure_files {

namespace {

// The first loop from token 0 on whose names hold `name`; its rows are the atoms' records, read
// from the tokens (Loop_Value) without a copy.
bool Atom_Loop(std::span<const Cif_Token> tokens, std::string_view name, Cif_Loop& loop)
{
    for (std::size_t from = 0; Find_Cif_Loop(tokens, name, loop, from, false); from = loop.tag + 1)
        if (loop.looped) return true;
    return false;
}

// Value k (row after row) of such a loop.
const std::string& Loop_Value(std::span<const Cif_Token> tokens, const Cif_Loop& loop, std::size_t k)
{
    return tokens[loop.first_value + k].text;
}

// Column numbers (1-based, 0 when absent) of the names, in table order.
template <std::size_t N>
std::array<int, N> Columns(const Cif_Loop& loop, const std::array<std::string_view, N>& names)
{
    std::array<int, N> column{};
    for (std::size_t k = 0; k < N; ++k) {
        const auto at = std::find(loop.names.begin(), loop.names.end(), strings::L_Case(names[k]));
        if (at != loop.names.end()) column[k] = static_cast<int>(at - loop.names.begin()) + 1;
    }
    return column;
}

// take(row) for every row of the loop; row(c) is the value of column c (1-based), blank for 0.
template <class Take>
void For_Each_Row(std::span<const Cif_Token> tokens, const Cif_Loop& loop, Take&& take)
{
    static const std::string none;
    const std::size_t n = loop.names.size();
    for (std::size_t r = 0; r + n <= loop.value_count; r += n) {
        const auto row = [&](int c) -> const std::string& {
            return c >= 1 ? Loop_Value(tokens, loop, r + static_cast<std::size_t>(c - 1)) : none;
        };
        take(row);
    }
}

enum Iso_Column { Label, Type, X, Y, Z, Occupancy, U_Iso, B_Iso };
enum Aniso_Column { A_Label, U11, U22, U33, U12, U13, U23 };

// No coordinate, occupancy or displacement reaches it: a larger value is a damaged one.
constexpr reading::Range Atom_Range{-Atom_Value_Bound, Atom_Value_Bound, "of size below 10^6"};

// A value of an atom loop read through the reading layer: "" and the value, or the refusal naming
// the file, the line, the item with its atom and the word as written. "?" gives no value (refused
// where the value is needed); "." reads as 0 where the format reads it so (coordinates and U_ij,
// zero_dot), else gives no value too. none: the row leaves the value out ("?" or ".").
std::string Atom_Value(const Cif_Token& t, std::string_view item, std::string_view label, bool zero_dot, bool needed,
                       float& value, float& sigma, bool& none)
{
    none = false;
    const std::string& word = t.text;
    // The item's name for a refusal is made only for a value that fails: building it for every
    // value cost as much as reading the value.
    const auto refused = [&](std::string_view why) {
        const std::string name = std::string(item) + " of atom " + std::string(label);
        return " Error reading " + name + " => " + reading::Refusal({Structure_File_Name, t.line, {}}, 0, name, word, why);
    };
    if (t.bare && word.size() == 1 && (word[0] == '?' || word[0] == '.')) {
        if (word[0] == '.' && zero_dot) {
            value = sigma = 0.0f;
            return {};
        }
        none = true;
        if (!needed) return {};
        return refused("gives no value");
    }
    double v = 0, sd = 0;
    if (const std::string why = reading::Number_Sigma_Problem(word, v, sd, Atom_Range); !why.empty()) return refused(why);
    if (!(std::fabs(sd) < Atom_Value_Bound)) return refused("has a deviation of size 10^6 or more");
    value = static_cast<float>(v);
    sigma = static_cast<float>(sd);
    return {};
}

// A loop whose last row is cut short (a file cut in it, a value lost) as an error text with the
// line of that row; blank when its rows are whole. Its atom must not be dropped in silence.
std::string Cut_Row(std::span<const Cif_Token> tokens, const Cif_Loop& loop)
{
    const std::size_t given = loop.after - loop.first_value;
    if (loop.names.empty() || given == loop.value_count) return {};
    const std::size_t first = loop.first_value + loop.value_count;
    const std::size_t got = given - loop.value_count;
    std::string row;
    for (std::size_t t = first; t < loop.after; ++t) row += (row.empty() ? "" : " ") + tokens[t].text;
    return " => Line " + std::to_string(tokens[first].line) + ": the row of " + tokens[first].text + " in the loop of " +
           loop.names[0] + " is cut short: it gives " + std::to_string(got) + " of its " + std::to_string(loop.names.size()) +
           " values => " +
           reading::Missing_Item_Refusal({Structure_File_Name, tokens[first].line, row}, static_cast<int>(got) + 1, loop.names[got]);
}

}  // namespace

void Get_Cif_Atoms(std::span<const std::string> lines, int& i, int n, int& n_atoms, atoms::Atom_List_Type& atoms)
{
    Get_Cif_Atoms(Cif_Tokens(lines, i, n), lines, i, n, n_atoms, atoms);
}

void Get_Cif_Atoms(std::span<const Cif_Token> tokens, std::span<const std::string> lines, int& i, int n, int& n_atoms,
                   atoms::Atom_List_Type& atoms)
{
    atoms = atoms::Atom_List_Type{};
    n_atoms = 0;

    Cif_Loop loop;
    std::array<int, 8> iso{};
    if (Atom_Loop(tokens, "_atom_site_fract_x", loop)) {
        static constexpr std::array<std::string_view, 8> names = {
            "_atom_site_label",   "_atom_site_type_symbol", "_atom_site_fract_x",        "_atom_site_fract_y",
            "_atom_site_fract_z", "_atom_site_occupancy",   "_atom_site_U_iso_or_equiv", "_atom_site_B_iso_or_equiv"};
        iso = Columns(loop, names);
    }
    if (iso[X] == 0 || iso[Y] == 0 || iso[Z] == 0) return Set_Structure_File_Error(" Error reading atoms");
    if (!loop.names.empty() && Atom_Count_Refused(static_cast<long long>(loop.value_count / loop.names.size()))) return;
    if (const std::string cut = Cut_Row(tokens, loop); !cut.empty()) return Set_Structure_File_Error(cut);
    if (loop.value_count == 0) {
        const int line = tokens[loop.first_value - 1].line;
        return Set_Structure_File_Error(" => Line " + std::to_string(line) + ": the loop of " + loop.names[0] +
                                        " ends with its names: it gives no atom");
    }
    // The atoms are built in place, their room made at once; each value is read once.
    std::vector<atoms::Atom_Type> work;
    if (!loop.names.empty()) work.reserve(loop.value_count / loop.names.size());
    std::vector<std::size_t> without_biso;  // the atoms whose row gives neither U nor B
    const std::size_t width = loop.names.size();
    for (std::size_t row = 0; row + width <= loop.value_count; row += width) {
        const auto token = [&](int c) -> const Cif_Token& { return tokens[loop.first_value + row + static_cast<std::size_t>(c - 1)]; };
        static const std::string no_label;
        const std::string& label = iso[Label] > 0 ? token(iso[Label]).text : no_label;
        const reading::Record r{Structure_File_Name, token(iso[X]).line, {}};
        if (iso[Label] > 0)
            if (std::string long_label = reading::Name_Problem(r, "label", label, 20); !long_label.empty())
                return Set_Structure_File_Error(" Error reading atoms => " + long_label);
        atoms::Atom_Type& a = work.emplace_back();
        if (iso[Label] > 0) a.Label = label;
        if (iso[Type] > 0) {
            const std::string& type = token(iso[Type]).text;
            a.Sfac_Symbol = type.substr(0, std::min<std::size_t>(4, type.size()));
            a.Chem_Symbol = Chemical_Symbol_Of(type);
        } else {
            a.Chem_Symbol = Chemical_Symbol_Of(label);
            a.Sfac_Symbol = a.Chem_Symbol.str();
        }
        bool none = false;
        for (int k = 0; k < 3; ++k)
            if (std::string bad = Atom_Value(token(iso[X + k]), loop.names[static_cast<std::size_t>(iso[X + k] - 1)], label, true,
                                             true, a.X[k], a.X_Std[k], none);
                !bad.empty())
                return Set_Structure_File_Error(bad);
        // "?" and "." give no occupancy: the site is full, as without the column.
        a.Occ = 1.0f;
        a.Occ_Std = 0.0f;
        if (iso[Occupancy] > 0) {
            float v = 0.0f, sd = 0.0f;
            if (std::string bad = Atom_Value(token(iso[Occupancy]), "_atom_site_occupancy", label, false, false, v, sd, none);
                !bad.empty())
                return Set_Structure_File_Error(bad);
            if (!none) {
                a.Occ = v;
                a.Occ_Std = sd;
            }
        }
        // The U column wins over the B column; neither given (no column, "?" or "."): no Biso.
        bool given = false;
        for (const int c : {U_Iso, B_Iso}) {
            if (iso[c] == 0 || given) continue;
            float v = 0.0f, sd = 0.0f;
            if (std::string bad = Atom_Value(token(iso[c]), loop.names[static_cast<std::size_t>(iso[c] - 1)], label, false, false, v,
                                             sd, none);
                !bad.empty())
                return Set_Structure_File_Error(bad);
            if (none) continue;
            given = true;
            const float to_b = c == U_Iso ? Eight_Pi2 : 1.0f;
            a.U_Equiv = v * to_b / Eight_Pi2;
            a.Biso = v * to_b;
            a.Biso_Std = sd * to_b;
        }
        if (!given) without_biso.push_back(work.size() - 1);
        a.U_Kind = "u_ij";
    }
    i = loop.after < tokens.size() ? tokens[loop.after].line : std::max(i, std::min(n, static_cast<int>(lines.size())) + 1);

    Cif_Loop an;
    if (Atom_Loop(tokens, "_atom_site_aniso_label", an)) {
        static constexpr std::array<std::string_view, 7> names = {
            "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22", "_atom_site_aniso_U_33",
            "_atom_site_aniso_U_12",  "_atom_site_aniso_U_13", "_atom_site_aniso_U_23"};
        const std::array<int, 7> c = Columns(an, names);
        if (const std::string cut = Cut_Row(tokens, an); !cut.empty()) return Set_Structure_File_Error(cut);
        if (std::all_of(c.begin(), c.end(), [](int k) { return k > 0; })) {
            // Each label's first atom, found once: a search per row made large files quadratic.
            // Labels compare without their trailing blanks.
            const auto key = [](const std::string& label) { return label.substr(0, label.find_last_not_of(' ') + 1); };
            std::unordered_map<std::string, std::size_t> first_with;
            first_with.reserve(work.size());
            for (std::size_t k = 0; k < work.size(); ++k) first_with.try_emplace(key(work[k].Label.value), k);
            const std::size_t n = an.names.size();
            for (std::size_t row = 0; row + n <= an.value_count; row += n) {
                const auto token = [&](int col) -> const Cif_Token& { return tokens[an.first_value + row + static_cast<std::size_t>(col - 1)]; };
                const std::string& label = token(c[A_Label]).text;
                atoms::Tensor6_SP u{}, us{};
                for (int k = U11; k <= U23; ++k) {
                    bool none = false;
                    // A tensor component that is no number is never taken as 0; "." is 0.
                    if (std::string bad = Atom_Value(token(c[k]), an.names[static_cast<std::size_t>(c[k] - 1)], label, true, true,
                                                     u[static_cast<std::size_t>(k - 1)], us[static_cast<std::size_t>(k - 1)], none);
                        !bad.empty())
                        return Set_Structure_File_Error(bad);
                }
                const text::Fixed_Text<20> fixed = label;
                const auto found = first_with.find(key(fixed.value));
                if (found == first_with.end()) continue;
                atoms::Atom_Type& atom = work[found->second];
                atom.U = u;
                atom.U_Std = us;
                atom.Thermal_Kind = "aniso";
                atom.Biso = 0.0f;
                atom.Biso_Std = 0.0f;
            }
        }
    }

    for (const std::size_t k : without_biso)
        if (work[k].Thermal_Kind != "aniso") Atoms_Without_Biso.push_back(std::string(work[k].Label.trimmed()));
    n_atoms = static_cast<int>(work.size());
    atoms.Num_Atoms = n_atoms;
    atoms.Atoms = std::move(work);
}

}  // namespace halvane::structure_files
