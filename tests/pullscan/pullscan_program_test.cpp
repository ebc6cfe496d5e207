// Pullscan as a process: R7M numors one per file, added in blocks and by temperature, named
// with labels, compressed numors expanded without touching the data directory, information
// runs, instruction files, refused options and failed builders.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/patterns/pattern_file.h"
#include "pullscan/pullscan_numors.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok_test;

// Log and console with the CPU times masked.
std::string Masked(const std::string& s) { return std::regex_replace(s, std::regex("[ 0-9]{5}\\.[0-9]{2} seconds"), "<t> seconds"); }

// The third argument sets the counts: point k of numor n holds k + n, so numor 5 runs from 6 to 17
// over its 12 points. The expected counts in the read-back tests and in the cut-count test rest on
// this.
void R7M_Numors(const std::string& dir, const std::vector<std::pair<int, double>>& numors)
{
    for (const auto& [n, t] : numors) Write_File(fs::path(dir) / halvane::patterns::Numor_Name(n), R7M_Numor_Text(n, t, n));
}

// Counts the lines whose first character after leading blanks is a digit, which drops headings in
// words. A point at a negative angle would not be counted; the R7M patterns of this test start at
// 10.
int Points_In(const std::string& xys)
{
    int n = 0;
    for (const auto& l : Lines_Of(Read_File(xys)))
        if (!l.empty() && l[0] != '!' && l[0] != '#' && l.find("XYDATA") == std::string::npos &&
            std::isdigit(static_cast<unsigned char>(l[l.find_first_not_of(' ')])))
            ++n;
    return n;
}

// Without -add a numor missing from the range is reported and passed over: the run still ends 0
// and writes the other three. The sum tests further down expect the opposite for the same gap.
TEST(PullscanProgram, OneFilePerNumorAndTheLog)
{
    // The relative paths below are taken inside this directory, so the object has to live to the
    // end of the test although its name is not used again.
    Work_Dir dir("pullscan_one_each");
    R7M_Numors("data", {{1, 300.0}, {2, 300.0}, {4, 300.0}});
    const auto p = Run_Pullscan({"-ins", "r7m", "-num", "1", "4", "-dir", "data"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Message Error: The Numor data/000003 doesn't exist"), std::string::npos);
    // The whole listing is compared, in sorted order, so a stray file left by the run fails the
    // test as surely as a missing one.
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data", "pullscan.log", "r7m_000001.xys", "r7m_000002.xys",
                                                           "r7m_000004.xys"}));
    EXPECT_EQ(Points_In("r7m_000004.xys"), 12);
    // The whole log, CPU times masked.
    EXPECT_EQ(Masked(Read_File("pullscan.log")), "\n"
                                                 " --------------------------------------------- \n"
                                                 "               PROGRAM  Pullscan               \n"
                                                 "     Data retrival for NRF diffractometers     \n"
                                                 "         (Version 1.5, November 2014)          \n"
                                                 " --------------------------------------------- \n"
                                                 "\n"
                                                 " => Provided arguments in the command line: \n"
                                                 "   -ins r7m -num 1 4 -dir data\n"
                                                 " => Final command line: \n"
                                                 "   -ins r7m -num 1 4 -dir data\n"
                                                 " => Allocated arrays for:      3 numors\n"
                                                 "\n"
                                                 " => CPU-time for copying-reading data: <t> seconds\n"
                                                 "\n"
                                                 " => Writing file: r7m_000001.xys\n"
                                                 " => Writing file: r7m_000002.xys\n"
                                                 " => Writing file: r7m_000004.xys\n"
                                                 "\n"
                                                 " => Program Pullscan finished normally\n"
                                                 " => Total CPU-time: <t> seconds\n");
    // The prompt is looked for in the console output; the exact comparison of the log above shows
    // that it does not go into the log.
    EXPECT_NE(p.out.find("\n\n => Press <enter> to finish "), std::string::npos);
}

// One run of the program: the numors to create, the options to append to a fixed command line and
// what must be found afterwards.
struct Grouping_Case {
    std::vector<std::string> options;
    // Pairs of numor and temperature in K. The first and last entry give the -num range, so a case
    // that adds must list its numors in order and without gaps.
    std::vector<std::pair<int, double>> numors;
    // Expected names in sorted order, leaving out the data directory and the log, which the test
    // removes before comparing.
    std::vector<std::string> files;
    // Searched for with a line end appended, so it must reach to the end of its log line. Empty
    // means that the log is not checked.
    std::string log_line;
};

// Each case is a separate process in a directory of its own; the last part then looks inside the
// buffer file, which the table checks just by name.
TEST(PullscanProgram, GroupingAndNames)
{
    // Worked cases: seven numors taken three at a time give two files. With windows of 1 K from
    // 10.0, the numors at 10.0 and 10.4 share the first file, 11.9 falls in the second window and
    // 14.0 makes the third file, so empty windows leave no gap in the file numbers. Adding one
    // numor at a time keeps the numor in the name instead of a group number. Format 7 is accepted
    // and logged with a name without extension, but no file is expected. Six files bring a buffer
    // file, where the cases with two or three bring none.
    const std::vector<Grouping_Case> cases = {
        {{"-add", "N", "3"}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, {"r7m_001.xys", "r7m_002.xys"},
         " => Number of files to be created by adding:      3 numors at a time:     2"},
        {{"-add"}, {{1, 1}, {2, 1}}, {"r7m_001.xys"}, " => All Numors have been added in a single file"},
        {{"-add", "T", "1"}, {{1, 10.0}, {2, 10.4}, {3, 11.9}, {4, 14.0}}, {"r7m_001.xys", "r7m_002.xys", "r7m_003.xys"},
         "      Numor: 000003  Interval:     2 Temperature(K):   11.900"},
        // A temperature on the edge of two windows belongs to the upper one.
        {{"-add", "T", "1"}, {{1, 10.0}, {2, 11.0}}, {"r7m_001.xys", "r7m_002.xys"},
         "      Numor: 000002  Interval:     2 Temperature(K):   11.000"},
        {{"-lab", "T", "-cod", "abc"}, {{1, 300.0}, {2, 4.2}}, {"abc_000001_300p0K.xys", "abc_000002_4p2K.xys"}, ""},
        {{"-lab", "T", "-add", "N", "1", "-fmt", "0"}, {{1, 4.2}, {2, 4.2}}, {"r7m_000001_4p2K.dat", "r7m_000002_4p2K.dat"}, ""},
        {{"-det", "5", "-fmt", "2"}, {{7, 1}}, {"r7m_000007_Det_0005.dat"}, ""},
        {{"-fmt", "7"}, {{7, 1}}, {}, " => Writing file: r7m_000007"},
        {{}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
         {"r7m.buf", "r7m_000001.xys", "r7m_000002.xys", "r7m_000003.xys", "r7m_000004.xys", "r7m_000005.xys",
          "r7m_000006.xys"},
         " => The buffer file: r7m.buf  has been created"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that no output of the case before can turn up in this
        // listing.
        Work_Dir dir("pullscan_grouping");
        R7M_Numors("data", c.numors);
        // The range of the numors given: one missing from a sum ends the run.
        std::vector<std::string> args{"-ins", "r7m", "-num", std::to_string(c.numors.front().first),
                                      std::to_string(c.numors.back().first), "-dir", "data"};
        // The options of the case come after the common arguments, so a bare -add ends the command
        // line and takes its defaults.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto p = Run_Pullscan(args);
        EXPECT_EQ(p.status, 0) << p.out;
        std::vector<std::string> names = Directory_Names();
        std::erase(names, "data");
        std::erase(names, "pullscan.log");
        // On a failure the number of options is printed as a hint to the case that failed.
        EXPECT_EQ(names, c.files) << c.options.size();
        if (!c.log_line.empty()) {
            EXPECT_NE(Read_File("pullscan.log").find(c.log_line + "\n"), std::string::npos) << c.log_line;
        }
    }
    Work_Dir dir("pullscan_buffer");
    // Six numors again, the number for which the table above expects a buffer file.
    R7M_Numors("data", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
    ASSERT_EQ(Run_Pullscan({"-ins", "r7m", "-num", "1", "6", "-dir", "data"}).status, 0);
    // The buffer file holds one pattern file name per line, in numor order, and does not list
    // itself.
    EXPECT_EQ(Lines_Of(Read_File("r7m.buf")), (std::vector<std::string>{"r7m_000001.xys", "r7m_000002.xys", "r7m_000003.xys",
                                                                         "r7m_000004.xys", "r7m_000005.xys", "r7m_000006.xys"}));
}

// Writes a pattern with the program and reads it back through the library's own reader, so writer
// and reader must agree on the zero shift, the step and the counts.
TEST(PullscanProgram, PatternFilesReadBack)
{
    Work_Dir dir("pullscan_read_back");
    R7M_Numors("data", {{5, 300.0}});
    namespace pt = halvane::patterns;
    for (const char* format : {"1", "0"}) {
        // The shift of 0.5 moves the first point from 10.0 to 10.5. It also shows whether points
        // are lost at the ends when the scale moves.
        const auto p = Run_Pullscan({"-ins", "r7m", "-num", "5", "-dir", "data", "-zer", "0.5", "-fmt", format});
        ASSERT_EQ(p.status, 0) << p.out;
        // A fresh pattern for each format, so values read from the first file cannot stand in for
        // ones the second failed to give.
        pt::Diffraction_Pattern_Type q;
        // Format 1 gives an .xys file, read with its format named; format 0 gives a .dat file,
        // read with the reader's default.
        if (*format == '1') pt::Read_Pattern_File("r7m_000005.xys", q, "XYSIGMA");
        else pt::Read_Pattern_File("r7m_000005.dat", q);
        // The reader reports failure through this shared flag, so it is looked at before the
        // pattern is used.
        ASSERT_FALSE(pt::Patterns_Error) << pt::Patterns_Error_Message.str();
        // The shifted pattern keeps all its points.
        ASSERT_EQ(q.Num_Points, 12) << format;
        EXPECT_FLOAT_EQ(q.X[0], 10.5f);
        // Twelve points span eleven steps: 10.5 + 11 x 0.2 = 12.7. The tolerance is wider than for
        // the first point because the error of a single-precision step is multiplied by eleven.
        EXPECT_NEAR(q.X[0] + 11 * q.Step, 12.7f, 1e-4f);
        // Point j, counted from 0, holds 5 + j + 1 counts, so the first is 6 and the last 17.
        for (int j = 0; j < 12; ++j) EXPECT_FLOAT_EQ(q.Y[static_cast<std::size_t>(j)], 5.0f + j + 1.0f);
    }
    // Format 2 writes to the same .dat name as format 0 did and replaces that file. This run has
    // no -zer, so the scale is the unshifted one.
    ASSERT_EQ(Run_Pullscan({"-ins", "r7m", "-num", "5", "-dir", "data", "-fmt", "2"}).status, 0);
    // The fifth line is the range line: start, step and end, with 10 + 11 x 0.2 = 12.2.
    EXPECT_EQ(Lines_Of(Read_File("r7m_000005.dat"))[4], "    10.00000     0.20000    12.20000");
}

// Checks the same shifted pattern with a reader that shares no code with the program, so an error
// common to the library's writer and reader would show here.
TEST(PullscanProgram, PatternFilesReadByXyconv)
{
    // Debian's xylib converter reads the XYSIGMA file as text columns. (Its DBWS reader takes the
    // range line in 8-character fields, not the free-format file's wider ones.)
    if (!fs::exists("/usr/bin/xyconv")) GTEST_SKIP() << "xyconv (libxy-bin) is not installed";
    Work_Dir dir("pullscan_xyconv");
    R7M_Numors("data", {{5, 300.0}});
    ASSERT_EQ(Run_Pullscan({"-ins", "r7m", "-num", "5", "-dir", "data", "-zer", "0.5", "-fmt", "1"}).status, 0);
    const auto x = Run_Process({"/usr/bin/xyconv", "-t", "text", "r7m_000005.xys", "converted.txt"},
                               {fs::current_path().string(), "", {}});
    ASSERT_EQ(x.status, 0) << x.out;
    std::vector<std::pair<double, double>> points;
    for (const auto& l : Lines_Of(Read_File("converted.txt"))) {
        double a = 0, b = 0;
        // Headings and comments are passed over: a line counts as a point just when two numbers
        // can be read from its start.
        if (!l.empty() && l[0] != '#' && std::sscanf(l.c_str(), "%lf %lf", &a, &b) == 2) points.emplace_back(a, b);
    }
    // The size is asserted first because the loop below indexes twelve points without a further
    // check.
    ASSERT_EQ(points.size(), 12u);
    for (int j = 0; j < 12; ++j) {
        // The last point, j = 11, is expected at 12.7 with 17 counts.
        EXPECT_NEAR(points[j].first, 10.5 + 0.2 * j, 1e-4) << j;
        EXPECT_NEAR(points[j].second, 6.0 + j, 1e-4) << j;
    }
}

// The sign of the third number after -num chooses its meaning: positive is a step through the
// range, negative leaves out the multiples of its absolute value.
TEST(PullscanProgram, StepsAndSkippedMultiples)
{
    Work_Dir dir("pullscan_steps");
    R7M_Numors("data", {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}});
    // A step of 2 from 10 takes 10, 12 and 14; the end of the range, 15, is not reached.
    auto p = Run_Pullscan({"-ins", "r7m", "-num", "10", "15", "2", "-dir", "data"});
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(fs::exists("r7m_000010.xys") && fs::exists("r7m_000014.xys") && !fs::exists("r7m_000011.xys"));
    // The second directory is opened while the first still exists. They are destroyed in reverse
    // order, so the first one is closed last.
    Work_Dir again("pullscan_skips");
    R7M_Numors("data", {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}});
    // With -5 the multiples of 5 in the range, 10 and 15, are left out and 11 to 14 remain,
    // although 10 and 15 are there to be read.
    p = Run_Pullscan({"-ins", "r7m", "-num", "10", "15", "-5", "-dir", "data"});
    EXPECT_EQ(p.status, 0);
    std::vector<std::string> names = Directory_Names();
    EXPECT_EQ(names, (std::vector<std::string>{"data", "pullscan.log", "r7m_000011.xys", "r7m_000012.xys",
                                               "r7m_000013.xys", "r7m_000014.xys"}));
}

// The numor compressed by Debian's compress; the program expands it with 7z.
void Compressed_Numor(const fs::path& dir, int numor)
{
    // The plain numor is written first because compress needs a file to read. With -c it sends the
    // result to standard output and leaves its input in place, so the plain file has to be removed
    // at the end or the program would find it beside the compressed one.
    const std::string name = halvane::patterns::Numor_Name(numor);
    Write_File(dir / name, R7M_Numor_Text(numor, 300.0));
    const auto c = Run_Process({"/usr/bin/compress", "-c", (dir / name).string()});
    // A failed ASSERT leaves this helper but not the test that called it, and the plain numor then
    // stays where it is.
    ASSERT_EQ(c.status, 0);
    Write_File(dir / (name + ".Z"), c.out);
    fs::remove(dir / name);
}

// Three runs share one compressed numor, which is moved between them: in a data directory, in the
// current directory and in a directory with an awkward name. The order matters, as each move
// starts from where the last run must have left the file.
TEST(PullscanProgram, CompressedNumorsLeaveTheDataAlone)
{
    Work_Dir dir("pullscan_compressed");
    Compressed_Numor("data", 1234);
    // These two files are traps: an expansion that wrote beside the compressed numor, cleaned up
    // by stem or used the current directory would overwrite or delete one of them.
    Write_File("data/001234.txt", "another file of the same stem");
    Write_File("001234", "a file of the numor's name in the current directory");
    auto p = Run_Pullscan({"-ins", "r7m", "-num", "1234", "-dir", "data"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("r7m_001234.xys"));
    EXPECT_EQ(Read_File("001234"), "a file of the numor's name in the current directory");
    std::vector<std::string> data;
    for (const auto& e : fs::directory_iterator("data")) data.push_back(e.path().filename().string());
    // The order in which a directory is iterated is unspecified, so the names are sorted before
    // the comparison.
    std::sort(data.begin(), data.end());
    EXPECT_EQ(data, (std::vector<std::string>{"001234.Z", "001234.txt"}));

    // The data directory as the current one keeps its compressed numor.
    fs::remove("001234");
    // The trap file had to go first: with the current directory as data directory it would lie
    // there under the numor's own name, and the check after the run expects no such file.
    fs::rename("data/001234.Z", "001234.Z");
    p = Run_Pullscan({"-ins", "r7m", "-num", "1234", "-dir", "."});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("001234.Z"));
    // The expanded copy must not stay behind, even where data and working directory are the same.
    EXPECT_FALSE(fs::exists("001234"));

    // A directory name that a shell would run as a command is only a name.
    fs::create_directories("a;touch pwned");
    fs::rename("001234.Z", "a;touch pwned/001234.Z");
    p = Run_Pullscan({"-ins", "r7m", "-num", "1234", "-dir", "a;touch pwned"});
    EXPECT_EQ(p.status, 0) << p.out;
    // Had a shell split the name at the semicolon, touch would have left this file in the current
    // directory.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(fs::exists("a;touch pwned/001234.Z"));
}

// With -inf the run writes a table of the numors in place of patterns. Numor 2 is missing from the
// range and simply gets no line.
TEST(PullscanProgram, InformationRun)
{
    Work_Dir dir("pullscan_info");
    R7M_Numors("data", {{1, 300.0}, {3, 10.0}});
    const auto p = Run_Pullscan({"-ins", "R7M", "-num", "1", "3", "-dir", "data", "-inf", "-yc", "2014", "2"});
    EXPECT_EQ(p.status, 0) << p.out;
    // The file name joins the data directory and the instrument as typed: R7M in capitals here,
    // lower case in the test of all instruments.
    const auto info = Lines_Of(Read_File("info_data_R7M.inf"));
    // Four heading lines and one line for each numor found, 1 and 3.
    ASSERT_EQ(info.size(), 6u);
    // The heading gives the range asked for, not the numors found, and pads cycle and year to six
    // digits like a numor.
    EXPECT_EQ(info[0], "  INFORMATION ABOUT NUMORS 000001 TO 000003 OF CYCLE000002 AND YEAR 002014 FROM R7M");
    EXPECT_EQ(info[1], "  " + std::string(67, '='));
    EXPECT_EQ(info[4].substr(0, 8), "       1");
    // The numor made for 10 K carries three temperatures, the set one 0.5 K above the sample's:
    // 10.50, 10.25 and 10.00.
    EXPECT_NE(info[5].find("   10.50   10.25   10.00     1.50000"), std::string::npos) << info[5];
    EXPECT_NE(p.out.find(" => The information about read Numors are in file: info_data_R7M.inf"), std::string::npos);
    EXPECT_FALSE(fs::exists("r7m_000001.xys"));
}

// Takes one numor of each instrument format through an information run and, for the powder ones,
// through a full run as well.
TEST(PullscanProgram, EveryInstrument)
{
    struct Case {
        std::string instrument;
        std::string numor;
        std::string pattern;  // the file of a full run; empty for the single-crystal ones
    };
    // The two single-crystal numors are built from a description, and need the instrument name and
    // the number set before their text is made.
    SXTAL_Numor_File w37;
    w37.instrument = "W37";
    w37.numor = 8;
    SXTAL_Numor_File v24;
    v24.instrument = "V24";
    v24.numor = 8;
    const std::vector<Case> cases = {
        {"w4k", W4K_Numor_Text(8), "w4k_000008.xys"}, {"r7m", R7M_Numor_Text(8, 5.0), "r7m_000008.xys"},
        {"v6", V6_Numor_Text(8), "v6_000008.xys"},    {"m73", M73_Numor_Text(8), "m73_000008.xys"},
        {"w37", w37.Text(false), ""},                  {"v24", v24.Text(true), ""},
    };
    for (const auto& c : cases) {
        Work_Dir dir("pullscan_instruments");
        // The name is spelled out, padded to six digits, as the program looks for numor 8.
        Write_File("data/000008", c.numor);
        auto p = Run_Pullscan({"-ins", c.instrument, "-num", "8", "-dir", "data", "-inf"});
        EXPECT_EQ(p.status, 0) << c.instrument << p.out;
        const auto info = Lines_Of(Read_File("info_data_" + c.instrument + ".inf"));
        // Four heading lines and one numor. The size is asserted because the fifth line is read
        // next.
        ASSERT_EQ(info.size(), 5u) << c.instrument << p.out;
        EXPECT_EQ(info[4].substr(0, 8), "       8") << c.instrument;
        if (c.pattern.empty()) continue;
        // The full run uses the same directory and differs from the first just by the missing
        // -inf.
        p = Run_Pullscan({"-ins", c.instrument, "-num", "8", "-dir", "data"});
        EXPECT_EQ(p.status, 0) << c.instrument << p.out;
        EXPECT_TRUE(fs::exists(c.pattern)) << c.instrument << p.out;
    }
}

// Covers how an instruction file is joined, ended and refused. The runs share one directory, so
// the output names are chosen to tell them apart.
TEST(PullscanProgram, InstructionFiles)
{
    Work_Dir dir("pullscan_instructions");
    R7M_Numors("data", {{1, 1}, {2, 1}});
    // The first three lines make one instruction, each & joining the next line to it; the fourth
    // is an instruction of its own and the line with ! ends the file.
    Write_File("run", "-ins r7m &\n -num 1 2 &\n-dir data -add -cod first\n-ins r7m -num 2 -dir data -cod second\n! done\n");
    auto p = Run_Pullscan({"-fil", "run"});
    EXPECT_EQ(p.status, 0) << p.out;
    // The second name carries a numor and not a group number, so -add does not carry over from the
    // first instruction to the second.
    EXPECT_TRUE(fs::exists("first_001.xys") && fs::exists("second_000002.xys"));
    EXPECT_NE(p.out.find(" => Number of processed lines:  2\n => No more lines in run to process\n"), std::string::npos);
    // The log shows the instruction as joined, with the & signs gone and single blanks between the
    // parts.
    EXPECT_NE(Read_File("pullscan.log").find(" => Final command line: \n   -ins r7m -num 1 2 -dir data -add -cod first\n"),
              std::string::npos);

    // A comment line ends the reading even when it comes first, so the valid instruction below it
    // is not run, and that still counts as success.
    Write_File("comment", "# nothing\n-ins r7m -num 1 -dir data\n");
    p = Run_Pullscan({"-fil", "comment"});
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.out.find(" => Number of processed lines:  0"), std::string::npos);
    // A file without a single line is an error, unlike one that starts with a comment.
    Write_File("empty", "");
    p = Run_Pullscan({"-fil", "empty"});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" Problems reading the instructions to run the program!"), std::string::npos);
    p = Run_Pullscan({"-fil", "missing"});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" File with instructions to run the program not found!"), std::string::npos);
    p = Run_Pullscan({"-fil"});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" Need the name of the file for Instructions!!"), std::string::npos);
    // An instruction may not name another instruction file. The refusal ends the whole run, so the
    // valid second line must leave no output.
    Write_File("refused", "-ins r7m -num 1 -dir data -fil x\n-ins r7m -num 2 -dir data\n");
    p = Run_Pullscan({"-fil", "refused"});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" => Message Error:  Command line: -fil x"), std::string::npos);
    EXPECT_FALSE(fs::exists("r7m_000002.xys"));
}

TEST(PullscanProgram, RefusedOptionsShowTheUsage)
{
    Work_Dir dir("pullscan_refused");
    // Five numbers fit neither one block with its step nor a whole number of pairs.
    auto p = Run_Pullscan({"-ins", "r7m", "-num", "1", "2", "3", "4", "5", "-dir", "."});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find("  List of possible arguments\n"), std::string::npos);
    EXPECT_NE(p.out.find(" => The input cmdline was: -ins r7m -num 1 2 3 4 5 -dir .\n"), std::string::npos);
    // A refused run leaves no log of its own.
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{}));
    // No arguments at all is a request for help: the usage is shown and the status is 0.
    p = Run_Pullscan({});
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.out.find("  Pullscan PROGRAM\n  ================\n"), std::string::npos);
}

TEST(PullscanProgram, FailedBuildersWriteNothing)
{
    Work_Dir dir("pullscan_failed");
    fs::create_directories("data");
    // No numor read: nothing to add.
    auto p = Run_Pullscan({"-ins", "r7m", "-num", "1", "2", "-dir", "data", "-add"});
    EXPECT_EQ(p.status, 1);
    // Not even a log remains, so the listing holds just the directory made above.
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data"}));
    // An H6W numor without its 128 x 128 cells, and a calibration that cannot be read.
    R7M_Numors("data", {{5, 1}});
    Write_File("bad.cal", "not a calibration\n");
    p = Run_Pullscan({"-ins", "h6w", "-num", "5", "-dir", "data", "-cal", "bad.cal"});
    EXPECT_EQ(p.status, 1);
    // Neither the binary form of the calibration nor a pattern may be left, since a later run
    // could take either for a good result.
    EXPECT_FALSE(fs::exists("calib_h6w.bin"));
    EXPECT_FALSE(fs::exists("h6w_000005.xys"));
}

// A numor cut to half its bytes is no whole numor: the sum of the range is not written as if it
// held it (the counts it lacks read as 0 before), and the run ends 1 naming the numor and why.
// Every numor whole, the same run writes its sum.
TEST(PullscanProgram, ANumorCutShortEndsTheRun)
{
    Work_Dir dir("pullscan_cut_numor");
    R7M_Numors("data", {{1, 300.0}, {2, 300.0}, {3, 300.0}});
    const std::vector<std::string> args = {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"};
    auto p = Run_Pullscan(args);
    // The whole numors are summed first as a control: without it the failures below could come
    // from the arguments instead of the cut.
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data", "pullscan.log", "r7m_001.xys"}));
    const std::string two = (fs::path("data") / halvane::patterns::Numor_Name(2)).string();
    const std::string whole = Read_File(two);
    // Cut within its counts (their block still there), and to half its bytes.
    const struct {
        std::size_t size;
        const char* why;
    } cuts[] = {{whole.size() - 20, "Unreadable numbers at line "},
                {whole.size() / 2, "This numor does not correspond with R7M Format"}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.size);
        // The sum and the log of the control run would otherwise still be there and the check for
        // a missing sum would fail.
        fs::remove("r7m_001.xys");
        fs::remove("pullscan.log");
        // Each cut is made from the whole text, so the second does not build on the first.
        Write_File(two, whole.substr(0, c.size));
        p = Run_Pullscan(args);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find("The Numor " + two + " cannot be read: " + c.why), std::string::npos) << p.out;
        EXPECT_FALSE(fs::exists("r7m_001.xys"));
    }
}

}  // namespace

namespace {

// A sum over a range is the sum of the whole range or nothing: a numor missing from it, a
// header value that is no number, a last count cut to one digit each end the run 1, naming the
// numor, and leave no file of the sum.
TEST(PullscanProgram, ASumMissingANumorOrHoldingADamagedOneIsNotWritten)
{
    const std::vector<std::string> args = {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"};
    const std::string two = (fs::path("data") / halvane::patterns::Numor_Name(2)).string();
    {
        // The inner block closes this directory before the next part opens its own.
        Work_Dir dir("pullscan_sum_missing");
        R7M_Numors("data", {{1, 300.0}, {3, 300.0}});
        const auto p = Run_Pullscan(args);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find("The Numor " + two + " doesn't exist"), std::string::npos) << p.out;
        EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data"}));
    }
    // The sample temperature of numor 2 (300 K, written "   3.0000000E+02" in its F block).
    const std::string whole = R7M_Numor_Text(2, 300.0, 2);
    const std::string temperature = "   3.0000000E+02";
    // Guards the replacement below: std::string::replace throws when given the position of a text
    // that was not found.
    ASSERT_NE(whole.find(temperature), std::string::npos);
    // 1e308 is a finite double but far beyond the range of a float, about 3.4e38, and is refused
    // like the values that are not finite.
    for (const std::string value : {"NaN", "Inf", "-Inf", "1e308", "-1e308", "x"}) {
        SCOPED_TRACE(value);
        Work_Dir dir("pullscan_sum_header");
        R7M_Numors("data", {{1, 300.0}, {3, 300.0}});
        std::string damaged = whole;
        // The value is padded to the 16 columns it replaces, 13 blanks before NaN for example, so
        // the other fields stay in place and the value alone can be the cause.
        damaged.replace(damaged.find(temperature), 16, std::string(16 - value.size(), ' ') + value);
        Write_File(two, damaged);
        const auto p = Run_Pullscan(args);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find("The Numor " + two + " cannot be read: Unreadable numbers at line "), std::string::npos) << p.out;
        EXPECT_NE(p.out.find('"' + value + '"'), std::string::npos) << p.out;
        EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data"}));
    }
    // The last count (12 + 2 = 14, right-justified in its 8 columns) cut to its first digit.
    Work_Dir dir("pullscan_sum_cut_count");
    R7M_Numors("data", {{1, 300.0}, {3, 300.0}});
    // Confirms that the text ends in an 8-column count and a line end, which the cut below relies
    // on.
    ASSERT_EQ(whole.substr(whole.size() - 9), "      14\n");
    // Dropping two bytes takes the line end and the 4, leaving a 1 that is a valid number by
    // itself. The missing line end is what gives the cut away.
    Write_File(two, whole.substr(0, whole.size() - 2));
    const auto p = Run_Pullscan(args);
    EXPECT_EQ(p.status, 1) << p.out;
    // The line cut is refused, with the layer's note of the cut.
    EXPECT_NE(p.out.find("The Numor " + two + " cannot be read: Unreadable numbers at line "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("which has no line end: the file was cut"), std::string::npos) << p.out;
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"data"}));
}

}  // namespace

namespace {

// What cannot go into the sum as it is asked for ends the run 1 with its reason, and no file of
// the sum is written: a calibration file that does not read, a header value the pattern file's
// field cannot hold (written as asterisks before), a count written with a fraction.
TEST(PullscanProgram, ASumThatCannotBeWrittenAsAskedIsNotWritten)
{
    const std::vector<std::string> args = {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"};
    const std::string one = (fs::path("data") / halvane::patterns::Numor_Name(1)).string();
    // Numor 1 is given the count offset 2 here, so its last count is 14, the text that the second
    // case replaces.
    const std::string whole = R7M_Numor_Text(1, 300.0, 2);
    // Looks for pattern files alone, because a log may remain after these runs.
    const auto no_sum = [] {
        for (const auto& name : Directory_Names()) EXPECT_EQ(name.find(".xys"), std::string::npos) << name;
    };
    {
        Work_Dir dir("pullscan_sum_bad_calibration");
        R7M_Numors("data", {{1, 300.0}, {2, 300.0}, {3, 300.0}});
        Write_File("bad.cal", "abc\n");
        auto with_cal = args;
        with_cal.insert(with_cal.end(), {"-cal", "bad.cal"});
        const auto p = Run_Pullscan(with_cal);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(" => Message Error:  Problems reading Calibration File for R7M Instrument"), std::string::npos) << p.out;
        EXPECT_EQ(p.out.find("finished normally"), std::string::npos) << p.out;
        no_sum();
    }
    // The set temperature (300.5 K) past what the TEMP field F10.3 holds.
    const std::string set_point = "   3.0050000E+02";
    ASSERT_NE(whole.find(set_point), std::string::npos);
    // F10.3 has room for 999999.999 at most; 1.0E+07 would need the twelve characters of
    // 10000000.000. The value reads well and fails when written, while 2.5 is refused as a count.
    // Both replacements keep the width of the text they replace.
    const struct {
        std::string from, to, why;
    } cases[] = {{set_point, "   1.0000000E+07", "The set temperature 1.0000000E+07 does not fit its field F10.3 in the file: r7m_001.xys"},
                 {"      14\n", "     2.5\n", "\"2.5\" is not a whole number"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        Work_Dir dir("pullscan_sum_unwritable");
        // Numors 2 and 3 are whole, so the damaged numor 1 is the one reason for refusing the sum.
        R7M_Numors("data", {{2, 300.0}, {3, 300.0}});
        std::string damaged = whole;
        // Searches from the end, so that the 14 replaced is the last count of the file.
        damaged.replace(damaged.rfind(c.from), c.from.size(), c.to);
        Write_File(one, damaged);
        const auto p = Run_Pullscan(args);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.why), std::string::npos) << p.out;
        EXPECT_EQ(p.out.find("**"), std::string::npos) << p.out;
        // A run that refused its output does not say it ended normally.
        EXPECT_EQ(p.out.find("finished normally"), std::string::npos) << p.out;
        no_sum();
    }
}

}  // namespace
