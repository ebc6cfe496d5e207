// Symview's answers against cctbx and numpy (committed fixtures): every group by number and by
// its Hall symbol, Wyckoff positions, orbits, settings and groups rebuilt from generators; the
// layouts of the operator and Wyckoff listings, and the splitting of a generator field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/operator_text.h"
#include "spintab/spintab_test_lines.h"
#include "tools/symview/group_answers.h"
#include "symview/class_names.h"

namespace {

using symview_test::Unoriented;

namespace sym = halvane::symmetry;
using namespace bremtok::symview;
using spintab_test::Lines;
using Rows = std::vector<std::vector<std::string>>;

std::string Fixture(const char* name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }
// Fixture rows keep a symbol in one column by writing its blanks as underscores, so "-P_4_2_3"
// becomes "-P 4 2 3" before it is typed to the library.
std::string Hall(std::string t)
{
    std::replace(t.begin(), t.end(), '_', ' ');
    return t;
}

// An operator modulo whole cells: the rotation, then the translation in 24ths in [0, 24).
using Op = std::array<int, 12>;
// Rounding takes up the float error of thirds and sixths. The second remainder is needed because %
// keeps the sign in C++: -0.25 gives -6, then -6 + 24 = 18, the same as 0.75, while 1.0 gives 0.
int In_24ths(float t) { return ((static_cast<int>(std::lround(t * 24.0f)) % 24) + 24) % 24; }

// A set makes the comparison independent of the order in which operators are stored. Repeated
// operators collapse in it, which is why Expect_Group also compares Multiplicity on its own.
std::set<Op> Ops_Of(const sym::Space_Group_Type& g)
{
    std::set<Op> ops;
    for (int k = 0; k < g.Multiplicity; ++k) {
        const auto& o = g.Ops[static_cast<std::size_t>(k)];
        Op op{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) op[static_cast<std::size_t>(3 * i + j)] = o.Rot[i][j];
        // The translation follows the nine rotation entries, which lie row by row at 3 * i + j.
        // Op_Of_Text fills the same layout and Op_Of_Row has to receive it, or equal operators
        // would compare as different.
        for (int i = 0; i < 3; ++i) op[static_cast<std::size_t>(9 + i)] = In_24ths(o.Tr[i]);
        ops.insert(op);
    }
    return ops;
}

// Column 0 holds the row's tag ("O"), so the twelve integers start at column 1. They are taken as
// written, without In_24ths, so the fixture must hold translations already in [0, 24).
Op Op_Of_Row(const std::vector<std::string>& row)
{
    Op op{};
    for (std::size_t i = 0; i < 12; ++i) op[i] = std::stoi(row[i + 1]);
    return op;
}

// The null second argument selects building by symbol instead of by generators. A refusal is
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value; the caller
// then goes on with whatever g holds.
sym::Space_Group_Type Group(const std::string& symbol)
{
    sym::Space_Group_Type g;
    const std::optional<std::string> refused = Build_Group(symbol, nullptr, g);
    EXPECT_FALSE(refused) << symbol << ": " << refused.value_or("");
    return g;
}

// Taking away the nearest integer makes points in different cells equal, also across the cell
// edge: 0.99998 against 0 differs by 0.99998, which rounds to 1 and leaves 0.00002, inside the
// tolerance.
bool Same_Mod_1(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    for (int i = 0; i < 3; ++i) {
        const double d = a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)];
        if (std::abs(d - std::round(d)) > 1.0e-4) return false;
    }
    return true;
}

// What one row of groups.txt says of a setting. The sets use the same 24ths as Ops_Of and
// Centrings_Of, so they compare directly with a built group.
struct Setting_Reference {
    int number = 0;
    std::string hall, laue, point;
    // order_z counts every operator, centring translations included, and is held against
    // Multiplicity; order_p leaves the centrings out. For F m -3 m these are 192 and 48.
    int order_z = 0, order_p = 0;
    bool centric = false;
    std::set<std::array<int, 3>> centrings;
    std::set<Op> ops;
};

// x,y,z texts separated by ";".
std::vector<std::string> Pieces(const std::string& t)
{
    // Splitting with getline gives no piece for an empty text and none after a final ";", but an
    // empty piece between two adjacent ones.
    std::vector<std::string> p;
    std::istringstream s(t);
    std::string w;
    while (std::getline(s, w, ';')) p.push_back(w);
    return p;
}

// Turns a text into the form Ops_Of produces: "x,y+1/2,-z+1/2" gives the rotation 1 0 0, 0 1 0, 0
// 0 -1 and the translation 0, 12, 12.
Op Op_Of_Text(const std::string& xyz)
{
    halvane::math3d::Mat3_I rot{};
    halvane::math3d::Vec3_SP tr{};
    sym::Read_Xyz_Operator(xyz, 1, rot, &tr);
    Op op{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) op[static_cast<std::size_t>(3 * i + j)] = rot[i][j];
        op[static_cast<std::size_t>(9 + i)] = In_24ths(tr[i]);
    }
    return op;
}

std::vector<Setting_Reference> Settings()
{
    std::vector<Setting_Reference> all;
    for (const auto& row : spintab_test::Fixture_Rows(Fixture("groups.txt"))) {
        Setting_Reference r;
        r.number = std::stoi(row[0]);
        r.hall = Hall(row[1]);
        r.laue = row[2];
        r.point = row[3];
        r.order_z = std::stoi(row[4]);
        r.order_p = std::stoi(row[5]);
        r.centric = row[6] == "1";
        // A centring is written as an operator too, of which only the translation is kept:
        // "x+1/2,y+1/2,z+1/2" becomes 12, 12, 12.
        for (const std::string& c : Pieces(row[8])) {
            const Op op = Op_Of_Text(c);
            r.centrings.insert({op[9], op[10], op[11]});
        }
        for (const std::string& o : Pieces(row[10])) r.ops.insert(Op_Of_Text(o));
        all.push_back(r);
    }
    return all;
}

std::set<std::array<int, 3>> Centrings_Of(const sym::Space_Group_Type& g)
{
    std::set<std::array<int, 3>> found;
    for (int i = 0; i < g.Num_Centring; ++i) {
        const auto& v = g.Centring_Vectors[static_cast<std::size_t>(i)];
        found.insert({In_24ths(v[0]), In_24ths(v[1]), In_24ths(v[2])});
    }
    return found;
}

// number: whether the record names the IT number (a Hall symbol the library's table does not
// hold builds a group of number 0).
void Expect_Group(const sym::Space_Group_Type& g, const Setting_Reference& r, bool number = true)
{
    // With number false a group numbered 0 is let through, but any other number must still be the
    // reference's.
    if (number || g.Spg_Number != 0) { EXPECT_EQ(g.Spg_Number, r.number); }
    EXPECT_EQ(Unoriented(g.Laue_Class.str()), Unoriented(r.laue));
    EXPECT_EQ(Unoriented(g.Point_Group.str()), Unoriented(r.point));
    EXPECT_EQ(g.Multiplicity, r.order_z);
    // In a centric group the reduced set leaves out the inversion partners, so its count is
    // doubled: P m -3 m has 24 reduced operators and 48 in its point group.
    EXPECT_EQ(g.Num_Reduced_Ops * (r.centric ? 2 : 1), r.order_p);
    EXPECT_EQ(Centrings_Of(g), r.centrings);
    EXPECT_EQ(Ops_Of(g), r.ops);
}

TEST(SymviewGroups, EveryNumberGivesOneOfItsReferenceSettings)
{
    const std::vector<Setting_Reference> settings = Settings();
    for (int number = 1; number <= 230; ++number) {
        SCOPED_TRACE("group " + std::to_string(number));
        const sym::Space_Group_Type g = Group(std::to_string(number));
        const std::set<Op> ops = Ops_Of(g);
        // Several settings share one IT number, so the number alone does not pick the row; the
        // whole operator set must match as well. Any tabulated setting of the number is accepted.
        const auto r = std::find_if(settings.begin(), settings.end(),
                                    [&](const Setting_Reference& s) { return s.number == number && s.ops == ops; });
        // This has to stop the test, since the iterator is dereferenced on the next step. The Hall
        // symbol in the message tells which setting was built instead.
        ASSERT_NE(r, settings.end()) << g.Hall_Symbol.trimmed();
        Expect_Group(g, *r);
        // The Hall symbol shown reads back as the same group.
        EXPECT_EQ(Ops_Of(Group(std::string(g.Hall_Symbol.trimmed()))), ops);
    }
}

TEST(SymviewGroups, EveryReferenceHallSymbolGivesItsGroup)
{
    const std::vector<Setting_Reference> settings = Settings();
    // The count keeps a shortened or missing fixture from passing with few or no rows tested.
    EXPECT_EQ(settings.size(), 530u);
    // Texts that are Hermann-Mauguin symbols of the library's table too are read as such.
    const std::set<std::string> read_as_symbols = {"P 2", "A 2", "I 2"};
    for (const Setting_Reference& r : settings) {
        if (read_as_symbols.count(r.hall)) continue;
        SCOPED_TRACE(std::to_string(r.number) + " " + r.hall);
        Expect_Group(Group(r.hall), r, false);
    }
}

// The x,y,z text of a Wyckoff position at the generic point.
std::array<double, 3> At_Generic_Point(std::string_view xyz)
{
    halvane::math3d::Mat3_I rot{};
    halvane::math3d::Vec3_SP tr{};
    sym::Read_Xyz_Operator(xyz, 1, rot, &tr, false);
    // The three values are unequal and are no simple fractions, so the point should have no
    // symmetry beyond what the position's form imposes. "x,1/2,z" becomes 0.13, 0.5, 0.41.
    const double p[3] = {0.13, 0.27, 0.41};
    std::array<double, 3> x{};
    for (int i = 0; i < 3; ++i) x[static_cast<std::size_t>(i)] = rot[i][0] * p[0] + rot[i][1] * p[1] + rot[i][2] * p[2] + tr[i];
    return x;
}

// The number of images "Orbit of an Atom" lists for the point.
int Images(const std::array<double, 3>& x, const sym::Space_Group_Type& g)
{
    Output_Text out;
    char field[80];
    std::snprintf(field, sizeof field, "%.6f %.6f %.6f", x[0], x[1], x[2]);
    // Write_Orbit returns its refusal as text, and an empty text means the orbit was written.
    EXPECT_EQ(Write_Orbit(g, field, out), "");
    // Four lines of the output are no images: three stand before them and one after, as the orbit
    // test's indexing shows. The point 0 0 0 in F m -3 m gives 8 lines, hence 4 images.
    return static_cast<int>(Lines(out.text).size()) - 4;
}

TEST(SymviewWyckoff, LettersMultiplicitiesAndRepresentativesAgreeWithTheReference)
{
    std::ifstream in(Fixture("wyckoff.txt"));
    std::string line;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A line starting with "G " opens a group, its symbol being the rest of the line with its
        // blanks. Position lines are added to the last group opened, so the fixture must have a "G
        // " line before its first position.
        if (line.rfind("G ", 0) == 0) groups.push_back({line.substr(2), {}});
        else groups.back().second.push_back(line);
    }
    ASSERT_EQ(groups.size(), 9u);
    for (const auto& [hall, positions] : groups) {
        SCOPED_TRACE(hall);
        const sym::Space_Group_Type g = Group(hall);
        Output_Text out;
        Write_Wyckoff_Positions(g, g.HM_Symbol.trimmed(), out);
        std::vector<std::pair<std::string, int>> listed;  // letter and multiplicity of first lines
        const std::vector<std::string> lines = Lines(out.text);
        // The first two lines are title and column heading. A continuation line is blank at index
        // 14, so only lines bearing a letter count. In "      2       d" the multiplicity is read
        // from "  2", whose leading blanks stoi skips.
        for (std::size_t i = 2; i < lines.size(); ++i)
            if (const std::string& l = lines[i]; l.size() > 15 && l[14] != ' ') listed.push_back({l.substr(14, 1), std::stoi(l.substr(4, 3))});
        // Equal sizes are required before the loop, which uses one index for both lists.
        ASSERT_EQ(listed.size(), positions.size());
        // The listing runs from the last stored orbit to the first and the fixture follows it, so
        // entry k belongs to orbit Num_Orbits - 1 - k: with four orbits, k = 0 is orbit 3, letter
        // d.
        for (std::size_t k = 0; k < positions.size(); ++k) {
            std::istringstream s(positions[k]);
            std::string letter;
            int multiplicity = 0;
            std::array<double, 3> x{};
            s >> letter >> multiplicity >> x[0] >> x[1] >> x[2];
            EXPECT_EQ(listed[k].first, letter);
            EXPECT_EQ(listed[k].second, multiplicity) << letter;
            // The reference's representative has the position's multiplicity in the group, and
            // so has the first stored coordinate taken at a general value of its parameters.
            const auto& orbit = g.Wyckoff.Orbits[static_cast<std::size_t>(g.Wyckoff.Num_Orbits - 1 - static_cast<int>(k))];
            // The number of images depends on the symmetry at the point, so a representative lying
            // on a more symmetric position than its letter would give too few.
            EXPECT_EQ(Images(x, g), multiplicity) << letter;
            EXPECT_EQ(Images(At_Generic_Point(orbit.Positions[0].str()), g), multiplicity)
                << letter << " " << orbit.Positions[0].str();
        }
    }
}

TEST(SymviewOrbits, ImagesOfSpecialAndGeneralPointsAgreeWithTheReference)
{
    const Rows rows = spintab_test::Fixture_Rows(Fixture("orbits.txt"));
    int cases = 0;
    // The loop has no step of its own: the body moves r past the head row and then past the image
    // rows that head[5] announces, so that count must agree with the rows that follow.
    for (std::size_t r = 0; r < rows.size();) {
        const auto& head = rows[r++];
        const int count = std::stoi(head[5]);
        SCOPED_TRACE(Hall(head[1]) + " " + head[2] + " " + head[3] + " " + head[4]);
        std::vector<std::array<double, 3>> reference;
        for (int i = 0; i < count; ++i, ++r) reference.push_back({std::stod(rows[r][0]), std::stod(rows[r][1]), std::stod(rows[r][2])});
        Output_Text out;
        // The field mixes a comma and a blank on purpose, so both separators are exercised.
        ASSERT_EQ(Write_Orbit(Group(Hall(head[1])), head[2] + "," + head[3] + " " + head[4], out), "");
        const std::vector<std::string> lines = Lines(out.text);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(count) + 4) << out.text;
        EXPECT_EQ(lines[0], "  Equivalent positions of the atom provided in Orbit of an Atom");
        for (int i = 0; i < count; ++i) {
            const std::vector<double> v = spintab_test::Numbers(lines[static_cast<std::size_t>(i) + 3]);
            ASSERT_EQ(v.size(), 4u);
            EXPECT_EQ(v[0], i + 1);
            const std::array<double, 3> image{v[1], v[2], v[3]};
            // Images may come in any order and from any cell, so each is looked for among all
            // reference points modulo whole translations.
            EXPECT_TRUE(std::any_of(reference.begin(), reference.end(), [&](const auto& y) { return Same_Mod_1(image, y); }))
                << lines[static_cast<std::size_t>(i) + 3];
        }
        ++cases;
    }
    // Counting the cases shows that the fixture was really read; with no rows the loop would pass
    // without a check.
    EXPECT_EQ(cases, 7);
}

TEST(SymviewSettings, TransformedGroupsAgreeWithTheReferenceChangeOfBasis)
{
    const Rows rows = spintab_test::Fixture_Rows(Fixture("settings.txt"));
    int cases = 0, refusals = 0;
    for (std::size_t r = 0; r < rows.size();) {
        const auto& head = rows[r++];
        std::set<Op> reference;
        // Rows tagged "O" belong to the head row before them. The inner loop stops at the next
        // head row or at the end, leaving r where the outer loop goes on.
        for (; r < rows.size() && rows[r][0] == "O"; ++r) reference.insert(Op_Of_Row(rows[r]));
        SCOPED_TRACE(Hall(head[1]) + " " + head[2]);
        sym::Space_Group_Type g = Group(Hall(head[1]));
        // Kept before the call because Change_Setting works on g in place, and a refusal must
        // leave this number unchanged.
        const int number = g.Spg_Number;
        const std::optional<std::string> refused = Change_Setting(head[2], g);
        if (head[0] == "R") {
            // cctbx refuses it: a rotation of the group is fractional in the new basis. The
            // library's words stay, with that reason; the group stays as it was.
            ASSERT_TRUE(refused);
            // Finding the text at position 0 with rfind is a test for a prefix.
            EXPECT_EQ(refused->rfind("No copy was possible for SpgN to Spg", 0), 0u) << *refused;
            // The reason quotes the basis alone, so the origin is cut off: "2a,b,c;0,0,0" is
            // looked for as "2a,b,c".
            EXPECT_NE(refused->find("is not integral in the basis " + head[2].substr(0, head[2].find(';'))), std::string::npos)
                << *refused;
            EXPECT_EQ(g.Spg_Number, number);
            ++refusals;
            continue;
        }
        ASSERT_FALSE(refused) << *refused;
        EXPECT_EQ(Ops_Of(g), reference);
        ++cases;
    }
    EXPECT_EQ(cases, 6);
    EXPECT_EQ(refusals, 2);
}

TEST(SymviewGenerators, ReferenceGeneratorsRebuildTheSameGroup)
{
    const Rows rows = spintab_test::Fixture_Rows(Fixture("generators.txt"));
    // Rows come in pairs, the group and then its generator field, so an odd count would make
    // rows[r + 1] run past the end.
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t r = 0; r < rows.size(); r += 2) {
        const std::string hall = Hall(rows[r][1]);
        SCOPED_TRACE(hall + ": " + rows[r + 1][0]);
        const std::vector<std::string> gens = Split_Generators(rows[r + 1][0]);
        sym::Space_Group_Type g;
        // With a generator list given, the symbol is left empty and the group is built from the
        // operators alone.
        const std::optional<std::string> refused = Build_Group("", &gens, g);
        ASSERT_FALSE(refused) << *refused;
        EXPECT_EQ(Ops_Of(g), Ops_Of(Group(hall)));
    }
}

TEST(SymviewGenerators, FieldSplitsAtSemicolons)
{
    struct Case {
        std::string field;
        std::vector<std::string> generators;
    };
    // Eleven generators, one more than the splitter keeps: the expected list ends at the tenth and
    // "z,x,y" is dropped.
    const std::string eleven = "x,y,z;-x,y,z;x,-y,z;x,y,-z;-x,-y,z;-x,y,-z;x,-y,-z;-x,-y,-z;y,x,z;-y,x,z;z,x,y";
    // Blanks after the last ";" add nothing, whereas ";;" yields a blank generator, which is kept
    // and is later refused when the group is built. A piece longer than 60 characters is cut to
    // 60.
    const Case cases[] = {
        {"   -x,y,z;x,-y,z", {"-x,y,z", "x,-y,z"}},
        {"-x,y,z;x,-y,z;", {"-x,y,z", "x,-y,z"}},
        {"-x,y,z;;x,-y,z", {"-x,y,z", "", "x,-y,z"}},
        {"-x,y,z;   ", {"-x,y,z"}},
        {eleven, {"x,y,z", "-x,y,z", "x,-y,z", "x,y,-z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "-x,-y,-z", "y,x,z", "-y,x,z"}},
        {std::string(70, 'x'), {std::string(60, 'x')}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> gens = Split_Generators(c.field);
        ASSERT_EQ(gens.size(), c.generators.size()) << c.field;
        for (std::size_t i = 0; i < gens.size(); ++i) {
            // Every piece has the full fixed length whatever its text, so the comparison with the
            // expected generator trims it first.
            EXPECT_EQ(gens[i].size(), Generator_Length);
            EXPECT_EQ(std::string(halvane::text::Trimmed(gens[i])), c.generators[i]) << c.field;
        }
    }
}

TEST(SymviewListings, OperatorSymbolsOverwriteFromColumn45WithoutHeaderOrFinalLineEnd)
{
    const sym::Space_Group_Type g = Group("P 21/c");
    // P 21/c has four operators. The reduced set drops the two inversion partners, and leaving out
    // centrings changes nothing in a primitive lattice, so that choice still gives 4.
    for (const auto& [choice, n] : {std::pair{Operator_Choice::Full_List, 4}, {Operator_Choice::Reduced_Set, 2},
                                   {Operator_Choice::No_Centring, 4}, {Operator_Choice::None, 0}}) {
        ASSERT_EQ(Operator_Count(g, choice), n);
        Output_Text out;
        Write_Operator_Listing(g, n, out);
        if (n == 0) {
            EXPECT_EQ(out.text, "");
            continue;
        }
        // The last operator line must not be closed by a line end, unlike the Wyckoff listing,
        // which ends with one.
        EXPECT_NE(out.text.substr(out.text.size() - 2), "\r\n");
        const std::vector<std::string> lines = Lines(out.text);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string& l = lines[static_cast<std::size_t>(i)];
            // Label, number and colon take 13 characters (6 + 3 + 1 + 3). The operator padded to
            // 31 then ends at 44, which is where "Symbol: " has to begin.
            EXPECT_EQ(l.substr(0, 13), "SymmOp" + std::string(3, ' ') + std::to_string(i + 1) + ":  ") << l;
            EXPECT_EQ(l.substr(13, 31), halvane::text::Pad(g.Op_Symbols[static_cast<std::size_t>(i)].str(), 31)) << l;
            EXPECT_EQ(l.substr(44, 8), "Symbol: ") << l;
        }
    }
    EXPECT_EQ(Lines([&] { Output_Text o; Write_Operator_Listing(g, 4, o); return o.text; }())[0].substr(44), "Symbol: 1");
    // An acentric group shows as many operators without centring as in its reduced set.
    const sym::Space_Group_Type acentric = Group("I 41");
    // I 41 has no inversion and two lattice points a cell, so both choices give half of its 8
    // operators.
    EXPECT_EQ(Operator_Count(acentric, Operator_Choice::No_Centring), Operator_Count(acentric, Operator_Choice::Reduced_Set));
    EXPECT_EQ(Operator_Count(acentric, Operator_Choice::Full_List), 8);
}

TEST(SymviewListings, WyckoffPositionsLastFirstThreeCoordinatesALine)
{
    const sym::Space_Group_Type g = Group("P 21/c");
    Output_Text out;
    Write_Wyckoff_Positions(g, g.HM_Symbol.trimmed(), out);
    const std::vector<std::string> lines = Lines(out.text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Special Wyckoff Positions for " + std::string(g.HM_Symbol.trimmed()));
    EXPECT_EQ(lines[1], "    Multp    Site           Representative Coordinates (centring translations excluded)");
    // Four special positions d, c, b, a of two coordinates each: one line a position.
    ASSERT_EQ(g.Wyckoff.Num_Orbits, 4);
    const char* letters = "dcba";
    for (int k = 0; k < 4; ++k) {
        const std::string& l = lines[static_cast<std::size_t>(k) + 2];
        EXPECT_EQ(l.substr(0, 14), "      2       ") << l;
        // The letter and 14 blanks fill indices 14 to 28, so the coordinates start at 29, each in
        // a column of 20.
        EXPECT_EQ(l.substr(14, 15), std::string(1, letters[k]) + std::string(14, ' ')) << l;
        const auto& orbit = g.Wyckoff.Orbits[static_cast<std::size_t>(3 - k)];
        EXPECT_EQ(l.substr(29, 20), halvane::text::Pad(orbit.Positions[0].str(), 20)) << l;
        EXPECT_EQ(halvane::text::Trimmed(l.substr(49)), halvane::text::Trimmed(orbit.Positions[1].str())) << l;
    }
    // Title, heading, four positions, and the empty piece after the closing line end.
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "");
    // Four coordinates take two lines, the second under column 30 alone.
    const sym::Space_Group_Type cubic = Group("F m -3 m");
    Write_Wyckoff_Positions(cubic, cubic.HM_Symbol.trimmed(), out);
    // Without this flag the loop below would also pass if no line were continued at all.
    bool continued = false;
    for (const std::string& l : Lines(out.text))
        if (l.size() > 29 && l.substr(0, 29) == std::string(29, ' ')) {
            continued = true;
            // A margin of 29 and three columns of 20 make 89 at most.
            EXPECT_LE(l.size(), 89u) << l;
        }
    EXPECT_TRUE(continued);
    // No Wyckoff positions stored: an empty text.
    Write_Wyckoff_Positions(sym::Space_Group_Type{}, "", out);
    EXPECT_EQ(out.text, "");
}

TEST(SymviewListings, SettingInformationListsTheCentringVectors)
{
    Output_Text out;
    Write_Setting_Information(Group("F m -3 m"), out);
    const std::vector<std::string> lines = Lines(out.text);
    // The setting line, a blank one, three vectors and the empty piece after the last line end. F
    // has four lattice points a cell, but the zero translation is not listed.
    ASSERT_EQ(lines.size(), 6u) << out.text;
    EXPECT_EQ(lines[0].substr(0, 9), "Setting: ");
    EXPECT_EQ(lines[1], "");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i) + 1].substr(0, 36), "   Lattice centring vector #   " + std::to_string(i) + "   (");
    EXPECT_EQ(lines[5], "");
    // The same output is used again, so this also shows that the text is replaced and not added
    // to. A group never built has an empty name and no vectors.
    Write_Setting_Information(sym::Space_Group_Type{}, out);
    EXPECT_EQ(out.text, "Setting: \r\n\r\n");
}

TEST(SymviewListings, UnreadablePositionsAndRefusedSymbolsLeaveThingsAsTheyWere)
{
    Output_Text out;
    // A marker text: it must survive every refused field, which shows that Write_Orbit leaves the
    // output alone when it refuses.
    out.text = "before";
    const std::pair<const char*, const char*> fields[] = {
        {"Enter coordinates in this field", "the field x y z, item 1 (x): \"Enter\" is not a number"},
        {"0.1 0.2", "the field x y z: \"0.1 0.2\" ends before item 3 (z)"},
        {"", "the field x y z: \"\" ends before item 1 (x)"},
        {"0.1 0.2 NaN", "the field x y z, item 3 (z): \"NaN\" is not a finite number"},
        {"0.1 0.2 0.3 0.4", "the field x y z, item 4: \"0.4\" stands past the 3 values the line holds"},
    };
    for (const auto& [field, refusal] : fields) EXPECT_EQ(Write_Orbit(Group("P -1"), field, out), refusal) << field;
    EXPECT_EQ(out.text, "before");
    sym::Space_Group_Type g = Group("P 21/c");
    // A returned value means refusal. The three refusals that follow, by symbol, by generators and
    // by setting, all use the same g, which must remain No. 14 throughout.
    EXPECT_TRUE(Build_Group("Q 7 7", nullptr, g));
    EXPECT_EQ(g.Spg_Number, 14);
    const std::vector<std::string> bad = {"x,y,z,w"};
    EXPECT_TRUE(Build_Group("", &bad, g));
    EXPECT_EQ(g.Spg_Number, 14);
    EXPECT_TRUE(Change_Setting("a,b;0,0,0", g));
    EXPECT_EQ(g.Spg_Number, 14);
    EXPECT_TRUE(Is_Standard_Setting("a,b,c;0,0,0"));
    EXPECT_FALSE(Is_Standard_Setting("-b,a,c;0,0,1/2"));
}

// Long coordinates ("-x+1/2,-x+1/2,-x+1/2") stand apart from the next in Symview's listing too.
TEST(SymviewListings, WyckoffTextsStandApart)
{
    // Counts stored texts at least as wide as the 20-character column. The final check on it
    // proves the chosen groups really contain texts that could run into their neighbour.
    int checked = 0;
    for (const char* symbol : {"I a -3 d", "F d -3 m", "P 42/n n m:1", "I 41/a c d", "R -3 c"}) {
        SCOPED_TRACE(symbol);
        const sym::Space_Group_Type g = Group(symbol);
        Output_Text out;
        Write_Wyckoff_Positions(g, g.HM_Symbol.trimmed(), out);
        std::vector<std::string> listed, stored;
        const std::vector<std::string> lines = Lines(out.text);
        for (std::size_t k = 2; k < lines.size(); ++k) {
            std::string w;
            const std::string& l = lines[k];
            // The index goes one past the last character so that a word ending with the line is
            // stored too. Starting at 29 skips multiplicity and letter, and a shorter line, such
            // as the empty last one, is passed over.
            for (std::size_t c = 29; c <= l.size(); ++c) {
                if (c == l.size() || l[c] == ' ') {
                    if (!w.empty()) listed.push_back(w);
                    w.clear();
                } else {
                    w += l[c];
                }
            }
        }
        // Orbits are walked from last to first to match the listing's order, since the two lists
        // are compared element by element.
        for (int k = g.Wyckoff.Num_Orbits; k >= 1; --k) {
            const auto& orbit = g.Wyckoff.Orbits[static_cast<std::size_t>(k - 1)];
            for (int p = 0; p < orbit.Num_Positions; ++p) {
                stored.emplace_back(orbit.Positions[static_cast<std::size_t>(p)].trimmed());
                checked += stored.back().size() >= 20 ? 1 : 0;
            }
        }
        // Two texts run together would be read as one word, making the listed texts differ from
        // the stored ones.
        EXPECT_EQ(listed, stored);
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
