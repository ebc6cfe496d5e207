// The space-group listing and its Wyckoff section, record by record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/space_groups.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_table.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// The records a writer puts on a unit connected to a scratch file.
template <class F>
std::vector<std::string> Records(F write)
{
    // An unset variable gives a null pointer, so it is tested before it goes into the path.
    const char* dir = std::getenv("BREMTOK_TEST_TMP");
    // One file per test: ctest runs the tests of this file in parallel processes.
    const std::string path = std::string(dir ? dir : "/tmp") + "/spacegroup_listing_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // The unit number is fixed, so calls of Records cannot be nested. Within a test they follow
    // one another, and each closes the unit before it returns.
    const int unit = 71;
    // Replace lets a second call in the same test overwrite the file of the first. A caller that
    // compares two listings therefore works on the returned lines and not on the file.
    EXPECT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    write(unit);
    // The unit is closed before the file is read back, so that the stream below sees the complete
    // listing.
    io::Close_Unit(unit);
    std::ifstream in(path);
    // An empty record becomes an empty string here, while a file without records gives an empty
    // vector. The tests below tell these two cases apart.
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

using bremtok_test::Group;

// Builds a group from a complete operator list in "FIX" mode. The error check does not stop the
// test, so the group is returned even after a failure, and the message shows up in the log.
Space_Group_Type Fixed(const std::vector<std::string>& ops)
{
    Space_Group_Type g;
    Set_SpaceGroup("P", g, ops, static_cast<int>(ops.size()), "FIX");
    EXPECT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    return g;
}

// The last four operators are the first four combined with the inversion, up to whole cells. For
// example the second, -x+1/2,-y,z+1/2, inverts to x-1/2,y,-z-1/2, which is the sixth,
// x+1/2,y,-z+1/2.
const std::vector<std::string> Eight = {"x,y,z",          "-x+1/2,-y,z+1/2", "-x,y+1/2,-z",     "x+1/2,-y+1/2,-z+1/2",
                                        "-x,-y,-z",       "x+1/2,y,-z+1/2",  "x,-y+1/2,z",      "-x+1/2,y+1/2,z+1/2"};

}  // namespace

TEST(SpaceGroupListing, HeaderOfAStandardGroup)
{
    const Space_Group_Type g = Group("P 21/c");
    const auto r = Records([&](int u) { Write_SpaceGroup_Info(g, u); });
    // The reduced number 2 and the multiplicity 4 belong together: the inversion at the origin
    // doubles the two listed operators, and a P lattice adds no further factor.
    const std::vector<std::string> head = {
        "",
        "",
        "        Information on Space Group: ",
        "        --------------------------- ",
        "",
        " =>   Number of Space group:  14",
        " =>  Hermann-Mauguin Symbol: P 21/c",
        " =>             Hall Symbol: -P 2ybc",
        " =>    Table Setting Choice: b1",
        " =>            Setting Type: IT (Generated from Hermann-Mauguin symbol)",
        " =>          Crystal System: Monoclinic",
        " =>              Laue Class: 2/m",
        " =>             Point Group: 2/m",
        " =>         Bravais Lattice: P",
        " =>          Lattice Symbol: mP",
        " =>  Reduced Number of S.O.:   2",
        " =>    General multiplicity:   4",
        " =>          Centrosymmetry: Centric (-1 at origin)",
        " =>  Generators (exc. -1&L):   1",
    };
    // The lines up to index head.size() + 5 are read below, so at least head.size() + 6 must
    // exist.
    ASSERT_GE(r.size(), head.size() + 6);
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(r[i], head[i]);
    // Only the label of the asymmetric unit is compared here, not its limits. The next test sets
    // limits of its own and checks the numbers.
    EXPECT_EQ(r[head.size()].substr(0, 29), " =>         Asymmetric unit: ");
    EXPECT_EQ(r[head.size() + 1].substr(0, 29), std::string(29, ' '));
    EXPECT_EQ(r[head.size() + 3], "");
    EXPECT_EQ(r[head.size() + 4], " => List of S.O. without inversion and lattice centring translations");
    EXPECT_EQ(r[head.size() + 5], text::Pad(" => SYMM(  1): x,y,z", 50) + " => SYMM(  2): -x,y+1/2,-z+1/2");
    // 19 header lines, three for the asymmetric unit, an empty one, the heading, one line with
    // both operators and a closing empty line make 26. The compact listing thus ends without a
    // Wyckoff section, although this group has orbits.
    EXPECT_EQ(r.size(), head.size() + 7);
    EXPECT_EQ(r.back(), "");
}

TEST(SpaceGroupListing, AsymmetricUnitAndCentre)
{
    // In this setting the inversion centre lies off the origin, which brings out the centre line
    // and the Gen(-1) text.
    Space_Group_Type g = Group("P 4/n:1");
    // The limits are replaced by binary fractions, so the printed decimals are exact and do not
    // depend on the group's own limits.
    g.Asym_Unit = {{{0.0f, 0.5f}, {0.0f, 0.25f}, {0.0f, 1.0f}}};
    const auto r = Records([&](int u) { Write_SpaceGroup_Info(g, u); });
    const auto at = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.starts_with(" =>         Asym"); });
    ASSERT_NE(at, r.end());
    EXPECT_EQ(*at, " =>         Asymmetric unit:  0.000 <= x <=  0.500");
    EXPECT_EQ(*(at + 1), std::string(29, ' ') + " 0.000 <= y <=  0.250");
    EXPECT_EQ(*(at + 2), std::string(29, ' ') + " 0.000 <= z <=  1.000");
    EXPECT_EQ(*(at + 3), " =>               Centre at: (1/4,1/4,0)");
    const auto centre = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.starts_with(" =>          Centrosymmetry"); });
    // The translation of the inversion is twice the position of its centre: (1/4,1/4,0) gives
    // -x+1/2,-y+1/2,-z.
    EXPECT_EQ(*centre, " =>          Centrosymmetry: Centric (-1 not at origin)  Gen(-1):-x+1/2,-y+1/2,-z");
}

TEST(SpaceGroupListing, FullListingOfAFixedList)
{
    const Space_Group_Type g = Fixed(Eight);
    // The third argument is false, and still the full listing with operator symbols is expected.
    // The compact one comes from the call that leaves the argument out.
    const auto r = Records([&](int u) { Write_SpaceGroup_Info(g, u, false); });
    const auto at = std::find(r.begin(), r.end(), " => Centring vectors:  0");
    ASSERT_NE(at, r.end());
    // Without centring vectors one line of two blank 50-character fields is still written.
    EXPECT_EQ(*(at + 1), std::string(100, ' '));
    EXPECT_EQ(*(at + 2), "");
    EXPECT_EQ(*(at + 3), " => List of all Symmetry Operators and Symmetry Symbols");
    EXPECT_EQ(*(at + 4), "");
    EXPECT_EQ(*(at + 5), text::Pad(" => SYMM(  1): x,y,z", 49) + "Symbol: 1");
    // The symbol follows from the operator: -x+1/2 leaves x = 1/4 fixed, -y leaves y = 0 fixed,
    // and z+1/2 is the shift along the axis.
    EXPECT_EQ(*(at + 6), text::Pad(" => SYMM(  2): -x+1/2,-y,z+1/2", 49) + "Symbol: 2 (0,0,1/2) 1/4,0,z");
    // The count is five lines from the centring heading to the empty line, then eight operators,
    // one to a line.
    EXPECT_EQ(r.end() - at, 13);  // no Wyckoff section for a fixed list

    const auto compact = Records([&](int u) { Write_SpaceGroup_Info(g, u); });
    const auto c = std::find(compact.begin(), compact.end(), " => List of S.O. without inversion and lattice centring translations");
    ASSERT_NE(c, compact.end());
    // A fixed list is printed whole, inverted operators included, so eight operators fill four
    // lines in spite of the wording of the heading.
    EXPECT_EQ(*(c + 1), text::Pad(" => SYMM(  1): x,y,z", 50) + " => SYMM(  2): -x+1/2,-y,z+1/2");
    EXPECT_EQ(compact.end() - c, 6);  // four full lines and an empty one
    EXPECT_EQ(compact.back(), "");
}

TEST(SpaceGroupListing, CompactListsAndTheirLimit)
{
    std::vector<std::string> seven(Eight.begin(), Eight.begin() + 7);
    auto r = Records([&](int u) { Write_SpaceGroup_Info(Fixed(seven), u); });
    // With an odd count the last operator stands alone, without padding, and no empty line follows
    // it as it does after an even count.
    EXPECT_EQ(r.back(), " => SYMM(  7): x,-y+1/2,z");
    EXPECT_EQ(r[r.size() - 2], text::Pad(" => SYMM(  5): -x,-y,-z", 50) + " => SYMM(  6): x+1/2,y,-z+1/2");

    // The limit is reached at 382 operators, so the message appears there although nothing is
    // dropped. With 384 the last two operators are left out.
    for (const int n : {382, 384}) {
        std::vector<std::string> many;
        // The eight operators are repeated until the count is reached, so the fixed list has to
        // keep duplicates.
        for (int i = 0; i < n; ++i) many.push_back(Eight[static_cast<std::size_t>(i % 8)]);
        r = Records([&](int u) { Write_SpaceGroup_Info(Fixed(many), u); });
        const auto c = std::find(r.begin(), r.end(), " => List of S.O. without inversion and lattice centring translations");
        ASSERT_NE(c, r.end());
        // 382 operators, two to a line, take 191 lines, and the message is the 192nd.
        EXPECT_EQ(r.end() - c - 1, 192);
        EXPECT_EQ(r.back(), "   <= Maximum number of lines exhausted!");
        EXPECT_EQ(r[r.size() - 2].substr(50, 14), " => SYMM(382):");
    }
}

TEST(SpaceGroupListing, CentringVectorsTwoToALine)
{
    auto r = Records([&](int u) { Write_SpaceGroup_Info(Group("F m -3 m"), u, true); });
    auto at = std::find(r.begin(), r.end(), " => Centring vectors:  3");
    ASSERT_NE(at, r.end());
    EXPECT_EQ(*(at + 1), text::Pad(" => Latt( 1): (1/2,1/2,0)", 50) + text::Pad(" => Latt( 2): (1/2,0,1/2)", 50));
    // An odd last vector is padded to the full 100 characters, unlike an odd last operator in the
    // compact list.
    EXPECT_EQ(*(at + 2), text::Pad(" => Latt( 3): (0,1/2,1/2)", 100));
    EXPECT_EQ(*(at + 3), "");

    r = Records([&](int u) { Write_SpaceGroup_Info(Group("R 3"), u, true); });
    at = std::find(r.begin(), r.end(), " => Centring vectors:  2");
    ASSERT_NE(at, r.end());
    EXPECT_EQ(*(at + 1), text::Pad(" => Latt( 1): (2/3,1/3,1/3)", 50) + text::Pad(" => Latt( 2): (1/3,2/3,2/3)", 50));
    // An even number of vectors is followed by a blank line. The expected lines number n / 2 + 1:
    // one for no vector, two for two or three.
    EXPECT_EQ(*(at + 2), std::string(100, ' '));

    // A Z lattice lists its vectors in the compact listing too, with the full count.
    Space_Group_Type z;
    // Repeating the first generator gives the shifts 1/3 and 2/3 along x, and the second adds a
    // twofold axis along z.
    const std::vector<std::string> gens = {"x+1/3,y,z", "-x,-y,z"};
    Set_SpaceGroup("", z, gens, 2, "GEN");
    r = Records([&](int u) { Write_SpaceGroup_Info(z, u); });
    // The count 3 includes the null vector, while the lines below it list just the two others.
    at = std::find(r.begin(), r.end(), " => Non-conventional Centring vectors:  3");
    ASSERT_NE(at, r.end());
    EXPECT_EQ(*(at + 1), text::Pad(" => Latt( 1): (1/3,0,0)", 50) + text::Pad(" => Latt( 2): (2/3,0,0)", 50));
    const auto gh = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.starts_with(" => Generalized"); });
    ASSERT_NE(gh, r.end());
    EXPECT_EQ(*gh, " => Generalized Hall Symbol: Z 2");
}

TEST(SpaceGroupListing, WyckoffSection)
{
    const Space_Group_Type g = Group("P 21/c");
    auto r = Records([&](int u) { Write_Wyckoff_Positions(g.Wyckoff, g.HM_Symbol.str(), u); });
    // Four heading lines are followed by two for each of the four orbits: its texts and a
    // separator holding one blank.
    ASSERT_EQ(r.size(), 4u + 4u * 2u);
    EXPECT_EQ(r[0], "");
    EXPECT_EQ(r[1], " => Special Wyckoff Positions for P 21/c");
    EXPECT_EQ(r[2], " ");
    EXPECT_EQ(r[3], "    Multp     Site        Representative Coordinates (centring translations excluded)");
    // Printed from the last stored orbit (letter d) down to a.
    // The letter in column 15, texts from columns 30, 50 and 70, each with all its 40 characters.
    EXPECT_EQ(r[4], text::Pad("      2       d", 29) + text::Pad("1/2,0,1/2", 20) + text::Pad("1/2,1/2,0", 20) +
                        std::string(40, ' '));
    EXPECT_EQ(r[5], " ");
    // Index 10 is 4 + 3 * 2, the fourth orbit printed.
    EXPECT_EQ(r[10].substr(0, 15), "      2       a");

    // Sorted by the number of texts, fewest last: a group whose orbits differ in size.
    const Space_Group_Type m = Group("P m m m");
    r = Records([&](int u) { Write_Wyckoff_Positions(m.Wyckoff, "P m m m", u, true); });
    // The filter keeps records with a letter in column 15 and reads the multiplicity from columns
    // 5 to 7. The column heading also has a character in column 15, but the "t" of "Multp" in
    // column 8 rules it out.
    std::vector<int> sizes;
    for (const std::string& line : r)
        if (line.size() > 14 && line[14] != ' ' && line.substr(0, 4) == "    " && line[7] == ' ') sizes.push_back(std::stoi(line.substr(4, 3)));
    // Without this count a filter that matched nothing would leave an empty list, which passes as
    // sorted.
    ASSERT_EQ(static_cast<int>(sizes.size()), m.Wyckoff.Num_Orbits);
    // Ascending from the back means that the sizes do not grow down the page.
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));

    // A record without orbits writes nothing, not even the heading.
    Wyckoff_Type none;
    EXPECT_TRUE(Records([&](int u) { Write_Wyckoff_Positions(none, "P 1", u); }).empty());
}

namespace {

// The texts of a listing record from column 30 on, split at blanks.
std::vector<std::string> Texts_From_Column_30(const std::string& record)
{
    std::vector<std::string> words;
    std::string w;
    // The loop runs one step past the end, so that a word reaching the end of the record is stored
    // too. A record shorter than 29 characters, such as the one-blank separator, gives no words.
    for (std::size_t k = 29; k <= record.size(); ++k) {
        if (k == record.size() || record[k] == ' ') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += record[k];
        }
    }
    return words;
}

}  // namespace

// In every setting each text of the Wyckoff listing stands apart from the next, however long:
// the columns widen for a group whose texts fill 20 characters or more.
TEST(SpaceGroupListing, WyckoffTextsNeverRunTogether)
{
    // Counts the settings with widened columns, so that the test cannot pass without having met
    // one.
    int wide = 0;
    for (const auto& row : halvane::symtab::Compiled_SpaceGroup_Rows()) {
        const Space_Group_Type g = bremtok_test::Group_From_Hall(row.Hall_Symbol.str());
        SCOPED_TRACE(row.HM_Symbol.str());
        if (Wyckoff_Column_Width(g.Wyckoff) > 20) ++wide;
        const auto r = Records([&](int u) { Write_Wyckoff_Positions(g.Wyckoff, g.HM_Symbol.str(), u); });
        // Two texts printed without a gap would be read back as one word, and the two lists would
        // then differ.
        std::vector<std::string> listed, stored;
        for (std::size_t k = 4; k < r.size(); ++k)
            for (const std::string& t : Texts_From_Column_30(r[k])) listed.push_back(t);
        // The listing prints the last stored orbit first but keeps the order of texts within an
        // orbit, so the expected list is built the same way.
        for (int k = g.Wyckoff.Num_Orbits; k >= 1; --k) {
            const auto& orbit = g.Wyckoff.Orbits[static_cast<std::size_t>(k - 1)];
            for (int p = 0; p < orbit.Num_Positions; ++p) stored.emplace_back(orbit.Positions[static_cast<std::size_t>(p)].trimmed());
        }
        EXPECT_EQ(listed, stored);
    }
    EXPECT_GT(wide, 0);
}
