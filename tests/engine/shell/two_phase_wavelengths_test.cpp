// A job of two phases on one lattice (the same indices, different structure factors) measured
// with Cu Ka1 and Ka2: its calculated pattern is what the two phases give each on its own, point
// by point, as brk2k computes and writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

// The two quantities in which the phases of a job may differ besides their name. Cell, space
// group, coordinates and peak widths are fixed text in Phase_Block, so the reflections of both
// phases fall on the same positions with the same indices and differ in intensity alone.
struct Phase {
    const char* name;
    float biso, scale;
};

// Builds the text of one phase by appending to s in the order of the control file. k appears in
// the heading line alone; the rest depends on p.
std::string Phase_Block(int k, const Phase& p)
{
    struct Atom {
        const char *label, *type;
        float x, y, z, occ;
    };
    // Occupancies are site multiplicity over general multiplicity: atoms on the mirror plane y =
    // 0.25 of P n m a have 4 of 8 positions, hence 0.5, and O3 in the general position has 1.0.
    // The atom count 5 is a literal in the text below and must change together with this list.
    const Atom atoms[] = {{"Pb", "PB", 0.1882f, 0.25f, 0.167f, 0.5f},
                          {"S", "S", 0.063f, 0.25f, 0.686f, 0.5f},
                          {"O1", "O", -0.095f, 0.25f, 0.6f, 0.5f},
                          {"O2", "O", 0.181f, 0.25f, 0.543f, 0.5f},
                          {"O3", "O", 0.085f, 0.026f, 0.806f, 1.0f}};
    char line[200];
    std::snprintf(line, sizeof line, "!  Data for PHASE number: %3d  ==> Current R_Bragg for Pattern#  1:     0.00\n", k);
    std::string s = "!-------------------------------------------------------------------------------\n" + std::string(line) +
                    "!-------------------------------------------------------------------------------\n" + p.name +
                    "\n!\n!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
                    "   5   0   0 0.0 0.0 1.0   0   0   0   0   0    1213.040   0   7   0\n!\n"
                    "P n m a                  <--Space group symbol\n"
                    "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n";
    for (const Atom& a : atoms) {
        // The numeric fields have no separator between them, only the padding of the width 9:
        // -0.095 becomes " -0.09500", while a value of -10 or below would fill its field and run
        // into the one before.
        std::snprintf(line, sizeof line, "%-6s %-4s %9.5f%9.5f%9.5f%9.5f%9.5f   0   0   0    0\n", a.label, a.type, a.x, a.y,
                      a.z, p.biso, a.occ);
        s += line;
        s += "                 0.00     0.00     0.00     0.00     0.00\n";
    }
    // The buffer is reused, and this last content has to survive until the return statement
    // inserts it below the Scale heading. 5e-4 is written as 5.00000E-04.
    std::snprintf(line, sizeof line, "  %11.5E   0.00000   0.00000   0.00000   0.00000   0.00000       0\n", p.scale);
    return s + "!-------> Profile Parameters for Pattern #  1\n"
               "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n" +
           line +
           "      0.00000     0.000     0.000     0.000     0.000     0.000\n"
           "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n"
           "   0.000000   0.000000   0.005000   0.050000   0.000000   0.000000   0.000000    0\n"
           "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n"
           "!     a          b         c        alpha      beta       gamma      #Cell Info\n"
           "   8.480000   5.398000   6.958000  90.000000  90.000000  90.000000\n"
           "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000\n"
           "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4      S_L      D_L\n"
           "  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.02000  0.03000\n"
           "     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00\n";
}

// A calculation (nothing refined) of the phases on one Cu Ka1/Ka2 pattern, background 150.
std::string Control_File(const std::vector<Phase>& phases)
{
    // The number of phases written here has to equal the number of blocks appended by the loop
    // below, so both come from the same vector.
    std::string s = "Phases of one lattice, Cu Ka1/Ka2\n"
                    "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"
                    "   0   7   " + std::to_string(phases.size()) +
                    "   0   0   0   0   0   0   0   1   0   0   0   0   0   0   0   0\n"
                    "!\n!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
                    "   0   0   1   0   1   0   4   0   0   3  12   0   0   0   0   0   0\n!\n"
                    "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1\n"
                    " 1.540560 1.544390  0.50000   85.000 12.0000  0.8000  0.0000   50.00    0.0000  0.0000\n!\n"
                    "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n"
                    "  1  0.10  1.00  1.00  1.00  1.00     10.0000   0.025000   160.0000   0.000   0.000\n!\n!\n"
                    "      0    !Number of refined parameters\n!\n"
                    "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1\n"
                    "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n"
                    "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n"
                    "   150.000     0.000     0.000     0.000     0.000     0.000\n"
                    "      0.00      0.00      0.00      0.00      0.00      0.00\n";
    for (std::size_t k = 0; k < phases.size(); ++k) s += Phase_Block(static_cast<int>(k + 1), phases[k]);
    return s + "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n   10.000     160.000       1\n";
}

// The calculated counts brk2k writes in the profile file, point by point.
std::vector<double> Calculated(const std::string& code, const std::vector<Phase>& phases)
{
    // File names are relative and built from code, so each run needs its own code to keep its
    // files apart from those of the other runs.
    bremtok_test::Write_File(code + ".pcr", Control_File(phases));
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", code + ".dat", fs::copy_options::overwrite_existing);
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, code});
    // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded and
    // reading goes on; the size checks in the test then stop a comparison of incomplete patterns.
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<double> ycal;
    for (const std::string& line : bremtok_test::Lines_Of(bremtok_test::Read_File(code + ".prf"))) {
        double x = 0, yobs = 0, yc = 0;
        // A row counts only if it holds a tab, starts with three numbers and lies within the
        // measured range; heading lines drop out this way. yobs is read just to reach the third
        // column.
        if (line.find('\t') != std::string::npos && std::sscanf(line.c_str(), "%lf %lf %lf", &x, &yobs, &yc) == 3 &&
            x >= 10.0 && x <= 160.0)
            ycal.push_back(yc);
    }
    return ycal;
}

TEST(Brk2kTwoPhases, TheTwoWavelengthPatternOfTwoPhasesIsTheSumOfEachPhaseAlone)
{
    bremtok_test::Work_Dir dir("brk2k_two_phases_two_wavelengths");
    // Unequal Biso makes the intensity ratio of the phases change with angle, which no common
    // scale could imitate: at sin(theta)/lambda = 0.5 the amplitudes are damped by exp(-0.25 *
    // 0.79) = 0.82 and exp(-0.25 * 3) = 0.47. Structure factors taken from the wrong phase would
    // therefore show.
    const Phase cool{"PbSO4", 0.79f, 5e-4f}, hot{"PbSO4 hot", 3.0f, 4e-4f};
    const std::vector<double> both = Calculated("both", {cool, hot}), first = Calculated("first", {cool}),
                              second = Calculated("second", {hot});
    // From 10 to 160 in steps of 0.025 there are 150 / 0.025 + 1 = 6001 points. The equal sizes
    // also make the indexing by i below valid.
    ASSERT_EQ(both.size(), 6001u);
    ASSERT_EQ(first.size(), both.size());
    ASSERT_EQ(second.size(), both.size());
    double top = 0, worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < both.size(); ++i) {
        // With 400 and 300 counts in the single runs, the sum is 550 and its height above the
        // background 400.
        const double alone = first[i] + second[i] - 150.0;  // the background counted once
        top = std::max(top, alone - 150.0);
        // The comma joins both assignments under the if, so at stays the index belonging to worst.
        if (std::abs(both[i] - alone) > worst) worst = std::abs(both[i] - alone), at = i;
    }
    // Without real peaks, two flat backgrounds would agree trivially.
    ASSERT_GT(top, 1000.0);
    // The tolerance grows with the highest peak: 0.3 counts at a height of 1000, 1.2 at 10000.
    EXPECT_LE(worst, 1e-4 * top + 0.2) << "at point " << at << ": " << both[at] << " against " << first[at] + second[at] - 150.0;
}

}  // namespace
