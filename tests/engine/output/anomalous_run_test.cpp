// The anomalous-difference files of a time-of-flight bank and of an energy-dispersive pattern
// from a run of brk2k: the simulated job (scripts/make_tof_bank_simulation.py) and its copy as the
// reference, whose reflection file doubles every intensity and leaves one reflection out. With n's
// own profile and the reference's F^2, the non-resonant curve is then twice the calculated one
// wherever a peak has its partner and close to 0 under the peak that has none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "engine/tof_ed_job.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;

namespace {

struct Curve {
    std::vector<double> x, y;
};

// The four curves of the graphics file, in order.
std::vector<Curve> Pgf_Curves(const std::vector<std::string>& lines)
{
    std::vector<Curve> curves;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("#        DATA: X Y", 0) != 0) continue;
        Curve c;
        for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] != '#'; ++i) {
            // x and the value: F10.6 and F14.6, for times of flight F14.6 and F14.6.
            const std::size_t w = lines[i].size() - 14;
            c.x.push_back(std::stod(lines[i].substr(0, w)));
            c.y.push_back(std::stod(lines[i].substr(w)));
        }
        --i;
        curves.push_back(c);
    }
    return curves;
}

struct Anomalous_Case {
    bremtok_test::Tof_Ed_Layout layout;
    std::array<int, 3> left_out;  // the reflection the reference lacks
};

void Run_Anomalous(const Anomalous_Case& c)
{
    SCOPED_TRACE(c.layout.fixture);
    const bremtok_test::Simulation s = bremtok_test::Load_Simulation(c.layout.fixture);
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) /
                         ("anomalous_run_" + std::to_string(getpid()) + "_" + std::to_string(c.layout.uni));
    {
        bremtok_test::Work_Dir work(dir.filename().string());
        bremtok_test::Write_Data_Files(s);
        std::vector<std::array<double, 4>> reference;
        for (const auto& r : s.reflections) {
            if (static_cast<int>(r[0]) == c.left_out[0] && static_cast<int>(r[1]) == c.left_out[1] &&
                static_cast<int>(r[2]) == c.left_out[2])
                continue;
            reference.push_back({r[0], r[1], r[2], 2.0 * r[3]});
        }
        bremtok_test::Write_Reflection_File("job1_1.hkl", s.reflections);
        bremtok_test::Write_Reflection_File("job1_2.hkl", reference);
        Job_Model& m = bremtok_test::Read_Simulated_Job(c.layout, s);
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << bremtok_test::Errors_Of(m);
        m.Patterns.Data_File_Ext(1) = ".dat";  // as the data reader leaves it
        ASSERT_TRUE(Copy_Pattern(1));
        m.Flags.N_Patterns += 1;
        // Two patterns naming one file read it as successive banks: the copy names a copy of it.
        m.Patterns.Data_File_Name(2) = "job2";
        fs::copy_file("job.dat", "job2.dat");
        m.Flags.Single_Pattern_Layout = false;
        m.Patterns.Anm(1) = 2;
        m.Patterns.Anm(2) = -1;
        m.Flags.Pcr = 2;
        ASSERT_TRUE(Write_Control_File()) << bremtok_test::Errors_Of(m);
        fs::rename("job.new", "job.pcr");
    }
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result run = bremtok_test::Run_Process({BREMTOK_BRK2K, "job"}, o);
    ASSERT_EQ(run.status, 0) << run.out << run.err << bremtok_test::Read_File(dir / "job.pcr");
    EXPECT_NE(run.out.find(" Calculating Anomalous_Simulated_Difference_Patterns"), std::string::npos) << run.out;

    const std::vector<std::string> prf = bremtok_test::Lines_Of(bremtok_test::Read_File(dir / "job_12.prf"));
    ASSERT_GT(prf.size(), 5u);
    EXPECT_EQ(std::stoi(prf[2].substr(prf[2].size() - 8)), c.layout.uni) << prf[2];
    EXPECT_EQ(prf[2].find('*'), std::string::npos) << prf[2];
    const std::vector<Curve> curves = Pgf_Curves(bremtok_test::Lines_Of(bremtok_test::Read_File(dir / "job_12.pgf")));
    ASSERT_EQ(curves.size(), 4u);
    const Curve &b = curves[1], &a = curves[2];
    ASSERT_EQ(a.y.size(), b.y.size());
    ASSERT_GT(b.y.size(), 100u);

    // Every point of a marked peak: twice the calculated value, or close to 0 under 2 2 0.
    const double bmax = *std::max_element(b.y.begin(), b.y.end());
    int doubled = 0, lacking = 0;
    for (std::size_t i = 0; i < b.y.size(); ++i) {
        if (b.y[i] < 0.05 * bmax) continue;
        const double ratio = a.y[i] / b.y[i];
        if (ratio > 1.0) {
            // The cycle follows a time-of-flight peak's exponential tails past the window of
            // Wdt FWHMs that the simulation cuts at: a few parts in a thousand.
            EXPECT_NEAR(ratio, 2.0, 5e-3) << "x = " << b.x[i];
            ++doubled;
        } else {
            EXPECT_LT(ratio, 0.02) << "x = " << b.x[i];
            ++lacking;
        }
    }
    EXPECT_GT(doubled, 10);
    EXPECT_GT(lacking, 2);
}

}  // namespace

TEST(AnomalousRun, TimeOfFlightAndEnergyAgainstTheirReferences)
{
    for (const Anomalous_Case& c : {Anomalous_Case{bremtok_test::Tof_Bank_9_Layout(), {2, 2, 0}},
                                    Anomalous_Case{bremtok_test::Energy_Pattern_5_Layout(), {2, 2, 0}}})
        Run_Anomalous(c);
}
