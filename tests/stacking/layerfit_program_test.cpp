// Layerfit as a user runs it: .lfit files in a temporary directory, the program as a process;
// the simulated streak against the Hendricks-Teller intensity and the noise against Poisson.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/random.h"
#include "stacking/layerfit/layerfit_run.h"
#include "stacking/hendricks_teller_input.h"

namespace {

using layerfit_test::Hendricks_Teller;

namespace fs = std::filesystem;
namespace lf = bremtok::layerfit;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;

// The program goes in front of the arguments and runs with dir as its working directory. The suite
// directory reaches it through the BREMTOK variable, which a test can point elsewhere to make the
// data files missing.
bremtok_test::Process_Result Run_Layerfit(const fs::path& dir, const std::vector<std::string>& args,
                                          const std::string& suite = BREMTOK_SUITE)
{
    std::vector<std::string> argv = {BREMTOK_LAYERFIT};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, {dir.string(), "\n", {{"BREMTOK", suite}}});
}

// Reading ends silently at the first text that is no number, so a caller has to check the count
// before it indexes the result.
std::vector<double> Values_After(const std::string& text, int skip)
{
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < skip; ++i) std::getline(in, line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

TEST(LayerfitProgram, HendricksTellerStreak)
{
    bremtok_test::Work_Dir dir("layerfit_ht");
    Write_File("ht.lfit", Hendricks_Teller(" SIMULATION\n STREAK 1 1 0 0 1 0.005\n UNBROADEN\n"));
    const auto p = Run_Layerfit(dir.path(), {"ht.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Layerfit ended normally...."), std::string::npos);
    const std::string dat = Read_File("ht1.dat");
    EXPECT_EQ(dat.rfind("! Title:  Streak: (  1,  0 )  Hendricks-Teller\n! Legend_X  Reciprocal Lattice Units (r.l.u.)\n"
                        "! Legend_Y  Log(Intensity) (arb. units)\n! Scattering variable: r.l.u.\n"
                        "! ht1.dat     h =    1  k =    0\n    0.0000    0.0050    1.0000\n",
                        0),
              0u)
        << dat;
    const std::vector<double> y = Values_After(dat, 6);
    // From 0 to 1 in steps of 0.005 there are 201 points, so index 50 is l = 0.25 and index 100 is
    // l = 0.5. Dividing by y[0] removes the arbitrary scale, and each tolerance is 2 per cent of
    // its ratio.
    ASSERT_EQ(y.size(), 201u);
    EXPECT_NEAR(y[100] / y[0], 9.0, 0.18);
    EXPECT_NEAR(y[200] / y[0], 1.0, 0.02);
    EXPECT_NEAR(y[50] / y[0], 2.25 / 1.25, 0.036);
    EXPECT_TRUE(fs::exists("ht1.out"));
}

TEST(LayerfitProgram, NumberedAndReplacedNames)
{
    bremtok_test::Work_Dir dir("layerfit_names");
    // From 20 to 24 in steps of 0.5 there are nine counts, which the file holds as a row of eight
    // and a row of one.
    const std::string powder = " SIMULATION\n POWDER 20 24 0.5 ScaleF 0 Bckg_Level 0\n";
    Write_File("sample.lfit", Hendricks_Teller(powder));
    // Numbers 1 and 2 are taken by listings alone; the pattern still gets number 3, the same as
    // its listing.
    Write_File("sample1.out", "x");
    Write_File("sample2.out", "y");
    auto p = Run_Layerfit(dir.path(), {"sample.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("sample3.out"));
    // Scale 0 and background 0: every count is 0; the file byte for byte.
    EXPECT_EQ(Read_File("sample3.dat"), std::string(" !sample3.dat\n") + "     20.0000      0.5000     24.0000\n" +
                                            "          0.00          0.00          0.00          0.00          0.00"
                                            "          0.00          0.00          0.00\n          0.00\n");
    EXPECT_EQ(Read_File("sample1.out"), "x");

    // The ending _new is dropped from the code and REPLACE_FILES leaves out the number, so the
    // outputs are sample.out and sample.dat.
    Write_File("sample_new.lfit", Hendricks_Teller(" REPLACE_FILES\n" + powder));
    p = Run_Layerfit(dir.path(), {"sample_new.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("sample.out"));
    EXPECT_TRUE(fs::exists("sample.dat"));
    EXPECT_FALSE(fs::exists("sample4.out"));

    // The code keeps the directories of the name.
    fs::create_directories("sub.d");
    Write_File("sub.d/x.lfit", Hendricks_Teller(powder));
    p = Run_Layerfit(dir.path(), {"sub.d/x.lfit"});
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_TRUE(fs::exists("sub.d/x1.out"));
    EXPECT_TRUE(fs::exists("sub.d/x1.dat"));
}

TEST(LayerfitProgram, FailuresEndNonZero)
{
    bremtok_test::Work_Dir dir("layerfit_failures");
    Write_File("a.lfit", Hendricks_Teller(" SIMULATION\n POWDER 20 24 0.5\n"));
    // An empty directory stands in for the suite, so the run fails on the scattering data and must
    // name data.sfc.
    fs::create_directories("nosuite");
    auto p = Run_Layerfit(dir.path(), {"a.lfit"}, (dir.path() / "nosuite").string());
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find("data.sfc"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find(" => Layerfit was terminated abnormally!"), std::string::npos) << p.out;

    Write_File("b.lfit", "TITLE\n t\nINSTRUMENTAL\n RADIATION X-RAY\n");
    p = Run_Layerfit(dir.path(), {"b.lfit"});
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find(" => ERROR in b.lfit: ERROR: Radiation type, wavelength or UVW parameters missing!"),
              std::string::npos)
        << p.out;

    Write_File("c.lfit", Hendricks_Teller(" LMA\n CORRMAX 50\n MAXFUN 10\n TOL 0.1\n NPRINT 1\n"));
    p = Run_Layerfit(dir.path(), {"c.lfit"});
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find(" => ERROR in c.lfit: ERROR: file details, file format, background file name or background"),
              std::string::npos)
        << p.out;

    // No x.cif exists here, yet the message is about the arguments that have to follow a .cif
    // name.
    p = Run_Layerfit(dir.path(), {"x.cif"});
    EXPECT_NE(p.status, 0);
    EXPECT_NE(p.out.find("number of layer types and the slab thickness"), std::string::npos) << p.out;

    // No word: the name is asked for.
    p = Run_Process({BREMTOK_LAYERFIT}, {dir.path().string(), "a.lfit\n\n", {{"BREMTOK", BREMTOK_SUITE}}});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Enter the complete name of the structure input file: "), std::string::npos);
}

TEST(LayerfitProgram, StreakValues)
{
    // 1 gives 20 on the logarithmic scale, but 1e-8 gives 13 and not 12: very small intensities
    // are held at a floor.
    const double I[] = {1.0, 1.0e-8, 1.0e-3};
    const std::vector<float> log = lf::Streak_Values(I, 3, true);
    const std::vector<float> lin = lf::Streak_Values(I, 3, false);
    EXPECT_EQ(halvane::io::Format("(2F16.5)", {log[0], log[1]}), "        20.00000        13.00000");
    EXPECT_EQ(halvane::io::Format("(F16.5)", {lin[2]}), "       100.00000");
    EXPECT_EQ(lf::Input_Code("../x/a.lfit"), "../x/a");
    EXPECT_EQ(lf::Input_Code("sample_new.lfit"), "sample");
    // A dot in a directory name does not count as an extension, and a name without one has an
    // empty code.
    EXPECT_EQ(lf::Input_Code("dir.d/name"), "");
}

// 10^4 points of mean 50 with a fixed seed: the sample mean and variance of a Poisson
// distribution (both 50) within three standard errors.
TEST(LayerfitProgram, PoissonNoise)
{
    // The fixed seed gives the same draws in each run, so the limits of three standard errors
    // cannot fail by chance now and then.
    halvane::random::Uniform_Random_Seed(halvane::random::Random_Seed{12345, 678});
    const int n = 10000;
    const std::vector<double> I(n, 20.0);
    // The mean of 50 is the intensity 20 times the scale 2, plus the background 10.
    const std::vector<float> y = lf::Noisy_Powder(I.data(), n, 10.0f, 2.0f);
    double mean = 0, var = 0;
    for (float v : y) mean += v;
    mean /= n;
    for (float v : y) var += (v - mean) * (v - mean);
    var /= n - 1;
    const double lambda = 50.0;
    EXPECT_NEAR(mean, lambda, 3.0 * std::sqrt(lambda / n));
    // The variance of a sample variance for Poisson counts is about (50 + 2 x 2500) / 10000, so
    // the limit is 3 x 0.71 = 2.13; for the mean it is 3 x 0.071 = 0.21.
    EXPECT_NEAR(var, lambda, 3.0 * std::sqrt((lambda + 2.0 * lambda * lambda) / n));
}

}  // namespace
