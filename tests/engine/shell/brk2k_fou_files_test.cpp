// brk2k's SHELX reflection files of Fou 2 and 7, from a GaN (wurtzite) pattern it calculated
// itself: every line's sigma(F) is the one the guide's formula gives from the listing's Iobs
// and sigma(Iobs), sqrt(F^2 + F^2 sigma/Iobs) - F, and never 0; (3 0 1), whose F is 0 by the
// structure (Ga and N on 2b: h - k = 3n with l odd) and so has an Iobs and a sigma of 0, is left
// out with a note on the console and in the listing. The same pattern a thousand times stronger
// gives sigmas below 0.005, which the column would show as 0.00: they are written 0.01.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

using bremtok_test::Edited;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

// The shipped NaCl job made a GaN calculation (Job 2, Dum 1: the pattern as counts in gan.sim),
// its scale as the control file writes it.
std::string Gan_Calculation(const std::string& scale)
{
    return Edited(Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr"),
                  {{"   0   7   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0",
                    "   2   7   1   0   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0"},
                   {"   0   0   1   0   1   0   4   0   0   1  10  -1   0   0   0   0   0",
                    "   0   0   1   0   0   0   4   0   0   1   0  -1   0   0 FOU   0   0"},
                   {"      8    !Number", "      2    !Number"},
                   {"     11.00      0.00", "     21.00      0.00"},
                   {"   2   0   0 0.0 0.0 1.0   0   0   0   0   0     233.771", "   2   0   0 0.0 0.0 1.0   0   0   0   0   0       0.000"},
                   {"F m -3 m        ", "P 63 m c        "},
                   {"Na     NA+1   0.00000  0.00000  0.00000  1.20000  0.02083   0   0   0    0\n"
                    "                 0.00     0.00     0.00    31.00     0.00",
                    "Ga     GA     0.33333  0.66667  0.00000  0.40000  0.16667   0   0   0    0\n"
                    "                 0.00     0.00     0.00     0.00     0.00"},
                   {"Cl     CL-1   0.50000  0.50000  0.50000  0.90000  0.02083   0   0   0    0\n"
                    "                 0.00     0.00     0.00    41.00     0.00",
                    "N      N      0.33333  0.66667  0.37700  0.50000  0.16667   0   0   0    0\n"
                    "                 0.00     0.00     0.00     0.00     0.00"},
                   {"  0.28000E-02   0.00000", "  " + scale + "   0.00000"},
                   {"     21.00000     0.000", "     11.00000     0.000"},
                   {"     51.000     61.000     71.000", "      0.000      0.000      0.000"},
                   {"   5.638000   5.638000   5.638000  90.000000  90.000000  90.000000\n"
                    "   81.00000   81.00000   81.00000",
                    "   3.189000   3.189000   5.185000  90.000000  90.000000 120.000000\n"
                    "    0.00000    0.00000    0.00000"}});
}

// The refinement of the calculated counts (Ins 0) with the Fou value given.
std::string Gan_Refinement(const std::string& calculation, int fou)
{
    std::string job = Edited(calculation, {{"   2   7   1   0   0   0   0   1   0", "   0   7   1   0   0   0   0   0   0"}});
    char field[8];
    std::snprintf(field, sizeof field, "%3d", fou);
    return Edited(job, {{"FOU", field}});
}

}  // namespace

TEST(Brk2k_Fou_Files, SigmasOfTheShelxFilesFollowTheGuideAndAreNeverZero)
{
    struct Case {
        const char* what;
        std::string scale;
        int floored;  // at least this many lines whose sigma(F) is below 0.005
    };
    // At the scale of 100 the highest step holds some 10^8 counts and the strongest Iobs 10^7:
    // sigma(F), about F sigma(Iobs) / (2 Iobs), is then near 0.001 for every reflection ((1 0 1):
    // 34.7 x 4.4 10^-5 / 2 = 0.0008), below the floor whatever the counts' noise.
    const Case cases[] = {{"counts of 10^4", "0.10000E-01", 0}, {"counts of 10^8", "0.10000E+03", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bremtok_test::Work_Dir dir("fou_files_gan");
        const std::string calculation = Gan_Calculation(c.scale);
        Write_File("gan.pcr", Edited(calculation, {{"FOU", "  0"}}));
        const Process_Options here{fs::current_path().string(), "", {}, 60};
        ASSERT_EQ(Run_Process({BREMTOK_BRK2K, "gan"}, here).status, 0);
        const std::string counts = Read_File("gan.sim");
        ASSERT_FALSE(counts.empty());
        for (int fou : {2, 7}) {
            SCOPED_TRACE("Fou " + std::to_string(fou));
            Write_File("gan.dat", counts);
            Write_File("gan.pcr", Gan_Refinement(calculation, fou));
            const Process_Result r = Run_Process({BREMTOK_BRK2K, "gan"}, here);
            ASSERT_EQ(r.status, 0) << r.out;

            // The listing's Iobs and sigma(Iobs) of each reflection.
            const std::string listing = Read_File("gan.out");
            std::map<std::string, std::pair<double, double>> observed;
            bool zero_seen = false;
            for (const auto& row : bremtok_test::Reflection_Rows(listing)) {
                ASSERT_GE(row.size(), 11u);
                const std::string hkl = row[2] + " " + row[3] + " " + row[4];
                observed[hkl] = {std::stod(row[9]), std::stod(row[10])};
                if (hkl == "3 0 1") zero_seen = std::stod(row[9]) == 0.0 && std::stod(row[10]) == 0.0;
            }
            EXPECT_TRUE(zero_seen) << "(3 0 1) is in the listing with Iobs and sigma 0";

            int lines = 0, floored = 0;
            for (const std::string& line : bremtok_test::Split(Read_File("gan.fou"), '\n')) {
                const std::vector<std::string> w = bremtok_test::Words(line);
                if (w.size() != 5) continue;
                ++lines;
                const std::string hkl = w[0] + " " + w[1] + " " + w[2];
                EXPECT_NE(hkl, "3 0 1");
                const double F = std::stod(w[3]), sigma = std::stod(w[4]);
                EXPECT_GT(sigma, 0.0) << line;
                ASSERT_EQ(observed.count(hkl), 1u) << line;
                const auto [iobs, s] = observed[hkl];
                const double expected = std::sqrt(F * F + F * F * s / iobs) - F;
                EXPECT_NEAR(sigma, std::max(expected, 0.01), 0.006 + 0.002 * expected) << line;
                if (expected > 0.0 && expected < 0.005) {
                    ++floored;
                    EXPECT_EQ(w[4], "0.01") << line;
                }
            }
            EXPECT_GT(lines, 10);
            EXPECT_GE(floored, c.floored);
            const std::string note = " => 1 reflections of phase 1 left out of the reflection file for Fou";
            EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
            EXPECT_NE(listing.find(note), std::string::npos);
        }
    }
}

// The shipped PbSO4 job (P n m a, Cu Ka, Pb with its f'') with Fou 4: the phase written is that
// of the real density, 0 or 180 degrees in a centrosymmetric group whatever f'' does, and the
// well-fitted pattern gives Fo near Fc for most reflections.
TEST(Brk2k_Fou_Files, PhasesOfACentrosymmetricGroupStayAt0Or180)
{
    bremtok_test::Work_Dir dir("fou_files_pbso4");
    const fs::path example = fs::path(BREMTOK_EXAMPLES) / "pbso4";
    Write_File("pbso4.dat", Read_File(example / "pbso4.dat"));
    Write_File("pbso4.pcr", Edited(Read_File(example / "pbso4.pcr"),
                                   {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0",
                                     "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   4   0   0"}}));
    const Process_Result r = Run_Process({BREMTOK_BRK2K, "pbso4"}, Process_Options{fs::current_path().string(), "", {}, 60});
    ASSERT_EQ(r.status, 0) << r.out;
    int lines = 0, near = 0;
    for (const std::string& line : bremtok_test::Split(Read_File("pbso4.fou"), '\n')) {
        const std::vector<std::string> w = bremtok_test::Words(line);
        if (w.size() != 6 || w[0] == "Phase") continue;
        ++lines;
        const double fo = std::stod(w[3]), fc = std::stod(w[4]), phase = std::stod(w[5]);
        EXPECT_TRUE(std::abs(phase) < 1e-3 || std::abs(phase - 180.0) < 1e-3) << line;
        if (std::abs(fo - fc) < 0.1 * fc + 2.0) ++near;
    }
    EXPECT_GT(lines, 300);
    EXPECT_GT(near, lines * 3 / 4);
}
