// The one-FFT synthesis against cctbx's maps on the same grid, its symmetry on the grid, and the
// small cases whose map is known in closed form.
#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/input_data.h"
#include "fourier/console/synthesis.h"

namespace fr = bremtok::fourier;
namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = BREMTOK_FIXTURES;

// Runs the command lines through steps 2 to 4 in the working directory.
void Run_Job(fr::Fourier_Job& job, const std::vector<std::string>& lines)
{
    // Each step works on what the previous one left in the job, so the first error returns at once
    // and shows its message.
    fr::Init_Fourier_Job(job);
    fr::Read_Command_Lines(job, lines);
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    fr::Read_Input_Data(job);
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    fr::Fourier_Synthesis(job);
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
}

// Takes grid indices from 0 and does no wrapping: the caller must bring them into the range of the
// grid first.
float Rho_At(const fr::Fourier_Job& job, long i, long j, long k) { return job.Rho(i + 1, j + 1, k + 1); }

// The parameter is the file stem shared by a case's .inp commands and .ref values.
class Fourier_Cctbx_Maps : public ::testing::TestWithParam<std::string> {};

TEST_P(Fourier_Cctbx_Maps, EqualsCctbxMapTimesScale)
{
    const std::string name = GetParam();
    bremtok_test::Work_Dir dir("fourier_cctbx_" + name);
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File(Fixtures / (name + ".inp")));
    // The reflection file is opened by the name in the command, relative to the working directory,
    // so it is copied there under that name. The prefix "file fou " has nine characters, hence
    // substr(9).
    for (const std::string& l : lines)
        if (l.rfind("file fou ", 0) == 0) fs::copy_file(Fixtures / l.substr(9), l.substr(9));
    static fr::Fourier_Job job;
    Run_Job(job, lines);
    ASSERT_EQ(job.Grid, (std::array<int, 3>{16, 16, 16}));
    std::ifstream ref(Fixtures / (name + ".ref"));
    float max_abs = 0.0f;
    // The reference file starts with the map's largest absolute value, which scales every
    // tolerance below: with 50 the allowed difference is 0.001.
    ref >> max_abs;
    ASSERT_GT(max_abs, 0.0f);
    int i, j, k, n = 0;
    float v;
    while (ref >> i >> j >> k >> v) {
        EXPECT_NEAR(Rho_At(job, i, j, k), v, 2e-5f * max_abs) << name << " at " << i << " " << j << " " << k;
        ++n;
    }
    // The loop ends quietly at the first row it cannot read, so the count shows that no reference
    // point was lost.
    EXPECT_EQ(n, 400);
    // The largest absolute value may belong to a hole: a maximum of 8 and a minimum of -12 give
    // 12.
    EXPECT_NEAR(std::max(job.Rho_Max, -job.Rho_Min), max_abs, 2e-5f * max_abs);

    // rho(R x + t) = rho(x) at every grid point, for every operator; a Patterson map has the
    // rotations alone.
    const auto& g = job.Grid;
    const bool patterson = name.find("patt") != std::string::npos;
    for (int o = 0; o < job.SpG.Multiplicity; ++o) {
        const auto& op = job.SpG.Ops[o];
        // Mismatches are counted for each operator, so a wrong one gives a single failure and not
        // up to 4096.
        int bad = 0;
        for (int c = 0; c < g[2]; ++c)
            for (int b = 0; b < g[1]; ++b)
                for (int a = 0; a < g[0]; ++a) {
                    const std::array<int, 3> p{a, b, c};
                    std::array<long, 3> q{};
                    for (int r = 0; r < 3; ++r) {
                        // The sum is in grid steps along axis r: a translation of 1/2 on 16 points
                        // is 8, and index p[m] is turned into a fraction by g[m] before it is
                        // scaled by g[r].
                        double s = patterson ? 0.0 : op.Tr[r] * g[r];
                        for (int m = 0; m < 3; ++m) s += static_cast<double>(op.Rot[r][m]) * p[m] * g[r] / g[m];
                        // The remainder of a negative number is negative in C++, so the grid
                        // length is added and the remainder taken again: -3 on 16 points becomes
                        // 13, and 16 becomes 0.
                        q[r] = ((std::lround(s) % g[r]) + g[r]) % g[r];
                    }
                    if (std::fabs(Rho_At(job, q[0], q[1], q[2]) - Rho_At(job, a, b, c)) > 2e-5f * max_abs) ++bad;
                }
        EXPECT_EQ(bad, 0) << name << " operator " << o + 1;
    }
}

std::vector<std::string> Fixture_Cases()
{
    // The cases are whatever .ref files the folder holds, so a new one needs no change here.
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(Fixtures))
        if (e.path().extension() == ".ref") v.push_back(e.path().stem().string());
    std::sort(v.begin(), v.end());
    return v;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so two stems may not differ in punctuation alone.
std::string Case_Name(const ::testing::TestParamInfo<std::string>& info)
{
    std::string s = info.param;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Models, Fourier_Cctbx_Maps, ::testing::ValuesIn(Fixture_Cases()), Case_Name);

// The small cases: one model line set, the reflections given.
struct Small_Case {
    // The name only labels failures; it does not reach the job.
    const char* name;
    const char* group;
    const char* extra;  // more command lines, "\n"-separated
    const char* fou;
};

void Run_Small(fr::Fourier_Job& job, const Small_Case& c)
{
    // Every call overwrites the same file, so the caller needs a working directory of its own.
    bremtok_test::Write_File("small.fou", c.fou);
    std::vector<std::string> lines{"cell 10 10 10 90 90 90", std::string("spgr ") + c.group, "grid 16 16 16"};
    // The extra lines follow the defaults so that a second cell or grid line among them replaces
    // the one above.
    for (const std::string& l : bremtok_test::Lines_Of(c.extra)) lines.push_back(l);
    lines.push_back("file fou small.fou");
    Run_Job(job, lines);
}

TEST(Fourier_Small_Maps, ClosedFormsOfOneReflection)
{
    bremtok_test::Work_Dir dir("fourier_small");
    static fr::Fourier_Job job;
    // Volume of the default 10 A cube, by which the synthesis divides its sums.
    const float v = 1000.0f;
    struct Expect {
        Small_Case c;
        // The expected map along x is (cos_coef cos 2 pi x + sin_coef sin 2 pi x + constant) / v.
        float cos_coef, sin_coef, constant;
        int used;
    };
    // A reflection and its Friedel mate add up to 2 * 10 cos 2 pi x, hence 20; phase 90 turns the
    // cosine into a sine, and a Patterson map takes 2 * 10^2 = 200. With the cut at 3, 5/2 is
    // dropped and 6/2 is kept; when nothing is left, the F000 term is not added either. P -1 gives
    // the same 20 as P 1, because the image by inversion is the Friedel mate itself.
    const std::vector<Expect> cases{
        {{"fo", "P 1", "four fobs", "1 0 0 10.0 10.0 0.0\n"}, 20.0f, 0.0f, 0.0f, 1},
        {{"phase 90", "P 1", "four fobs", "1 0 0 10.0 10.0 90.0\n"}, 0.0f, 20.0f, 0.0f, 1},
        {{"scale 3", "P 1", "four fobs\nf000 0 3", "1 0 0 10.0 10.0 0.0\n"}, 60.0f, 0.0f, 0.0f, 1},
        {{"patterson ignores phase", "P 1", "four patt fosq", "1 0 0 10.0 10.0 90.0\n"}, 200.0f, 0.0f, 0.0f, 1},
        {{"f000 with a reflection", "P 1", "four fobs\nf000 100", "1 0 0 10.0 10.0 0.0\n"}, 20.0f, 0.0f, 100.0f, 1},
        {{"f000 without one", "P 1", "four fobs\nf000 100\nrefl sigm 3\nform h k l fo fc ph si", "1 0 0 5.0 5.0 0.0 2.0\n"}, 0.0f, 0.0f,
         0.0f, 0},
        {{"sigma cut keeps 6/2", "P 1", "four fobs\nrefl sigm 3\nform h k l fo fc ph si",
          "1 0 0 6.0 6.0 0.0 2.0\n"}, 12.0f, 0.0f, 0.0f, 1},
        {{"P -1 doubles", "P -1", "four fobs", "1 0 0 10.0 10.0 0.0\n"}, 20.0f, 0.0f, 0.0f, 1},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.c.name);
        Run_Small(job, e.c);
        EXPECT_EQ(job.N_Used, e.used);
        // A reflection 1 0 0 varies along x alone, so one row at an arbitrary y and z is enough.
        for (int i = 0; i < 16; ++i) {
            const double x = 2.0 * M_PI * i / 16.0;
            const float want = static_cast<float>((e.cos_coef * std::cos(x) + e.sin_coef * std::sin(x) + e.constant) / v);
            EXPECT_NEAR(Rho_At(job, i, 3, 5), want, 1e-6f) << i;
        }
    }
}

TEST(Fourier_Small_Maps, BothMatesListedEqualTheExpansion)
{
    bremtok_test::Work_Dir dir("fourier_mates");
    static fr::Fourier_Job one, both;
    Run_Small(one, {"", "P -1", "four fobs", "1 2 0 10.0 10.0 0.0\n0 1 3 4.0 4.0 180.0\n"});
    Run_Small(both, {"", "P -1", "four fobs",
                     "1 2 0 10.0 10.0 0.0\n-1 -2 0 10.0 10.0 0.0\n0 1 3 4.0 4.0 180.0\n0 -1 -3 4.0 4.0 180.0\n"});
    // The loop below reads both maps up to the size of the first, so the sizes must agree.
    ASSERT_EQ(one.Rho.size(), both.Rho.size());
    for (long p = 0; p < one.Rho.size(); ++p) ASSERT_NEAR(one.Rho.data()[p], both.Rho.data()[p], 1e-6f);
}

// Each grid point keeps the value of the last reflection listed that writes it, so an earlier
// reflection equivalent to a later one (by the rotations or by Friedel) leaves no trace, on grids
// the rotations map onto themselves and on those they do not.
TEST(Fourier_Small_Maps, LaterEquivalentReplacesEarlier)
{
    bremtok_test::Work_Dir dir("fourier_later_equivalent");
    static fr::Fourier_Job listed, kept;
    struct Case {
        const char *name, *group, *extra, *earlier, *later;
        std::array<int, 3> grid;
    };
    // 0 -2 2 is a rotated 2 2 0 and -1 -1 -1 the Friedel mate of 1 1 1, so both earlier lines must
    // vanish; 4 2 2 has no partner among them.
    const char* const cubic_earlier = "2 2 0 10.0 10.0 30.0\n1 1 1 5.0 5.0 0.0\n";
    const char* const cubic_later = "0 -2 2 7.0 7.0 200.0\n-1 -1 -1 3.0 3.0 45.0\n4 2 2 2.0 2.0 10.0\n";
    const char* const hexagonal_later = "-1 1 2 4.0 4.0 100.0\n2 1 1 3.0 3.0 50.0\n";
    const std::vector<Case> cases{
        {"F d -3 m", "F d -3 m", "four fobs", cubic_earlier, cubic_later, {16, 16, 16}},
        {"F d -3 m, z axis apart", "F d -3 m", "four fobs\ngrid 16 16 32", cubic_earlier, cubic_later, {16, 16, 32}},
        {"P 21/c patterson", "P 21/c", "four patt fosq", "1 1 2 10.0 10.0 0.0\n", "1 -1 2 6.0 6.0 0.0\n0 3 1 2.0 2.0 0.0\n",
         {16, 16, 16}},
        {"P 63/m m c", "P 63/m m c", "cell 10 10 12 90 90 120\nfour fobs", "1 0 2 10.0 10.0 30.0\n", hexagonal_later,
         {16, 16, 16}},
        {"P 63/m m c, b axis apart", "P 63/m m c", "cell 10 10 12 90 90 120\nfour fobs\ngrid 16 32 16", "1 0 2 10.0 10.0 30.0\n",
         hexagonal_later, {16, 32, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The joined text is a temporary that lives until this call returns, long enough for the
        // pointer in Small_Case.
        Run_Small(listed, {"", c.group, c.extra, (std::string(c.earlier) + c.later).c_str()});
        Run_Small(kept, {"", c.group, c.extra, c.later});
        ASSERT_EQ(listed.Grid, c.grid);
        ASSERT_EQ(kept.Grid, c.grid);
        // The maps must agree bit for bit: any remainder of the earlier reflection, however small,
        // fails.
        EXPECT_EQ(std::memcmp(listed.Rho.data(), kept.Rho.data(), sizeof(float) * kept.Rho.size()), 0);
        // Two flat maps would also be identical, so the map has to show some variation.
        EXPECT_GT(kept.Rho_Max, kept.Rho_Min);
    }
}

TEST(Fourier_Small_Maps, ReflectionAtSMaxIsUsed)
{
    bremtok_test::Work_Dir dir("fourier_smax");
    static fr::Fourier_Job job;
    // In an 8 A cube S(1 0 0) is 1/16, exact in binary.
    Run_Small(job, {"", "P 1", "cell 8 8 8 90 90 90\nfour fobs\nrefl smax 0.0625",
                    "1 0 0 10.0 10.0 0.0\n2 0 0 10.0 10.0 0.0\n"});
    ASSERT_EQ(job.Reflections[0].S, 0.0625f);
    // S of 2 0 0 is 0.125, beyond the limit, while 1 0 0 lies exactly on it; a strict comparison
    // would leave none.
    EXPECT_EQ(job.N_Used, 1);
}

// A Patterson map of P 21/c has its origin peak at sum |F|^2 / V over the whole sphere; a phase
// factor on the coefficients would lower it.
TEST(Fourier_Small_Maps, PattersonOfScrewAxisHasNoPhaseFactor)
{
    bremtok_test::Work_Dir dir("fourier_patt_screw");
    static fr::Fourier_Job job;
    // (1 1 0) has h.t = 1/2 on the screw operators: four distinct images in 2/m, each |F|^2 = 100.
    Run_Small(job, {"", "P 21/c", "four patt fosq", "1 1 0 10.0 10.0 0.0\n"});
    // With phase factors the two images from the screw axis and glide plane would carry -1, and
    // the origin would fall from 0.4 to 0.
    EXPECT_NEAR(Rho_At(job, 0, 0, 0), 400.0f / 1000.0f, 1e-6f);
}

}  // namespace
