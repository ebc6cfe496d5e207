// brk2k on phases described by a magnetic space group, run as a process: an antiferromagnet in
// P_c-1 (Mn moments reversed by the anti-translation c/2) is first simulated (Job 3), its
// calculated profile given Poisson counts from a fixed seed, then refined from a displaced
// start against that pattern; once
// with its moment given directly (Jbt 10, Isy 2), once as a reference structure with a
// structural and a magnetic symmetry mode (Jbt -6).
#include <array>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

struct Job_Values {
    int job = 1, refined = 0;
    int npr = 5;  // the profile function (5 pseudo-Voigt, 7 Thompson-Cox-Hastings)
    bool modes = false;  // Jbt -6: O at z = 0.2 moved by amplitude A1, the Mn z moment by MA1
    double a1 = 0.0, ma1 = 0.0;
    const char* a1_code = "0.00";
    const char* ma1_code = "0.00";
    double background = 200.0, rx = 2.0, rz = 3.0, scale = 5.0;
    const char* background_code = "0.00";
    const char* moment_codes = "0.00     0.00     0.00";
    const char* scale_code = "0.00";
    const char* biso_code = "0.00";
};

std::string Fixed(double v, int decimals, int width)
{
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s.width(width);
    s << v;
    return s.str();
}

// Mn on the inversion centre at the origin (its image at c/2 reversed), O at (1/2, 1/2, 1/4):
// both of multiplicity 2 in a group of 4 operators, hence Occ 0.5.
std::string Control_File(const Job_Values& v)
{
    const std::string modes =
        v.modes ? "V_MODES    1\n"
                  "    1 O      GM1+   0.000000  0.000000  1.000000  1.000000\n"
                  "M_MODES    1\n"
                  "    1 Mn     mGM1+  0.000000  0.000000  0.131579  1.000000\n"
                  "A_MODES    1    0\n"
                  "A1      " + Fixed(v.a1, 5, 9) + "  " + v.a1_code + "\n"
                  "MA_MODES    1\n"
                  "MA1     " + Fixed(v.ma1, 5, 9) + "  " + v.ma1_code + "\n"
                : "";
    return "MnX antiferromagnet on a magnetic space group: neutron powder pattern\n"
           "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"
           "   " + std::to_string(v.job) + "   " + std::to_string(v.npr) + "   1   0   0   0   0   0"
           "   0   0   0   0   0   0   0   0   0   0   0\n"
           "!\n"
           "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
           "   0   0   1   0   1   0   4   0   0   1   0   0   0   0   0   0   0\n"
           "!\n"
           "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1\n"
           " 2.400000 2.400000  0.00000   70.000 10.0000  0.0000  0.0000   40.00    0.0000  0.0000\n"
           "!\n"
           "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n"
           " 15  0.10  1.00  1.00  1.00  1.00     10.0000   0.050000   120.0000   0.000   0.000\n"
           "!\n"
           "!\n"
           "      " + std::to_string(v.refined) + "    !Number of refined parameters\n"
           "!\n"
           "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1\n"
           "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n"
           "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n"
           "   " + Fixed(v.background, 3, 7) + "     0.000     0.000     0.000     0.000     0.000\n"
           "     " + v.background_code + "      0.00      0.00      0.00      0.00      0.00\n"
           "!-------------------------------------------------------------------------------\n"
           "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"
           "!-------------------------------------------------------------------------------\n"
           "MnX\n"
           "!\n"
           "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
           "   2   0   0 0.0 0.0 1.0  " + (v.modes ? "-6" : "10") + "   0   2   0   0       0.000   0   " +
           std::to_string(v.npr) + "   0\n"
           "!\n"
           "P_c-1  number: 2.7  <-- Magnetic Space Group\n"
           "! Nsym  Cen  N_Clat  N_Ant\n"
           "   1  2  0  1\n"
           "Anti-Centring vectors\n"
           "  0 0 0.5\n"
           "SYMM  x,y,z      u,v,w   1\n"
           "!Atom   Typ    Mag Vek      X         Y         Z       Biso      Occ    N_type  Spc/Fftype\n"
           "Mn     MMN2     1   0   0.00000  0.00000  0.00000  0.40000  0.50000   1   0\n"
           "                         0.00     0.00     0.00     " + v.biso_code + "     0.00\n"
           "      " + Fixed(v.rx, 5, 7) + "  0.00000  " + Fixed(v.rz, 5, 7) + "  0.00000  0.00000  0.00000  0.00000\n"
           "        " + v.moment_codes + "     0.00     0.00     0.00     0.00\n" +
           std::string(v.modes ? "O      O        0   0   0.50000  0.50000  0.20000  0.50000  1.00000   0   0\n"
                    : "O      O        0   0   0.50000  0.50000  0.25000  0.50000  0.50000   0   0\n") +
           "                         0.00     0.00     0.00     0.00     0.00\n" + modes +
           "!-------> Profile Parameters for Pattern #  1\n"
           "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n"
           "   " + Fixed(v.scale, 5, 7) + "      0.00000   0.00000   0.00000   0.00000   0.00000       0\n"
           "     " + v.scale_code + "     0.000     0.000     0.000     0.000     0.000\n"
           "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n"
           "   0.040000  -0.060000   0.050000   0.000000   0.000000   0.000000   0.000000    0\n"
           "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n"
           "!     a          b         c        alpha      beta       gamma      #Cell Info\n"
           "   4.000000   4.400000   7.600000  90.000000  90.000000  90.000000\n"
           "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000\n"
           // Thompson-Cox-Hastings (7) adds S_L and D_L.
           "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4" + std::string(v.npr == 7 ? "      S_L      D_L" : "") + "\n"
           "  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000" + std::string(v.npr == 7 ? "  0.00000  0.00000" : "") + "\n"
           "     0.00     0.00     0.00     0.00     0.00     0.00" + std::string(v.npr == 7 ? "     0.00     0.00" : "") + "\n"
           "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n"
           "   10.000     120.000       1\n";
}

bremtok_test::Process_Result Run_Brk2k(const fs::path& dir, const std::string& name)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, name}, o);
}

// Icalc and Imag of the reflection h k l in the final reflection table of a listing.
std::pair<double, double> Intensities(const std::string& listing, int h, int k, int l)
{
    const std::regex line("\\n\\s+\\d+\\s+\\d+\\s+" + std::to_string(h) + "\\s+" + std::to_string(k) + "\\s+" +
                          std::to_string(l) + "\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\S+\\s+(\\S+)\\s+(\\S+)");
    const std::size_t table = listing.find("Icalc       Imag");
    if (table == std::string::npos) return {-1.0, -1.0};
    const std::string rows = listing.substr(table);
    std::smatch m;
    if (!std::regex_search(rows, m, line)) return {-1.0, -1.0};
    return {std::stod(m[1].str()), std::stod(m[2].str())};
}

// The counts of a simulated profile (the first block of the .prf of a Job 3 run, whose observed
// column is the calculated profile) drawn from a Poisson generator of a fixed seed, written as the
// .sim layout brk2k reads: Thmin, Step, Thmax and the title, then the counts eight a line.
std::string Seeded_Counts(const std::string& prf, unsigned seed)
{
    std::istringstream in(prf);
    std::string title, line;
    std::getline(in, title);
    for (int i = 0; i < 2; ++i) std::getline(in, line);
    std::getline(in, line);
    int pattern = 0, npts = 0;
    std::istringstream(line) >> pattern >> npts;
    std::getline(in, line);
    std::mt19937 random(seed);
    std::ostringstream out;
    out << "       10.000000        0.050000      120.000000  " << title.substr(0, 60) << "\n";
    double y = 0.0;
    for (int i = 0; i < npts && in >> y; ++i) {
        std::poisson_distribution<int> counts(y);
        out << std::setw(10) << counts(random) << ((i % 8 == 7 || i == npts - 1) ? "\n" : "");
    }
    return out.str();
}

// The simulation of `truth` in its own directory, then the refinement of `start` against its
// seeded counts: exit 0, convergence, chi2 near 1 and each refined value (number, true value)
// within 3.5 sigma. Returns the listings of both runs and the simulation's magnetic CIF.
struct Runs {
    std::string listing, fit, mcif;  // the simulation's listing and magnetic CIF, the refinement's listing
};

Runs Simulate_And_Refine(const std::string& tag, Job_Values truth, const Job_Values& start,
                                                        const std::vector<std::pair<int, double>>& expected)
{
    bremtok_test::Work_Dir work("brk2k_magnetic_group_" + tag + "_" + std::to_string(::getpid()));
    const fs::path dir = work.path();
    truth.job = 3;
    bremtok_test::Write_File("mnx.pcr", Control_File(truth));
    const bremtok_test::Process_Result sim = Run_Brk2k(dir, "mnx");
    EXPECT_EQ(sim.status, 0) << sim.out << sim.err;
    EXPECT_TRUE(fs::exists(dir / "mnx.prf")) << sim.out;
    if (!fs::exists(dir / "mnx.prf")) return {};
    bremtok_test::Write_File("fit.dat", Seeded_Counts(bremtok_test::Read_File(dir / "mnx.prf"), 20250611u));
    bremtok_test::Write_File("fit.pcr", Control_File(start));
    const bremtok_test::Process_Result fit = Run_Brk2k(dir, "fit");
    EXPECT_EQ(fit.status, 0) << fit.out << fit.err;
    EXPECT_NE(fit.out.find(" => Normal end, final calculations and writing..."), std::string::npos) << fit.out;
    EXPECT_EQ(fit.out.find("Singular"), std::string::npos) << fit.out;
    const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(fit.out);
    EXPECT_GE(chi2.size(), 2u) << fit.out;
    EXPECT_LT(chi2.size(), 15u) << "no convergence";
    if (!chi2.empty()) {
        EXPECT_NEAR(chi2.back(), 1.0, 0.15);
    }
    const std::string listing = bremtok_test::Read_File(dir / "fit.out");
    const auto values = bremtok_test::Final_Values(listing);
    for (const auto& [number, value] : expected) {
        EXPECT_TRUE(values.count(number)) << number;
        if (!values.count(number)) continue;
        const auto [got, sigma] = values.at(number);
        EXPECT_GT(sigma, 0.0) << number;
        EXPECT_NEAR(got, value, 3.5 * sigma) << number;
    }
    const std::string mcif = bremtok_test::Read_File(dir / "mnx1.mcif");
    return {bremtok_test::Read_File(dir / "mnx.out"), listing, mcif};
}

TEST(Brk2kMagneticGroup, SimulatedAntiferromagnetRefinesBack)
{
    // From moment (1.5, 0, 3.5) and scale 4 back to (2, 0, 3) and 5, with the background and
    // the Mn Biso free.
    const auto [listing, fit, mcif] = Simulate_And_Refine("direct", {}, {.refined = 5,
                                                                  .background = 190.0,
                                                                  .rx = 1.5,
                                                                  .rz = 3.5,
                                                                  .scale = 4.0,
                                                                  .background_code = "11.00",
                                                                  .moment_codes = "21.00     0.00    31.00",
                                                                  .scale_code = "41.00",
                                                                  .biso_code = "51.00"},
                                                    {{2, 2.0}, {3, 3.0}, {4, 5.0}});
    EXPECT_NE(listing.find(" => Only Lattice reflection conditions are considered (magnetic phase)"), std::string::npos);
    // (0 0 1) is purely magnetic (the anti-translation cancels the nuclear sum at odd l),
    // (0 1 0) purely nuclear (the moments cancel at even l), (0 1 1) magnetic again.
    const auto [i001, m001] = Intensities(listing, 0, 0, 1);
    EXPECT_GT(i001, 10.0) << listing;
    EXPECT_DOUBLE_EQ(i001, m001);
    const auto [i010, m010] = Intensities(listing, 0, 1, 0);
    EXPECT_GT(i010, 10.0);
    EXPECT_EQ(m010, 0.0);
    const auto [i011, m011] = Intensities(listing, 0, 1, 1);
    EXPECT_GT(i011, 1.0);
    EXPECT_DOUBLE_EQ(i011, m011);
    // The magnetic CIF as gemmi reads it (scripts/check_magnetic_group_mcif_fixture.py): the BNS
    // number without the "<" of the arrow that follows it on the group's line.
    EXPECT_EQ(mcif, bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) / "mnx_p_c-1.mcif"));
    EXPECT_NE(mcif.find("\n_space_group.magn_number_BNS  2.7\n"), std::string::npos) << mcif;
}

TEST(Brk2kMagneticGroup, EachReflectionListedOnceInTheMagneticLayout)
{
    // Two profile families: pseudo-Voigt (ETA/M before 2theta) and Thompson-Cox-Hastings (HwG,
    // HwL and ETA after Sigma), each line No, Code, h, k, l, Mult, Hw, ..., Icalc, Imag, Iobs,
    // Sigma, ..., d, CORR.
    for (const int npr : {5, 7}) {
        SCOPED_TRACE(npr);
        bremtok_test::Work_Dir work("brk2k_magnetic_group_once_" + std::to_string(npr) + "_" + std::to_string(::getpid()));
        bremtok_test::Write_File("mnx.pcr", Control_File({.job = 3, .npr = npr}));
        const bremtok_test::Process_Result sim = Run_Brk2k(work.path(), "mnx");
        ASSERT_EQ(sim.status, 0) << sim.out << sim.err;
        const std::string listing = bremtok_test::Read_File(work.path() / "mnx.out");
        ASSERT_NE(listing.find("Icalc       Imag       Iobs"), std::string::npos) << listing;
        const auto rows = bremtok_test::Reflection_Rows(listing);
        ASSERT_GT(rows.size(), 50u);
        std::map<std::array<int, 3>, std::vector<std::string>> seen;
        const std::size_t width = npr == 5 ? 15u : 17u;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& f = rows[r];
            ASSERT_EQ(f.size(), width) << r;
            EXPECT_EQ(std::stoi(f[0]), static_cast<int>(r + 1));  // numbered from 1, no number twice
            const std::array<int, 3> hkl = {std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])};
            EXPECT_TRUE(seen.emplace(hkl, f).second) << f[2] << " " << f[3] << " " << f[4] << " listed twice";
        }
        // (0 0 1) purely magnetic, (0 1 0) purely nuclear: Icalc and Imag side by side.
        const std::size_t icalc = npr == 5 ? 9 : 8;
        const std::array<int, 3> magnetic{0, 0, 1}, nuclear{0, 1, 0};
        ASSERT_TRUE(seen.count(magnetic) && seen.count(nuclear));
        const auto& m = seen[magnetic];
        const auto& n = seen[nuclear];
        EXPECT_EQ(m[icalc], m[icalc + 1]);
        EXPECT_EQ(std::stod(n[icalc + 1]), 0.0);
        EXPECT_GT(std::stod(n[icalc]), 10.0);
        if (npr == 7) {
            // The Code column of this family holds the reflection's magnetic index.
            EXPECT_EQ(m[1], "1");
            EXPECT_EQ(n[1], "0");
        }
    }
}

// The .sub file of a phase (Ipr 2: its peaks alone) in a refinement whose dimensions put the
// reflections' rows MaxPOINT - MaxREFLX + r (1000 + r) among the pattern's 2201 points, where the
// refined background is filled and cleared every cycle: the magnetic switch of a magnetic-group
// phase draws the magnetic part of each reflection, as the reflection table lists it.
TEST(Brk2kMagneticGroup, PhaseContributionFileDrawsTheMagneticPart)
{
    bremtok_test::Work_Dir work("brk2k_magnetic_group_sub_" + std::to_string(::getpid()));
    const fs::path dir = work.path();
    bremtok_test::Write_File("bremtok.dim",
                             "MaxPOINT = 3000 !\nMaxREFLX = 2000 !\nMaxPARAM = 500 !\nMaxOVERL = 2024 !\n");
    bremtok_test::Write_File("mnx.pcr", Control_File({.job = 3}));
    const bremtok_test::Process_Result sim = Run_Brk2k(dir, "mnx");
    ASSERT_EQ(sim.status, 0) << sim.out << sim.err;
    bremtok_test::Write_File("fit.dat", Seeded_Counts(bremtok_test::Read_File(dir / "mnx.prf"), 20250611u));
    std::string pcr = Control_File({.refined = 2, .background_code = "11.00", .scale_code = "21.00"});
    const std::string output = "   0   0   1   0   1   0   4   0   0   1   0   0   0   0   0   0   0\n";
    pcr.replace(pcr.find(output), 4, "   2");
    bremtok_test::Write_File("fit.pcr", pcr);
    const bremtok_test::Process_Result fit = Run_Brk2k(dir, "fit");
    ASSERT_EQ(fit.status, 0) << fit.out << fit.err;
    ASSERT_TRUE(fs::exists(dir / "fit1.sub")) << fit.out;

    // Thmin, Step, Thmax and the phase, then the counts ten to a line.
    std::istringstream sub(bremtok_test::Read_File(dir / "fit1.sub"));
    double thmin = 0.0, step = 0.0, thmax = 0.0;
    std::string header;
    std::getline(sub, header);
    std::istringstream(header) >> thmin >> step >> thmax;
    ASSERT_GT(step, 0.0) << header;
    std::vector<double> y;
    for (double v; sub >> v;) y.push_back(v);
    ASSERT_EQ(y.size(), 2201u);
    auto area = [&](double centre) {  // the counts within 1 degree of a peak, times the step
        double sum = 0.0;
        for (std::size_t i = 0; i < y.size(); ++i)
            if (std::abs(thmin + static_cast<double>(i) * step - centre) < 1.0) sum += y[i] * step;
        return sum;
    };
    const auto rows = bremtok_test::Reflection_Rows(bremtok_test::Read_File(dir / "fit.out"));
    auto magnetic_at = [&](double tth) {  // Imag of the reflections at that angle: (0 1 1) with (0 -1 1)
        double sum = 0.0;
        for (const auto& f : rows)
            if (std::abs(std::stod(f[8]) - tth) < 0.01) sum += std::stod(f[10]);
        return sum;
    };
    int magnetic = 0;
    for (const auto& f : rows) {
        ASSERT_EQ(f.size(), 15u);
        const std::array<int, 3> h{std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])};
        const double tth = std::stod(f[8]), icalc = std::stod(f[9]), imag = std::stod(f[10]);
        SCOPED_TRACE(f[2] + " " + f[3] + " " + f[4]);
        // (0 0 1) and (0 1 1) magnetic alone, (0 1 0) nuclear alone; each clear of the others.
        if (h == std::array<int, 3>{0, 0, 1} || h == std::array<int, 3>{0, 1, 1}) {
            EXPECT_DOUBLE_EQ(imag, icalc);
            EXPECT_GT(imag, 10.0);
            EXPECT_NEAR(area(tth), magnetic_at(tth), 0.02 * magnetic_at(tth) + 1.0);
            ++magnetic;
        } else if (h == std::array<int, 3>{0, 1, 0}) {
            EXPECT_EQ(imag, 0.0);
            EXPECT_GT(icalc, 10.0);
            EXPECT_EQ(area(tth), 0.0);
        }
    }
    EXPECT_EQ(magnetic, 2);
}

// A moment component refined from exactly 0: the mirror of the cell takes Ry into -Ry, so the
// pattern has no slope along it there and the first shift runs away. The divergence report
// names that parameter.
TEST(Brk2kMagneticGroup, DivergenceNamesTheRunawayParameter)
{
    bremtok_test::Work_Dir work("brk2k_magnetic_group_divergence_" + std::to_string(::getpid()));
    const fs::path dir = work.path();
    bremtok_test::Write_File("mnx.pcr", Control_File({.job = 3}));
    const bremtok_test::Process_Result sim = Run_Brk2k(dir, "mnx");
    ASSERT_EQ(sim.status, 0) << sim.out << sim.err;
    bremtok_test::Write_File("fit.dat", Seeded_Counts(bremtok_test::Read_File(dir / "mnx.prf"), 20250611u));
    bremtok_test::Write_File("fit.pcr", Control_File({.refined = 3, .moment_codes = "11.00    21.00    31.00"}));
    const bremtok_test::Process_Result fit = Run_Brk2k(dir, "fit");
    EXPECT_EQ(fit.status, 1) << fit.out << fit.err;
    const std::string named = "Parameter moved most against its value at the cycle before: ";
    EXPECT_NE(fit.out.find("==> Strong DIVERGENCE!!, at cycle no.:"), std::string::npos) << fit.out;
    EXPECT_NE(fit.out.find("\n==> " + named + "Ry_Mn_ph1\n"), std::string::npos) << fit.out;
    const std::string listing = bremtok_test::Read_File(dir / "fit.out");
    EXPECT_NE(listing.find("\n  -> " + named + "Ry_Mn_ph1\n"), std::string::npos) << listing;
}

TEST(Brk2kMagneticGroup, SimulatedModesRefineBack)
{
    // Reference moment (2, 0, 0) plus MA1 = 3 along c, O moved by A1 = 0.015 along c; refined
    // from A1 = 0 and MA1 = 2.5. The amplitudes carry their names into the listing.
    const auto [listing, fit, mcif] = Simulate_And_Refine(
        "modes", {.modes = true, .a1 = 0.015, .ma1 = 3.0, .rz = 0.0},
        {.refined = 5, .modes = true, .a1 = 0.0, .ma1 = 2.5, .a1_code = "21.00", .ma1_code = "31.00",
         .background = 190.0, .rz = 0.0, .scale = 4.0, .background_code = "11.00", .scale_code = "41.00",
         .biso_code = "51.00"},
        {{2, 0.015}, {3, 3.0}, {4, 5.0}});
    EXPECT_NE(fit.find(" ->  Parameter number    2 : A1_ph1_pat1"), std::string::npos) << fit;
    EXPECT_NE(fit.find(" ->  Parameter number    3 : MA1_ph1_pat1"), std::string::npos);
}

}  // namespace

namespace {

// A magnetic phase built from its space-group symbol (Isy 0) with no time-reversal line: its
// magnetic atoms keep their moments under every operator of the group, so the ferromagnet in
// P -1 scatters as the same moments on the magnetic group P-1 (BNS 2.4, Isy 2) do, where it
// once had no moment matrices and no magnetic intensity at all.
TEST(Brk2kMagneticGroup, SymbolPhaseWithoutTimeReversalKeepsItsMoments)
{
    const std::string group = "P_c-1  number: 2.7  <-- Magnetic Space Group\n"
                              "! Nsym  Cen  N_Clat  N_Ant\n"
                              "   1  2  0  1\n"
                              "Anti-Centring vectors\n"
                              "  0 0 0.5\n"
                              "SYMM  x,y,z      u,v,w   1\n";
    const std::string o_line = "0.25000  0.50000  0.50000   0   0\n";
    std::map<std::string, std::string> listings;
    for (const bool symbol : {true, false}) {
        std::string pcr = Control_File({.job = 3});
        pcr.replace(pcr.find(group), group.size(),
                    symbol ? "P -1                     <--Space group symbol\n"
                           : "P-1  number: 2.4  <-- Magnetic Space Group\n! Nsym  Cen  N_Clat  N_Ant\n   1  2  0  0\n"
                             "SYMM  x,y,z      u,v,w   1\n");
        pcr.replace(pcr.find(o_line), o_line.size(), "0.25000  0.50000  1.00000   0   0\n");
        if (symbol) {
            const std::string isy = "   0   2   0   0       0.000";
            pcr.replace(pcr.find(isy), isy.size(), "   0   0   0   0       0.000");
        }
        bremtok_test::Work_Dir work(std::string("brk2k_magnetic_symbol_") + (symbol ? "isy0" : "isy2") + "_" +
                                    std::to_string(::getpid()));
        bremtok_test::Write_File("mnx.pcr", pcr);
        const bremtok_test::Process_Result r = Run_Brk2k(work.path(), "mnx");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        if (symbol) {
            EXPECT_NE(r.out.find("no time reversal given, the moments follow every operator"), std::string::npos) << r.out;
        }
        listings[symbol ? "symbol" : "group"] = bremtok_test::Read_File(work.path() / "mnx.out");
    }
    int magnetic = 0;
    for (const std::array<int, 3>& h : std::vector<std::array<int, 3>>{{0, 0, 2}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 2}}) {
        const auto [icalc, imag] = Intensities(listings["symbol"], h[0], h[1], h[2]);
        const auto [gcalc, gmag] = Intensities(listings["group"], h[0], h[1], h[2]);
        SCOPED_TRACE(std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]));
        ASSERT_GE(gmag, 0.0);
        EXPECT_NEAR(imag, gmag, 1e-3 * gmag + 1e-3);
        EXPECT_NEAR(icalc, gcalc, 1e-3 * gcalc + 1e-3);
        if (gmag > 1.0) ++magnetic;
    }
    EXPECT_GE(magnetic, 3);
}

}  // namespace
