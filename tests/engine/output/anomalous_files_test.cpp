// The anomalous-difference files: the matching of the reflections, the non-resonant pattern of a
// 2theta and an energy pattern against numpy with the same profile (fixture from
// scripts/make_anomalous_fixture.py), and the layout of the two files with an injected noise source.
#include "refinement/engine/output/anomalous_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;

namespace {

constexpr Integer Points = 21, Refl = 8;

Integer Code(Integer h, Integer k, Integer l)
{
    Integer c = 0;
    Pack_Irefs({h, k, l, 1, 1}, c);
    return c;
}

// Pattern 1 resonant (Anm 2) with 1 1 1 and 2 0 0; pattern 2 the reference (Anm -1) with 2 0 0.
Job_Model& Anomalous_Job()
{
    Deallocate_Job_Arrays();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = Points;
    m.Dimensions.MaxREFLX = Refl;
    m.Dimensions.MaxPARAM = 2;
    m.Flags.N_Patterns = 2;
    Allocate_Job_Arrays();
    m.Flags.Nph = 1;
    m.Flags.Title = "COMM Anomalous test";
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "res";
    m.Patterns.Data_File_Name(2) = "nonres";
    for (Integer p = 1; p <= 2; ++p) {
        m.Flags.Pattern_Flag(p) = 1;
        m.Patterns.NPTS(p) = Points;
        m.Patterns.Thmin(p) = 19.0f;
        m.Patterns.Step(p) = 0.1f;
        m.Patterns.Thmax(p) = 21.0f;
        m.Patterns.Wdt(p) = 8.0f;
        m.Patterns.Lambda1(p) = 1.5406f;
        m.Phases.Npr(1, p) = 0;
        m.Phase_Params.Phase_Par(1, 1, p) = 2.0f;
    }
    m.Patterns.Anm(1) = 2;
    m.Patterns.Anm(2) = -1;
    Pattern_Reflections& rf = m.Reflections;
    rf.Nref_Phase(1, 1) = 2;
    rf.Nref_Phase(1, 2) = 1;
    const Real pos[2] = {20.0f, 20.4f};
    const Integer codes[2] = {Code(1, 1, 1), Code(2, 0, 0)};
    for (Integer r = 1; r <= 2; ++r) {
        rf.IREFS(r, 1) = codes[r - 1];
        rf.REFS(r, 1, 1) = 0.3f;
        rf.REFS(r, 2, 1) = pos[r - 1];
        rf.REFS(r, 3, 1) = 1.5f;
        rf.CORR(r, 1) = 1.0f;
        rf.FF(r, 1) = 80.0f;
    }
    rf.IREFS(1, 2) = Code(2, 0, 0);
    rf.FF(1, 2) = 50.0f;
    for (Integer i = 1; i <= Points; ++i) {
        m.Points.TXV(i, 1) = 19.0f + 0.1f * static_cast<Real>(i - 1);
        m.Points.KR(i, 1) = 1 + Refl * 2;
        m.Points.Y(i, 1) = 10.0f + static_cast<Real>(i);
        m.Points.YC(i, 1) = 5.0f;
    }
    return m;
}

std::size_t Find(const std::vector<std::string>& r, const std::string& start)
{
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].rfind(start, 0) == 0) return i;
    return r.size();
}

}  // namespace

TEST(AnomalousFiles, MatchingRestartsFiveBeforeTheLastMatch)
{
    Anomalous_Job();
    Job_Model& m = Job();
    EXPECT_EQ(Match_Reflections(1, 2), (std::vector<Integer>{0, 1}));
    // Reference: 8 reflections; pattern 1 finds the 8th, then one at place 2 (before 8 - 5) is lost.
    m.Reflections.Nref_Phase(1, 2) = 8;
    for (Integer j = 1; j <= 8; ++j) m.Reflections.IREFS(j, 2) = Code(j, 1, 0);
    m.Reflections.IREFS(1, 1) = Code(8, 1, 0);
    m.Reflections.IREFS(2, 1) = Code(2, 1, 0);
    EXPECT_EQ(Match_Reflections(1, 2), (std::vector<Integer>{8, 0}));
    m.Reflections.IREFS(2, 1) = Code(3, 1, 0);
    EXPECT_EQ(Match_Reflections(1, 2), (std::vector<Integer>{8, 3}));
}

// The same Gaussian peak as a 2theta pattern and as an energy pattern (no zero, no d^-2 term).
TEST(AnomalousFiles, NonresonantPatternAgreesWithNumpy)
{
    for (const Integer uni : {0, 2}) {
        SCOPED_TRACE(uni);
        Job_Model& m = Anomalous_Job();
        m.Patterns.Uni(1) = uni;
        for (Integer r = 1; r <= 2; ++r) m.Reflections.REFS(r, 4, 1) = 1.0f;
        std::vector<Real> a(Points, -1.0f);
        Calc_Nonresonant_Pattern(1, 2, a);
        std::ifstream in(std::string(BREMTOK_FIXTURES) + "/anomalous_nonresonant.txt");
        std::size_t i = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream w(line);
            double x = 0.0, expected = 0.0;
            w >> x >> expected;
            ASSERT_LT(i, a.size());
            EXPECT_NEAR(a[i], expected, 1e-4 * std::max(1.0, expected)) << "x = " << x;
            ++i;
        }
        EXPECT_EQ(i, a.size());
    }
}

TEST(AnomalousFiles, FileLayoutWithInjectedNoise)
{
    Anomalous_Job();
    // The mean itself, truncated: C = A when the background is 0.
    const Anomalous_Files f = Anomalous_Simulated_Records(1, 2, Points, [](Real mean) { return static_cast<Integer>(mean); });
    EXPECT_EQ(f.prf_name, "job_12.prf");
    EXPECT_EQ(f.pgf_name, "job_12.pgf");
    ASSERT_GE(f.prf.size(), 5u);
    EXPECT_EQ(f.prf[0], "Anomalous-Difference patterns for :  Anomalous test");
    EXPECT_EQ(f.prf[1], "3111   1.0000   0.0000");
    EXPECT_EQ(f.prf[2], "  21.000  19.000 0.10000       8       0");
    EXPECT_EQ(f.prf[4], "    2    0");
    // Blocks 1 and 2 of 21 values, 8 a line: three lines each, then the codes and positions.
    EXPECT_EQ(f.prf[5].size(), 63u);  // eight "f7.3,1x" items, the last blank not written
    auto i10 = [](Integer v) { const std::string t = std::to_string(v); return std::string(10 - t.size(), ' ') + t; };
    EXPECT_EQ(f.prf[11], i10(Code(1, 1, 1)) + i10(Code(2, 0, 0)));
    EXPECT_EQ(f.prf[12], "  20.000  20.400");
    EXPECT_EQ(f.prf[13], "       0");
    EXPECT_EQ(f.prf.size(), 14u);
    // Four curves of 21 points, numbered 1, 1, 1 and 2.
    const std::vector<std::string>& g = f.pgf;
    std::vector<std::string> numbers;
    for (const std::string& l : g)
        if (l.rfind("# >>>>>>>> PATTERN #:", 0) == 0) numbers.push_back(l.substr(22));
    EXPECT_EQ(numbers, (std::vector<std::string>{"     1", "     1", "     1", "     2"}));
    EXPECT_EQ(g[Find(g, "#        FILE NAME  :")], "#        FILE NAME  :  Observed: res minus nonres");
    EXPECT_EQ(g[Find(g, "# MAIN LEGEND TEXT:")], "# MAIN LEGEND TEXT:  COMM Anomalous test");
    EXPECT_EQ(g.back(), "# END OF FILE ");
    EXPECT_EQ(g.size(), 24u + 4u * (11u + 21u) + 1u);
}

TEST(AnomalousFiles, EndOfRunPass)
{
    bremtok_test::Work_Dir dir("anomalous_files_pass");
    Anomalous_Job();
    bremtok_test::Console_Capture console;
    Write_Anomalous_Files();
    EXPECT_NE(console.text().find(" Calculating Anomalous_Simulated_Difference_Patterns"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("job_12.prf"));
    EXPECT_TRUE(std::filesystem::exists("job_12.pgf"));
}
