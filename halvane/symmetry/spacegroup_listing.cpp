// The space-group information listing and its Wyckoff section, written through the formatter.
#include "halvane/symmetry/spacegroup_listing.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/sorting.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/wyckoff_positions.h"

namespace halvane::symmetry {

namespace {

// Prints a space-group record as a labelled text listing on a unit. Write_SpaceGroup_Info writes
// the symbols, counts and asymmetric unit first, then the centring vectors when asked or when the
// lattice letter is Z, and ends on one of two branches: the full operators with the Wyckoff
// section, or the reduced operators alone. Short entries are gathered two to a line in a Work_List
// and printed once it is complete. The Wyckoff section can also be written by itself; its column
// stops come from Wyckoff_Line_Format, which measures the texts through Wyckoff_Column_Width.
constexpr std::size_t Work_Lines = 192;
constexpr std::size_t Line_Length = 100;
// Must stay half of Line_Length, since Put overwrites exactly one half of a blank line.
constexpr std::size_t Half = 50;
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Exhausted = "   <= Maximum number of lines exhausted!";

void Line(int unit, std::string_view text) { io::Write_Record(unit, text); }

void Labelled(int unit, std::string_view label, std::string_view value)
{
    io::Write_Formatted(unit, "(a,a)", {label, text::Trimmed(value)});
}

std::string Vector_Text(const math3d::Vec3_SP& v, std::size_t length)
{
    std::string t(length, ' ');
    strings::Get_Vector_Text_Denom9(v, t);
    return std::string(text::Trimmed(t));
}

// Two entries to a line of the work list: odd entries on the left half, even on the right.
struct Work_List {
    std::vector<std::string> lines = std::vector<std::string>(Work_Lines, std::string(Line_Length, ' '));
    // The line being filled, counted from 1. It moves on after an even entry, so four entries
    // leave it at 3 and the printed list ends with a blank line; a list without entries prints one
    // blank line.
    std::size_t count = 1;

    // False when the list is full.
    bool Put(int i, std::string_view entry)
    {
        std::string& line = lines[count - 1];
        const std::string e = text::Pad(entry, Half);
        // The side follows from the parity of i, so callers must number their entries 1, 2, 3 and
        // so on without gaps; otherwise one entry would overwrite another or a half would stay
        // blank.
        line.replace(i % 2 == 1 ? 0 : Half, Half, e);
        if (i % 2 == 0) {
            ++count;
            // The last line is kept for the notice, so 191 lines take entries: entry 382 is still
            // stored, count becomes 192 and the caller is told to stop.
            if (count == Work_Lines) {
                text::Assign(lines[count - 1], Exhausted);
                return false;
            }
        }
        return true;
    }
};

// Fifteen characters for numbers up to 999, which leaves 35 of a half line for the operator text.
std::string Symm_Label(int i) { return " => SYMM(" + io::Format("(i3)", {i}) + "): "; }

}  // namespace

void Write_SpaceGroup_Info(const Space_Group_Type& spg, std::optional<int> unit_arg, std::optional<bool> full_arg)
{
    const int unit = unit_arg.value_or(io::Console_Out);
    const bool full = full_arg.has_value();
    Line(unit, "");
    Line(unit, "");
    Line(unit, "        Information on Space Group: ");
    Line(unit, "        --------------------------- ");
    Line(unit, "");
    io::Write_Formatted(unit, "(a,i3)", {" =>   Number of Space group: ", spg.Spg_Number});
    Labelled(unit, " =>  Hermann-Mauguin Symbol: ", spg.HM_Symbol.str());
    Labelled(unit, " =>             Hall Symbol: ", spg.Hall_Symbol.str());
    // A text of a single character is treated like a blank one here and for the setting choice,
    // and prints no line.
    if (spg.Generalized_Hall.len_trim() >= 2) Labelled(unit, " => Generalized Hall Symbol: ", spg.Generalized_Hall.str());
    if (spg.Setting_Choice.len_trim() >= 2) Labelled(unit, " =>    Table Setting Choice: ", spg.Setting_Choice.str());
    Labelled(unit, " =>            Setting Type: ", spg.Setting_Type.str());
    Labelled(unit, " =>          Crystal System: ", spg.Crystal_System.str());
    Labelled(unit, " =>              Laue Class: ", spg.Laue_Class.str());
    Labelled(unit, " =>             Point Group: ", spg.Point_Group.str());
    Labelled(unit, " =>         Bravais Lattice: ", spg.Lattice_Letter.str());
    Labelled(unit, " =>          Lattice Symbol: ", spg.Lattice_Symbol.str());
    io::Write_Formatted(unit, "(a,i3)", {" =>  Reduced Number of S.O.: ", spg.Num_Reduced_Ops});
    io::Write_Formatted(unit, "(a,i3)", {" =>    General multiplicity: ", spg.Multiplicity});
    Labelled(unit, " =>          Centrosymmetry: ", spg.Centre_Text.str());
    io::Write_Formatted(unit, "(a,i3)", {" =>  Generators (exc. -1&L): ", spg.Num_Generators});
    const auto& a = spg.Asym_Unit;
    io::Write_Formatted(unit, "(a,f6.3,a,f6.3)", {" =>         Asymmetric unit: ", a[0][0], " <= x <= ", a[0][1]});
    io::Write_Formatted(unit, "(29x,f6.3,a,f6.3)", {a[1][0], " <= y <= ", a[1][1]});
    io::Write_Formatted(unit, "(29x,f6.3,a,f6.3)", {a[2][0], " <= z <= ", a[2][1]});
    if (spg.Centring_Kind == 0) Labelled(unit, " =>               Centre at: ", Vector_Text(spg.Centre_Coord, 100));

    const bool z_lattice = spg.Lattice_Letter == "Z";
    if (z_lattice || full) {
        if (z_lattice) {
            io::Write_Formatted(unit, "(a,i3)", {" => Non-conventional Centring vectors:", spg.Num_Centring});
        } else {
            // The first vector is left out of this count, as it is from the loop below: four
            // vectors print as 3.
            io::Write_Formatted(unit, "(a,i3)", {" => Centring vectors:", spg.Num_Centring - 1});
        }
        Work_List list;
        // The smaller of the count and the array size, so a count larger than the stored vectors
        // does not read past their end.
        const int n = std::min<int>(spg.Num_Centring, static_cast<int>(spg.Centring_Vectors.size()));
        for (int j = 2; j <= n; ++j) {
            // The second vector gets label 1, which also starts the work list on its left half.
            const int i = j - 1;
            const std::string entry = " => Latt(" + io::Format("(i2)", {i}) + "): " +
                                      Vector_Text(spg.Centring_Vectors[static_cast<std::size_t>(j - 1)], 40);
            if (!list.Put(i, entry)) break;
        }
        for (std::size_t l = 0; l < list.count; ++l) Line(unit, list.lines[l]);
    }

    if (full) {
        Line(unit, "");
        Line(unit, " => List of all Symmetry Operators and Symmetry Symbols");
        Line(unit, "");
        std::string symbol(100, ' ');
        for (int i = 1; i <= spg.Multiplicity && i <= static_cast<int>(spg.Op_Symbols.size()); ++i) {
            const std::string& op = spg.Op_Symbols[static_cast<std::size_t>(i - 1)].str();
            math3d::Mat3_I r{};
            math3d::Vec3_SP t{};
            // The operator is read back from its text rather than taken from spg.Ops, so the
            // symbol describes exactly what is printed beside it.
            Read_Xyz_Operator(op, 1, r, &t);
            Get_Symmetry_Symbol_Matrix(r, t, symbol);
            // After the 15 characters of the label, operator texts of up to 34 characters keep
            // "Symbol: " aligned at column 50.
            std::string line = text::Pad(Symm_Label(i) + std::string(text::Trimmed(op)), 49);
            line += "Symbol: " + std::string(text::Trimmed(symbol));
            Line(unit, line);
        }
        // A named record, not a temporary, so anything the returned positions refer to in it lives
        // until they are written.
        Space_Group_Type room;
        Write_Wyckoff_Positions(Wyckoff_Positions(spg, room), spg.HM_Symbol.str(), unit);
        return;
    }

    Line(unit, "");
    Line(unit, " => List of S.O. without inversion and lattice centring translations");
    Work_List list;
    for (int i = 1; i <= spg.Num_Reduced_Ops && i <= static_cast<int>(spg.Op_Symbols.size()); ++i) {
        const std::string entry = Symm_Label(i) + std::string(text::Trimmed(spg.Op_Symbols[static_cast<std::size_t>(i - 1)].str()));
        // An operator text is cut after its 35th character here, so that label and text together
        // stay within one half.
        if (!list.Put(i, entry.substr(0, std::min(entry.size(), Half)))) break;
    }
    for (std::size_t l = 0; l < list.count; ++l) Line(unit, text::Trimmed(list.lines[l]));
}

// Measures the stored texts of all orbits, so every line of one listing shares the same stops. A
// longest text of 24 characters gives 26; one of 18 or fewer, or no text at all, gives 20. The
// counts are clamped to the array sizes before they serve as loop bounds.
int Wyckoff_Column_Width(const Wyckoff_Type& wyckoff)
{
    std::size_t longest = 0;
    for (int k = 0; k < std::clamp(wyckoff.Num_Orbits, 0, Max_Wyckoff_Orbits); ++k) {
        const Wyckoff_Orbit_Type& orbit = wyckoff.Orbits[static_cast<std::size_t>(k)];
        for (int p = 0; p < std::clamp(orbit.Num_Positions, 0, Max_Orbit_Positions); ++p)
            longest = std::max(longest, text::Len_Trim(orbit.Positions[static_cast<std::size_t>(p)].str()));
    }
    return std::max(20, static_cast<int>(longest) + 2);
}

// Builds the tab stops from the measured width: with 26 they are 30, 56 and 82. The first line of
// an orbit also takes a multiplicity and a letter ahead of the three texts, so the number of
// values passed must match the format chosen.
std::string Wyckoff_Line_Format(const Wyckoff_Type& wyckoff, bool first_line)
{
    const int w = Wyckoff_Column_Width(wyckoff);
    const std::string columns = "t30,a,t" + std::to_string(30 + w) + ",a,t" + std::to_string(30 + 2 * w) + ",a)";
    return first_line ? "(4x,i3,t15,a," + columns : "(" + columns;
}

void Write_Wyckoff_Positions(const Wyckoff_Type& wyckoff, std::string_view symbol, std::optional<int> unit_arg,
                             std::optional<bool> sort)
{
    const int unit = unit_arg.value_or(io::Console_Out);
    const int n = std::clamp(wyckoff.Num_Orbits, 0, Max_Wyckoff_Orbits);
    if (n == 0) return;
    std::vector<int> order(static_cast<std::size_t>(n));
    // Positions counted from 1, in stored order; this order stands unless sorting rearranges it by
    // the number of texts.
    for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k + 1;
    if (sort.value_or(false)) {
        std::vector<int> sizes(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) sizes[static_cast<std::size_t>(k)] = wyckoff.Orbits[static_cast<std::size_t>(k)].Num_Positions;
        mathgen::SORT_I(sizes, n, order);
    }
    Line(unit, "");
    io::Write_Formatted(unit, "(a,a)", {" => Special Wyckoff Positions for ", text::Trimmed(symbol)});
    Line(unit, " ");
    Line(unit, "    Multp     Site        Representative Coordinates (centring translations excluded)");
    const std::string blank(40, ' ');
    const std::string first_format = Wyckoff_Line_Format(wyckoff, true), next_format = Wyckoff_Line_Format(wyckoff, false);
    for (int k = n; k >= 1; --k) {
        // Entries of order count from 1, hence the subtraction. With sizes 4, 1, 2 sorted, order
        // is 2, 3, 1, so the first orbit printed is the stored first one.
        const Wyckoff_Orbit_Type& orbit = wyckoff.Orbits[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)] - 1)];
        const int positions = std::clamp(orbit.Num_Positions, 0, Max_Orbit_Positions);
        // Rounds up to whole lines of three: 7 positions take 3 lines. An orbit without positions
        // gets no line of its own, only the blank one after it.
        const int lines = (positions + 2) / 3;
        // The letter goes with the place in the printed order, not with the stored orbit, so
        // sorting can change an orbit's letter. Letters holds 26 characters, which bounds the
        // number of orbits that can be lettered.
        const std::string letter(1, Letters[static_cast<std::size_t>(k - 1)]);
        for (int l = 0; l < lines; ++l) {
            std::array<std::string_view, 3> s{blank, blank, blank};
            for (int c = 0; c < 3; ++c) {
                const int p = 3 * l + c;
                // The last line of a full orbit can reach beyond the array when its size is not a
                // multiple of 3; those columns stay blank.
                if (p >= Max_Orbit_Positions) continue;
                const std::string& t = orbit.Positions[static_cast<std::size_t>(p)].str();
                if (!t.empty()) s[static_cast<std::size_t>(c)] = t;  // an unwritten text is blank
            }
            if (l == 0) {
                io::Write_Formatted(unit, first_format, {orbit.Multp, letter, s[0], s[1], s[2]});
            } else {
                io::Write_Formatted(unit, next_format, {s[0], s[1], s[2]});
            }
        }
        Line(unit, " ");
    }
}

}  // namespace halvane::symmetry
