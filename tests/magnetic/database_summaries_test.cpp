// Summaries of one database group: the text lines of a type-1 and a type-4 group, the line
// count of every group, and the stored records read back.
#include <gtest/gtest.h>

#include "magnetic/magnetic_support.h"
#include "halvane/base/binary_record.h"
#include "halvane/magnetic/database_summaries.h"
#include "halvane/symmetry/symmetry_state.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

// The expected texts are compared whole, so order, blanks and line ends all count. Type 1 goes
// straight from its type to the operators, without a setting line or an OG block.
TEST(DatabaseSummaries, TextSummary)
{
    bremtok_test::Load_Magnetic_Database();
    // The flag is global state, so it is set here and not taken from whatever test ran before.
    symmetry::Hexagonal_Flag = false;
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Group_Summary(1, u); }),
              "Group Number:    1 BNS:1.1 P1  OG:1.1.1 P1\n"
              "Group Type:    1\n"
              "# Operators:   1\n"
              "(1|0,0,0)\n"
              "# Lattice vectors:   3\n"
              "( 1,0,0)\n"
              "(0, 1,0)\n"
              "(0,0, 1)\n"
              "# Wyckoff sites:   1\n"
              "Wyckoff site #  1:    1   1a\n"
              "(x,y,z;u,v,w)\n");
    // Type 4: the setting after the type, the OG block after the last BNS position; a time
    // reversal shows as a prime.
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Group_Summary(3, u); }),
              "Group Number:    3 BNS:1.3 P_S1  OG:1.3.3 P_2s1\n"
              "Group Type:    4\n"
              "(0,0,0; a,b,2c)\n"
              "# Operators:   2\n"
              "(1|0,0,0)\n"
              "(1|0,0,1/2)'\n"
              "# Lattice vectors:   3\n"
              "( 1,0,0)\n"
              "(0, 1,0)\n"
              "(0,0, 1)\n"
              "# Wyckoff sites:   1\n"
              "Wyckoff site #  1:    2   2a\n"
              "(x,y,z;u,v,w)\n"
              "(x,y,z+1/2;-u,-v,-w)\n"
              "# Operators (OG) :   2\n"
              "(1|0,0,0)\n"
              "(1|0,0,1)'\n"
              "# Lattice vectors (OG):   3\n"
              "( 1,0,0)\n"
              "(0, 1,0)\n"
              "(0,0, 2)\n"
              "# Wyckoff sites (OG):   1\n"
              "Wyckoff site #  1:    2   2a\n"
              "(x,y,z;u,v,w)\n"
              "(x,y,z+1;-u,-v,-w)\n");
    // Outside the table: nothing.
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Group_Summary(1652, u); }), "");
}

TEST(DatabaseSummaries, SettingTextsOfTheTypeFourGroups)
{
    // The BNS basis in terms of the OG one, as pymatgen writes the OG-BNS transformation.
    bremtok_test::Load_Magnetic_Database();
    // Each line holds three words, of which the second is the group's number and the third its
    // setting without blanks or brackets.
    const auto lines = bremtok_test::Fixture_Lines("magnetic_og_bns.txt", 517);
    for (const auto& line : lines) {
        const auto w = bremtok_test::Words(line);
        ASSERT_EQ(w.size(), 3u) << line;
        const Db_Group& g = Db_Group_Of(std::stoi(w[1]));
        // The setting relates the OG and BNS descriptions, so a line naming a group of another
        // type means a wrong fixture, and the test stops there.
        ASSERT_EQ(g.Mag_Type, 4) << line;
        // With true the basis comes before the origin, the other way round from the summary's
        // "(0,0,0; a,b,2c)". The variable doesn't hide the namespace of the same name, because a
        // name before :: is looked up among namespaces and types alone.
        const std::string text(text::Trimmed(Db_Setting_Text(g, true)));
        // "(c,2a,b; 1/2,0,1/4)" against "c,2a,b;1/2,0,1/4".
        std::string packed;
        // Drops the brackets at both ends, then the blank after the semicolon.
        for (char c : text.substr(1, text.size() - 2))
            if (c != ' ') packed += c;
        EXPECT_EQ(packed, w[2]) << line;
    }
}

TEST(DatabaseSummaries, LineCountsAndRecords)
{
    bremtok_test::Load_Magnetic_Database();
    // Every seventh group from 1 to 1646, which is 236 of them.
    for (int n = 1; n <= Num_Magnetic_Groups; n += 7) {
        const Db_Group& g = Db_Group_Of(n);
        const std::string text = bremtok_test::Unit_Output([n](int u) { Write_Magnetic_Group_Summary(n, u); });
        std::size_t positions = 0;
        for (const auto& s : g.Wyckoff) positions += s.BNS_Pos.size() + s.OG_Pos.size();
        const std::size_t descriptions = g.Mag_Type == 4 ? 2 : 1;
        // Two heading lines, the setting line of type 4, then for each description three count
        // lines and one line per site, and last the single entries. Group 3 gives 2 + 1 + 2 * (3 +
        // 1) + 2 + 2 + 3 + 3 + 4 = 25, the lines of its text above. For the other types the OG
        // lists must be empty for the sum to hold.
        const std::size_t lines = 2 + (g.Mag_Type == 4) + descriptions * (3 + g.Wyckoff.size()) + g.BNS_Ops.size() +
                                  g.OG_Ops.size() + g.BNS_Lattice.size() + g.OG_Lattice.size() + positions;
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), lines) << n;
    }
    // The records of P_S1, each read back as one sequential record.
    const std::string path = std::string(std::getenv("BREMTOK_TEST_TMP")) + "/magnetic_group_record.bin";
    int unit = 0;
    strings::Get_Free_Unit(unit);
    ASSERT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Write_Magnetic_Group_Record(3, unit);
    io::Close_Unit(unit);
    ASSERT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    std::vector<std::vector<unsigned char>> records;
    // Any non-zero status ends the loop, the end of the file included. A record lost or cut off
    // therefore shows in the count checked below.
    for (std::vector<unsigned char> r; io::Read_Sequential_Record(unit, 1000, r) == 0;) records.push_back(r);
    io::Close_Unit(unit);
    const auto as_text = [](const std::vector<unsigned char>& r) { return std::string(r.begin(), r.end()); };
    const auto as_int = [](const std::vector<unsigned char>& r) {
        io::Binary_Reader b{r};
        return b.Get_Int();
    };
    // Number, type, two labels and setting make 5 records. Each description then has the operator
    // count and 2 operators, the lattice count and 3 vectors, the site count, the site and its 2
    // positions, 11 in all, so 27 together. The assertion also keeps the indices below in range.
    ASSERT_EQ(records.size(), 2u + 2u + 1u + 2u * (1 + 2 + 1 + 3 + 1 + 1 + 2));
    EXPECT_EQ(as_int(records[0]), 3);
    EXPECT_EQ(as_int(records[1]), 4);
    EXPECT_EQ(as_text(records[2]), "BNS:1.3          P_S1             ");
    EXPECT_EQ(as_text(records[3]), " OG:1.3.3        P_2s1            ");
    EXPECT_EQ(as_text(records[4]), "(0,0,0; a,b,2c)");
    EXPECT_EQ(as_int(records[5]), 2);
    // Operators and positions are stored blank-padded to fixed widths, 30 and 35, while the
    // setting in record 4 has no padding. Record 5 is the operator count, so the primed second
    // operator is record 7.
    EXPECT_EQ(as_text(records[7]), text::Pad("(1|0,0,1/2)'", 30));
    // Records 8 to 12 are the lattice count, three vectors and the site count. The site's own
    // record packs two four-byte integers and one character.
    EXPECT_EQ(records[13].size(), 9u);  // count, multiplicity and letter of the site
    EXPECT_EQ(as_text(records[14]), text::Pad("(x,y,z;u,v,w)", 35));
}

}  // namespace
