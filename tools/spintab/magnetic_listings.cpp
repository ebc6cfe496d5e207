// The magnetic-group answers of Spintab.
#include "tools/spintab/magnetic_listings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/database_listing.h"
#include "halvane/magnetic/database_summaries.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/magnetic/magnetic_orbits.h"
#include "halvane/magnetic/moment_constraints.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_elements.h"

namespace bremtok::spintab {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mag = halvane::magnetic;
namespace math3d = halvane::math3d;
namespace strings = halvane::strings;

namespace {

// Answers questions about magnetic groups from the loaded database: it finds groups by label or
// symbol, reads settings, and writes listings of groups, operators and orbits. Groups are handled
// by their number, counted from 1, and the small lookups and line builders return plain values
// which the Write_ functions put together. On their normal path these writers start a new answer
// with Title or Set_Text and append to it, so the previous answer is gone. Read_Setting and the
// database calls report failure through a text or a shared flag, which has to be looked at before
// the result is used.
constexpr std::array<Crystal_System_Range, 7> Systems{{
    {"Triclinic   ", 1, 7},
    {"Monoclinic  ", 8, 98},
    {"Orthorhombic", 99, 660},
    {"Tetragonal  ", 661, 1230},
    {"Trigonal    ", 1231, 1338},
    {"Hexagonal   ", 1339, 1502},
    {"Cubic       ", 1503, 1651},
}};

// Returns a copy, so the result outlives a temporary argument such as the padded text in
// Transformation_Line.
std::string T(std::string_view s) { return std::string(text::Trimmed(s)); }

// Starts the answer afresh: an empty line, the title, its rule, and one more empty line before
// whatever the caller appends. The rule's length is the caller's affair and does not follow the
// title.
void Title(Output_Text& out, std::string_view title, std::string_view rule)
{
    Set_Text(out, CR_LF);
    Append(out, title);
    Append(out, CR_LF);
    Append(out, rule);
    Append(out, CR_LF);
    Append(out, CR_LF);
}

void Group_Line(Output_Text& out, int count, std::string_view number_text, int i, std::string_view type_text,
                std::size_t og_width, std::size_t trn_width)
{
    Append_Line(out, Group_Line_Text(count, number_text, i, type_text, og_width));
    // Only type 4 gets this second line; it carries no count, so the numbering still counts groups
    // and not lines.
    if (mag::Db_Group_Of(i).Mag_Type == 4) Append_Line(out, Transformation_Line(i, trn_width));
}

}  // namespace

std::string Group_Line_Text(int count, std::string_view number_text, int i, std::string_view type_text,
                            std::size_t og_width)
{
    const mag::Db_Group& g = mag::Db_Group_Of(i);
    const std::string bns = text::Pad(" BNS: " + g.BNS_Number.str() + " " + g.BNS_Symbol.str(), 33);
    // The type text lies inside the padded field, not after it, so the type digit lands in the
    // same column whatever the length of the symbol.
    const std::string og = text::Pad("  OG: " + g.OG_Number.str() + " " + g.OG_Symbol.str() + std::string(type_text), og_width);
    // 140 characters leave room to spare: the family list needs 3 + 4 + 18 + 4 + 33 + 42 + 1 =
    // 105.
    std::string line(140, ' ');
    io::Write_Internal(line, "(2(a,i4),a,a,i1)", {"  #", count, number_text, i, bns, og, g.Mag_Type});
    return T(line);
}

std::string Transformation_Line(int group, std::size_t width)
{
    // T takes off the blanks that Pad adds, so width can shorten the line but never lengthen it.
    return "           OG-BNS transformation: " + T(text::Pad(Transformation_Text(group), width));
}

std::string BNS_Label(int group)
{
    // Joined from the integer parts and free of blanks, which lets Group_Of_Label compare whole
    // strings.
    const auto& p = mag::Db_Group_Of(group).BNS_Number_Parts;
    return std::to_string(p[0]) + "." + std::to_string(p[1]);
}

std::string OG_Label(int group)
{
    const auto& p = mag::Db_Group_Of(group).OG_Number_Parts;
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]);
}

// Walks the database and compares exactly, so "62.448" is found but "062.448" is not.
int Group_Of_Label(std::string_view label)
{
    const std::string wanted(text::Trimmed(label));
    // A BNS label has one point, an OG label two.
    const auto points = std::count(wanted.begin(), wanted.end(), '.');
    // A plain number such as "62" has no point and leaves here with 0, so the callers can still
    // take it as a number.
    if (points != 1 && points != 2) return 0;
    for (int g = 1; g <= mag::Num_Magnetic_Groups; ++g)
        if ((points == 1 ? BNS_Label(g) : OG_Label(g)) == wanted) return g;
    return 0;
}

// Walks the BNS symbol after its lattice part and rewrites it letter by letter. "P6_3/mmc" loses P
// and the subscript 3, and its c becomes m: "6/mmm". A type-4 "P_a2_1/c" starts at its fourth
// character and gives "2/m", then "1'".
std::string Magnetic_Point_Group(int group)
{
    const mag::Db_Group& d = mag::Db_Group_Of(group);
    const std::string bns(text::Trimmed(d.BNS_Symbol.str()));
    // The lattice letter, and the subscript of a type-4 lattice ("P_a", "C_c").
    std::size_t k = bns.size() > 2 && bns[1] == '_' ? 3 : 1;
    std::string pg;
    for (; k < bns.size(); ++k) {
        const char c = bns[k];
        if (c == '_') {
            // Together with the loop's own step this passes over the underscore and the one
            // character after it.
            ++k;  // a screw's subscript
        } else if (c == 'a' || c == 'b' || c == 'c' || c == 'd' || c == 'e' || c == 'n') {
            pg += 'm';
        } else if (c == '\'' && d.Mag_Type == 4) {
            // A type-4 group is grey as a point group: its elements unprimed.
        } else if (c != ' ') {
            pg += c;
        }
    }
    // Type 2 needs no such addition, since the 1' of its symbol is copied by the loop, as "Pnma1'"
    // gives "mmm1'".
    if (d.Mag_Type == 4) pg += "1'";
    return pg;
}

// Checks the form of the text only, without the library. Blanks and parentheses are dropped and
// letters lowered first, so the messages quote this reduced text and not the one typed.
std::string Setting_Fault(std::string_view setting)
{
    std::string t;
    for (char c : setting)
        if (c != ' ' && c != '(' && c != ')') t += text::To_Lower(c);
    const std::size_t sep = t.find(';');
    if (sep == std::string::npos) return "a setting is its basis and its origin with a \";\" between them, as a,b,c;0,0,0";
    // For "(0,0,1/2;a,b,c)" the first half has no "a", so the halves change places and basis
    // becomes "a,b,c".
    std::string basis = t.substr(0, sep), origin = t.substr(sep + 1);
    // The reader takes the part without "a" for the origin.
    if (basis.find('a') == std::string::npos) std::swap(basis, origin);
    // Starts with one empty part, so n commas always give n + 1 parts and an empty text gives one
    // blank part.
    const auto parts = [](const std::string& s) {
        std::vector<std::string> p(1);
        for (char c : s)
            if (c == ',') p.emplace_back();
            else p.back() += c;
        return p;
    };
    const auto blanks = [](const std::vector<std::string>& p) {
        return static_cast<std::size_t>(std::count(p.begin(), p.end(), std::string()));
    };
    // What was given, counted without the parts left blank ("a,,c" gives two vectors), which
    // are said beside it.
    const auto given = [&](const std::vector<std::string>& p, const char* one, const char* many) {
        const std::size_t left = blanks(p), n = p.size() - left;
        // "a,,c" has three parts, one of them blank, and reads "2 vectors and a blank".
        return std::to_string(n) + (n == 1 ? one : many) +
               (left == 0 ? "" : left == 1 ? " and a blank" : " and " + std::to_string(left) + " blanks");
    };
    // Faults are collected, not returned at the first, so one message can speak of both the basis
    // and the origin.
    std::vector<std::string> faults;
    const std::vector<std::string> vectors = parts(basis), numbers = parts(origin);
    if (vectors.size() != 3 || blanks(vectors) > 0)
        faults.push_back("the basis \"" + basis + "\" gives " + given(vectors, " vector", " vectors") +
                         " where a setting needs three (as a,b,c)");
    if (numbers.size() != 3 || blanks(numbers) > 0) {
        faults.push_back("the origin \"" + origin + "\" gives " + given(numbers, " number", " numbers") +
                         " where it needs three (as 0,0,1/2)");
    } else {
        // Looks for letters only, and lowercase suffices after the lowering above. Other malformed
        // numbers, as "1..2", pass here and are left to the setting's reader. The first part with
        // a letter ends the search.
        for (const std::string& n : numbers)
            if (std::any_of(n.begin(), n.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
                // "a,b;c,0,0" shows the hint at work: the basis gives 2 vectors, and the origin's
                // first part "c" is a basis letter on the wrong side of the semicolon.
                faults.push_back("the origin \"" + origin + "\" holds \"" + n +
                                 "\", no number: an origin is three numbers or fractions (as 0,0,1/2)" +
                                 (n.find_first_of("abc") != std::string::npos ? ", a basis vector stands before the \";\"" : ""));
                break;
            }
    }
    std::string words;
    for (const std::string& f : faults) words += (words.empty() ? "" : "; ") + f;
    // This arithmetic needs a lowercase first letter; it holds because each collected fault begins
    // with "the".
    if (!words.empty()) words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words;
}

// Success leaves why empty; each refusal fills it. The parameter text does not get in the way of
// the namespace alias of the same name, because a name before :: is looked up among namespaces and
// types only.
std::optional<Setting> Read_Setting(std::string_view text, std::string& why)
{
    halvane::mathgen::Matrix<float> m;
    std::array<float, 3> origin{};
    strings::Get_Setting_Transformation(text, m, origin);
    // Where the parts say what is wrong, those words alone: the reader's name only the part it
    // stopped at, and a basis of two vectors it reads as a singular matrix.
    if (std::string fault = Setting_Fault(text); !fault.empty()) {
        why = std::move(fault);
        return std::nullopt;
    }
    if (strings::String_Error) {
        why = "The setting " + std::string(text::Trimmed(text)) + " cannot be read: " +
              std::string(text::Trimmed(text::Adjust_Left(strings::String_Error_Message.str())));
        return std::nullopt;
    }
    Setting s;
    for (int i = 0; i < 3; ++i) {
        // Copies the reader's general matrix into the fixed 3 by 3 one, row by row:
        // "a-b,a+b,c;0,0,0" has the rows (1,-1,0), (1,1,0), (0,0,1) and the determinant 2.
        for (int j = 0; j < 3; ++j) s.matrix[i][j] = m(i, j);
        s.origin[i] = origin[i];
    }
    // The determinant is the volume of the new cell over that of the old. "a,b,a+b;0,0,0" gives 0
    // and is refused; a left-handed basis has a negative one and passes through fabs. The margin
    // absorbs float rounding, and also bars cells smaller than a ten-thousandth of the old.
    if (std::fabs(math3d::Determinant_3x3_R(s.matrix)) < 1.0e-4f) {
        const std::string_view t = text::Trimmed(text);
        why = "The basis \"" + std::string(t.substr(0, std::min(t.find(';'), t.size()))) +
              "\" is singular (determinant 0): its vectors lie in one plane, where a setting needs three "
              "independent ones (as a,b,c)";
        return std::nullopt;
    }
    why.clear();
    return s;
}

// system must be 1 to 7, as it indexes the table directly. The ranges join without gap or overlap
// from 1 to 1651, so the seven systems together cover each group once.
const Crystal_System_Range& System_Range(int system) { return Systems[static_cast<std::size_t>(system - 1)]; }

std::string Transformation_Text(int group) { return T(mag::Db_Setting_Text(mag::Db_Group_Of(group))); }

void Write_General_Information(const Magnetic_Space_Group_Type& g, Output_Text& out)
{
    Set_Text(out, CR_LF);
    // This is Trn_From_Standard; the window's own field shows the separate member Trn_To_Standard.
    Append(out, "Setting: " + T(g.Trn_From_Standard));
    Append(out, CR_LF);
    Append(out, CR_LF);
    auto vector_line = [&](std::string_view head, int number, const math3d::Vec3_SP& v) {
        std::string vec(90, ' ');
        strings::Get_Vector_Text_Denom24(v, vec);
        std::string line(90, ' ');
        io::Write_Internal(line, "(a,i3,a)", {head, number, "   " + T(vec)});
        Append_Line(out, line);
    };
    // The first centring vector is passed over and the second is numbered 1: with Num_Centring 4
    // the lines run from 1 to 3, with 1 there are none. The anti-centring vectors below are listed
    // from their first.
    for (int i = 2; i <= g.Num_Centring; ++i)
        vector_line("   Lattice centring vector # ", i - 1, g.Centring_Vectors[static_cast<std::size_t>(i - 1)]);
    for (int i = 1; i <= g.Num_Anti_Centring; ++i)
        vector_line("   Anti-centring vector # ", i, g.Anti_Centring_Vectors[static_cast<std::size_t>(i - 1)]);
}

void Write_Operators(const Magnetic_Space_Group_Type& g, Output_Text& out)
{
    Title(out, " Full List of Symmetry Operators and Symbols of Group: " + T(g.BNS_Symbol),
          " " + std::string(66, '='));
    for (int i = 1; i <= g.Multiplicity; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::string op = T(g.Op_Symbols[k]);
        std::string element(80, ' ');
        bool valid = false;
        std::string kind;
        halvane::symmetry::Get_Operator_Type_Xyz(op, valid, &kind);
        // The kind stands in as the element text and stays there when the operator is not valid.
        text::Assign(element, kind);
        if (valid) halvane::symmetry::Get_Symmetry_Symbol_Xyz(op, element);
        const float time = g.MOps[k].Phase;
        if (time < 0.0f) {
            const std::size_t blank = element.find(' ');
            // The prime goes behind the first word, not at the end: a text "2 x,0,0" becomes "2'
            // x,0,0".
            if (blank != std::string::npos) element = element.substr(0, blank) + "' " + element.substr(blank + 1);
        }
        std::string with_time(80, ' ');
        // The sign follows the operator as a fourth entry two characters wide, as "x,y,z, 1" or
        // "-x,y,-z,-1".
        io::Write_Internal(with_time, "(a,i2)", {op + ",", static_cast<int>(std::lround(time))});
        std::string line(260, ' ');
        // T14 and T45 are column positions counted from 1. The head fills 11 columns, and the
        // operator has 31 before the symbol begins.
        io::Write_Internal(line, "(a,i4,a,T14,a,T45,a)", {"SymmOp", i, ":", T(with_time), "Symbol: " + T(element)});
        // The line break comes before each operator, so the list ends without one.
        Append(out, CR_LF);
        Append(out, line);
    }
}

void Write_Full_Information(int group, const std::optional<Setting>& setting, bool og, Output_Text& out)
{
    // The database module writes its listing to an I/O unit and not to a string, so the text goes
    // out to a scratch file and is read back record by record.
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (io::Open_Unit(unit, "", {io::Open_Status::Scratch, io::Open_Action::Readwrite}) != 0) {
        Append_Line(out, " => The full information needs a scratch file: " + io::Cannot_Open_Message("(scratch)"));
        return;
    }
    std::optional<std::string_view> description;
    if (og) description = "OG";
    // Matrix and origin go together: either both are passed, or both are left out for the standard
    // setting.
    if (setting) mag::Write_Magnetic_Data(group, unit, setting->matrix, setting->origin, std::nullopt, description);
    else mag::Write_Magnetic_Data(group, unit, std::nullopt, std::nullopt, std::nullopt, description);
    Title(out, " Full information on Magnetic Space Group: " + mag::Db_Group_Of(group).BNS_Number.str(),
          " " + std::string(49, '='));
    // Reading must start again from the first record; without this it would begin after the last
    // one written.
    io::Rewind_Unit(unit);
    std::string record;
    while (io::Read_Record(unit, record) == 0) Append_Line(out, record.substr(0, 180));
    // The early return above leaves with no unit open, so this is the one close needed.
    io::Close_Unit(unit);
}

void Write_Orbit(const Magnetic_Space_Group_Type& g, const math3d::Vec3_SP& position, math3d::Vec3_SP moment,
                 Output_Text& out)
{
    int codes_count = 1;
    math3d::Vec3_SP codes{1.0f, 2.0f, 3.0f};
    // Kept before the next call, which overwrites moment with the part that the site allows; the
    // comparison below needs both.
    const math3d::Vec3_SP given = moment;
    mag::Get_Moment_Constraints(position, moment, g, codes_count, codes);
    int count = 0;
    std::vector<math3d::Vec3_SP> orbit, moments;
    // Comes after the constraints, so the orbit is built from the allowed moment.
    mag::Get_Moment_Orbit(position, moment, g, count, orbit, moments);
    Title(out, "  Equivalent positions and moments of the atom provided in Orbit of an Atom",
          "  " + std::string(73, '='));
    // The site's symmetry may forbid part of the moment typed: the orbit is that of what it allows.
    const float size = std::max({1.0f, std::fabs(given[0]), std::fabs(given[1]), std::fabs(given[2])});
    // The tolerance grows with the moment: 0.0001 up to a largest component of 1, 0.0005 for one
    // of 5. Rounding in the projection is thus not reported as a change.
    bool projected = false;
    for (int k = 0; k < 3; ++k) projected = projected || std::fabs(given[k] - moment[k]) > 1.0e-4f * size;
    if (projected)
        Append_Line(out, io::Format("(a,3f10.6,a,3f10.6,a)", {"  The moment given M= ", given[0], given[1], given[2],
                                                             " is projected onto the site's allowed direction: M= ",
                                                             moment[0], moment[1], moment[2], ""}));
    // The list stops at 800 positions even if count is larger.
    for (int i = 1; i <= count && i <= 800; ++i) {
        const auto& x = orbit[static_cast<std::size_t>(i - 1)];
        const auto& m = moments[static_cast<std::size_t>(i - 1)];
        Append_Line(out, io::Format("(i3,2(a,3f10.6))", {i, ": ", x[0], x[1], x[2], "  M= ", m[0], m[1], m[2]}));
    }
}

namespace {

// The first group whose OG (og) or BNS symbol is the text exactly; 0 when none.
int Group_Of_Symbol(std::string_view name, bool og)
{
    // Upper and lower case count in the comparison; only blanks at the ends do not.
    for (int i = 1; i <= mag::Num_Magnetic_Groups; ++i) {
        const mag::Db_Group& g = mag::Db_Group_Of(i);
        if (text::Trimmed(og ? g.OG_Symbol.str() : g.BNS_Symbol.str()) == text::Trimmed(name)) return i;
    }
    return 0;
}

}  // namespace

std::optional<int> Family_Number(std::string_view name, bool og)
{
    int f = 0;
    // A typed integer is taken as it stands, without a look at the database. One that no group
    // carries gives Write_Family a heading and no lines.
    if (mag::Read_Free_Integer(name, f)) return f;
    // The field after Go! holds the group shown by its label or by the other notation's symbol:
    // its family is meant.
    int group = Group_Of_Symbol(name, og);
    // With og false, the label "62.448" finds its group here and the answer is 62, the first part
    // of that group's BNS number.
    if (group == 0) group = Group_Of_Label(name);
    if (group == 0) group = Group_Of_Symbol(name, !og);
    if (group == 0) return std::nullopt;
    const mag::Db_Group& g = mag::Db_Group_Of(group);
    // The two notations can number the family of one group differently, so og decides which is
    // read.
    return og ? g.OG_Number_Parts[0] : g.BNS_Number_Parts[0];
}

void Write_Family(std::string_view name, bool og, Output_Text& out)
{
    Title(out, std::string(og ? " List of the OG Family of Magnetic Space Group: " : " List of the BNS Family of Magnetic Space Group: ") +
                   T(name),
          " " + std::string(56, '='));
    const std::optional<int> f = Family_Number(name, og);
    // Leaves the heading alone as the answer; the window asks Family_Number beforehand and does
    // not come here without a family.
    if (!f) return;
    int c = 0;
    // Goes through the whole database, so the members of a family need not stand side by side. c
    // numbers the lines, i is the group.
    for (int i = 1; i <= mag::Num_Magnetic_Groups; ++i) {
        const mag::Db_Group& g = mag::Db_Group_Of(i);
        if ((og ? g.OG_Number_Parts[0] : g.BNS_Number_Parts[0]) == *f) Group_Line(out, ++c, " -> Group Number: ", i, "    Type:", 42, 30);
    }
}

void Write_Group_List(int system, int type, Output_Text& out)
{
    const Crystal_System_Range& s = System_Range(system);
    // The button position 1 becomes 0, all types. System 2 with type 5 gives m = 4: the type-4
    // groups among 8 to 98.
    const int m = type - 1;
    if (m == 0) Title(out, " List of Magnetic Space Group of all types for Crystal System: " + std::string(s.name),
                      " " + std::string(71, '='));
    else Title(out, " List of Magnetic Space Group of type: " + std::to_string(m) + " for Crystal System: " + std::string(s.name),
               " " + std::string(71, '='));
    int c = 0;
    for (int i = s.first; i <= s.last; ++i)
        if (m == 0 || mag::Db_Group_Of(i).Mag_Type == m) Group_Line(out, ++c, " -> Number: ", i, "  Type:", 40, 140);
}

}  // namespace bremtok::spintab
