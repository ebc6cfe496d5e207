// Pattern global parameters and background lines, and the limit, search, single-crystal and
// linear-restraint lines after the phases, read on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/capture.h"
#include "engine/pcr_test_file.h"
#include "refinement/engine/control_file/pattern_globals.h"
#include "refinement/engine/job/job_arrays.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;

std::string Check_Line(int line)
{
    return " => Please check your input file at line: " + halvane::io::Format("(i6)", {line}) + " !";
}

// A one-pattern powder job whose job arrays are allocated, unit 1 on text.
Job_Model& Globals_Fragment(const std::string& text)
{
    // The pattern count must be in the model before the arrays are allocated. Tests that need
    // other settings make them on the returned model, before they call the reader.
    Job_Model& m = Open_Pcr(text);
    m.Flags.N_Patterns = 1;
    m.Flags.Single_Pattern_Layout = true;
    Allocate_Job_Arrays();
    return m;
}

// An empty string stands for a keyword line that is not in the control file, so its flag is false.
// Call this after Globals_Fragment, on the model it returned, and before Read_Global_Lines, which
// applies the keywords.
void Set_Vary_Fix(Job_Model& m, const std::string& vary, const std::string& fix)
{
    m.Patterns.Has_Vary(1) = !vary.empty();
    m.Patterns.Vary_Line(1) = vary;
    m.Patterns.Has_Fix(1) = !fix.empty();
    m.Patterns.Fix_Line(1) = fix;
}

// Value and Code look up pattern 1 in the current job at each call, so after another fragment is
// opened they read from the new model.
float Value(int s) { return Job().Globals.Pattern_Par(s, 1); }
float Code(int s) { return Job().Globals.Pattern_Par_Code(s, 1); }

// The shortest background block: six values, then their six codes. The values go to slots 14 to
// 19, so slot 14 holds 1 and slot 19 holds 6, which tests use to see that the reader reached the
// block in step.
const std::string Polynomial = "  1 2 3 4 5 6\n  0 0 0 0 0 0\n";

// The line offers 12 refined parameters in all cases. The count is kept for jobs 0, 1 and 4 and
// for their negatives, and becomes 0 for jobs 2, -2 and 3 and for Cry 4.
TEST(PatternGlobals, RefinedParameterCountByJobAndKind)
{
    struct Case {
        int job, cry, count;
    };
    // The last row keeps job 0, which alone would give 12, so the 0 there is due to Cry 4.
    const Case cases[] = {{0, 0, 12}, {1, 0, 12}, {-1, 0, 12}, {4, 0, 12}, {-4, 0, 12},
                          {3, 0, 0},  {-2, 0, 0}, {2, 0, 0},   {0, 4, 0}};
    Work_Dir dir("globals_count");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        Job_Model& m = Globals_Fragment("  12   !Number of refined parameters\n");
        m.Patterns.Job(1) = c.job;
        m.Patterns.Int(1) = true;  // no global line
        m.Flags.Cry = c.cry;
        m.Flags.Nre = 3;
        EXPECT_TRUE(Read_Global_Lines());
        EXPECT_EQ(m.Flags.N_Refined_Params, c.count);
        // Cry 4 also drops the number of limit lines. The other rows must leave it at 3.
        EXPECT_EQ(m.Flags.Nre, c.cry == 4 ? 0 : 3);
    }
}

TEST(PatternGlobals, GlobalLineAndItsSwitches)
{
    // The expected codes are those of slots 1 to 3. The name zero reaches slot 1, sycos and dtt1
    // both reach slot 2, and sysin and dtt2 both reach slot 3. VARY turns a 0 into 1 but leaves a
    // code that is already set, so 31.0 stays. FIX is applied after VARY and clears even the 31.0,
    // as the last row shows.
    struct Case {
        std::string vary, fix;
        float code1, code2, code3;
    };
    // The line gives codes 0, 0 and 31.0.
    const Case cases[] = {
        {"", "", 0.0f, 0.0f, 31.0f},
        {"VARY zero sycos sysin", "", 1.0f, 1.0f, 31.0f},
        {"VARY dtt1 dtt2", "", 0.0f, 1.0f, 31.0f},
        {"VARY dtt1t", "", 0.0f, 0.0f, 31.0f},  // a whole word only
        {"VARY zero dtt1", "FIX zero sycos dtt2", 0.0f, 0.0f, 0.0f},
    };
    Work_Dir dir("globals_line");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vary + " / " + c.fix);
        // Values and codes alternate on the global line: -0.02 with 0.0, 0.1 with 0.0, 0.2 with
        // 31.0 and 1.5 with 0.0. The first three pairs go to slots 1 to 3 and the fourth to slot
        // 9. The closing whole number is 0, so the background block follows directly.
        Job_Model& m = Globals_Fragment(" 0\n! Zero ...\n -0.02 0.0 0.1 0.0 0.2 31.0 1.5 0.0 0\n" + Polynomial);
        Set_Vary_Fix(m, c.vary, c.fix);
        ASSERT_TRUE(Read_Global_Lines());
        EXPECT_FLOAT_EQ(Value(1), -0.02f);
        EXPECT_FLOAT_EQ(Value(3), 0.2f);
        EXPECT_FLOAT_EQ(Value(9), 1.5f);
        EXPECT_FLOAT_EQ(Code(1), c.code1);
        EXPECT_FLOAT_EQ(Code(2), c.code2);
        EXPECT_FLOAT_EQ(Code(3), c.code3);
        EXPECT_FLOAT_EQ(Value(19), 6.0f);
    }
}

TEST(PatternGlobals, TimeOfFlightBankAngleAndEnergyConstant)
{
    // The last three fields are what the reader derives: the bank angle in degrees, slot 2, and
    // slot 9, which ends up as 2 sin(theta) whichever way the angle was written.
    struct Case {
        std::string name;
        int uni;
        std::string line;
        float two_theta, slot2, slot9;
    };
    // 90 degrees gives 2 sin(45) = 1.4142, and writing 1.4142135 leads back to 90 degrees. In the
    // third row 0.5 means sin(theta) = 0.25, so theta is 14.4775 degrees and the bank angle is
    // twice that. Its line gives 0 for slot 2, which is then calculated.
    const Case cases[] = {
        {"bank angle in degrees", 1, " 0 0 7000 0 -2 0 90.0 11.0 0", 90.0f, 7000.0f, 2.0f * std::sin(45.0f * 3.14159265f / 180)},
        {"bank angle as 2 sin theta", 1, " 0 0 7000 0 -2 0 1.4142135 0 0", 90.0f, 7000.0f, 1.4142135f},
        {"energy constant", 2, " 0 0 0 0 0 0 0.5 0 0", 2.0f * 14.4775122f, 24.796838f, 0.5f},
    };
    Work_Dir dir("globals_tof");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Globals_Fragment(" 0\n" + c.line + "\n" + Polynomial);
        m.Patterns.Uni(1) = c.uni;
        ASSERT_TRUE(Read_Global_Lines());
        // The angle goes through single-precision trigonometry, so it is compared within a
        // tolerance and not exactly.
        EXPECT_NEAR(m.Patterns.TwoTheta_Bank(1), c.two_theta, 2e-4);
        EXPECT_NEAR(Value(9), c.slot9, 1e-6);
        // The first row gives this parameter the code 11.0. The code must still come out as 0, so
        // the bank angle is not refined.
        EXPECT_FLOAT_EQ(Code(9), 0.0f);
        EXPECT_FLOAT_EQ(Value(2), c.slot2);
        // The totals start out equal to the values just read, in slots 2 and 3.
        EXPECT_FLOAT_EQ(m.Patterns.Dtt1_Total(1), c.slot2);
        EXPECT_FLOAT_EQ(m.Patterns.Dtt2_Total(1), Value(3));
    }
}

TEST(PatternGlobals, TimeOfFlightCrossoverAndMicroabsorption)
{
    Work_Dir dir("globals_cross");
    // The closing 1 on the global line goes with two further groups before the background. The
    // first has its five values on one line and their codes on the next, for slots 4 to 8. The
    // second has values and codes in turn on one line, for slots 10 to 12.
    const std::string text = " 0\n 0 0 7000 0 -2 0 90.0 0 1\n"
                             "!   Zerot/Code    Dtt1t/Code    Dtt2t/Code    x-cross/Code   Width/Code\n"
                             "  1.0 7100.0 -1.5 0.3 2.0\n  0 0 41 0 0\n"
                             "!   P0    Cod_P0    Cp   Cod_Cp     Tau  Cod_Tau\n"
                             "  0.1 0.0 0.2 51.0 0.3 0.0\n" + Polynomial;
    Job_Model& m = Globals_Fragment(text);
    m.Patterns.Uni(1) = 1;
    m.Patterns.Npr(1) = 10;
    // The keywords meet in three ways here: dtt1t is in both lines, Zt and xcross are in VARY
    // alone, and P0 and Tau are varied by name while FIX Microabs covers their whole group.
    Set_Vary_Fix(m, "VARY Zt dtt1t xcross P0 Tau", "FIX dtt1t Microabs");
    ASSERT_TRUE(Read_Global_Lines());
    EXPECT_FLOAT_EQ(Value(5), 7100.0f);
    EXPECT_FLOAT_EQ(Code(4), 1.0f);
    EXPECT_FLOAT_EQ(Code(5), 0.0f);  // FIX wins
    // Not named in either line, so the code read from the file stays.
    EXPECT_FLOAT_EQ(Code(6), 41.0f);
    EXPECT_FLOAT_EQ(Code(7), 1.0f);
    EXPECT_FLOAT_EQ(Code(8), 0.0f);
    // As with the first two constants, the totals of the second pair start from the values read,
    // here slots 5 and 6.
    EXPECT_FLOAT_EQ(m.Patterns.Dtt1t_Total(1), 7100.0f);
    EXPECT_FLOAT_EQ(m.Patterns.Dtt2t_Total(1), -1.5f);
    EXPECT_FLOAT_EQ(Value(11), 0.2f);
    // The group word clears slots 10 to 12 together: the two codes VARY had set to 1 and the 51.0
    // that came from the file.
    for (int s = 10; s <= 12; ++s) EXPECT_FLOAT_EQ(Code(s), 0.0f) << s;  // FIX Microabs
    // Slot 14 holding 1.0 shows that the background block was found right after the extra lines.
    EXPECT_FLOAT_EQ(Value(14), 1.0f);
}

TEST(PatternGlobals, BackgroundKinds)
{
    // The kind of background depends on nba together with the sign: 2 with +1 reads no line here,
    // while 2 with -1 reads one line with the window.
    struct Case {
        std::string name;
        int nba, sign;
        std::string lines;
        std::vector<int> slots;  // slots whose value is read
        std::string next;        // what the next reader gets
    };
    // One block of six values above 0 and their codes. A slot that received a value is therefore
    // above 0, which the loop over the slots relies on.
    const std::string b = "  1 2 3 4 5 6\n  0 0 0 0 0 0\n";
    // Blocks normally follow one another from slot 14 in steps of six. The Debye-like kind is
    // different: its second block starts at 26 and its third at 32. The last block of the cosine
    // and Chebychev kinds is optional, and a comment line in its place must be left for the next
    // reader.
    const Case cases[] = {
        {"polynomial", 0, 1, b, {14, 19}, "next"},
        {"Debye-like", 1, -1, b + b + "  0 2 0 4 0 6\n  0 0 0 0 0 0\n", {14, 26, 31, 33}, "next"},
        {"points", 2, 1, "", {}, "next"},
        {"Fourier window", 2, -1, "  40.0\n", {}, "next"},
        {"9th degree", 3, -1, b + b, {14, 20, 25}, "next"},
        {"Fourier cosine, three blocks", 4, -1, b + b + b, {14, 20, 26}, "next"},
        {"Fourier cosine, two blocks", 4, -1, b + b + "! comment for the next reader\n", {14, 20},
         "! comment for the next reader"},
        {"Chebychev, four blocks", 5, -1, b + b + b + b, {14, 20, 26, 32, 37}, "next"},
        {"Chebychev, three blocks", 5, -1, b + b + b + "!---\n", {14, 20, 26}, "!---"},
        {"points, negative 6", 6, -1, "", {}, "next"},
    };
    Work_Dir dir("globals_background");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The word next stands for whatever follows the background. Reading one line too many or
        // too few would change what Next_Line returns at the end of the case.
        Job_Model& m = Globals_Fragment(" 0\n 0 0 0 0 0 0 0 0 0\n" + c.lines + "  next\n");
        m.Patterns.Nba(1) = c.nba;
        m.Patterns.Bkg_Sign(1) = c.sign;
        ASSERT_TRUE(Read_Global_Lines());
        for (int s : c.slots) EXPECT_GT(Value(s), 0.0f) << s;
        if (c.name == "Debye-like") {
            EXPECT_FLOAT_EQ(Value(32), 1.0f);  // values below 1e-5 become 1
            // The third Debye-like block gives 0 2 0 4 0 6, so slot 33 keeps its 2 while the zero
            // before it was replaced.
            EXPECT_FLOAT_EQ(Value(33), 2.0f);
        }
        if (c.name == "Fourier window") {
            EXPECT_FLOAT_EQ(m.Patterns.Bkg_Window(1), 40.0f);
        }
        // The returned line has lost its leading blanks, which is why the expected text begins
        // directly with the word.
        EXPECT_EQ(Next_Line(), c.next);
    }
}

TEST(PatternGlobals, BackgroundFileScaleLine)
{
    Work_Dir dir("globals_bkg_file");
    Job_Model& m = Globals_Fragment(" 0\n 0 0 0 0 0 0 0 0 0\n  0.0 0.0 0.0 0.0\n  0 0 0 0\n  next\n");
    // With nba 1 the sign chooses between two layouts. Here +1 reads one line of four values and
    // one of their codes, where -1 would read the Debye-like blocks.
    m.Patterns.Nba(1) = 1;
    m.Patterns.Bkg_Sign(1) = 1;
    // A code left in slot 15 beforehand. The 0 in the code line has to overwrite it and not merely
    // leave the slot alone.
    m.Globals.Pattern_Par_Code(15, 1) = 5.0f;
    ASSERT_TRUE(Read_Global_Lines());
    EXPECT_FLOAT_EQ(Value(14), 1.0f);  // a zero scale becomes 1
    EXPECT_FLOAT_EQ(Code(15), 0.0f);
    EXPECT_EQ(Next_Line(), "next");
}

TEST(PatternGlobals, BackgroundCountSwitches)
{
    // The codes are listed from slot 14 to slot 26, one slot more than the twelve coefficients, to
    // show where the count stops.
    struct Case {
        std::string vary, fix;
        std::vector<float> codes;  // of slots 14..26
        std::string error;
    };
    // The codes as the fragment gives them, with 31 in slot 15. They are expected again when no
    // back_ word applies and when its count is refused, so a bad count must change nothing.
    const std::vector<float> read = {0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // back_12 covers slots 14 to 14 + 12 - 1 = 25 and leaves 26 at 0; the 31 stays because it was
    // already set. FIX back_3 then clears 14 to 16, including the 31. A count that is not a number
    // and one above 287 give the same message.
    const Case cases[] = {
        {"VARY back_12", "", {1, 31, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, ""},
        {"VARY back_12", "FIX back_3", {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, ""},
        {"VARY zero", "", read, ""},
        {"VARY back_x", "", read,
         " The count after back_ must be a number of background coefficients (0 to 287) -> Pattern#  1"},
        {"VARY back_300", "", read,
         " The count after back_ must be a number of background coefficients (0 to 287) -> Pattern#  1"},
    };
    Work_Dir dir("globals_back_count");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vary + " / " + c.fix);
        Job_Model& m = Globals_Fragment(" 0\n 0 0 0 0 0 0 0 0 0\n  1 1 1 1 1 1\n  0 31 0 0 0 0\n  1 1 1 1 1 1\n  0 0 0 0 0 0\n");
        // Kind 3 with sign -1 reads two blocks, which are the twelve coefficients that back_12
        // counts.
        m.Patterns.Nba(1) = 3;
        m.Patterns.Bkg_Sign(1) = -1;
        Set_Vary_Fix(m, c.vary, c.fix);
        EXPECT_EQ(Read_Global_Lines(), c.error.empty());
        for (int s = 14; s <= 26; ++s) EXPECT_FLOAT_EQ(Code(s), c.codes[s - 14]) << s;
        if (!c.error.empty()) {
            // The report repeats the keyword line as the user wrote it, after one blank.
            EXPECT_EQ(Error_Lines(), (std::vector<std::string>{c.error, " " + c.vary}));
        }
    }
}

TEST(PatternGlobals, BackgroundProfiles)
{
    Work_Dir dir("globals_profiles");
    // The closing 2 on the global line announces the additional background profiles. Their count
    // and coefficients come next, then the codes of those coefficients.
    const std::string head = " 0\n 0 0 0 0 0 0 0 0 2\n"
                             "! Number and coefficients of profiles contributing to background of Pattern#  1\n";
    {
        Job_Model& m = Globals_Fragment(head + "  2  0.5 0.7\n  0 41\n"
                                               "! Codes of files containing additional background profiles\n"
                                               "  bkgA bkgB\n" + Polynomial + "  next\n");
        // add_back covers the coefficients of both profiles, in slots 291 and 292. The first code
        // goes from 0 to 1 and the second keeps its 41.
        Set_Vary_Fix(m, "VARY add_back", "");
        ASSERT_TRUE(Read_Global_Lines());
        EXPECT_EQ(m.Patterns.N_Bkg_Profiles(1), 2);
        EXPECT_FLOAT_EQ(Value(292), 0.7f);
        EXPECT_FLOAT_EQ(Code(291), 1.0f);
        EXPECT_FLOAT_EQ(Code(292), 41.0f);
        EXPECT_EQ(m.Patterns.Bkg_Profile_File(2, 1).trimmed(), "bkgB");
        EXPECT_EQ(Next_Line(), "next");
    }
    {
        // No file codes: the background block follows at once.
        Job_Model& m = Globals_Fragment(head + "  1  0.5\n  0\n" + Polynomial + "  next\n");
        // A name left from before must be blanked when the control file gives none, or the old
        // file would stay attached to the new profile.
        m.Patterns.Bkg_Profile_File(1, 1) = "old";
        Set_Vary_Fix(m, "", "FIX add_back");
        ASSERT_TRUE(Read_Global_Lines());
        EXPECT_TRUE(m.Patterns.Bkg_Profile_File(1, 1).blank());
        // The background values are in their usual slots, so the reader did not take the block for
        // a line of file codes.
        EXPECT_FLOAT_EQ(Value(14), 1.0f);
        EXPECT_EQ(Next_Line(), "next");
    }
    {
        // A count of 11 profiles is refused with the reader's own error code and a single line
        // that names the pattern.
        Job_Model& m = Globals_Fragment(head + "  11  1 1 1 1 1 1 1 1 1 1\n");
        EXPECT_FALSE(Read_Global_Lines());
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        EXPECT_EQ(Error_Lines(), std::vector<std::string>{" Too many profiles contributing to background of pattern#   1"});
    }
}

TEST(PatternGlobals, GlobalLineErrorsNameTheLine)
{
    Work_Dir dir("globals_errors");
    const std::string text = " 0\n! Zero ...\n -0.02 0.0 0.1 0.0 0.2 31.0 1.5 0.0 1.5\n";
    Job_Model& m = Globals_Fragment(text);
    EXPECT_FALSE(Read_Global_Lines());
    EXPECT_EQ(m.Error.Read_Error_Code, 3);
    EXPECT_EQ(Error_Lines().back(), Check_Line(3));
}

// ---- After the phases ----------------------------------------------------------------------

TEST(LimitsAndSettings, AnnealingLimitsAndSettings)
{
    Work_Dir dir("settings_annealing");
    // Three limit lines, then the annealing settings, the cycle settings and the real/imaginary
    // switches, with a title before each group. Nre below must equal the number of limit lines,
    // since it tells the reader how many to take.
    const std::string text = "! Limits for selected parameters (+ steps & BoundCond for SA):\n"
                             "    4  0.0  1.0  -0.1  1  X_Fe1\n"
                             "    9  0.0  1.0   0.2  0  Y_Fe1\n"
                             "    7 -1.0  1.0   0.2  0  Biso_O2\n"
                             "!  T_ini    Anneal   Accept  NumTemps NumThCyc InitConf  Seed_Random\n"
                             "   8.0      0.9      -0.1   90   30   0   1234\n"
                             "! NCyclM   Nsolu Num_Ref Nscalef  NAlgor\n"
                             "   60   1   200   1   0\n"
                             "! ISwap     Var-Real/Imag\n"
                             "   0   2   9   9   9\n"
                             "! Coefficients for Real/Imag switch\n"
                             "   1   0   5   5   5   5   5   5   5   5   5   5\n"
                             "  next\n";
    Job_Model& m = Globals_Fragment(text);
    m.Flags.Cry = 3;
    m.Flags.Nre = 3;
    // Starts above the largest parameter in the limit lines, so the 9 expected after reading shows
    // that the count was lowered and not simply kept.
    m.Flags.N_Refined_Params = 12;
    m.Phases.Isy(1) = -2;
    ASSERT_TRUE(Read_Limits_And_Settings());
    const Refined_Parameters& r = m.Refined;
    EXPECT_EQ(m.Flags.N_Refined_Params, 9);  // the largest parameter of the limit lines
    // Two kinds of index are in use. ILI, DVX, VX and JPOUT go by the order of the limit lines, so
    // ILI(2) is 9, the parameter of the second line. NUMPAR, VLIM1 and NAMPAR go by parameter
    // number, so entry 7 belongs to the third line.
    EXPECT_EQ(r.ILI(2), 9);
    EXPECT_EQ(r.NUMPAR(7), 1);
    EXPECT_EQ(r.NUMPAR(5), 0);
    EXPECT_FLOAT_EQ(r.VLIM1(7), -1.0f);
    EXPECT_EQ(r.NAMPAR(7).trimmed(), "Biso_O2");
    EXPECT_FLOAT_EQ(r.DVX(1), 0.1f);  // a negative step is made positive ...
    EXPECT_FLOAT_EQ(r.VX(1), 1.0f);   // ... and marked
    EXPECT_FLOAT_EQ(r.VX(2), 0.0f);
    // The first limit line has 1 in its fifth column, the boundary condition.
    EXPECT_EQ(r.JPOUT(1), 1);
    const Search_Settings& s = m.Search;
    EXPECT_FLOAT_EQ(s.T_ini, 8.0f);
    // Accept is treated like the steps: the file gives -0.1, the size is stored, and the sign is
    // kept in a flag of its own.
    EXPECT_FLOAT_EQ(s.Accept, 0.1f);
    EXPECT_TRUE(s.Accept_Negative);
    EXPECT_EQ(s.NumTemps, 90);
    // The single seed on the line goes to the element at index 7.
    EXPECT_EQ(s.Seed_Random[7], 1234);
    // The number under NCyclM is stored in Nconfg, the same field the Monte Carlo line fills in
    // the next test.
    EXPECT_EQ(s.Nconfg, 60);
    EXPECT_EQ(s.Num_Ref, 200);
    EXPECT_EQ(s.Var_Real_Imag, 2);
    // The switch array counts from 0, unlike the tables with round brackets.
    EXPECT_EQ(s.Real_Imag_Switch[0], 1);
    EXPECT_EQ(s.Real_Imag_Switch[1], 0);
    EXPECT_EQ(s.Real_Imag_Switch[2], 0);  // only the first Var-Real/Imag are kept
    EXPECT_EQ(Next_Line(), "next");
}

TEST(LimitsAndSettings, MonteCarloAndSingleCrystalSettings)
{
    Work_Dir dir("settings_other");
    {
        Job_Model& m = Globals_Fragment("! Nconfg   Nsolu  Num_Ref  Nscalef\n  1000 3 150 1\n");
        m.Flags.Cry = 2;
        ASSERT_TRUE(Read_Limits_And_Settings());
        // Nre was not set, so there are no limit lines to take a largest parameter from.
        EXPECT_EQ(m.Flags.N_Refined_Params, 0);  // no limit lines
        EXPECT_EQ(m.Search.Nconfg, 1000);
        EXPECT_EQ(m.Search.Nscalef, 1);
    }
    // The grid-search title (Cry -2) reads the same line; more than ten kept solutions are cut
    // to ten with a warning.
    {
        Job_Model& m = Globals_Fragment("! Nconfg   Nsolu  Num_Ref  Nscalef\n  500 12 0 0\n");
        m.Flags.Cry = -2;
        // Has to be in place before the reader is called, as the warning goes to the console and
        // not into the error lines. Reading still succeeds.
        Console_Capture console;
        ASSERT_TRUE(Read_Limits_And_Settings());
        EXPECT_EQ(m.Search.Nconfg, 500);
        EXPECT_EQ(m.Search.Nsolu, 10);
        EXPECT_NE(console.text().find("Nsolu =    12 is above the    10 solutions that can be kept"), std::string::npos)
            << console.text();
    }
    {
        // The closing 1 on the first line announces the matrix. Its three rows follow under a
        // title of their own.
        Job_Model& m = Globals_Fragment("! Lambda   itypd    ipow    Polarp    Polarm  UB_mat\n"
                                        "  0.8 1 0 0.9 0.1 1\n! UB_matrix\n  0.1 0.2 0.3\n  0.4 0.5 0.6\n  0.7 0.8 0.9\n");
        m.Flags.Cry = 4;
        ASSERT_TRUE(Read_Limits_And_Settings());
        EXPECT_FLOAT_EQ(m.Xtal.Lambda, 0.8f);
        EXPECT_EQ(m.Xtal.itypd, 1);
        EXPECT_FLOAT_EQ(m.Xtal.Polarm, 0.1f);
        EXPECT_TRUE(m.Xtal.UB_Given);
        // The matrix is stored as it is written, row first: (2, 3) is the last number of the
        // second line and (3, 1) the first of the third. A transposed read would give 0.8 and 0.3.
        EXPECT_FLOAT_EQ(m.Xtal.UB_mat(2, 3), 0.6f);  // row 2, column 3
        EXPECT_FLOAT_EQ(m.Xtal.UB_mat(3, 1), 0.7f);
    }
}

TEST(LimitsAndSettings, CountsAndNumbersThatLeaveTheirTables)
{
    // The error text of the first two cases is left open at the equals sign and completed in the
    // loop, because the limit is known only once the model exists.
    struct Case {
        std::string name, text;
        int cry, nre;
        std::vector<std::string> error;
    };
    const Case cases[] = {
        {"parameter 0", "! limits\n  0 0.0 1.0 0.1 0 X\n", 0, 1,
         {" Parameter number of a limit line:     0  (1 to MaxPARAM =", Check_Line(2)}},
        {"parameter above MaxPARAM", "! limits\n  1 0.0 1.0 0.1 0 X\n  999999 0.0 1.0 0.1 0 Y\n", 0, 2,
         {" Parameter number of a limit line:999999  (1 to MaxPARAM =", Check_Line(3)}},
        {"13 switches", "  8 0.9 0.1 90 30 0 1\n  60 1 200 1 0\n  0 13\n", 3, 0,
         {" Number of real/imaginary switches (Var-Real/Imag):    13  (at most 12)", Check_Line(3)}},
    };
    Work_Dir dir("settings_counts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Globals_Fragment(c.text);
        m.Flags.Cry = c.cry;
        m.Flags.Nre = c.nre;
        m.Phases.Isy(1) = -2;
        EXPECT_FALSE(Read_Limits_And_Settings());
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        std::vector<std::string> error = c.error;
        // Completes the open message with the model's MaxPARAM in six columns, so the test does
        // not depend on the size chosen for the arrays. The case with 13 switches does not end in
        // an equals sign and is left alone.
        if (error[0].ends_with("=")) error[0] += halvane::io::Format("(i6)", {m.Dimensions.MaxPARAM}) + ")";
        EXPECT_EQ(Error_Lines(), error);
    }
}

TEST(LimitsAndSettings, LinearRestraints)
{
    Work_Dir dir("settings_restraints");
    // A head line gives the name, the number of coefficients, the value and the sigma. The next
    // line holds that many pairs, each a coefficient followed by its parameter number.
    const std::string text = "!  Set of  2 linear restraints:\n"
                             "!  Identifier, number of coeff., value, sigma / List of coeff & Parameters\n"
                             "  OCC_SUM  2  1.0  0.001\n  1.0 21 1.0 31\n"
                             "  ZERO     1  0.0  0.01\n  -1.0 5\n  next\n";
    Job_Model& m = Globals_Fragment(text);
    // The number of restraints is taken from here; the 2 in the title is part of a comment line.
    m.Flags.NLI = 2;
    ASSERT_TRUE(Read_Limits_And_Settings());
    const Job_Flags& f = m.Flags;
    EXPECT_EQ(f.Lres_Name(1).trimmed(), "OCC_SUM");
    EXPECT_EQ(f.Lres_Count(1), 2);
    EXPECT_FLOAT_EQ(f.Lres_Sigma(1), 0.001f);
    // The first index is the pair and the second the restraint: (2, 1) is the second pair of
    // OCC_SUM, coefficient 1.0 on parameter 31.
    EXPECT_EQ(f.Lres_Par(2, 1), 31);
    EXPECT_FLOAT_EQ(f.Lres_Coef(1, 2), -1.0f);
    EXPECT_EQ(f.Lres_Par(1, 2), 5);
    // ZERO has one pair, so its second place holds 0.
    EXPECT_EQ(f.Lres_Par(2, 2), 0);
    EXPECT_EQ(Next_Line(), "next");
}

TEST(LimitsAndSettings, LinearRestraintErrors)
{
    struct Case {
        std::string name, text;
        int code;
        std::vector<std::string> error;
    };
    // The reader's own words first, then what refused the line: the file, the line, the item.
    const std::string head = " Error reading the  2 linear restraints#";
    // The codes tell the causes apart: 3 for a number of the wrong kind, -1 for the end of the
    // file, and the reader's own code for a line that is too short or a count that is too large.
    // Eleven coefficients are refused at the head line, so that fragment needs no pairs.
    const Case cases[] = {
        {"unreadable head", "  OCC_SUM  2.5  1.0  0.001\n  1.0 21 1.0 31\n", 3,
         {head, " FindFMT: integer field found real !", " <file>, line 1, item 2 (Count): \"2.5\" is not a whole number",
          " 'OCC_SUM  2.5  1.0  0.001'", " -----------^", Check_Line(1)}},
        {"unreadable pairs", "  OCC_SUM  2  1.0  0.001\n  1.0 21 1.0 3.5\n", 3,
         {head, " FindFMT: integer field found real !", " <file>, line 2, item 4: \"3.5\" is not a whole number",
          " '1.0 21 1.0 3.5'", " -------------^", Check_Line(2)}},
        // Two coefficients asked for, one given: the line ends before the second.
        {"a pair short", "  OCC_SUM  2  1.0  0.001\n  1.0 21\n", Pcr_Reader_Error,
         {head, " <file>, line 2: \"1.0 21\" ends before item 3", Check_Line(2)}},
        {"end of file", "  OCC_SUM  2  1.0  0.001\n", -1, {head, " => Non FATAL End of file !,  logical unit:    1"}},
        {"eleven coefficients", "  OCC_SUM  11  1.0  0.001\n", Pcr_Reader_Error,
         {" Number of coefficients of linear restraint  1:    11  (at most 10)", Check_Line(1)}},
    };
    Work_Dir dir("settings_restraint_errors");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Globals_Fragment(c.text);
        // Two restraints are announced in all cases. This is the 2 in the opening message, even
        // where the very first line is the one that fails.
        m.Flags.NLI = 2;
        EXPECT_FALSE(Read_Limits_And_Settings());
        EXPECT_EQ(m.Error.Read_Error_Code, c.code);
        // Compares the whole report in order, so an added, missing or moved line fails the case as
        // well.
        EXPECT_EQ(Error_Lines(), c.error);
    }
}

}  // namespace
