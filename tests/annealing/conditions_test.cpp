// The SIM_ANN block reader over a table of blocks, and the listing of the conditions.
#include "halvane/annealing/search/conditions.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/annealing_cases.h"
#include "common/capture.h"
#include "halvane/annealing/search/annealing_error.h"
#include "halvane/base/fixed_text.h"

namespace {

namespace sa = halvane::annealing;
using annealing_test::File_Lines;

// Heads of the expected messages. The cases append the file, line and item, so a change of wording
// in the reader is followed here once.
const std::string No_Block = " => No Simulated Annealing conditions in input file ";
const std::string No_Temparm =
    " => Unable to set Simulated Annealing conditions (Error in line: TemParM T_ini anneal num_temps num_therm)";
const std::string No_Algor =
    " => Unable to set Simulated Annealing conditions (Error in line: Algor_T  nalgor  num_conf  nm_cycl   num_therm)";

// One block and its outcome. A null expect means that the conditions stay at their defaults; with
// an error, expect still lists the values stored before the reader gave up.
struct Reader_Case {
    const char* what;
    std::vector<std::string> lines;
    std::function<void(sa::SimAnn_Conditions_Type&)> expect;  // the defaults changed to what is read
    std::string error;                                        // empty: no error
};

// A valid line for each of the two keywords a block cannot do without, used wherever a case is
// about something else.
const std::string T = "TEMPARM 10 0.9 80";
const std::string A = "ALGOR_T 2 1 50 5 0.01";

// What the lines T and A set.
void Read_T(sa::SimAnn_Conditions_Type& c)
{
    // The annealing factor 0.9 of T is not set here because it equals the default, as the listing
    // test below shows.
    c.Initial_Temperature = 10.0f;
    c.Num_Temps = 80;
}
void Read_A(sa::SimAnn_Conditions_Type& c)
{
    // The values of ALGOR_T are algorithm, configurations, cycles, thermalization cycles and
    // acceptance. The 1 and 0.01 of A are left out here, so the comparison holds only while they
    // are the defaults.
    c.Algorithm = 2;
    c.Num_MC_Cycles = 50;
    c.Num_Therm = 5;
}

// The table is built at the first call, from inside a test, when the strings above that it is made
// of already exist.
const std::vector<Reader_Case>& Reader_Cases()
{
    static const std::vector<Reader_Case> cases = {
        {"empty file", {}, nullptr, No_Block + "(file t.kvf)"},
        {"no head line", {"TITLE x", T, A}, nullptr, No_Block + "(file t.kvf)"},
        // The head and the keywords are a line's first word, wherever it begins; the head is
        // SIM_ANN in capitals, as ever, the keywords after it in any case.
        {"head in lower case", {"sim_ann", T, A}, nullptr, No_Block + "(file t.kvf)"},
        {"head not in column 1", {" SIM_ANN", T, A},
         [](sa::SimAnn_Conditions_Type& c) {
             // The blank before SIM_ANN changes nothing: the result is that of T and A alone.
             Read_T(c);
             Read_A(c);
         },
         ""},
        {"a head in a title's text is none", {"TITLE SIM_ANN", T, A}, nullptr, No_Block + "(file t.kvf)"},
        {"the whole block",
         {"TITLE t", "SIM_ANN", "COSTNAM  My Cost", "THRESHO 2.5", "TEMPARM 7.5 0.85 40", "ALGOR_T 1 6 30 4 0.5",
          "SEEDVAL 1234", "INITCON given"},
         [](sa::SimAnn_Conditions_Type& c) {
             // The numbers within each line differ from one another, so two values stored in each
             // other's field would show. The name starts at its first non-blank character,
             // although two blanks follow the keyword.
             c.Cost_Name = "My Cost";
             c.Threshold = 2.5f;
             c.Initial_Temperature = 7.5f;
             c.Anneal_Factor = 0.85f;
             c.Num_Temps = 40;
             c.Algorithm = 1;
             c.Num_Conf = 6;
             c.Num_MC_Cycles = 30;
             c.Num_Therm = 4;
             c.Accept = 0.5f;
             c.Seed = 1234;
             c.Init_Config = 1;
         },
         ""},
        {"keywords in any case, ALGOR_T first, other lines between, commas",
         {"SIM_ANN", "algor_t 0,3,20,2,0.1", "ATOM Fe 0 0 0", "TemParm 1.5, 0.5, 9"},
         [](sa::SimAnn_Conditions_Type& c) {
             // Commas separate values with or without a blank after them, and the ATOM line
             // between the keywords is passed over without an error.
             c.Algorithm = 0;
             c.Num_Conf = 3;
             c.Num_MC_Cycles = 20;
             c.Num_Therm = 2;
             c.Accept = 0.1f;
             c.Initial_Temperature = 1.5f;
             c.Anneal_Factor = 0.5f;
             c.Num_Temps = 9;
         },
         ""},
        {"a keyword not in column 1", {"SIM_ANN", " TEMPARM 1 0.5 3", A},
         [](sa::SimAnn_Conditions_Type& c) {
             c.Initial_Temperature = 1.0f;
             c.Anneal_Factor = 0.5f;
             c.Num_Temps = 3;
             Read_A(c);
         },
         ""},
        // A value left out is refused, naming it: never taken from the next line.
        {"TEMPARM with two values", {"SIM_ANN", "TEMPARM 3.0 0.7", A},
         [](sa::SimAnn_Conditions_Type& c) {
             // The two values present are stored before the third is missed. The valid ALGOR_T
             // line that follows is not read, so its fields stay at their defaults.
             c.Initial_Temperature = 3.0f;
             c.Anneal_Factor = 0.7f;
         },
         No_Temparm + ": t.kvf, line 2: \"3.0 0.7\" ends before item 3 (number of temperatures)"},
        {"TEMPARM with four values uses three", {"SIM_ANN", "TEMPARM 3.0 0.7 12 99", A},
         [](sa::SimAnn_Conditions_Type& c) {
             // The fourth value, 99, is ignored and raises no error.
             c.Initial_Temperature = 3.0f;
             c.Anneal_Factor = 0.7f;
             c.Num_Temps = 12;
             Read_A(c);
         },
         ""},
        {"ALGOR_T without Accept fails", {"SIM_ANN", T, "ALGOR_T 2 1 50 5"},
         [](sa::SimAnn_Conditions_Type& c) {
             // Four of the five values are stored before the error, and these are just the fields
             // that Read_A sets; the acceptance keeps its default.
             Read_T(c);
             Read_A(c);
         },
         No_Algor + ": t.kvf, line 3: \"2 1 50 5\" ends before item 5 (acceptance)"},
        {"a bad ALGOR_T ends the scan", {"SIM_ANN", "ALGOR_T x", T, "SEEDVAL 5"}, nullptr,
         No_Algor + ": t.kvf, line 2, item 1 (algorithm): \"x\" is not a number"},
        {"a bad line after a complete block is refused", {"SIM_ANN", T, A, "TEMPARM 1 x", "SEEDVAL 5"},
         [](sa::SimAnn_Conditions_Type& c) {
             // The second TEMPARM replaces 10 by 1 and then fails at x, so the factor and the 80
             // temperatures remain from T. The scan ends there: SEEDVAL 5 is not read and the seed
             // keeps its default.
             Read_T(c);
             c.Initial_Temperature = 1.0f;
             Read_A(c);
         },
         No_Temparm + ": t.kvf, line 4, item 2 (annealing factor): \"x\" is not a number"},
        {"the last occurrence wins", {"SIM_ANN", T, A, "TEMPARM 2 0.5 3"},
         [](sa::SimAnn_Conditions_Type& c) {
             // The later TEMPARM replaces all three values of T: 10, 0.9, 80 become 2, 0.5, 3.
             c.Initial_Temperature = 2.0f;
             c.Anneal_Factor = 0.5f;
             c.Num_Temps = 3;
             Read_A(c);
         },
         ""},
        {"head only", {"SIM_ANN"}, nullptr, No_Temparm + " (file t.kvf)"},
        {"the first head wins: the lines after it are all read",
         {"SIM_ANN first", "SEEDVAL 7", "SIM_ANN second", T, A},
         [](sa::SimAnn_Conditions_Type& c) {
             // The second SIM_ANN is passed over like any unknown line. If it started the block
             // afresh, the seed 7 read before it would be lost.
             c.Seed = 7;
             Read_T(c);
             Read_A(c);
         },
         ""},
    };
    return cases;
}

// Compares field by field, so a field added to the conditions has to be added here too or a wrong
// value in it goes unnoticed. The floats are compared exactly, because the values read and the
// literals expected are the same decimals.
void Expect_Equal(const sa::SimAnn_Conditions_Type& a, const sa::SimAnn_Conditions_Type& b)
{
    EXPECT_EQ(a.Initial_Temperature, b.Initial_Temperature);
    EXPECT_EQ(a.Anneal_Factor, b.Anneal_Factor);
    EXPECT_EQ(a.Accept, b.Accept);
    EXPECT_EQ(a.Threshold, b.Threshold);
    EXPECT_EQ(a.Init_Config, b.Init_Config);
    EXPECT_EQ(a.Algorithm, b.Algorithm);
    EXPECT_EQ(a.Num_MC_Cycles, b.Num_MC_Cycles);
    EXPECT_EQ(a.Num_Temps, b.Num_Temps);
    EXPECT_EQ(a.Num_Therm, b.Num_Therm);
    EXPECT_EQ(a.Num_Conf, b.Num_Conf);
    EXPECT_EQ(a.Cost_Name.str(), b.Cost_Name.str());
    EXPECT_EQ(a.Seed, b.Seed);
}

// Runs every block through the reader and compares the complete conditions, not only the fields a
// case names, so a value changed by accident fails as well.
TEST(AnnealingConditions, ReaderTable)
{
    for (const Reader_Case& rc : Reader_Cases()) {
        SCOPED_TRACE(rc.what);
        // The flag is shared by the process and the reader does not clear it; without this line
        // one refused block would make the later cases fail.
        sa::SimAnn_Error = false;
        sa::SimAnn_Conditions_Type c;
        // No case expects 99, so it must be gone afterwards, even for the empty file and for
        // blocks that are refused.
        c.Seed = 99;  // the reader starts from the defaults
        sa::Read_SimAnn_Conditions(File_Lines(rc.lines), c, "t.kvf");
        sa::SimAnn_Conditions_Type want;
        // Calling an empty std::function would throw, hence the test for the cases that expect
        // plain defaults.
        if (rc.expect) rc.expect(want);
        Expect_Equal(c, want);
        // Checked in both directions: a good block must leave the flag down and a bad one must
        // raise it.
        EXPECT_EQ(sa::SimAnn_Error, !rc.error.empty());
        if (!rc.error.empty()) {
            EXPECT_EQ(sa::SimAnn_Error_Message.trimmed(), halvane::text::Trimmed(rc.error));
        }
    }
}

// Single keywords on a complete block: the value each line gives.
TEST(AnnealingConditions, KeywordValues)
{
    struct Case {
        std::string line;
        std::function<bool(const sa::SimAnn_Conditions_Type&)> holds;
    };
    // An exclamation mark ends the text even directly after the keyword, which leaves the name
    // blank. A name keeps its capitals, and 60 characters still fit. THRESHOLD works like THRESHO.
    // For INITCON, "random" in any case, or its beginning "Ran", gives 0; "given" and a missing
    // word both give 1.
    const std::vector<Case> cases = {
        {"COSTNAM R-factor(F2) ! comment", [](auto& c) { return c.Cost_Name == "R-factor(F2)"; }},
        {"costnam  Mixed Case", [](auto& c) { return c.Cost_Name == "Mixed Case"; }},
        {"COSTNAM!", [](auto& c) { return c.Cost_Name.blank(); }},
        {"COSTNAM " + std::string(60, 'x'), [](auto& c) { return c.Cost_Name == std::string(60, 'x'); }},
        {"THRESHO 25.0", [](auto& c) { return c.Threshold == 25.0f; }},
        {"THRESHO 5.5", [](auto& c) { return c.Threshold == 5.5f; }},
        {"THRESHOLD 0.5", [](auto& c) { return c.Threshold == 0.5f; }},
        {"SEEDVAL -17", [](auto& c) { return c.Seed == -17; }},
        {"INITCON random", [](auto& c) { return c.Init_Config == 0; }},
        {"INITCON   RANDOM", [](auto& c) { return c.Init_Config == 0; }},
        {"INITCON Ran", [](auto& c) { return c.Init_Config == 0; }},
        {"INITCON given", [](auto& c) { return c.Init_Config == 1; }},
        {"INITCON", [](auto& c) { return c.Init_Config == 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        sa::SimAnn_Error = false;
        sa::SimAnn_Conditions_Type c;
        // The block is already complete without the tested line, so an error could only come from
        // that line.
        sa::Read_SimAnn_Conditions(File_Lines({"SIM_ANN", T, A, k.line}), c);
        EXPECT_FALSE(sa::SimAnn_Error);
        // A predicate reports no more than true or false, so the fields it may have looked at are
        // printed with the failure.
        EXPECT_TRUE(k.holds(c)) << "name [" << c.Cost_Name.str() << "] threshold " << c.Threshold << " seed "
                                << c.Seed << " init " << c.Init_Config;
    }
}

// A value that is no number to anneal with, or that is left out, is refused with its file, line,
// item and word, not run on: a seed that is a word no longer seeds from the clock.
TEST(AnnealingConditions, ValuesNoRunCanAnnealWith)
{
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"SIM_ANN", "TEMPARM NaN 0.9 80", A}, No_Temparm + ": t.kvf, line 2, item 1 (initial temperature): \"NaN\" is not a finite number"},
        {{"SIM_ANN", "TEMPARM 10 inf 80", A}, No_Temparm + ": t.kvf, line 2, item 2 (annealing factor): \"inf\" is not a finite number"},
        {{"SIM_ANN", "TEMPARM 0 0.9 80", A}, No_Temparm + ": t.kvf, line 2, item 1 (initial temperature): \"0\" is outside its range above 0, at most 1e6"},
        {{"SIM_ANN", "TEMPARM 10 0 80", A}, No_Temparm + ": t.kvf, line 2, item 2 (annealing factor): \"0\" is outside its range above 0, at most 1"},
        {{"SIM_ANN", "TEMPARM 10 0.9 0", A}, No_Temparm + ": t.kvf, line 2, item 3 (number of temperatures): \"0\" is outside its range 1 to 1e+06"},
        {{"SIM_ANN", T, "ALGOR_T 2 1 50 5 NaN"}, No_Algor + ": t.kvf, line 3, item 5 (acceptance): \"NaN\" is not a finite number"},
        {{"SIM_ANN", "THRESHO NaN", T, A},
         " => Unable to set Simulated Annealing conditions (THRESHO threshold): t.kvf, line 2, item 1 (threshold): \"NaN\" is not a finite number"},
        {{"SIM_ANN", "THRESHO", T, A},
         " => Unable to set Simulated Annealing conditions (THRESHO threshold): t.kvf, line 2: \"\" ends before item 1 (threshold)"},
        {{"SIM_ANN", T, A, "SEEDVAL half"},
         " => Unable to set Simulated Annealing conditions (SEEDVAL seed): t.kvf, line 4, item 1 (seed): \"half\" is not a number"},
        {{"SIM_ANN", T, A, "COSTNAM " + std::string(61, 'x')},
         " => t.kvf, line 4: the cost name \"" + std::string(61, 'x') + "\" is longer than the 60 characters it may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        sa::SimAnn_Error = false;
        sa::SimAnn_Conditions_Type k;
        sa::Read_SimAnn_Conditions(File_Lines(c.lines), k, "t.kvf");
        // Only the flag and the message count here; which values a refused block leaves behind is
        // the matter of ReaderTable.
        EXPECT_TRUE(sa::SimAnn_Error);
        EXPECT_EQ(sa::SimAnn_Error_Message.trimmed(), c.message);
    }
}

// The reader sets the flag and never clears it.
TEST(AnnealingConditions, ReaderNeverClearsTheFlag)
{
    // Raised by hand before a block that is valid, so it can only be found up afterwards if the
    // reader left it alone.
    sa::SimAnn_Error = true;
    sa::SimAnn_Conditions_Type c;
    sa::Read_SimAnn_Conditions(File_Lines({"SIM_ANN", T, A}), c);
    EXPECT_TRUE(sa::SimAnn_Error);
    // Lowered again so that the shared flag does not reach the tests that run after this one.
    sa::SimAnn_Error = false;
}

// Compares the whole listing character by character, trailing blanks included. The number of
// configurations stays at its default, which selects the single-configuration text; the threshold
// of 0.5 is set but must not appear there. The untouched seed and initial configuration give the
// last two lines.
TEST(AnnealingConditions, ListingSingleConfiguration)
{
    sa::SimAnn_Conditions_Type c;
    c.Cost_Name = "Chi2 cost";
    c.Initial_Temperature = 10.0f;
    c.Num_Temps = 80;
    c.Algorithm = 1;
    c.Num_MC_Cycles = 50;
    c.Num_Therm = 5;
    c.Threshold = 0.5f;
    // The capture is in place before the listing is written and has to name the same unit, 21.
    bremtok_test::Unit_Capture out(21);
    sa::List_SimAnn_Conditions(21, c);
    EXPECT_EQ(out.text(), "\n"
                          "     ====================================\n"
                          "     =  SIMULATED ANNEALING CONDITIONS  =\n"
                          "     ====================================\n"
                          "\n"
                          " =>               Cost Function name: Chi2 cost\n"
                          " =>              Initial Temperature:   10.000\n"
                          " =>                 Annealing Factor:    0.900\n"
                          " =>   Maximum number of Temperatures:   80\n"
                          " => Corana's variable step algorithm  \n"
                          " =>  Number of Montecarlo cycles/Temp:   50\n"
                          " =>   Number of thermalization cycles:    5\n"
                          " => Conventional SAnn single configuration \n"
                          " => Random Seed selected from system clock \n"
                          " =>    Initial random configuration \n");
}

// Six configurations bring in the lines for their number and for the cost threshold, which the
// single-configuration listing does not have. A seed and a given start replace the texts for the
// system clock and the random configuration.
TEST(AnnealingConditions, ListingSeveralConfigurations)
{
    sa::SimAnn_Conditions_Type c;
    c.Algorithm = 2;
    c.Num_Conf = 6;
    c.Threshold = 1.25f;
    c.Seed = 4711;
    c.Init_Config = 1;
    bremtok_test::Unit_Capture out(21);
    sa::List_SimAnn_Conditions(21, c);
    const std::string text = out.text();
    // No name was set, so the listing shows the default one.
    EXPECT_NE(text.find(" =>               Cost Function name:  Unnamed Cost Function\n"), std::string::npos);
    // One search for all seven lines together, so their order and the absence of other lines
    // between them are tested too. The cycle counts were not set and print as 0.
    EXPECT_NE(text.find(" => Const. step conventional algorithm \n"
                        " =>  Number of Montecarlo cycles/Temp:    0\n"
                        " =>   Number of thermalization cycles:    0\n"
                        " => Number of paralell configurations:        6\n"
                        " =>   Cost threshold for good configs:    1.250\n"
                        " =>     Initial Seed selected by user:     4711\n"
                        " =>    Initial configuration as given  \n"),
              std::string::npos)
        << text;
}

}  // namespace
