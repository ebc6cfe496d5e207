// The atom-site and anisotropic loops of a CIF.
#include "halvane/structure/cif_atoms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/cif_values.h"

namespace halvane::structure_files {

namespace {

// One value(sigma) word; an unreadable word gives 0 and 0, a non-finite one false.
bool Value(const std::string& word, float& v, float& s)
{
    if (strings::Is_Non_Finite_Number(word)) return false;
    std::array<float, 1> vv{}, ss{};
    int n = 0;
    strings::Get_Values_With_Sigma(word, vv, ss, n);
    v = vv[0];
    s = ss[0];
    return true;
}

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

// A numeric value of the atom-site rows as the check read it: the rows are read from these, not
// parsed a second time.
struct Read_Value {
    bool read = false;
    float value = 0.0f, sigma = 0.0f;
};

// The first numeric value of the atom-site rows that reads as no number ("?" and "." stand for
// none), as an error text with its line; blank when every one reads. A damaged word must not
// place an atom at 0. Each value that reads is kept in read (one element per loop value).
std::string Unreadable_Atom_Value(std::span<const Cif_Token> tokens, const Cif_Loop& loop, const std::array<int, 8>& iso,
                                  std::vector<Read_Value>& read)
{
    read.assign(loop.value_count, Read_Value{});
    const std::size_t n = loop.names.size();
    for (std::size_t r = 0; r + n <= loop.value_count; r += n)
        for (int c = X; c <= B_Iso; ++c) {
            if (iso[c] == 0) continue;
            const std::size_t k = r + static_cast<std::size_t>(iso[c] - 1);
            const std::string& word = Loop_Value(tokens, loop, k);
            // A coordinate has no default: "?" places no atom.
            const bool none = word == "?" || word == ".";
            if (none && c >= Occupancy) continue;
            std::array<float, 2> v{}, sv{};
            int count = 0;
            if (!none) strings::Get_Values_With_Sigma(word, v, sv, count);
            const bool ok = !none && !strings::String_Error && count == 1 && Whole_Number_Word(word);
            strings::Clear_String_Error();
            const bool in_range = std::fabs(v[0]) < Atom_Value_Bound && std::fabs(sv[0]) < Atom_Value_Bound;
            if (ok && in_range) {
                read[k] = {true, v[0], sv[0]};
                continue;
            }
            // A number no float holds is refused with its atom once the rows are read.
            if (ok && (!std::isfinite(v[0]) || !std::isfinite(sv[0]))) continue;
            const int line = tokens[loop.first_value + k].line;
            return " Error reading " + loop.names[static_cast<std::size_t>(iso[c] - 1)] + " of atom " +
                   Loop_Value(tokens, loop, r + static_cast<std::size_t>(std::max(iso[Label], 1) - 1)) + " in line " +
                   std::to_string(line) + ": " + word + (ok ? " is out of range" : none ? " gives no value" : "");
        }
    return {};
}

// A loop whose last row is cut short (a file cut in it, a value lost) as an error text with the
// line of that row; blank when its rows are whole. Its atom must not be dropped in silence.
std::string Cut_Row(std::span<const Cif_Token> tokens, const Cif_Loop& loop)
{
    const std::size_t given = loop.after - loop.first_value;
    if (loop.names.empty() || given == loop.value_count) return {};
    const std::size_t first = loop.first_value + loop.value_count;
    return " => Line " + std::to_string(tokens[first].line) + ": the row of " + tokens[first].text + " in the loop of " +
           loop.names[0] + " is cut short: it gives " + std::to_string(given - loop.value_count) + " of its " +
           std::to_string(loop.names.size()) + " values";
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
    std::vector<Read_Value> read;
    if (const std::string bad = Unreadable_Atom_Value(tokens, loop, iso, read); !bad.empty())
        return Set_Structure_File_Error(bad);

    // The atoms are built in place, their room made at once.
    std::vector<atoms::Atom_Type> work;
    if (!loop.names.empty()) work.reserve(loop.value_count / loop.names.size());
    std::string not_finite;  // the label of the first atom with a value no float holds, and the value
    const auto take = [&](const std::string& word, float& v, float& s, const std::string& label) {
        if (!Value(word, v, s) && not_finite.empty()) not_finite = label + ": a value of its CIF row is not a finite number: " + word;
    };
    // A value the check read is taken as read: one word that reads alone gives one value with
    // either capacity, and Value would leave the string error clear.
    std::size_t row_start = 0;
    std::vector<std::size_t> without_biso;  // the atoms whose row gives neither U nor B
    const auto take_read = [&](int c, float& v, float& s, const std::string& label) {
        const std::size_t k = row_start + static_cast<std::size_t>(c - 1);
        const std::string& word = Loop_Value(tokens, loop, k);
        if (!read[k].read || strings::Is_Non_Finite_Number(word)) return take(word, v, s, label);
        strings::Clear_String_Error();
        v = read[k].value;
        s = read[k].sigma;
    };
    For_Each_Row(tokens, loop, [&](const auto& row) {
        atoms::Atom_Type& a = work.emplace_back();
        a.Label = row(iso[Label]);
        if (iso[Type] > 0) {
            const std::string& type = row(iso[Type]);
            a.Sfac_Symbol = type.substr(0, std::min<std::size_t>(4, type.size()));
            a.Chem_Symbol = Chemical_Symbol_Of(type);
        } else {
            a.Chem_Symbol = Chemical_Symbol_Of(row(iso[Label]));
            a.Sfac_Symbol = a.Chem_Symbol.str();
        }
        const std::string& label = row(iso[Label]);
        for (int k = 0; k < 3; ++k) take_read(iso[X + k], a.X[k], a.X_Std[k], label);
        a.Occ = 1.0f;
        a.Occ_Std = 0.0f;
        // "?" and "." give no occupancy: the site is full, as without the column.
        if (iso[Occupancy] > 0 && row(iso[Occupancy]) != "?" && row(iso[Occupancy]) != ".")
            take_read(iso[Occupancy], a.Occ, a.Occ_Std, label);
        float v = 0.0f, s = 0.0f;
        const auto none = [&](int c) { return iso[c] == 0 || row(iso[c]) == "?" || row(iso[c]) == "."; };
        if (none(U_Iso) && none(B_Iso)) {
            without_biso.push_back(work.size() - 1);
        } else if (!none(U_Iso)) {
            take_read(iso[U_Iso], v, s, label);
            a.U_Equiv = v;
            a.Biso = Eight_Pi2 * v;
            a.Biso_Std = Eight_Pi2 * s;
        } else {
            take_read(iso[B_Iso], v, s, label);
            a.U_Equiv = v / Eight_Pi2;
            a.Biso = v;
            a.Biso_Std = s;
        }
        a.U_Kind = "u_ij";
        row_start += loop.names.size();
    });
    i = loop.after < tokens.size() ? tokens[loop.after].line : std::max(i, std::min(n, static_cast<int>(lines.size())) + 1);

    Cif_Loop an;
    if (Atom_Loop(tokens, "_atom_site_aniso_label", an)) {
        static constexpr std::array<std::string_view, 7> names = {
            "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22", "_atom_site_aniso_U_33",
            "_atom_site_aniso_U_12",  "_atom_site_aniso_U_13", "_atom_site_aniso_U_23"};
        const std::array<int, 7> c = Columns(an, names);
        if (const std::string cut = Cut_Row(tokens, an); !cut.empty()) return Set_Structure_File_Error(cut);
        if (std::all_of(c.begin(), c.end(), [](int k) { return k > 0; })) {
            // A tensor component that is no number would be taken as 0.
            const std::size_t n = an.names.size();
            for (std::size_t r = 0; r + n <= an.value_count; r += n)
                for (int k = U11; k <= U23; ++k) {
                    const std::size_t at = r + static_cast<std::size_t>(c[k] - 1);
                    const std::string& word = Loop_Value(tokens, an, at);
                    const bool number = Whole_Number_Word(word);
                    if (strings::Is_Non_Finite_Number(word) ||
                        (number && std::fabs(std::strtod(word.c_str(), nullptr)) < Atom_Value_Bound))
                        continue;
                    return Set_Structure_File_Error(
                        " Error reading " + an.names[static_cast<std::size_t>(c[k] - 1)] + " of atom " +
                        Loop_Value(tokens, an, r + static_cast<std::size_t>(c[A_Label] - 1)) + " in line " +
                        std::to_string(tokens[an.first_value + at].line) + ": " + word +
                        (number ? " is out of range" : ""));
                }
            // Each label's first atom, found once: a search per row made large files quadratic.
            // Labels compare without their trailing blanks.
            const auto key = [](const std::string& label) { return label.substr(0, label.find_last_not_of(' ') + 1); };
            std::unordered_map<std::string, std::size_t> first_with;
            first_with.reserve(work.size());
            for (std::size_t k = 0; k < work.size(); ++k) first_with.try_emplace(key(work[k].Label.value), k);
            For_Each_Row(tokens, an, [&](const auto& row) {
                const text::Fixed_Text<20> label = row(c[A_Label]);
                const auto found = first_with.find(key(label.value));
                if (found == first_with.end()) return;
                atoms::Atom_Type* const atom = &work[found->second];
                for (int k = 0; k < 6; ++k) take(row(c[U11 + k]), atom->U[k], atom->U_Std[k], row(c[A_Label]));
                atom->Thermal_Kind = "aniso";
                atom->Biso = 0.0f;
                atom->Biso_Std = 0.0f;
            });
        }
    }

    if (!not_finite.empty())
        return Set_Structure_File_Error(" => Atom " + not_finite);
    for (const std::size_t k : without_biso)
        if (work[k].Thermal_Kind != "aniso") Atoms_Without_Biso.push_back(std::string(work[k].Label.trimmed()));
    n_atoms = static_cast<int>(work.size());
    atoms.Num_Atoms = n_atoms;
    atoms.Atoms = std::move(work);
}

}  // namespace halvane::structure_files
