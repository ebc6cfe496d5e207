// The files of a job as a user meets them: codes with dots of their own (the whole name is the
// job where its control file exists, a typed ".pcr" comes off once, the data file defaults to
// the job's name plus ".dat"), reruns of the refined control file from inside its folder and
// from its parent, and two jobs on one data file keeping their own profile CIFs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Fixture_Path;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

fs::path Fresh_Dir(const std::string& name) { return bremtok_test::Fresh_Dir("brk2k_job_files", name); }

Process_Result Run_Brk2k(const fs::path& dir, const std::string& word)
{
    Process_Options o;
    o.directory = dir.string();
    return Run_Process({BREMTOK_BRK2K, word}, o);
}

// The line after "!File names of data(patterns) files" in a refined control file.
std::string Data_File_Line(const fs::path& pcr)
{
    const std::string text = Read_File(pcr);
    const std::string heading = "!File names of data(patterns) files\n";
    const std::size_t at = text.find(heading);
    if (at == std::string::npos) return "";
    const std::size_t start = at + heading.size();
    return text.substr(start, text.find('\n', start) - start);
}

std::string Shipped(const std::string& folder, const std::string& file, const std::string& from = "",
                    const std::string& to = "")
{
    std::string text = Read_File(fs::path(BREMTOK_EXAMPLES) / folder / file);
    if (!from.empty()) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

TEST(Brk2kJobNames, DottedCodesNameTheWholeJob)
{
    struct Case {
        const char* job;   // the control file is job.pcr, the data job.dat
        const char* word;  // what the user types
    };
    const std::vector<Case> cases = {
        {"nacl_1.5K", "nacl_1.5K"},
        {"nacl_1.5K", "nacl_1.5K.pcr"},
        {"magnetic.example.NiO", "magnetic.example.NiO"},
        {"plain", "plain.pcr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const fs::path dir = Fresh_Dir(c.word);
        const std::string job = c.job;
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr", dir / (job + ".pcr"));
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", dir / (job + ".dat"));
        const std::string cut = job.substr(0, job.find('.'));  // where the old reading looked
        const Process_Result r = Run_Brk2k(dir, c.word);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(r.out.find("- " + job + ".dat") != std::string::npos) << r.out;
        for (const char* ext : {".out", ".sum", ".prf"}) EXPECT_TRUE(fs::exists(dir / (job + ext))) << ext;
        if (cut != job) { EXPECT_FALSE(fs::exists(dir / (cut + ".out"))); }
    }
}

TEST(Brk2kJobFiles, RefinedControlFileRerunsFromItsFolderAndFromItsParent)
{
    const fs::path top = Fresh_Dir("reruns");
    const fs::path folder = top / "run.v1.2";
    fs::create_directories(folder);
    Write_File(folder / "nacl.pcr", Shipped("nacl", "nacl.pcr", "\n 15  0.10", "\n  2  0.10"));
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", folder / "nacl.dat");
    // From the parent, then inside, then from the parent again: each reads the one data file.
    for (const auto& [where, word] : {std::pair{top, std::string("run.v1.2/nacl")}, std::pair{folder, std::string("nacl")},
                                      std::pair{top, std::string("run.v1.2/nacl")}}) {
        SCOPED_TRACE(word);
        const Process_Result r = Run_Brk2k(where, word);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Data_File_Line(folder / "nacl.pcr"), "nacl.dat");
    }
}

TEST(Brk2kJobFiles, IntegratedJobRerunsOnTheFileItRead)
{
    const fs::path dir = Fresh_Dir("integrated");
    fs::copy_file(Fixture_Path("thpp.pcr"), dir / "thpp.pcr");
    fs::copy_file(Fixture_Path("thpp.int"), dir / "thpp1.int");  // the phase's own file
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const Process_Result r = Run_Brk2k(dir, "thpp");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Data_File_Line(dir / "thpp.pcr"), "thpp1.int");
    }
}

TEST(Brk2kJobFiles, TwoJobsOnOneDataFileKeepTheirOwnProfileCifs)
{
    const fs::path dir = Fresh_Dir("profile_cifs");
    const std::string one_cycle_from = "\n 20  0.10", one_cycle_to = "\n  1  0.10";
    Write_File(dir / "pbso4.pcr", Shipped("pbso4", "pbso4.pcr", one_cycle_from, one_cycle_to));
    Write_File(dir / "pbso4_xn.pcr", Shipped("pbso4", "pbso4_xn.pcr", one_cycle_from, one_cycle_to));
    for (const char* f : {"pbso4.dat", "pbso4_neutron.dat"}) fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, dir / f);
    ASSERT_EQ(Run_Brk2k(dir, "pbso4").status, 0);
    ASSERT_EQ(Run_Brk2k(dir, "pbso4_xn").status, 0);
    // Each profile CIF carries the Rwp its own job's summary gives.
    auto rwp = [](const std::string& text, const std::string& label) {
        const std::size_t at = text.find(label);
        EXPECT_NE(at, std::string::npos) << label;
        return at == std::string::npos ? -1.0 : std::stod(text.substr(at + label.size(), 20));
    };
    const double cif = rwp(Read_File(dir / "pbso4_prof.cif"), "_pd_proc_ls_prof_wR_factor");
    const double sum = rwp(Read_File(dir / "pbso4.sum"), "Rwp:");  // three digits
    EXPECT_NEAR(cif, sum, 0.005 * sum);
    for (const char* name : {"pbso4_xn_1_prof.cif", "pbso4_xn_2_prof.cif"}) EXPECT_TRUE(fs::exists(dir / name)) << name;
}
