// The distance and angle listings byte for byte on small structures worked out by hand: fields,
// tab overwrites, heading lines, labels cut to their fields, value(sigma) texts, the operator
// listing of centrosymmetric groups, and what each switch leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/structure/distance_angle_listing.h"
#include "halvane/structure/distance_restraints.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;

namespace {

// The rules and the heading are spelled out here, blanks included, because lines are compared as
// whole strings.
const std::string Long_Dashes = "    " + std::string(67, '-');
const std::string Short_Dashes = "   " + std::string(55, '-');
const std::string Heading =
    " Orig. extr. p.equiv.           Distance      x_ext   y_ext   z_ext  (tx,ty,tz)     Sym. op.";

// Cuts the text at each newline and drops the newline. After the loop start stands behind the last
// one, so it equals the size only if the text ends with a newline; an empty text gives no lines
// and passes.
std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t start = 0;
    for (std::size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1) v.push_back(text.substr(start, p - start));
    EXPECT_EQ(start, text.size()) << "unterminated last line";
    return v;
}

// Runs a listing onto a file and gives its lines.
template <class F>
std::vector<std::string> Listing(const std::string& dir, F&& write)
{
    // The directory object lives until the lines have been returned, so the relative file name
    // means the same file when written and when read.
    bremtok_test::Work_Dir wd(dir);
    EXPECT_EQ(io::Open_Unit(31, "listing.dis", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    write(31);
    // The unit must be closed before the file is read, or lines still in the buffer could be
    // missing.
    io::Close_Unit(31);
    return Lines_Of(bremtok_test::Read_File("listing.dis"));
}

// A distance record: the fields up to the vector text, which the operator text overwrites from
// column 85.
std::string Distance_Record(const std::string& head, const std::string& position, const std::string& vector,
                            const std::string& op)
{
    // The vector text is padded to 40 so that the record has its full length before the overwrite.
    // With a head of 43 characters that is 43 + 24 + 2 + 40 = 109.
    std::string s = head + position + "  " + text::Pad(vector, 40);
    // Index 84 is column 85. Replacing as many characters as are inserted keeps the length, and
    // the blanks behind the operator text remain.
    s.replace(84, op.size(), op);
    return s;
}

// Holds the expected texts of one neighbour as printed, not numbers, so that signs and blanks are
// compared too.
struct Neighbour {
    std::string position, vector;
};

// The six neighbours of an atom at the origin of a primitive cubic cell, in search order.
const std::vector<Neighbour> Cubic_Neighbours = {
    {" -1.0000  0.0000  0.0000", "(-1,0,0)"}, {"  0.0000 -1.0000  0.0000", "(0,-1,0)"},
    {"  0.0000  0.0000 -1.0000", "(0,0,-1)"}, {"  0.0000  0.0000  1.0000", "(0,0,1)"},
    {"  0.0000  1.0000  0.0000", "(0,1,0)"},  {"  1.0000  0.0000  0.0000", "(1,0,0)"},
};

}  // namespace

// One atom in a cube has six neighbours within 3.1, and these form 6 x 5 / 2 = 15 pairs for the
// angle part. The listing is checked by its line count, its headings, the distance records and two
// angle blocks.
TEST(DistanceListing, DistancesAndAnglesAroundOneAtom)
{
    const auto p1 = bremtok_test::Group("P 1");
    // The operator text is part of the expected records, so it is made sure of first.
    ASSERT_EQ(p1.Op_Symbols[0].trimmed(), "x,y,z");
    const auto lines = Listing("listing_p1", [&](int u) {
        List_Distances_Angles(3.1f, 3.1f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}), u);
    });
    ASSERT_FALSE(Geometry_Error);
    // Heading, 6 distances, angle heading, 15 pairs of six lines.
    ASSERT_EQ(lines.size(), 12u + 6u + 6u + 15u * 6u);
    const std::vector<std::string> head = {"", "", Long_Dashes,
                                           "    Distances less than  3.1000  to atom: Fe     0.0000  0.0000  0.0000",
                                           Long_Dashes, "", "", "", "", Heading, "", ""};
    // The message counts lines from 1, as an editor does, while the vector counts from 0.
    for (std::size_t n = 0; n < head.size(); ++n) EXPECT_EQ(lines[n], head[n]) << "line " << n + 1;
    for (std::size_t n = 0; n < 6; ++n)
        EXPECT_EQ(lines[12 + n], Distance_Record("    1   1   1  (Fe   )-(Fe   ):   3.0000   ", Cubic_Neighbours[n].position,
                                                 Cubic_Neighbours[n].vector, "x,y,z"))
            << "neighbour " << n + 1;
    // The trailing blanks belong to the record; a listing that trimmed them would be shorter than
    // 109.
    EXPECT_EQ(lines[12].size(), 109u);
    // Six heading lines, then the first block of six. The neighbours at -a and -b are 3 x sqrt(2)
    // = 4.2426 apart, which makes a right triangle with 45 degrees at each neighbour.
    const std::vector<std::string> angles = {
        "", "", Short_Dashes, "   -  Angles around atom: Fe     0.0000  0.0000  0.0000", Short_Dashes, "",
        // Neighbours 1 and 2: a right angle at the centre.
        "", "     Atm-1   Atm-2   Atm-3            d12 =  3.0000  d23 =  3.0000   d13 =  4.2426",
        "    (Fe   )-(Fe   )-(Fe   ):  90.000", "    (Fe   )-(Fe   )-(Fe   ):  45.000",
        "    (Fe   )-(Fe   )-(Fe   ):  45.000",
        "         (Fe   ) : -1.0000  0.0000  0.0000  (Fe   ) :  0.0000 -1.0000  0.0000"};
    for (std::size_t n = 0; n < angles.size(); ++n) EXPECT_EQ(lines[18 + n], angles[n]) << "line " << 19 + n;
    // Neighbours 1 and 6 on a line through the centre: 180 at the centre, 0 at each end.
    const std::vector<std::string> straight = {
        "", "     Atm-1   Atm-2   Atm-3            d12 =  3.0000  d23 =  3.0000   d13 =  6.0000",
        "    (Fe   )-(Fe   )-(Fe   ): 180.000", "    (Fe   )-(Fe   )-(Fe   ):   0.000",
        "    (Fe   )-(Fe   )-(Fe   ):   0.000",
        "         (Fe   ) : -1.0000  0.0000  0.0000  (Fe   ) :  1.0000  0.0000  0.0000"};
    // Pair 1-6 is the fifth block after 1-2, 1-3, 1-4 and 1-5. The blocks start at index 24, so it
    // begins at 24 + 4 x 6 = 48.
    for (std::size_t n = 0; n < straight.size(); ++n) EXPECT_EQ(lines[48 + n], straight[n]) << "line " << 49 + n;
}

TEST(DistanceListing, SwitchesAndLabels)
{
    const auto p1 = bremtok_test::Group("P 1");
    const cells::Cell_Type cubic = Cell({3, 3, 3, 90, 90, 90});
    // No angle distance: no angle heading and no pairs.
    auto lines = Listing("listing_switch", [&](int u) {
        List_Distances_Angles(3.1f, 0.0f, cubic, p1, Atoms({Atom("Fe_long", {0, 0, 0})}), u);
    });
    // Twelve heading lines and six distances; an angle part would add more.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[3], "    Distances less than  3.1000  to atom: Fe_lo  0.0000  0.0000  0.0000");
    // The first 31 characters end with the colon after the second label, so both labels are seen
    // cut to five characters.
    EXPECT_EQ(lines[17].substr(0, 31), "    1   1   1  (Fe_lo)-(Fe_lo):");
    // A unit of 0 writes nothing and fills the table all the same.
    lines = Listing("listing_zero", [&](int) {
        // The first call passes the unit 0 outright and the second leaves it to the default;
        // neither may write to the unit that Listing has open.
        List_Distances_Angles(3.1f, 3.1f, cubic, p1, Atoms({Atom("Fe", {0, 0, 0})}), 0);
        List_Distances_Angles(3.1f, 3.1f, cubic, p1, Atoms({Atom("Fe", {0, 0, 0})}));
    });
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 6);
}

// Four reduced operators are doubled by the inversion to eight. The listing prints numbers 5 to 8
// ahead of the atom heading, and the neighbour search must use them as well.
TEST(DistanceListing, OperatorsCombinedWithTheInversion)
{
    const auto g = bremtok_test::Group("P m m m");
    ASSERT_EQ(g.Centring_Kind, 2);
    ASSERT_EQ(g.Num_Reduced_Ops, 4);
    const auto lines = Listing("listing_pmmm", [&](int u) {
        List_Distances_Angles(4.0f, 0.0f, Cell({3, 4, 5, 90, 90, 90}), g, Atoms({Atom("O1", {0.1f, 0.2f, 0.3f})}), u);
    });
    ASSERT_GT(lines.size(), 5u);
    // Operators are numbered from 1 in the listing, hence q - 1 for the vector of texts.
    auto symm = [&](int q) { return " => SYMM( " + std::to_string(q) + "): " + std::string(g.Op_Symbols[q - 1].trimmed()); };
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " => Symmetry operators combined with inversion centre:");
    // Two operators share a line of 34 + 1 + 35 + 10 = 80 characters, blank to the end.
    EXPECT_EQ(lines[2], text::Pad(symm(5), 34) + " " + text::Pad(symm(6), 35) + std::string(10, ' '));
    EXPECT_EQ(lines[3], text::Pad(symm(7), 34) + " " + text::Pad(symm(8), 35) + std::string(10, ' '));
    EXPECT_EQ(lines[4], std::string(80, ' '));
    EXPECT_EQ(lines[5], "");
    // The operator part takes five lines, so the atom heading starts at index 5 and its first
    // rule, the third line of the heading, stands at 7.
    EXPECT_EQ(lines[7], Long_Dashes);
    // The search walks operators 1 to 8.
    int highest = 0;
    // The distance records start at 5 + 12 = 17. The third number of a record, in the four
    // characters from index 9, is the operator.
    for (std::size_t n = 17; n < lines.size(); ++n) highest = std::max(highest, std::stoi(lines[n].substr(9, 4)));
    EXPECT_EQ(highest, 8);
}

TEST(DistanceListing, DistancesAndAnglesWithStandardDeviations)
{
    const auto p1 = bremtok_test::Group("P 1");
    const auto lines = Listing("listing_sigma", [&](int u) {
        // The deviation of a is 0.003 x sqrt(2) = 0.0042, which prints as 3.000(4). The edges b
        // and c are given none.
        List_Distances_Restraints(3.1f, 3.1f, Cell({3, 3, 3, 90, 90, 90}, "C", {0.003f * std::sqrt(2.0f), 0, 0}), p1,
                                  Atoms({Atom("Fe", {0, 0, 0}, {0.001f, 0, 0})}), u);
    });
    ASSERT_FALSE(Geometry_Error);
    ASSERT_EQ(lines.size(), 12u + 6u + 6u + 15u * 6u);
    // This routine shows labels six wide with a blank in front of Fe, where the plain listing
    // shows five starting with the letter.
    EXPECT_EQ(lines[3], "    Distances less than  3.1000  to atom:  Fe     0.0000  0.0000  0.0000");
    // Only the neighbours along a feel the deviation of a, sqrt(2) 3 0.001; the atom's own,
    // shared by its images, moves none of these distances.
    const std::vector<std::string> values = {" 3.000(4)   ", " 3.00000    ", " 3.00000    ",
                                             " 3.00000    ", " 3.00000    ", " 3.000(4)   "};
    for (std::size_t n = 0; n < 6; ++n)
        EXPECT_EQ(lines[12 + n], Distance_Record("    1   1   1  ( Fe   )-( Fe   ):" + values[n], Cubic_Neighbours[n].position,
                                                 Cubic_Neighbours[n].vector, "x,y,z"))
            << "neighbour " << n + 1;
    // Two more than the 109 of the plain listing, one for each wider label.
    EXPECT_EQ(lines[12].size(), 111u);
    // The deviation of d13 agrees with that of a taken along the diagonal: 0.0042 x 3 / 4.2426 =
    // 0.003, hence 4.243(3).
    const std::vector<std::string> angles = {
        "", "", Short_Dashes, "   -  Angles around atom:  Fe     0.0000  0.0000  0.0000", Short_Dashes, "", "",
        "     Atm-1   Atm-2   Atm-3           " + text::Pad(" d12 = 3.000(4)", 21) + text::Pad("  d23 = 3.00000", 21) +
            text::Pad("   d13 = 4.243(3)", 21),
        "    ( Fe   )-( Fe   )-( Fe   ): 90.00(11)  ", "    ( Fe   )-( Fe   )-( Fe   ): 45.00(7)   ",
        "    ( Fe   )-( Fe   )-( Fe   ): 45.00(9)   ",
        "         ( Fe   ) : -1.00000  0.00000  0.00000  ( Fe   ) :  0.00000 -1.00000  0.00000"};
    for (std::size_t n = 0; n < angles.size(); ++n) EXPECT_EQ(lines[18 + n], angles[n]) << "line " << 19 + n;
    // The table holds the standard deviations.
    EXPECT_NEAR(Coordination_Info.Coord_Distance_Sigma(1, 1), 0.003f * std::sqrt(2.0f), 1e-8);
    // Slot 2 is the neighbour at -b, whose distance does not depend on a.
    EXPECT_NEAR(Coordination_Info.Coord_Distance_Sigma(2, 1), 0.0f, 1e-12);
    EXPECT_EQ(Coordination_Info.Coord_Operator(1, 1), 1);
}

// A label is shown in six characters: one letter stands in the third place, two to five characters
// start in the second, six fill the field, longer ones are cut and an empty one gives blanks.
TEST(DistanceListing, DisplayLabelsOfEveryLength)
{
    const auto p1 = bremtok_test::Group("P 1");
    struct Case {
        std::string label, shown;
    };
    for (const Case& c : {Case{"O", "  O   "}, Case{"O1", " O1   "}, Case{"Fe12a", " Fe12a"}, Case{"Fe12ab", "Fe12ab"},
                          Case{"Fe12abcd", "Fe12ab"}, Case{"", "      "}}) {
        const auto lines = Listing("listing_label", [&](int u) {
            List_Distances_Restraints(3.1f, 0.0f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom(c.label, {0, 0, 0})}), u);
        });
        ASSERT_EQ(lines.size(), 18u) << c.label;
        // The three numbers take 13 characters. The 20 after them hold two blanks, both labels in
        // brackets, the dash and the colon: 2 + 8 + 1 + 8 + 1.
        EXPECT_EQ(lines[12].substr(13, 20), "  (" + c.shown + ")-(" + c.shown + "):") << c.label;
    }
}
