// Damaged command lines: each is refused with its error before a numor list is sized by it,
// within the limits of a modest machine, and the patterns of the good run stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "pullscan/pullscan_numors.h"

namespace fs = std::filesystem;

namespace {

using namespace bremtok_test;

TEST(PullscanBounds, DamagedCommandLinesEndInErrorAndKeepTheGoodPatterns)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;  // after -ins r7m -dir data
        const char* message;
    };
    const std::vector<Case> cases{
        {"range_2e9", {"-num", "1", "2000000000"}, "Numors numbers must not exceed 999999!"},
        // Read with an exponent, the number has the integer of its mantissa, 1.
        {"range_1e30", {"-num", "1", "1e30"}, "Numors numbers must not exceed 999999!"},
        {"range_seven_digits", {"-num", "1", "1000000"}, "Numors numbers must not exceed 999999!"},
        {"blocks", {"-num", "1", "2", "5", "3000000000"}, "Numors numbers must not exceed 999999!"},
        {"zero_overflow", {"-num", "1", "2", "-zer", "1E39"}, "A number given to the option -zer is out of range"},
        {"xmin_overflow", {"-num", "1", "2", "-xmin", "1E39"}, "A number given to the option -xmin is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Work_Dir dir(std::string("pullscan_bounds_") + c.name);
        for (int n : {1, 2}) Write_File(fs::path("data") / halvane::patterns::Numor_Name(n), R7M_Numor_Text(n, 300.0, n));
        ASSERT_EQ(Run_Pullscan({"-ins", "r7m", "-num", "1", "2", "-dir", "data"}).status, 0);
        const std::string good1 = Read_File("r7m_000001.xys"), good2 = Read_File("r7m_000002.xys");
        ASSERT_FALSE(good1.empty());

        std::vector<std::string> argv{BREMTOK_PULLSCAN, "-ins", "r7m", "-dir", "data"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        std::string line = "-ins r7m -dir data";
        for (const std::string& o : c.options) line += " " + o;
        // The same line from an instruction file.
        Write_File("run", line + "\n");
        for (const std::vector<std::string>& a : {argv, std::vector<std::string>{BREMTOK_PULLSCAN, "-fil", "run"}}) {
            const Process_Result r = Run_Limited(a, {fs::current_path().string(), "", {}});
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            EXPECT_NE(r.out.find(std::string(" => Message Error: ") + c.message + "\n"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(" => The input cmdline was: " + line + "\n"), std::string::npos) << r.out;
            EXPECT_TRUE(Read_File("r7m_000001.xys") == good1);
            EXPECT_TRUE(Read_File("r7m_000002.xys") == good2);
            EXPECT_EQ(Directory_Names(),
                      (std::vector<std::string>{"data", "pullscan.log", "r7m_000001.xys", "r7m_000002.xys", "run"}));
        }
    }
}

// Each number of a good instruction line given NaN, Inf, +-1e308, a word or 2147483648, from the
// command line and from an instruction file: refused with the value as written, the run ends 1
// and the patterns of the good run stay as they were.
TEST(PullscanBounds, EachNumberOfAnInstructionLineDamagedIsRefused)
{
    Work_Dir dir("pullscan_bounds_table");
    for (int n : {1, 2}) Write_File(fs::path("data") / halvane::patterns::Numor_Name(n), R7M_Numor_Text(n, 300.0, n));
    const std::vector<std::string> good = {"-ins", "r7m", "-dir", "data", "-num", "1",   "2",    "-zer", "0.1",
                                           "-xmin", "10", "-xmax", "30",  "-nor", "500", "-fmt", "1"};
    ASSERT_EQ(Run_Pullscan(good).status, 0);
    const std::string good1 = Read_File("r7m_000001.xys"), good2 = Read_File("r7m_000002.xys");
    for (const std::size_t k : {5u, 6u, 8u, 10u, 12u, 14u, 16u}) {
        for (const std::string value : {"NaN", "Inf", "1e308", "-1e308", "x", "2147483648"}) {
            // 2147483648 is a finite real for the reals, a numor or format code out of range.
            if (value == "2147483648" && (k == 8 || k == 10 || k == 12 || k == 14)) continue;
            std::vector<std::string> args = good;
            args[k] = value;
            std::string line;
            for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
            SCOPED_TRACE(line);
            Write_File("run", line + "\n");
            for (const std::vector<std::string>& a : {args, std::vector<std::string>{"-fil", "run"}}) {
                const auto r = Run_Pullscan(a);
                EXPECT_EQ(r.status, 1) << r.out;
                // A number after a dash is no value of the option before it: refused, as a
                // negative shift is, without a message.
                if (value != "-1e308" || k == 6) {
                    EXPECT_NE(r.out.find(" => Message Error: "), std::string::npos) << r.out;
                }
                if (value == "x" || value == "NaN" || value == "Inf") {
                    EXPECT_NE(r.out.find("The option " + good[k - (k == 6 ? 2 : 1)] + " is given \"" + value + "\", which is not a number"),
                              std::string::npos)
                        << r.out;
                }
                EXPECT_TRUE(Read_File("r7m_000001.xys") == good1);
                EXPECT_TRUE(Read_File("r7m_000002.xys") == good2);
            }
        }
    }
}

}  // namespace
