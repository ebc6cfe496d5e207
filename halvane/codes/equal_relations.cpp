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
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

constexpr std::size_t Equal_Word_Length = 20;

struct Field_Ref {
    std::int32_t* code = nullptr;
    float* mult = nullptr;
};

// A target field and the field whose number it takes.
using Tie = std::pair<Field_Ref, Field_Ref>;

bool Fail(std::string_view text, std::string_view subject)
{
    Set_Error(Codes_Error, Codes_Error_Message, Message(text, subject));
    return false;
}

// The words of the line, at least two; false with the error set.
bool Equal_Words(std::string_view text, std::vector<std::string>& words)
{
    Clear_Codes_Error();
    if (!Split_Instruction_Words(text, Max_Equal_Words, Equal_Word_Length, "an EQUAL line", words)) return false;
    for (std::string& w : words) w = std::string(text::Trimmed(w));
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
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::vector<Tie> ties;
        if (!resolve(words[w], ties)) return;
        float m = reference_mult;
        if (w + 1 < words.size() && Is_Number(words[w + 1], &m)) ++w;
        for (const auto& [target, reference] : ties) {
            const int k = *target.code;
            if (k != 0 && k != *reference.code) remove(k);
            // The reference's number as the removal left it.
            *target.code = *reference.code;
            *target.mult = m;
        }
        Constraint_Count += static_cast<int>(ties.size());
    }
}

// The one field of an atom a code-name 1..11 names.
Field_Ref Atom_Field(atoms::Atom_Type& a, int cn)
{
    if (cn <= 3) return {&a.X_Codes[static_cast<std::size_t>(cn - 1)], &a.X_Mult[static_cast<std::size_t>(cn - 1)]};
    if (cn == 4) return {&a.Biso_Code, &a.Biso_Mult};
    if (cn == 5) return {&a.Occ_Code, &a.Occ_Mult};
    return {&a.U_Codes[static_cast<std::size_t>(cn - 6)], &a.U_Mult[static_cast<std::size_t>(cn - 6)]};
}

std::string_view After_Underscore(std::string_view name) { return name.substr(name.find('_') + 1); }

}  // namespace

void Read_Atom_Equal(std::string_view text, atoms::Atom_List_Type& atoms)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    const std::string& first = words[0];
    if (first.find('_') == std::string::npos) return (void)Not_A_Code_Name(first);
    const int ref_atom = Find_Atom_Label(atoms, After_Underscore(first));
    if (ref_atom == 0) return (void)Fail(" Atom label not found for ", text);
    const int ref_cn = Code_Name_Number(first);
    if (ref_cn == 0) return (void)Fail("Code-name not found for parameter name: ", first);
    if (ref_cn >= 13) return (void)Fail("Incompatible Code-name for parameter name: ", first);
    atoms::Atom_Type& r = atoms.Atoms[static_cast<std::size_t>(ref_atom - 1)];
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
        if (cn >= 13 && cn <= 15) return Field_Ref{&m.Centre_Codes[static_cast<std::size_t>(cn - 13)], &m.Centre_Mult[static_cast<std::size_t>(cn - 13)]};
        if (cn >= 16 && cn <= 18) return Field_Ref{&m.Orient_Codes[static_cast<std::size_t>(cn - 16)], &m.Orient_Mult[static_cast<std::size_t>(cn - 16)]};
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
            const std::optional<Field_Ref> target = field(cn, atom);
            if (!target) return Fail("Incompatible Code-name for ", name);
            ties.push_back({*target, *reference});
            return true;
        },
        [&](int k) { Delete_Molecule_Code(k, m); });
}

void Read_Domain_Equal(std::string_view text, magnetic::Magnetic_Domain_Type& domains)
{
    std::vector<std::string> words;
    if (!Equal_Words(text, words)) return;
    // The last population whose label matches the name up to eight characters past its d.
    auto population = [&](std::string_view name) -> std::optional<Field_Ref> {
        const std::size_t d = name.find('d');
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
        [&](int k) { Delete_Domain_Code(k, domains); });
}

}  // namespace halvane::codes
