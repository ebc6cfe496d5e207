// The profile-points file (.spr): point selection (shared points, positions past the range or excluded, the listed phase), the header, contribution blocks of eight, the file name, and the file read back by the control-file reader.
#include "refinement/engine/output/spr_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/profile_intensity_file.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

constexpr Integer Max_Reflections = 40;

// Pattern 1: 40 points from 10 to 49 degrees 2theta (step 1), counts 100 + i, background 10;
// phase 1 profile matching (pseudo-Voigt, eta 0.5) with reflections at the positions given
// (FWHM 2, Lorentz factor 1, correction 1, F2 = 10 j), and an excluded region 44 to 46.
void Spr_Job(const std::vector<Real>& positions, const std::string& spr_name)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 40;
    m.Dimensions.MaxREFLX = Max_Reflections;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    Pattern_Setup& ps = m.Patterns;
    ps.Data_File_Name(0) = "job";
    ps.Spr_File(1) = spr_name;
    ps.NPTS(1) = 40;
    ps.Thmin(1) = 10.0f;
    ps.Step(1) = 1.0f;
    ps.Thmax(1) = 49.0f;
    ps.Constant_Step(1) = 1;
    ps.Nex(1) = 1;
    ps.Excl_Low(1, 1) = 44.0f;
    ps.Excl_High(1, 1) = 46.0f;
    m.Phases.Jbt(1) = 2;
    m.Phases.Npr(1, 1) = 5;
    m.Phase_Params.Phase_Par(1, 1, 1) = 2.0f;   // scale
    m.Phase_Params.Phase_Par(1, 17, 1) = 0.5f;  // eta
    for (Integer i = 1; i <= 40; ++i) {
        m.Points.TXV(i, 1) = 9.0f + static_cast<Real>(i);
        m.Points.Y(i, 1) = 100.0f + static_cast<Real>(i);
        m.Points.YC(i, 1) = 100.0f;
        m.Points.VAR(i, 1) = 4.0f;
        m.Points.BK(i, 1) = 10.0f;
    }
    m.Reflections.Nref_Phase(1, 1) = static_cast<Integer>(positions.size());
    for (std::size_t r = 0; r < positions.size(); ++r) {
        const Integer j = static_cast<Integer>(r) + 1;
        Irefs_Fields f;
        f.h = j;
        Pack_Irefs(f, m.Reflections.IREFS(j, 1));
        m.Reflections.REFS(j, 1, 1) = 2.0f;
        m.Reflections.REFS(j, 2, 1) = positions[r];
        m.Reflections.REFS(j, 3, 1) = 1.0f;
        m.Reflections.CORR(j, 1) = 1.0f;
        m.Reflections.FF(j, 1) = 10.0f * static_cast<Real>(j);
    }
}

// Reflections first to last reach point i.
void Reach(Integer i, Integer first, Integer last) { Job().Points.KR(i, 1) = first + last * Max_Reflections; }

}  // namespace

TEST(SprFile, SelectedPointsHeaderAndContributions)
{
    Work_Dir dir("spr_points");
    // 20.0 and 20.2 share point 11; 55 lies past the range and 45 in the excluded region; 30
    // and 40 give points 21 and 31, the last of which is not written.
    Spr_Job({20.0f, 20.2f, 30.0f, 55.0f, 45.0f, 40.0f}, "");
    Reach(11, 1, 2);
    Reach(21, 2, 3);
    Reach(31, 6, 6);
    ASSERT_TRUE(Write_SPR_File(1, 40));
    const std::vector<std::string> r = Lines_Of(Read_File("job.spr"));
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0], "! Npoi  Neff x-unit");
    EXPECT_EQ(r[1], "     2     3     0");
    EXPECT_EQ(r[2], "!    N   (i)  NRef1  NRef2   yobs(i)   sigma2(i)     ycal(i)    backg(i)      2theta     2theta1     2theta2");
    // Point 11 at 20 degrees: reflections 1 and 2, each pseudo-Voigt value at its offset.
    const double pi = 3.14159265358979;
    auto pv = [&](double d) {
        const double x = d * d / 4.0;
        return 0.5 * (2.0 / (pi * 2.0)) / (1.0 + 4.0 * x) + 0.5 * (2.0 * std::sqrt(std::log(2.0) / pi) / 2.0) * std::exp(-4.0 * std::log(2.0) * x);
    };
    const double c1 = pv(0.0), c2 = pv(-0.2);
    const double s = 2.0 * (10.0 * c1 + 20.0 * c2);
    EXPECT_EQ(r[4].substr(0, 24), "     1    11     1     2");
    EXPECT_NEAR(std::stod(r[4].substr(24, 12)), s, 2e-3);
    EXPECT_EQ(r[4].substr(36), io::Format("(6f12.3)", {4.0f, 111.0f - 10.0f, 10.0f, 20.0f, 20.0f, 20.2f}));
    EXPECT_NEAR(std::stod(r[5].substr(24, 12)), c1, 1e-4);
    EXPECT_NEAR(std::stod(r[5].substr(36, 12)), c2, 1e-4);
    // Point 21: reflections 2 and 3 of the range, ordinals 2 and 3.
    EXPECT_EQ(r[6].substr(0, 24), "     2    21     2     3");
}

TEST(SprFile, ContributionsComeInLinesOfEightAndTheFileReadsBack)
{
    Work_Dir dir("spr_read_back");
    std::vector<Real> positions;
    for (int j = 0; j < 20; ++j) positions.push_back(20.0f + 0.01f * static_cast<Real>(j));
    positions.push_back(30.0f);
    positions.push_back(40.0f);
    Spr_Job(positions, "points.dat");
    Reach(11, 1, 20);
    Reach(21, 21, 21);
    Reach(31, 22, 22);
    ASSERT_TRUE(Write_SPR_File(1, 40));
    EXPECT_TRUE(std::filesystem::exists("points.dat"));  // a name with a dot is used as it is
    const std::vector<std::string> r = Lines_Of(Read_File("points.dat"));
    ASSERT_EQ(r.size(), 2u + 2u + 1u + 3u + 1u + 1u);
    EXPECT_EQ(r[5].size(), 24u + 8u * 12u);
    EXPECT_EQ(r[7].size(), 24u + 4u * 12u);

    // The control-file reader takes the file back, points and contributions.
    Job_Model& m = Job();
    m.Search.Num_Ref = 0;
    Read_Profile_Intensity_File(1);
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.trimmed();
    ASSERT_EQ(m.Search.Spr_N_Points, 2);
    EXPECT_EQ(m.Search.Spr_Neff, 21);
    const Spr_Point& p = m.Search.Spr_Points(1);
    EXPECT_EQ(p.N_Contrib, 20);
    EXPECT_FLOAT_EQ(p.Sigma2, 4.0f);
    EXPECT_FLOAT_EQ(p.Ycal, 101.0f);  // the third column: the net observed count
    EXPECT_NEAR(p.Contrib(20), std::stod(r[7].substr(24 + 3 * 12, 12)), 1e-6);
    EXPECT_EQ(m.Search.Spr_Points(2).N_Contrib, 1);
}

TEST(SprFile, FewerThanTwoPointsGiveAnEmptyHeader)
{
    Work_Dir dir("spr_empty");
    Spr_Job({20.0f}, "one");
    Reach(11, 1, 1);
    ASSERT_TRUE(Write_SPR_File(1, 40));
    const std::vector<std::string> r = Lines_Of(Read_File("one.spr"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], "     0     0     0");
}
