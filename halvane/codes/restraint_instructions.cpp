// One reader for the three restraint lines, by group size.
#include "halvane/codes/restraint_instructions.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Turns the text of one DFIX, AFIX or TFIX line into entries of the matching restraint list. The
// three public readers differ only in the Restraint_Kind they pass and in the lambda that copies a
// group into its record. Read_Restraint_Line runs the common path: Read_Groups checks the whole
// line into local groups, Fits compares their number with the room left, and only then are the
// shared count and list changed. The atom list must therefore be filled, and the restraint list
// allocated, before a line can be stored.
constexpr std::size_t Restraint_Word_Length = 30;

// What sets one restraint line apart from another. g steers the loops of Read_Groups, whose work
// arrays have four slots, so it must not exceed 4.
struct Restraint_Kind {
    std::size_t g;  // atoms per restraint
    std::string_view keyword;
    float default_sigma;
    float smallest_sigma;
    std::size_t max_words;
    std::string_view first_atom_message;
    std::string_view not_found_message;
    // The restrained value's: a bond is longer than half an angstrom, a bond angle wider than ten
    // degrees, so that a sigma read where the value was left out is refused.
    reading::Range range;
};

constexpr Restraint_Kind DFIX{2, "DFIX", 0.02f, 0.0001f, 20,
                              " The first atom in DFIX command must belong to the asymmetric unit: ",
                              "  Some atom names in", {0.5, 100, "0.5 to 100 A"}};
constexpr Restraint_Kind AFIX{3, "AFIX", 0.2f, 0.001f, 30,
                              " The first atom in AFIX command must belong to the asymmetric unit: ",
                              "  Some atom names in ", {10, 180, "10 to 180 degrees"}};
constexpr Restraint_Kind TFIX{4, "TFIX", 0.5f, 0.02f, 30,
                              " The first atom in TFIX must belong to the asymmetric unit: ", "  Some atom names in",
                              {-360, 360, "-360 to 360 degrees"}};
// Bounds what may be written as sigma, not what is stored: a value inside the range but under the
// kind's smallest sigma is raised afterwards, so 0.00005 on a DFIX line becomes 0.0001.
constexpr reading::Range Sigma_Range{0, 1.0e6, "0 to 1e6"};

// One restraint before it is stored. Slots from g on stay zero and empty, and sym[0] is never
// filled because a first atom with a symmetry code is refused.
struct Group {
    std::array<int, 4> atoms{};
    std::array<std::string, 4> sym{};
};

// The kept groups, or false with Codes_Error set.
bool Read_Groups(std::string_view text, const atoms::Atom_List_Type& atoms, const Restraint_Kind& kind, float& value,
                 float& sigma, std::vector<Group>& groups)
{
    const std::string trimmed(text::Trimmed(text));
    std::vector<std::string> words;
    if (!Split_Instruction_Words(text, kind.max_words, Restraint_Word_Length, std::string(kind.keyword) + " line",
                                 words))
        return false;
    if (words.empty()) {
        Set_Error(Codes_Error, Codes_Error_Message, Message("Error in " + std::string(kind.keyword) + " line: ", trimmed));
        return false;
    }
    // The value and its sigma (when a number follows it) held to their ranges.
    const auto held = [&](std::string_view word, float& to, const reading::Range& range, std::string_view what) {
        const std::string why = reading::Number_Problem(word, to, range);
        if (why.empty()) return true;
        Set_Error(Codes_Error, Codes_Error_Message,
                  Message("Error in " + std::string(kind.keyword) + " line: ", trimmed) + ": the " + std::string(what) + " \"" +
                      std::string(text::Trimmed(word)) + "\" " + why);
        return false;
    };
    if (!held(words[0], value, kind.range, "restrained value")) return false;
    std::size_t k = 1;
    sigma = kind.default_sigma;
    // The second word is either the sigma or already the first atom name. "1.5 0.01 C1 C2" starts
    // its groups at word 2; "1.5 C1 C2" starts them at word 1 and keeps the default sigma.
    if (words.size() > 1 && reading::Meant_As_Number(words[1])) {
        if (!held(words[1], sigma, Sigma_Range, "sigma")) return false;
        sigma = std::max(sigma, kind.smallest_sigma);
        k = 2;
    }
    for (; k < words.size(); k += kind.g) {
        Group grp;
        std::array<std::string, 4> names;
        // Slots past the last word get empty names, which are never matched. DFIX atoms "C1 C2 C3"
        // thus make a second group of C3 and an empty name, and the whole line is refused.
        for (std::size_t j = 0; j < kind.g; ++j) names[j] = k + j < words.size() ? std::string(text::Trimmed(words[k + j])) : "";
        if (names[0].find('_') != std::string::npos) {
            Set_Error(Codes_Error, Codes_Error_Message, Message(kind.first_atom_message, trimmed));
            return false;
        }
        for (std::size_t j = 1; j < kind.g; ++j)
            if (const std::size_t u = names[j].find('_'); u != std::string::npos) {
                // The code has to be taken before the name is cut at the underscore: "O2_3.655"
                // leaves the label O2 and the code 3.655.
                grp.sym[j] = names[j].substr(u + 1);
                names[j].resize(u);
            }
        std::size_t left = kind.g;
        std::array<bool, 4> seen{};
        // One pass over the atoms serves all slots and stops once none is open. Of two atoms with
        // the same label the first wins, and a name repeated within a group fills each of its
        // slots from the same atom.
        for (std::size_t a = 0; a < atoms.Atoms.size() && a < static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0)) && left > 0; ++a) {
            const std::string label = strings::U_Case(atoms.Atoms[a].Label.str());
            for (std::size_t j = 0; j < kind.g; ++j)
                if (!seen[j] && !names[j].empty() && text::Equal(label, strings::U_Case(names[j]))) {
                    // Atom numbers count from 1, as the residual listing expects when it looks the
                    // label up again.
                    grp.atoms[j] = static_cast<int>(a + 1);
                    seen[j] = true;
                    --left;
                }
        }
        if (left > 0) {
            // The names not found as written, or the group the line ends inside.
            std::string missing;
            for (std::size_t j = 0; j < kind.g; ++j)
                if (!seen[j] && !names[j].empty()) missing += (missing.empty() ? "\"" : ", \"") + names[j] + "\"";
            if (missing.empty()) missing = "the line ends inside a group of " + std::to_string(kind.g) + " atoms";
            Set_Error(Codes_Error, Codes_Error_Message,
                      std::string(kind.not_found_message) + trimmed + " not found in the asymmetric unit: " + missing);
            return false;
        }
        // Kept in the local vector only: a later group of the same line may still fail, and then
        // none of them may reach the list.
        groups.push_back(grp);
    }
    // Reached without a group when the line holds just a value, or a value and a sigma, as in "1.5
    // 0.02".
    if (groups.empty()) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  Message("Illegal " + std::string(kind.keyword) + " command  ", trimmed));
        return false;
    }
    return true;
}

// Room for n more in a list of capacity, else the limit in Codes_Error.
bool Fits(int count, int n, arrays::Index capacity, const Restraint_Kind& kind)
{
    // The groups of a line are admitted together: with room for 5 and 4 stored, a line of two
    // groups is refused whole and the count stays 4.
    if (count + n <= capacity) return true;
    Set_Error(Codes_Error, Codes_Error_Message,
              io::Format("(3a,i0,a)", {" No room for the restraints of a ", kind.keyword, " line: the list holds ",
                                       static_cast<int>(capacity), " as counted when it was allocated"}));
    return false;
}

// list and count must belong together, since the entries are placed by that count; store copies
// one group into a record of type R.
template <class R, class Store>
void Read_Restraint_Line(std::string_view text, const atoms::Atom_List_Type& atoms, const Restraint_Kind& kind,
                         arrays::Array<R, 1>& list, int& count, Store store)
{
    // Has to come before Read_Groups, which treats a line without words as an error.
    if (text::Is_Blank(text)) return;
    float value = 0.0f, sigma = 0.0f;
    std::vector<Group> groups;
    // A line is read even where no list takes it (a job without restraint costs, or a line that
    // ends before its atoms and so was counted as none): a damaged one is refused, not passed over.
    if (!Read_Groups(text, atoms, kind, value, sigma, groups) || !list.allocated()) return;
    if (!Fits(count, static_cast<int>(groups.size()), list.size(), kind)) return;
    for (const Group& g : groups) {
        // The list is indexed from 1, so the count is raised first; Fits has already made sure
        // that the last group still has a place.
        R& r = list(++count);
        // Clears what the slot held, so the calculated value starts at zero; store sets the
        // observed value, sigma, atoms and codes.
        r = R{};
        store(r, value, sigma, g);
    }
}

}  // namespace

void Read_DFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms)
{
    Read_Restraint_Line(text, atoms, DFIX, Distance_Restraints, Distance_Restraint_Count,
                        [](Distance_Restraint_Type& r, float v, float s, const Group& g) {
                            r.Dobs = v;
                            r.Sigma = s;
                            r.Atom_Index = {g.atoms[0], g.atoms[1]};
                            r.Sym_Code = g.sym[1];
                        });
}

void Read_AFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms)
{
    Read_Restraint_Line(text, atoms, AFIX, Angle_Restraints, Angle_Restraint_Count,
                        [](Angle_Restraint_Type& r, float v, float s, const Group& g) {
                            r.Angobs = v;
                            r.Sigma = s;
                            r.Atom_Index = {g.atoms[0], g.atoms[1], g.atoms[2]};
                            // The first atom has no code, so entry j belongs to atom j + 2 and is
                            // taken from sym[j + 1].
                            for (std::size_t j = 0; j < 2; ++j) r.Sym_Codes[j] = g.sym[j + 1];
                        });
}

void Read_TFIX_Line(std::string_view text, const atoms::Atom_List_Type& atoms)
{
    Read_Restraint_Line(text, atoms, TFIX, Torsion_Restraints, Torsion_Restraint_Count,
                        [](Torsion_Restraint_Type& r, float v, float s, const Group& g) {
                            r.Angobs = v;
                            r.Sigma = s;
                            r.Atom_Index = g.atoms;
                            for (std::size_t j = 0; j < 3; ++j) r.Sym_Codes[j] = g.sym[j + 1];
                        });
}

}  // namespace halvane::codes
