// Fix and vary on magnetic atoms and domain populations, and the dispatch of their lines,
// over the splitter, label walk and removals of the atom reader.
#include "halvane/codes/magnetic_instructions.h"

#include <algorithm>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/instruction_lines.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Words of a magd group are cut to this length before they are compared with domain labels.
constexpr std::size_t Group_Word_Length = 20;

int Atom_Count(const atoms::Magnetic_Atom_List_Type& atoms)
{
    // The max comes before the cast: a negative count turned into size_t would be huge, and min
    // would then return every stored atom.
    return static_cast<int>(std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0))));
}

// Without chirality only the first column of the population arrays is in use. Both the range check
// and the walk over populations rely on this count.
int Chirality_Count(const magnetic::Magnetic_Domain_Type& d) { return d.Chirality ? 2 : 1; }

void Fail(std::string_view message) { Set_Error(Codes_Error, Codes_Error_Message, message); }

// As the splitter sees it: a word holding "_" (Rxyz_Fe1) is a code-name, not a keyword.
int Kind_Of(std::string_view group)
{
    // Only the first word within ten characters is tested for "_". So "magd dom_1" stays a magd
    // group, while "Rxyz_Fe1" gives 0.
    const std::string first = text::Pad(group, 10).substr(0, 10);
    if (first.substr(0, first.find(' ')).find('_') != std::string::npos) return 0;
    const std::string k = strings::U_Case(first.substr(0, 4));
    for (std::size_t i = 0; i < Magnetic_Group_Keywords.size(); ++i)
        if (k == Magnetic_Group_Keywords[i]) return static_cast<int>(i + 1);
    return 0;
}

}  // namespace

int Magnetic_Code_Name_Number(std::string_view name, int entries)
{
    const std::size_t u = name.find('_');
    if (u == std::string_view::npos) return 0;
    // The underscore stays in the prefix, as it does in the table. "rx_Fe1" becomes "RX_", matches
    // entry 0 and returns 1.
    const std::string prefix = strings::U_Case(name.substr(0, u + 1));
    // entries narrows the names that are accepted. With 21, "C8_" gives 21 but "C9_", number 22,
    // gives 0.
    for (int k = 0; k < std::min(entries, Magnetic_Code_Name_Count); ++k)
        if (prefix == strings::U_Case(Magnetic_Code_Names[static_cast<std::size_t>(k)])) return k + 1;
    return 0;
}

Magnetic_Field_Ref Magnetic_Field(atoms::Magnetic_Atom_Type& a, int v, int index)
{
    // v and index are 1-based and not checked here. Callers must have passed Kvec_Count_Valid and
    // limited index to 22. The pointers lead into the atom itself, so writing through them changes
    // its codes and multipliers.
    const std::size_t k = static_cast<std::size_t>(v - 1);
    if (index <= 6) {
        // Index 5 gives i = 1, the second imaginary component; index 3 gives i = 2, the third real
        // one.
        const std::size_t i = static_cast<std::size_t>((index - 1) % 3);
        return index <= 3 ? Magnetic_Field_Ref{&a.SkR_Codes[k][i], &a.SkR_Mult[k][i], &a.SkR[k][i]}
                          : Magnetic_Field_Ref{&a.SkI_Codes[k][i], &a.SkI_Mult[k][i], &a.SkI[k][i]};
    }
    if (index <= 12) {
        // The spherical components share the codes of the Cartesian ones.
        const std::size_t i = static_cast<std::size_t>((index - 7) % 3);
        // Only the starting value differs from the Cartesian case. Index 8 uses SkR_Codes[k][1]
        // with Spher_SkR[k][1], so fixing field 8 also removes the code of field 2.
        return index <= 9 ? Magnetic_Field_Ref{&a.SkR_Codes[k][i], &a.SkR_Mult[k][i], &a.Spher_SkR[k][i]}
                          : Magnetic_Field_Ref{&a.SkI_Codes[k][i], &a.SkI_Mult[k][i], &a.Spher_SkI[k][i]};
    }
    if (index == 13) return {&a.Mphas_Code[k], &a.Mphas_Mult[k], &a.Mphas[k]};
    // Index 14 is coefficient 0 and index 22 is coefficient 8.
    const std::size_t c = static_cast<std::size_t>(index - 14);
    return {&a.Coef_BasF_Codes[k][c], &a.Coef_BasF_Mult[k][c], &a.Coef_BasF[k][c]};
}

int Find_Magnetic_Atom_Label(const atoms::Magnetic_Atom_List_Type& atoms, std::string_view label)
{
    const int n = Atom_Count(atoms);
    for (int k = 0; k < n; ++k)
        if (Same_Label(atoms.Atoms[static_cast<std::size_t>(k)].Label.str(), label)) return k + 1;
    return 0;
}

bool Kvec_Count_Valid(const atoms::Magnetic_Atom_Type& a)
{
    // Num_Kvec serves as the 1-based vector number in Magnetic_Field, so a count of 0 or one above
    // Max_Kvec must stop here, before it indexes the arrays.
    if (a.Num_Kvec >= 1 && a.Num_Kvec <= atoms::Max_Kvec) return true;
    Fail(Message(" Number of propagation vectors outside 1 to 12 for the magnetic atom ", a.Label.str()));
    return false;
}

void Set_Magnetic_Atom_Code(int kind, std::string_view mode, int atom, int code_index, float low, float high,
                            float step, int condition, atoms::Magnetic_Atom_List_Type& atoms,
                            magnetic::Magnetic_Domain_Type* domains)
{
    Clear_Codes_Error();
    // Must come before the reference below is taken, since atom - 1 indexes the list directly.
    if (atom < 1 || atom > Atom_Count(atoms)) return Fail("Number of atom no defined");
    atoms::Magnetic_Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
    if (!Kvec_Count_Valid(a)) return;
    const bool fix = mode == "fix";
    const char* refused = fix ? "Option not defined for this type of variable " : "Option Not defined by this type of variables";

    std::vector<int> fields;
    // Turns the kind into code-name numbers, which the fix and vary loops then treat alike. Kind 4
    // ends in the default branch, because populations go through Set_Domain_Code.
    switch (kind) {
    case 0:
        if (code_index < 1 || code_index > Magnetic_Code_Name_Count) return Fail("Option not defined");
        // C10_ .. C12_ name coefficients no group of this reader reaches.
        if (code_index > 22) return Fail(refused);
        fields = {code_index};
        break;
    case 1: fields = {1, 2, 3}; break;
    case 2: fields = {4, 5, 6}; break;
    case 3: fields = {1, 2, 3, 4, 5, 6}; break;
    default: return Fail(fix ? "Incompatible information for this type of variable " : refused);
    }

    if (fix) {
        // Each number is read only now: the removals before it renumber it.
        for (const int f : fields) {
            const int k = *Magnetic_Field(a, a.Num_Kvec, f).code;
            // A code of 0 means the field has no parameter, so there is nothing to delete.
            if (k != 0) Delete_Magnetic_Code(k, &atoms, domains);
            if (Codes_Error) return;
        }
        return;
    }
    // Fix has returned by now. Another mode changes nothing, though the checks above may already
    // have set an error for it.
    if (mode != "var") return;
    const Limits lim{low, high, step, condition};
    for (const int f : fields) {
        const Magnetic_Field_Ref r = Magnetic_Field(a, a.Num_Kvec, f);
        // f - 1 selects the name for the new parameter. As spherical and Cartesian fields share a
        // code, asking for field 8 when field 2 is already coded keeps the existing number.
        Vary_Plain(*r.value, *r.code, *r.mult, Magnetic_Code_Names[static_cast<std::size_t>(f - 1)], a.Label.str(), atom,
                   lim);
        // Stops at the first failure. Fields freed earlier in this call stay freed.
        if (Codes_Error) return;
    }
}

void Read_Magnetic_Atom_Codes(int kind, std::string_view mode, std::string_view group,
                              atoms::Magnetic_Atom_List_Type& atoms, magnetic::Magnetic_Domain_Type* domains)
{
    // Apply_Code_Labels is given what is particular to magnetic atoms: their count, the label
    // look-up, the action on one atom and the code-name test. The test covers all 25 names, so
    // C10_ to C12_ are known as names and can be refused in Set_Magnetic_Atom_Code.
    Apply_Code_Labels(
        group, Atom_Count(atoms), [&](std::string_view label) { return Find_Magnetic_Atom_Label(atoms, label); },
        [&](int atom, int index, const Limits& lim) {
            Set_Magnetic_Atom_Code(kind, mode, atom, index, lim.low, lim.high, lim.step, lim.condition, atoms, domains);
        },
        [](std::string_view word) { return Magnetic_Code_Name_Number(word, Magnetic_Code_Name_Count); });
}

void Set_Domain_Code(int /*kind*/, std::string_view mode, int domain, int chirality, float low, float high,
                     float step, int condition, magnetic::Magnetic_Domain_Type& domains,
                     atoms::Magnetic_Atom_List_Type* atoms)
{
    Clear_Codes_Error();
    // The upper limit on domain is the smaller of the declared count and the array size, so the
    // indexing below stays within Pop_Codes.
    if (domain < 1 || domain > std::min(domains.Num_Domains, magnetic::Max_Domains) || chirality < 1 ||
        chirality > Chirality_Count(domains))
        return Fail("Number of domains no defined");
    // The domain is the first index and the chirality the second: domain 2 with chirality 1 is
    // [1][0].
    const std::size_t d = static_cast<std::size_t>(domain - 1), c = static_cast<std::size_t>(chirality - 1);
    std::int32_t& code = domains.Pop_Codes[d][c];
    if (mode == "fix") {
        if (code != 0) Delete_Magnetic_Code(code, atoms, &domains);
    } else if (mode == "var") {
        // The code name is empty because the label alone names a population. The 0 stands where an
        // atom number would go.
        Vary_Plain(domains.Population[d][c], code, domains.Pop_Mult[d][c], "", domains.Dom_Label[d][c].str(), 0,
                   Limits{low, high, step, condition});
    }
}

void Read_Domain_Codes(int kind, std::string_view mode, std::string_view group, magnetic::Magnetic_Domain_Type& domains,
                       atoms::Magnetic_Atom_List_Type* atoms)
{
    Clear_Codes_Error();
    std::vector<std::string> words;
    if (!Split_Instruction_Words(group, Max_Group_Words, Group_Word_Length, "a group", words)) return;
    // Past the keyword, anything but numbers names populations.
    const bool every = std::all_of(words.begin() + std::min<std::size_t>(1, words.size()), words.end(),
                                   [](const std::string& w) { return Is_Number(w); });
    // Keeps the walk within the label arrays whatever Num_Domains says.
    const int nd = std::clamp(domains.Num_Domains, 0, magnetic::Max_Domains);
    for (int i = 1; i <= nd; ++i)
        for (int j = 1; j <= Chirality_Count(domains); ++j) {
            const std::string label = strings::U_Case(domains.Dom_Label[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)].str());
            const bool named = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return text::Equal(strings::U_Case(w), label);
            });
            // A word that matches no label selects nothing and sets no error.
            if (!every && !named) continue;
            Set_Domain_Code(kind, mode, i, j, 0.0f, 1.0f, 0.01f, 1, domains, atoms);
            // Set_Domain_Code clears Codes_Error on entry, so the error must be looked at before
            // the next population or it would be lost.
            if (Codes_Error) return;
        }
}

void Split_Magnetic_Keywords(std::string_view text, std::span<std::string> groups, int& n)
{
    Split_Keyword_Groups(text, Magnetic_Group_Keywords, true, n, groups);
}

void Read_Magnetic_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    atoms::Magnetic_Atom_List_Type& atoms, magnetic::Magnetic_Domain_Type& domains)
{
    // The kind of the last group read decides what a later EQUAL line ties.
    int current = 0;
    // The returned value decides whether the walk goes on. A fix or vary line passes on the result
    // of its groups, while an EQUAL line falls through to true whatever its reader reported.
    Walk_Instruction_Lines(lines, first, last, Line_Start::Left_Adjusted, [&](std::string& line, std::string_view key) {
        const bool fix = key == "fix " || key == "fixe";
        if (fix || key == "vary") {
            strings::Cut_String(line);
            return Read_Line_Groups(line, Split_Magnetic_Keywords, [&](std::string& group) {
                // The kind must be taken before the keyword is cut off below. It also outlives the
                // line: after "vary rxyz Fe1 magd dom1" it is 4, and a following EQUAL line goes
                // to the domains.
                current = Kind_Of(group);
                // The group keeps its keyword here, because Read_Domain_Codes leaves out the first
                // word itself.
                if (current == 4) return Read_Domain_Codes(current, fix ? "fix" : "var", group, domains, &atoms);
                // Kind 0 has no keyword. Cutting there would lose the first code-named field.
                if (current > 0) strings::Cut_String(group);
                Read_Magnetic_Atom_Codes(current, fix ? "fix" : "var", group, atoms, &domains);
            });
        }
        if (key == "equa") {
            strings::Cut_String(line);
            // current starts at 0, so an EQUAL line before any group goes to the magnetic atoms.
            if (current == 4) Read_Domain_Equal(line, domains, &atoms);
            else Read_Magnetic_Equal(line, atoms, &domains);
        }
        return true;
    });
}

}  // namespace halvane::codes
