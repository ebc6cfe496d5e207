// Fix and vary on atoms, and the dispatch of the instruction lines.
#include "halvane/codes/atom_instructions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/beta_constraints.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/instruction_words.h"
#include "halvane/codes/position_constraints.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/restraint_instructions.h"

namespace halvane::codes {

namespace {

// Turns instruction lines into refinement code numbers and multipliers on the atoms. A fix or vary
// line is cut into keyword groups, each group is resolved into atoms, code names and limits, and
// Set_Atom_Code then removes or assigns the codes field by field. The new numbers follow the
// shared Param_Count, and refusals travel through the shared Codes_Error flag and message, which
// callers test after each step. Equality and restraint lines are passed on to their own readers.
constexpr std::size_t Line_Length = 132;
constexpr std::size_t Work_Length = 150;
constexpr std::size_t Group_Word_Length = 20;

// The fields a key selects, in the order they are treated.
enum class Field { X, Y, Z, Occ, Biso, U11, U22, U33, U12, U13, U23 };

// Works by offset, so the six U fields must stay adjacent and in the order of U_Codes: j = 3 gives
// U12. j must lie in 0 to 5.
constexpr Field U_Field(int j) { return static_cast<Field>(static_cast<int>(Field::U11) + j); }

// Returns a reference into the atom, with the default branch turning a U field back into its
// index: U12 becomes U_Codes[3].
int& Code_Of(atoms::Atom_Type& a, Field f)
{
    switch (f) {
    case Field::X: return a.X_Codes[0];
    case Field::Y: return a.X_Codes[1];
    case Field::Z: return a.X_Codes[2];
    case Field::Occ: return a.Occ_Code;
    case Field::Biso: return a.Biso_Code;
    default: return a.U_Codes[static_cast<std::size_t>(static_cast<int>(f) - static_cast<int>(Field::U11))];
    }
}

bool Blank_Text(std::string_view s) { return text::Is_Blank(s); }

// Padding before the cut lets a short word compare with four-character keys: "XYZ" becomes "xyz ".
std::string Key_Of(std::string_view group) { return strings::L_Case(text::Pad(group, 4).substr(0, 4)); }

}  // namespace

// Gives coordinate i a code unless it already has one. The work is done on copies that are stored
// only after numbering succeeds, so a refusal leaves the codes and multipliers as they were.
// Without a space group no constraints apply and the coordinate simply takes the next number.
void Vary_Coordinate(const math3d::Vec3_SP& x, math3d::Vec3_I& x_codes, math3d::Vec3_SP& x_mult, int i,
                     std::string_view label, int atom, const symmetry::Space_Group_Type* spg, const Limits& lim)
{
    if (x_codes[static_cast<std::size_t>(i)] != 0) return;
    std::array<int, 3> codes = x_codes;
    std::array<float, 3> mult = x_mult;
    mult[static_cast<std::size_t>(i)] = 1.0f;
    if (spg) {
        // The constraint call gets a local copy of the count, so numbers handed out through it do
        // not advance Param_Count; Number_New_Codes receives the real count afterwards.
        int next = Param_Count;
        Get_Position_Constraints(x, *spg, next, codes, mult);
        if (Codes_Error) return;
    } else {
        codes[static_cast<std::size_t>(i)] = Param_Count + 1;
    }
    if (!Number_New_Codes(Param_Count, codes, x, 0, label, atom, lim)) return;
    x_codes = codes;
    x_mult = mult;
}

// With j, varies one tensor component and returns early if it already has a code; without j, all
// six multipliers start at 1, whatever codes exist. Codes, multipliers and tensor values are
// worked on as copies and written back together, so a refusal cannot leave the atom with a mix of
// old and new.
void Vary_Tensor(atoms::Atom_Type& a, int atom, std::optional<int> j, const symmetry::Space_Group_Type& spg,
                 const Limits& lim)
{
    atoms::Tensor6_I codes = a.U_Codes;
    atoms::Tensor6_SP mult = a.U_Mult;
    atoms::Tensor6_SP betas = a.U;
    if (j) {
        if (codes[static_cast<std::size_t>(*j)] != 0) return;
        mult[static_cast<std::size_t>(*j)] = 1.0f;
    } else {
        mult.fill(1.0f);
    }
    int next = Param_Count;
    Get_Beta_Constraints(a.X, betas, spg, next, codes, mult);
    if (Codes_Error || !Number_New_Codes(Param_Count, codes, betas, 5, a.Label.str(), atom, lim)) return;
    a.U_Codes = codes;
    a.U_Mult = mult;
    a.U = betas;
}

void Vary_Plain(float value, std::int32_t& code, float& mult, std::string_view code_name, std::string_view label,
                int atom, const Limits& lim)
{
    if (code != 0) return;
    if (!Register_Parameter(value, code_name, label, lim.low, lim.high, lim.step, lim.condition, atom)) return;
    // Relies on Register_Parameter having advanced Param_Count to the new parameter's number, so
    // this must follow the successful call.
    code = Param_Count;
    mult = 1.0f;
}

// Checks the 1-based atom number, turns key and name_no into a list of fields, then fixes or
// varies them. Only key 0 looks at name_no; the other keys select whole sets of fields. A mode
// other than "fix" or "var" changes no codes, though the arguments are still checked.
void Set_Atom_Code(int key, std::string_view mode, int atom, int name_no, float low, float high, float step,
                   int condition, atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg)
{
    Clear_Codes_Error();
    // The smaller of the stated count and the real vector size bounds the index, and a negative
    // count becomes 0, so that the unsigned conversion cannot make it huge.
    const int count = static_cast<int>(std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0))));
    if (atom < 1 || atom > count) {
        Set_Error(Codes_Error, Codes_Error_Message, "Number of atom no defined");
        return;
    }
    atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(atom - 1)];
    const bool fix = mode == "fix";

    std::vector<Field> fields;
    bool all_six = false;
    switch (key) {
    case 0:
        if (name_no == 0) {
            Set_Error(Codes_Error, Codes_Error_Message, "Option not defined");
            return;
        }
        if (name_no >= 13 || name_no < 0) {
            Set_Error(Codes_Error, Codes_Error_Message,
                      fix ? "Option not defined for this type of variable " : "Option Not defined by this type of variables");
            return;
        }
        // Code-name numbers do not follow the enum throughout: 4 is Biso and 5 is Occ, the reverse
        // of their order in Field. From 6 on they map onto the tensor, so 9 gives U_Field(3),
        // which is U12, and 12 takes all six components.
        if (name_no <= 3) fields = {static_cast<Field>(name_no - 1)};
        else if (name_no == 4) fields = {Field::Biso};
        else if (name_no == 5) fields = {Field::Occ};
        else if (name_no <= 11) fields = {U_Field(name_no - 6)};
        else all_six = true;
        break;
    case 1: fields = {Field::X, Field::Y, Field::Z}; break;
    case 2: fields = {Field::Occ}; break;
    case 3: fields = {Field::Biso}; break;
    case 4: all_six = true; break;
    case 5:
        fields = {Field::X, Field::Y, Field::Z, Field::Occ, Field::Biso};
        all_six = true;
        break;
    default:
        Set_Error(Codes_Error, Codes_Error_Message,
                  fix ? "Incompatible information for this type of variable " : "Option Not defined by this type of variables");
        return;
    }

    if (fix) {
        // Fixing handles the components one at a time because each code is removed by its own
        // number, whereas varying passes the whole tensor to a single constraint call.
        if (all_six)
            for (int j = 0; j < 6; ++j) fields.push_back(U_Field(j));
        // Each number is read only now: the removals before it renumber it.
        for (const Field f : fields) {
            const int k = Code_Of(a, f);
            if (k != 0) Delete_Atom_Code(k, atoms);
        }
        return;
    }

    if (mode != "var") return;
    const Limits lim{low, high, step, condition};
    for (const Field f : fields) {
        // The comparison and the cast both depend on X, Y and Z being the first enum values, 0 to
        // 2.
        if (f <= Field::Z) Vary_Coordinate(a.X, a.X_Codes, a.X_Mult, static_cast<int>(f), a.Label.str(), atom, &spg, lim);
        else if (f == Field::Occ) Vary_Plain(a.Occ, a.Occ_Code, a.Occ_Mult, "Occ_", a.Label.str(), atom, lim);
        else if (f == Field::Biso) Vary_Plain(a.Biso, a.Biso_Code, a.Biso_Mult, "B_", a.Label.str(), atom, lim);
        else Vary_Tensor(a, atom, static_cast<int>(f) - static_cast<int>(Field::U11), spg, lim);
        // Stops at the first refusal; fields varied before it keep the codes they received.
        if (Codes_Error) return;
    }
    // Runs after the single fields, so for key 5 the tensor is numbered after position, occupancy
    // and Biso.
    if (all_six) Vary_Tensor(a, atom, std::nullopt, spg, lim);
}

// Finds each keyword's 1-based position in an upper-case copy, 0 meaning absent, and lets
// Cut_Into_Pieces divide the text there. Searching the copy makes keywords case-blind while the
// pieces are cut from text in its own case.
void Split_Keyword_Groups(std::string_view text, std::span<const std::string_view> keywords, bool skip_named,
                          int& n, std::span<std::string> groups)
{
    const std::string upper = strings::U_Case(text::Pad(text, Work_Length));
    std::vector<int> pos(keywords.size());
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        pos[k] = static_cast<int>(text::Index(upper, keywords[k]));
        // A keyword that begins a code-named word (Rxyz_Fe1) opens no group.
        if (skip_named && pos[k] > 0) {
            // Looks at no more than ten characters from the keyword's start and cuts them at the
            // first blank, so an underscore in the following word does not count against this one.
            const std::string word = upper.substr(static_cast<std::size_t>(pos[k] - 1), 10);
            if (word.substr(0, word.find(' ')).find('_') != std::string::npos) pos[k] = 0;
        }
    }
    Cut_Into_Pieces(text, text::Pad(text, Work_Length), pos, groups, n, "groups in a fix or vary line: ");
}

// Reads up to four numbers in the order low, high, step, condition; further words are ignored. No
// numbers at all is valid and gives the default limits. The result is collected in a local, so lim
// stays unchanged when a word is refused.
bool Limits_Of_Words(std::span<const std::string_view> numbers, Limits& lim)
{
    // The limits within the default range (1e308 is no limit), the step 0 (none given) or
    // above, the boundary condition a whole number.
    static constexpr std::string_view Names[] = {"lower limit", "upper limit", "step", "boundary condition"};
    static constexpr reading::Range Step{0, reading::Default_Bound, "0 or above"};
    Limits read;
    for (std::size_t t = 0; t < numbers.size() && t < 4; ++t) {
        float x = 0.0f;
        const std::string why = t == 3 ? reading::Number_Problem(numbers[t], read.condition)
                                       : reading::Number_Problem(numbers[t], x, t == 2 ? Step : reading::Range{});
        if (!why.empty()) {
            Set_Error(Codes_Error, Codes_Error_Message,
                      "The " + std::string(Names[t]) + " \"" + std::string(text::Trimmed(numbers[t])) + "\" " + why);
            return false;
        }
        // A single number sets both limits, and a second one replaces only the upper: "0.5" gives
        // 0.5 to 0.5, "0 1" gives 0 to 1.
        if (t == 0) read.low = read.high = x;
        else if (t == 1) read.high = x;
        else if (t == 2) read.step = x;
    }
    lim = read;
    return true;
}

// Takes the unbroken run of numbers behind word w. In "Fe1 0 1 Fe2 5", the call for Fe1 collects 0
// and 1 and stops at Fe2. The number flags must match words index by index.
bool Limits_After(const std::vector<std::string>& words, const std::vector<bool>& number, std::size_t w, Limits& lim)
{
    std::vector<std::string_view> numbers;
    for (std::size_t v = w + 1; v < words.size() && number[v]; ++v) numbers.push_back(words[v]);
    return Limits_Of_Words(numbers, lim);
}

bool Limits_Of_Numbers(std::string_view text, Limits& lim)
{
    const std::vector<reading::Word> words = reading::Words(text);
    // A wrong word count returns false without setting an error, unlike a bad number, so the
    // caller has to supply the message itself.
    if (words.empty() || words.size() > 4) return false;
    std::vector<std::string_view> numbers;
    for (const reading::Word& w : words) numbers.push_back(w.text);
    return Limits_Of_Words(numbers, lim);
}

void Split_Code_Groups(std::string_view text, int& n, std::span<std::string> groups)
{
    Split_Keyword_Groups(text, Group_Keywords, false, n, groups);
}

void Apply_Code_Labels(std::string_view group, int count, const Find_Atom_Fn& find_atom, const Set_Code_Fn& set_code)
{
    Apply_Code_Labels(group, count, find_atom, set_code, [](std::string_view w) { return Code_Name_Number(w); });
}

// Accepts three forms of group: blank, which addresses every atom with default limits; numbers
// only, which addresses every atom with those limits; and labels or code names, each followed by
// its own optional limits. Atoms are reached only through the two callbacks, with 1-based numbers.
void Apply_Code_Labels(std::string_view group, int count, const Find_Atom_Fn& find_atom, const Set_Code_Fn& set_code,
                       const Code_Name_Fn& name_number)
{
    Clear_Codes_Error();
    if (Blank_Text(group)) {
        // Every call clears the flag: what is left is the last atom's.
        for (int k = 1; k <= count; ++k) set_code(k, 0, Limits{});
        return;
    }
    std::vector<std::string> words;
    if (!Split_Instruction_Words(group, Max_Group_Words, Group_Word_Length, "a group", words)) return;
    std::vector<bool> number(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) number[w] = Is_Number(words[w]);

    if (std::find(number.begin(), number.end(), false) == number.end()) {
        Limits lim;
        if (!Limits_Of_Numbers(group, lim)) {
            // Keeps the more exact message when Limits_Of_Words has already refused a particular
            // number.
            if (!Codes_Error) Set_Error(Codes_Error, Codes_Error_Message, Message("Only numbers in ", group));
            return;
        }
        for (int k = 1; k <= count; ++k) set_code(k, 0, lim);
        return;
    }

    for (std::size_t w = 0; w < words.size(); ++w) {
        // Numbers are passed over here because Limits_After reads them together with the label
        // they follow.
        if (number[w]) continue;
        const std::string& word = words[w];
        const std::string_view label_word = text::Trimmed(word);
        // A word written as a number (NaN, 1.2.3) is a damaged limit, not a label.
        if (float x = 0.0f; reading::Meant_As_Number(label_word)) {
            const std::string why = reading::Number_Problem(label_word, x);
            Set_Error(Codes_Error, Codes_Error_Message,
                      "The value \"" + std::string(label_word) + "\" " + (why.empty() ? "is not a number" : why));
            return;
        }
        int name_no = 0;
        std::string_view label = label_word;
        // Splits at the first underscore: "B_Fe1" leaves the label "Fe1", while the whole word
        // goes to the code-name look-up. A word without an underscore is a plain label and keeps
        // name_no 0.
        if (const std::size_t u = label_word.find('_'); u != std::string_view::npos) {
            name_no = name_number(label_word);
            if (name_no == 0) {
                Set_Error(Codes_Error, Codes_Error_Message, Message("Code-name not found for ", word));
                return;
            }
            label = label_word.substr(u + 1);
        }
        const int atom = find_atom(label);
        if (atom == 0) {
            Set_Error(Codes_Error, Codes_Error_Message,
                      Message(" Atom label not found for ", group) + ": \"" + std::string(label) + "\" is no atom's label");
            return;
        }
        Limits lim;
        if (!Limits_After(words, number, w, lim)) return;
        set_code(atom, name_no, lim);
        // Ends the group at the first refusal, which also keeps the next set_code call from
        // clearing the flag. Words already handled stay applied.
        if (Codes_Error) return;
    }
}

// Binds key, mode and the atom list into the callbacks, so the label parser needs to know nothing
// about atoms or space groups.
void Read_Atom_Code_Group(int key, std::string_view mode, std::string_view group, atoms::Atom_List_Type& atoms,
                          const symmetry::Space_Group_Type& spg)
{
    const int count = static_cast<int>(std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0))));
    Apply_Code_Labels(
        group, count, [&](std::string_view label) { return Find_Atom_Label(atoms, label); },
        [&](int atom, int name_no, const Limits& lim) {
            Set_Atom_Code(key, mode, atom, name_no, lim.low, lim.high, lim.step, lim.condition, atoms, spg);
        });
}

// Returns nothing for a line whose first character is blank or "!", so indented text must be
// shifted left beforehand. Padding guarantees that line[0] exists even for empty input.
std::optional<std::string> Instruction_Line(std::string_view raw)
{
    std::string line = text::Pad(raw, Line_Length);
    if (line[0] == ' ' || line[0] == '!') return std::nullopt;
    // Blanks out the remark instead of cutting it, which keeps the line length. In "vary xyz !
    // all" everything from index 9 becomes blanks, so "all" cannot open a group.
    if (const std::size_t bang = line.find('!'); bang != std::string::npos)
        line.replace(bang, line.size() - bang, line.size() - bang, ' ');
    return line;
}

// Processes lines first to last, counted from 1 and clamped to those held. A refused fix or vary
// line ends the reading at once, whereas after a refused equality or restraint line the loop goes
// on. Codes set by earlier lines or groups remain in place.
void Read_Atom_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg, std::string_view file)
{
    Clear_Codes_Error();
    const int held = static_cast<int>(std::min(lines.Lines.size(), static_cast<std::size_t>(std::max(lines.Num_Lines, 0))));
    for (int i = std::max(first, 1); i <= std::min(last, held); ++i) {
        const std::string_view as_written = lines.Lines[static_cast<std::size_t>(i - 1)];
        // A refusal names the file's line it stands in, and the line as written.
        const auto where = [&] {
            if (!Codes_Error || file.empty()) return;
            const std::string said(Codes_Error_Message.trimmed());
            Codes_Error_Message = reading::Where(file, i) + ": " + said + ": \"" +
                                  std::string(text::Trimmed(text::Adjust_Left(as_written))) + "\"";
        };
        std::optional<std::string> text = Instruction_Line(text::Adjust_Left(as_written));
        if (!text) continue;
        std::string& line = *text;
        const std::string key = strings::L_Case(line.substr(0, 4));
        const bool fix = key == "fix " || key == "fixe";
        if (fix || key == "vary") {
            // Drops the instruction word so that only the groups are left to split.
            strings::Cut_String(line);
            std::array<std::string, Max_Code_Groups> groups;
            int n = 0;
            // A restraint line may have left the flag set without ending the loop; without this
            // reset its refusal would be blamed on the present line.
            Clear_Codes_Error();
            Split_Code_Groups(line, n, groups);
            if (Codes_Error) return where();
            for (int g = 0; g < n; ++g) {
                std::string group = groups[static_cast<std::size_t>(g)];
                const std::string gk = Key_Of(group);
                // These three keys end the whole read, remaining lines included, without setting
                // an error.
                if (gk == "cent" || gk == "orie" || gk == "ther") return;
                // k stays 0 when the group does not open with one of the keywords below. Its first
                // word is then kept, since it may itself be a code name or label, and name_no
                // later selects the field.
                int k = 0;
                if (gk == "xyz ") k = 1;
                else if (gk == "occ ") k = 2;
                else if (gk == "biso") k = 3;
                else if (gk == "bani") k = 4;
                else if (gk == "all ") k = 5;
                if (k > 0) strings::Cut_String(group);
                Read_Atom_Code_Group(k, fix ? "fix" : "var", group, atoms, spg);
                if (Codes_Error) return where();
            }
        } else if (key == "equa" || key == "afix" || key == "dfix" || key == "tfix") {
            strings::Cut_String(line);
            // An earlier line's refusal is not said again under this line's name.
            const std::string before = Codes_Error ? Codes_Error_Message.str() : std::string();
            if (key == "equa") Read_Atom_Equal(line, atoms);
            else if (key == "afix") Read_AFIX_Line(line, atoms);
            else if (key == "dfix") Read_DFIX_Line(line, atoms);
            else Read_TFIX_Line(line, atoms);
            // Compares message texts because the flag alone cannot tell a new refusal from one
            // left by an earlier line.
            if (Codes_Error && Codes_Error_Message.str() != before) where();
        }
    }
}

}  // namespace halvane::codes
