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

struct Simulation {
    std::map<int, double> globals, slots;
    double thmin = 0, step = 0, bkpos = 0, cell = 0;
    int npts = 0;
    std::vector<std::array<double, 4>> reflections;  // h k l and the integrated intensity
    std::vector<std::array<double, 2>> points;
};

Simulation Load(const std::string& fixture)
{
    Simulation s;
    std::vector<std::string> tags;
    const auto rows = bremtok_test::Fixture_Rows(fixture, &tags);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& v = rows[r];
        if (tags[r] == "G") s.globals[static_cast<int>(v[0])] = v[1];
        if (tags[r] == "S") s.slots[static_cast<int>(v[0])] = v[1];
        if (tags[r] == "X") {
            s.thmin = v[0];
            s.step = v[1];
            s.npts = static_cast<int>(v[2]);
            s.bkpos = v[3];
            s.cell = v[4];
        }
        if (tags[r] == "R") s.reflections.push_back({v[0], v[1], v[2], v[3]});
        if (tags[r] == "P") s.points.push_back({v[0], v[1]});
    }
    return s;
}

// The multiplicity of hkl in m-3m: the distinct signed permutations.
int Cubic_Multiplicity(int h, int k, int l)
{
    std::set<std::array<int, 3>> seen;
    std::array<int, 3> p{h, k, l};
    std::sort(p.begin(), p.end());
    do {
        for (int sx : {1, -1})
            for (int sy : {1, -1})
                for (int sz : {1, -1}) seen.insert({sx * p[0], sy * p[1], sz * p[2]});
    } while (std::next_permutation(p.begin(), p.end()));
    return static_cast<int>(seen.size());
}

// A refined quantity: a slot of the phase in the pattern or a global slot of the pattern; the
// cubic cell is slots 6 to 8 under one number.
struct Refined {
    std::string name;
    bool global = false;
    std::vector<int> slots;
    double truth = 0, start = 0;
};

struct Run_Case {
    std::string fixture;
    int uni = 1, npr = 9;
    std::string pattern_line;  // the line after the output flags: Bkpos, Wdt, Iabscor
    std::string range_line;    // the range of the pattern
    std::string width_line;    // any non-zero start for the width line (replaced from the model)
    std::string gamma_lines;   // the Lorentzian terms of a time-of-flight phase
    std::string layout_lines;  // the lines of the phase after its cell
    float bank = 0;            // the bank or detector angle, 2theta
    std::vector<Refined> refined;
};

// Only the layout: every value and code the test cares for is set in the model before writing.
std::string Template(const Run_Case& c)
{
    return "Simulated pattern for a run through the control file\n"
           "NPATT   1   1\n"
           "W_PAT   1.0\n"
           "!Nph Dum Ias Nre Cry Opt Aut\n"
           "   1   0   0   0   0   0   0\n"
           "!Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int\n" +
           io::Format("(i4)", {c.uni == 1 ? 1 : 0}) + io::Format("(i4)", {c.npr}) + "   0   0   0   0   1   0   0   0" + io::Format("(i4)", {c.uni}) +
           "   0   0   0\n"
           "!\n"
           "job.dat\n"
           "!\n"
           "!Mat Pcr NLI Rpa Sym Sho\n"
           "   0   1   0   0   0   0\n"
           "!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana\n"
           "   0   0   1   0   0   0   1  10   0   0   0\n" +
           c.pattern_line +
           "!NCY  Eps  R_at  R_an  R_pr  R_gl\n"
           " 30  0.05  1.00  1.00  1.00  1.00\n" +
           c.range_line +
           "      0    !Number of refined parameters\n"
           "  0.0 0.0 1.0 0.0 0.0 0.0 " + io::Format("(f8.3)", {c.bank}) + " 0.0 0\n"
           "   1.0   0.0   0.0   0.0   0.0   0.0\n"
           "   0.0   0.0   0.0   0.0   0.0   0.0\n"
           "Simulated cubic phase, intensities from its reflection file\n"
           "!\n"
           "   0   0   0   3   0   0   0       0.0   0   0\n"
           " 1\n"
           "   2" + io::Format("(i4)", {c.npr}) + io::Format("(i4)", {c.uni == 1 ? 1 : 0}) + "   0   0\n"
           "  0.0 0.0 1.0 1.0 0.0 0.0 0.0\n"
           "F m -3 m\n"
           "  1.0 0.0 0.0 0.0 0.0 0.0 0\n"
           "  0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.width_line +
           "  0.0 0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.gamma_lines +
           "  5.43 5.43 5.43 90 90 90\n"
           "  0.0 0.0 0.0 0.0 0.0 0.0\n" +
           c.layout_lines +
           "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n"
           "   20.000     120.000       1\n";
}

// The data file (six comment lines, then x y sigma) and the reflection file of Irf 2 with
// integrated intensities (two heading lines, then h k l multiplicity intensity).
void Write_Data_Files(const Simulation& s)
{
    std::string data = "Simulated counts\n!\n!\n!\n!\n!\n";
    for (const auto& p : s.points)
        data += io::Format("(f14.4,2f14.3)", {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                                static_cast<float>(std::sqrt(std::max(p[1], 1.0)))}) + "\n";
    bremtok_test::Write_File("job.dat", data);
    std::string hkl = "Integrated intensities of the simulation\n   h   k   l mult   intensity\n";
    for (const auto& r : s.reflections) {
        const int h = static_cast<int>(r[0]), k = static_cast<int>(r[1]), l = static_cast<int>(r[2]);
        hkl += io::Format("(4i4,f16.3)", {h, k, l, Cubic_Multiplicity(h, k, l), static_cast<float>(r[3])}) + "\n";
    }
    bremtok_test::Write_File("job1.hkl", hkl);
}

std::string Errors_Of(const Job_Model& m)
{
    std::string s = "code " + std::to_string(m.Error.Read_Error_Code);
    for (int k = 1; k <= m.Error.N_Error_Lines; ++k) s += " | " + m.Error.Error_Lines(k).str();
    return s;
}

// Reads the template, puts the simulation's values (moved by the start offsets) and the codes
// into the model and writes job.pcr through the writer.
void Write_Job(const Run_Case& c, const Simulation& s)
{
    bremtok_test::Write_File("template.pcr", Template(c));
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, "template.pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << Errors_Of(m) << "\n" << Template(c);
    for (auto [slot, v] : s.globals)
        if (slot != 9) m.Globals.Pattern_Par(slot, 1) = static_cast<float>(v);
    for (auto [slot, v] : s.slots) m.Phase_Params.Phase_Par(1, slot, 1) = static_cast<float>(v);
    for (int k = 6; k <= 8; ++k) m.Phase_Params.Phase_Par(1, k, 1) = static_cast<float>(s.cell);
    m.Patterns.Bkpos(1) = static_cast<float>(s.bkpos);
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
    const Simulation s = Load(c.fixture);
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
        Write_Data_Files(s);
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

// A back-to-back bank (code 9) and a pseudo-Voigt energy pattern (code 5): after the pattern
// line (Bkpos, Wdt, Iabscor) and the range, the layout lines of the phase (a start for the width
// line, the Lorentzian terms of a time-of-flight phase, the asymmetry and rate lines).
TEST(TofEdRun, RefinedBackThroughTheControlFile)
{
    const std::vector<Run_Case> cases = {
        {"tof_bank_9.txt", 1, 9, "  12000.0   20.0   0\n", " 5000.0 4.0 18200.0\n",
         "  1.0 20.0 10.0 0.0 0.0 0.0 0.0 0\n", "  0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0\n",
         "  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0\n", 145.0f,
         {Slot("Scale", 1), Cell(), Global("Zero", 1), Slot("Sig-1", 4), Slot("Sig-0", 5), Slot("Alpha1", 36),
          Slot("Beta0", 35), Slot("Beta1", 37), Global("Bck_0", 14), Global("Bck_1", 15)}},
        {"energy_pattern_5.txt", 2, 5, "  40.0   200.0   0\n", "   20.0000   0.020000    60.0000   0.000   0.000\n",
         "  0.00002 0.001 0.01 0.004 0.0 0.0 0.0 0\n", "", "  0.0 0.0 0.0 0.0 0.0 0.0\n  0.0 0.0 0.0 0.0 0.0 0.0\n",
         10.0f,
         {Slot("Scale", 1), Cell(), Global("Zero", 1), Slot("V", 4), Slot("W", 5), Slot("X", 15), Slot("Shape1", 17),
          Global("Bck_0", 14), Global("Bck_1", 15)}},
    };
    for (const Run_Case& c : cases) Run_And_Check(c);
}
