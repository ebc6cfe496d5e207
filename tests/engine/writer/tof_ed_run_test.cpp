// A simulated time-of-flight bank and energy-dispersive pattern refined by brk2k as a user runs
// it: the job is put together in the model from the simulation (scripts/make_tof_bank_simulation.py),
// written by the control-file writer beside its data and reflection files, and the run brings
// every refined parameter back to the simulation within three standard deviations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "engine/profile_checks.h"
#include "engine/tof_ed_job.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;
namespace io = halvane::io;

namespace {

using bremtok_test::Cycle_Chi2;
using bremtok_test::Final_Values;

using bremtok_test::Cubic_Multiplicity;
using bremtok_test::Errors_Of;
using bremtok_test::Simulation;

// A refined quantity: a slot of the phase in the pattern or a global slot of the pattern; the
// cubic cell is slots 6 to 8 under one number.
struct Refined {
    std::string name;
    bool global = false;
    std::vector<int> slots;
    double truth = 0, start = 0;
};

struct Run_Case : bremtok_test::Tof_Ed_Layout {
    std::vector<Refined> refined;
};

// Reads the template, puts the simulation's values (moved by the start offsets) and the codes
// into the model and writes job.pcr through the writer.
void Write_Job(const Run_Case& c, const Simulation& s)
{
    Job_Model& m = bremtok_test::Read_Simulated_Job(c, s);
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << Errors_Of(m) << "\n" << bremtok_test::Tof_Ed_Template(c);
    int number = 0;
    for (const Refined& r : c.refined) {
        ++number;
        for (int slot : r.slots) {
            float& value = r.global ? m.Globals.Pattern_Par(slot, 1) : m.Phase_Params.Phase_Par(1, slot, 1);
            float& code = r.global ? m.Globals.Pattern_Par_Code(slot, 1) : m.Phase_Params.Phase_Par_Code(1, slot, 1);
            value = static_cast<float>(r.start);
            code = Encode_Codeword(number, 1.0f);
        }
    }
    m.Flags.N_Refined_Params = number;
    m.Flags.Pcr = 2;
    m.Refined.Global_Chi2 = m.Flags.Start_Chi2;
    ASSERT_TRUE(Write_Control_File()) << Errors_Of(m);
    fs::rename("job.new", "job.pcr");
}

void Run_And_Check(Run_Case c)
{
    SCOPED_TRACE(c.fixture);
    const Simulation s = bremtok_test::Load_Simulation(c.fixture);
    ASSERT_GT(s.points.size(), 100u);
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / ("tof_ed_run_" + std::to_string(getpid()) + "_" + c.fixture);
    std::string listing, console;
    {
        bremtok_test::Work_Dir work(dir.filename().string());
        for (Refined& r : c.refined) {
            const int slot = r.slots.front();
            // The simulation's scale is 1.
            r.truth = r.name == "Cell" ? s.cell : r.global ? s.globals.at(slot) : slot == 1 ? 1.0 : s.slots.at(slot);
            r.start = r.name == "Cell" ? r.truth * (1.0 + 2e-4)
                      : r.name == "Zero" ? r.truth + (c.uni == 1 ? -2.0 : -0.02)
                                         : r.truth * 1.1;
        }
        bremtok_test::Write_Data_Files(s);
        Write_Job(c, s);
        if (::testing::Test::HasFatalFailure()) return;
    }
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result run = bremtok_test::Run_Process({BREMTOK_BRK2K, "job"}, o);
    listing = bremtok_test::Read_File(dir / "job.out");
    ASSERT_EQ(run.status, 0) << run.out << run.err << listing.substr(0, 6000);
    EXPECT_NE(run.out.find(" => Normal end, final calculations and writing..."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Singular"), std::string::npos) << run.out;
    const std::vector<double> chi2 = Cycle_Chi2(run.out);
    ASSERT_GE(chi2.size(), 2u) << run.out;
    EXPECT_LT(chi2.size(), 30u) << "no convergence";
    EXPECT_NEAR(chi2.back(), 1.0, 0.1);
    if (c.uni == 1) {
        // Refined without a resolution file, the bank leaves its numerical resolution table: one
        // row per reflection of the listing, rising in d, closed with its count and END.
        const std::vector<std::string> irf = bremtok_test::Lines_Of(bremtok_test::Read_File(dir / "TOF_irf_file.irf"));
        std::size_t at = 0;
        while (at < irf.size() && irf[at].rfind("LIST_SIG_GAM_ALF_BET_SHIFT", 0) != 0) ++at;
        ASSERT_LT(at, irf.size());
        double last_d = 0.0;
        int rows = 0;
        for (++at; at < irf.size() && irf[at].rfind("NPOINTS", 0) != 0; ++at, ++rows) {
            ASSERT_EQ(irf[at].size(), 82u) << irf[at];
            const double d = std::stod(irf[at].substr(0, 12)), sigma2 = std::stod(irf[at].substr(12, 14));
            EXPECT_GT(d, last_d + 0.001) << irf[at];
            EXPECT_GT(sigma2, 0.0) << irf[at];
            last_d = d;
        }
        ASSERT_LT(at + 1, irf.size());
        EXPECT_GT(rows, 5);
        EXPECT_EQ(std::stoi(irf[at].substr(7, 6)), rows);
        EXPECT_EQ(irf[at + 1], "END");
    }
    const auto values = Final_Values(listing);
    ASSERT_EQ(values.size(), c.refined.size()) << listing;
    for (std::size_t q = 0; q < c.refined.size(); ++q) {
        const Refined& r = c.refined[q];
        const auto [value, sigma] = values.at(static_cast<int>(q + 1));
        EXPECT_GT(sigma, 0.0) << r.name;
        EXPECT_LT(std::abs(value - r.truth), 3.0 * sigma)
            << r.name << ": " << value << " true " << r.truth << " sigma " << sigma;
    }
    // The refined control file reads back with the refined scale.
    bremtok_test::Work_Dir back(dir.filename().string() + "_back");
    fs::copy_file(dir / "job.new", "job.pcr");
    fs::copy_file(dir / "job.dat", "job.dat");
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, "job.pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << Errors_Of(m);
    EXPECT_NEAR(m.Phase_Params.Phase_Par(1, 1, 1), values.at(1).first, 1e-4 * values.at(1).first);
}

Refined Slot(const std::string& name, int slot) { return {name, false, {slot}}; }
Refined Global(const std::string& name, int slot) { return {name, true, {slot}}; }
Refined Cell() { return {"Cell", false, {6, 7, 8}}; }

}  // namespace

// A back-to-back bank (code 9) and a pseudo-Voigt energy pattern (code 5).
TEST(TofEdRun, RefinedBackThroughTheControlFile)
{
    const std::vector<Run_Case> cases = {
        {bremtok_test::Tof_Bank_9_Layout(),
         {Slot("Scale", 1), Cell(), Global("Zero", 1), Slot("Sig-1", 4), Slot("Sig-0", 5), Slot("Alpha1", 36),
          Slot("Beta0", 35), Slot("Beta1", 37), Global("Bck_0", 14), Global("Bck_1", 15)}},
        {bremtok_test::Energy_Pattern_5_Layout(),
         {Slot("Scale", 1), Cell(), Global("Zero", 1), Slot("V", 4), Slot("W", 5), Slot("X", 15), Slot("Shape1", 17),
          Global("Bck_0", 14), Global("Bck_1", 15)}},
    };
    for (const Run_Case& c : cases) Run_And_Check(c);
}
