// The refinement of Pairdist: the parameter set-up and its listing rules, the callback's
// Jacobian (G(r) and restraint rows) against central differences, the refined kvf, and runs
// as a process (a synthetic Cu G(r) refined back to its model, Ni data beyond the range cut in
// each form, the run modes, refusals).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/matrix_ref.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/fit_residuals.h"
#include "pairdist/pdf_job.h"
#include "pairdist/refined_kvf.h"
#include "pairdist/refinement_setup.h"
#include "pairdist/sharpened_pairs.h"
#include "pdf_test_job.h"

using namespace bremtok::pairdist;
namespace cd = halvane::codes;
namespace fs = std::filesystem;

namespace {

// The job with an observed curve, sigma 0.05, on every pattern, and its sharpened pairs.
bool Load(const std::string& dir_name, const std::string& kvf,
          const std::vector<std::pair<std::string, std::string>>& files = {})
{
    // When the kvf cannot be loaded the helper stops here, before the curves are touched, so
    // callers wrap it in ASSERT_TRUE rather than go on with a job that is not there.
    if (!bremtok_test::Load_PDF_Job("pairdist_fit_" + dir_name, kvf, files)) return false;
    for (PDF_Pattern& p : Job().Patterns) {
        // The arrays take their length from the grid R that the load has built, so they must be
        // filled after it. A sine serves as the observed curve because these tests need definite
        // values, not a physical G(r).
        p.G_Obs.assign(p.R.size(), 0.0f);
        p.G_Calc.assign(p.R.size(), 0.0f);
        p.Sigma.assign(p.R.size(), 0.05f);
        for (std::size_t k = 0; k < p.R.size(); ++k) p.G_Obs[k] = std::sin(p.R[k]);
    }
    // The marking works on the sharpening pairs of the loaded job, so it comes last, once the
    // phases have been read.
    Mark_Sharpened_Distances(Job().Sharpening_Pairs, "job", false);
    return true;
}

// Runs the parameter set-up on the loaded job and returns its answer to whether a refinement is
// asked for. The job must have been loaded first; a caller that passes a pointer also gets the
// console text.
bool Set_Up(std::string* console_text = nullptr)
{
    // The capture lasts until the function returns, so the text has to be copied out before the
    // return.
    bremtok_test::Console_Capture console;
    bool requested = false;
    // The fit state is shared by the tests of this process, so the best chi-square is set back to
    // a huge value and none from an earlier test can stand.
    Fit_State().Best_Chi2 = 1.0e35f;
    Set_Refinement_Parameters(requested);
    if (console_text) *console_text = console.text();
    return requested;
}

// Two cubic phases whose fractions 0.3 and 0.7 add up to 1, with no GVARY, VARY or conditions
// block. Tests append their own block at the end of the text.
const std::string Two_Phases =
    "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1 0.05 4\nSCALE_FACTOR 0.9\nPHASE_1 0.3\nTITLE one\n"
    "Cell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.55 1.0\n"
    "PHASE_2 0.7\nTITLE two\nCell 4.1 4.1 4.1 90 90 90\nSpgr P m -3 m\nAtom Fe1 Fe 0 0 0 0.4 1.0\n";

// Checks the order and names of the listed parameters, then how a conditions block is read,
// starting from a job without one.
TEST(PairdistFitSetUp, ParameterNamesValuesAndConditions)
{
    ASSERT_TRUE(Load("names", Two_Phases));
    EXPECT_FALSE(Set_Up());  // no conditions block, no GVARY line
    const auto& list = Job().PDF_Parameters;
    // Three parameters of the pattern and eleven of each phase: 3 + 2 x 11 = 25. Phase 1 therefore
    // holds numbers 4 to 14 and phase 2 numbers 15 to 25, which is why xfract_02 is number 15.
    ASSERT_EQ(list.Num_Params, 25);
    const std::vector<std::pair<int, std::string>> names = {{1, "Scalef_01"}, {2, "Qdamp_01"},     {3, "Qbroad_01"},
                                                            {4, "xfract_01"}, {7, "Cell-a_01"},    {12, "Cell-gamma_01"},
                                                            {14, "Sharpf_01"}, {15, "xfract_02"}, {25, "Sharpf_02"}};
    // The numbers in the table count from 1, as in the listing, and the vector from 0. Names are
    // compared without their padding.
    for (const auto& [k, name] : names) EXPECT_EQ(list.Params[static_cast<std::size_t>(k - 1)].Name.trimmed(), name) << k;
    EXPECT_FLOAT_EQ(list.Params[0].Value, 0.9f);
    EXPECT_NEAR(list.Params[14].Value, 0.7f, 1e-6f);  // 1 - the other phase's fraction

    // One conditions block and the values expected after it is read: the cycle limit, the
    // tolerance, whether the box constraint is on, its percentage and the correlation limit.
    struct Case {
        const char* name;
        std::string block;
        int maxfun;
        float tol;
        bool box;
        float percent;
        int corr;
    };
    // A value the block does not give keeps its default: 5 cycles, tolerance 1.0e-5, no box, 50
    // for the correlation limit. With "maxcyc 50 tol 1.0e-6" on one line the tolerance stays
    // 1.0e-5, since just the first keyword counts. A boxp of 300 is stored but leaves the box off,
    // while 5 turns it on. A maxcyc of 2 is raised to 5, and the maxfun lines after the indented
    // end change nothing.
    const std::vector<Case> cases = {
        {"upper_indented", "  LSQ_CONDITIONS\nMAXCYC 40\nTOL 2.0e-4\nEND\n", 40, 2.0e-4f, false, 0.0f, 50},
        {"only_first_keyword", "lsq_conditions\nmaxcyc 50 tol 1.0e-6\nend\n", 50, 1.0e-5f, false, 0.0f, 50},
        {"boxp_zero", "lsq_conditions\nboxp 0\nend\n", 5, 1.0e-5f, false, 0.0f, 50},
        {"boxp_300", "lsq_conditions\nboxp 300\nend\n", 5, 1.0e-5f, false, 300.0f, 50},
        {"boxp_5_corrmax", "lsq_conditions\nboxp 5\ncorrmax 70\nend\n", 5, 1.0e-5f, true, 5.0f, 70},
        // A keyword is a line's first word, wherever it begins: an indented end ends the block.
        {"indented_end", "lsq_conditions\n end\nmaxfun 3\nmaxfun 60\n", 5, 1.0e-5f, false, 0.0f, 50},
        {"floor_of_five", "lsq_conditions\nmaxcyc 2\nend\n", 5, 1.0e-5f, false, 0.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(std::string("cond_") + c.name, Two_Phases + c.block));
        // The block alone makes the set-up ask for a refinement: the same two phases without it
        // gave false above, and no GVARY line has been added.
        EXPECT_TRUE(Set_Up());
        const auto& k = Fit_State().Conditions;
        EXPECT_EQ(k.Maxfun, c.maxfun);
        EXPECT_FLOAT_EQ(k.Tol, c.tol);
        EXPECT_EQ(k.Constr, c.box);
        EXPECT_FLOAT_EQ(k.Percent, c.percent);
        EXPECT_EQ(k.Corrmax, c.corr);
    }
}

// Checks which parameters the GVARY and VARY lines give a code, and then that a code shared by two
// parameters counts as free at its first holder.
TEST(PairdistFitSetUp, CodesPerBlockAndFirstHoldersFree)
{
    // Space group P 1 ties no cell length, angle or coordinate to another, so the number of free
    // parameters can be counted by hand.
    ASSERT_TRUE(Load("codes", "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1 0.05 4\nGVARY scalef\n"
                              "PHASE_1 1\nTITLE p1\nCell 5 6 7 90 90 90\nSpgr P 1\n"
                              "Atom O1 O 0.1 0.2 0.3 0.5 1.0\nAtom O2 O 0.4 0.1 0.6 0.5 1.0\nGVARY delta1 cell\nVARY xyz\n"));
    EXPECT_TRUE(Set_Up());
    const auto& list = Job().PDF_Parameters;
    EXPECT_NE(list.Params[0].Code, 0);  // Scalef_01 from the pattern block
    EXPECT_NE(list.Params[4].Code, 0);  // delta1_01 from the phase block
    // Qdamp is named on no GVARY line, so its code stays 0.
    EXPECT_EQ(list.Params[1].Code, 0);
    EXPECT_EQ(Fit_State().Conditions.Num_Free, 1 + 1 + 6 + 6);  // scale, delta1, the triclinic cell, 2 x 3 xyz

    // Two holders of one code: the first free; code 0 not free; y on x's code not free.
    auto& params = Job().PDF_Parameters.Params;
    // Parameter 6 now follows parameter 5, as a constraint would make it. The codes are changed by
    // hand after the set-up, which had given its own.
    params[5].Code = params[4].Code;
    auto& o1 = Job().Asym_Atoms[0].Atoms[0];
    o1.X_Codes[1] = o1.X_Codes[0];
    // The flags below have to reflect the edited codes, so the list is written again after the
    // edits and before the state is read.
    Write_Parameter_List();
    const PDF_Fit_State& st = Fit_State();
    EXPECT_TRUE(st.Parameter_Free[4]);
    EXPECT_FALSE(st.Parameter_Free[5]);
    EXPECT_FALSE(st.Parameter_Free[1]);
    // The coordinates of an atom begin at flag index 2, so x, y and z are 2, 3 and 4.
    EXPECT_TRUE(st.Atom_Free_Flags[0][0][2]);   // x
    EXPECT_FALSE(st.Atom_Free_Flags[0][0][3]);  // y
    EXPECT_TRUE(st.Atom_Free_Flags[0][0][4]);   // z
}

// A restraint file for atoms O1..O3 of a P -1 phase: one distance across the inversion, one angle.
const std::string Restraints = "DFIX 2.1 0.02 O1 O2_2.555\nAFIX 100.0 0.5 O1 O2 O3\nTFIX 40.0 1.0 O1 O2 O3 O1_2.555\n";

// Builds the text of phase n, which names its own restraint file r1.txt or r2.txt. The extra lines
// go at the end of the phase's block, so a directive such as NOREST_DIST applies to that phase and
// not to the next.
std::string Oxide_Phase(int n, const std::string& extra)
{
    return "PHASE_" + std::to_string(n) + " 0.5\nTITLE ox" + std::to_string(n) +
           "\nCell 5.1 5.6 6.2 90 97 90\nSpgr P -1\nAtom O1 O 0.11 0.21 0.31 0.5 1.0\n"
           "Atom O2 O 0.42 0.13 0.58 0.6 1.0\nAtom O3 O 0.27 0.44 0.12 0.7 1.0\nRESTR_FILE r" + std::to_string(n) +
           ".txt\n" + extra;
}

// Residual vector of the callback at x (the model left where the callback puts it).
std::vector<float> Residuals_At(int m, std::vector<float> x)
{
    // Calls the callback with flag 1, which asks for residuals alone; the Jacobian is passed as an
    // empty 0 x 0 matrix because nothing is stored in it.
    std::vector<float> f(static_cast<std::size_t>(m));
    std::vector<float> none(1);
    int flag = 1;
    bremtok_test::Console_Capture console;
    PDF_Fit_Residuals(m, static_cast<int>(x.size()), x, f, halvane::mathgen::Matrix_Ref<float>(none, 0, 0), flag);
    return f;
}

// Compares the Jacobian the callback gives with flag 2, row by row, with differences of its
// residuals at x + h and x - h. Two phases with restraints show that rows and columns of the
// second phase do not land on those of the first.
TEST(PairdistFitCallback, JacobianRowsAgainstCentralDifferences)
{
    ASSERT_TRUE(Load("jacobian",
                     "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1.5 0.05 3.5\nGVARY scalef\n" + Oxide_Phase(1, "NOREST_DIST\n") +
                         Oxide_Phase(2, ""),
                     {{"r1.txt", Restraints}, {"r2.txt", Restraints}}));
    Set_Up();
    // The directives act on restraints already counted, so they follow the set-up. Here they take
    // out the distance of phase 1, whose block has NOREST_DIST.
    Apply_Restraint_Directives();
    const PDF_Fit_State& st = Fit_State();
    EXPECT_EQ(st.Distance_Count[0], 0);
    EXPECT_EQ(st.Distance_Count[1], 1);
    // Starts count from 1. Phase 1 has its distance switched off but still holds place 1, so phase
    // 2 begins at 2; a start worked out from the reduced count would be 1 and read the wrong
    // restraint.
    EXPECT_EQ(st.First_Distance[1], 2);  // the second phase still reads its own restraint
    EXPECT_EQ(st.Angle_Count[0], 1);
    EXPECT_EQ(st.Torsion_Count[0], 1);
    EXPECT_EQ(st.First_Torsion[1], 2);

    // Codes by hand: the scale, then coordinates with multipliers 1, -1 and 2 on both phases.
    PDF_Job& job = Job();
    // Code 1 is the scale's, from the GVARY line, so the coordinates are numbered from 2.
    int n = 1;
    const float mults[3] = {1.0f, -1.0f, 2.0f};
    for (int f = 0; f < 2; ++f)
        for (int a = 0; a < 3; ++a)
            for (int q = 0; q < 3; ++q) {
                auto& at = job.Asym_Atoms[static_cast<std::size_t>(f)].Atoms[static_cast<std::size_t>(a)];
                // Takes the coordinates where atom and axis index add up to an even number, five
                // in a phase, and in phase 2 also x and z of the second atom. That makes 5 + 7
                // coordinates and, with the scale, n = 13. The uneven choice leaves some
                // coordinates fixed and makes the two phases differ.
                if ((a + q) % 2 == 1 && !(f == 1 && a == 1)) continue;
                at.X_Codes[q] = ++n;
                at.X_Mult[q] = mults[(a + q + f) % 3];
                // A coordinate is its multiplier times the parameter, so the parameter starts at
                // their quotient: z of O1 in phase 1 is 0.31 with multiplier 2, which gives 0.155.
                // Starting from the coordinate itself would move the atom at the first call.
                cd::Param_Value(n) = at.X[q] / at.X_Mult[q];
            }
    // The codes were given by hand, so the count of parameters must be set by hand too.
    cd::Param_Count = n;
    cd::Param_Value(1) = job.PDF_Parameters.Params[0].Value;
    std::vector<float> x(static_cast<std::size_t>(n));
    // Parameters are numbered from 1 and x from 0, so code i sits in x[i - 1] and in column i - 1
    // of the Jacobian.
    for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = cd::Param_Value(i);

    const int points = job.Patterns[0].Num_Points;
    // The G(r) points come first and then the restraints, phase by phase, in the order distance,
    // angle, torsion. Phase 1 gives two rows, as its distance is switched off, and phase 2 gives
    // three.
    const int m = points + 2 + 3;  // phase 1: angle, torsion; phase 2: distance, angle, torsion
    // Restraint rows count as observations, so the degrees of freedom are the number of rows less
    // the number of parameters.
    ASSERT_EQ(Fit_Degrees_Of_Freedom(n), m - n);
    // Residuals at x come before the Jacobian at the same x, so the model stands at x when the
    // derivatives are asked for.
    Residuals_At(m, x);
    // Stored by columns: row r of column c is at r + c * m, and the numerical matrix below uses
    // the same layout.
    std::vector<float> jac(static_cast<std::size_t>(m * n));
    {
        // Flag 2 asks for the Jacobian. The residual argument still has to be given, with m
        // places, but its content is not read here.
        int flag = 2;
        bremtok_test::Console_Capture console;
        std::vector<float> unused(static_cast<std::size_t>(m));
        PDF_Fit_Residuals(m, n, x, unused,
                          halvane::mathgen::Matrix_Ref<float>(jac, static_cast<std::size_t>(m), static_cast<std::size_t>(n)), flag);
    }
    // Differences in single precision: a step large enough for the rounding of G (the model's
    // columns themselves are checked closely with the model); the angle
    // and torsion rows are differences of their own (1e-2 angstrom), so they agree to a few
    // percent of the row's largest element.
    std::vector<float> num(static_cast<std::size_t>(m * n));
    // Moves one parameter at a time by h in both directions and takes (f(x + h) - f(x - h)) / 2h.
    // The step is one of the parameter: with multiplier 2 the coordinate itself moves by 0.002.
    for (int c = 0; c < n; ++c) {
        const float h = 1e-3f;
        std::vector<float> xp = x, xm = x;
        xp[static_cast<std::size_t>(c)] += h;
        xm[static_cast<std::size_t>(c)] -= h;
        const std::vector<float> fp = Residuals_At(m, xp), fm = Residuals_At(m, xm);
        for (int r = 0; r < m; ++r)
            num[static_cast<std::size_t>(r + c * m)] = (fp[static_cast<std::size_t>(r)] - fm[static_cast<std::size_t>(r)]) / (2.0f * h);
    }
    for (int r = 0; r < m; ++r) {
        float row_max = 0.0f;
        for (int c = 0; c < n; ++c) row_max = std::max(row_max, std::fabs(num[static_cast<std::size_t>(r + c * m)]));
        // True for the angle and torsion rows: of the five rows after the points, the third is the
        // distance of phase 2, which is judged like the G(r) rows. Changing the restraints of
        // either phase means changing this index.
        const bool angle = r >= points && r != points + 2;
        for (int c = 0; c < n; ++c) {
            const float an = jac[static_cast<std::size_t>(r + c * m)], nu = num[static_cast<std::size_t>(r + c * m)];
            // For G(r) and distance rows the tolerance does not fall below 0.03, as rounding
            // matters more where the row is small. Angle and torsion rows scale with their largest
            // element alone: with 0.2 there, the tolerance is 0.006 and not 0.03.
            const float tol = angle ? 0.03f * row_max : 0.03f * std::max(1.0f, row_max);
            EXPECT_NEAR(an, nu, tol) << "row " << r << " column " << c + 1;
        }
    }
    // The restraint rows depend on the coordinates: some column is not zero there.
    for (const int row : {points, points + 1, points + 4}) {
        bool moved = false;
        // Column 0 is left out because it belongs to the scale, not to a coordinate.
        for (int c = 1; c < n; ++c) moved = moved || jac[static_cast<std::size_t>(row + c * m)] != 0.0f;
        EXPECT_TRUE(moved) << "row " << row;
    }
}

// A phase's restraints are those its lines give: a DFIX line of two groups gives two, each
// phase's rows start after those of the phases before it.
TEST(PairdistFitSetUp, RestraintsCountedNotTheirLines)
{
    // The first file has one DFIX line with two atom pairs after its value and deviation, O1
    // O2_2.555 and O1 O3, and no TFIX. Counting lines instead of pairs would give one distance.
    ASSERT_TRUE(Load("restraint_count",
                     "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1.5 0.05 3.5\nGVARY scalef\n" + Oxide_Phase(1, "") + Oxide_Phase(2, ""),
                     {{"r1.txt", "DFIX 2.1 0.02 O1 O2_2.555 O1 O3\nAFIX 100.0 0.5 O1 O2 O3\n"}, {"r2.txt", Restraints}}));
    Set_Up();
    const PDF_Fit_State& st = Fit_State();
    EXPECT_EQ(st.Distance_Count[0], 2);
    EXPECT_EQ(st.Distance_Count[1], 1);
    // Phase 1 fills places 1 and 2, so phase 2 begins at 3.
    EXPECT_EQ(st.First_Distance[1], 3);
    EXPECT_EQ(st.Angle_Count[0], 1);
    EXPECT_EQ(st.Torsion_Count[0], 0);
    // Phase 1 has no torsion here, so the first place goes to phase 2.
    EXPECT_EQ(st.First_Torsion[1], 1);
    // Every row the fit reads is one the restraint lines filled.
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(cd::Distance_Restraints(k).Dobs, 2.1f) << k;
}

// Checks how a GVARY or GFIX line is cut down when it is written into a pattern block (true) or a
// phase block (false): the names that belong to the other kind of block are dropped.
TEST(PairdistRefinedKvf, ReducedInstructionsDropWholeNames)
{
    struct Case {
        const char* line;
        bool pattern;
        const char* reduced;
    };
    // "GVARY SCALEF DELTA1" keeps scalef in a pattern block and delta1 in a phase block. When no
    // name is left the result is empty, not a bare gvary. A name with a number, XFRACT_01, is
    // dropped like XFRACT, but XFRACTION stays, since names are matched whole. Runs of blanks
    // become one, and quoted text is not put in lower case.
    const std::vector<Case> cases = {
        {"GVARY SCALEF DELTA1", true, "gvary scalef"},
        {"GVARY SCALEF DELTA1", false, "gvary delta1"},
        {"GVARY XFRACT DELTA2", true, ""},
        {"GVARY SCALEF XFRACT_01", true, "gvary scalef"},
        {"GVARY SCALEF XFRACTION", true, "gvary scalef xfraction"},
        {"GFIX   QDAMP   CELL", false, "gfix cell"},
        {"GVARY SCALEF 'Cell'", true, "gvary scalef 'CELL'"},  // the work copy is upper case
    };
    for (const Case& c : cases) EXPECT_EQ(Reduced_Instruction(c.line, c.pattern), c.reduced) << c.line;
}

// Writes a job back with refined values set by hand, looks for the text expected in each block,
// and then reads the written file as a new job.
TEST(PairdistRefinedKvf, BlocksWalkedAndRefinedValuesWritten)
{
    // The text mixes what the writer must tell apart: a "!" comment to drop and a "#" line to
    // keep, a keyword in lower case, instructions naming parameters of the other block, an
    // indented VARY line to keep as written, and an unknown keyword that ends up in the fit info
    // block.
    const std::string kvf =
        "PATTERN_1 1\nTITLE first\n! a comment\n# kept in its block\nscale_factor 0.9\nJOBTYPE X\n"
        "PDF_RANGE 1 0.005 4\nGVARY scalef delta1\nPATTERN_2 1\nJOBTYPE N\nPDF_RANGE 1 0.05 3\nNO_WRITE_SIGMA\n"
        "PHASE_1 1\nTITLE one\nCell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.55 1.0\n"
        "DELTAS 0.1 0.2\nSUPCEL 2 1 1 Y\n   VARY Biso\nGVARY scalef_01 delta1\nMY_OWN_KEYWORD 3\n";
    ASSERT_TRUE(Load("refined_kvf", kvf));
    PDF_Job& job = Job();
    job.No_Write_Sigma = false;  // read in any block, written back from pattern 1's only
    job.Patterns[0].Scale = 0.8765f;
    // The deviation is written in brackets in units of the last digits: 0.8765 with 0.0012 becomes
    // 0.8765(12), and 0.25 with 0.01 becomes 0.250(10).
    job.Patterns[0].Scale_Std = 0.0012f;
    job.Phases[0].Delta1 = 0.25f;
    job.Phases[0].Delta1_Std = 0.01f;
    bremtok_test::Work_Dir dir("pairdist_fit_refined_kvf");
    // A file of the same name stands there first, to show that the writer replaces it and does not
    // append.
    bremtok_test::Write_File("job_new.kvf", "an older file\n");
    Write_Refined_KVF("job_new.kvf", 1.25f);
    const std::string text = bremtok_test::Read_File("job_new.kvf");
    // The two patterns are given weight 1 each and come back as 0.50, shares of their sum. Each
    // GVARY line is reduced to the names of its block, scalef under the pattern and delta1 under
    // the phase.
    for (const char* part : {"! => Current Chi2:   1.2500    \n", "PATTERN_01    0.50\nTITLE  first\n# kept in its block\n"
                             "SCALE_FACTOR   0.8765(12)\nJOBTYPE X\nPDF_RANGE      1.00000    0.00500    4.00000\ngvary scalef\n",
                             "PATTERN_02    0.50\nJOBTYPE N\n", "PHASE_01  1.00000\nTITLE one\n", "Cell  3.61500",
                             "DELTAS  0.250(10)  0.20000\nSUPCEL 2 1 1 Y\n   VARY Biso\ngvary delta1\n",
                             "! Fit info block\n\nMY_OWN_KEYWORD 3\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const char* gone : {"a comment", "NO_WRITE_SIGMA", "an older file", "_01 delta1"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    // The first and the last place found are the same, so the line stands in the file once.
    EXPECT_EQ(text.find("# kept"), text.rfind("# kept"));  // not again in the fit-info block

    // Read back: the same values, blocks and codes.
    bremtok_test::Console_Capture console;
    // An empty job makes sure that the values checked below come from the file and are not those
    // still in memory.
    New_PDF_Job();
    bool ok = false;
    Read_PDF_Kvf("job_new", "KVF", ok);
    ASSERT_TRUE(ok) << console.text();
    EXPECT_EQ(Job().Num_Patterns, 2);
    // The value is read correctly although its deviation follows it in brackets.
    EXPECT_NEAR(Job().Patterns[0].Scale, 0.8765f, 1e-6f);
    EXPECT_NEAR(Job().Patterns[0].Rstep, 0.005f, 1e-7f);
    EXPECT_NEAR(Job().Phases[0].Delta1, 0.25f, 1e-6f);
    // With the cell doubled along a, the length must still be written and read as 3.615; writing
    // the super-cell's 7.23 would double it again at the next reading.
    EXPECT_EQ(Job().Phases[0].Supercell[0], 2);
    EXPECT_NEAR(Job().Cells[0].Cell_Lengths[0], 3.615f, 1e-5f);  // the unit cell, not the super-cell
}

// ---- runs as a process ----

struct Program_Run {
    // What the process returned and the directory it worked in, which stays after the run so that
    // a test can look at the files left there.
    bremtok_test::Process_Result result;
    fs::path dir;
};

// Runs the program on the given files in a directory of its own. The directory follows from the
// name alone, so runs whose files are still needed must have different names.
Program_Run Pairdist(const std::string& name, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& files)
{
    Program_Run run;
    run.dir = fs::path(bremtok_test::Temp_Dir()) / "pairdist_fit_runs" / name;
    // Files left from an earlier execution would satisfy the checks that a file was written, or
    // break those that it was not, so the directory is emptied first.
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    for (const auto& [file, text] : files) bremtok_test::Write_File(run.dir / file, text);
    bremtok_test::Process_Options o;
    // The jobs name their data without a path, such as cu.gr, so the program has to start in the
    // directory that holds them.
    o.directory = run.dir.string();
    std::vector<std::string> argv = {BREMTOK_PAIRDIST};
    argv.insert(argv.end(), args.begin(), args.end());
    run.result = bremtok_test::Run_Process(argv, o);
    return run;
}

std::string Cu_Data() { return bremtok_test::Read_File(bremtok_test::Fixture_Path("cu_fit_gr.dat")); }

// The starting values are deliberately off the model: cell 3.59 for 3.615, scale 1.0 for 0.85,
// damping 0.02 for 0.04 and Biso 0.8 for 0.55. Other tests insert lines before PHASE_1 or append
// to the end, so both places must remain usable.
const std::string Cu_Fit_Job = "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE cu.gr\nPDFFORMAT XYSIGMA\nPDF_RANGE 1.5 0.02 8\n"
                               "SCALE_FACTOR 1.0\nDAMP 0.02\nGLOBAL_ITERATIONS 3\nGVARY scalef qdamp\nPHASE_1 1\nTITLE copper\n"
                               "Cell 3.59 3.59 3.59 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.8 1.0\nVARY Biso\n"
                               "GVARY cell\nlsq_conditions\nmaxcyc 30\ntol 1.0e-6\nend\n";

// Returns the number after the first place where the key stands. Reading stops at the bracket of a
// deviation, so 0.8765(12) gives 0.8765. A missing key gives NaN, which fails any EXPECT_NEAR or
// EXPECT_LT it reaches.
float Number_After(const std::string& text, const std::string& key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return NAN;
    return std::stof(text.substr(at + key.size()));
}

TEST(PairdistFitRun, SyntheticCopperRefinedBackToItsModel)
{
    const Program_Run run = Pairdist("cu", {"cu"}, {{"cu.kvf", Cu_Fit_Job}, {"cu.gr", Cu_Data()}});
    ASSERT_EQ(run.result.status, 0) << run.result.out;
    // Every reported chi-square is lower than the one before.
    const std::regex chi(R"(Iteration: +\d+ .*Chi2= *([0-9.E+-]+))");
    std::vector<float> chis;
    // Collects the chi-square of each iteration line in the order printed; the capture group holds
    // the number alone.
    for (std::sregex_iterator i(run.result.out.begin(), run.result.out.end(), chi), e; i != e; ++i)
        chis.push_back(std::stof((*i)[1].str()));
    // With fewer values the comparison loop would have little or nothing to check and would pass.
    ASSERT_GE(chis.size(), 3u);
    for (std::size_t k = 1; k < chis.size(); ++k) EXPECT_LT(chis[k], chis[k - 1]);
    EXPECT_LT(chis.back(), 1.5f);  // the noise of the data: chi-square near 1

    for (const char* f : {"cu.cif", "cu.vesta", "cu.prf", "cu_new.kvf", "cu_pdf.out"}) EXPECT_TRUE(fs::exists(run.dir / f)) << f;
    const std::string refined = bremtok_test::Read_File(run.dir / "cu_new.kvf");
    // The line break in the key ties it to the start of a line, so the word Cell inside other text
    // is not taken.
    EXPECT_NEAR(Number_After(refined, "\nCell "), 3.615f, 1e-4f) << refined;
    EXPECT_NEAR(Number_After(refined, "SCALE_FACTOR"), 0.85f, 2e-3f);
    EXPECT_NEAR(Number_After(refined, "DAMP"), 0.04f, 1e-3f);
    // The key is the three coordinates of the atom at the origin, so the number after it is Biso.
    EXPECT_NEAR(Number_After(refined, "0.00000       0.00000       0.00000"), 0.55f, 0.01f);
    EXPECT_NE(refined.find("! => Current Chi2:"), std::string::npos);
    // Accepts the instruction in upper or lower case: the upper-case find decides, and the
    // lower-case one is tried when it fails.
    EXPECT_NE(refined.find("GVARY SCALEF QDAMP") == std::string::npos ? refined.find("gvary scalef qdamp") : 0,
              std::string::npos);
    EXPECT_NE(refined.find("! Fit info block\n\nlsq_conditions\nmaxcyc 30\ntol 1.0e-6\nend"), std::string::npos) << refined;

    // The refined file read again (a code with _new: the file read is the file written) gives
    // the same job: the same parameters listed, a fit starting at the model's chi-square.
    const Program_Run again = Pairdist("cu_again", {"cu_new"}, {{"cu_new.kvf", refined}, {"cu.gr", Cu_Data()}});
    ASSERT_EQ(again.result.status, 0) << again.result.out;
    const std::string whole = bremtok_test::Read_File(again.dir / "cu_pdf.out");
    // The search begins at the parameter list, so an earlier mention of a name in the listing
    // cannot be taken for its refined value.
    const std::string listing = whole.substr(whole.find(" LIST OF ALL PARAMETERS"));
    EXPECT_NEAR(Number_After(listing, "Cell-a_01"), 3.615f, 1e-4f);
    EXPECT_NEAR(Number_After(listing, "Scalef_01"), 0.85f, 2e-3f);
    // The first chi-square printed is that of the start, so this shows that the written values,
    // read again, already describe the data.
    EXPECT_LT(Number_After(again.result.out, "Chi2="), 1.5f);
    EXPECT_FALSE(fs::exists(again.dir / "cu_new_new.kvf"));
    EXPECT_NE(bremtok_test::Read_File(again.dir / "cu_new.kvf").find("! Automatic kvf file"), std::string::npos);
}

// Wurtzite CdSe (P 63 m c, a = b tied, z of Se free) refined from the G(r) its own calculation
// writes: the acentric warning, then a, c and z back to the model, b equal to a and gamma at 120.
TEST(PairdistFitRun, WurtziteFromItsOwnCalculation)
{
    // Holds the true values. Only Se1 is named on the VARY line, so z of Cd stays at 0 and fixes
    // the origin along the polar axis c, which the space group leaves open.
    const std::string model = "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE cdse.gr\nPDFFORMAT XYSIGMA\nPDF_RANGE 1.5 0.02 9\n"
                              "GLOBAL_ITERATIONS 2\nPHASE_1 1\nTITLE CdSe\nCell 4.30 4.30 7.01 90 90 120\nSpgr P 63 m c\n"
                              "Atom Cd1 Cd 0.333333 0.666667 0.0 0.6 1.0\nAtom Se1 Se 0.333333 0.666667 0.375 0.5 1.0\n"
                              "VARY xyz Se1\nGVARY cell\nlsq_conditions\nmaxcyc 40\nend\n";
    const Program_Run calc = Pairdist("cdse_calc", {"true", "calcp"}, {{"true.kvf", model}});
    ASSERT_EQ(calc.result.status, 0) << calc.result.out;
    std::ifstream in(calc.dir / "true_cmp_gr.dat");
    std::string line, data = "# r G sigma\n";
    while (std::getline(in, line)) {
        float r = 0.0f, g = 0.0f;
        // Heading lines fail the scan and are left out. The last column is cut at the last blank
        // and 0.01 put in its place as sigma, while r and G keep the digits the program wrote.
        if (std::sscanf(line.c_str(), "%f %f", &r, &g) == 2) data += line.substr(0, line.rfind(' ')) + " 0.01\n";
    }
    std::string start = model;
    // The lengths 19 and 9 are those of the texts replaced. A text that is not found makes replace
    // throw, so a change to the model cannot silently leave the fit starting at the answer.
    start.replace(start.find("Cell 4.30 4.30 7.01"), 19, "Cell 4.25 4.25 7.05");
    start.replace(start.find("0.375 0.5"), 9, "0.370 0.5");
    const Program_Run run = Pairdist("cdse_fit", {"cdse"}, {{"cdse.kvf", start}, {"cdse.gr", data}});
    ASSERT_EQ(run.result.status, 0) << run.result.out;
    EXPECT_NE(run.result.out.find("Warning! Acentric SPG"), std::string::npos);
    // The three are a with b tied to it, c, and z of Se; x and y of Se are fixed by its special
    // position.
    EXPECT_NE(run.result.out.find(" => Total number of free parameters:    3"), std::string::npos) << run.result.out;
    const std::string refined = bremtok_test::Read_File(run.dir / "cdse_new.kvf");
    const std::string cell = refined.substr(refined.find("\nCell ") + 6);
    std::istringstream words(cell);
    std::string a, b, c, alpha, beta, gamma;
    words >> a >> b >> c >> alpha >> beta >> gamma;
    EXPECT_NEAR(std::stof(a), 4.30f, 1e-3f) << cell;
    // Compared as text, so the deviations in brackets must agree as well as the values.
    EXPECT_EQ(a, b);  // with its deviation
    EXPECT_NEAR(std::stof(c), 7.01f, 1e-3f);
    // The hexagonal metric: the angles as the system fixes them, without deviations.
    EXPECT_EQ(alpha, "90.00000");
    EXPECT_EQ(beta, "90.00000");
    EXPECT_EQ(gamma, "120.00000");
    const std::string se = refined.substr(refined.find("Atom     Se1"));
    std::istringstream atom(se);
    std::string w[6];
    // The words are Atom, the label, the element, x, y and z, so z is the sixth, w[5].
    for (std::string& x : w) atom >> x;
    EXPECT_NEAR(std::stof(w[5]), 0.375f, 1e-3f) << se;
}

// fcc Ni (a = 3.524, Biso = 0.40) computed by the program over 1.5 .. 12 by 0.02 and fitted over
// 2 .. 8 from a = 3.50, Biso = 0.60. In each of the three forms, and with a PDF_RANGE step that is
// or is not the data's, the fit takes the 301 points of the range only and comes back to the
// model; the three forms refine to the same values.
TEST(PairdistFitRun, DataBeyondTheRangeIsCutInEveryForm)
{
    // The curve is calculated out to 12, well past the 8 at which the fits below end, so there are
    // points to cut.
    const std::string model = "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1.5 0.02 12\nPHASE_1 1\nTITLE nickel\n"
                              "Cell 3.524 3.524 3.524 90 90 90\nSpgr F m -3 m\nAtom Ni1 Ni 0 0 0 0.40 1.0\n";
    const Program_Run calc = Pairdist("ni_calc", {"true", "calcp"}, {{"true.kvf", model}});
    ASSERT_EQ(calc.result.status, 0) << calc.result.out;
    std::ifstream in(calc.dir / "true_cmp_gr.dat");
    std::string line, xysigma = "# fcc Ni: r G sigma\n", plain;
    std::string pdfgui = "[DEFAULT]\nversion = 1.0\n\n##### start data\n#O0\n#L r G dr dG\n";
    int points = 0;
    while (std::getline(in, line)) {
        float r = 0.0f, g = 0.0f, zero = 0.0f;
        if (std::sscanf(line.c_str(), "%f %f %f", &r, &g, &zero) != 3) continue;
        // Takes r and G as written, not as converted numbers, so the three forms carry identical
        // digits and their refined values can be compared as text.
        std::istringstream words(line);
        std::string rt, gt;
        words >> rt >> gt;
        xysigma += rt + " " + gt + " 0.01\n";
        plain += rt + " " + gt + " 0.01\n";
        // This form has four columns, r G dr dG: the deviation of G is the fourth, and a 0 stands
        // for that of r.
        pdfgui += rt + " " + gt + " 0 0.01\n";
        ++points;
    }
    ASSERT_EQ(points, 526);  // 1.5 .. 12 by 0.02

    // Holds a reference to the data, so the three strings must be complete before the table is
    // made and must outlive it.
    struct Form {
        const char* name;
        const char* format;
        const std::string& data;
    };
    const Form forms[] = {{"xysigma", "XYSIGMA", xysigma}, {"plain", "ASCII", plain}, {"pdfgui", "PDFGUI", pdfgui}};
    std::string first_cell, first_atom;
    // Nine runs: the step 0.02 is the data's own, 0.05 is coarser and 0.01 finer.
    for (const char* step : {"0.02", "0.05", "0.01"})
        for (const Form& f : forms) {
            const std::string name = std::string(f.name) + "_" + step;
            SCOPED_TRACE(name);
            const std::string job = "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE ni.gr\nPDFFORMAT " + std::string(f.format) +
                                    "\nPDF_RANGE 2.0 " + step + " 8.0\nPHASE_1 1\nTITLE nickel\n"
                                    "Cell 3.50 3.50 3.50 90 90 90\nSpgr F m -3 m\nAtom Ni1 Ni 0 0 0 0.60 1.0\nVARY Biso\n"
                                    "GVARY cell\nlsq_conditions\nmaxcyc 30\nend\n";
            const Program_Run run = Pairdist("ni_" + name, {"ni"}, {{"ni.kvf", job}, {"ni.gr", f.data}});
            ASSERT_EQ(run.result.status, 0) << run.result.out;
            EXPECT_NE(run.result.out.find(" => Data is limited to range:    2.000   8.000 for refinement"), std::string::npos)
                << run.result.out;
            // The count follows the data's step whatever the job asks for: (8 - 2) / 0.02 + 1 =
            // 301. Taking the step of the job would give 121 points with 0.05 and 601 with 0.01.
            EXPECT_NE(run.result.out.find(" => Applying Levenberg-Marquardt Fit procedure to   301 G(r) points"),
                      std::string::npos)
                << run.result.out;
            const std::string refined = bremtok_test::Read_File(run.dir / "ni_new.kvf");
            const std::size_t c = refined.find("\nCell "), a = refined.find("\nAtom ");
            ASSERT_NE(c, std::string::npos) << refined;
            ASSERT_NE(a, std::string::npos) << refined;
            // Cuts out one whole line without its line break, so the comparison further down
            // covers the values and their deviations.
            const std::string cell = refined.substr(c + 1, refined.find('\n', c + 1) - c - 1);
            const std::string atom = refined.substr(a + 1, refined.find('\n', a + 1) - a - 1);
            EXPECT_NEAR(Number_After(cell, "Cell "), 3.524f, 1e-4f) << cell;
            std::istringstream words(atom);
            std::string w[7];
            for (std::string& x : w) words >> x;
            // The seventh word of the atom line, after the three coordinates, is Biso.
            EXPECT_NEAR(std::stof(w[6]), 0.400f, 1e-3f) << atom;
            // The first run sets the reference for the eight after it, so a form or step that
            // changed the result would show even within the tolerances above.
            if (first_cell.empty()) {
                first_cell = cell;
                first_atom = atom;
            }
            EXPECT_EQ(cell, first_cell);
            EXPECT_EQ(atom, first_atom);
        }
}

// Goes through the run modes and refusals by what can be seen from outside: the exit status, the
// console text, and which files are there or not there afterwards.
TEST(PairdistFitRun, ModesAndRefusals)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string job;
        std::vector<std::pair<std::string, std::string>> extra;
        int status;
        std::vector<std::string> console;
        std::vector<std::string> present, absent;
    };
    const std::string base = Cu_Fit_Job;
    // Puts a line just before PHASE_1, so that it belongs to the pattern block.
    const auto with = [&](const std::string& line) {
        std::string j = base;
        j.insert(j.find("PHASE_1"), line);
        return j;
    };
    std::string many = base;
    // With the two GVARY lines of the base job this makes 53, past the limit of 50.
    for (int k = 0; k < 51; ++k) many += "GVARY scalef\n";
    // With calc no refined kvf is written, and a job with nothing to refine ends the same way with
    // status 0. JUST_CALC skips the fit but still writes cu_new.kvf. In the mode new, cu000.kvf is
    // taken, so the next number, cu001.kvf, is written and no further one. The two refusals end
    // with status 1 and leave no refined kvf.
    const std::vector<Case> cases = {
        {"calc", {"cu", "calc"}, base, {}, 0, {" => Writing pairs-file in cu_pairs.lst"}, {"cu_pairs.lst", "cu.prf"},
         {"cu_new.kvf", "cu_cmp_gr.dat"}},
        {"calcp", {"cu", "calcp"}, base, {}, 0, {" => Writing calculated PDF in file: cu_cmp_gr.dat"}, {"cu_cmp_gr.dat"}, {}},
        {"new", {"cu", "new"}, base, {{"cu000.kvf", "old"}}, 0, {"GLOBAL ITERATION:"}, {"cu_new.kvf", "cu001.kvf"}, {"cu002.kvf"}},
        {"just_calc", {"cu"}, with("JUST_CALC\n"), {}, 0,
         {" => Levenberg-Marquardt Fit not applied because the keyword JUST_CALC has been provided"}, {"cu_new.kvf", "cu.prf"}, {}},
        {"nothing_to_refine", {"cu"}, "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE cu.gr\nPDFFORMAT XYSIGMA\nPDF_RANGE 1.5 0.02 8\n"
                                      "PHASE_1 1\nCell 3.6 3.6 3.6 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.5 1.0\n",
         {}, 0, {" => NO parameter to refine!, putting refinement=.false."}, {"cu_pairs.lst", "cu.prf"}, {"cu_new.kvf"}},
        {"condition_without_number", {"cu"}, base + "lsq_conditions\ntol x\nend\n", {}, 1,
         {"ERROR! No number after 'tol' in the lsq_conditions block"}, {}, {"cu_new.kvf"}},
        {"too_many_gvary", {"cu"}, many, {}, 1, {" => ERROR! Too many (>50) GVARY lines!"}, {}, {"cu_new.kvf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> files = {{"cu.kvf", c.job}, {"cu.gr", Cu_Data()}};
        files.insert(files.end(), c.extra.begin(), c.extra.end());
        const Program_Run run = Pairdist(std::string("mode_") + c.name, c.args, files);
        // The checks do not stop at the first failure, so one run shows whatever is wrong with a
        // case, and the remaining cases are still run.
        EXPECT_EQ(run.result.status, c.status) << run.result.out;
        for (const std::string& s : c.console) EXPECT_NE(run.result.out.find(s), std::string::npos) << s << "\n" << run.result.out;
        for (const std::string& f : c.present) EXPECT_TRUE(fs::exists(run.dir / f)) << f;
        for (const std::string& f : c.absent) EXPECT_FALSE(fs::exists(run.dir / f)) << f;
    }
}

}  // namespace
