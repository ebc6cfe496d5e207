// Refinements whose parameters depend on each other exactly, or that refine a coordinate the
// site fixes, stop as singular in their first cycle with no shift applied, naming the parameter,
// with the non-zero status a script checks; they never end as converged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Correlated_Case {
    const char* name;
    const char* example;                                      // the shipped job edited
    std::vector<std::pair<std::string, std::string>> edits;  // on its control file
    const char* parameter;                                   // the one the stop names
    int number;
};

// The overall B beside both atoms' B: d/dBov = d/dB(Na) + d/dB(Cl) at every point.
// The scale beside both occupancies: the intensities depend on their products only.
// y of Pb on the mirror of P n m a, coded by hand (Aut 0): every derivative by it is zero.
const std::vector<Correlated_Case>& Cases()
{
    static const std::vector<Correlated_Case> cases = {
        {"overall_b", "nacl",
         {{"      8    !Number", "      9    !Number"}, {"     21.00000     0.000     0.000", "     21.00000     0.000    91.000"}},
         "Bover_ph1_pat1", 9},
        {"scale_and_occupancies", "nacl",
         {{"      8    !Number", "     10    !Number"},
          {"0.00     0.00     0.00    31.00     0.00", "0.00     0.00     0.00    31.00    91.00"},
          {"0.00     0.00     0.00    41.00     0.00", "0.00     0.00     0.00    41.00   101.00"}},
         "Occ_Cl_ph1", 10},
        {"coordinate_on_a_mirror", "pbso4",
         {{"     28    !Number", "     29    !Number"},
          {"                71.00     0.00    81.00", "                71.00   291.00    81.00"}},
         "Y_Pb_ph1", 29},
    };
    return cases;
}

}  // namespace

TEST(Brk2kCorrelated, ExactDependenceStopsAsSingularNamingTheParameter)
{
    for (const Correlated_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path dir = bremtok_test::Fresh_Dir("brk2k_correlated", c.name);
        const fs::path shipped = fs::path(BREMTOK_EXAMPLES) / c.example;
        std::string pcr = Read_File(shipped / (std::string(c.example) + ".pcr"));
        for (const auto& [from, to] : c.edits) {
            const std::size_t at = pcr.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            pcr.replace(at, from.size(), to);
        }
        Write_File(dir / "job.pcr", pcr);
        fs::copy_file(shipped / (std::string(c.example) + ".dat"), dir / "job.dat");

        Process_Options o;
        o.directory = dir.string();
        const Process_Result r = Run_Process({BREMTOK_BRK2K, "job"}, o);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(Has(r.out, std::string("Singular matrix!!, problem with ") + c.parameter + " no.:")) << r.out;
        EXPECT_FALSE(Has(r.out, "Convergence reached")) << r.out;
        const std::string out = Read_File(dir / "job.out");
        char line[96];
        std::snprintf(line, sizeof line, " ==> Singular matrix!!, problem with parameter no.:%5d ->%s", c.number,
                      c.parameter);
        EXPECT_TRUE(Has(out, line)) << line;
        // The stop comes in the first cycle, before any shift is applied: a test of the
        // dependence too loose to see it at once would stop a cycle later, after moving them.
        EXPECT_TRUE(Has(r.out, "===================>>> CYCLE:       1")) << r.out;
        EXPECT_FALSE(Has(r.out, "===================>>> CYCLE:       2")) << r.out;
        EXPECT_FALSE(Has(out, " => CYCLE No.:")) << out;
        EXPECT_FALSE(Has(out, " => New parameters, shifts, and standard deviations")) << out;
        // The control file the user wrote stays as it was, and no refined values are written.
        EXPECT_EQ(Read_File(dir / "job.pcr"), pcr);
        EXPECT_FALSE(fs::exists(dir / "job.new"));
    }
}
