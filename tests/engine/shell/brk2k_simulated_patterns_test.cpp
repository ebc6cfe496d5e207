// A calculation of the joint X-ray and neutron PbSO4 job (Job 2 and 3, Dum 1) as a user runs
// it: every calculated pattern goes, as counts, to a file of its own named as its profile file
// is (code_1.sim, code_2.sim), also when NPATT leaves a pattern out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;
using bremtok_test::Read_File;

namespace {

struct Sim_File {
    std::vector<double> range;  // Thmin, Step, Thmax
    std::vector<long> counts;
};

// The free format of Ins 0: "Thmin Step Thmax title", then the counts.
Sim_File Read_Sim(const fs::path& file)
{
    Sim_File s;
    std::istringstream in(Read_File(file));
    std::string head;
    std::getline(in, head);
    std::istringstream h(head);
    for (double x; s.range.size() < 3 && h >> x;) s.range.push_back(x);
    for (long c; in >> c;) s.counts.push_back(c);
    return s;
}

bremtok_test::Process_Result Calculate(const fs::path& dir, const std::string& npatt)
{
    const std::string pcr = bremtok_test::Edited(
        Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4_xn.pcr"),
        {{"NPATT   2   1   1", npatt},
         {"!Nph Dum Ias Nre Cry Opt Aut\n   1   0", "!Nph Dum Ias Nre Cry Opt Aut\n   1   1"},
         {"   0   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  1",
          "   2   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  1"},
         {"   1   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  2",
          "   3   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  2"}});
    bremtok_test::Write_File(dir / "job.pcr", pcr);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "job"}, o);
}

}  // namespace

TEST(Brk2kSimulatedPatterns, EveryCalculatedPatternHasAFileOfItsOwn)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_simulated_patterns", "both");
    const bremtok_test::Process_Result r = Calculate(dir, "NPATT   2   1   1");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir / "job.sim"));
    const Sim_File xray = Read_Sim(dir / "job_1.sim"), neutrons = Read_Sim(dir / "job_2.sim");
    EXPECT_EQ(xray.range, (std::vector<double>{10.0, 0.025, 160.0}));
    EXPECT_EQ(xray.counts.size(), 6001u);
    ASSERT_EQ(neutrons.range.size(), 3u);
    EXPECT_NEAR(neutrons.range[2], 155.9, 1e-4);
    EXPECT_EQ(neutrons.counts.size(), 2919u);
    for (const Sim_File* s : {&xray, &neutrons})
        for (long c : s->counts) ASSERT_GE(c, 0);
    EXPECT_TRUE(fs::exists(dir / "job_1.prf") && fs::exists(dir / "job_2.prf"));
}

TEST(Brk2kSimulatedPatterns, APatternLeftOutWritesNoneAndTheOtherKeepsItsName)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_simulated_patterns", "first_only");
    const bremtok_test::Process_Result r = Calculate(dir, "NPATT   2   1   0");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir / "job.sim"));
    EXPECT_FALSE(fs::exists(dir / "job_2.sim"));
    const Sim_File xray = Read_Sim(dir / "job_1.sim");
    EXPECT_EQ(xray.range, (std::vector<double>{10.0, 0.025, 160.0}));
    EXPECT_EQ(xray.counts.size(), 6001u);
}
