// ATOM, anisotropic and single-keyword lines of the general input file.
#include "halvane/structure/kvf_lines.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fractions.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"

namespace halvane::structure_files {

namespace {

// Takes the first word off rest (which stays left-adjusted) and returns it whole.
std::string Take_Word(std::string& rest)
{
    std::string word(std::max<std::size_t>(rest.size(), 1), ' ');
    strings::Cut_String(rest, nullptr, &word);
    return std::string(text::Trimmed(word));
}

// The first four characters of a text, blank-padded and upper-cased.
std::string Head4(std::string_view s) { return strings::U_Case(text::Pad(s.substr(0, std::min<std::size_t>(4, s.size())), 4)); }

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The first word of the numbers of a line (up to a "!" or a "#") that does not read as a number
// with its standard deviation: where Get_Values_With_Sigma stopped. Blank when none.
std::string Unread_Word(std::string_view numbers)
{
    std::string rest(numbers.substr(0, std::min(numbers.find_first_of("!#"), numbers.size())));
    std::array<float, 1> v{}, s{};
    while (!text::Is_Blank(rest)) {
        const std::string word = Take_Word(rest);
        int n = 0;
        strings::Get_Values_With_Sigma(word, v, s, n);
        const bool bad = strings::String_Error || n != 1;
        strings::Clear_String_Error();
        if (bad) return word;
    }
    return {};
}

// The words that may follow an atom's numbers on a line that a viewer reads too.
bool Line_Keyword(std::string_view word)
{
    const std::string w = strings::U_Case(word);
    for (const std::string_view k : {"COLOR", "RADIUS", "NODISPLAY", "EDGE", "EDGECOL"})
        if (w == k) return true;
    return false;
}

// The fields of the numbers of an ATOM line, in order.
constexpr std::array<std::string_view, 7> Atom_Fields = {"x", "y", "z", "Biso", "Occ", "Moment", "Charge"};

// The refusal of the first word among an ATOM line's numbers (up to a "!" or a "#") that is no
// whole number and no keyword of the line; blank when there is none. A word that ends the
// numbers early would give its field and those after it their defaults.
std::string Damaged_Field(std::string_view numbers, const std::string& label)
{
    std::string rest(numbers.substr(0, std::min(numbers.find_first_of("!#"), numbers.size())));
    for (std::size_t field = 0; field < Atom_Fields.size() && !text::Is_Blank(rest); ++field) {
        const std::string word = Take_Word(rest);
        if (Whole_Number_Word(word)) continue;
        // Missing coordinates have their own refusals; one that reads in part has none.
        if (Line_Keyword(word) || (field < 3 && !strings::Is_Meant_As_Number(word))) return {};
        return "The " + std::string(Atom_Fields[field]) + " of atom " + label + " is " + word + ", which is not a number";
    }
    return {};
}

// The charge written in a species such as Fe3+, O2-, K+1 or Fe+3 (0 when none).
float Species_Charge(const std::string& sp5)
{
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

void Read_Atom_Line(std::string_view line, atoms::Atom_Type& atom)
{
    Clear_Structure_File_Error();
    atoms::Init_Atom(atom);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) atom.Info = line.substr(hash + 1);

    std::string rest(line);
    if (Head4(Take_Word(rest)) != "ATOM") return Set_Structure_File_Error(" Error reading the ATOM keyword");
    atom.Label = text::Pad(Take_Word(rest), 5);
    const std::string species = text::Pad(Take_Word(rest), 5);
    atom.Chem_Symbol = Chemical_Symbol_Of(species);
    atom.Sfac_Symbol = species.substr(0, 4);

    std::array<float, 11> v{}, s{};
    int n = 0;
    strings::Get_Values_With_Sigma(rest, v, s, n);
    // A word meant as a number that is none (NaN, a cut sigma) ends the reading: the parameters
    // after it would stay 0, and the atom would be taken with a Biso or an occupancy the file
    // does not give. Other words after the numbers (a viewer's RADIUS ...) end them.
    if (strings::String_Error && n <= 10 && !text::Is_Blank(rest)) {
        strings::Clear_String_Error();
        if (const std::string word = Unread_Word(rest); strings::Is_Meant_As_Number(word))
            return Set_Structure_File_Error("The word " + word + " of atom " + std::string(atom.Label.trimmed()) +
                                            " is not a number");
    }
    if (const std::string damaged = Damaged_Field(rest, std::string(atom.Label.trimmed())); !damaged.empty())
        return Set_Structure_File_Error(damaged);
    if (n == 0 || n > 10) return Set_Structure_File_Error("Error reading parameters of atom:" + atom.Label.str());
    if (n < 3) return Set_Structure_File_Error("Error reading Coordinates of atom:" + atom.Label.str());
    // A number beyond the single-precision range reads as infinite: no position, no parameter.
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[static_cast<std::size_t>(k)]) || !std::isfinite(s[static_cast<std::size_t>(k)]))
            return Set_Structure_File_Error("A parameter of atom " + std::string(atom.Label.trimmed()) +
                                            " is not a number of single precision");
    for (int k = 0; k < std::min<int>(n, static_cast<int>(Atom_Fields.size())); ++k)
        if (std::fabs(v[static_cast<std::size_t>(k)]) >= Atom_Value_Bound)
            return Set_Structure_File_Error("The " + std::string(Atom_Fields[static_cast<std::size_t>(k)]) + " of atom " +
                                            std::string(atom.Label.trimmed()) + " is out of range");
    if (n == 3) Atoms_Without_Biso.push_back(std::string(atom.Label.trimmed()));
    if (n < 5) Atoms_Without_Occ.push_back(std::string(atom.Label.trimmed()));
    for (int k = 0; k < 3; ++k) {
        atom.X[k] = v[k];
        atom.X_Std[k] = s[k];
    }
    if (n > 3) {
        atom.Biso = v[3];
        atom.Biso_Std = s[3];
    }
    if (n > 4) {
        atom.Occ = v[4];
        atom.Occ_Std = s[4];
    }
    if (n > 5) atom.Moment = v[5];
    if (n > 6) atom.Charge = v[6];
    if (std::abs(atom.Charge) < 1.0e-5f) atom.Charge = Species_Charge(species);
}

void Read_Aniso_Line(std::string_view line, atoms::Atom_Type& atom, std::string_view kind)
{
    Clear_Structure_File_Error();
    atom.U_Kind = kind;
    std::string rest(line);
    Take_Word(rest);
    std::array<float, 7> v{}, s{};
    int n = 0;
    strings::Get_Values_With_Sigma(rest, v, s, n);
    const bool unread = strings::String_Error;
    strings::Clear_String_Error();
    if (n != 6 || unread || !std::all_of(v.begin(), v.begin() + 6, [](float x) { return std::isfinite(x); }) ||
        !std::all_of(s.begin(), s.begin() + 6, [](float x) { return std::isfinite(x); })) {
        return Set_Structure_File_Error("  Error reading the anisotropic thermal parameters of atom:" +
                                        atom.Label.str());
    }
    std::copy_n(v.begin(), 6, atom.U.begin());
    std::copy_n(s.begin(), 6, atom.U_Std.begin());
    atom.Thermal_Kind = "aniso";
}

namespace {

// The reader's message with the number of the line it could not read.
void Name_The_Line(long line)
{
    const std::string message = Structure_File_Message.str();
    Set_Structure_File_Error(message.substr(0, text::Len_Trim(message)) + " (line " + std::to_string(line) + ")");
}

// The walk shared by both overloads: each ATOM line read (with its anisotropic line when
// wanted) goes to take(atom), which returns false when there is no room for it. A line that
// does not read ends the walk with the error and its line number: an atom dropped in silence
// would change the structure without a word.
template <class Take>
void Walk_Atom_Lines(std::span<const std::string> lines, int first, int last, bool aniso, Take&& take)
{
    const long nl = static_cast<long>(lines.size());
    const long end = std::min<long>(last, nl);
    for (long i = std::max(first, 1); i <= end; ++i) {
        const std::string& raw = lines[static_cast<std::size_t>(i - 1)];
        if (Head4(raw) != "ATOM") continue;
        atoms::Atom_Type a;
        Read_Atom_Line(raw, a);
        if (Structure_File_Error) return Name_The_Line(i);
        if (aniso && i < nl) {
            const std::string next = text::Adjust_Left(lines[static_cast<std::size_t>(i)]);
            const std::string key = Head4(next);
            if (key == "U_IJ" || key == "B_IJ" || key == "BETA") {
                Read_Aniso_Line(next, a, strings::L_Case(key));
                if (Structure_File_Error) return Name_The_Line(i + 1);
            }
        }
        if (!take(a)) return;
    }
}

}  // namespace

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

int Repeated_Atom_Line(std::span<const std::string> lines, int first, int last, int& earlier)
{
    earlier = 0;
    const bool saved_flag = Structure_File_Error;
    const Error_Message saved_message = Structure_File_Message;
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
            if (a.Label == s.label || (a.Sfac_Symbol == s.sfac && a.Charge == s.charge && a.X == s.x)) {
                repeated = static_cast<int>(i);
                earlier = s.line;
                break;
            }
        }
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
    lambda1 = lambda2 = 1.54056f;
    ratio = 0.0f;
    std::array<float, 4> v{};
    switch (Key_Numbers(lines, first, last, "wave", v)) {
    case 0: break;
    case 1: lambda1 = lambda2 = v[0]; break;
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
    std::string rest(symbol.size(), ' ');
    int i = first;
    strings::Find_Key_Text_Values(lines, i, last, subgroup ? "subg" : "spgr", rest);
    if (text::Is_Blank(rest)) strings::Find_Key_Text_Values(lines, i, last, "spaceg", rest);
    text::Assign(symbol, rest);
    if (text::Is_Blank(rest)) Set_Structure_File_Error(" Problems reading the Space Group symbol/number");
}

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
