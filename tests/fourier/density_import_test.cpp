// The density import against cctbx maps: a half-cell P -1 block spread over the cell, the
// same block with swapped file axes, a third of the cell, and files the import must refuse.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/console/density_import.h"
#include "fourier/console/fourier_job.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "common/case_names.h"

namespace fr = bremtok::fourier;
namespace fs = std::filesystem;

namespace {

const fs::path Import_Fixtures = BREMTOK_FIXTURES;

// Reads numbers until an extraction fails, so a missing file or a word that is no number just
// gives a shorter vector. The caller compares the size before it indexes.
std::vector<float> Read_Reference(const std::string& name)
{
    std::ifstream in(Import_Fixtures / name);
    std::vector<float> v;
    float x;
    while (in >> x) v.push_back(x);
    return v;
}

// Runs one import on a job made ready in this order: defaults first, then cell, space group and
// file name, so that nothing set here is lost to the initialisation. Nothing is returned: the
// callers read Run_Error and Last_Message from the job.
void Import(fr::Fourier_Job& job, const std::string& file)
{
    fr::Init_Fourier_Job(job);
    halvane::cells::Set_Crystal_Cell({6.0f, 7.0f, 8.0f}, {80.0f, 95.0f, 100.0f}, job.Cell);
    halvane::symmetry::Set_SpaceGroup("P -1", job.SpG);
    job.Density_File = file;
    fr::Import_Density_File(job);
}

struct Import_Case {
    const char* file;
    const char* reference;
    // Points along a of the whole cell, not of the file: 16 with a block of 8 is the half cell, 18
    // with a block of 6 the third.
    int nx;
    int block_x;  // points of the block along a
};

class Fourier_Density_Import : public ::testing::TestWithParam<Import_Case> {};

TEST_P(Fourier_Density_Import, SpreadsTheBlockOverTheCell)
{
    const Import_Case c = GetParam();
    // Static, so the same job passes from one parameter to the next and each case depends on
    // Import to set it up anew.
    static fr::Fourier_Job job;
    Import(job, (Import_Fixtures / c.file).string());
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    // Only a is cut short in the files; b and c have their full 12 and 10 points in every case.
    ASSERT_EQ(job.Grid, (std::array<int, 3>{c.nx, 12, 10}));
    EXPECT_FLOAT_EQ(job.Step[0], 1.0f / c.nx);
    EXPECT_EQ(job.X_Lim, (std::array<float, 2>{0.0f, 1.0f}));
    const std::vector<float> ref = Read_Reference(c.reference);
    // 120 is 12 * 10, so 1920 values for nx = 16 and 2160 for nx = 18. It must stop the test here,
    // as the loops below index the reference without a check.
    ASSERT_EQ(ref.size(), static_cast<std::size_t>(c.nx) * 120u);
    int checked = 0;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < c.nx; ++i) {
                // The inversion takes block point i to nx - i: points neither reaches stay 0.
                const bool reached = i < c.block_x || (c.nx - i) % c.nx < c.block_x;
                // The reference runs fastest along a, then b, then c, from 0, while Rho counts
                // from 1. With nx = 16 and a block of 8, points 0 to 7 come from the block and 9
                // to 15 from the inversion, so only i = 8 is expected to be 0. With 18 and 6,
                // points 6 to 12 are.
                const float want = reached ? ref[static_cast<std::size_t>(i + c.nx * (j + 12 * k))] : 0.0f;
                // Three decimals in the file, five in the reference: a tie rounds to 5e-4 plus float noise.
                EXPECT_NEAR(job.Rho(i + 1, j + 1, k + 1), want, 5.1e-4f) << i << " " << j << " " << k;
                checked += reached;
            }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Cctbx, Fourier_Density_Import,
                         ::testing::Values(Import_Case{"mem_half.den", "mem_full_16.rho", 16, 8},
                                           Import_Case{"mem_swap.den", "mem_full_16.rho", 16, 8},
                                           Import_Case{"mem_third.den", "mem_full_18.rho", 18, 6}),
                         [](const ::testing::TestParamInfo<Import_Case>& i) {
                             // The test name is the file name up to its point, "mem_half" for
                             // "mem_half.den", as a point is not allowed in a gtest parameter
                             // name.
                             return bremtok_test::Case_Name(std::string(i.param.file).substr(0, std::string(i.param.file).find('.')));
                         });

class Fourier_Density_Refused : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so the tests of this fixture do not share
    // one.
    bremtok_test::Work_Dir dir{"fourier_density_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(Fourier_Density_Refused, BadFilesEndInError)
{
    const std::string good_axes = " 0.000 1.000   1.000 0.000 0.000\n 0.000 1.000   0.000 1.000 0.000\n"
                                  " 0.000 1.000   0.000 0.000 1.000\nrho\n";
    // Two densities, enough for the counts 2 1 1 and one too few for 3 1 1.
    const std::string values = "     1.000     2.000\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // A whole file is a title, the counts, three axis lines (lower and upper limit, then the
    // direction), the line "rho" and the densities. The cases leave out or spoil parts of that
    // layout.
    const std::vector<Case> cases{
        {"empty", ""},
        {"header only", "t\n   2   1   1\n"},
        {"zero count", "t\n   0   1   1\n" + good_axes + values},
        {"negative count", "t\n  -2   1   1\n" + good_axes + values},
        {"huge counts", "t\n9999999999999\n" + good_axes + values},
        {"short densities", "t\n   3   1   1\n" + good_axes + values},
        {"unreadable density", "t\n   2   1   1\n" + good_axes + "     1.000     x.000\n"},
        {"zero upper limit", "t\n   2   1   1\n 0.000 0.000   1.000 0.000 0.000\n 0.000 1.000   0.000 1.000 0.000\n"
                             " 0.000 1.000   0.000 0.000 1.000\nrho\n" + values},
        {"axis twice", "t\n   2   1   1\n 0.000 1.000   1.000 0.000 0.000\n 0.000 1.000   1.000 0.000 0.000\n"
                       " 0.000 1.000   0.000 0.000 1.000\nrho\n" + values},
    };
    for (const Case& c : cases) {
        bremtok_test::Write_File("bad.den", c.text);
        static fr::Fourier_Job job;
        Import(job, "bad.den");
        EXPECT_TRUE(job.Run_Error) << c.name;
        EXPECT_FALSE(job.Last_Message.empty()) << c.name;
    }
    // The same axes and densities with counts that fit them must load, which shows that the shared
    // text is not what the cases above are refused for.
    bremtok_test::Write_File("good.den", "t\n   2   1   1\n" + good_axes + values);
    static fr::Fourier_Job job;
    Import(job, "good.den");
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    // On an axis of 2 points the inversion takes 0 to 0 and 1 to (2 - 1) = 1, so both densities
    // stay where the file put them.
    EXPECT_FLOAT_EQ(job.Rho(1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Rho(2, 1, 1), 2.0f);
}

TEST_F(Fourier_Density_Refused, LowerLimitPlacesTheBlock)
{
    // Two points from 0.5 on an axis of 2: the block starts at grid point nint(0.5 * 2) = 1.
    bremtok_test::Write_File("shift.den", "t\n   2   1   1\n 0.500 1.000   1.000 0.000 0.000\n"
                                          " 0.000 1.000   0.000 1.000 0.000\n 0.000 1.000   0.000 0.000 1.000\n"
                                          "rho\n     1.000     2.000\n");
    static fr::Fourier_Job job;
    Import(job, "shift.den");
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    // The first density lands on grid point 1, which is Rho(2, 1, 1). The second would be point 2,
    // past the end, and wraps round to point 0. The limits of the job are those of the full cell,
    // not the 0.5 to 1.0 of the file.
    EXPECT_FLOAT_EQ(job.Rho(2, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Rho(1, 1, 1), 2.0f);
    EXPECT_EQ(job.X_Lim, (std::array<float, 2>{0.0f, 1.0f}));
}

}  // namespace
