// The EQUAL readers over one tying loop; each reader resolves its own names.
#include "halvane/codes/equal_relations.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Carries out EQUAL lines, which make several refinement parameters share the number of the first
// one named. Each reader splits its line with Equal_Words, finds the first name's field as a
// Field_Ref into the caller's record, and hands Tie_Names two lambdas: one resolves a further name
// into ties, the other gives an old number back. Codes and multipliers change only from within
// Tie_Names, while the resolvers look names up and refuse them. Failures go to the shared
// Codes_Error state, and Constraint_Count grows with the ties. The records must not be moved while
// a line is read, because the pointers stay in use to its end.
constexpr std::size_t Equal_Word_Length = 20;

// One refinable parameter: its number, 0 when none is assigned, and the multiplier kept beside it.
// The pointers own nothing. They let one loop serve atoms, molecules, magnetic atoms and domains,
// and reading through them gives the number as it stands at that moment.
struct Field_Ref {
    std::int32_t* code = nullptr;
    float* mult = nullptr;
};

// A target field and the field whose number it takes.
using Tie = std::pair<Field_Ref, Field_Ref>;

// The false result lets a resolver report and refuse in a single return; the readers return
// nothing and cast it to void.
bool Fail(std::string_view text, std::string_view subject)
{
    Set_Error(Codes_Error, Codes_Error_Message, Message(text, subject));
    return false;
}

// The words of the line, at least two; false with the error set.
bool Equal_Words(std::string_view text, std::vector<std::string>& words)
{
    // The flag has to be down before Tie_Names runs: it tests Codes_Error after looking for a
    // multiplier, so an error left by an earlier line would stop this one at its first name.
    Clear_Codes_Error();
    if (!Split_Instruction_Words(text, Max_Equal_Words, Equal_Word_Length, "an EQUAL line", words)) return false;
    for (std::string& w : words) w = std::string(text::Trimmed(w));
    // A first name alone has nothing to tie, so "X_O1" by itself is refused here and the readers
    // can use words[0] and words[1] freely.
    if (words.size() < 2) return Fail("EQUAL keyword needs two labels: ", text);
    return true;
}

bool Not_A_Code_Name(std::string_view word)
{
    Set_Error(Codes_Error, Codes_Error_Message,
              "The name " + std::string(word) + " does not fit any known code-name of Halvane ");
    return false;
}

// Ties the names from the second word on. resolve(name, ties) gives the ties of a name or
// false with the error set; remove(k) gives number k back.
template <class Resolve, class Remove>
void Tie_Names(const std::vector<std::string>& words, float reference_mult, Resolve resolve, Remove remove)
{
    // In "X_O1 X_O2 0.5 X_O3" the loop starts at X_O2, takes 0.5 as its multiplier and steps over
    // that word, then gives X_O3 the multiplier of X_O1.
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::vector<Tie> ties;
        // All ties of a name are collected before a field is written, so a refused name leaves its
        // own fields as they were, while names before it on the line stay tied.
        if (!resolve(words[w], ties)) return;
        // The default is taken afresh for each name, so a number written after one name does not
        // carry over to the next. It was passed by value and stays the same even if the first
        // parameter is named again with another multiplier.
        float m = reference_mult;
        if (w + 1 < words.size() && Is_Number(words[w + 1], &m)) ++w;
        if (Codes_Error) return;  // a multiplier that is no number
        for (const auto& [target, reference] : ties) {
            // Read only now, not when the tie was built, because a removal for an earlier tie may
            // have renumbered this field too.
            const int k = *target.code;
            // A field that already has the reference's number must not have it removed, as that
            // would take the number away from the reference as well. With target 3 and reference
            // 5, number 3 is given back; with 5 and 5 only the multiplier changes.
            if (k != 0 && k != *reference.code) remove(k);
            // The reference's number as the removal left it.
            *target.code = *reference.code;
            *target.mult = m;
        }
        // Counts ties rather than changed numbers, so a field that already had the reference's
        // number is counted too.
        Constraint_Count += static_cast<int>(ties.size());
    }
}

// The one field of an atom a code-name 1..11 names.
Field_Ref Atom_Field(atoms::Atom_Type& a, int cn)
{
    // Code-names count from 1 and the arrays from 0: 2 gives X_Codes[1], and 8 in the last return
    // gives U_Codes[2]. There is no range check, so callers must sort out 0 and 12 or more
    // beforehand.
    if (cn <= 3) return {&a.X_Codes[static_cast<std::size_t>(cn - 1)], &a.X_Mult[static_cast<std::size_t>(cn - 1)]};
    if (cn == 4) return {&a.Biso_Code, &a.Biso_Mult};
    if (cn == 5) return {&a.Occ_Code, &a.Occ_Mult};
    return {&a.U_Codes[static_cast<std::size_t>(cn - 6)], &a.U_Mult[static_cast<std::size_t>(cn - 6)]};
}

// "X_O1" gives "O1". Without an underscore find returns npos, npos + 1 wraps to 0 and the whole
// name comes back, which is why the readers test for the underscore themselves.
std::string_view After_Underscore(std::string_view name) { return name.substr(name.find('_') + 1); }

}  // namespace

void Read_Atom_Equal(std::string_view text, atoms::Atom_List_Type& atoms)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    const std::string& first = words[0];
    if (first.find('_') == std::string::npos) return (void)Not_A_Code_Name(first);
    // Labels are numbered from 1 with 0 for not found, hence the subtraction of 1 wherever the
    // result becomes an index.
    const int ref_atom = Find_Atom_Label(atoms, After_Underscore(first));
    if (ref_atom == 0) return (void)Fail(" Atom label not found for ", text);
    const int ref_cn = Code_Name_Number(first);
    if (ref_cn == 0) return (void)Fail("Code-name not found for parameter name: ", first);
    if (ref_cn >= 13) return (void)Fail("Incompatible Code-name for parameter name: ", first);
    atoms::Atom_Type& r = atoms.Atoms[static_cast<std::size_t>(ref_atom - 1)];
    // The test for 12 has to come first: that name stands for six components, not one field, and
    // Atom_Field would index past them. A reference with number 0 is refused because there would
    // be nothing to share.
    if (ref_cn == 12 || *Atom_Field(r, ref_cn).code == 0)
        return (void)Fail("No refinable parameter was selected for ", first);
    const Field_Ref reference = Atom_Field(r, ref_cn);

    Tie_Names(
        words, *reference.mult,
        [&](const std::string& name, std::vector<Tie>& ties) {
            if (name.find('_') == std::string::npos) return Fail("No Halvane code-name was found for ", name);
            const int atom = Find_Atom_Label(atoms, After_Underscore(name));
            if (atom == 0) return Fail(" Atom label not found for ", name);
            const int cn = Code_Name_Number(name);
            if (cn == 0) return Fail("Code-name not found for ", name);
            if (cn >= 13) return Fail("Incompatible Code-name for parameter name: ", name);
            atoms::Atom_Type& t = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
            if (cn <= 11) {
                ties.push_back({Atom_Field(t, cn), reference});
            } else {
                // Each component follows the same component of the first name's atom, whichever
                // field the first name itself chose. After "X_O1 Bns_O2", U_Codes[3] of O2 takes
                // U_Codes[3] of O1, and a component that is 0 on O1 becomes 0 on O2. All six get
                // one multiplier: the number after the name, or else that of X_O1.
                for (int j = 0; j < 6; ++j) ties.push_back({Atom_Field(t, 6 + j), Atom_Field(r, 6 + j)});
            }
            return true;
        },
        [&](int k) { Delete_Atom_Code(k, atoms); });
}

void Read_Molecule_Equal(std::string_view text, molecules::Molecule_Type& m)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    // The shortest of the parallel arrays sets the limit, so an atom index below n is valid in
    // each of them. A negative N_Atoms is raised to 0 first, since the cast would otherwise turn
    // it into a huge count.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Atom_Label.size(),
                                    m.Coords_Codes.size(), m.Coords_Mult.size(), m.Biso_Code.size(),
                                    m.Biso_Mult.size(), m.Occ_Code.size(), m.Occ_Mult.size()});
    auto find_atom = [&](std::string_view name) {
        for (std::size_t a = 0; a < n; ++a)
            if (Same_Label(m.Atom_Label[a].str(), After_Underscore(name))) return static_cast<int>(a + 1);
        return 0;
    };
    // The field of a code-name; none for anisotropic and TLS names, or an unknown atom.
    auto field = [&](int cn, int atom) -> std::optional<Field_Ref> {
        // Centre and orientation belong to the molecule as a whole, so these names are answered
        // before the atom is looked at and need no matching label. Code-name 14 gives
        // Centre_Codes[1].
        if (cn >= 13 && cn <= 15) return Field_Ref{&m.Centre_Codes[static_cast<std::size_t>(cn - 13)], &m.Centre_Mult[static_cast<std::size_t>(cn - 13)]};
        if (cn >= 16 && cn <= 18) return Field_Ref{&m.Orient_Codes[static_cast<std::size_t>(cn - 16)], &m.Orient_Mult[static_cast<std::size_t>(cn - 16)]};
        // Names 13 to 18 have already returned, so what is stopped here is 6 to 12, anything above
        // 18, and a coordinate, Biso or Occ name without its atom.
        if (cn > 5 || atom == 0) return std::nullopt;
        const std::size_t a = static_cast<std::size_t>(atom - 1);
        if (cn <= 3) return Field_Ref{&m.Coords_Codes[a][static_cast<std::size_t>(cn - 1)], &m.Coords_Mult[a][static_cast<std::size_t>(cn - 1)]};
        if (cn == 4) return Field_Ref{&m.Biso_Code[a], &m.Biso_Mult[a]};
        return Field_Ref{&m.Occ_Code[a], &m.Occ_Mult[a]};
    };
    const std::string& first = words[0];
    if (first.find('_') == std::string::npos) return (void)Not_A_Code_Name(first);
    const int ref_cn = Code_Name_Number(first);
    if (ref_cn == 0) return (void)Fail("Code-name not found for parameter name: ", first);
    const int ref_atom = find_atom(first);
    // Only names 1 to 5 need an atom. A molecule-level name normally arrives with ref_atom 0, and
    // that is no error.
    if (ref_cn <= 5 && ref_atom == 0) return (void)Fail("Incompatible relation: ", first);
    const std::optional<Field_Ref> reference = field(ref_cn, ref_atom);
    if (!reference) return (void)Fail("Incompatible Code-name for parameter name: ", first);
    if (*reference->code == 0) return (void)Fail("No refinable parameter was selected for ", first);

    Tie_Names(
        words, *reference->mult,
        [&](const std::string& name, std::vector<Tie>& ties) {
            if (name.find('_') == std::string::npos) return Fail("No Halvane code-name was found for ", name);
            const int cn = Code_Name_Number(name);
            if (cn == 0) return Fail("Code-name not found for ", name);
            const int atom = find_atom(name);
            if (cn <= 5 && atom == 0) return Fail("Incompatible relation: ", name);
            // The lambda must not be given code-name 0, which would pass for a coordinate and
            // index below the array; the test for 0 above keeps it out.
            const std::optional<Field_Ref> target = field(cn, atom);
            if (!target) return Fail("Incompatible Code-name for ", name);
            ties.push_back({*target, *reference});
            return true;
        },
        [&](int k) { Delete_Molecule_Code(k, m); });
}

namespace {

// The molecule a name selects: -1 without "MOL", 0 for two blanks after it, else their (i2)
// reading; nullopt when they read as no integer.
std::optional<int> Mol_Selector(std::string_view name)
{
    // Upper-casing makes "Xc_mol2" and "Xc_MOL2" select alike, and the padding supplies blanks
    // where a short name ends right after "MOL".
    const std::string upper = strings::U_Case(text::Pad(name, Equal_Word_Length));
    const std::size_t p = upper.find("MOL");
    if (p == std::string::npos) return -1;
    // Just two characters are read: "MOL2" gives 2, "MOL12" gives 12, and "MOL123" also gives 12.
    // Blanks are then dropped, so a bare "MOL" leaves an empty string and the value 0.
    std::string two = upper.substr(p + 3, 2);
    two.erase(std::remove(two.begin(), two.end(), ' '), two.end());
    std::size_t i = 0;
    const bool minus = !two.empty() && two[0] == '-';
    if (!two.empty() && (two[0] == '-' || two[0] == '+')) i = 1;
    int v = 0;
    for (; i < two.size(); ++i) {
        // A letter makes the selector unreadable, which is kept apart from -1 for a name without
        // "MOL"; molecules_of refuses both.
        if (two[i] < '0' || two[i] > '9') return std::nullopt;
        v = 10 * v + (two[i] - '0');
    }
    return minus ? -v : v;
}

// Where a label is in a crystal: a free atom, or atom a of molecule mol (0-based both).
struct Crystal_Atom {
    // Find_Crystal_Atom sets exactly one of the two pointers, and a has a meaning only together
    // with molecule. Readers test free to tell the cases apart.
    atoms::Atom_Type* free = nullptr;
    molecules::Molecule_Type* molecule = nullptr;
    std::size_t a = 0;
};

// The count up to which an atom index is valid in each of the arrays the tying code uses; a
// negative N_Atoms counts as 0.
std::size_t Molecule_Atoms(const molecules::Molecule_Type& m)
{
    return std::min({static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Atom_Label.size(), m.Coords_Codes.size(),
                     m.Coords_Mult.size(), m.Biso_Code.size(), m.Biso_Mult.size(), m.Occ_Code.size(),
                     m.Occ_Mult.size()});
}

std::optional<Crystal_Atom> Find_Crystal_Atom(molecules::Molecular_Crystal_Type& c, std::string_view label)
{
    const std::size_t n_free = std::min(c.Free_Atoms.size(), static_cast<std::size_t>(std::max(c.N_Free, 0)));
    // The first free atom with the label ends the search, so it hides atoms of the same label in
    // the molecules.
    for (std::size_t k = 0; k < n_free; ++k)
        if (Same_Label(c.Free_Atoms[k].Label.str(), label)) return Crystal_Atom{&c.Free_Atoms[k], nullptr, 0};
    std::optional<Crystal_Atom> found;
    const std::size_t n_mol = std::min(c.Molecules.size(), static_cast<std::size_t>(std::max(c.N_Mol, 0)));
    for (std::size_t m = 0; m < n_mol; ++m) {
        molecules::Molecule_Type& mol = c.Molecules[m];
        const std::size_t n = Molecule_Atoms(mol);
        for (std::size_t a = 0; a < n; ++a)
            if (Same_Label(mol.Atom_Label[a].str(), label)) {
                found = Crystal_Atom{nullptr, &mol, a};
                // Leaves only the loop over this molecule's atoms. Later molecules are still
                // searched and overwrite found, so the result is the first match within the last
                // molecule that has the label.
                break;
            }
    }
    return found;
}

// The atom-level field (code-name 1..11) of a located atom; none for anisotropic names on a
// molecule's atom.
std::optional<Field_Ref> Crystal_Atom_Field(const Crystal_Atom& at, int cn)
{
    // A free atom has a field for each of the names 1 to 11, while a molecule's atom offers only
    // its coordinates, Biso and Occ.
    if (at.free) return Atom_Field(*at.free, cn);
    if (cn > 5) return std::nullopt;
    molecules::Molecule_Type& m = *at.molecule;
    if (cn <= 3) return Field_Ref{&m.Coords_Codes[at.a][static_cast<std::size_t>(cn - 1)], &m.Coords_Mult[at.a][static_cast<std::size_t>(cn - 1)]};
    if (cn == 4) return Field_Ref{&m.Biso_Code[at.a], &m.Biso_Mult[at.a]};
    return Field_Ref{&m.Occ_Code[at.a], &m.Occ_Mult[at.a]};
}

Field_Ref Molecule_Level_Field(molecules::Molecule_Type& m, int cn)
{
    if (cn <= 15) return {&m.Centre_Codes[static_cast<std::size_t>(cn - 13)], &m.Centre_Mult[static_cast<std::size_t>(cn - 13)]};
    return {&m.Orient_Codes[static_cast<std::size_t>(cn - 16)], &m.Orient_Mult[static_cast<std::size_t>(cn - 16)]};
}

bool Option_No_Valid() { return Fail("Option no valid", ""); }

}  // namespace

void Read_Equal_Molecular_Crystal(std::string_view text, molecules::Molecular_Crystal_Type& c)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    // Held to the molecules really stored, so that a selector accepted against n_mol can be used
    // as an index after subtracting 1.
    const int n_mol = static_cast<int>(std::min(c.Molecules.size(), static_cast<std::size_t>(std::max(c.N_Mol, 0))));
    // The molecules a molecule-level name selects (all: 0 means every one), or none with the
    // error set.
    auto molecules_of = [&](std::string_view name, bool all, std::vector<int>& out) {
        const std::optional<int> sel = Mol_Selector(name);
        // The order matters: sel is tested for a value before it is read. The -1 of a name without
        // "MOL" falls under the negative case, so such a name is refused and not taken as every
        // molecule.
        if (!sel || *sel < 0 || *sel > n_mol || n_mol == 0) return Option_No_Valid();
        if (*sel > 0) out = {*sel};
        else if (!all) out = {1};
        else
            for (int k = 1; k <= n_mol; ++k) out.push_back(k);
        return true;
    };

    const std::string& first = words[0];
    if (first.find('_') == std::string::npos) return (void)Not_A_Code_Name(first);
    // Looked up before the kind of name is known. For a molecule-level name the result is usually
    // empty, and it is demanded only for code-names up to 12.
    const std::optional<Crystal_Atom> ref_atom = Find_Crystal_Atom(c, After_Underscore(first));
    const int ref_cn = Code_Name_Number(first);
    if (ref_cn == 0) return (void)Fail("Code-name not found for parameter name: ", first);
    if (ref_cn <= 12 && !ref_atom) return (void)Fail("Incompatible option for parameter name: ", first);
    if (ref_cn == 12) return (void)Fail("No refinable parameter was selected for ", first);
    Field_Ref reference;
    if (ref_cn <= 11) {
        const std::optional<Field_Ref> f = Crystal_Atom_Field(*ref_atom, ref_cn);
        if (!f) return (void)Option_No_Valid();
        reference = *f;
    } else {
        std::vector<int> sel;
        // With all false the list holds exactly one molecule, because a reference must be a single
        // field; a blank selector means molecule 1.
        if (!molecules_of(first, false, sel)) return;
        reference = Molecule_Level_Field(c.Molecules[static_cast<std::size_t>(sel[0] - 1)], ref_cn);
    }
    if (*reference.code == 0) return (void)Fail("No refinable parameter was selected for ", first);

    Tie_Names(
        words, *reference.mult,
        [&](const std::string& name, std::vector<Tie>& ties) {
            if (name.find('_') == std::string::npos) return Fail("No Halvane code-name was found for ", name);
            const std::optional<Crystal_Atom> atom = Find_Crystal_Atom(c, After_Underscore(name));
            const int cn = Code_Name_Number(name);
            if (cn == 0) return Fail("Code-name not found for ", name);
            if (cn <= 12 && !atom) return Fail("Incompatible option for parameter name: ", name);
            if (cn <= 11) {
                const std::optional<Field_Ref> f = Crystal_Atom_Field(*atom, cn);
                if (!f) return Option_No_Valid();
                ties.push_back({*f, reference});
            } else if (cn == 12) {
                // The six components follow the first name's free atom, which must be one.
                if (!atom->free || ref_cn > 11 || !ref_atom->free) return Option_No_Valid();
                // Pairs component with component, so the single field in reference is not used for
                // these ties; only its multiplier serves as the default.
                for (int j = 0; j < 6; ++j)
                    ties.push_back({Atom_Field(*atom->free, 6 + j), Atom_Field(*ref_atom->free, 6 + j)});
            } else {
                std::vector<int> sel;
                if (!molecules_of(name, true, sel)) return false;
                for (const int k : sel)
                    ties.push_back({Molecule_Level_Field(c.Molecules[static_cast<std::size_t>(k - 1)], cn), reference});
                // A relation over every molecule counts one more.
                if (Mol_Selector(name) == 0) ++Constraint_Count;
            }
            return true;
        },
        [&](int k) { Delete_Molecular_Crystal_Code(k, c); });
}

void Read_Magnetic_Equal(std::string_view text, atoms::Magnetic_Atom_List_Type& atoms,
                         magnetic::Magnetic_Domain_Type* domains)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    const std::string& first = words[0];
    if (first.find('_') == std::string::npos) return (void)Not_A_Code_Name(first);
    const int ref_atom = Find_Magnetic_Atom_Label(atoms, After_Underscore(first));
    if (ref_atom == 0) return (void)Fail(" Atom label not found for ", text);
    const int ref_cn = Magnetic_Code_Name_Number(first, Magnetic_Code_Name_Count);
    if (ref_cn == 0) return (void)Fail("Code-name not found for parameter name: ", first);
    if (ref_cn > 22) return (void)Fail("Incompatible Code-name for parameter name: ", first);
    atoms::Magnetic_Atom_Type& r = atoms.Atoms[static_cast<std::size_t>(ref_atom - 1)];
    if (!Kvec_Count_Valid(r)) return;
    // The first atom's last vector is the one used for the whole line: if it has two, each further
    // atom is tied on its second vector, even when that atom has three.
    const int kv = r.Num_Kvec;
    const Magnetic_Field_Ref ref = Magnetic_Field(r, kv, ref_cn);
    if (*ref.code == 0) return (void)Fail("No refinable parameter was selected for ", first);
    const Field_Ref reference{ref.code, ref.mult};

    Tie_Names(
        words, *reference.mult,
        [&](const std::string& name, std::vector<Tie>& ties) {
            if (name.find('_') == std::string::npos) return Fail("No Halvane code-name was found for ", name);
            const int atom = Find_Magnetic_Atom_Label(atoms, After_Underscore(name));
            if (atom == 0) return Fail(" Atom label not found for ", name);
            const int cn = Magnetic_Code_Name_Number(name, Magnetic_Equal_Target_Names);
            if (cn == 0) return Fail("Code-name not found for ", name);
            atoms::Magnetic_Atom_Type& t = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
            if (!Kvec_Count_Valid(t)) return false;
            if (t.Num_Kvec < kv) return Fail(" Fewer propagation vectors than the first name's atom has for ", name);
            const Magnetic_Field_Ref f = Magnetic_Field(t, kv, cn);
            ties.push_back({Field_Ref{f.code, f.mult}, reference});
            return true;
        },
        [&](int k) { Delete_Magnetic_Code(k, &atoms, domains); });
}

void Read_Domain_Equal(std::string_view text, magnetic::Magnetic_Domain_Type& domains,
                       atoms::Magnetic_Atom_List_Type* atoms)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    // The last population whose label matches the name up to eight characters past its d.
    auto population = [&](std::string_view name) -> std::optional<Field_Ref> {
        const std::size_t d = name.find('d');
        // Keeps the text up to the d and at most eight characters after it, so d + 9 is a length.
        // The callers check for the lower-case d first, and only then is the case levelled for the
        // comparison.
        const std::string key = strings::U_Case(name.substr(0, std::min(name.size(), d + 9)));
        std::optional<Field_Ref> found;
        const int nd = std::clamp(domains.Num_Domains, 0, magnetic::Max_Domains);
        for (std::size_t k = 0; k < static_cast<std::size_t>(nd); ++k)
            for (std::size_t c = 0; c < (domains.Chirality ? 2u : 1u); ++c)
                if (text::Equal(strings::U_Case(domains.Dom_Label[k][c].str()), key))
                    found = Field_Ref{&domains.Pop_Codes[k][c], &domains.Pop_Mult[k][c]};
        return found;
    };
    const std::string& first = words[0];
    if (first.find('d') == std::string::npos) return (void)Not_A_Code_Name(first);
    // No population of that label: the others are tied to nothing, that is fixed.
    std::int32_t none_code = 0;
    float none_mult = 0.0f;
    // Number 0 is accepted here, unlike in the other readers. A further population carrying number
    // 4 then has 4 given back and ends with code 0, and with multiplier 0 unless a number follows
    // its name.
    const Field_Ref reference = population(first).value_or(Field_Ref{&none_code, &none_mult});

    Tie_Names(
        words, *reference.mult,
        [&](const std::string& name, std::vector<Tie>& ties) {
            if (name.find('d') == std::string::npos) return Fail("No Halvane code-name was found for ", name);
            const std::optional<Field_Ref> target = population(name);
            if (!target) return Fail(" Domain population not found for ", name);
            ties.push_back({*target, reference});
            return true;
        },
        [&](int k) { Delete_Magnetic_Code(k, atoms, &domains); });
}

}  // namespace halvane::codes
