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
    {"system blank", "SYST   \n", "Crystallographic system was undefined!", ' ', 'y', true},
    {"centring n", "CENT n\n", "", 'M', 'N', false},
    {"centring yes", "cent yes\n", "", 'M', 'Y', true},
    {"centring blank", "CENT\n", "", 'M', 'Y', true},
    {"centring other", "CENT q\n", "", 'M', 'Y', true},
    {"last system wins", "SYST c\nSYST o\n", "", 'O', 'Y', true},
};

TEST(Sgprobe_Settings, InputFileChecks)
{
    for (const Input_Case& c : Input_Cases) {
        SCOPED_TRACE(c.name);
        Sgprobe_Settings s;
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
        "CELL 5 6 7 90 100 90\nPOWD\nANGM 60\nDFWH 2\nWAVE bad\nCELL 1 2 3\nOTHER 5\n");
    EXPECT_EQ(Read_Input_Lines(lines, s), "");
    EXPECT_EQ(s.Title, "A title of the job");
    EXPECT_EQ(s.Hkl_File, "data/refl.hkl");
    EXPECT_FLOAT_EQ(s.Thre_Percent, 2.5f);
    EXPECT_FLOAT_EQ(s.N_Sigma, 4.0f);
    EXPECT_EQ(s.Hkl_Format, 1);
    // Unreadable values leave the fields.
    EXPECT_FLOAT_EQ(s.Wavelength, 1.5406f);
    EXPECT_EQ(s.Cell_Par, (std::array<float, 6>{5, 6, 7, 90, 100, 90}));
    EXPECT_TRUE(s.Powder_Data);
    EXPECT_FLOAT_EQ(s.Ang_Max, 60.0f);
    EXPECT_FLOAT_EQ(s.Dfwh, 2.0f);
}

TEST(Sgprobe_Settings, MissingInputFile)
{
    sgprobe_test::Session session("sgprobe_missing_input");
    Sgprobe_Settings s;
    s.Cmd_File = "none.kvf";
    EXPECT_EQ(Read_Input_File(s), "Error opening the file: none.kvf");
}

}  // namespace
