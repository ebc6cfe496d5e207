// Real data: the thpp reflections phased by cctbx's Fc of the model give an Fo map whose
// maxima lie on the non-hydrogen atoms.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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

TEST(Fourier_Thpp_Map, MaximaOnTheAtoms)
{
    bremtok_test::Work_Dir dir("fourier_thpp");
    fs::copy_file(Fixtures / "thpp.fou", "thpp.fou");
    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    fr::Read_Command_Lines(job, bremtok_test::Lines_Of(bremtok_test::Read_File(Fixtures / "thpp.inp")));
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    fr::Read_Input_Data(job);
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    // Points 0.25 A apart, rounded up to powers of two.
    EXPECT_EQ(job.Grid, (std::array<int, 3>{32, 64, 64}));
    fr::Fourier_Synthesis(job);
    ASSERT_FALSE(job.Run_Error);
    // Every reflection read must enter the map; none may be lost to a cut.
    EXPECT_EQ(job.N_Used, job.Num_Reflections);

    const auto& g = job.Grid;
    // This matrix turns fractional differences into Cartesian ones in angstroms.
    const auto& m = job.Cell.Cr_Orth_cel;
    std::ifstream sites(Fixtures / "thpp_sites.txt");
    std::string label;
    float x[3], occ;
    int checked = 0;
    while (sites >> label >> x[0] >> x[1] >> x[2] >> occ) {
        if (occ < 0.4f) continue;  // the minor part of the disordered carbon
        SCOPED_TRACE(label);
        // The highest grid point within three steps of the atom.
        std::array<int, 3> c{};
        // The nearest grid point may lie outside the cell, for instance when a coordinate is
        // negative; it is wrapped only when the map is read.
        for (int a = 0; a < 3; ++a) c[a] = static_cast<int>(std::lround(x[a] * g[a]));
        float best = -1e30f;
        double best_d = 0.0;
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                for (int dk = -3; dk <= 3; ++dk) {
                    // The unwrapped index is kept for the distance. For x = 0.99 on 32 points the
                    // nearest index is 32, which is 0.01 of a cell away; wrapped to 0 it would
                    // seem 0.99 away.
                    const std::array<int, 3> p{c[0] + di, c[1] + dj, c[2] + dk};
                    const float v = job.Rho(((p[0] % g[0]) + g[0]) % g[0] + 1, ((p[1] % g[1]) + g[1]) % g[1] + 1,
                                            ((p[2] % g[2]) + g[2]) % g[2] + 1);
                    // Among equal values the first point met is kept.
                    if (v <= best) continue;
                    best = v;
                    double d2 = 0.0;
                    for (int r = 0; r < 3; ++r) {
                        double s = 0.0;
                        for (int q = 0; q < 3; ++q) s += m[r][q] * (static_cast<double>(p[q]) / g[q] - x[q]);
                        d2 += s * s;
                    }
                    best_d = std::sqrt(d2);
                }
        // On a rectangular grid with steps of 0.25 A, no position is more than 0.22 A from a grid
        // point, so 0.3 A leaves room for little beyond the rounding.
        EXPECT_LT(best_d, 0.3) << "maximum off the atom";
        EXPECT_GT(best, job.Rho_Average + 6.0f * job.Rho_Sigma);
        ++checked;
    }
    // A missing or shortened site file would end the loop early without a failure, so the number
    // of atoms is checked too.
    EXPECT_EQ(checked, 17);
}

}  // namespace
