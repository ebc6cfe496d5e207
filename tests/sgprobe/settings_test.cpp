// Sgprobe's command-line word and keyword input file with their checks.
#include <gtest/gtest.h>

#include "sgprobe_session.h"
#include "tools/sgprobe/settings.h"

namespace {

using namespace bremtok::sgprobe;

struct Command_Case {
    const char* word;
    char sep;
    bool changed;
    const char* work_dir;
    const char* cmd_file;
    const char* code;
};

const Command_Case Command_Cases[] = {
    {"C:\\data\\ab.cd.kvf", '\\', true, "C:\\data\\", "ab.cd.kvf", "ab"},
    {"/tmp/x/job.kvf", '/', true, "/tmp/x/", "job.kvf", "job"},
    {"job", '/', false, "start", "job.kvf", "job"},
    {"job.txt", '/', false, "start", "job.txt", "job"},
};

TEST(Sgprobe_Settings, CommandLine)
{
    for (const Command_Case& c : Command_Cases) {
        SCOPED_TRACE(c.word);
        Sgprobe_Settings s;
        s.Dir_Sep = c.sep;
        s.Work_Dir = "start";
        EXPECT_EQ(Read_Command_Line(c.word, s), c.changed);
        EXPECT_EQ(s.Work_Dir, c.work_dir);
        EXPECT_EQ(s.Cmd_File, c.cmd_file);
        EXPECT_EQ(s.Code, c.code);
    }
}

struct Input_Case {
    const char* name;
    const char* text;
    const char* error;
    char syst;
    char cent;
    bool centred;
};

const Input_Case Input_Cases[] = {
    {"system m", "SYST m\n", "", 'M', 'Y', true},
    {"system x", "SYST x\n", "Illegal crystal system: X", 'X', 'y', true},
    {"no system line", "TITL t\n", "", 'M', 'Y', true},
    {"system blank", "SYST   \n", "Crystallographic system was undefined! (the SYST line of job.kvf gives no letter)", ' ', 'y', true},
    {"centring n", "CENT n\n", "", 'M', 'N', false},
    {"centring yes", "cent yes\n", "", 'M', 'Y', true},
    {"centring blank", "CENT\n", "", 'M', 'Y', true},
    // Another word would be taken for Y without a word.
    {"centring other", "CENT q\n", "Error reading CENT: job.kvf, line 1, item 1 (centred lattices): \"q\" is neither Y nor N", 'M', 'y', true},
    {"last system wins", "SYST c\nSYST o\n", "", 'O', 'Y', true},
};

TEST(Sgprobe_Settings, InputFileChecks)
{
    for (const Input_Case& c : Input_Cases) {
        SCOPED_TRACE(c.name);
        Sgprobe_Settings s;
        s.Cmd_File = "job.kvf";
        const auto lines = bremtok_test::Lines_Of(c.text);
        EXPECT_EQ(Read_Input_Lines(lines, s), c.error);
        EXPECT_EQ(s.Syst_Letter, c.syst);
        EXPECT_EQ(s.Cent_Answer, c.cent);
        EXPECT_EQ(s.Check_Centred, c.centred);
    }
}

TEST(Sgprobe_Settings, InputFileValues)
{
    Sgprobe_Settings s;
    const auto lines = bremtok_test::Lines_Of(
        "TITL  A title of the job\nFILE  data/refl.hkl\nTHRE 2.5\nNSIG 4\nHKL_ 1\nLAMB 1.5406\n"
        "CELL 5 6 7 90 100 90\nPOWD\nANGM 60\nDFWH 2\nOTHER 5\n");
    EXPECT_EQ(Read_Input_Lines(lines, s), "");
    EXPECT_EQ(s.Title, "A title of the job");
    EXPECT_EQ(s.Hkl_File, "data/refl.hkl");
    EXPECT_FLOAT_EQ(s.Thre_Percent, 2.5f);
    EXPECT_FLOAT_EQ(s.N_Sigma, 4.0f);
    EXPECT_EQ(s.Hkl_Format, 1);
    EXPECT_FLOAT_EQ(s.Wavelength, 1.5406f);
    EXPECT_EQ(s.Cell_Par, (std::array<float, 6>{5, 6, 7, 90, 100, 90}));
    EXPECT_TRUE(s.Powder_Data);
    EXPECT_FLOAT_EQ(s.Ang_Max, 60.0f);
    EXPECT_FLOAT_EQ(s.Dfwh, 2.0f);
}

// Each number of a good input file given NaN, Inf, +-1e308, 2147483648, a word or nothing, and
// the file cut in the middle of each line: refused with the file, the line, the keyword and the
// value as written.
TEST(Sgprobe_Settings, DamagedInputFileValuesAreRefused)
{
    const std::vector<std::string> good = {"TITL damage table", "FILE refl.hkl", "SYST m", "THRE 2.5", "NSIG 4",
                                           "HKL_ 1", "LAMB 1.5406", "CELL 5 6 7 90 100 90", "ANGM 60", "DFWH 2"};
    {
        Sgprobe_Settings s;
        ASSERT_EQ(Read_Input_Lines(good, s), "");
    }
    for (std::size_t l = 3; l < good.size(); ++l) {
        const std::vector<std::string> words = sgprobe_test::Words_Of(good[l]);
        for (std::size_t k = 1; k < words.size(); ++k) {
            for (const std::string& value : sgprobe_test::Damage_Values) {
                // 2147483648 is a finite real; only the format code is a whole number.
                if (value == "2147483648" && words[0] != "HKL_") continue;
                std::vector<std::string> lines = good;
                lines[l] = sgprobe_test::With_Word(words, k, value);
                SCOPED_TRACE(lines[l]);
                Sgprobe_Settings s;
                s.Cmd_File = "job.kvf";
                const std::string error = Read_Input_Lines(lines, s);
                EXPECT_EQ(error.rfind("Error reading " + words[0] + ": job.kvf, line " + std::to_string(l + 1), 0), 0u) << error;
                if (!value.empty()) {
                    EXPECT_NE(error.find('"' + value + '"'), std::string::npos) << error;
                }
            }
        }
        // Cut in the middle of the line: its value is cut or gone (a keyword of one value cut
        // within its number still reads, a keyword cut is no keyword; the cell loses values).
        std::vector<std::string> lines(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(l + 1));
        lines[l] = good[l].substr(0, good[l].size() / 2);
        Sgprobe_Settings s;
        s.Cmd_File = "job.kvf";
        const std::string error = Read_Input_Lines(lines, s);
        if (lines[l].size() >= 4 && (words.size() > 2 || lines[l].size() <= 5)) {
            EXPECT_EQ(error.rfind("Error reading " + words[0] + ": job.kvf, line " + std::to_string(l + 1), 0), 0u) << lines[l] << ": " << error;
        }
    }
}

TEST(Sgprobe_Settings, MissingInputFile)
{
    sgprobe_test::Session session("sgprobe_missing_input");
    Sgprobe_Settings s;
    s.Cmd_File = "none.kvf";
    EXPECT_EQ(Read_Input_File(s), "The file none.kvf does not exist");
}

}  // namespace
