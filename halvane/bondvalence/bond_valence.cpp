// Bond-valence configuration, species list, d0/B0 pair set-up and the bond-valence-sum report.
#include "halvane/bondvalence/bond_valence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/bondvalence/atomic_properties.h"
#include "halvane/bondvalence/bv_tables.h"
#include "halvane/crystal/elements.h"
#include "halvane/structure/coordination.h"

namespace halvane::bond_valence {

namespace {

// Turns atoms with charges and a coordination list into bond-valence sums and global instability
// indices, written as a report. Set_Species_List must run first, then Set_BV_Parameter_Tables,
// then Calc_BVS, which takes its distances from geometry::Coordination_Info. Species are numbered
// from 1, cations before anions, and the shared Pair_ arrays are indexed by those numbers in
// either order. Set_BVEL_Parameter_Tables fills the energy-landscape arrays instead, but replaces
// Pair_Ref as well. Failures are left in BV_Error_Flag and BV_Error_Text rather than returned, so
// a caller tests the flag after each step.
constexpr std::array<float, Num_Anions> Anion_Radii{1.40f, 1.19f, 1.67f, 1.95f, 2.16f, 1.84f, 1.98f,
                                                   2.21f, 1.71f, 2.12f, 2.22f, 2.08f, 1.35f, 1.80f};

void Fail(std::string_view text) { Set_Error(BV_Error_Flag, BV_Error_Text, text); }

// Rounds halves away from zero.
int Formal_Charge(float q) { return static_cast<int>(std::lround(q)); }

// The digits of a deviation (scaled, with its half added) for an integer field: truncated; one
// that is no number or lies past every field shows as the field's stars.
int Deviation_Digits(float x) { return std::fabs(x) < 1.0e9f ? static_cast<int>(x) : 1000000000; }

// Builds the four-character key that the species list and the table searches share: upper-case
// symbol, sign, digits, blanks. Fe with charge 3 gives "FE+3" and O with -2 gives "O-2 "; without
// the padding, one-letter elements would not compare equal to the table keys.
std::string Species_Symbol(const atoms::Atom_Type& a, int q)
{
    std::string s = strings::U_Case(a.Chem_Symbol.trimmed());
    s += (q > 0 ? "+" : "-") + std::to_string(std::abs(q));
    s.resize(4, ' ');
    return s;
}

// Returns a number counted from 1, the form kept in Ind[0] and used to index the Pair_ arrays; 0
// means the key is not listed. Vectors such as Species and Radius need this number less one.
int Species_Index(const Bond_Valence_Config_Type& c, std::string_view key)
{
    for (int j = 0; j < c.Num_Species; ++j)
        if (c.Species[j] == key) return j + 1;
    return 0;
}

// Writes both (i, a) and (a, i), so that Calc_BVS can look a pair up with the central atom first,
// whether that atom is the cation or the anion.
void Store_Pair(int i, int a, float d0, float b0, int ref)
{
    Pair_D0(i, a) = Pair_D0(a, i) = d0;
    Pair_B0(i, a) = Pair_B0(a, i) = b0;
    Pair_Ref(i, a) = Pair_Ref(a, i) = ref;
}

// The label in a listing's column of four, never cut: Tisi1 and Tisi2 would read as one atom.
std::string Label4(const atoms::Atom_Type& a)
{
    std::string label(a.Label.trimmed());
    if (label.size() < 4) label.resize(4, ' ');
    return label;
}

std::string_view Reference_Text(int ref)
{
    // A reference number outside the table falls back to row 0, the same row that pairs from user
    // lines carry, so the report cannot index past the rows.
    if (ref < 0 || ref >= Num_BV_References) ref = 0;
    return data::BV_Reference_Rows[ref];
}

}  // namespace

void Clear_Bond_Valence_Error() { Clear_Error(BV_Error_Flag, BV_Error_Text); }

// Resets the counts, puts the tolerance back to 20 percent and reinitialises the atoms, so atom
// data must be filled in after this call.
void Allocate_Bond_Valence_Config(int num_atoms, Bond_Valence_Config_Type& config)
{
    config.Num_Atoms = std::max(num_atoms, 0);
    config.Num_Species = config.Num_Anions = config.Num_Cations = 0;
    config.Total_Atoms = 0.0f;
    config.Tolerance = 20.0f;
    // Atoms is sized here only when it is empty; a configuration already holding atoms keeps its
    // length, and Deallocate_Bond_Valence_Config has to run before another size takes effect.
    if (config.Atoms.empty()) config.Atoms.resize(config.Num_Atoms);
    for (int i = 0; i < config.Num_Atoms && i < static_cast<int>(config.Atoms.size()); ++i)
        atoms::Init_Atom(config.Atoms[i]);
}

void Deallocate_Bond_Valence_Config(Bond_Valence_Config_Type& config)
{
    config.Atoms.clear();
    // clear() alone keeps the capacity; shrink_to_fit asks the vector to give the memory back.
    config.Atoms.shrink_to_fit();
    config.Num_Atoms = config.Num_Species = config.Num_Anions = config.Num_Cations = 0;
}

// Works in an order that matters: site occupations, then the charge checks and the sorted species
// list, then one radius per species, and last the species number of each atom. A charge failure
// returns before the list is replaced, so the earlier species and radii stay.
void Set_Species_List(Bond_Valence_Config_Type& config, const Species_Options& options)
{
    if (config.Num_Atoms == 0) return;
    if (options.tolerance) config.Tolerance = *options.tolerance;
    auto& at = config.Atoms;
    const int n = config.Num_Atoms;
    // The control-file convention (site occupation times Mult / G) back to site occupations,
    // atom by atom: scaling them all by the first atom's made every sum depend on which atom
    // came first.
    config.Total_Atoms = 0.0f;
    for (int i = 0; i < n; ++i) {
        auto& a = at[i];
        // With a general multiplicity of 8, a site of Mult 4 and Occ 0.5, g is 8/4 = 2 and the
        // site occupation becomes 1.0; its deviation scales alike. A Mult of 0 would divide by
        // zero, so such an atom keeps Occ as it stands.
        if (options.multiplicity && a.Mult != 0) {
            const float g = static_cast<float>(*options.multiplicity) / static_cast<float>(a.Mult);
            a.Free_Vars[0] = a.Occ * g;
            a.Free_Vars[1] = a.Occ_Std * g;
        } else {
            a.Free_Vars[0] = a.Occ;
            a.Free_Vars[1] = a.Occ_Std;
        }
        // Adds the atoms this site puts into the cell, multiplicity times occupation: 4 x 1.0 = 4
        // in that case. Calc_BVS divides its normalised indices by this total.
        config.Total_Atoms += static_cast<float>(a.Mult) * a.Free_Vars[0];
    }
    // The table's radii are used only when covalent radii are asked for too; the table option
    // alone still fills the table but leaves the radii ionic.
    const bool from_table = options.covalent && options.table;
    if (options.table && !Atomic_Properties_Table) Set_Atomic_Properties_Table();
    std::vector<std::string> cations, anions;
    for (int i = 0; i < n; ++i) {
        const int q = Formal_Charge(at[i].Charge);
        // A charge that rounds to 0, such as 0.4, belongs to neither the cations nor the anions,
        // and a valence sum would have nothing to be compared with.
        if (q == 0) {
            Fail(" The Atom " + at[i].Label.str() + "has not charge");
            return;
        }
        // The key has four characters, and the radius look-ups below read the charge from the
        // single character after the sign; a charge of 10 would be cut or read as 1.
        if (std::abs(q) > 9) {
            Fail(" The Atom " + at[i].Label.str() + "has a charge beyond one digit");
            return;
        }
        // Once the two lists together hold Max_Species entries no further species is added, but
        // the charge checks above still run for the remaining atoms.
        if (static_cast<int>(cations.size() + anions.size()) >= Max_Species) continue;
        auto& list = q < 0 ? anions : cations;
        std::string s = Species_Symbol(at[i], q);
        if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    }
    // Each list is sorted before they are joined, so the numbering does not depend on the order of
    // the atoms.
    mathgen::Sort_Strings(cations);
    mathgen::Sort_Strings(anions);
    config.Num_Cations = static_cast<int>(cations.size());
    config.Num_Anions = static_cast<int>(anions.size());
    config.Num_Species = config.Num_Cations + config.Num_Anions;
    config.Species = cations;
    // Puts the anions after the cations. Numbers 1 to Num_Cations are therefore cations and the
    // rest anions, which the loops over pairs, User_Pair and the min/max look-ups in Calc_BVS rely
    // on.
    config.Species.insert(config.Species.end(), anions.begin(), anions.end());
    config.Radius.assign(config.Num_Species, 0.0f);
    for (int j = 0; j < config.Num_Cations; ++j) {
        const std::string& s = config.Species[j];
        const auto sign = s.find('+');
        const std::string symbol = s.substr(0, sign);
        float r = 0.0f;
        if (from_table)
            r = Get_Species_Radius(s);
        else if (options.covalent)
            scattering::Get_Covalent_Radius(symbol, r);
        else
            scattering::Get_Ionic_Radius(symbol, s[sign + 1] - '0', r);
        // A radius below 0.01 counts as not found and becomes 0.8, because a zero radius would
        // shrink the distance limit in Calc_BVS and drop real bonds.
        config.Radius[j] = r < 0.01f ? 0.8f : r;
    }
    for (int j = config.Num_Cations; j < config.Num_Species; ++j) {
        // Find_Anion gives a position from 1 in the anion list, or 0 when the anion is not on it.
        const int k = Find_Anion(config.Species[j]);
        if (k == 0) {
            // An anion off the list takes its element's radius, so that its bonds are found.
            const std::string& s = config.Species[j];
            const auto sign = s.find('-');
            const std::string symbol = s.substr(0, sign);
            float r = 0.0f;
            // Subtracting the digit from '0' gives the negative charge: for "O-2 " the character
            // '2' yields -2. The covalent radius on the next line steps in when no ionic one was
            // found or covalent radii were requested.
            if (!options.covalent) scattering::Get_Ionic_Radius(symbol, '0' - s[sign + 1], r);
            if (r < 0.01f) scattering::Get_Covalent_Radius(symbol, r);
            config.Radius[j] = r;
            continue;
        }
        // Anion_Radii is read by the position Find_Anion returned, so its order has to follow the
        // anion list. This value stays unless covalent radii are requested.
        float r = Anion_Radii[k - 1];
        if (from_table)
            r = Get_Species_Radius(config.Species[j]);
        else if (options.covalent)
            scattering::Get_Covalent_Radius(config.Species[j].substr(0, 2), r);
        config.Radius[j] = r;
    }
    // Has to come after the sort and the join, since the numbers are final only then. The key is
    // built exactly as it was for the list, so equal species get the same number.
    for (auto& a : at) {
        const int k = Species_Index(config, Species_Symbol(a, Formal_Charge(a.Charge)));
        if (k > 0) a.Ind[0] = k;
    }
}

// Looks up a full four-character key, blanks included: "O-2" without its blank gives the default.
// The default of 1.0 also covers an absent table, an unknown species and a row whose radius is
// below 0.01.
float Get_Species_Radius(std::string_view species)
{
    if (!Atomic_Properties_Table || species.size() != 4) return 1.0f;
    for (const auto& r : *Atomic_Properties_Table)
        if (std::string_view(r.Species, 4) == species) return r.Radius < 0.01f ? 1.0f : r.Radius;
    return 1.0f;
}

void Get_Bond_Valence(float d0, float b0, float d, float sigma_d, float& s, float& sigma_s)
{
    s = std::exp((d0 - d) / b0);
    sigma_s = s * sigma_d / b0;
}

namespace {

// At most max_words blank-separated words of a user line, each whole.
std::vector<std::string> User_Words(const std::string& line, std::size_t max_words)
{
    std::vector<std::string> w;
    std::size_t p = 0;
    while (w.size() < max_words) {
        // After the last word p is npos, and a search from there finds nothing, which ends the
        // loop. A blank line therefore gives an empty list, which the callers skip.
        p = line.find_first_not_of(" \t", p);
        if (p == std::string::npos) break;
        const auto e = line.find_first_of(" \t", p);
        w.push_back(line.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e;
    }
    return w;
}

// A user line's number through the reading layer: "" when the word is one whole number, else why.
std::string Real_Problem(const std::string& word, float& x) { return reading::Number_Problem(word, x); }

// Species numbers of the first two words (last equal species wins) ordered lo <= hi, or the
// failure message.
bool User_Pair(const Bond_Valence_Config_Type& config, const std::vector<std::string>& w, int& lo, int& hi)
{
    int k1 = 0, k2 = 0;
    // Brings the user's word to the form of the species keys: "o-2" becomes "O-2 ". Characters
    // past the fourth are dropped before the comparison.
    std::string key = strings::U_Case(w[0].substr(0, 4));
    std::string key2 = strings::U_Case(w[1].substr(0, 4));
    key.resize(4, ' ');
    key2.resize(4, ' ');
    for (int j = 1; j <= config.Num_Species; ++j) {
        if (config.Species[j - 1] == key) k1 = j;
        if (config.Species[j - 1] == key2) k2 = j;
    }
    if (k1 == 0 || k2 == 0) {
        Fail("The given Cation or Anion cannot be found in the atom list");
        return false;
    }
    // Ordering the two numbers lets the user name the cation and the anion either way round, since
    // the lower number is the cation's.
    lo = std::min(k1, k2);
    hi = std::max(k1, k2);
    // When even the lower number lies past the cations, both words name anions and the line has no
    // cation.
    if (lo > config.Num_Cations) {
        Fail("One of the given cations is not found in the atom list");
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Applies the user lines to the pairs for which only applies, or to every pair they name.
void Apply_BV_User_Lines(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines,
                         const std::function<bool(int, int)>& only = {})
{
    // Lines are applied in order, so a later line for the same pair replaces an earlier one. The
    // first bad line sets the error and stops; pairs stored before it keep their new values.
    for (const auto& line : user_lines) {
        // Words whole: a number cut to a width would read as another.
        const auto w = User_Words(line, 5);
        if (w.empty()) continue;
        if (w.size() < 3) return Fail("Cation-Anion D0,b parameters must be provided");
        int lo = 0, hi = 0;
        if (!User_Pair(config, w, lo, hi)) return;
        // The fourth word is optional: "FE+3 O-2 1.759" is taken with B0 0.37. A B0 of 0 is
        // refused below because it divides the exponent in the valence formula.
        float d0 = 0.0f, b0 = 0.37f;
        if (const std::string why = Real_Problem(w[2], d0); !why.empty())
            return Fail("The d0 of a user bond-valence line is not a number: \"" + w[2] + "\" " + why);
        if (w.size() >= 4)
            if (const std::string why = Real_Problem(w[3], b0); !why.empty() || b0 == 0.0f)
                return Fail("The B0 of a user bond-valence line is not a non-zero number: \"" + w[3] + "\" " +
                            (why.empty() ? "is 0" : why));
        // The line is checked in full before this filter, so a faulty line is reported even if its
        // pair would have been left alone. An empty filter accepts every pair; reference 0 marks
        // the values as the user's.
        if (!only || only(lo, hi)) Store_Pair(lo, hi, d0, b0, 0);
    }
}

// Gives names such as "FE+3-O-2" from the padded keys; i and a are species numbers from 1.
std::string Pair_Name(const Bond_Valence_Config_Type& config, int i, int a)
{
    return std::string(text::Trimmed(config.Species[i - 1])) + "-" + std::string(text::Trimmed(config.Species[a - 1]));
}

}  // namespace

void Set_BV_User_Parameters(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines)
{
    Apply_BV_User_Lines(config, user_lines);
}

// Fills D0, B0 and the reference for the cation-anion pairs from the internal tables, with user
// lines for what the tables lack. Without the lacking list a missing entry that no user line can
// cover is an error; with it, the pairs left without values are named there and the call goes on.
// Set_Species_List must have run, as the arrays are sized by Num_Species.
void Set_BV_Parameter_Tables(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines,
                             bool soft, std::vector<std::string>* lacking)
{
    const int n = config.Num_Species;
    if (n == 0) return Fail(" The number of different species is zero, tables cannot be set");
    Pair_D0 = arrays::Array<float, 2>(n, n);
    Pair_B0 = arrays::Array<float, 2>(n, n);
    Pair_Ref = arrays::Array<int, 2>(n, n);
    // B0 is a divisor in the sums, so pairs that nothing fills later must not hold 0 there.
    Pair_B0.fill(0.37f);
    Set_BV_Cation_Table();
    if (soft) Set_SoftBV_Cation_Table();
    for (int i = 1; i <= config.Num_Cations; ++i) {
        const std::string& cation = config.Species[i - 1];
        // A cation is looked for in the soft table first and in the ordinary one when the soft
        // table does not have it, so one run can mix both sources. The rows found count from 1, 0
        // meaning none.
        const int soft_row = soft ? Find_SoftBV_Cation(cation) : 0;
        const int row = soft_row == 0 ? Find_BV_Cation(cation) : 0;
        if (soft_row == 0 && row == 0) {
            if (user_lines.empty()) {
                // With a lacking list the cation is passed over here; the final loop finds its
                // pairs still without a positive d0 and names them.
                if (lacking) continue;
                return Fail(" Cation not found on the internal list: " + cation);
            }
            Set_BV_User_Parameters(config, user_lines);
            if (BV_Error_Flag) return;
            continue;
        }
        for (int a = config.Num_Cations + 1; a <= n; ++a) {
            const int k = Find_Anion(config.Species[a - 1]);
            // An anion off the list is tolerated only when the caller collects the lacking pairs;
            // its pairs then stay open for the user lines below.
            if (k == 0 && lacking) continue;
            if (k == 0) return Fail(" Anion not found on the internal list: " + config.Species[a - 1]);
            if (soft_row > 0) {
                // An untabulated soft pair holds B0 0, which would divide by zero in every
                // sum: it arrives like an untabulated pair of Brown's table.
                const auto& r = (*SoftBV_Cation_Table)[soft_row - 1];
                // A pair without soft values is stored with d0 0, the mark by which the
                // untabulated test below and Calc_BVS recognise a pair without parameters.
                if (r.B0[k - 1] > 0.0f)
                    Store_Pair(i, a, r.D0[k - 1], r.B0[k - 1], r.Ref[k - 1]);
                else
                    Store_Pair(i, a, 0.0f, 0.37f, 0);
            } else {
                const auto& r = (*BV_Cation_Table)[row - 1];
                Store_Pair(i, a, r.D0[k - 1], r.B0[k - 1], r.Ref[k - 1]);
            }
        }
    }
    Free_BV_Cation_Table();
    if (soft) Free_SoftBV_Cation_Table();
    if (!lacking) return;
    // What no table holds the user's lines may give; what they do not give stays without one.
    const auto untabulated = [](int i, int a) { return !(Pair_D0(i, a) > 0.0f); };
    // The filter keeps a user line from replacing a pair that already has a positive d0; here the
    // lines fill gaps only.
    Apply_BV_User_Lines(config, user_lines, untabulated);
    if (BV_Error_Flag) return;
    // Runs after the user lines, so what they supplied is no longer named. Entries are appended,
    // and whatever the caller's list held before stays.
    for (int i = 1; i <= config.Num_Cations; ++i)
        for (int a = config.Num_Cations + 1; a <= n; ++a)
            if (untabulated(i, a)) lacking->push_back(Pair_Name(config, i, a));
}

namespace {

void Store_BVEL_Pair(int i, int a, float nc, float r0, float cutoff, float d0, float rmin, float alpha, int ref)
{
    // Both index orders receive the same seven values, as in Store_Pair, so a reader need not know
    // which species is the cation.
    for (auto [x, y] : {std::pair{i, a}, std::pair{a, i}}) {
        Pair_Avg_Coord(x, y) = nc;
        Pair_R0(x, y) = r0;
        Pair_Cutoff(x, y) = cutoff;
        Pair_Morse_D0(x, y) = d0;
        Pair_Rmin(x, y) = rmin;
        Pair_Alpha(x, y) = alpha;
        Pair_Ref(x, y) = ref;
    }
}

// The pointer leads into the table's own storage and holds until the table is filled anew by
// another allocation or released. A null return means no table, a key not four characters long, or
// no such species.
const Atomic_Properties_Type* Properties_Row(std::string_view key)
{
    if (!Atomic_Properties_Table || key.size() != 4) return nullptr;
    for (const auto& r : *Atomic_Properties_Table)
        if (std::string_view(r.Species, 4) == key) return &r;
    return nullptr;
}

}  // namespace

void Set_BVEL_User_Parameters(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines)
{
    for (const auto& line : user_lines) {
        const auto w = User_Words(line, 9);
        if (w.empty()) continue;
        // Eight words are needed: two species, then six numbers in the order coordination, R0,
        // cutoff, D0, Rmin, alpha. Unlike the bond-valence lines, none of the numbers has a
        // default.
        if (w.size() < 8) return Fail("Cation-Anion {Nc,R0,D0,Rmin,alpha} parameters must be provided");
        int lo = 0, hi = 0;
        if (!User_Pair(config, w, lo, hi)) return;
        float v[6];
        // All six numbers are read before anything is stored, so a bad one leaves its pair
        // untouched.
        for (int k = 0; k < 6; ++k)
            if (const std::string why = Real_Problem(w[2 + k], v[k]); !why.empty())
                return Fail("A value of a user energy-landscape line is not a number: \"" + w[2 + k] + "\" " + why);
        Store_BVEL_Pair(lo, hi, v[0], v[1], v[2], v[3], v[4], v[5], 0);
    }
}

// Fills the energy-landscape arrays in one of two ways: without soft, values are copied from the
// species table, for oxygen only; with soft, they are derived from the soft bond-valence
// parameters and the atomic properties.
void Set_BVEL_Parameter_Tables(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines,
                               bool soft)
{
    const int n = config.Num_Species;
    if (n == 0) return Fail(" The number of different species is zero, tables cannot be set");
    for (auto* t : {&Pair_Avg_Coord, &Pair_R0, &Pair_Cutoff, &Pair_Morse_D0, &Pair_Rmin, &Pair_Alpha})
        *t = arrays::Array<float, 2>(n, n);
    // Pair_Ref is shared with the bond-valence tables, so this call replaces the references that
    // Set_BV_Parameter_Tables stored.
    Pair_Ref = arrays::Array<int, 2>(n, n);
    // Returns true when the caller may go on to the next cation, false when the error is set. The
    // user lines are applied as a whole, not just for the cation that was missing.
    const auto missing_cation = [&](const std::string& cation) {
        if (user_lines.empty()) {
            Fail(" Cation not found on the internal list: " + cation);
            return false;
        }
        Set_BVEL_User_Parameters(config, user_lines);
        return !BV_Error_Flag;
    };
    if (!soft) {
        Set_BVEL_Species_Table();
        for (int i = 1; i <= config.Num_Cations; ++i) {
            const std::string& cation = config.Species[i - 1];
            const int row = Find_BVEL_Species(cation);
            // A row without values has no source: such a cation is treated as absent.
            if (row == 0 || (*BVEL_Species_Table)[row - 1].R0 == 0.0f) {
                if (!missing_cation(cation)) return;
                continue;
            }
            const auto& r = (*BVEL_Species_Table)[row - 1];
            for (int a = config.Num_Cations + 1; a <= n; ++a) {
                // The rows of this table are not kept per anion, so their values are stored for
                // O-2 and any other anion is refused.
                if (config.Species[a - 1] != "O-2 ")
                    return Fail(" Anion not found on the internal list: " + config.Species[a - 1]);
                Store_BVEL_Pair(i, a, r.Avg_Coord, r.R0, r.Cutoff, r.D0, r.Rmin, r.Alpha, r.Ref);
            }
        }
        Free_BVEL_Species_Table();
        return;
    }
    // Both tables must be filled before the loop: the softness, charges and quantum numbers come
    // from one, d0, B0, cutoff and coordination from the other.
    Set_Atomic_Properties_Table();
    Set_SoftBV_Cation_Table();
    for (int i = 1; i <= config.Num_Cations; ++i) {
        const std::string& cation = config.Species[i - 1];
        const int row = Find_SoftBV_Cation(cation);
        const Atomic_Properties_Type* pc = Properties_Row(cation);
        // A cation needs a row in both tables; one found in a single table is handled as missing,
        // since the formulas below draw on both.
        if (row == 0 || pc == nullptr) {
            if (!missing_cation(cation)) return;
            continue;
        }
        const auto& r = (*SoftBV_Cation_Table)[row - 1];
        for (int a = config.Num_Cations + 1; a <= n; ++a) {
            const std::string& anion = config.Species[a - 1];
            const int k = Find_Anion(anion);
            const Atomic_Properties_Type* pa = Properties_Row(anion);
            if (k == 0 || pa == nullptr) return Fail(" Anion not found on the internal list: " + anion);
            const float r0 = r.D0[k - 1], b = r.B0[k - 1];
            float nc = r.Av_Coord[k - 1];
            // A zero softness would make alpha infinite: such a pair has no usable parameters.
            if (r0 + b < 1.0e-5f || b <= 0.0f)
                return Fail(" Bond-Valence parameters not found for pair: " + std::string(text::Trimmed(cation)) +
                            "-" + std::string(Anion_List[k - 1]));
            // A coordination below 0.1 counts as not tabulated and becomes 6; it is the divisor in
            // the logarithm that follows.
            if (nc < 0.1f) nc = 6.0f;
            const float vc = static_cast<float>(pc->Oxidation_State);
            // The softness difference stretches r0, and the logarithm adds length when the charge
            // is spread over more bonds. For charge 1 and coordination 6, log(1/6) is -1.79, so
            // with b 0.4 rmin grows by 0.72.
            const float rmin = (0.9185f + 0.2285f * std::fabs(pc->Softness - pa->Softness)) * r0 - b * std::log(vc / nc);
            const float p = static_cast<float>(std::abs(pc->Oxidation_State * pa->Oxidation_State));
            const float nn = static_cast<float>(pc->Principal_Quantum_Number * pa->Principal_Quantum_Number);
            // Cations of class 0 or 1 use the charge product itself with a factor 2 in the
            // divisor, the others its square root without the factor. At a product of 4 both agree
            // (4/2 = 2); at 2 they give 1 and 1.41.
            const float d0 = pc->Element_Class <= 1 ? 14.4f * p * b * b / (std::sqrt(nn) * 2.0f * rmin)
                                                    : 14.4f * std::sqrt(p) * b * b / (std::sqrt(nn) * rmin);
            // Alpha is stored as 1/b, which the earlier test for b <= 0 keeps finite.
            Store_BVEL_Pair(i, a, nc, r0, r.R_Cutoff[k - 1], d0, rmin, 1.0f / b, r.Ref[k - 1]);
        }
    }
    // The rows that r, pc and pa refer to go with these tables, so the release has to wait until
    // the last pair is stored. A later Set_Species_List refills the properties when it needs them.
    Free_SoftBV_Cation_Table();
    Free_Atomic_Properties_Table();
}

// Prints the pair parameters, then for each atom its bonds, sum and deviations, and last the
// global indices; the same results stay in BVS_Last. The species list, radii, pair arrays and
// coordination list must already be set for this configuration.
void Calc_BVS(Bond_Valence_Config_Type& config, int lun, const BVS_Options& options)
{
    using io::Write_Formatted;
    using io::Write_Record;
    Clear_Bond_Valence_Error();
    // Drops the previous run's results. Atoms that get no sum below keep the default entry made
    // here, so the vector still lines up with the atom numbers.
    BVS_Last = BVS_Result{};
    BVS_Last.atoms.resize(config.Num_Atoms);
    // The tolerance is a percentage: 20 gives 0.2. Zero, negative and tiny values fall back to 0.2
    // as well, so the tolerance cannot be switched off by setting 0.
    float t = config.Tolerance / 100.0f;
    if (t <= 0.001f) t = 0.2f;
    const std::string dashes = "  ------------------------------------------------";
    Write_Record(lun, "");
    Write_Record(lun, dashes);
    Write_Record(lun, "  {--- BOND-VALENCE AND POLYHEDRA DISTORTIONS ---}");
    Write_Record(lun, dashes);
    Write_Record(lun, "");
    Write_Record(lun, " Bond-Valence parameters (d0,B0) for Zachariasen formula:  s= exp{(d0-d)/B0}");
    if (options.num_user_lines) {
        Write_Record(lun, "   (read from external conditions)");
        if (!options.user_lines.empty()) {
            // The number of lines is clamped to between 0 and what the span holds, because
            // first(n) must not go past its end.
            const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(*options.num_user_lines, 0)),
                                                 options.user_lines.size());
            Set_BV_User_Parameters(config, options.user_lines.first(n));
        }
    } else {
        Write_Record(lun, "   (data read from internal table)");
    }
    Write_Record(lun, "");
    // A pair lacks parameters when its d0 is not positive, and this is honoured only if
    // skip_lacking_pairs is set. Otherwise the pair enters the sums with what is stored: d0 0 and
    // B0 0.37 give 0.0045 at 2.0 angstrom.
    const auto lacks = [&](int i, int a) { return options.skip_lacking_pairs && !(Pair_D0(i, a) > 0.0f); };
    for (int i = 1; i <= config.Num_Cations; ++i)
        for (int a = config.Num_Cations + 1; a <= config.Num_Species; ++a) {
            if (lacks(i, a))
                Write_Formatted(lun, "(a,i3,a,a4,a,i3,a,a4,a)",
                                {"   Type", i, ": ", config.Species[i - 1], " with type", a, ": ",
                                 config.Species[a - 1], " => No bond-valence parameters for this pair"});
            else
                Write_Formatted(lun, "(a,i3,a,a4,a,i3,a,a4,a,f6.3,a,f6.3,a,a)",
                                {"   Type", i, ": ", config.Species[i - 1], " with type", a, ": ",
                                 config.Species[a - 1], " d0=", Pair_D0(i, a), "    B0=", Pair_B0(i, a),
                                 "   => Reference: ", text::Trimmed(Reference_Text(Pair_Ref(i, a)))});
            Write_Formatted(lun, "(a,a,a,f6.3,a,a,a,a,f6.3,a)",
                            {"   Cation (Eff. radius): ", config.Species[i - 1], "(", config.Radius[i - 1], ")   ",
                             "   Anion  (Eff. radius): ", config.Species[a - 1], "(", config.Radius[a - 1], ")"});
            Write_Record(lun, "");
        }

    const std::string file = options.file_code ? std::string(text::Trimmed(*options.file_code)) + "_sum.bvs"
                                               : std::string("summary.bvs");
    const int sum_unit = io::Lowest_Free_Unit();
    // The summary is optional: without a free unit, or when opening fails, the main report and
    // BVS_Last are still produced.
    const bool have_summary = sum_unit > 0 && io::Open_Whole_File(sum_unit, file) == 0;
    if (have_summary) {
        Write_Record(sum_unit, "  Subroutine Calc_BVS (bond-valence sums), version March-2005");
        Write_Record(sum_unit, options.file_code
                                   ? "  Title: Summary of Bond-Valence calculations for file: " +
                                         std::string(text::Trimmed(*options.file_code)) + ".kvf"
                                   : std::string("  Title: Summary of Bond-Valence calculations "));
        Write_Record(sum_unit, "   Atom      Coord  D_aver Sigm   Distort(x10-4)    Valence    BVSum(Sigma)");
    }

    const auto& ci = geometry::Coordination_Info;
    double sum1 = 0.0, sum2 = 0.0, sum3 = 0.0, sum4 = 0.0;
    bool some_unsummed = false;
    std::vector<std::string> unsummed, unbonded_pairs;
    const std::string line67 = "    " + std::string(67, '-');
    for (int c = 1; c <= config.Num_Atoms; ++c) {
        const auto& atom = config.Atoms[c - 1];
        const float q = atom.Charge;
        const int p = atom.Ind[0];
        Write_Record(lun, "");
        Write_Record(lun, "");
        Write_Record(lun, line67);
        Write_Formatted(lun, "(a,a,a,f6.3,a,i3,a)",
                        {" => Bond-valence and coordination of atom: ", Label4(atom), " occupancy: ",
                         atom.Free_Vars[0], "(", Deviation_Digits(atom.Free_Vars[1] * 1000.0f + 0.5f), ")"});
        Write_Record(lun, line67);
        Write_Record(lun, "");
        int n = 0, p_last = 0;
        std::vector<std::string> lacking;
        float eff = 0.0f, sd = 0.0f, ssig2 = 0.0f, sv = 0.0f, sv2 = 0.0f, svsig2 = 0.0f;
        std::vector<float> bonds;
        // An atom beyond the coordination list, or without a species number, gets no neighbours
        // and ends up reported as non-coordinated, instead of indexing out of range.
        const int count = (ci.Atom_Count >= c && p > 0) ? ci.Coordination_Number(c) : 0;
        for (int j = 1; j <= count; ++j) {
            const int k = ci.Coord_Atom(j, c);
            if (k < 1 || k > config.Num_Atoms) continue;
            const auto& nb = config.Atoms[k - 1];
            const int pk = nb.Ind[0];
            if (pk < 1 || pk > config.Num_Species) continue;
            // Only neighbours of opposite charge sign are bonds; a neighbour of charge 0 is
            // grouped with the positive ones.
            if ((nb.Charge < 0.0f) == (q < 0.0f)) continue;
            const float d = ci.Coord_Distance(j, c);
            // The limit is the sum of the two radii widened by the tolerance: 0.70 and 1.40 at 20
            // percent allow up to 2.1 x 1.2 = 2.52. This is why species without a radius were
            // given a default.
            if (d > (config.Radius[p - 1] + config.Radius[pk - 1]) * (1.0f + t)) continue;
            // The smaller number is the cation's, which puts the pair in the order used in the
            // printed names and keeps each name unique in the list.
            if (lacks(std::min(p, pk), std::max(p, pk))) {
                const std::string pair = Pair_Name(config, std::min(p, pk), std::max(p, pk));
                if (std::find(lacking.begin(), lacking.end(), pair) == lacking.end()) lacking.push_back(pair);
                Write_Formatted(lun, "(a,a,a,a,a,f8.4,a,i4,a)",
                                {" (", Label4(atom), ")-(", Label4(nb), ") :", d, "(",
                                 static_cast<int>(std::lround(ci.Coord_Distance_Sigma(j, c) * 10000.0f)),
                                 ")   no bond-valence parameters"});
                continue;
            }
            ++n;
            const float w = nb.Free_Vars[0];
            // The neighbour's occupation weights the effective coordination and the valence: two
            // half-occupied neighbours raise n by 2 but eff by 1. Distances are averaged
            // unweighted.
            eff += w;
            sd += d;
            bonds.push_back(d);
            const float sigma_d = ci.Coord_Distance_Sigma(j, c);
            ssig2 += sigma_d * sigma_d;
            const float b0 = Pair_B0(p, pk);
            const float s = std::exp((Pair_D0(p, pk) - d) / b0);
            // The same formula as Get_Bond_Valence, scaled by the neighbour's occupation; the
            // squares of the deviations are added because the bonds are taken as independent.
            const float v = w * s, sigma_v = w * s * sigma_d / b0;
            sv += v;
            sv2 += v * v;
            svsig2 += sigma_v * sigma_v;
            // Remembers the species of the last bond; the predicted distance below uses its
            // parameters, so it means something only when all the neighbours are of one species.
            p_last = pk;
            Write_Formatted(lun, "(a,a,a,a,a,f8.4,a,i4,a,f6.3,a,i3,a)",
                            {" (", Label4(atom), ")-(", Label4(nb), ") :", d, "(",
                             static_cast<int>(std::lround(sigma_d * 10000.0f)), ")  ", v, "(",
                             static_cast<int>(std::lround(sigma_v * 1000.0f)), ")"});
        }
        // One pair without parameters makes the whole sum incomplete, and a partial sum would look
        // like an under-bonded atom. The atom is named in the report and leaves before it can
        // touch the index totals.
        if (!lacking.empty()) {
            std::string names;
            for (const auto& l : lacking) names += (names.empty() ? "" : ", ") + l;
            Write_Record(lun, "");
            Write_Record(lun, " => No bond-valence sum for atom: " + std::string(atom.Label.trimmed()) +
                                  " (no parameters for the pair " + names + ")");
            some_unsummed = true;
            unsummed.push_back(std::string(atom.Label.trimmed()) + " (no parameters for the pair " + names + ")");
            continue;
        }
        if (n == 0) {
            Write_Record(lun, " => Warning!! atom: " + atom.Label.str() + " is non-coordinated");
            Write_Record(lun, "    Increase the tolerance factor for ionic radii");
            // Its sum of 0 is no deviation to count: the index would be made of the other atoms.
            std::string no_pair;
            // Looks for cation-anion pairs of this atom's species without a positive d0, which may
            // be why no bond was found. The test on lo and hi leaves out pairs of two cations or
            // two anions.
            for (int k = 1; p > 0 && k <= config.Num_Species; ++k) {
                const int lo = std::min(p, k), hi = std::max(p, k);
                if (lo <= config.Num_Cations && hi > config.Num_Cations && !(Pair_D0(lo, hi) > 0.0f)) {
                    const std::string pair = Pair_Name(config, lo, hi);
                    no_pair += (no_pair.empty() ? "" : ", ") + pair;
                    if (std::find(unbonded_pairs.begin(), unbonded_pairs.end(), pair) == unbonded_pairs.end())
                        unbonded_pairs.push_back(pair);
                }
            }
            some_unsummed = true;
            unsummed.push_back(std::string(atom.Label.trimmed()) +
                               (no_pair.empty() ? " (no bond)" : " (no bond: no parameters for the pair " + no_pair + ")"));
            continue;
        }
        const float d_av = sd / static_cast<float>(n);
        // The deviation of a mean of n distances, in units of the fourth decimal: four bonds with
        // sigma 0.002 give 0.004/4 = 0.001, printed as 10.
        const int sigma_av = Deviation_Digits(std::sqrt(ssig2) / static_cast<float>(n) * 10000.0f + 0.5f);
        // <d^2>/<d>^2 - 1 as the spread about the mean: equal bonds give 0, never float noise below it.
        float spread = 0.0f;
        for (const float d : bonds) spread += (d - d_av) * (d - d_av);
        // Mean squared spread relative to the squared mean, times 10000: bonds of 1.9 and 2.1 give
        // 0.01/4 = 0.0025, printed as 25.
        const float distortion = spread / static_cast<float>(n) / (d_av * d_av) * 10000.0f;
        // The valence each bond would carry if all were equal. Neighbours of zero occupation make
        // eff 0, and then S and the predicted distance are set to 0 rather than dividing by it.
        const float S = eff > 0.0f ? std::fabs(q) / eff : 0.0f;
        // The valence formula solved for the distance. Charge 4 over 6 bonds gives S 0.667, and
        // with d0 1.815 and B0 0.37 the distance is 1.815 + 0.150 = 1.965.
        const float predicted = S > 0.0f ? Pair_D0(p, p_last) - Pair_B0(p, p_last) * std::log(S) : 0.0f;
        const int sigma_sum = Deviation_Digits(std::sqrt(svsig2) * 1000.0f + 0.5f);
        // The sum is compared with the size of the charge, so a positive r1 means over-bonded for
        // cations and anions alike.
        const float r1 = sv - std::fabs(q);
        const float dev = 100.0f * std::fabs(r1 / q);
        const float mean = sv / static_cast<float>(n);
        // The spread of the single valences about their mean. For equal bonds, rounding can make
        // the difference slightly negative, and the absolute value keeps the square root from
        // giving NaN.
        const float r2 = std::sqrt(std::fabs(sv2 / static_cast<float>(n) - mean * mean));
        // The atoms this site stands for in the cell, the same product that Set_Species_List added
        // to Total_Atoms, so the weighted sums and their divisor match.
        const float m = static_cast<float>(atom.Mult) * atom.Free_Vars[0];
        sum1 += r1 * r1;
        sum2 += std::fabs(r1) * m;
        sum3 += dev * m;
        sum4 += r1 * r1 * m;
        // The stored deviation is rebuilt from the printed digits, so BVS_Last and the report
        // agree to the third decimal.
        BVS_Last.atoms[c - 1] = {n, eff, sv, static_cast<float>(sigma_sum) / 1000.0f};
        Write_Record(lun, "");
        Write_Formatted(lun, "(a,i5,a,f5.2,a,a)", {" Coordination number: ", n, "      Eff.Coor. number: ", eff,
                                                   "  for atom: ", Label4(atom)});
        Write_Formatted(lun, "(a,f8.4,a,i4,a,f8.3,a)", {" Average distance  :", d_av, "(", sigma_av,
                                                        ")  Distortion:  ", distortion, " xE-04"});
        Write_Formatted(lun, "(a,f8.4,a,f6.3)",
                        {" Predicted distance:", predicted, "        Single bond-valence S=", S});
        Write_Formatted(lun, "(a,f8.3)", {"                                      Valence: ", q});
        Write_Formatted(lun, "(a,f8.3,a,i3,a)", {"                                         Sums: ", sv, "(", sigma_sum, ")"});
        Write_Formatted(lun, "(a,2f8.3)", {" Deviation from the Valence Sum Rule (r1,%dev):", r1, dev});
        Write_Record(lun, " {r1=Sumj(sij)-Vi, %dev=100abs(r1)/Vi} ");
        Write_Formatted(lun, "(a,f8.3)", {" Deviation from the Equal Valence Rule    (r2):", r2});
        Write_Record(lun, " {r2=<sij-<sij>>rms}");
        if (have_summary)
            Write_Formatted(sum_unit, "(4x,a,4x,f6.2,f8.4,a,i4,a,f14.3,2f12.3,a,i3,a)",
                            {Label4(atom), eff, d_av, "(", sigma_av, ")", distortion, q, sv, "(", sigma_sum, ")"});
    }
    // Both divisors are replaced by 1 when they would be 0, so an empty configuration gives
    // indices of 0 instead of NaN.
    const double na = std::max(config.Num_Atoms, 1);
    const double total = config.Total_Atoms != 0.0f ? config.Total_Atoms : 1.0;
    // Root mean square deviation with each listed atom counted once: deviations of 0.1 and -0.1
    // give sqrt(0.02/2) = 0.1, stored as 10.
    BVS_Last.gii_old = static_cast<float>(100.0 * std::sqrt(sum1 / na));
    BVS_Last.gii_a = static_cast<float>(100.0 * sum2 / total);
    BVS_Last.gii_b = static_cast<float>(sum3 / total);
    BVS_Last.gii_c = static_cast<float>(100.0 * std::sqrt(sum4 / total));
    // The four indices are stored even when some atom had no sum, but then they cover just the
    // others; a caller must test gii_given before using them.
    BVS_Last.gii_given = !some_unsummed;
    BVS_Last.unsummed = unsummed;
    BVS_Last.unbonded_pairs = unbonded_pairs;
    Write_Record(lun, "");
    for (const char* l : {" => Lines concerning predicted average distances and single",
                          "    bond-valence values, as well as the deviations from the",
                          "    Equal Valence Rule,  apply only to those central atoms",
                          "    having N coordination-atoms of the same chemical species. ",
                          "    (The term 'single bond-valence' refers to the valence value",
                          "    of a single bond for a regular polyhedron, so S=Valence/N)", "", "",
                          " => The Old Global Instability Index (GII) is calculated with the atoms of the asymetric unit (Num_Atoms).",
                          "    The normalized GII(a,b,c) below are calculated using the sum over asymmetric unit but multiplying ",
                          "    differences by the multiplicity of the site. N_Atoms_UCell is the total number of atoms in the ",
                          "    conventional unit cell. In all cases the result of the different expressions is multiplied by 100.0",
                          ""})
        Write_Record(lun, l);
    const std::pair<const char*, const char*> gii_lines[4] = {
        {" =>  Old Global Instability Index (  GII=SQRT{SUM{|BVS-abs(q)|^2}/Num_Atoms} ) =", " /100"},
        {" =>  Normalized   GII(a)=       SUM {|BVS-abs(q)|  *mult}       /N_Atoms_UCell =", " /100"},
        {" =>  Normalized   GII(b)=       SUM {|BVS-abs(q)|  *mult/abs(q)}/N_Atoms_UCell =", " %"},
        {" =>  Normalized   GII(c)= SQRT{ SUM {|BVS-abs(q)|^2*mult}       /N_Atoms_UCell}=", " /100"}};
    // The order has to match gii_lines, as the two arrays are walked with one index.
    const float gii[4] = {BVS_Last.gii_old, BVS_Last.gii_a, BVS_Last.gii_b, BVS_Last.gii_c};
    // The closing lines go to the report and, if it was opened, to the summary; -1 stands for no
    // summary and is skipped.
    for (int u : {lun, have_summary ? sum_unit : -1}) {
        if (u < 0) continue;
        if (some_unsummed) {
            Write_Record(u, " => No Global Instability Index: it needs the sum of every atom");
            for (const std::string& why : unsummed) Write_Record(u, "    no sum for " + why);
            continue;
        }
        for (int g = 0; g < 4; ++g) Write_Formatted(u, "(a,f7.2,a)", {gii_lines[g].first, gii[g], gii_lines[g].second});
    }
    if (have_summary) io::Close_Unit(sum_unit);
}

}  // namespace halvane::bond_valence
