// ATOM, anisotropic and single-keyword lines of the general input file.
#include "halvane/structure/kvf_lines.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fractions.h"
#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"

namespace halvane::structure_files {

namespace {

// The first four characters of a text, blank-padded and upper-cased.
std::string Head4(std::string_view s) { return strings::U_Case(text::Pad(s.substr(0, std::min<std::size_t>(4, s.size())), 4)); }

// A plain range test, free of the locale and of the trouble std::isdigit has with negative char
// values.
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The words that may follow an atom's numbers on a line that a viewer reads too.
bool Line_Keyword(std::string_view word)
{
    // Whole words are compared, so EDGE does not match EDGECOL, and a word such as COLORS is no
    // keyword and goes on to be read as a number. The length test spares most words the
    // upper-cased copy.
    for (const std::string_view k : {"COLOR", "RADIUS", "NODISPLAY", "EDGE", "EDGECOL"})
        if (word.size() == k.size() && strings::U_Case(word) == k) return true;
    return false;
}

// The fields of the numbers of an ATOM line, in order; the last three are read and not used.
constexpr std::array<std::string_view, 10> Atom_Fields = {"x", "y", "z", "Biso", "Occ", "Moment", "Charge", "", "", ""};
// A kvf line's words: blanks and tabs part them, a "!" or a "#" ends the numbers.
constexpr reading::Word_Rules Kvf_Words{false, true, false, "!#"};
// No coordinate, displacement or occupancy reaches it (2147483648 is a damaged value).
constexpr reading::Range Atom_Range{-Atom_Value_Bound, Atom_Value_Bound, "of size below 10^6"};

// The charge written in a species such as Fe3+, O2-, K+1 or Fe+3 (0 when none).
float Species_Charge(const std::string& sp5)
{
    // Index counts from 1 and gives 0 when the sign is absent; a minus is looked for when there is
    // no plus.
    std::size_t p = text::Index(sp5, "+");
    float sign = 1.0f;
    if (p == 0) {
        p = text::Index(sp5, "-");
        sign = -1.0f;
    }
    auto digit = [&](std::size_t pos, bool& ok) {  // pos 1-based; a blank reads as 0
        const char c = sp5[pos - 1];
        ok = c == ' ' || Is_Digit(c);
        return c == ' ' ? 0.0f : float(c - '0');
    };
    bool ok = false;
    float d = 0.0f;
    // The place of the sign tells where the digit stands: K+1 has it at 2 and the digit at 3, O2-
    // at 3 with the digit before it, Fe+3 at 3 with the digit after it, Fe3+ at 4 with the digit
    // at 3. A bare K+ finds a blank and gives 0. Position 4 is read, so the text must be padded,
    // as the caller does to five characters.
    switch (p) {
    case 2: d = digit(3, ok); break;
    case 3:
        d = digit(2, ok);
        if (!Is_Digit(sp5[1])) d = digit(4, ok);
        break;
    case 4: d = digit(3, ok); break;
    default: return 0.0f;
    }
    return ok ? sign * d : 0.0f;
}

}  // namespace

// Returns the refusal as text, empty on success, and leaves the module's error pair alone, so that
// the callers decide when to set it. numbers tells how many numeric fields were read, which
// Walk_Atom_Lines compares between lines. After a refusal the atom may be partly filled, and its
// label may already be set.
std::string Atom_Line_Problem(const reading::Record& r, atoms::Atom_Type& atom, int& numbers)
{
    // Fields the line leaves out keep the values set here, since the assignments further down are
    // made just for the numbers given.
    atoms::Init_Atom(atom);
    numbers = 0;
    const std::string_view line = r.text;
    // The text after the first "#" is kept before anything can be refused; the word rules end the
    // numbers at the same mark, so none of it is read as a value.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) atom.Info = line.substr(hash + 1);
    thread_local std::vector<reading::Word> w;
    reading::Split(line, Kvf_Words, w);
    // Four characters are compared, in any case, so a longer word that begins with ATOM passes
    // too.
    if (w.empty() || Head4(w[0].text) != "ATOM") return " Error reading the ATOM keyword";
    if (w.size() < 2) return " Error reading the ATOM keyword => " + reading::Missing_Item_Refusal(r, 2, "label");
    // The label whole: cut, Tisit1 and Tisit2 would be one atom.
    if (std::string long_label = reading::Name_Problem(r, "label", w[1].text, atom.Label.value.size()); !long_label.empty())
        return " Error reading the ATOM keyword => " + long_label;
    atom.Label = w[1].text;
    const std::string label(w[1].text);
    if (w.size() < 3) return "Error reading parameters of atom:" + label + " => " + reading::Missing_Item_Refusal(r, 3, "species");
    // Exactly five characters, because Species_Charge addresses them by position.
    const std::string species = text::Pad(w[2].text.substr(0, std::min<std::size_t>(5, w[2].text.size())), 5);
    atom.Chem_Symbol = Chemical_Symbol_Of(species);
    atom.Sfac_Symbol = species.substr(0, 4);

    std::array<float, Atom_Fields.size()> v{}, sd{};
    std::size_t k = 3;
    // Words 1 to 3 are the keyword, label and species, so numbers start at index 3 and item is the
    // place counted from 1. A viewer's keyword ends the loop, and whatever follows it is not
    // checked.
    for (; k < w.size() && !Line_Keyword(w[k].text); ++k) {
        const int item = static_cast<int>(k) + 1;
        // Tested before Atom_Fields, v and sd are indexed, as an eleventh number would run past
        // their ten elements.
        if (numbers == static_cast<int>(Atom_Fields.size()))
            return "Error reading parameters of atom:" + label + " => " +
                   reading::Refusal(r, item, "", w[k].text, "stands past the ten numbers an ATOM line holds");
        double value = 0, sigma = 0;
        const std::string_view field = Atom_Fields[static_cast<std::size_t>(numbers)];
        if (std::string why = reading::Number_Sigma_Problem(w[k].text, value, sigma, Atom_Range); !why.empty())
            return "Error reading parameters of atom:" + label + " => " + reading::Refusal(r, item, field, w[k].text, why);
        // The deviation gets its own bound, tested before both numbers are narrowed to float.
        if (std::fabs(sigma) >= Atom_Value_Bound)
            return "Error reading parameters of atom:" + label + " => " +
                   reading::Refusal(r, item, field, w[k].text, "has a deviation of size 10^6 or more");
        v[static_cast<std::size_t>(numbers)] = static_cast<float>(value);
        sd[static_cast<std::size_t>(numbers)] = static_cast<float>(sigma);
        ++numbers;
    }
    // The first missing number is item numbers + 4: with x and y alone, item 6, named z.
    if (numbers < 3)
        return (numbers == 0 ? "Error reading parameters of atom:" : "Error reading Coordinates of atom:") + label + " => " +
               reading::Missing_Item_Refusal(r, numbers + 4, Atom_Fields[static_cast<std::size_t>(numbers)]);
    // Lines with fewer than three numbers have returned by now, so 3 means that Biso is the first
    // value left out. Such an atom enters both lists; one with four numbers enters the Occ list
    // alone.
    if (numbers == 3) Atoms_Without_Biso.push_back(std::string(atom.Label.trimmed()));
    if (numbers < 5) Atoms_Without_Occ.push_back(std::string(atom.Label.trimmed()));
    for (std::size_t c = 0; c < 3; ++c) {
        atom.X[c] = v[c];
        atom.X_Std[c] = sd[c];
    }
    if (numbers > 3) {
        atom.Biso = v[3];
        atom.Biso_Std = sd[3];
    }
    if (numbers > 4) {
        atom.Occ = v[4];
        atom.Occ_Std = sd[4];
    }
    // The moment and charge are stored without their deviations.
    if (numbers > 5) atom.Moment = v[5];
    if (numbers > 6) atom.Charge = v[6];
    // A charge given on the line wins over the one in the species. One left out or written as 0 is
    // taken from the species: Fe3+ gives 3.
    if (std::abs(atom.Charge) < 1.0e-5f) atom.Charge = Species_Charge(species);
    return {};
}

// Reads a single line outside a walk, with 0 as its line number. The error pair is cleared first,
// so afterwards it speaks of this line alone, and an earlier error is lost unless the caller saved
// it, as Repeated_Atom_Line does.
void Read_Atom_Line(std::string_view line, atoms::Atom_Type& atom)
{
    Clear_Structure_File_Error();
    int numbers = 0;
    if (std::string problem = Atom_Line_Problem({Structure_File_Name, 0, line}, atom, numbers); !problem.empty())
        Set_Structure_File_Error(problem);
}

// kind is expected in lower case, as Walk_Atom_Lines passes it; the line's first word is skipped
// without a test, the caller having recognised it. The kind is stored at once, but the values,
// deviations and Thermal_Kind change just when all six components have been read, so a refusal
// leaves the former tensor in place.
std::string Aniso_Line_Problem(const reading::Record& r, atoms::Atom_Type& atom, std::string_view kind)
{
    atom.U_Kind = kind;
    const std::string system =
        "  Error reading the anisotropic thermal parameters of atom:" + std::string(atom.Label.trimmed()) + " => ";
    thread_local std::vector<reading::Word> w;
    reading::Split(r.text, Kvf_Words, w);
    static constexpr std::array<std::string_view, 6> components = {"11", "22", "33", "12", "13", "23"};
    // Used for the names in refusals, such as beta11, B12 or U23; a kind other than the two tested
    // is named U.
    const std::string letter = kind == "beta" ? "beta" : kind == "b_ij" ? "B" : "U";
    atoms::Tensor6_SP u{}, us{};
    for (std::size_t c = 0; c < components.size(); ++c) {
        const std::string name = letter + std::string(components[c]);
        // Component c is word c + 1 after the keyword, hence item c + 2 counted from 1: a missing
        // third value is item 4, U33.
        if (c + 1 >= w.size()) return system + reading::Missing_Item_Refusal(r, static_cast<int>(c) + 2, name);
        double value = 0, sigma = 0;
        if (std::string why = reading::Number_Sigma_Problem(w[c + 1].text, value, sigma, Atom_Range); !why.empty())
            return system + reading::Refusal(r, static_cast<int>(c) + 2, name, w[c + 1].text, why);
        // A double beyond the range of float would be stored as infinity; the ATOM line's tighter
        // limit of 10^6 on deviations is not applied here.
        if (!std::isfinite(static_cast<float>(sigma)))
            return system + reading::Refusal(r, static_cast<int>(c) + 2, name, w[c + 1].text, "has a deviation past the range of a real");
        u[c] = static_cast<float>(value);
        us[c] = static_cast<float>(sigma);
    }
    // Keyword and six values make seven words. Unlike an ATOM line, this one may not carry a
    // viewer's keywords, but text after "!" or "#" is no word and does not count.
    if (w.size() > 7) return system + reading::Refusal(r, 8, "", w[7].text, "stands past the six values the line holds");
    atom.U = u;
    atom.U_Std = us;
    atom.Thermal_Kind = "aniso";
    return {};
}

void Read_Aniso_Line(std::string_view line, atoms::Atom_Type& atom, std::string_view kind)
{
    Clear_Structure_File_Error();
    if (std::string problem = Aniso_Line_Problem({Structure_File_Name, 0, line}, atom, kind); !problem.empty())
        Set_Structure_File_Error(problem);
}

namespace {

// The walk shared by both overloads: each ATOM line read (with its anisotropic line when
// wanted) goes to take(atom), which returns false when there is no room for it. A line that
// does not read ends the walk with its refusal: an atom dropped in silence would change the
// structure without a word. Biso and Occ may be left out, but alike on every ATOM line of the
// walk: a line that gives fewer of them than another is refused, as a value left out in it
// would have moved the values after it into other fields (x's value read as y).
template <class Take>
void Walk_Atom_Lines(std::span<const std::string> lines, int first, int last, bool aniso, Take&& take)
{
    const long nl = static_cast<long>(lines.size());
    const long end = std::min<long>(last, nl);
    struct Counted {
        long line = 0;
        int numbers = 0;
    };
    Counted fewest, most;  // the lines that give the fewest and the most of x, y, z, Biso, Occ
    for (long i = std::max(first, 1); i <= end; ++i) {
        const std::string& raw = lines[static_cast<std::size_t>(i - 1)];
        // The raw line is tested, so ATOM must start in the first column, whereas the anisotropic
        // line below may be indented.
        if (Head4(raw) != "ATOM") continue;
        atoms::Atom_Type a;
        int numbers = 0;
        if (std::string problem = Atom_Line_Problem({Structure_File_Name, static_cast<int>(i), raw}, a, numbers); !problem.empty())
            return Set_Structure_File_Error(problem);
        // An atom read clears what came before it (the group read from operators, not a symbol).
        Clear_Structure_File_Error();
        // Moment, Charge and the unused fields may differ from line to line, so the count compared
        // stops at Occ.
        numbers = std::min(numbers, 5);
        if (fewest.line == 0 || numbers < fewest.numbers) fewest = {i, numbers};
        if (most.line == 0 || numbers > most.numbers) most = {i, numbers};
        // lines[i] is the line after line i, and the bound is the whole text, not end: the
        // anisotropic line of an ATOM line at last is still read. It must follow directly; with
        // another line between them it is not found. The loop later passes over it, as it does not
        // begin with ATOM.
        if (aniso && i < nl) {
            const std::string& next = lines[static_cast<std::size_t>(i)];
            const std::string key = Head4(text::Adjust_Left(next));
            if (key == "U_IJ" || key == "B_IJ" || key == "BETA") {
                if (std::string problem = Aniso_Line_Problem({Structure_File_Name, static_cast<int>(i) + 1, next}, a, strings::L_Case(key));
                    !problem.empty())
                    return Set_Structure_File_Error(problem);
            }
        }
        // take has set its own error by then; leaving here keeps the uniformity check from
        // replacing that message.
        if (!take(a)) return;
    }
    // Without ATOM lines both counts are 0 and no error is set. The check comes after the atoms
    // have been handed to take, so after a refusal the caller's list is already filled.
    if (fewest.numbers == most.numbers) return;
    const std::string& raw = lines[static_cast<std::size_t>(fewest.line - 1)];
    atoms::Atom_Type a;
    int numbers = 0;
    // Read again just for the label in the message; the line read well before, so the result is
    // not looked at.
    Atom_Line_Problem({Structure_File_Name, static_cast<int>(fewest.line), raw}, a, numbers);
    // The counts differ and lie between 3 and 5, so the fewest is 3 or 4 and the field named is
    // Biso (item 7) or Occ (item 8).
    Set_Structure_File_Error("Error reading parameters of atom:" + std::string(a.Label.trimmed()) + " => " +
                             reading::Missing_Item_Refusal({Structure_File_Name, static_cast<int>(fewest.line), raw},
                                                           fewest.numbers + 4, Atom_Fields[static_cast<std::size_t>(fewest.numbers)]) +
                             ", which line " + std::to_string(most.line) +
                             " gives: Biso and Occ are given on every ATOM line or on none, as a value left out would move the others");
}

}  // namespace

// The size of list.Atoms on entry is the room available, so the caller sizes it beforehand. The
// list is cut to the atoms read, so it must be enlarged before a call that is to hold more.
void Get_Atoms_From_Lines(std::span<const std::string> lines, int first, int last, atoms::Atom_List_Type& list)
{
    std::size_t count = 0;
    Walk_Atom_Lines(lines, first, last, true, [&](const atoms::Atom_Type& a) {
        if (count >= list.Atoms.size()) {
            Set_Structure_File_Error(" Too many ATOM lines for the atom list");
            return false;
        }
        list.Atoms[count++] = a;
        return true;
    });
    // The list holds the atoms it counts, also after an error.
    list.Num_Atoms = static_cast<std::int32_t>(count);
    list.Atoms.resize(count);
}

// The shortest of the three arrays sets the room. They are not cut afterwards: entries from
// Num_Points on keep what they held. Anisotropic lines are neither read nor checked here.
void Get_Atoms_From_Lines(std::span<const std::string> lines, int first, int last, Point_List_Type& points)
{
    const std::size_t room = std::min({points.Names.size(), points.Tags.size(), points.Coords.size()});
    std::size_t count = 0;
    Walk_Atom_Lines(lines, first, last, false, [&](const atoms::Atom_Type& a) {
        if (count >= room) {
            Set_Structure_File_Error(" Too many ATOM lines for the point list");
            return false;
        }
        points.Names[count] = a.Label.str();
        points.Tags[count] = 0;
        points.Coords[count] = a.X;
        ++count;
        return true;
    });
    points.Num_Points = static_cast<std::int32_t>(count);
}

// Returns the number of the first ATOM line that repeats an earlier one, whose number goes to
// earlier, or 0 for both. Lines that cannot be read are passed over, and the error pair leaves as
// it came.
int Repeated_Atom_Line(std::span<const std::string> lines, int first, int last, int& earlier)
{
    earlier = 0;
    // Read_Atom_Line clears and sets the pair for its own line, which would wipe out an error the
    // caller still holds.
    const bool saved_flag = Structure_File_Error;
    const Path_Error_Message saved_message = Structure_File_Message;
    // Only what the comparison needs: a long list of atoms costs little before its repeat.
    struct Seen {
        int line;
        decltype(atoms::Atom_Type::Label) label;
        decltype(atoms::Atom_Type::Sfac_Symbol) sfac;
        float charge;
        decltype(atoms::Atom_Type::X) x;
    };
    std::vector<Seen> seen;
    int repeated = 0;
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long i = std::max(first, 1); i <= end && repeated == 0; ++i) {
        const std::string& raw = lines[static_cast<std::size_t>(i - 1)];
        if (Head4(raw) != "ATOM") continue;
        atoms::Atom_Type a;
        Read_Atom_Line(raw, a);
        if (Structure_File_Error) continue;
        for (const Seen& s : seen) {
            // An equal label is enough; otherwise symbol, charge and all coordinates must agree
            // exactly as floats. 0.5 and 0.50 are equal, 0.333 and 0.3333 are not, and two
            // different species on one site do not count as a repeat.
            if (a.Label == s.label || (a.Sfac_Symbol == s.sfac && a.Charge == s.charge && a.X == s.x)) {
                repeated = static_cast<int>(i);
                earlier = s.line;
                break;
            }
        }
        // Added after the search, so that a line is not compared with itself.
        seen.push_back({static_cast<int>(i), a.Label, a.Sfac_Symbol, a.Charge, a.X});
    }
    Structure_File_Error = saved_flag;
    Structure_File_Message = saved_message;
    return repeated;
}

namespace {

// The plain numbers after a keyword; one more slot than the line may hold tells a longer line.
template <std::size_t N>
int Key_Numbers(std::span<const std::string> lines, int first, int last, std::string_view key,
                std::array<float, N>& v)
{
    std::array<int, N> iv{};
    int n = 0;
    int i = first;
    strings::Find_Key_Values(lines, i, last, key, v, iv, n);
    return n;
}

}  // namespace

// Exactly six numbers are accepted: the seventh slot makes a longer line count 7 and fail like a
// short one. cell is written on success alone.
void Get_KVF_Cell_Values(std::span<const std::string> lines, int first, int last, std::array<float, 6>& cell)
{
    Clear_Structure_File_Error();
    std::array<float, 7> v{};
    if (Key_Numbers(lines, first, last, "cell", v) != 6) return Set_Structure_File_Error(" Bad Cell Parameters...");
    std::copy_n(v.begin(), 6, cell.begin());
}

void Get_KVF_Wavelengths(std::span<const std::string> lines, int first, int last, float& lambda1, float& lambda2,
                         float& ratio)
{
    Clear_Structure_File_Error();
    // These defaults stand when there is no WAVE line and also when the line holds too many
    // values.
    lambda1 = lambda2 = 1.54056f;
    ratio = 0.0f;
    std::array<float, 4> v{};
    switch (Key_Numbers(lines, first, last, "wave", v)) {
    case 0: break;
    case 1: lambda1 = lambda2 = v[0]; break;
    // Two wavelengths without a ratio get 0.5; a third number replaces it.
    case 2:
        lambda1 = v[0];
        lambda2 = v[1];
        ratio = 0.5f;
        break;
    case 3:
        lambda1 = v[0];
        lambda2 = v[1];
        ratio = v[2];
        break;
    default: Set_Structure_File_Error(" Too many values on the WAVE line"); break;
    }
}

void Get_KVF_Stl_Range(std::span<const std::string> lines, int first, int last, float& stl_min, float& stl_max)
{
    Clear_Structure_File_Error();
    stl_min = 0.0f;
    stl_max = 1.0f;
    std::array<float, 3> v{};
    switch (Key_Numbers(lines, first, last, "rngsl", v)) {
    case 0: break;
    // A single number is the upper limit, and the lower one stays 0.
    case 1: stl_max = v[0]; break;
    case 2:
        stl_min = v[0];
        stl_max = v[1];
        break;
    default: Set_Structure_File_Error(" Too many values on the RNGSL line"); break;
    }
}

void Get_KVF_SpaceGroup_Symbol(std::span<const std::string> lines, int first, int last, std::string& symbol,
                               std::optional<bool> subgroup)
{
    Clear_Structure_File_Error();
    // The search text is as long as symbol is on entry, so the caller gives the string its length
    // beforehand.
    std::string rest(symbol.size(), ' ');
    int i = first;
    // The presence of subgroup chooses the keyword, not its value: an argument of false selects
    // "subg" as well.
    strings::Find_Key_Text_Values(lines, i, last, subgroup ? "subg" : "spgr", rest);
    if (text::Is_Blank(rest)) strings::Find_Key_Text_Values(lines, i, last, "spaceg", rest);
    // Assigned before the blank test, so a failed search overwrites the caller's symbol.
    text::Assign(symbol, rest);
    if (text::Is_Blank(rest)) Set_Structure_File_Error(" Problems reading the Space Group symbol/number");
}

// Accepts twelve numbers, the matrix row by row and then the origin, or else a setting written as
// text. matrix and origin are assigned after the reading has succeeded, so an error leaves them as
// they were.
void Get_KVF_Transformation(std::span<const std::string> lines, int first, int last, math3d::Mat3_SP& matrix,
                            math3d::Vec3_SP& origin)
{
    Clear_Structure_File_Error();
    std::string rest(80, ' ');
    std::array<float, 12> v{};
    std::array<int, 12> iv{};
    int n = 0;
    int i = first;
    strings::Find_Key_Values(lines, i, last, "trans", v, iv, n, "#", &rest);
    if (n == 12 && !strings::String_Error) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) matrix[r][c] = v[3 * r + c];
        origin = {v[9], v[10], v[11]};
        return;
    }
    // Fewer numbers than twelve are no error yet: the text kept in rest is tried as a symbolic
    // setting, and a blank one leaves nothing to try.
    if (text::Is_Blank(rest)) return Set_Structure_File_Error(" Bad matrix/origin setting...");
    mathgen::Matrix<float> m;
    std::array<float, 3> o{};
    strings::Get_Setting_Transformation(text::Trimmed(rest), m, o);
    if (strings::String_Error) {
        return Set_Structure_File_Error(" Bad matrix/origin setting in string: " + std::string(text::Trimmed(rest)) +
                                        " -> " + std::string(strings::String_Error_Message.trimmed()));
    }
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) matrix[r][c] = m(r, c);
    origin = {o[0], o[1], o[2]};
}

}  // namespace halvane::structure_files
