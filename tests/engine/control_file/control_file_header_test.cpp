// Control-file reader: title, leading comments, both layouts, job lines, WGHT lines, the
// sizing counts it refuses, and the first errors of a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/capture.h"
#include "engine/pcr_test_file.h"
#include "refinement/engine/control_file/control_file_reader.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;

// Goes with error code -1: the file ended where another line was wanted. The 1 is the unit the
// control file is read from.
const std::string End_Of_File_Line = " => Non FATAL End of file !,  logical unit:    1";

std::string Check_Line(int line)
{
    return " => Please check your input file at line: " + halvane::io::Format("(i6)", {line}) + " !";
}

// A single-pattern powder file up to its first phase: every pattern-level section once.
const std::string Single_File = R"(COMM Sodium chloride, X-rays
! Current global Chi2 (Bragg contrib.) =      123.4
! Files => DAT-file: job,  PCR-file: job
!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut
   0   5   1   0   2   0   0   0   0   0   0   0   0   0   0   0   0   1   0
!
!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana
   0   0   1   0   1   0   4   0   0   1   0   0   0   0   0   0   0
!
! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt# 1
 1.540560 1.544390  0.50000   40.000  8.0000  0.9100  0.0000   30.00    0.0000  0.0000
VARY zero back_3 sycos
!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0
 10  0.10  1.00  1.00  1.00  1.00     10.0000   0.020000   120.0000   0.000   0.000
!
! Excluded regions (LowT  HighT) for Pattern#  1
        0.00       10.00
      118.00      180.00
!
    12    !Number of refined parameters
!
!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt# 1
 -0.0100   0.0  0.00000   0.0  0.00000   0.0 0.000000    0.00   0
!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)
   100.0  -1.0  0.5  0.0  0.0  0.0
   21.0  31.0  0.0  0.0  0.0  0.0
!-------------------------------------------------------------------------------
!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     5.00
!-------------------------------------------------------------------------------
NaCl
)";

// Reading stops inside the first phase (its readers come separately) after every line before
// it has been read and counted.
void Expect_Read_Up_To_Phase(const std::string& text)
{
    // The line number is a lower bound, not an exact place. A dashed line stands just above "Data
    // for PHASE" and the background codes just above that, so minus 2 demands that the last
    // pattern-level line has been read.
    EXPECT_NE(Job().Error.Read_Error_Code, 0);
    EXPECT_GE(Job().Error.Line_Number, Line_Of(text, "Data for PHASE") - 2);
}

TEST(ControlFileHeader, SinglePatternFileUpToThePhases)
{
    Work_Dir dir("header_single");
    // The reference stays good through the read, which fills this same model.
    Job_Model& m = Open_Pcr(Single_File);
    Read_Control_File();
    Expect_Read_Up_To_Phase(Single_File);
    const Job_Flags& f = m.Flags;
    const Pattern_Setup& p = m.Patterns;
    EXPECT_EQ(f.Title.trimmed(), "COMM Sodium chloride, X-rays");
    // Taken from a comment line, the number after the "=" of the Chi2 comment.
    EXPECT_FLOAT_EQ(f.Start_Chi2, 123.4f);
    EXPECT_TRUE(f.Single_Pattern_Layout);
    EXPECT_EQ(f.N_Patterns, 1);
    EXPECT_FLOAT_EQ(f.W_PAT(1), 1.0f);
    EXPECT_EQ(p.Npr(1), 5);
    // Fifth number of the job line. It also sets how many excluded regions are read further down,
    // here two.
    EXPECT_EQ(p.Nex(1), 2);
    EXPECT_EQ(f.Nph, 1);
    EXPECT_TRUE(f.Opt);
    EXPECT_FALSE(f.Aut);
    EXPECT_FALSE(p.Neutron_Pattern(1));
    EXPECT_EQ(p.Ls2(1), 4);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 1.54056f);
    EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 0.5f);
    EXPECT_TRUE(p.Has_Vary(1));
    EXPECT_FALSE(p.Has_Fix(1));
    EXPECT_EQ(f.NCY, 10);
    EXPECT_FLOAT_EQ(p.Thmax(1), 120.0f);
    // Low end of the second region, "118.00 180.00"; the first index is the region.
    EXPECT_FLOAT_EQ(p.Excl_Low(2, 1), 118.0f);
    EXPECT_EQ(f.N_Refined_Params, 12);
    const Pattern_Globals& g = m.Globals;
    EXPECT_FLOAT_EQ(g.Pattern_Par(1, 1), -0.01f);
    // The file writes code 0.0 for both parameters, so the 1.0 can only come from the VARY line.
    EXPECT_FLOAT_EQ(g.Pattern_Par_Code(1, 1), 1.0f);  // VARY zero
    EXPECT_FLOAT_EQ(g.Pattern_Par_Code(2, 1), 1.0f);  // VARY sycos
    // The background coefficients start at place 14, so back_3 is place 16. Its file code is 0.0
    // and becomes 1.0, while place 17, not named on the VARY line, keeps 0.0.
    EXPECT_FLOAT_EQ(g.Pattern_Par(14, 1), 100.0f);
    EXPECT_FLOAT_EQ(g.Pattern_Par_Code(14, 1), 21.0f);  // in use: VARY back_3 keeps it
    EXPECT_FLOAT_EQ(g.Pattern_Par_Code(16, 1), 1.0f);
    EXPECT_FLOAT_EQ(g.Pattern_Par_Code(17, 1), 0.0f);
}

TEST(ControlFileHeader, SwitchesOfOneFileDoNotReachTheNext)
{
    Work_Dir dir("header_switches");
    Open_Pcr(Single_File);
    Read_Control_File();
    // Has to hold first: otherwise the check for false after the second read would pass even if
    // nothing had been cleared.
    ASSERT_TRUE(Job().Patterns.Has_Vary(1));
    std::string second = Single_File;
    // 23 is the length of the VARY line with its newline, so the line goes completely and leaves
    // no empty one to be read in its place.
    second.replace(second.find("VARY zero back_3 sycos\n"), 23, "");
    // Same process, next job: the model stays, only unit 1 changes.
    Write_File("second.pcr", second);
    // The unit must be free before the second file is opened on it. Open_Pcr is not used here, as
    // the test needs the model of the first read to stay.
    halvane::io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(halvane::io::Open_Unit(Pcr_Unit, "second.pcr", {halvane::io::Open_Status::Old, halvane::io::Open_Action::Read}), 0);
    Read_Control_File();
    EXPECT_FALSE(Job().Patterns.Has_Vary(1));
    // The stored text has to go as well as the switch.
    EXPECT_TRUE(Job().Patterns.Vary_Line(1).blank());
    // Line numbers are counted in the second text, which is one line shorter.
    Expect_Read_Up_To_Phase(second);
}

TEST(ControlFileHeader, TablesSizedByTheReadersGoWithTheJob)
{
    Work_Dir dir("header_tables");
    Open_Pcr(Single_File);
    // What an earlier job of the process left: special reflections, Laue files, .spr points, modes.
    Job_Model& job = Job();
    // The tables are filled in after Open_Pcr and before the read, so it is the read that has to
    // release them.
    ASSERT_TRUE(job.Phase_Params.Special_Hkl.allocate(4, 500, 2, 2));
    // The table was allocated by hand, so its size is entered in the memory count by hand too: 4 *
    // 500 * 2 * 2 = 8000 elements, times 4 = 32000.
    job.Dimensions.Allocated_Memory += job.Phase_Params.Special_Hkl.size() * 4;
    ASSERT_TRUE(job.Patterns.Laue_File.allocate(3, NPATT));
    ASSERT_TRUE(job.Search.Spr_Points.allocate(10));
    ASSERT_TRUE(job.Atoms.Pol_Vector.allocate(4, 1));
    Read_Control_File();
    // Single_File asks for none of these tables, so they must be unallocated afterwards and not
    // merely resized.
    EXPECT_FALSE(job.Phase_Params.Special_Hkl.allocated());
    EXPECT_FALSE(job.Patterns.Laue_File.allocated());
    EXPECT_FALSE(job.Search.Spr_Points.allocated());
    EXPECT_FALSE(job.Atoms.Pol_Vector.allocated());
    Expect_Read_Up_To_Phase(Single_File);
}

TEST(ControlFileHeader, MultiPatternHeaderAndJobLines)
{
    Work_Dir dir("header_multi");
    // Empty files are enough, since only names and extensions are checked. "first" needs first.dat
    // to exist to get its extension.
    Write_File("first.dat", "");
    Write_File("second.xy", "");
    // The two patterns differ in almost every column, so a value stored under the wrong pattern
    // shows. Both have Iwg 3, which calls for two WGHT lines, and a comment stands between those
    // to check that it is skipped.
    const std::string text = R"(Two patterns
! a comment
NPATT   2  1  0
W_PAT  3.000 1.000
!Nph Dum Ias Nre Cry Opt Aut
   2   3   1   5   0   0   1
!Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int
   1   7   0   0   0   0   3   0   0   0   0   0   2   0  !-> Patt#: 1
   0   5   4   1  -3   1   3   2   0   1   0   1   0   0  !-> Patt#: 2
WGHT  0.1000 0.2000 0.3000 0.4000 0.5000 0.6000  refine
! weights of pattern 2
WGHT  1 2 3 4 5 6
first
second.xy
)";
    Job_Model& m = Open_Pcr(text);
    Read_Control_File();
    // The output-option line is missing: the end of the file after the data-file names.
    EXPECT_EQ(m.Error.Read_Error_Code, -1);
    EXPECT_EQ(Error_Lines(), std::vector<std::string>{End_Of_File_Line});
    const Job_Flags& f = m.Flags;
    const Pattern_Setup& p = m.Patterns;
    // The NPATT line selects this layout: general flags on one line, then a job line for each
    // pattern.
    EXPECT_FALSE(f.Single_Pattern_Layout);
    EXPECT_EQ(f.N_Patterns, 2);
    EXPECT_EQ(f.Pattern_Flag(1), 1);
    EXPECT_EQ(f.Pattern_Flag(2), 0);
    // The sum runs over the refined patterns only, the division over all.
    EXPECT_FLOAT_EQ(f.W_PAT(1), 1.0f);
    // Weights 3 and 1 with flags 1 and 0: the sum is 3, giving 3/3 and 1/3. Summing over both
    // patterns would give 0.75 and 0.25.
    EXPECT_FLOAT_EQ(f.W_PAT(2), 1.0f / 3.0f);
    EXPECT_EQ(f.Nph, 2);
    EXPECT_EQ(f.Dum, 3);
    EXPECT_EQ(f.Nre, 5);
    EXPECT_FALSE(f.Opt);
    EXPECT_TRUE(f.Aut);
    EXPECT_FLOAT_EQ(p.Dum_Factor(80), 1.0f);  // Dum = 3 in a powder job
    EXPECT_TRUE(p.Neutron_Pattern(1));           // Job 1
    // Job 0 with Ilo 2. This Ilo does not make a neutron pattern, unlike the -2 and 3 in
    // JobLineRules.
    EXPECT_FALSE(p.Neutron_Pattern(2));
    EXPECT_EQ(p.Anm(1), 2);
    // The sign of Nsc is kept as written, while the number of entries is its magnitude: -3 and 3.
    EXPECT_EQ(p.Nsc(2), -3);
    EXPECT_EQ(p.N_Scat_Entries(2), 3);
    EXPECT_EQ(p.Bkg_Sign(2), 1);
    EXPECT_EQ(p.Cor(2), 1);
    // One WGHT line for each pattern with Iwg = 3, in pattern order; no word is "fixed".
    ASSERT_EQ(p.WGHT.upper(1), 2);
    EXPECT_TRUE(p.WGHT(1).Refine_Weights);
    EXPECT_FLOAT_EQ(p.WGHT(1).a, 0.1f);
    EXPECT_FLOAT_EQ(p.WGHT(1).f, 0.6f);
    EXPECT_FALSE(p.WGHT(2).Refine_Weights);
    EXPECT_FLOAT_EQ(p.WGHT(2).a, 1.0f);
    EXPECT_FLOAT_EQ(p.WGHT(2).f, 6.0f);
    // Names: without a dot ".dat" (it exists), with a dot the given extension.
    EXPECT_EQ(p.Data_File_Name(1).trimmed(), "first");
    EXPECT_EQ(p.Data_File_Ext(1).trimmed(), ".dat");
    EXPECT_EQ(p.Data_File_Name(2).trimmed(), "second");
    EXPECT_EQ(p.Data_File_Ext(2).trimmed(), ".xy");
    EXPECT_EQ(m.Error.Line_Number, Line_Of(text, "second.xy") + 1);  // the read that met the end counts too
}

// The flags after the count and the weights are all written or none (every pattern refined,
// weight 1); a flag or a weight left out or damaged is refused, never filled in.
TEST(ControlFileHeader, PatternFlagsAndWeights)
{
    // flag2, w1 and w2 are the values expected after the read; the flag of pattern 1 is not
    // compared.
    struct Case {
        std::string npatt, wpat;
        int flag2;
        float w1, w2;
    };
    // In the second row both weights start at 1 and both patterns are refined, so each becomes
    // 1/2. In the third the sum over refined patterns is empty, and the weights are left
    // undivided.
    const Case cases[] = {
        {"NPATT 2 1 0", "W_PAT 3.0 1.0", 0, 1.0f, 1.0f / 3.0f},  // flags right after the count
        {"NPATT 2", "W_PAT", 1, 0.5f, 0.5f},                      // none written: all refined, weight 1
        {"NPATT 2 0 0", "W_PAT 3.0 1.0", 0, 3.0f, 1.0f},          // no refined pattern: as read
    };
    Work_Dir dir("header_flags");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npatt + " / " + c.wpat);
        Job_Model& m = Open_Pcr("title\n" + c.npatt + "\n" + c.wpat + "\n");
        Read_Control_File();
        // The file ends after W_PAT, so the end-of-file code is the expected outcome; the header
        // values are already in the model by then.
        EXPECT_EQ(m.Error.Read_Error_Code, -1);
        EXPECT_EQ(m.Flags.N_Patterns, 2);
        EXPECT_EQ(m.Flags.Pattern_Flag(2), c.flag2);
        EXPECT_FLOAT_EQ(m.Flags.W_PAT(1), c.w1);
        EXPECT_FLOAT_EQ(m.Flags.W_PAT(2), c.w2);
    }
    // Items are counted with the keyword as item 1. "NPATT 2 1" therefore holds three, and the
    // flag of pattern 2 would be item 4; in "W_PAT 3.0 x" the x is item 3.
    const std::pair<std::string, std::vector<std::string>> refused[] = {
        {"title\nNPATT 2 1\nW_PAT 3.0 1.0\n", {" <file>, line 2: \"NPATT 2 1\" ends before item 4", Check_Line(2)}},
        {"title\nNPATT 2 1 1\nW_PAT 3.0 x\n", {" <file>, line 3, item 3: \"x\" is not a number", Check_Line(3)}},
        {"title\nNPATT 2 1 1\nW_PAT 3.0\n", {" <file>, line 3: \"W_PAT 3.0\" ends before item 3", Check_Line(3)}},
    };
    for (const auto& [text, lines] : refused) {
        SCOPED_TRACE(text);
        Job_Model& m = Open_Pcr(text);
        Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        // The whole list is compared, so an extra message fails the test too.
        EXPECT_EQ(Error_Lines(), lines);
    }
}

TEST(ControlFileHeader, CountsThatDoNotFitTheirTablesAreRefused)
{
    // line_holding is a piece of the refused line, from which its number is found; the blanks
    // around a number keep it from matching inside a longer one.
    struct Case {
        std::string text;
        std::string message;
        std::string line_holding;
    };
    const std::string job_comment = "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    // Values just outside each range: 81 and 0 for 1 to 80 patterns, 17 for at most 16 phases, and
    // 17 and -17 for Nsc, whose limit applies to the magnitude. Nsc is tried in both layouts
    // because it is the sixth number of the single-pattern job line but the fifth of a
    // multi-pattern one.
    const Case cases[] = {
        {"t\nNPATT  81\nW_PAT 1\n", " Number of patterns on the NPATT line:    81  (1 to 80 patterns)", "NPATT"},
        {"t\nNPATT  0\nW_PAT 1\n", " Number of patterns on the NPATT line:     0  (1 to 80 patterns)", "NPATT"},
        {"t\n" + job_comment + " 0 0 17 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", " Number of phases (Nph):    17  (0 to 16 phases)",
         " 0 0 17"},
        {"t\n" + job_comment + " 0 0 1 0 0 0 0 0 0 0 0 0 0 999999 0 0 0 0 0\n",
         " Number of parameter-limit lines (Nre):999999 above MaxPARAM:", " 999999 "},
        {"t\n" + job_comment + " 0 0 1 0 0 -17 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
         " Number of additional scattering factors (Nsc):   -17  (at most 16) -> Pattern#  1", "-17"},
        {"t\nNPATT 1\nW_PAT 1\n!Nph Dum Ias Nre Cry Opt Aut\n 1 0 0 0 0 0 0\n 0 0 0 0 17 0 0 0 0 0 0 0 0 0\n",
         " Number of additional scattering factors (Nsc):    17  (at most 16) -> Pattern#  1", " 17 "},
    };
    Work_Dir dir("header_counts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Job_Model& m = Open_Pcr(c.text);
        Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        // The limit is the one of this run's dimensions.
        const std::string message =
            c.message.ends_with("MaxPARAM:") ? c.message + halvane::io::Format("(i6)", {m.Dimensions.MaxPARAM}) : c.message;
        // Exactly two lines, the reason and the place. For the Nre case the limit was appended
        // just above, in six columns like the count.
        EXPECT_EQ(Error_Lines(), (std::vector<std::string>{message, Check_Line(Line_Of(c.text, c.line_holding))}));
        // A refused count does not stay in the model for a caller that goes on.
        EXPECT_TRUE(m.Flags.Nph >= 0 && m.Flags.Nph <= bremtok::engine::NPHT) << m.Flags.Nph;
        EXPECT_LE(m.Flags.Nre, m.Dimensions.MaxPARAM);
        EXPECT_TRUE(std::abs(m.Patterns.Nsc(1)) <= bremtok::engine::N_SPE) << m.Patterns.Nsc(1);
    }
}

TEST(ControlFileHeader, MalformedAndTruncatedFiles)
{
    // code tells the kinds of failure apart: -2 for nothing to read at all, -1 for a file that
    // ends early, a positive one for a number in the wrong form, and Pcr_Reader_Error for a line
    // the reader itself refuses.
    struct Case {
        std::string name, text;
        int code;
        std::vector<std::string> lines;
    };
    const std::string job_comment = "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    // In the 1.5 case the file line is quoted without its leading blank, and the six dashes put
    // the mark under the decimal point, the character that makes the field real. Job lines have no
    // keyword, so items count from Job as 1 and Nph is item 3; on the NPATT line the keyword is
    // item 1 and the count item 2.
    const Case cases[] = {
        {"empty file", "", -2, {"  Error reading the *.PCR at the first line"}},
        {"title only", "title\n", -1, {End_Of_File_Line}},
        {"comments only", "title\n! one\n! two\n", -1, {End_Of_File_Line}},
        {"NPATT without W_PAT", "title\nNPATT 2 1 1\n", -1, {End_Of_File_Line}},
        {"after the job line", "title\n" + job_comment + " 0 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", -1, {End_Of_File_Line}},
        {"1.5 as the phase count", "title\n" + job_comment + " 0 5 1.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", 3,
         {" FindFMT: integer field found real !", " <file>, line 3, item 3 (Nph): \"1.5\" is not a whole number",
          " '0 5 1.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0'", " ------^", Check_Line(3)}},
        // A job line left short is refused naming the item it ends before, not read with zeros.
        {"a short job line", "title\n 0 5\n", Pcr_Reader_Error,
         {" <file>, line 2: \"0 5\" ends before item 3 (Nph)", Check_Line(2)}},
        {"a word for the pattern count", "t\nNPATT   two\nW_PAT 1\n", Pcr_Reader_Error,
         {" The number of patterns cannot be read on the NPATT line",
          " <file>, line 2, item 2 (Number_of_patterns): \"two\" is not a number", Check_Line(2)}},
    };
    Work_Dir dir("header_malformed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Open_Pcr(c.text);
        Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, c.code);
        // Compared in full and in order, so a second report of the same error would fail.
        EXPECT_EQ(Error_Lines(), c.lines);
    }
}

TEST(ControlFileHeader, CommentAsTitleAndNoChi2Comment)
{
    Work_Dir dir("header_comment_title");
    Job_Model& m = Open_Pcr("! a comment as title\n! Current chi2 not given\n 0 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    Read_Control_File();
    // The first line is the title whatever it starts with, so the "!" does not make it a skipped
    // comment.
    EXPECT_EQ(m.Flags.Title.trimmed(), "! a comment as title");
    // The second line mentions chi2 but holds no number, so the starting value stays at its
    // default of 1.0e8.
    EXPECT_FLOAT_EQ(m.Flags.Start_Chi2, 1.0e8f);
    EXPECT_EQ(m.Patterns.Npr(1), 5);  // the job line after the comments
    EXPECT_EQ(m.Error.Read_Error_Code, -1);
}

TEST(ControlFileHeader, MixedCaseNpattIsTheSinglePatternJobLine)
{
    Work_Dir dir("header_npatt_case");
    // The keyword test is exact about case here, unlike the one for WGHT, where "wght" is
    // accepted.
    const std::string text = "title\n! c\nNpatt 2 1 1\n";
    Job_Model& m = Open_Pcr(text);
    Read_Control_File();
    EXPECT_TRUE(m.Flags.Single_Pattern_Layout);
    EXPECT_EQ(m.Flags.N_Patterns, 1);
    EXPECT_GT(m.Error.Read_Error_Code, 0);  // read again as the job line, which it is not
    const std::vector<std::string> lines = Error_Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Check_Line(3));
}

TEST(ControlFileHeader, JobLineRules)
{
    // The fields after job_line are what the model must hold after the read, which is not always
    // what the line says.
    struct Case {
        std::string job_line;
        int cry, nph, npr, dum;
        bool int1, neutron;
    };
    // The rows with Uni 10 and Cry 2 both write Npr 5 and Dum 2 and must give 0 for both, with Int
    // set for the pattern. Uni 10 reaches this through Cry, which is written as 0 and becomes 1.
    // Job 3, Ilo -2 and Ilo 3 each make a neutron pattern without changing Npr or Dum.
    const Case cases[] = {
        {" 0 5 0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0", 0, 1, 5, 2, false, false},    // Nph 0 is one phase
        {" 0 5 1 0 0 0 0 2 0 0 0 0 0 0 0 10 0 0 0", 1, 1, 0, 0, true, false},    // Uni 10: Cry 1
        {" 3 5 1 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0", 0, 1, 5, 2, false, true},     // Job 3: neutron
        {" 0 5 1 0 0 0 0 0 0 -2 0 0 0 0 0 0 0 0 0", 0, 1, 5, 0, false, true},    // Ilo -2: neutron
        {" 2 5 1 0 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0", 0, 1, 5, 0, false, true},     // Ilo 3: neutron
        {" 0 5 3 0 0 0 0 2 0 0 0 0 0 0 2 0 0 0 0", 2, 3, 0, 0, true, false},     // Cry 2: flags cleared
    };
    Work_Dir dir("header_job_line");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job_line);
        Job_Model& m = Open_Pcr("title\n" + c.job_line + "\n");
        Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, -1);  // nothing after the job line
        EXPECT_EQ(m.Flags.Cry, c.cry);
        EXPECT_EQ(m.Flags.Nph, c.nph);
        EXPECT_EQ(m.Patterns.Npr(1), c.npr);
        EXPECT_EQ(m.Flags.Dum, c.dum);
        // The casts let the model's own element type be compared with a plain bool.
        EXPECT_EQ(bool(m.Patterns.Int(1)), c.int1);
        EXPECT_EQ(bool(m.Patterns.Neutron_Pattern(1)), c.neutron);
    }
}

TEST(ControlFileHeader, WeightingLineOfTheSinglePatternLayout)
{
    // a and f are the first and last of the six values, so a shift in reading them shows in one or
    // the other.
    struct Case {
        std::string wght;
        bool refine;
        float a, f;
        bool taken;  // the line is a WGHT line of this pattern
    };
    // The two default rows differ in a: a bare WGHT line sets 0.1, while without an accepted WGHT
    // line it stays 0.2. That tells whether the line was recognized, even though f is 1/3 both
    // times.
    const Case cases[] = {
        {"WGHT 0.05 0 0 0 0 0.25  refine", true, 0.05f, 0.25f, true},
        {"wght 0.05 0 0 0 0 0.25  fixed", false, 0.05f, 0.25f, true},
        {"WGHT", false, 0.1f, 1.0f / 3.0f, true},            // no values: the defaults, 0.1 first
        {" WGHT 0.05 0 0 0 0 0.25", false, 0.2f, 1.0f / 3.0f, false},  // tested as read: not one
    };
    Work_Dir dir("header_wght");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wght);
        const std::string text = "title\n 0 5 1 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0 0\n! weights\n" + c.wght + "\n";
        Job_Model& m = Open_Pcr(text);
        Read_Control_File();
        EXPECT_EQ(bool(m.Patterns.WGHT(1).Refine_Weights), c.refine);
        EXPECT_FLOAT_EQ(m.Patterns.WGHT(1).a, c.a);
        EXPECT_FLOAT_EQ(m.Patterns.WGHT(1).f, c.f);
        if (c.taken) {
            EXPECT_EQ(m.Error.Read_Error_Code, -1);
        } else {
            EXPECT_GT(m.Error.Read_Error_Code, 0);  // the next reader meets it
            EXPECT_EQ(Error_Lines().back(), Check_Line(4));
        }
    }
}

// A WGHT line with values gives all six: one left out or damaged is refused.
TEST(ControlFileHeader, WeightingLineValuesAreAllGiven)
{
    // The keyword is item 1, so a is item 2 and f item 7. In the second row only five numbers come
    // before "refine", which then falls in the place of f and is refused as a number instead of
    // being read as the switch.
    const std::pair<std::string, std::string> cases[] = {
        {"WGHT 0.05 x", " <file>, line 4, item 3 (b): \"x\" is not a number"},
        {"WGHT 0.05 0 0 0 0.25 refine", " <file>, line 4, item 7 (f): \"refine\" is not a number"},
        {"WGHT 0.05 0 0 0 0", " <file>, line 4: \"WGHT 0.05 0 0 0 0\" ends before item 7 (f)"},
    };
    Work_Dir dir("header_wght_refused");
    for (const auto& [wght, first] : cases) {
        SCOPED_TRACE(wght);
        Job_Model& m = Open_Pcr("title\n 0 5 1 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0 0\n! weights\n" + wght + "\n");
        Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        const std::vector<std::string> lines = Error_Lines();
        // Needed before lines[1] is used, and it also rules out further messages.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], first);
        EXPECT_EQ(lines[1], Check_Line(4));
    }
}

TEST(ControlFileHeader, DebugCopyOfTheLinesRead)
{
    Work_Dir dir("header_debug");
    // The words Print_PCR inside the title are what turn the copy on; there is no separate switch
    // in the file.
    const std::string text = "A title with Print_PCR in it\n! first comment\n 0 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    Open_Pcr(text);
    Read_Control_File();
    // Checked before the copy is read back: an open unit could still hold lines not yet written.
    // This read ends in an end-of-file error, so closing must not depend on success.
    EXPECT_FALSE(halvane::io::Is_Unit_Open(111));  // closed at the end, after an error too
    EXPECT_FALSE(Job().Flags.Pcr_Debug);
    // Title and comments are copied as well, and the job line appears without its leading blank.
    EXPECT_EQ(Read_File("debug_PCR.lst"),
              "A title with Print_PCR in it\n! first comment\n0 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST(ControlFileHeader, DataFileNamePrompt)
{
    struct Case {
        std::string answer, name, ext;
    };
    // The answer is split at the dot. Without one the extension stays blank here, as no scan7.dat
    // exists in the directory. An empty answer takes the default shown in the prompt, and a long
    // extension is cut to six characters with its dot: ".longext" becomes ".longe".
    const Case cases[] = {
        {"scan7.uxd\n", "scan7", ".uxd"},
        {"scan7\n", "scan7", ""},
        {"\n", "job", ""},
        {"run.longext\n", "run", ".longe"},
    };
    Work_Dir dir("header_prompt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Job_Model& m = Open_Pcr("title\n 0 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
        // An empty name is what makes the reader ask. It has to be cleared after Open_Pcr and
        // before the read.
        m.Patterns.Data_File_Name(1) = "";
        std::string shown;
        {
            // The answer is fed in as console input. The inner block ends the capture before the
            // checks, so the text is copied out while the capture still exists.
            Console_Capture console(c.answer);
            Read_Control_File();
            shown = console.text();
        }
        // Everything shown during the read is compared, so the question must appear once and with
        // nothing else printed around it.
        EXPECT_EQ(shown, "==> Give the name of data file (yy for yy.dat)  \n"
                         "                           (yy.uxd, or yy.acq)  \n"
                         "                 (<cr> =job): ");
        EXPECT_EQ(m.Patterns.Data_File_Name(1).trimmed(), c.name);
        EXPECT_EQ(m.Patterns.Data_File_Ext(1).trimmed(), c.ext);
    }
}

}  // namespace
