// Reflection-file and atom-file lines into the job, the limits and the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/input_data.h"

namespace fr = bremtok::fourier;

namespace {

// Commands with a 10 A cube in P 1 unless the extra lines say otherwise, the reflection file
// given; the job after step 3.
fr::Fourier_Job& Input(const std::string& fou, const std::vector<std::string>& extra = {},
                       const char* group = "P 1")
{
    // The file is written before the commands are read because the "file fou" line opens it as
    // soon as it is met. Each call replaces in.fou, so one test can feed many files through this
    // helper.
    bremtok_test::Write_File("in.fou", fou);
    std::vector<std::string> lines{"cell 10 10 10 90 90 90", std::string("spgr ") + group, "four fobs"};
    // Extra lines follow the three defaults, so a second cell or four line among them takes over.
    // The hexagonal grid case turns the cube into a cell with gamma 120 in this way.
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("file fou in.fou");
    // One job serves every call and the returned reference points at it, so the next call
    // overwrites what an earlier reference shows. Callers finish with one result, in its own block
    // or loop pass, before they ask for the next.
    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    fr::Read_Command_Lines(job, lines);
    // The commands have to be accepted here, so that an error the caller sees comes from reading
    // the data. A test of a refused command line must read its commands without this helper.
    EXPECT_FALSE(job.Run_Error) << job.Last_Message;
    fr::Read_Input_Data(job);
    return job;
}

// gtest builds a new fixture object for each test, so the directory is in place before the body
// runs. The bodies use bare names such as in.fou and rely on that.
class Fourier_Input : public ::testing::Test {
protected:
    // One directory per test: ctest runs them side by side.
    bremtok_test::Work_Dir dir{"fourier_input_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(Fourier_Input, ReflectionLines)
{
    {
        SCOPED_TRACE("three header lines, end at 0 0 0");
        // The title, the column heading and the blank line use up the three lines allowed above
        // the data. The line of zeros ends the list, so 2 0 0 below it is not counted. The phase
        // -90 is brought into 0 to 360 as 270, and S is 1/(2d) = 1/20 = 0.05 for d = 10 A.
        const auto& j = Input("My title\n   h   k   l  Fo  Fc  Phase\n\n 1 0 0 5 4 -90\n0 0 0 0.0 0.0 0.0\n2 0 0 1 1 0\n");
        EXPECT_FALSE(j.Run_Error);
        ASSERT_EQ(j.Num_Reflections, 1);
        EXPECT_FLOAT_EQ(j.Reflections[0].Phase, 270.0f);
        EXPECT_FLOAT_EQ(j.Reflections[0].F_Obs, 5.0f);
        EXPECT_FLOAT_EQ(j.Reflections[0].F_Calc, 4.0f);
        EXPECT_EQ(j.Reflections[0].Mult, 1);
        EXPECT_FLOAT_EQ(j.Reflections[0].S, 0.05f);
    }
    {
        SCOPED_TRACE("a line of text below the reflections");
        const auto& j = Input("title\nheader\n\n1 0 0 5 4 0\nbad line\n");
        EXPECT_TRUE(j.Run_Error);
        EXPECT_EQ(j.Last_Message, "Unreadable reflection: in.fou, line 5, item 1 (h): \"bad\" is not a number");
        EXPECT_EQ(j.Num_Reflections, 1);
        // Limits and grid are fixed after a failed reading too.
        EXPECT_EQ(j.Grid, (std::array<int, 3>{64, 64, 64}));
    }
    {
        SCOPED_TRACE("four lines of text above the reflections");
        const auto& j = Input("title\nheader\nmore\nstill more\n1 0 0 5 4 0\n");
        EXPECT_TRUE(j.Run_Error);
        EXPECT_EQ(j.Last_Message, "In the Reflections File...: in.fou, line 4, item 1: \"still\" is no number: a fourth line of text before the reflections");
    }
}

// A line that cannot be the reflection its layout reads ends the run naming the file, the line
// and the reason: skipped or cut, it would give a map of other data.
TEST_F(Fourier_Input, DamagedOrForeignReflectionLinesAreRefused)
{
    // The field extra carries command lines such as a form line, which changes the layout the
    // reflection is held against. The message is compared whole, so the wording, the line, the
    // item number and the column name are all fixed by these cases.
    struct Case {
        const char* what;
        std::string fou;
        std::vector<std::string> extra;
        std::string message;
    };
    // The damaged line is the second: the file, the line, the item and the word as written.
    const auto where = [](const std::string& item) { return ": in.fou, line 2" + item; };
    // The number of columns is checked as well as each word. In the case cut in its extra columns
    // the second line still has the six numbers the layout needs, and only the comparison with the
    // eight of the first line shows that 18 may be the start of a longer number. Seven columns
    // without a form line are refused because they could be read in the wrong order.
    const Case cases[] = {
        {"a word that is no number", "1 0 0 5 4 30\n2 0 0 1O.5 3 0\n", {}, "Unreadable reflection" + where(", item 4 (Fo): \"1O.5\" is not a number")},
        {"not a number", "1 0 0 5 4 30\n2 0 0 nan 3 0\n", {}, "Unreadable reflection" + where(", item 4 (Fo): \"nan\" is not a finite number")},
        {"beyond single precision", "1 0 0 5 4 30\n2 0 0 1e39 3 0\n", {},
         "Unreadable reflection" + where(", item 4 (Fo): \"1e39\" is past the range of a real")},
        {"two points", "1 0 0 5 4 30\n2 0 0 5 .6.0 0\n", {}, "Unreadable reflection" + where(", item 5 (Fc): \".6.0\" is not a number")},
        {"an index not whole", "1 0 0 5 4 30\n2 0.5 0 5 4 0\n", {}, "Unreadable reflection" + where(", item 2 (k): \"0.5\" is not a whole number")},
        {"an index beyond 1000", "1 0 0 5 4 30\n2 0 -1001 5 4 0\n", {},
         "Miller index beyond 1000" + where(", item 3 (l): \"-1001\" is outside its range -1000 to 1000")},
        {"the last line cut in its extra columns", "1 0 0 5 4 30 1 2\n2 4 1 89.72567 89.82290 18\n", {},
         "Reflection of 6 numbers where the first holds 8" + where(": \"2 4 1 89.72567 89.82290 18\" ends before item 7")},
        {"fewer columns than the form names", "1 0 0 5 4 30 1\n2 0 0 5 4 30\n", {"form h k l fo fc ph si"},
         "Reflection of 6 numbers where the layout reads 7" + where(": \"2 0 0 5 4 30\" ends before item 7 (sigma)")},
        {"a file of five columns (Fou 2)", "1 0 0 5 4 30\n2 0 0 5 1\n", {},
         "Reflection of 5 numbers where the layout reads 6" + where(": \"2 0 0 5 1\" ends before item 6 (phase)")},
        {"the seven columns of Fou 1", "! h k l Fc phi Fo sigma\n 1 0 0 4 30 5 1\n", {},
         "Reflection of 7 numbers" + where(": not the layout h k l Fo Fc phase read without a form line (the refinement program writes it with Fou 4)")},
        // Its index damaged, the first reflection is no heading to pass over.
        {"the first index not a number", "NaN 0 0 5 4 30\n", {}, "Unreadable reflection: in.fou, line 1, item 1 (h): \"NaN\" is not a finite number"},
    };
    for (const Case& c : cases) {
        // The helper starts the job afresh at each pass, so neither the error nor the reflections
        // of one case reach the next.
        const auto& j = Input(c.fou, c.extra);
        EXPECT_TRUE(j.Run_Error) << c.what;
        EXPECT_EQ(j.Last_Message, c.message) << c.what;
    }
    {
        SCOPED_TRACE("a byte of no text: the file refused when its line opens it");
        // The zero byte is added as a one-character string, since inside the literal it would end
        // the text there and the file would be cut instead of damaged.
        bremtok_test::Write_File("in.fou", "1 0 0 5 4 30\n2 0 0 5 4 3" + std::string(1, '\0') + "0\n");
        static fr::Fourier_Job job;
        fr::Init_Fourier_Job(job);
        job.Input_File = "t.inp";
        fr::Read_Command_Lines(job, std::vector<std::string>{"cell 10 10 10 90 90 90", "spgr P 1", "four fobs", "file fou in.fou"});
        EXPECT_TRUE(job.Run_Error);
        EXPECT_EQ(job.Last_Message,
                  "Opening the HKL - F's Data File: in.fou (The file in.fou is not a text file (line 2 holds the byte 0x00, of no text)) "
                  "(line 4 of t.inp: file fou in.fou)");
    }
    {
        SCOPED_TRACE("the last line without its line end, whole");
        // A missing line end is no fault in itself: the last line holds its six numbers and both
        // reflections count.
        const auto& j = Input("1 0 0 5 4 30\n2 0 0 5 4 30");
        EXPECT_FALSE(j.Run_Error) << j.Last_Message;
        EXPECT_EQ(j.Num_Reflections, 2);
    }
    {
        SCOPED_TRACE("the last line without its line end, cut");
        // With one number short, the missing line end is reported too, as a second line of the
        // message after the complaint about the columns.
        const auto& j = Input("1 0 0 5 4 30\n2 0 0 5 4");
        EXPECT_TRUE(j.Run_Error);
        EXPECT_EQ(j.Last_Message, "Reflection of 5 numbers where the layout reads 6: in.fou, line 2: \"2 0 0 5 4\" ends before item 6 (phase)\n"
                                  "The file in.fou ends inside its line 2, \"2 0 0 5 4\", which has no line end: the file was cut");
    }
    {
        SCOPED_TRACE("comments are not counted");
        // Four comment lines would exceed the three lines of heading if they were counted; the
        // reflection is still read.
        const auto& j = Input("! one\n# two\n!three\n#four\n1 0 0 5 4 0\n");
        EXPECT_FALSE(j.Run_Error);
        EXPECT_EQ(j.Num_Reflections, 1);
    }
    {
        SCOPED_TRACE("second phase from the sixth line");
        const auto& j = Input("Phase 1\n1 0 0 1 1 0\n2 0 0 1 1 0\n3 0 0 1 1 0\n4 0 0 1 1 0\nPhase 2\n5 0 0 1 1 0\n");
        EXPECT_FALSE(j.Run_Error);
        EXPECT_EQ(j.Num_Reflections, 4);
    }
    {
        SCOPED_TRACE("a b columns");
        // With A and B columns the amplitude and phase are derived: A = 3 and B = 4 give F =
        // sqrt(9 + 16) = 5 and a phase of atan(4/3), about 53.13 degrees. A itself is kept in
        // A_Part.
        const auto& j = Input("1 0 0 3 4\n0 1 0 0 2\n", {"form h k l a b"});
        ASSERT_EQ(j.Num_Reflections, 2);
        EXPECT_FLOAT_EQ(j.Reflections[0].F_Calc, 5.0f);
        EXPECT_NEAR(j.Reflections[0].Phase, 53.130102f, 1e-4f);
        EXPECT_FLOAT_EQ(j.Reflections[1].F_Calc, 2.0f);
        EXPECT_FLOAT_EQ(j.Reflections[1].Phase, 0.0f);
        EXPECT_FLOAT_EQ(j.Reflections[0].A_Part, 3.0f);
    }
    {
        SCOPED_TRACE("msf");
        // The value is signed here. Its size goes to both F_Obs and F_Calc, in place of the 0 in
        // the file's Fc column, and its minus sign becomes the phase 180.
        const auto& j = Input("1 0 0 -12.5 0 0\n", {"four fobs msf"});
        ASSERT_EQ(j.Num_Reflections, 1);
        EXPECT_FLOAT_EQ(j.Reflections[0].F_Obs, 12.5f);
        EXPECT_FLOAT_EQ(j.Reflections[0].F_Calc, 12.5f);
        EXPECT_FLOAT_EQ(j.Reflections[0].Phase, 180.0f);
    }
    {
        SCOPED_TRACE("no hkl column");
        // The form names h and k but no l, so no complete index can be formed from the line.
        const auto& j = Input("1 0 0 1 1 0\n", {"form h k fo fc ph"});
        EXPECT_EQ(j.Last_Message, "No defined HKL-index");
    }
}

TEST_F(Fourier_Input, ListBeyondTheLimitKeepsTheFirst)
{
    std::string fou;
    // The loop runs to the limit inclusive and so writes one line too many. All lines carry the
    // same index, and the full count shows that repeated reflections are not merged on reading.
    for (int i = 0; i <= fr::Max_Reflections; ++i) fou += "1 2 3 1 1 0\n";
    const auto& j = Input(fou);
    EXPECT_FALSE(j.Run_Error);
    EXPECT_EQ(j.Num_Reflections, fr::Max_Reflections);
    // The surplus is reported through the message alone: Run_Error stays false and the job can go
    // on with the first 100000.
    EXPECT_EQ(j.Last_Message, "You have more than 100000 reflections");
}

TEST_F(Fourier_Input, LimitsOfSinThetaOverLambda)
{
    // In the 10 A cube S is h/20 for h 0 0, so these three reflections lie at 0.05, 0.1 and 0.2.
    const std::string fou = "1 0 0 1 1 0\n2 0 0 1 1 0\n4 0 0 1 1 0\n";
    {
        const auto& j = Input(fou);
        EXPECT_FLOAT_EQ(j.S_Min, 0.05f);
        EXPECT_FLOAT_EQ(j.S_Max, 0.2f);
    }
    {
        // The range asked for is narrowed to the data: 0.08 stands because it is above 0.05, while
        // 0.5 falls back to 0.2, the largest S in the file.
        const auto& j = Input(fou, {"refl sran 0.08 0.5"});
        EXPECT_FLOAT_EQ(j.S_Min, 0.08f);
        EXPECT_FLOAT_EQ(j.S_Max, 0.2f);
    }
    {
        // A sigma cut alone sets no range: the data's stands (else the map would be empty).
        const auto& j = Input(fou, {"refl sigm 3"});
        EXPECT_FLOAT_EQ(j.S_Min, 0.05f);
        EXPECT_FLOAT_EQ(j.S_Max, 0.2f);
    }
    {
        // An upper limit alone leaves the lower one to the data, and 0.15 holds because it is
        // below 0.2.
        const auto& j = Input(fou, {"refl smax 0.15"});
        EXPECT_FLOAT_EQ(j.S_Min, 0.05f);
        EXPECT_FLOAT_EQ(j.S_Max, 0.15f);
    }
}

TEST_F(Fourier_Input, GridRules)
{
    struct Case {
        const char* name;
        const char* fou;
        std::vector<std::string> extra;
        const char* group;
        std::array<int, 3> grid;
        const char* message;
    };
    // Without a grid line an axis takes the larger of the cell's need, 40 points for 10 A, and
    // 2H+1, then rounds up to a power of two: H = 40 asks for 81 and gets 128. A grid line is held
    // against the indices before it is rounded: 30 is enough for H = 14 but not for H = 15,
    // although both would round to 32. When one axis fails, all three are set again, so the others
    // become 64 too.
    const std::vector<Case> cases{
        {"cell rule 40 to 64", "12 0 0 1 1 0\n", {}, "P 1", {64, 64, 64}, ""},
        {"2H+1 = 51 to 64", "25 0 0 1 1 0\n", {}, "P 1", {64, 64, 64}, ""},
        {"2H+1 = 81 to 128", "0 40 0 1 1 0\n", {}, "P 1", {64, 128, 64}, ""},
        {"grid kept and rounded", "14 0 0 1 1 0\n", {"grid 30 30 30"}, "P 1", {32, 32, 32}, ""},
        {"grid too fine", "15 0 0 1 1 0\n", {"grid 30 30 30"}, "P 1", {64, 64, 64},
         "Modifying your Grid dimensions: Grid > 2 H max"},
        {"small grid rounds up to 8", "1 0 0 1 1 0\n", {"grid 3 5 7"}, "P 1", {8, 8, 8}, ""},
        // An asymmetric-unit list of P 4 holds h >= k: its images reach k = 30 while the file's
        // largest k is 0, and a grid of 32 on b would alias them.
        {"tetragonal images", "30 0 0 1 1 0\n", {"grid 64 32 32"}, "P 4", {64, 64, 64},
         "Modifying your Grid dimensions: Grid > 2 H max"},
        // Hexagonal: -h-k of (20 20 0) is -40.
        {"hexagonal images", "20 20 0 1 1 0\n", {"cell 10 10 10 90 90 120"}, "P 3", {128, 128, 64}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& j = Input(c.fou, c.extra, c.group);
        EXPECT_FALSE(j.Run_Error) << j.Last_Message;
        EXPECT_EQ(j.Grid, c.grid);
        // An empty message means that no notice is expected, and the text is then left unchecked.
        // A changed grid is a notice and not an error, as Run_Error must be false in every case.
        if (*c.message) {
            EXPECT_EQ(j.Last_Message, c.message);
        }
    }
}

TEST_F(Fourier_Input, GridTooLargeIsAnError)
{
    // A grid line past the largest axis is refused as it is read, by its line (the command
    // lines' test); cells this long (the longest a cell line takes) ask for such a grid.
    const auto& j = Input("1 0 0 1 1 0\n", {"cell 10000 10000 10000 90 90 90"});
    EXPECT_TRUE(j.Run_Error);
    EXPECT_EQ(j.Last_Message, "Grid too large");
}

TEST_F(Fourier_Input, ModelChecks)
{
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    // Input would supply the very lines that are left out here. The first three cases also lack
    // the "file fou" line, yet each reports its own missing command, so the reflection file is
    // asked for last.
    const std::vector<Case> cases{
        {{"spgr P 1", "four fobs"}, "You must provide cell parameters: no cell line in t.inp"},
        {{"cell 5 5 5 90 90 90", "four fobs"}, "You must provide the symbol of the Space Group: no spgr line in t.inp"},
        {{"cell 5 5 5 90 90 90", "spgr P 1"}, "You need give the type of Fourier synthesis: no fourier line in t.inp"},
        {{"cell 5 5 5 90 90 90", "spgr P 1", "four fobs"}, "You must provide a Reflections File: no file fou line in t.inp"},
    };
    for (const Case& c : cases) {
        static fr::Fourier_Job job;
        fr::Init_Fourier_Job(job);
        job.Input_File = "t.inp";
        fr::Read_Command_Lines(job, c.lines);
        fr::Read_Input_Data(job);
        EXPECT_TRUE(job.Run_Error);
        EXPECT_EQ(job.Last_Message, c.message);
    }
}

TEST_F(Fourier_Input, AtomFile)
{
    struct Case {
        const char* name;
        const char* atm;
        const char* message;
        int atoms;
    };
    // Oxygen_lon has exactly the 10 characters a label may hold and is accepted. A line takes five
    // values, the label, x, y, z and an optional occupancy, so a sixth is refused.
    const std::vector<Case> cases{
        {"two atoms", "Fe1 0 0 0\nOxygen_lon 0.1 0.2 0.3 0.5\n", "", 2},
        {"blank line", "Fe1 0 0 0\n\n", "", 1},
        // A label is held whole, never cut: two cut alike would be one atom.
        {"long label", "Oxygen_long_label 0.1 0.2 0.3\n",
         "Name of the atom not found: in.atm, line 1, item 1 (label): \"Oxygen_long_label\" is longer than the 10 characters of a label", 0},
        {"numeric label", "12 0 0 0\n", "Name of the atom not found: in.atm, line 1, item 1 (label): \"12\" is a number, not the name of an atom", 0},
        {"two coordinates", "Fe1 0 0\n", "In coordinates of the atom: in.atm, line 1: \"Fe1 0 0\" ends before item 4 (z)", 0},
        {"a coordinate of two points", "Fe1 0 .6.0 0\n", "In coordinates of the atom: in.atm, line 1, item 3 (y): \".6.0\" is not a number", 0},
        {"more than x y z occ", "Fe1 0 0 0 1 0.5\n", "In coordinates of the atom: in.atm, line 1, item 6: \"0.5\" stands past the 5 values the line holds", 0},
        // The heading of the refinement program's atom file is passed over; its positions stand
        // apart however negative.
        {"refinement heading", "TITLE  Atom coordinates of phase no:  1\n"
                               "CELL    5.000000   5.000000   5.000000  90.000000  90.000000  90.000000\n"
                               "SPGR P m -3 m            \nFe1_1    -0.10000 -0.20000 -0.30000\n",
         "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Write_File("in.atm", c.atm);
        bremtok_test::Write_File("in.fou", "1 0 0 1 1 0\n");
        static fr::Fourier_Job job;
        fr::Init_Fourier_Job(job);
        // The atom C9 of the command lines is there to be displaced: the counts below are those of
        // the atom file alone, and 0 where that file is refused.
        fr::Read_Command_Lines(job, std::vector<std::string>{"cell 5 5 5 90 90 90", "spgr P m -3 m", "four fobs",
                                                             "file atom in.atm", "atom C9 0 0 0", "file fou in.fou"});
        ASSERT_FALSE(job.Run_Error) << job.Last_Message;
        fr::Read_Input_Data(job);
        EXPECT_EQ(job.Run_Error, *c.message != 0);
        if (*c.message) {
            EXPECT_EQ(job.Last_Message, c.message);
        }
        EXPECT_EQ(job.Atoms.Num_Atoms, c.atoms);
        if (c.atoms == 2) {
            EXPECT_EQ(std::string(halvane::text::Trimmed(job.Atoms.Atoms[1].Label)), "Oxygen_lon");
            // The site occupancy factor replaces the file's: 1a of P m -3 m holds 1 of 48.
            EXPECT_FLOAT_EQ(job.Atoms.Atoms[0].Occ, 1.0f / 48.0f);
            // The point 0.1 0.2 0.3 is a general position with 48 of 48 images, so its factor is 1
            // and the 0.5 written in the file is not kept.
            EXPECT_FLOAT_EQ(job.Atoms.Atoms[1].Occ, 1.0f);
        }
    }
}

}  // namespace
