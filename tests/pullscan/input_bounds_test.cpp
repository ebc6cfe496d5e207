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
        // A number past the 32-bit range is no value of any option.
        {"range_1e30", {"-num", "1", "1e30"}, "The option -num is given \"1e30\", which is too large to be a value of this field"},
        {"range_seven_digits", {"-num", "1", "1000000"}, "Numors numbers must not exceed 999999!"},
        {"blocks", {"-num", "1", "2", "5", "3000000000"},
         "The option -num is given \"3000000000\", which is too large to be a value of this field"},
        {"zero_overflow", {"-num", "1", "2", "-zer", "1E39"}, "The option -zer is given \"1E39\", which is too large to be a value of this field"},
        {"xmin_overflow", {"-num", "1", "2", "-xmin", "1E39"},
         "The option -xmin is given \"1E39\", which is too large to be a value of this field"},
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
}  // namespace
