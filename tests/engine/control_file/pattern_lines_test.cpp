// Pattern sections of the control file read one by one: data and resolution file names, the
// background and region counts, output options, instrument, range, background-point,
// excluded-region and scattering-factor lines, the plot line, and the VARY/FIX look-ahead.
#include <gtest/gtest.h>

#include <string>

#include "engine/pcr_test_file.h"
#include "refinement/engine/control_file/pattern_files.h"
#include "refinement/engine/control_file/pattern_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;

std::string Check_Line(int line)
{
    return " => Please check your input file at line: " + halvane::io::Format("(i6)", {line}) + " !";
}

// A one-pattern model in the given layout, unit 1 on text.
Job_Model& Fragment(const std::string& text, bool single_layout = true)
{
    // The readers take no model argument: they work on the shared job that Open_Pcr hands back
    // here. A test therefore sets its flags and pattern fields after this call and before the
    // reader runs; values set earlier belong to the previous case.
    Job_Model& m = Open_Pcr(text);
    m.Flags.N_Patterns = 1;
    m.Flags.Single_Pattern_Layout = single_layout;
    return m;
}

// ---- Data-file and resolution-file names, counts ----------------------------------------

TEST(PatternFiles, DataFileNamesAndExtensions)
{
    // One input line, the name and extension expected in the model, and the message when the file
    // can't be found. The name and extension are checked in the failing case too, so they must be
    // stored before the file is looked up.
    struct Case {
        std::string line, name, ext;
        std::string error;  // empty: the file is found
    };
    // The extension keeps its dot. For "run.longext" the part from the dot on is ".longext", cut
    // to six characters as ".longe", so the file on disk has to be run.longe. With no dot, ".dat"
    // is tried first and ".int" is the fallback, which is why "missing" is reported as
    // missing.int.
    const Case cases[] = {
        {"first", "first", ".dat", ""},              // no dot: ".dat", which exists
        {"alone", "alone", ".int", ""},              // no dot, no .dat: ".int"
        {"scan.uxd", "scan", ".uxd", ""},
        {"run.longext", "run", ".longe", ""},        // the first 6 characters, dot included
        {"missing", "missing", ".int", " The data file: missing.int does not exist! -> Pattern#  1"},
    };
    Work_Dir dir("files_names");
    // Empty files are enough, because this step asks whether a data file exists and doesn't need
    // its contents.
    for (const char* f : {"first.dat", "alone.int", "scan.uxd", "run.longe"}) Write_File(f, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The multi-pattern layout is what makes the reader look for data-file names in the text;
        // the tests below that use the single layout pass with no name line at all.
        Job_Model& m = Fragment("! data file of pattern 1\n   " + c.line + "\n", false);
        EXPECT_EQ(Read_Pattern_Files(), c.error.empty());
        EXPECT_EQ(m.Patterns.Data_File_Name(1).trimmed(), c.name);
        EXPECT_EQ(m.Patterns.Data_File_Ext(1).trimmed(), c.ext);
        if (!c.error.empty()) {
            EXPECT_EQ(Error_Lines(), std::vector<std::string>{c.error});
        }
        EXPECT_EQ(m.Error.Line_Number, 2);
    }
}

// In sequential mode pattern 1 already holds the data set of the current step, and its name is
// carried over to the other patterns in place of the names written in the control file.
TEST(PatternFiles, SequentialModeKeepsTheDataSetOfPatternOne)
{
    Work_Dir dir("files_sequential");
    // Neither first.dat nor second.dat is created, so the read would fail if a name from the text
    // were used for either pattern.
    Write_File("set_007.dat", "");
    Job_Model& m = Fragment("first.dat\nsecond.dat\n", false);
    m.Flags.N_Patterns = 2;
    m.Flags.Seq_Mode = 1;
    m.Patterns.Data_File_Name(1) = "set_007";
    m.Patterns.Data_File_Ext(1) = ".dat";
    EXPECT_TRUE(Read_Pattern_Files());
    EXPECT_EQ(m.Patterns.Data_File_Name(2).trimmed(), "set_007");
    EXPECT_EQ(m.Patterns.Data_File_Ext(2).trimmed(), ".dat");
}

// The sign of Nba carries a meaning of its own, so it is split off into Bkg_Sign and Nba is left
// as a plain count. Later readers rely on that split: -5 becomes sign -1 and count 5.
TEST(PatternFiles, BackgroundPointAndRegionCounts)
{
    struct Case {
        int nba, nex;
        int sign, nba_after;
        std::vector<std::string> error;
    };
    // Both limits are inclusive: 277 points and 30 regions pass, 278 and 31 don't. In the -278 row
    // the sign is split off before the limit is tested, so the model holds 278 and the message
    // shows a positive count even though the read fails.
    const Case cases[] = {
        {-5, 0, -1, 5, {}},
        {277, 30, 1, 277, {}},
        {-278, 0, -1, 278,
         {"Number of backg. points/pattern: 278", "Maximum Number of backg. points/pattern: 277",
          "Too many background points"}},
        {0, 31, 1, 0,
         {"Number of excl. regions/pattern:   31", "Maximum number of excl. regions/pattern:   30",
          "Too many excluded regions"}},
    };
    Work_Dir dir("files_counts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nba);
        // With the single layout and no resolution file there is nothing to read, so an empty text
        // is valid and the result depends on the counts alone.
        Job_Model& m = Fragment("");
        m.Patterns.Nba(1) = c.nba;
        m.Patterns.Nex(1) = c.nex;
        EXPECT_EQ(Read_Pattern_Files(), c.error.empty());
        EXPECT_EQ(m.Patterns.Bkg_Sign(1), c.sign);
        EXPECT_EQ(m.Patterns.Nba(1), c.nba_after);
        std::vector<std::string> lines;
        // Outer blanks are dropped in two steps, first left-adjusting and then trimming, so the
        // indentation of a message isn't tested. Blanks inside it still are, as in the padded "
        // 31".
        for (const std::string& l : Error_Lines()) lines.emplace_back(halvane::text::Adjust_Left(l));
        for (std::string& l : lines) l = std::string(halvane::text::Trimmed(l));
        EXPECT_EQ(lines, c.error);
    }
}

// A single-crystal job overrides settings that only make sense for powder patterns. The text is
// empty, so an attempt to read a name would end in an end-of-file error and the call would return
// false.
TEST(PatternFiles, JobKindOverrides)
{
    Work_Dir dir("files_job_kind");
    Job_Model& m = Fragment("");
    m.Flags.Cry = 1;
    m.Flags.Dum = 3;
    m.Flags.N_Patterns = 3;  // a single-crystal job has one pattern
    // The setting sits on pattern 2, which drops out when the count becomes 1, to show that Npr is
    // cleared beyond the pattern that is kept.
    m.Patterns.Npr(2) = 5;
    m.Patterns.Res(1) = 1;   // cleared, so no resolution-file name is read
    m.Patterns.Nsc(1) = -4;
    EXPECT_TRUE(Read_Pattern_Files());
    EXPECT_EQ(m.Flags.N_Patterns, 1);
    EXPECT_EQ(m.Patterns.Npr(2), 0);
    EXPECT_EQ(m.Patterns.Res(1), 0);
    EXPECT_EQ(m.Flags.Dum, 0);
    EXPECT_FLOAT_EQ(m.Patterns.Dum_Factor(1), 0.0f);
    EXPECT_EQ(m.Flags.Nph, 1);  // 0 is one phase
    // The number of entries is the absolute value of Nsc, while Nsc keeps its sign. The sign is
    // still needed later, when the scattering-factor reader chooses between tables and coefficient
    // lines.
    EXPECT_EQ(m.Patterns.N_Scat_Entries(1), 4);
    EXPECT_EQ(m.Patterns.Nsc(1), -4);
}

// Two failures that must stay apart: a name that is read but has no file gives the reader's own
// error code, while a text that ends before the name gives -1, the end-of-file status.
TEST(PatternFiles, ResolutionFileNames)
{
    struct Case {
        std::string text;
        int code;
        std::vector<std::string> error;
    };
    const Case cases[] = {
        {"! resolution file\n   inst.irf\n", Pcr_Reader_Error, {" The IRF file: inst.irf does not exist! -> Pattern#  1"}},
        {"! resolution file\n", -1,
         {" Error reading the name of resolution file of pattern   1", " => Non FATAL End of file !,  logical unit:    1"}},
    };
    Work_Dir dir("files_irf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error[0]);
        Job_Model& m = Fragment(c.text);
        // A non-zero Res is what asks for a resolution-file name; with 0 the line isn't expected.
        m.Patterns.Res(1) = 1;
        EXPECT_FALSE(Read_Pattern_Files());
        EXPECT_EQ(m.Error.Read_Error_Code, c.code);
        EXPECT_EQ(Error_Lines(), c.error);
    }
}

// ---- Output options ------------------------------------------------------------------------

TEST(OutputOptions, SinglePatternLineAndProfileFile)
{
    Work_Dir dir("options_single");
    // The single layout puts all 17 options on one line, job-wide and per-pattern ones mixed. Ipr
    // -2 then asks for the name of a profile file, and the two comment lines before that name must
    // be skipped, which brings the line count to 5.
    const std::string text = "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
                             "  -2   2   0   3   2   1   0   3   4   2   5   1   1   3   2   1   1\n"
                             "!  File name (or filecode) of the *.spr file containing profile points information\n"
                             "! another comment\n"
                             "      prof.spr\n";
    Job_Model& m = Fragment(text);
    // Res has to be set before the read, because it changes how the Ioc on the line is taken.
    m.Patterns.Res(1) = 2;
    ASSERT_TRUE(Read_Output_Options(std::nullopt));
    // Options that hold for the whole job go to Flags and the rest to the pattern. The
    // multi-pattern layout splits its lines the same way.
    const Job_Flags& f = m.Flags;
    const Pattern_Setup& p = m.Patterns;
    EXPECT_EQ(p.Ipr(1), -2);
    EXPECT_EQ(p.Ppl(1), 2);
    EXPECT_EQ(p.Ioc(1), 1);  // a resolution file: 0 becomes 1
    EXPECT_EQ(f.Mat, 3);
    EXPECT_EQ(f.Pcr, 2);
    EXPECT_EQ(p.Ls1(1), 1);
    EXPECT_EQ(p.Ls3(1), 3);
    EXPECT_EQ(f.NLI, 4);
    EXPECT_EQ(p.Prf(1), 2);
    EXPECT_EQ(p.Ins(1), 5);
    EXPECT_EQ(f.Rpa, 1);
    EXPECT_EQ(f.Sym, 1);
    EXPECT_EQ(p.Hkl(1), 3);
    EXPECT_EQ(p.Fou(1), 2);
    EXPECT_EQ(f.Sho, 1);
    EXPECT_EQ(p.Ana(1), 1);
    EXPECT_EQ(p.Spr_File(1).trimmed(), "prof.spr");
    EXPECT_EQ(m.Error.Line_Number, 5);
}

// The first line holds the six job-wide options, followed by one line per pattern. Profile-file
// names come after all the pattern lines, and only for a pattern with Ipr -2; pattern 1 has -1 and
// takes the job's own code, so the text holds just one name.
TEST(OutputOptions, MultiPatternLines)
{
    Work_Dir dir("options_multi");
    const std::string text = "!Mat Pcr NLI Rpa Sym Sho\n   1   1   2   -1   0   1\n"
                             "!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana\n"
                             "  -1   0   1   0   4   0   1   0   0   0   0\n"
                             "  -2   0   1   0   0   0   1   0   0   0   0\n"
                             "! spr file of pattern 2\n"
                             "   second.spr\n";
    Job_Model& m = Fragment(text, false);
    m.Flags.N_Patterns = 2;
    ASSERT_TRUE(Read_Output_Options(1));
    EXPECT_EQ(m.Flags.NLI, 2);
    EXPECT_EQ(m.Flags.Rpa, -1);
    EXPECT_EQ(m.Patterns.Spr_File(1).trimmed(), "job");  // Ipr -1: the control-file code
    EXPECT_EQ(m.Patterns.Spr_File(2).trimmed(), "second.spr");
    // The argument 1 asks for a listing with Ls2 4 somewhere in the job. Pattern 1 has it from the
    // file, so pattern 2 keeps its 0; the "request" row of the next test shows the 4 being put in
    // when no pattern has it.
    EXPECT_EQ(m.Patterns.Ls2(1), 4);  // the request found a pattern listing with 4 already
    EXPECT_EQ(m.Patterns.Ls2(2), 0);
}

// The same option line is read under different kinds of job, so a difference from the "powder" row
// comes from an override and not from the input.
TEST(OutputOptions, RequestAndOverrides)
{
    struct Case {
        std::string name;
        int cry, seq, rpa, job1, request;
        // For Cry 4 the Job of the pattern is recoded: 0 becomes 2, 1 becomes 3, 4 becomes -4 and
        // 2 stays. In sequential mode Rpa 1 stays, 0 becomes -2 and -1 becomes -4, while Pcr drops
        // from 2 to 1 and Mat and Ppl are switched off.
        int rpa_after, job1_after, ls2_after, mat_after, ppl_after, ioc_after, pcr_after, sho_after;
    };
    //                              cry seq rpa job req | rpa job ls2 mat ppl ioc pcr sho
    const Case cases[] = {
        {"powder", 0, 0, 1, 0, 0, /**/ 1, 0, 0, 3, 2, 0, 2, 1},
        {"request", 0, 0, 1, 0, 1, /**/ 1, 0, 4, 3, 2, 0, 2, 1},
        {"Monte-Carlo", -2, 0, 1, 0, 0, /**/ 1, 0, 0, 0, 0, 1, 2, 0},
        {"single crystal X", 4, 0, 1, 0, 0, /**/ 1, 2, 0, 0, 0, 1, 2, 0},
        {"single crystal n", 4, 0, 1, 1, 0, /**/ 1, 3, 0, 0, 0, 1, 2, 0},
        {"single crystal 4", 4, 0, 1, 4, 0, /**/ 1, -4, 0, 0, 0, 1, 2, 0},
        {"single crystal 2", 4, 0, 1, 2, 0, /**/ 1, 2, 0, 0, 0, 1, 2, 0},
        {"sequential Rpa 1", 0, 1, 1, 0, 0, /**/ 1, 0, 0, 0, 0, 1, 1, 1},
        {"sequential Rpa 0", 0, 1, 0, 0, 0, /**/ -2, 0, 0, 0, 0, 1, 1, 1},
        {"sequential Rpa -1", 0, 1, -1, 0, 0, /**/ -4, 0, 0, 0, 0, 1, 1, 1},
    };
    Work_Dir dir("options_overrides");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As written, the line has Ppl 2, Ioc 0, Mat 3, Pcr 2, Ls2 0 and Sho 1, which is exactly
        // what the "powder" row expects back. Rpa is the twelfth value and the one that varies.
        const std::string text = "   0   2   0   3   2   1   0   3   0   1   0 " + std::to_string(c.rpa) + "   1   1   1   1   1\n";
        Job_Model& m = Fragment(text);
        m.Flags.Cry = c.cry;
        m.Flags.Seq_Mode = c.seq;
        m.Patterns.Job(1) = c.job1;
        m.Flags.Nph = 3;
        // A 0 in the request column stands for no request at all and is passed as an empty
        // optional, not as the number 0.
        ASSERT_TRUE(Read_Output_Options(c.request ? std::optional<Integer>(c.request) : std::nullopt));
        EXPECT_EQ(m.Flags.Rpa, c.rpa_after);
        EXPECT_EQ(m.Patterns.Job(1), c.job1_after);
        EXPECT_EQ(m.Patterns.Ls2(1), c.ls2_after);
        EXPECT_EQ(m.Flags.Mat, c.mat_after);
        EXPECT_EQ(m.Patterns.Ppl(1), c.ppl_after);
        EXPECT_EQ(m.Patterns.Ioc(1), c.ioc_after);
        // The job has one pattern, yet a forced Ioc of 1 shows up on pattern 80 as well: the
        // override runs over the pattern table and not just over the patterns in use.
        EXPECT_EQ(m.Patterns.Ioc(80), c.ioc_after == 1 ? 1 : 0);
        EXPECT_EQ(m.Flags.Pcr, c.pcr_after);
        EXPECT_EQ(m.Flags.Sho, c.sho_after);
        // Three phases are cut to one for Cry 4 alone; the Monte-Carlo row, with Cry -2, keeps its
        // three.
        EXPECT_EQ(m.Flags.Nph, c.cry == 4 ? 1 : 3);
    }
}

TEST(OutputOptions, TooManyLinearRestraints)
{
    Work_Dir dir("options_nli");
    // NLI is the third value, 31. No pattern line follows, so getting this message and not an
    // end-of-file error shows that the limit is tested before the pattern lines are read.
    Job_Model& m = Fragment("! options\n   1   1  31   0   0   1\n", false);
    EXPECT_FALSE(Read_Output_Options(std::nullopt));
    EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(Error_Lines(),
              (std::vector<std::string>{" Number of linear restraints (NLI):    31  (0 to 30 restraints)", Check_Line(2)}));
}

// ---- VARY and FIX look-ahead ------------------------------------------------------------------

TEST(VaryFixLines, LookAhead)
{
    // The look-ahead may use up comment lines, one VARY line and then one FIX line, and must leave
    // the first other line unread for the next reader.
    struct Case {
        std::string name, text;
        bool vary, fix;
        std::string vary_line, fix_line, next;
        int lines;  // lines consumed
    };
    // The order matters: VARY is looked for first, so after a FIX line a VARY line is no longer
    // taken and stays as the next line. A comment counts as one only with its "!" in column 1. In
    // "both", the VARY line, the comment between and the FIX line make three lines used.
    const Case cases[] = {
        {"neither", "  10 0.1\n", false, false, "", "", "10 0.1", 0},
        {"comment, then FIX", "! codes\nFIX backgd\n  10\n", false, true, "", "FIX backgd", "10", 2},
        {"both", "VARY zero\n! x\nFIX sycos\n  10\n", true, true, "VARY zero", "FIX sycos", "10", 3},
        {"FIX before VARY is no VARY", "FIX zero\nVARY sycos\n", false, true, "", "FIX zero", "VARY sycos", 1},
        {"comment not in column 1", "  ! codes\n  10\n", false, false, "", "", "! codes", 0},
        {"end of file", "! last\n", false, false, "", "", "<end of file>", 1},
        {"a word only inside another", "VARYING 1\n", false, false, "", "", "VARYING 1", 0},
    };
    Work_Dir dir("vary_fix");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Fragment(c.text);
        Read_Vary_Fix_Lines(1);
        EXPECT_EQ(bool(m.Patterns.Has_Vary(1)), c.vary);
        EXPECT_EQ(bool(m.Patterns.Has_Fix(1)), c.fix);
        EXPECT_EQ(m.Patterns.Vary_Line(1).trimmed(), c.vary_line);
        EXPECT_EQ(m.Patterns.Fix_Line(1).trimmed(), c.fix_line);
        // The line number is checked before Next_Line, which reads on and would change it.
        EXPECT_EQ(Pcr_Line_Number(), c.lines);
        EXPECT_EQ(Next_Line(), c.next);
        // Running into the end of the file while looking ahead isn't an error, since both lines
        // are optional.
        EXPECT_FALSE(Pcr_Failed());
    }
}

// Many keywords are the beginning of a longer one, such as dtt1 and dtt1t or Zt and Ztherm. A
// plain substring search would switch on parameters the user never named.
TEST(VaryFixLines, KeywordsAreWholeWords)
{
    struct Case {
        std::string line, keyword;
        bool found;
    };
    // Blanks, tabs and commas end a word; letters, digits and underscores continue it, and case
    // counts. In "VARY dtt1t dtt1" the first hit is only part of a word, so the search must go on
    // to the second. "back_" isn't found in "back_12", where Keyword_Count is the function to use.
    const Case cases[] = {
        {"VARY dtt1t", "dtt1", false},  {"VARY dtt1t dtt1", "dtt1", true}, {"VARY dtt1", "dtt1t", false},
        {"VARY zero,sycos", "sycos", true}, {"VARY\tratio", "ratio", true},  {"VARY Zt", "Zt", true},
        {"VARY Ztherm", "Zt", false},   {"VARY ZERO", "zero", false},       {"VARY back_12", "back_", false},
        {"VARY add_back", "back", false}, {"FIX Microabs", "Microabs", true}, {"", "zero", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Has_Keyword(c.line, c.keyword), c.found) << c.line << " / " << c.keyword;
}

// Three outcomes are kept apart: no such keyword gives an empty result, a keyword without a whole
// number after it gives Bad_Count, and otherwise the number is returned. A caller can thus tell a
// mistyped count from an absent one.
TEST(VaryFixLines, CountsAfterKeywords)
{
    struct Case {
        std::string line;
        std::optional<int> count;
    };
    // A blank may stand before the number, so "back_ 4" gives 4. "back_2.5" is refused as a whole
    // and not cut to 2, and "add_back_5" doesn't count because the keyword starts inside another
    // word.
    const Case cases[] = {
        {"VARY back_12 zero", 12}, {"VARY zero back_3", 3}, {"VARY back_ 4", 4}, {"VARY add_back_5", std::nullopt},
        {"VARY zero", std::nullopt}, {"VARY back_x", Bad_Count}, {"VARY back_", Bad_Count}, {"VARY back_2.5", Bad_Count},
    };
    for (const Case& c : cases) EXPECT_EQ(Keyword_Count(c.line, "back_"), c.count) << c.line;
}

// Both functions go by the value of the number in the label, not by its characters. "C01" has the
// value 1 and "C12" doesn't, although a 1 follows the letter.
TEST(LabelDigits, SuffixIsOneAndHasNoDigit)
{
    struct Case {
        std::string label;
        bool suffix_one, no_digit;
    };
    // "O0" counts as having no digit, because a number of 0 is treated like no number; "O10" has
    // the value 10 and meets neither test. Trailing blanks are ignored, which matters for names
    // kept in fixed-width fields.
    const Case cases[] = {
        {"C1", true, false},   {"C12", false, false}, {"Fe1", true, false}, {"C", false, true},
        {"C01", true, false},  {"O10", false, false}, {"O0", false, true},  {"Fe1   ", true, false},
        {"Fe2", false, false}, {"", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Suffix_Is_One(c.label), c.suffix_one) << c.label;
        EXPECT_EQ(Has_No_Digit(c.label), c.no_digit) << c.label;
    }
}

// ---- Instrument lines ---------------------------------------------------------------------------

TEST(InstrumentLines, ConstantWavelengthRules)
{
    // The fields before the marker in each row are input and those after it are expected. A
    // negative ratio is stored as its absolute value plus a flag, and Iabscor is derived from muR,
    // its sign and Ilo.
    struct Case {
        std::string name;
        float ratio, wdt, mur, mur2;
        int ilo;
        int ratio_negative, iabscor;
        float weight, wdt_after, mur_after, mur2_after;
    };
    // Iabscor starts at 7 so that "unchanged" shows.
    const Case cases[] = {
        {"negative ratio", -0.5f, 8.0f, 0.3f, 0.0f, 0, /**/ 1, 2, 0.5f, 8.0f, 0.3f, 0.3f},
        {"ratio 1: second muR kept", 1.0f, 8.0f, 0.3f, 0.0f, 0, /**/ 0, 2, 1.0f, 8.0f, 0.3f, 0.0f},
        {"negative muR", 0.5f, 8.0f, -0.4f, 0.2f, 0, /**/ 0, 4, 0.5f, 8.0f, 0.4f, 0.2f},
        {"muR with Ilo 2", 0.5f, 8.0f, 0.4f, 0.0f, 2, /**/ 0, 1, 0.5f, 8.0f, 0.4f, 0.4f},
        {"tiny muR", 0.0f, 8.0f, 0.00005f, 0.0f, 2, /**/ 0, 7, 0.0f, 8.0f, 0.00005f, 0.0f},
    };
    Work_Dir dir("instrument_cw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::to_string writes six decimals, so the smallest value, 0.00005, still reaches the
        // reader as 0.000050 and isn't rounded to zero.
        const std::string line = " 1.54056 1.54439 " + std::to_string(c.ratio) + " 40.0 " + std::to_string(c.wdt) +
                                 " 0.8 " + std::to_string(c.mur) + " 30.0 0.5 " + std::to_string(c.mur2) + "\n";
        Job_Model& m = Fragment(line + "  10 0.1\n");
        // Ilo is an input to the choice of Iabscor and must be in place before the read.
        m.Patterns.Ilo(1) = c.ilo;
        m.Patterns.Iabscor(1) = 7;
        ASSERT_TRUE(Read_Instrument_Lines());
        const Pattern_Setup& p = m.Patterns;
        EXPECT_FLOAT_EQ(p.Lambda1(1), 1.54056f);
        EXPECT_FLOAT_EQ(p.Lambda2(1), 1.54439f);
        EXPECT_FLOAT_EQ(p.Lambda_Weight(1, 1), 1.0f);
        EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), c.weight);
        EXPECT_EQ(p.Ratio_Negative(1), c.ratio_negative);
        EXPECT_EQ(p.Iabscor(1), c.iabscor);
        EXPECT_FLOAT_EQ(p.Wdt(1), c.wdt_after);
        EXPECT_FLOAT_EQ(p.muR(1, 1), c.mur_after);
        EXPECT_FLOAT_EQ(p.muR(2, 1), c.mur2_after);
        EXPECT_FLOAT_EQ(p.Cthm(1), 0.8f);
        EXPECT_FLOAT_EQ(p.Rpolarz(1), 0.5f);
        EXPECT_FLOAT_EQ(p.AsyLim(1), 30.0f);
        EXPECT_EQ(Next_Line(), "10 0.1");  // no VARY or FIX line: left for the next reader
    }
}

// The ratio is kept as a refinable parameter in slot 13 of the pattern. Naming it on the VARY line
// gives it the code 1, and its value is the absolute one, so -0.48 is stored as 0.48.
TEST(InstrumentLines, VaryRatioRefinesTheSecondWavelengthRatio)
{
    Work_Dir dir("instrument_ratio");
    Job_Model& m = Fragment(" 1.54056 1.54439 -0.48 40.0 8.0 0.8 0.0 30.0 0.0 0.0\nVARY ratio zero\nFIX dtt1\n");
    ASSERT_TRUE(Read_Instrument_Lines());
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(13, 1), 0.48f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(13, 1), 1.0f);
    EXPECT_TRUE(m.Patterns.Has_Fix(1));
    EXPECT_EQ(m.Error.Line_Number, 3);
}

// These kinds of data have no wavelength, so their line holds just Bkpos, Wdt and Iabscor, and
// both wavelengths and the second weight are set to 1.
TEST(InstrumentLines, TimeOfFlightAndEnergyShortLine)
{
    struct Case {
        int uni, job, npr, prf;
        int npr_after, prf_after;
    };
    // With Uni 1, Npr 5 becomes 9 while 7, 10 and 13 stay. Prf becomes 3 for Npr 13 and for Job 3
    // or -3, even where it was already 2. The last row, with Uni 2, leaves both values alone.
    const Case cases[] = {
        {1, 1, 5, 0, 9, 0}, {1, 1, 10, 0, 10, 0}, {1, 1, 13, 1, 13, 3}, {1, 3, 7, 0, 7, 3},
        {1, -3, 9, 2, 9, 3}, {2, 1, 5, 1, 5, 1},
    };
    Work_Dir dir("instrument_tof");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npr);
        Job_Model& m = Fragment("! Bkpos Wdt Iabscor\n 5000.0 2.0 3\nVARY dtt1\n");
        Pattern_Setup& p = m.Patterns;
        p.Uni(1) = c.uni;
        p.Job(1) = c.job;
        p.Npr(1) = c.npr;
        p.Prf(1) = c.prf;
        ASSERT_TRUE(Read_Instrument_Lines());
        EXPECT_FLOAT_EQ(p.Bkpos(1), 5000.0f);
        EXPECT_FLOAT_EQ(p.Wdt(1), 2.0f);  // no 3.0 floor for the short line
        EXPECT_EQ(p.Iabscor(1), 3);
        EXPECT_FLOAT_EQ(p.Lambda1(1), 1.0f);
        EXPECT_FLOAT_EQ(p.Lambda2(1), 1.0f);
        EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 1.0f);
        EXPECT_EQ(p.Npr(1), c.npr_after);
        EXPECT_EQ(p.Prf(1), c.prf_after);
        EXPECT_TRUE(p.Has_Vary(1));
    }
}

TEST(InstrumentLines, SingleCrystalJobsHaveNone)
{
    Work_Dir dir("instrument_none");
    Job_Model& m = Fragment("  10 0.1\n");
    m.Flags.Cry = 1;
    // A leftover weight on pattern 5 of a one-pattern job shows that the weights are reset across
    // the pattern table, to 1 for the first wavelength and 0 for the second, even though no line
    // is read.
    m.Patterns.Lambda_Weight(2, 5) = 0.5f;
    ASSERT_TRUE(Read_Instrument_Lines());
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Weight(1, 5), 1.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Weight(2, 5), 0.0f);
    EXPECT_EQ(Next_Line(), "10 0.1");
}

// ---- Refinement control and range -------------------------------------------------------------

TEST(RangeLines, SingleAndMultiPatternLayouts)
{
    Work_Dir dir("range_lines");
    {
        // In the single layout the cycle control and the range share one line: NCY, Eps, four
        // relaxation values, then Thmin, Step, Thmax, PSD and Sent0.
        Job_Model& m = Fragment("!NCY Eps ...\n 0 0.0 0.5 0.6 0.7 0.8 10.0 0.02 110.0 1.5 2.5\n");
        ASSERT_TRUE(Read_Range_Lines());
        EXPECT_EQ(m.Flags.NCY, 1);           // below 2: 1
        EXPECT_FLOAT_EQ(m.Flags.Eps, 0.01f);  // below 0.001: 0.01
        EXPECT_FLOAT_EQ(m.Flags.R_at, 0.5f);
        EXPECT_FLOAT_EQ(m.Flags.R_gl, 0.8f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 10.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(1), 0.02f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 110.0f);
        EXPECT_FLOAT_EQ(m.Patterns.PSD(1), 1.5f);
        EXPECT_FLOAT_EQ(m.Patterns.Sent0(1), 2.5f);
    }
    {
        // Pattern 2 holds integrated intensities: no range line; pattern 3 has a resolution
        // file whose range values the line can only raise.
        Job_Model& m = Fragment(" 5 0.2 1 1 1 1\n 10.0 0.02 110.0 0 0\n! pattern 3\n 5.0 0.05 120.0 0 0\n", false);
        m.Flags.N_Patterns = 3;
        m.Patterns.Int(2) = true;
        m.Patterns.Res(3) = 1;
        // Each range value becomes the larger of the two sources: 8.0 against 5.0 stays 8.0, step
        // 0.01 against 0.05 becomes 0.05, and 100.0 against 120.0 becomes 120.0.
        m.Patterns.Thmin(3) = 8.0f;
        m.Patterns.Step(3) = 0.01f;
        m.Patterns.Thmax(3) = 100.0f;
        ASSERT_TRUE(Read_Range_Lines());
        EXPECT_EQ(m.Flags.NCY, 5);
        EXPECT_FLOAT_EQ(m.Flags.Eps, 0.2f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 110.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(3), 8.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(3), 0.05f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(3), 120.0f);
        // One control line, the range of pattern 1, a comment and the range of pattern 3 make
        // four. A line wrongly taken for pattern 2 would shift the count.
        EXPECT_EQ(m.Error.Line_Number, 4);
    }
    {
        Job_Model& m = Fragment(" 3 0.2 1 1 1 1 0.05 0.01 1.0 0 0\n");
        m.Patterns.Uni(1) = 10;  // Laue: the range values of this line are dropped
        m.Patterns.Thmax(1) = 0.7f;
        ASSERT_TRUE(Read_Range_Lines());
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 0.7f);
    }
}

// ---- Background points and excluded regions -----------------------------------------------------

TEST(BackgroundPoints, PointsRegionsAndSwitches)
{
    // Points, regions and the VARY and FIX switches are tested together because the codes depend
    // on all of them: regions follow the points in the text, so which points are refined is known
    // only once both are read.
    struct Case {
        std::string name;
        int nba, sign;
        std::string vary, fix;
        int points;
        bool refined;
        std::vector<float> codes;  // of points 1..3
    };
    const std::string points = "!2Theta/TOF/E(Kev)   Background  for Pattern#  1\n"
                               "   3.0  100.0  0.0\n  20.0  110.0  0.0\n  40.0  120.0  0.3\n";
    // VARY backgd gives code 1 to the point at 20.0. The point at 3.0 lies in the excluded region
    // 0.0 to 5.0 and stays at 0, and the 0.3 at 40.0 was written by the user and is kept. FIX
    // backgd wins over VARY and clears even that 0.3.
    const Case cases[] = {
        {"points as read", 3, 1, "", "", 3, false, {0.0f, 0.0f, 0.3f}},
        {"backgd outside the regions", 3, 1, "VARY backgd", "", 3, true, {0.0f, 1.0f, 0.3f}},
        {"backgd fixed", 3, 1, "VARY backgd", "FIX backgd", 3, false, {0.0f, 0.0f, 0.0f}},
        {"Nba -6 has points", 6, -1, "", "", 6, false, {0.0f, 0.0f, 0.3f}},
    };
    Work_Dir dir("background_points");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = points;
        // Rows for the case with six points, at 44.0, 45.0 and 46.0; without them the reader would
        // take the region lines for points.
        for (int k = 4; k <= c.nba; ++k) text += "  " + std::to_string(40 + k) + ".0 130.0 0.0\n";
        text += "! Excluded regions (LowT  HighT) for Pattern#  1\n  0.0 5.0\n  100.0 180.0\n";
        Job_Model& m = Fragment(text + "  next\n");
        Pattern_Setup& p = m.Patterns;
        p.Nba(1) = c.nba;
        p.Bkg_Sign(1) = c.sign;
        p.Nex(1) = 2;
        // The VARY and FIX lines are put straight into the model, where Read_Vary_Fix_Lines would
        // have left them, because this reader takes them from there.
        p.Has_Vary(1) = !c.vary.empty();
        p.Vary_Line(1) = c.vary;
        p.Has_Fix(1) = !c.fix.empty();
        p.Fix_Line(1) = c.fix;
        ASSERT_TRUE(Read_Background_Points());
        EXPECT_FLOAT_EQ(p.Bkg_Pos(2, 1), 20.0f);
        EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(15, 1), 110.0f);
        // Point w has its value and its code in slot 13 + w of the pattern parameters, so point 2
        // is in slot 15.
        for (int w = 1; w <= 3; ++w) EXPECT_FLOAT_EQ(m.Globals.Pattern_Par_Code(13 + w, 1), c.codes[w - 1]) << w;
        // The code 0.3 in "points as read" doesn't make the background a refined one; a code has
        // to be above 0.5 for that.
        EXPECT_EQ(bool(p.Bkg_Refined(1)), c.refined);
        EXPECT_FLOAT_EQ(p.Excl_High(2, 1), 180.0f);
        EXPECT_EQ(Next_Line(), "next");
    }
}

// These values of Nba choose another kind of background or none, so no point lines may be taken
// from the text. Sign and count are set separately, as Read_Pattern_Files leaves them: the first
// row is Nba -5.
TEST(BackgroundPoints, KindsWithoutPoints)
{
    struct Case {
        int nba, sign;
    };
    const Case cases[] = {{5, -1}, {1, 1}, {1, -1}, {0, 1}, {2, -1}};
    Work_Dir dir("background_kinds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nba * c.sign);
        Job_Model& m = Fragment("  next\n");
        m.Patterns.Nba(1) = c.nba;
        m.Patterns.Bkg_Sign(1) = c.sign;
        ASSERT_TRUE(Read_Background_Points());
        EXPECT_EQ(Next_Line(), "next");
    }
}

TEST(BackgroundPoints, BackgroundOriginAndCodeThatRefines)
{
    Work_Dir dir("background_origin");
    Job_Model& m = Fragment(" 50.0 10.0 0.6\n  next\n");
    Pattern_Setup& p = m.Patterns;
    p.Bkpos(1) = 0.0f;
    p.Thmin(1) = 10.0f;
    p.Thmax(1) = 110.0f;
    p.Nba(1) = 2;
    p.Bkg_Sign(1) = 1;
    // The first point is complete and the second is not, so what the reader stored before it
    // failed can be seen in the checks that follow.
    ASSERT_FALSE(Read_Background_Points());  // two points, one line: the end of the file
    EXPECT_FLOAT_EQ(p.Bkpos(1), 50.0f);
    EXPECT_TRUE(p.Bkg_Refined(1));  // a code above 0.5
    EXPECT_EQ(m.Error.Read_Error_Code, 7);  // "next" is no real
}

// ---- Additional scattering factors ----------------------------------------------------------------

TEST(ScatteringFactors, TableCoefficientsAndNames)
{
    Work_Dir dir("scattering");
    // Type 1 is followed by a table of x and value rows that the -100.0 row closes, while types 0
    // and 2 take just their own line. The reader must know the type before it can tell where the
    // next entry begins.
    const std::string text = "! Additional scattering factors for Pattern#  1\n"
                             "  FE3+  0.1  0.2  1\n"
                             "   0.0  26.0\n   0.1  25.0\n   0.2  23.5\n  -100.0  0.0\n"
                             "  Ox  0.0  0.0  0\n"
                             "  MN  0.0  0.0  2\n"
                             "  next\n";
    Job_Model& m = Fragment(text);
    Pattern_Setup& p = m.Patterns;
    // The minus sign selects tables for the type 1 entries, and the absolute value says that three
    // entries follow.
    p.Nsc(1) = -3;
    p.Job(1) = 0;
    ASSERT_TRUE(Read_Scattering_Factors());
    EXPECT_EQ(p.Scat_Name(1, 1).trimmed(), "FE3+");  // type 1: the name as written
    EXPECT_FLOAT_EQ(p.Scat_Value(2, 1, 1), 0.2f);
    EXPECT_EQ(p.Scat_Type(1, 1), 1);
    EXPECT_EQ(p.Scat_Count(1, 1), 3);  // the end mark is kept but not counted
    EXPECT_FLOAT_EQ(p.Scat_X(4, 1, 1), -100.0f);
    EXPECT_FLOAT_EQ(p.Scat_Coef(3, 1, 1), 23.5f);
    EXPECT_EQ(p.Scat_Name(2, 1).trimmed(), "ox");  // X-rays, type 0: lower case
    EXPECT_EQ(p.Scat_Name(3, 1).trimmed(), "MN");
    EXPECT_EQ(Next_Line(), "next");

    // Coefficient lines: those with a zero third value give the extra pairs.
    Job_Model& n = Fragment("  Ni  0.0  0.0  1\n 1 2 0\n 3 4 0\n 12.8 3.0 7.2 0.3 4.4 12.0 1.8 60.0 1.1\n  next\n");
    n.Patterns.Nsc(1) = 1;
    n.Patterns.Job(1) = 1;
    ASSERT_TRUE(Read_Scattering_Factors());
    EXPECT_EQ(n.Patterns.Scat_Name(1, 1).trimmed(), "Ni");
    EXPECT_FLOAT_EQ(n.Patterns.Scat_Extra_X(2, 1), 3.0f);
    EXPECT_FLOAT_EQ(n.Patterns.Scat_Extra_Y(2, 1), 4.0f);
    EXPECT_FLOAT_EQ(n.Patterns.Scat_Coef(9, 1, 1), 1.1f);
    EXPECT_EQ(Next_Line(), "next");
}

// The two forms end differently at 60 rows: a table stops quietly after 59 and leaves the rest
// unread, while a 60th extra pair is an error.
TEST(ScatteringFactors, TableLimits)
{
    Work_Dir dir("scattering_limits");
    std::string rows;
    for (int k = 1; k <= 70; ++k) rows += " " + std::to_string(k) + " 0\n";
    {
        // A table without an end mark keeps 59 rows.
        Job_Model& m = Fragment("  Fe  0.0  0.0  1\n" + rows);
        m.Patterns.Nsc(1) = -1;
        ASSERT_TRUE(Read_Scattering_Factors());
        EXPECT_EQ(m.Patterns.Scat_Count(1, 1), 59);
        // Row 60 wasn't used up, so it's what the next reader would meet.
        EXPECT_EQ(Next_Line(), "60 0");
    }
    {
        // Extra pairs of coefficient lines: x, y and a zero third value.
        std::string pairs;
        for (int k = 1; k <= 70; ++k) pairs += " " + std::to_string(k) + " 0 0\n";
        Job_Model& m = Fragment("  Fe  0.0  0.0  1\n" + pairs);
        m.Patterns.Nsc(1) = 1;
        EXPECT_FALSE(Read_Scattering_Factors());
        EXPECT_EQ(Error_Lines(), std::vector<std::string>{" Too many scattering factor entries"});
        EXPECT_EQ(m.Error.Line_Number, 61);  // the 60th pair
    }
}

// ---- Plot line ------------------------------------------------------------------------------------

TEST(PlotLine, RangeAndPatternToPlot)
{
    struct Case {
        std::string name, tail;
        int patterns, cry;
        int plot;
        float low, high;
    };
    // The range on the line goes to the pattern it names: with pattern 2, pattern 1 keeps its own
    // 10.0 to 110.0. Pattern 3 of 2 falls back to pattern 1, and the 15.0 to 90.0 is then dropped
    // and not given to it.
    const Case cases[] = {
        {"no plot line", "! end\n", 1, 0, 1, 10.0f, 110.0f},
        {"plot line", "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n  15.0  90.0  1\n", 1, 0, 1, 15.0f, 90.0f},
        {"second pattern", "! Pattern to plot\n  15.0  90.0  2\n", 2, 0, 2, 10.0f, 110.0f},
        {"pattern out of range", "! Pattern to plot\n  15.0  90.0  3\n", 2, 0, 1, 10.0f, 110.0f},
    };
    Work_Dir dir("plot_line");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbers in front stand for lines the reader has to pass over while it searches for
        // the comment that announces the plot line.
        Job_Model& m = Fragment("  0.1 0.2 0.3\n" + c.tail);
        m.Flags.N_Patterns = c.patterns;
        m.Flags.Cry = c.cry;
        m.Patterns.Thmin(1) = 10.0f;
        m.Patterns.Thmax(1) = 110.0f;
        // Pattern 2 already lists something, so its 1 must survive when it's the pattern to plot;
        // the 0 of pattern 1 becomes 4.
        m.Patterns.Ls2(2) = 1;
        Read_Plot_Line();
        EXPECT_EQ(m.Flags.Pattern_To_Plot, c.plot);
        EXPECT_FLOAT_EQ(m.Patterns.Plot_Min(1), c.low);
        EXPECT_FLOAT_EQ(m.Patterns.Plot_Max(1), c.high);
        if (c.plot == 2) {
            EXPECT_FLOAT_EQ(m.Patterns.Plot_Min(2), 15.0f);
        }
        EXPECT_EQ(m.Patterns.Ls2(c.plot), c.plot == 1 ? 4 : 1);  // a plot pattern listing nothing lists 4
        EXPECT_FALSE(Pcr_Failed());
    }
}

// A value outside the range the guide gives is refused with the line, the value as written and
// the range (a peak window below 3 widths was once raised to 3, a count of cycles below 0 run as
// 1 and Thmin above Thmax left to the data file to refuse).
TEST(RangeRefusals, ValuesOutsideTheGuidesRanges)
{
    // Each row goes to one of two readers, chosen by the instrument flag, in either layout. The
    // expected line is 2 because of the comment line put in front, or 3 when a range line of the
    // multi-pattern layout is at fault.
    struct Case {
        std::string name, text;
        bool instrument, single;
        int line;
        std::string said;
    };
    // The first four values are valid and shared, so a row starts with the Wdt it wants to test.
    const std::string cw = " 1.54056 1.54439 0.5 40.0 ";
    const Case cases[] = {
        {"Wdt 1", cw + "1 0.8 0 30.0 0.5 0\n", true, true, 2, ": Wdt 1 is outside its range: 3 or more"},
        {"Wdt 2.99", cw + "2.99 0.8 0 30.0 0.5 0\n", true, true, 2, ": Wdt 2.99 is outside its range: 3 or more"},
        {"Cthm 5", cw + "8 5 0 30.0 0.5 0\n", true, true, 2, ": Cthm 5 is outside its range: 0 to 1"},
        {"Cthm -0.1", cw + "8 -0.1 0 30.0 0.5 0\n", true, true, 2, ": Cthm -0.1 is outside its range: 0 to 1"},
        {"Ratio 1.5", " 1.54056 1.54439 1.5 40.0 8 0.8 0 30.0 0.5 0\n", true, true, 2,
         ": Ratio 1.5 is outside its range: 0 to 1"},
        {"Ratio -1.2", " 1.54056 1.54439 -1.2 40.0 8 0.8 0 30.0 0.5 0\n", true, true, 2,
         ": Ratio -1.2 is outside its range: 0 to 1"},
        {"NCY -5", " -5 0.1 1 1 1 1 10.0 0.02 110.0 0 0\n", false, true, 2, ": NCY -5 is outside its range: 0 to 999"},
        {"NCY -5, multi-pattern layout", " -5 0.1 1 1 1 1\n 10.0 0.02 110.0 0 0\n", false, false, 2,
         ": NCY -5 is outside its range: 0 to 999"},
        // The refined control file writes NCY in three digits: 1000 would come back as "***".
        {"NCY 1000", "1000 0.1 1 1 1 1 10.0 0.02 110.0 0 0\n", false, true, 2,
         ": NCY 1000 is outside its range: 0 to 999 cycles (0 and 1 run one; the refined control file holds three digits)"},
        {"NCY 12345, multi-pattern layout", " 12345 0.1 1 1 1 1\n 10.0 0.02 110.0 0 0\n", false, false, 2,
         ": NCY 12345 is outside its range: 0 to 999"},
        {"Thmin above Thmax", " 5 0.1 1 1 1 1 120.0 0.02 110.0 0 0\n", false, true, 2,
         ": Thmin 120.0 is outside its range: below Thmax, 110.0"},
        {"Thmin above Thmax, multi-pattern layout", " 5 0.1 1 1 1 1\n 120.0 0.02 110.0 0 0\n", false, false, 3,
         ": Thmin 120.0 is outside its range: below Thmax, 110.0"},
    };
    Work_Dir dir("range_refusals");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Fragment("! values\n" + c.text + "  10 0.1\n", c.single);
        EXPECT_FALSE(c.instrument ? Read_Instrument_Lines() : Read_Range_Lines());
        // The assertion must stop the test here: the next statement takes the first message, which
        // an empty list doesn't have.
        ASSERT_FALSE(Error_Lines().empty());
        const std::string first = Error_Lines()[0];
        // The refusal is looked for inside the message, so a row may give just the start of the
        // range text, as the shorter NCY rows do.
        EXPECT_NE(first.find("line " + std::to_string(c.line) + c.said), std::string::npos) << first;
        EXPECT_NE(first.find("<file>"), std::string::npos) << first;
        (void)m;
    }
    // The edges hold.
    for (const std::string& text : {cw + "3 0 0 30.0 0.5 0\n", cw + "3 1 0 30.0 0.5 0\n",
                                    std::string(" 1.54056 1.54439 1 40.0 8 0.8 0 30.0 0.5 0\n"),
                                    std::string(" 1.54056 1.54439 0 40.0 8 0.8 0 30.0 0.5 0\n")}) {
        // Wdt 3, Cthm 0 and 1, and Ratio 0 and 1 are the limits themselves and have to be
        // accepted.
        Fragment("! values\n" + text + "  10 0.1\n");
        EXPECT_TRUE(Read_Instrument_Lines()) << text;
    }
    // Two limits in one line: NCY 0, which is run as one cycle, and a Thmin equal to Thmax, which
    // isn't refused.
    Fragment(" 0 0.1 1 1 1 1 110.0 0.02 110.0 0 0\n");
    EXPECT_TRUE(Read_Range_Lines());
    Fragment("999 0.1 1 1 1 1 10.0 0.02 110.0 0 0\n");
    EXPECT_TRUE(Read_Range_Lines());
    EXPECT_EQ(Job().Flags.NCY, 999);
}

// A plot line of numbers that do not read is refused with its line: no default in its place.
TEST(PlotLine, AWordOrANumberNotHeldIsRefused)
{
    Work_Dir dir("plot_line_refused");
    // A word, a number too large for single precision, an integer one above the 32-bit maximum of
    // 2147483647, and a NaN, which does read as a floating-point value but can't limit a range.
    for (const char* line : {"  15.0  x  1", "  15.0  1e308  1", "  15.0  90.0  2147483648", "  NaN  90.0  1"}) {
        SCOPED_TRACE(line);
        Job_Model& m = Fragment(std::string("  0.1 0.2 0.3\n! Pattern to plot\n") + line + "\n");
        m.Patterns.Thmin(1) = 10.0f;
        m.Patterns.Thmax(1) = 110.0f;
        EXPECT_FALSE(Read_Plot_Line());
        EXPECT_TRUE(Pcr_Failed());
        // It's enough that one of the messages mentions a line; the wording and the number are
        // left open.
        bool names_line = false;
        for (const std::string& l : Error_Lines()) names_line = names_line || l.find("line") != std::string::npos;
        EXPECT_TRUE(names_line);
    }
}

// The default for a single-crystal phase doesn't depend on a plot line being present: the text is
// empty, and Irf still becomes 4.
TEST(PlotLine, SingleCrystalPhaseDefaultsToIntegratedIntensities)
{
    Work_Dir dir("plot_xtal");
    Job_Model& m = Fragment("");
    m.Flags.Cry = 1;
    Read_Plot_Line();
    EXPECT_EQ(m.Phases.Irf(1, 1), 4);
}

}  // namespace
