// The database file: where it is looked for, what the reader keeps of it (counts, type-4
// blocks, Wyckoff sites against pymatgen's labels) and how it refuses a damaged file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>

#include "magnetic/magnetic_support.h"
#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/magnetic_database.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

// Used as the source of the altered copies below. The tests read it and write their changes
// elsewhere.
const std::string Committed = std::string(BREMTOK_SOURCE) + "/data/magnetic_data.txt";

// If the file cannot be opened the test is marked as failed but goes on with an empty list, so a
// caller that indexes the lines should check the size first.
std::vector<std::string> File_Lines(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A suite directory of its own with Docs/magnetic_data.txt made of the lines; BREMTOK names it.
std::string Suite_With(const std::string& name, const std::vector<std::string>& lines)
{
    // BREMTOK_TEST_TMP has to be set, since a std::string cannot be built from a null pointer. The
    // name keeps the directories of different cases apart.
    const std::string dir = std::string(std::getenv("BREMTOK_TEST_TMP")) + "/magdb_" + name;
    // The directories must exist before the stream is opened, because std::ofstream does not
    // create them. The stream is flushed and closed when the function returns, before a reader
    // gets the path.
    std::filesystem::create_directories(dir + "/Docs");
    std::ofstream out(dir + "/Docs/magnetic_data.txt");
    for (const auto& l : lines) out << l << '\n';
    return dir;
}

// Each test starts with nothing loaded and leaves BREMTOK and the default directory as found.
class MagneticDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved only if the variable exists, so that TearDown can tell an unset variable from an
        // empty one.
        if (const char* e = std::getenv("BREMTOK")) saved_env_ = e;
        saved_default_ = suite::Build_Suite_Directory;
        // The database lives in global variables that outlast a test, so it is released before
        // each test as well as after it.
        Free_Magnetic_Database();
    }
    void TearDown() override
    {
        if (saved_env_) setenv("BREMTOK", saved_env_->c_str(), 1);
        else unsetenv("BREMTOK");
        suite::Build_Suite_Directory = saved_default_;
        Free_Magnetic_Database();
    }
    std::optional<std::string> saved_env_;
    std::string saved_default_;
};

// The line of the point-operator or group data that starts the description of group g.
std::size_t Group_Line(const std::vector<std::string>& lines, int g)
{
    int seen = 0;
    // The search begins at index 72 and takes a line for a group header when it has nine words,
    // the third opening with a quotation mark.
    for (std::size_t i = 72; i < lines.size(); ++i) {
        const auto w = bremtok_test::Words(lines[i]);
        // The order of the conditions matters: the size is checked before the third word is read,
        // and the counter moves only on a real header, so g counts from 1.
        if (w.size() == 9 && w[2].front() == '"' && ++seen == g) return i;
    }
    ADD_FAILURE() << "group " << g << " not found";
    return 0;
}

TEST_F(MagneticDatabase, Location)
{
    // A slash at the end is not doubled and trailing blanks are dropped, so both spellings give
    // the same path.
    setenv("BREMTOK", "/opt/suite/", 1);
    EXPECT_EQ(Magnetic_Database_Path(), "/opt/suite/Docs/magnetic_data.txt");
    setenv("BREMTOK", "/opt/suite   ", 1);
    EXPECT_EQ(Magnetic_Database_Path(), "/opt/suite/Docs/magnetic_data.txt");
    // The path is limited to 512 characters: a directory of 600 yields exactly 512.
    setenv("BREMTOK", std::string(600, 'd').c_str(), 1);
    EXPECT_EQ(Magnetic_Database_Path().size(), 512u);
    // Without BREMTOK the build's suite directory, which holds the committed file.
    unsetenv("BREMTOK");
    suite::Build_Suite_Directory = "/build/default";
    EXPECT_EQ(Magnetic_Database_Path(), "/build/default/Docs/magnetic_data.txt");
    // A value made of blanks counts as no value, and the build's directory is used again.
    setenv("BREMTOK", "   ", 1);
    EXPECT_EQ(Magnetic_Database_Path(), "/build/default/Docs/magnetic_data.txt");
}

TEST_F(MagneticDatabase, NoDirectoryOrNoFile)
{
    // Both sources have to be empty to get this message; with a build directory the reader would
    // go on to look for the file there.
    unsetenv("BREMTOK");
    suite::Build_Suite_Directory = "";
    Read_Magnetic_Database();
    EXPECT_TRUE(Db_Error);
    EXPECT_EQ(Db_Error_Message.trimmed(),
              " => The BREMTOK environment variable is not defined! \r\n"
              "    This is needed for localizing the data base: magnetic_data.txt\r\n"
              "    that should be within the %BREMTOK%/Docs directory");
    EXPECT_FALSE(Db_Allocated);
    EXPECT_FALSE(Db_Loaded);

    // The directory exists but has no Docs in it, so the path can be formed and it is the opening
    // that fails. Storage is still not allocated then, unlike with the damaged files below, which
    // do open.
    const std::string dir = std::string(std::getenv("BREMTOK_TEST_TMP")) + "/magdb_no_docs";
    std::filesystem::create_directories(dir);
    setenv("BREMTOK", dir.c_str(), 1);
    Read_Magnetic_Database();
    EXPECT_TRUE(Db_Error);
    EXPECT_EQ(Db_Error_Message.trimmed(), "     Error opening the data base: " + dir + "/Docs/magnetic_data.txt");
    EXPECT_FALSE(Db_Allocated);
}

TEST_F(MagneticDatabase, CommittedFile)
{
    setenv("BREMTOK", BREMTOK_SUITE, 1);
    Read_Magnetic_Database();
    ASSERT_FALSE(Db_Error) << Db_Error_Message.trimmed();
    ASSERT_TRUE(Db_Loaded && Db_Allocated);
    EXPECT_EQ(io::Unit_Of_File(Magnetic_Database_Path()), -1) << "the file is closed";
    // Point operators: numbered in order, labels and matrices as listed (3-fold along x,y,z).
    EXPECT_EQ(Mag_DB.Nonhex[4].Symbol.trimmed(), "3xyz-1");
    EXPECT_EQ(Mag_DB.Nonhex[4].Text.trimmed(), "y,z,x");
    // Each row of the matrix is one term of the text: y, z, x become (0,1,0), (0,0,1), (1,0,0).
    EXPECT_EQ(Mag_DB.Nonhex[4].Matrix, (math3d::Mat3_I{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}));
    EXPECT_EQ(Mag_DB.Hex[1].Symbol.trimmed(), "6z");
    EXPECT_EQ(Mag_DB.Hex[1].Matrix, (math3d::Mat3_I{{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}));

    // P_S1 (1.3, type 4): the transformation right after the type and the OG block.
    const Db_Group& g3 = Db_Group_Of(3);
    EXPECT_EQ(g3.BNS_Symbol.trimmed(), "P_S1");
    EXPECT_EQ(g3.OG_Symbol.trimmed(), "P_2s1");
    EXPECT_EQ(g3.BNS_Number_Parts, (std::array<std::int32_t, 2>{1, 3}));
    EXPECT_EQ(g3.OG_Number_Parts, (std::array<std::int32_t, 3>{1, 3, 3}));
    EXPECT_EQ(g3.Mag_Type, 4);
    EXPECT_EQ(g3.BNS_To_OG_Matrix, (math3d::Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}}));
    EXPECT_EQ(g3.Num_Ops(), 2);
    EXPECT_EQ(g3.OG_Ops.size(), 2u);
    // An operator is its point-operator number, three numerators, their common denominator and the
    // time reversal. The translation c/2 here and the full step c of the OG form are the same: the
    // matrix above doubles c, and 1/2 x 2 = 1.
    EXPECT_EQ(g3.BNS_Ops[1], (Db_Operator{1, {0, 0, 1}, 2, -1}));
    EXPECT_EQ(g3.OG_Ops[1], (Db_Operator{1, {0, 0, 1}, 1, -1}));
    // The lattice list has two entries more than there are lattice points, so 3 means the single
    // point of this cell. The Wyckoff test subtracts the same 2.
    EXPECT_EQ(g3.BNS_Num_Lattice(), 3);
    EXPECT_EQ(g3.OG_Lattice[2], (Db_Lattice_Vector{{0, 0, 2}, 1}));
    ASSERT_EQ(g3.Num_Wyckoff(), 1);
    EXPECT_EQ(g3.Wyckoff[0].BNS_Pos.size(), 2u);
    EXPECT_EQ(g3.Wyckoff[0].OG_Pos.size(), 2u);
    // Types 1 to 3 have no OG block.
    EXPECT_TRUE(Db_Group_Of(1).OG_Ops.empty() && Db_Group_Of(1).OG_Lattice.empty());
    // Ia-3d' (1650): 48 operators listed over 48 lines, read as one list.
    EXPECT_EQ(Db_Group_Of(1650).Num_Ops(), 48);
    // The last of the 48 is checked in full, translation (3/4,1/4,1/4) with time reversal, to show
    // that the list was read to its end.
    EXPECT_EQ(Db_Group_Of(1650).BNS_Ops[47], (Db_Operator{48, {3, 1, 1}, 4, -1}));

    // A second read overwrites the first in place.
    Read_Magnetic_Database();
    EXPECT_TRUE(Db_Loaded);
    EXPECT_EQ(Db_Group_Of(1651).BNS_Symbol.trimmed(), "Ia'-3'd'");
    Free_Magnetic_Database();
    EXPECT_FALSE(Db_Allocated || Db_Loaded);
    // Releasing an already released database is allowed and changes nothing.
    Free_Magnetic_Database();
    EXPECT_FALSE(Db_Allocated);
}

TEST_F(MagneticDatabase, WyckoffSitesMatchPymatgen)
{
    setenv("BREMTOK", BREMTOK_SUITE, 1);
    Read_Magnetic_Database();
    ASSERT_TRUE(Db_Loaded) << Db_Error_Message.trimmed();
    // One line per group: the second word is the group number, and the site labels follow from the
    // third on. For type 4 a bar separates the BNS labels from the OG ones.
    const auto lines = bremtok_test::Fixture_Lines("magnetic_wyckoff.txt", Num_Magnetic_Groups);
    for (const auto& line : lines) {
        const auto w = bremtok_test::Words(line);
        ASSERT_GE(w.size(), 3u);
        const Db_Group& g = Db_Group_Of(std::stoi(w[1]));
        // The OG block of a type-4 group sets the multiplicities and letters kept.
        std::vector<std::string> want;
        bool og = false;
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == "|") {
                og = true;
                // Drops the BNS labels collected so far, leaving those after the bar.
                want.clear();
                continue;
            }
            want.push_back(w[i]);
        }
        EXPECT_EQ(og, g.Mag_Type == 4) << line;
        std::vector<std::string> have;
        // Builds labels such as 8a from multiplicity and letter. Whole lists are compared, so the
        // order of the sites counts too.
        for (const auto& s : g.Wyckoff) have.push_back(std::to_string(s.Mult) + std::string(s.Letter.trimmed()));
        EXPECT_EQ(have, want) << line;
        for (const auto& s : g.Wyckoff) {
            EXPECT_EQ(s.Count, static_cast<int>(s.BNS_Pos.size()));
            // A type-4 site has one OG position for each BNS position, and the other types have
            // none.
            EXPECT_EQ(s.OG_Pos.size(), g.Mag_Type == 4 ? s.BNS_Pos.size() : 0u);
        }
        // The general position's multiplicity: positions listed times lattice points.
        EXPECT_EQ(g.Wyckoff[0].Mult, g.Wyckoff[0].Count * ((og ? g.OG_Num_Lattice() : g.BNS_Num_Lattice()) - 2)) << line;
    }
}

TEST_F(MagneticDatabase, DamagedFiles)
{
    const auto good = File_Lines(Committed);
    // Stops the test if the file could not be read, since the cases below change lines by index.
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        // An empty message means that the general reading error is expected somewhere in the text;
        // otherwise the whole message has to agree.
        const char* message;
        bool allocated;
    };
    // The edits rely on fixed distances from a group header: two lines below it is the operator
    // count and three below the first operator. In "1 0 0 0 0 1" the fifth number is the
    // denominator, zero here, and "49 0 0 0 1 1" names a point operator beyond the 48 that exist.
    const Case cases[] = {
        {"nonhex", [](auto& l) { l[2][0] = '4'; }, "Error in numbering of nonhexagonal point operators", true},
        {"hex", [](auto& l) { l[49] = "3" + l[49].substr(1); }, "Error in numbering of hexagonal point operators", true},
        {"short", [](auto& l) { l.resize(l.size() / 2); }, "", true},
        {"text_for_integer", [&](auto& l) { l[Group_Line(l, 5) + 1] = "x"; }, "", true},
        {"too_many_ops", [&](auto& l) { l[Group_Line(l, 5) + 2] = "97"; }, "", true},
        {"zero_denominator", [&](auto& l) { l[Group_Line(l, 1) + 3] = "1 0 0 0 0 1"; }, "", true},
        {"point_number", [&](auto& l) { l[Group_Line(l, 1) + 3] = "49 0 0 0 1 1"; }, "", true},
        {"og_count_differs", [&](auto& l) {
             // The OG operator count of P_S1 (group 3) repeated as 3.
             const std::size_t g = Group_Line(l, 3);
             // The search ends at the header of group 4, so no other group can be altered.
             // Requiring i > g + 6 passes over the opening lines of the group, and the break keeps
             // the damage to one line.
             for (std::size_t i = g + 1; i < Group_Line(l, 4); ++i)
                 if (l[i] == "2" && i > g + 6) {
                     l[i] = "3";
                     break;
                 }
         }, "", true},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that damages do not add up.
        std::vector<std::string> lines = good;
        c.damage(lines);
        setenv("BREMTOK", Suite_With(c.name, lines).c_str(), 1);
        Read_Magnetic_Database();
        EXPECT_TRUE(Db_Error) << c.name;
        if (*c.message) EXPECT_EQ(Db_Error_Message.trimmed(), c.message) << c.name;
        else EXPECT_NE(Db_Error_Message.str().find("Error reading the data base"), std::string::npos) << c.name;
        EXPECT_FALSE(Db_Loaded) << c.name;
        EXPECT_EQ(Db_Allocated, c.allocated) << c.name;
        // The groups can still be asked for because the storage is allocated; they have to be
        // empty even when the error lies far behind group 1.
        EXPECT_TRUE(Db_Group_Of(1).BNS_Ops.empty()) << c.name << ": nothing of a damaged file is kept";
        EXPECT_EQ(io::Unit_Of_File(Magnetic_Database_Path()), -1) << c.name << ": the file is closed";
        // Without this the next case would find storage already allocated, and its check would say
        // nothing about its own read.
        Free_Magnetic_Database();
    }
}

TEST_F(MagneticDatabase, EmptyListTakesALine)
{
    // Group 1 (P1) with no operator: its empty operator list is a line of its own.
    auto lines = File_Lines(Committed);
    const std::size_t g = Group_Line(lines, 1);
    // Guards the edit: the line must really be the operator count of 1 before it and the operator
    // after it are replaced.
    ASSERT_EQ(lines[g + 2], "1");
    lines[g + 2] = "0";
    // The line is emptied and not removed, so the rest of the file keeps its place. The symbol of
    // group 1651 at the end shows that the reader stayed in step.
    lines[g + 3] = "";
    setenv("BREMTOK", Suite_With("empty_list", lines).c_str(), 1);
    Read_Magnetic_Database();
    ASSERT_FALSE(Db_Error) << Db_Error_Message.trimmed();
    EXPECT_EQ(Db_Group_Of(1).Num_Ops(), 0);
    EXPECT_EQ(Db_Group_Of(1).BNS_Num_Lattice(), 3);
    EXPECT_EQ(Db_Group_Of(1651).BNS_Symbol.trimmed(), "Ia'-3'd'");
}

}  // namespace
