// Molecule and free-atom block readers: one block walk for lines in memory and for a unit.
#include "halvane/structure/molecule_readers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::molecules {

namespace {

// Turns text blocks into molecule and free-atom records. Both molecule readers look for a line
// that begins with MOLE, wrap their input in a Line_Source and pass it to Read_Block, so the block
// format is parsed in one place for memory and unit alike. Failures are reported through the
// module's error pair and not by a return value; a record may then be partly filled, so callers
// test the pair first. The free-atom reader walks its unit with a loop of its own and has
// different line width, defaults and VARY handling.
constexpr std::size_t Line_Length = 150;
constexpr std::size_t Word_Length = 20;
constexpr std::size_t Max_Words = 10;

// A line as the block sees it: left-adjusted and cut to its first 150 characters.
std::string Seen(std::string_view raw) { return text::Pad(text::Adjust_Left(raw), Line_Length); }

// Expects a line that has been through Seen: leading blanks are gone there, so an indented '!'
// counts as well.
bool Is_Comment(const std::string& line) { return line[0] == '!'; }

// Blanks out the text from the first '!' onwards instead of erasing it, so the line keeps its
// length.
std::string Without_Comment(std::string line)
{
    const std::size_t k = line.find('!');
    if (k != std::string::npos) std::fill(line.begin() + static_cast<std::ptrdiff_t>(k), line.end(), ' ');
    return line;
}

// Only the line is raised to capitals, so key must be given in capitals. This is a prefix test:
// "Molecule" and "MOLEX" both match "MOLE".
bool Starts_Upper(std::string_view line, std::string_view key)
{
    return line.size() >= key.size() && strings::U_Case(line.substr(0, key.size())) == key;
}

struct Words {
    std::array<std::string, Max_Words> w;
    int count = 0;
};

Words Split(std::string_view line)
{
    Words s;
    // Each slot starts as 20 blanks, so a slot the splitter leaves untouched reads as blank, not
    // as empty.
    for (std::string& x : s.w) x.assign(Word_Length, ' ');
    strings::Split_Words(line, s.w, s.count);
    return s;
}

// The numbers of one line, held both as reals (v) and as integers (i); Read_Block takes
// coordinates from v and atom references from i. Slots that are not filled stay 0.
struct Numbers {
    std::array<float, Max_Words> v{};
    std::array<int, Max_Words> i{};
    int count = 0;
};

Numbers Read_Numbers(std::string_view line)
{
    Numbers n;
    strings::GETNUM(line, n.v, n.i, n.count);
    return n;
}

// A whole number in list-directed manner: an optional sign and digits, nothing else.
bool Read_Whole(std::string_view word, long long& value)
{
    const std::string_view t = text::Trimmed(word);
    std::size_t k = 0;
    bool negative = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
    // An empty word or a lone sign is refused here.
    if (k == t.size()) return false;
    value = 0;
    for (; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') return false;
        // Capping at 2^40 in each step keeps a long run of digits from overflowing. The capped
        // value is still far above Max_Block_Atoms, so the caller refuses it.
        value = std::min<long long>(value * 10 + (t[k] - '0'), 1LL << 40);
    }
    if (negative) value = -value;
    return true;
}

// The next line of a block: from the held lines (start moves on) or from the unit.
struct Line_Source {
    std::span<const std::string> lines;
    // Points at the caller's own index, so the position reached is visible to the caller even
    // after a failure.
    int* start = nullptr;
    int end = 0;
    int unit = -1;  // reading from the unit when not negative

    bool Next(std::string& line)
    {
        if (unit >= 0) {
            std::string record;
            if (io::Read_Record(unit, record) != 0) return false;
            line = Seen(record);
            return true;
        }
        ++*start;
        if (*start > end) return false;
        line = Seen(lines[static_cast<std::size_t>(*start - 1)]);
        return true;
    }

    // The next line that is not a comment line.
    bool Next_Data(std::string& line)
    {
        // Only '!' lines are skipped. A blank line is returned as data and then fails the caller's
        // check on the number of values, or counts as an atom line without numbers.
        while (Next(line))
            if (!Is_Comment(line)) return true;
        return false;
    }
};

// Returns false in every case, so a reader can record the error and leave in one statement.
bool Fail(std::string_view message, std::string_view appended = {})
{
    std::string text(message);
    text += appended;
    Set_Molecule_Error(text);
    return false;
}

// The caller must make sure that first plus the target's size stays within the ten slots of
// Numbers, and must check n.count beforehand, since unread slots would be copied as zeros.
bool Fill(std::span<float> target, const Numbers& n, std::size_t first = 0)
{
    for (std::size_t k = 0; k < target.size(); ++k) target[k] = n.v[first + k];
    return true;
}

// A tensor line and its code line, each of exactly count numbers.
bool Read_Tensor(Line_Source& src, std::size_t count, std::span<float> values, std::span<float> codes,
                 std::string_view value_message, std::string_view code_message, std::string_view name)
{
    std::string line;
    if (!src.Next_Data(line)) return Fail("Error reading Molecule information! ");
    Numbers n = Read_Numbers(Without_Comment(line));
    if (n.count != static_cast<int>(count)) return Fail(value_message, name);
    Fill(values, n);
    if (!src.Next_Data(line)) return Fail("Error reading Molecule information! ");
    n = Read_Numbers(Without_Comment(line));
    if (n.count != static_cast<int>(count)) return Fail(code_message, name);
    Fill(codes, n);
    return true;
}

// Tells whether the references of atom i break the building order. Each must name an earlier atom
// or be 0; atom 3 needs its first two, later atoms all three. For atom 4, {3, 2, 1} is accepted,
// while {3, 2, 0} and {4, 2, 1} are wrong. Zeros are accepted for atoms 1 and 2.
bool Wrong_Triple(const Vec3_I& t, int i)
{
    for (int r : t)
        if (r >= i || r < 0) return true;
    if (i == 3 && (t[0] == 0 || t[1] == 0)) return true;
    if (i > 3 && (t[0] == 0 || t[1] == 0 || t[2] == 0)) return true;
    return false;
}

// Everything after the header line: the reading both readers share.
bool Read_Block(Line_Source& src, const std::string& header, bool from_file, Molecule_Type& m)
{
    const bool extended = Starts_Upper(header, "MOLEX");
    const std::string instruction = Without_Comment(header);
    const Words head = Split(instruction);
    // The four words are the keyword, the atom count, the name and the coordinate kind.
    if (head.count != 4) {
        return Fail(from_file
                        ? "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found in file! "
                        : "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found! ");
    }
    long long count = 0;
    if (!Read_Whole(head.w[1], count) || count < 1 || count > Max_Block_Atoms)
        return Fail("Error reading the number of atoms in a molecule: ", text::Trimmed(instruction));
    // This replaces the whole record, so it has to come before the name, kind and any other field
    // is stored.
    Allocate_Molecule(m, static_cast<std::int32_t>(count));
    m.Name = text::Trimmed(head.w[2]);
    const std::string name(m.Name.trimmed());
    // Only the first letter decides, in either case.
    switch (head.w[3][0]) {
    case 'C': case 'c': m.Coord_Kind = "C"; break;
    case 'F': case 'f': m.Coord_Kind = "F"; break;
    case 'S': case 's': m.Coord_Kind = "S"; break;
    case 'Z': case 'z': m.Coord_Kind = "Z"; break;
    default: return Fail("Coordinates Type for Molecule Unknown! ");
    }

    std::string line;
    if (extended) {
        if (!src.Next_Data(line)) return Fail("Error reading Molecule information! ");
        // Eight words: three for the centre, three angles, the orientation kind and the TLS
        // letters. The numeric ones are joined again in threes so that each group is checked by
        // its own count.
        const Words pos = Split(Without_Comment(line));
        const std::string_view position_message = "Error reading the position and angles of the molecule: ";
        if (pos.count != 8) return Fail(position_message, name);
        Numbers n = Read_Numbers(pos.w[0] + " " + pos.w[1] + " " + pos.w[2]);
        if (n.count != 3) return Fail(position_message, name);
        Fill(m.Centre, n);
        n = Read_Numbers(pos.w[3] + " " + pos.w[4] + " " + pos.w[5]);
        if (n.count != 3) return Fail(position_message, name);
        Fill(m.Orient, n);
        m.Orient_Kind = strings::U_Case(pos.w[6].substr(0, 1));
        m.TLS_Kind = strings::U_Case(pos.w[7].substr(0, 3));
        if (!src.Next_Data(line)) return Fail("Error reading Molecule information! ");
        n = Read_Numbers(Without_Comment(line));
        if (n.count != 6) return Fail(position_message, name);
        // One line carries both sets of codes: numbers 1 to 3 belong to the centre, 4 to 6 to the
        // orientation.
        Fill(m.Centre_Mult, n);
        Fill(m.Orient_Mult, n, 3);
        m.In_Crystal = true;
        // The kind must be settled before the matrix is built from it: whatever is not E is stored
        // as P, and Rotation then agrees with the stored kind.
        if (m.Orient_Kind.str() != "E") m.Orient_Kind = "P";
        Angles_To_Rotation_Matrix(m.Orient_Kind.str(), m.Orient[0], m.Orient[1], m.Orient[2], m.Rotation);
        m.Has_Rotation = true;
        // The letters count by position, and the line pairs must come in the order T, L, S ahead
        // of the atoms. "TLS" takes six data lines, "T" only two, and a word without these letters
        // none.
        if (m.TLS_Kind[0] == 'T' &&
            !Read_Tensor(src, 6, m.T_Tensor, m.T_Mult, "Error reading the tensor T of the molecule: ",
                         "Error reading the codes of tensor T of the molecule: ", name))
            return false;
        if (m.TLS_Kind[1] == 'L' &&
            !Read_Tensor(src, 6, m.L_Tensor, m.L_Mult, "Error reading the tensor L of the molecule: ",
                         "Error reading the codes of the tensor L of the molecule: ", name))
            return false;
        if (m.TLS_Kind[2] == 'S') {
            std::array<float, 9> s{}, sc{};
            if (!Read_Tensor(src, 9, s, sc, "Error reading the tensor S of the molecule: ",
                             "Error reading the code of tensor S of the molecule: ", name))
                return false;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    // The nine numbers run row by row: the sixth, index 5, goes to row 1, column
                    // 2.
                    m.S_Tensor[r][c] = s[static_cast<std::size_t>(3 * r + c)];
                    m.S_Mult[r][c] = sc[static_cast<std::size_t>(3 * r + c)];
                }
        }
    }

    // Assumed complete until an atom below has a wrong triple. A molecule of one or two atoms
    // without any references therefore keeps the flag.
    m.Has_Connectivity = true;
    const bool zmatrix = m.Coord_Kind.str() == "Z";
    for (int i = 1; i <= m.N_Atoms; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (!src.Next_Data(line)) return Fail("Error reading Molecule information! ");
        std::string rest = Without_Comment(line);
        std::string label(20, ' '), symbol(4, ' ');
        strings::Cut_String(rest, nullptr, &label);
        strings::Cut_String(rest, nullptr, &symbol);
        m.Atom_Label[k] = label;
        m.Atom_Symbol[k] = symbol;

        bool vary = false;
        const Words words = Split(rest);
        if (words.count >= 1) {
            // The clamp keeps the index within the ten slots when a line has more words. A valid
            // line has at most nine here: eight numbers and VARY.
            const std::string& last = words.w[static_cast<std::size_t>(std::min<int>(words.count, Max_Words) - 1)];
            if (Starts_Upper(last, "VARY")) {
                vary = true;
                const std::string_view t = text::Trimmed(rest);
                // Cuts at the last blank, so "0.1 0.2 0.3 VARY" leaves "0.1 0.2 0.3". VARY has to
                // go before the number check, which would refuse it.
                const std::size_t blank = t.rfind(' ');
                if (blank == std::string_view::npos) return Fail("Error reading Molecule information (II)! ");
                rest = text::Pad(t.substr(0, blank), rest.size());
            }
        }
        // A damaged number must not leave the atom at the origin: each is written whole and within
        // any crystal's range, and the refusal quotes it before the line (which a long line may cut).
        for (const reading::Word& word : reading::Words(rest, {.commas = false})) {
            // The value is discarded: this loop only checks the words, and Read_Numbers below does
            // the reading that is stored.
            double value = 0;
            if (const std::string why =
                    reading::Number_Problem(word.text, value, {-structure_files::Atom_Value_Bound, structure_files::Atom_Value_Bound});
                !why.empty())
                return Fail("Error reading a number in the atom line (\"" + std::string(word.text) + "\" " + why + "): ",
                            text::Trimmed(line));
        }
        const Numbers n = Read_Numbers(rest);
        if (strings::String_Error) return Fail("Error reading a number in the atom line: ", text::Trimmed(line));
        // At most eight numbers: three coordinates, three references, Biso and Occ. Numbers has
        // ten slots, so a ninth can still show in the count.
        if (n.count >= 9) return Fail("Error reading the atoms in the molecule: ", name);
        Vec3_SP& x = m.Coords[k];
        Vec3_I& c = m.Connect[k];
        // Numbers are assigned by position and missing ones get defaults. "0.1 0.2 0.3 1 2" gives
        // those coordinates, references {1, 2, 0}, Biso 0.5 and Occ 1. To give Biso, all three
        // references must be written, as zeros if need be.
        for (int q = 0; q < 3; ++q) x[static_cast<std::size_t>(q)] = q < n.count ? n.v[static_cast<std::size_t>(q)] : 0.0f;
        for (int q = 0; q < 3; ++q) c[static_cast<std::size_t>(q)] = q + 3 < n.count ? n.i[static_cast<std::size_t>(q + 3)] : 0;
        m.Biso[k] = n.count >= 7 ? n.v[6] : 0.5f;
        m.Occ[k] = n.count >= 8 ? n.v[7] : 1.0f;

        if (zmatrix) {
            // Wrong_Triple lets zeros pass for atom 2, so the only possible reference is filled in
            // here.
            if (i == 2 && c == Vec3_I{0, 0, 0}) c[0] = 1;
            if (from_file) {
                // The third Z-matrix coordinate is the torsion: 270 becomes -90. Only one turn is
                // taken off, so 600 becomes 240.
                if (x[2] > 180.0f) x[2] -= 360.0f;
                if (x[2] < -180.0f) x[2] += 360.0f;
            }
            // A Z-matrix can't be used without valid references, so this is an error. For the
            // other kinds the entries stay as read and only the flag is dropped.
            if (Wrong_Triple(c, i)) return Fail("The Z-matrix connectivity is wrong: ", text::Trimmed(rest));
        } else if (Wrong_Triple(c, i)) {
            m.Has_Connectivity = false;
        }

        m.Coords_Mult[k] = {0, 0, 0};
        m.Biso_Mult[k] = 0.0f;
        m.Occ_Mult[k] = 0.0f;
        if (vary) {
            const std::string_view code_message = "Error reading the refinement codes of atoms in the molecule: ";
            if (!src.Next_Data(line)) return Fail(code_message, name);
            const Numbers codes = Read_Numbers(Without_Comment(line));
            // Three codes cover the coordinates alone; five add Biso and Occ, which otherwise keep
            // code 0.
            if (codes.count != 3 && codes.count != 5) return Fail(code_message, name);
            Fill(m.Coords_Mult[k], codes);
            if (codes.count == 5) {
                m.Biso_Mult[k] = codes.v[3];
                m.Occ_Mult[k] = codes.v[4];
            }
        }
    }
    return true;
}

}  // namespace

void Read_Molecule_Lines(std::span<const std::string> lines, int& start, int end, Molecule_Type& molecule)
{
    Allocate_Molecule(molecule);
    Clear_Molecule_Error();
    // Limits the search and the block to lines that exist; a start below 1 is raised to 1 in the
    // loop.
    const int last = std::min<long>(end, static_cast<long>(lines.size()));
    for (int i = std::max(start, 1); i <= last; ++i) {
        const std::string header = Seen(lines[static_cast<std::size_t>(i - 1)]);
        if (!Starts_Upper(header, "MOLE")) continue;
        start = i;
        Line_Source src{lines, &start, last, -1};
        // The result can be ignored because Read_Block has already set the error pair on failure.
        Read_Block(src, header, false, molecule);
        return;
    }
    start = end + 1;
    Set_Molecule_Error("Not found Molecule");
}

void Read_Molecule_File(int unit, Molecule_Type& molecule)
{
    Allocate_Molecule(molecule);
    Clear_Molecule_Error();
    std::string record;
    while (io::Read_Record(unit, record) == 0) {
        const std::string header = Seen(record);
        if (!Starts_Upper(header, "MOLE")) continue;
        Line_Source src{{}, nullptr, 0, unit};
        Read_Block(src, header, true, molecule);
        return;
    }
    Set_Molecule_Error("Molecule not found in file! ");
}

void Read_Free_Atoms(int unit, std::span<atoms::Atom_Type> atoms, int& n)
{
    constexpr std::size_t Free_Line_Length = 80;
    Clear_Molecule_Error();
    n = 0;
    std::string record, line;
    auto read = [&] {
        if (io::Read_Record(unit, record) != 0) return false;
        // The line is cut to 80 characters before it is left-adjusted, so leading blanks use up
        // width: after ten of them only 70 characters of text remain. Seen adjusts first.
        line = text::Pad(text::Adjust_Left(text::Pad(record, Free_Line_Length)), Free_Line_Length);
        return true;
    };
    // One slot more than a line may hold, so that a sixth number shows as a count of six.
    std::array<float, 6> v{};
    std::array<int, 6> iv{};
    int count = 0;
    for (;;) {
        if (!read()) return Set_Molecule_Error("Atoms Information not found in file! ");
        if (Starts_Upper(line, "ATOM")) break;
    }
    strings::Cut_String(line);
    strings::GETNUM(line, std::span(v).first(5), std::span(iv).first(5), count);
    if (count != 1) return Set_Molecule_Error("Number of Free atoms not found in file! ");
    // n keeps this count even when a later step fails, so test the error pair before using the
    // atoms. A count below 1 returns without an error.
    n = iv[0];
    if (n < 1) return;
    if (static_cast<std::size_t>(n) > atoms.size())
        return Set_Molecule_Error("The list of free atoms is shorter than the count in file! ");

    for (int i = 1; i <= n; ++i) {
        atoms::Atom_Type& a = atoms[static_cast<std::size_t>(i - 1)];
        if (!read()) return Set_Molecule_Error("Free atoms Information was incomplete ");
        std::string label(6, ' '), symbol(4, ' ');
        strings::Cut_String(line, nullptr, &label);
        strings::Cut_String(line, nullptr, &symbol);
        std::string rest = strings::U_Case(line);
        const std::size_t at = text::Index(rest, "VARY");
        const bool vary = at > 0;
        // Index counts from 1, with 0 for not found. With VARY at position 13 the first 12
        // characters are kept, and whatever follows VARY is dropped.
        if (vary) rest = text::Pad(rest.substr(0, at - 1), rest.size());
        strings::GETNUM(rest, v, iv, count);
        if (count > 5) return Set_Molecule_Error("Error reading the free atoms: more than five numbers on a line ");
        a.Label = label;
        a.Chem_Symbol = symbol.substr(0, 2);
        // With fewer than three numbers the whole position becomes zero, unlike in Read_Block,
        // which keeps the ones given.
        a.X = count >= 3 ? Vec3_SP{v[0], v[1], v[2]} : Vec3_SP{0, 0, 0};
        a.Biso = count >= 4 ? v[3] : 0.0f;
        a.Occ = count >= 5 ? v[4] : 1.0f;
        // Without VARY the atom's codes are not touched and keep what the caller had in them.
        if (!vary) continue;
        do {
            if (!read()) return Set_Molecule_Error("Error reading the refinement codes of free atoms ");
        } while (line[0] == '!');
        strings::GETNUM(line, v, iv, count);
        if (count != 3 && count != 5) return Set_Molecule_Error("Error reading the refinement codes of free atoms  ");
        a.X_Mult = {v[0], v[1], v[2]};
        if (count == 5) {
            a.Biso_Mult = v[3];
            a.Occ_Mult = v[4];
        }
    }
}

}  // namespace halvane::molecules
