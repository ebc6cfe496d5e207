// Fix, vary and EQUAL lines on a molecular crystal: the selector of a line, the atoms it
// offers to the label walk of the atom reader, and their running numbers.
#include "halvane/codes/crystal_instructions.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/instruction_lines.h"
#include "halvane/base/reading.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/molecule_codes.h"
#include "halvane/codes/molecule_instructions.h"

namespace halvane::codes {

namespace reading = halvane::reading;

namespace {

// An atom a selector offers: its running number and label.
struct Offered {
    int number = 0;
    std::string_view label;
    int molecule = 0;  // 1-based, 0 for a free atom
};

std::size_t Atoms_Of(const molecules::Molecule_Type& m)
{
    return std::min(static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Atom_Label.size());
}

std::vector<Offered> Offered_Atoms(const molecules::Molecular_Crystal_Type& c, int selector)
{
    std::vector<Offered> out;
    const std::size_t n_free = std::min(c.Free_Atoms.size(), static_cast<std::size_t>(std::max(c.N_Free, 0)));
    const std::size_t n_mol = std::min(c.Molecules.size(), static_cast<std::size_t>(std::max(c.N_Mol, 0)));
    if (selector == -1)
        for (std::size_t a = 0; a < n_free; ++a) out.push_back({static_cast<int>(a + 1), c.Free_Atoms[a].Label.str(), 0});
    int number = static_cast<int>(n_free);
    for (std::size_t m = 0; m < n_mol; ++m) {
        const molecules::Molecule_Type& mol = c.Molecules[m];
        const int mm = static_cast<int>(m + 1);
        for (std::size_t a = 0; a < Atoms_Of(mol); ++a) {
            ++number;
            if (selector == 0 || selector == mm) out.push_back({number, mol.Atom_Label[a].str(), mm});
        }
    }
    return out;
}

// The selector of the word after fix or vary.
int Selector_Of(const std::string& rest)
{
    if (strings::U_Case(rest.substr(0, 3)) != "MOL") return -1;
    const std::size_t blank = rest.find(' ', 3);
    const std::string_view n_text = text::Trimmed(std::string_view(rest).substr(3, blank == std::string::npos ? std::string::npos : blank - 3));
    if (!reading::Meant_As_Number(n_text)) return 0;
    // MOLn: n a whole number, else the line is refused (-2).
    int n = 0;
    if (const std::string why = reading::Number_Problem(n_text, n); !why.empty()) {
        Set_Error(Codes_Error, Codes_Error_Message, "The molecule number \"" + std::string(n_text) + "\" " + why);
        return -2;
    }
    return n;
}

}  // namespace

void Read_Molecule_Atom_Codes(int kind, std::string_view mode, std::string_view group,
                              molecules::Molecular_Crystal_Type& crystal, int selector)
{
    Clear_Codes_Error();
    // No such molecule: refused rather than a line that does nothing.
    if (selector > std::min(static_cast<int>(crystal.Molecules.size()), crystal.N_Mol)) {
        Set_Error(Codes_Error, Codes_Error_Message, "Option no valid");
        return;
    }
    const std::vector<Offered> atoms = Offered_Atoms(crystal, selector);
    Apply_Code_Labels(
        group, static_cast<int>(atoms.size()),
        [&](std::string_view label) {
            // The first match of a molecule; with every molecule offered, the last molecule's.
            int found = 0, in = -1;
            for (std::size_t k = 0; k < atoms.size(); ++k)
                if (atoms[k].molecule != in && Same_Label(atoms[k].label, label)) {
                    found = static_cast<int>(k + 1);
                    in = atoms[k].molecule;
                    if (selector != 0) break;
                }
            return found;
        },
        [&](int k, int name_no, const Limits& lim) {
            Set_Molecular_Crystal_Codes(kind, mode, atoms[static_cast<std::size_t>(k - 1)].number, name_no, lim.low,
                                        lim.high, lim.step, lim.condition, crystal, selector);
        });
}

void Read_Molecule_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    molecules::Molecular_Crystal_Type& crystal)
{
    Walk_Instruction_Lines(lines, first, last, Line_Start::Left_Adjusted, [&](std::string& line, std::string_view key) {
        if (key == "equa") {
            strings::Cut_String(line);
            Read_Equal_Molecular_Crystal(line, crystal);
            return true;
        }
        const bool fix = key == "fix " || key == "fixe";
        if (!fix && key != "vary") return true;
        strings::Cut_String(line);
        const int selector = Selector_Of(line);
        if (selector == -2) return false;  // MOLn with an n that is no whole number
        strings::Cut_String(line);
        return Read_Line_Groups(
            line, [](std::string_view text, std::span<std::string> groups, int& n) { Split_Code_Groups(text, n, groups); },
            [&](std::string& group) {
                const int kind = Molecule_Group_Key(group);
                if (kind > 0) strings::Cut_String(group);
                Read_Molecule_Atom_Codes(kind, fix ? "fix" : "var", group, crystal, selector);
            });
    });
}

}  // namespace halvane::codes
