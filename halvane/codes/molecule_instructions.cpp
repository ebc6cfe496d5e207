// Fix, vary and EQUAL lines on a molecule, through the groups and label walk the atom-list
// reader uses.
#include "halvane/codes/molecule_instructions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/molecule_codes.h"

namespace halvane::codes {

// Applies fix, vary and EQUAL lines to one molecule. Read_Molecule_Refinement_Codes walks the
// lines, splits a fix or vary line into groups, gets the key of a group from Molecule_Group_Key
// and hands the rest to Apply_Molecule_Code_Labels, which turns atom labels into atom numbers and
// calls Set_Molecule_Codes. Errors travel through the shared Codes_Error flag, so it has to be
// cleared before a step whose failure is tested afterwards.
int Molecule_Group_Key(std::string_view group)
{
    // Padding lets a bare "xyz" meet its four-character key; a longer word such as "occupancy" is
    // cut to "occu" and gives 0.
    const std::string k = strings::L_Case(text::Pad(group, 4).substr(0, 4));
    if (k == "xyz ") return 1;
    if (k == "occ ") return 2;
    if (k == "biso") return 3;
    if (k == "bani") return 4;
    if (k == "all ") return 5;
    if (k == "cent") return 6;
    if (k == "orie") return 7;
    if (k == "ther") return 8;
    return 0;
}

void Apply_Molecule_Code_Labels(std::string_view group, int key, std::string_view mode, molecules::Molecule_Type& m,
                                const symmetry::Space_Group_Type& spg)
{
    // The declared atom count is held within the stored labels, and a negative one counts as zero,
    // so the label search stays inside the array.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Atom_Label.size());
    Apply_Code_Labels(
        group, static_cast<int>(count),
        [&](std::string_view label) {
            for (std::size_t a = 0; a < count; ++a)
                if (Same_Label(m.Atom_Label[a].str(), label)) return static_cast<int>(a + 1);
            return 0;
        },
        [&](int atom, int name_no, const Limits& lim) {
            Set_Molecule_Codes(atom, key, mode, name_no, lim.low, lim.high, lim.step, lim.condition, m, spg);
        });
}

void Read_Molecule_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    molecules::Molecule_Type& m, const symmetry::Space_Group_Type& spg)
{
    Clear_Codes_Error();
    const int held = static_cast<int>(std::min(lines.Lines.size(), static_cast<std::size_t>(std::max(lines.Num_Lines, 0))));
    for (int i = std::max(first, 1); i <= std::min(last, held); ++i) {
        std::optional<std::string> text = Instruction_Line(lines.Lines[static_cast<std::size_t>(i - 1)]);
        if (!text) continue;
        std::string& line = *text;
        const std::string word = strings::L_Case(line.substr(0, 4));
        if (word == "equa") {
            strings::Cut_String(line);
            Read_Molecule_Equal(line, m);
            continue;
        }
        const bool fix = word == "fix " || word == "fixe";
        if (!fix && word != "vary") continue;
        strings::Cut_String(line);
        std::array<std::string, Max_Code_Groups> groups;
        int n = 0;
        // An EQUAL line before this one may have left its error set; without this the test after
        // the split would take it for an error of the present line.
        Clear_Codes_Error();
        Split_Code_Groups(line, n, groups);
        if (Codes_Error) return;
        for (int g = 0; g < n; ++g) {
            std::string group = groups[static_cast<std::size_t>(g)];
            const int key = Molecule_Group_Key(group);
            if (key == 4) return;
            // A group with key 0 starts with a label, not a keyword, so nothing may be cut from
            // it.
            if (key > 0) strings::Cut_String(group);
            Apply_Molecule_Code_Labels(group, key, fix ? "fix" : "var", m, spg);
            if (Codes_Error) return;
        }
    }
}

}  // namespace halvane::codes
