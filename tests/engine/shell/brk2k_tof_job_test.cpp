// A time-of-flight job run whole as a user runs it: brk2k calculates the NaCl bank of the kept
// control file (Job 3), the pattern gets Poisson counts, and the kept refinement file, started
// off in scale, background, zero, cell, widths, rise and decay and B values, refines it back in
// two stages through its rewritten file: the reader, the cycles, the listing and the profile file,
// and that file as the plotting program reads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "plotter/core/prf_reader.h"
#include "refinement/engine/job/irefs.h"

namespace fs = std::filesystem;
namespace io = halvane::io;
namespace pd = bremtok::pendrake;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr double Tof_Min = 5000.0, Tof_Step = 4.0, Tof_Max = 18200.0;
constexpr int Points = 3301;

bremtok_test::Process_Result Run_Brk2k(const fs::path& dir)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "job"}, o);
}

// The TOF, Yobs and Ycal columns of a profile file (Prf 1), after its heading "T.O.F.	Yobs ...".
std::vector<std::array<double, 3>> Profile_Rows(const std::string& prf)
{
    std::vector<std::array<double, 3>> rows;
    const std::size_t head = prf.find(" T.O.F.\tYobs\tYcal");
    if (head == std::string::npos) return rows;
    std::istringstream in(prf.substr(prf.find('\n', head) + 1));
    for (std::string line; std::getline(in, line) && static_cast<int>(rows.size()) < Points;) {
        std::istringstream words(line);
        std::array<double, 3> r{};
        if (!(words >> r[0] >> r[1] >> r[2])) break;
        rows.push_back(r);
    }
    return rows;
}

// The calculated counts with Poisson noise.
std::vector<int> Counts_Of(const std::vector<std::array<double, 3>>& calculated)
{
    std::mt19937 random(2170);
    std::vector<int> counts;
    for (const auto& r : calculated) counts.push_back(std::poisson_distribution<int>(r[1])(random));
    return counts;
}

// Counts in the free format (Ins 0): Thmin, Step, Thmax and a title, then eight to a line.
std::string Data_File(const std::vector<int>& counts)
{
    std::string data = io::Format("(3f12.3,a)", {Tof_Min, Tof_Step, Tof_Max, "  NaCl, simulated bank"}) + "\n";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        data += io::Format("(i9)", {counts[i]});
        if (i % 8 == 7 || i + 1 == counts.size()) data += "\n";
    }
    return data;
}

// The k-th line after the first line that holds tag, replaced by line.
void Replace_Line_After(std::string& pcr, const std::string& tag, int k, const std::string& line)
{
    std::size_t at = pcr.find(tag);
    ASSERT_NE(at, std::string::npos) << tag;
    at = pcr.rfind('\n', at) + 1;  // npos + 1 is 0: the first line
    for (int i = 0; i < k; ++i) at = pcr.find('\n', at) + 1;
    pcr.replace(at, pcr.find('\n', at) - at, line);
}

}  // namespace

// Stage 1 refines scale, background, zero and cell; stage 2 adds the widths Sig-1 and Sig-0, the
// rise and decay Alpha1, Beta0, Beta1 and both B values (docs/tutorial.md says why in two stages).
TEST(Brk2kTofJob, ACalculatedBankRefinesBackInTwoStages)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_tof_job_" + std::to_string(getpid()), "nacl");
    bremtok_test::Write_File(dir / "job.pcr", bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) / "tof_nacl_calc.pcr"));
    const bremtok_test::Process_Result calc = Run_Brk2k(dir);
    ASSERT_EQ(calc.status, 0) << calc.out << calc.err;
    const std::vector<std::array<double, 3>> calculated = Profile_Rows(bremtok_test::Read_File(dir / "job.prf"));
    ASSERT_EQ(calculated.size(), static_cast<std::size_t>(Points));
    EXPECT_DOUBLE_EQ(calculated.front()[0], Tof_Min);
    EXPECT_DOUBLE_EQ(calculated.back()[0], Tof_Max);
    double top = 0.0;
    for (const auto& r : calculated) top = std::max(top, r[1]);
    EXPECT_GT(top, 2000.0);  // peaks of some thousands of counts over a background of about 50
    const std::vector<int> counts = Counts_Of(calculated);
    bremtok_test::Write_File(dir / "job.dat", Data_File(counts));

    bremtok_test::Write_File(dir / "job.pcr", bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) / "tof_nacl.pcr"));
    const bremtok_test::Process_Result first = Run_Brk2k(dir);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_TRUE(Has(first.out, "Convergence reached at this CYCLE")) << first.out;

    // The second stage as a user makes it: codes written into the rewritten file.
    std::string pcr = bremtok_test::Read_File(dir / "job.pcr");
    Replace_Line_After(pcr, "!Number of refined parameters", 0, "      12    !Number of refined parameters");
    Replace_Line_After(pcr, "!     Sig-2      Sig-1      Sig-0", 2,
                       "       0.00      61.00      71.00       0.00       0.00       0.00       0.00");
    Replace_Line_After(pcr, "!      Pref1      Pref2        alph0       beta0       alph1       beta1", 2,
                       "        0.00        0.00        0.00       91.00       81.00      101.00");
    Replace_Line_After(pcr, "Na     NA ", 1, "                  0.00     0.00     0.00   111.00      0.00");
    Replace_Line_After(pcr, "Cl     CL ", 1, "                  0.00     0.00     0.00   121.00      0.00");
    if (::testing::Test::HasFatalFailure()) return;
    bremtok_test::Write_File(dir / "job.pcr", pcr);
    const bremtok_test::Process_Result second = Run_Brk2k(dir);
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_TRUE(Has(second.out, "Convergence reached at this CYCLE")) << second.out;
    EXPECT_FALSE(Has(second.out, "WARNING")) << second.out;
    const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(second.out);
    ASSERT_FALSE(chi2.empty());
    EXPECT_NEAR(chi2.back(), 1.0, 0.1);

    // The values of the calculation, by parameter number, within three deviations.
    const std::string listing = bremtok_test::Read_File(dir / "job.out");
    EXPECT_TRUE(Has(listing, " => T.O.F. Gaussian variances Sig-2, Sig-1, Sig-0:")) << listing.substr(0, 8000);
    const std::vector<std::pair<const char*, double>> truths = {
        {"Scale", 30.0},  {"Bck_0", 50.0},   {"Bck_1", 4.0},   {"Zero", 5.0},   {"Cell_A", 5.6402}, {"Sig-1", 20.0},
        {"Sig-0", 10.0},  {"Alpha1", 0.6},   {"Beta0", 0.03},  {"Beta1", 0.004}, {"Biso_Na", 1.1}, {"Biso_Cl", 0.9}};
    const auto refined = bremtok_test::Final_Values(listing);
    ASSERT_EQ(refined.size(), truths.size()) << listing;
    for (std::size_t k = 0; k < truths.size(); ++k) {
        const auto [value, sigma] = refined.at(static_cast<int>(k + 1));
        EXPECT_TRUE(Has(listing, io::Format("(a,i4,a,a)", {" ->  Parameter number ", static_cast<int>(k + 1), " : ", truths[k].first})))
            << truths[k].first;
        EXPECT_GT(sigma, 0.0) << truths[k].first;
        EXPECT_LT(std::abs(value - truths[k].second), 3.0 * sigma)
            << truths[k].first << ": " << value << " true " << truths[k].second << " sigma " << sigma;
    }

    // The profile file of the refinement: the counts as read and a calculated profile through them.
    const std::vector<std::array<double, 3>> fitted = Profile_Rows(bremtok_test::Read_File(dir / "job.prf"));
    ASSERT_EQ(fitted.size(), static_cast<std::size_t>(Points));
    double misfit = 0.0;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        EXPECT_DOUBLE_EQ(fitted[i][0], calculated[i][0]);
        misfit += (fitted[i][1] - fitted[i][2]) * (fitted[i][1] - fitted[i][2]) / std::max(fitted[i][2], 1.0);
    }
    EXPECT_NEAR(misfit / Points, 1.0, 0.1);

    // The same file as the plotting program opens it: every point at its time of flight less the
    // refined zero (the plot's scale), the counts of the data file and brk2k's calculated profile.
    pd::Diffraction_Pattern_Type plot;
    pd::Profile_Info info;
    bool failed = true;
    std::string message(600, ' ');
    pd::Read_Prf_File((dir / "job.prf").string(), plot, info, failed, message);
    ASSERT_FALSE(failed) << message;
    EXPECT_EQ(plot.Scattering_Variable.trimmed(), "TOF");
    ASSERT_EQ(plot.Num_Points, Points);
    ASSERT_EQ(plot.X.size(), static_cast<std::size_t>(Points));
    const double zero = refined.at(4).first, a = refined.at(5).first, sigma_a = refined.at(5).second;
    for (std::size_t i = 0; i < plot.X.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(plot.X[i], Tof_Min + Tof_Step * static_cast<double>(i) - zero, 2e-3);
        EXPECT_EQ(plot.Y[i], static_cast<float>(counts[i]));
        EXPECT_EQ(plot.Ycalc[i], static_cast<float>(fitted[i][2]));
    }
    // A tick for each reflection, at Dtt1 d + Dtt2 d^2 of the refined cell (the zero off again;
    // the file is of the last cycle's calculation, before its shift of a, 0.05 of a deviation):
    // every F-centred family whose peak lies on the bank, and beyond its ends only such families.
    constexpr double Dtt1 = 6000.0, Dtt2 = -2.0;
    auto tof = [&](int h, int k, int l) {
        const double d = a / std::sqrt(static_cast<double>(h * h + k * k + l * l));
        return Dtt1 * d + Dtt2 * d * d;
    };
    std::set<std::tuple<int, int, int>> on_bank, ticked;
    for (int h = 1; h <= 12; ++h)
        for (int k = 0; k <= h; ++k)
            for (int l = 0; l <= k; ++l)
                if ((h + k) % 2 == 0 && (k + l) % 2 == 0 && tof(h, k, l) + zero >= Tof_Min && tof(h, k, l) + zero <= Tof_Max)
                    on_bank.insert({h, k, l});
    ASSERT_GT(info.Num_Refl, 0);
    for (int r = 1; r <= info.Num_Refl; ++r) {
        const bremtok::engine::Irefs_Fields f = bremtok::engine::Unpack_Irefs(info.Refl_Code(r));
        std::array<int, 3> hkl = {std::abs(f.h), std::abs(f.k), std::abs(f.l)};
        std::sort(hkl.rbegin(), hkl.rend());
        const auto [h, k, l] = hkl;
        SCOPED_TRACE(info.Refl_Label(r).trimmed());
        EXPECT_EQ(info.Refl_Phase(r), 1);
        EXPECT_TRUE((h + k) % 2 == 0 && (k + l) % 2 == 0) << "not F-centred";
        EXPECT_NEAR(info.Refl_Pos(r), tof(h, k, l), 0.002 + 0.1 * sigma_a / a * tof(h, k, l));
        EXPECT_TRUE(ticked.insert({h, k, l}).second) << "ticked twice";
        if (info.Refl_Pos(r) + zero >= Tof_Min && info.Refl_Pos(r) + zero <= Tof_Max) {
            EXPECT_EQ(on_bank.count({h, k, l}), 1u) << "a tick on the bank of no reflection";
        }
    }
    for (const auto& [h, k, l] : on_bank) EXPECT_EQ(ticked.count({h, k, l}), 1u) << h << " " << k << " " << l << " has no tick";
}

// Rise and decay rates that are not both positive leave peaks that do not fall off on one side:
// the run stops with status 1 and names the rates, the reflection and the items that make them,
// where a calculation wrote a profile of NaN and ended 0, and a refinement went on with those
// points left out of its matrix to a singular matrix or a divergence. A refinement so stopped
// leaves its control file as it was.
TEST(Brk2kTofJob, RatesThatAreNotPositiveStopTheRunNamingThem)
{
    const std::string calc = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "tof" / "nacl_tof_calc.pcr");
    const std::string rates = "    0.000000    0.000000    0.000000    0.030000    0.600000    0.004000";
    const std::string npr = "   0   9    3      0      0";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* alpha_sign;  // the sign the message gives alpha, beta
        const char* beta_sign;
        const char* terms;
    };
    const std::vector<Case> cases = {
        {"alpha1_negative", {{rates, "    0.000000    0.000000    0.000000    0.030000   -0.600000    0.004000"}}, "-", "+",
         "(Alpha0 + Alpha1/d and Beta0 + Beta1/d^4)"},
        {"beta0_negative", {{rates, "    0.000000    0.000000    0.000000   -0.050000    0.600000    0.004000"}}, "+", "-",
         "(Alpha0 + Alpha1/d and Beta0 + Beta1/d^4)"},
        // Ikeda-Carpenter: alpha = 1/(Alpha0 + Alpha1 lambda), beta = 1/Beta0, kappa in Beta1.
        {"ikeda_carpenter_alpha", {{rates, "    0.000000    0.000000   -0.500000   30.000000    0.100000  300.000000"},
                                   {npr, "   0  13    3      0      0"}}, "-", "+", "(1/(Alpha0 + Alpha1 lambda) and 1/Beta0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = bremtok_test::Fresh_Dir("brk2k_tof_rates_" + std::to_string(getpid()), c.name);
        std::string pcr = calc;
        for (const auto& [from, to] : c.edits) {
            ASSERT_NE(pcr.find(from), std::string::npos) << from;
            pcr.replace(pcr.find(from), from.size(), to);
        }
        bremtok_test::Write_File(dir / "job.pcr", pcr);
        const bremtok_test::Process_Result r = Run_Brk2k(dir);
        EXPECT_EQ(r.status, 1) << r.out;
        const std::size_t at = r.out.find(" => T.O.F. rates not positive: alpha =");
        ASSERT_NE(at, std::string::npos) << r.out;
        std::istringstream words(r.out.substr(at + 39));
        double alpha = 0.0, beta = 0.0;
        std::string comma, name, equals;
        ASSERT_TRUE(words >> alpha >> comma >> name >> equals >> beta) << r.out.substr(at, 200);
        EXPECT_EQ(alpha < 0.0 ? "-" : "+", std::string(c.alpha_sign)) << alpha;
        EXPECT_EQ(beta < 0.0 ? "-" : "+", std::string(c.beta_sign)) << beta;
        EXPECT_TRUE(Has(r.out, std::string(" => A peak needs both rates above 0 ") + c.terms)) << r.out;
        EXPECT_TRUE(Has(bremtok_test::Read_File(dir / "job.out"), " => T.O.F. rates not positive: alpha ="));
        EXPECT_FALSE(fs::exists(dir / "job.prf")) << "a profile of the peaks that have no value";
        EXPECT_EQ(bremtok_test::Read_File(dir / "job.pcr"), pcr);
    }
}

// The guide names a refined monoclinic beta Cell_E, in degrees: the bank of the TOF example
// calculated for a monoclinic cell (beta 90.5 degrees), its profile taken as counts, and refined
// from beta 90.3 with a and the scale, comes back to 90.5 under that name.
TEST(Brk2kTofJob, AMonoclinicBetaIsListedAsCell_EInDegrees)
{
    const fs::path examples = fs::path(BREMTOK_EXAMPLES) / "tof";
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_tof_cell_e_" + std::to_string(getpid()), "monoclinic");
    // The lines under the comment that starts with head, replaced.
    auto edited = [](std::string text, const std::string& head, const std::vector<std::string>& lines) {
        std::size_t at = text.find("\n" + head);
        EXPECT_NE(at, std::string::npos) << head;
        if (at == std::string::npos) return text;
        at = text.find('\n', at + 1) + 1;
        for (const std::string& l : lines) {
            const std::size_t end = text.find('\n', at);
            text.replace(at, end - at, l);
            at = text.find('\n', at) + 1;
        }
        return text;
    };
    const std::string group = "P 1 2/m 1                <--Space group symbol";
    std::string calc = bremtok_test::Read_File(examples / "nacl_tof_calc.pcr");
    calc.replace(calc.find("F m -3 m                 <--Space group symbol"), group.size(), group);
    calc = edited(calc, "!     a          b         c", {"   5.640200   5.640200   5.640200  90.000000  90.500000  90.000000"});
    // Na on 1a and Cl on 1h of P 1 2/m 1: occupancies 1/4 (m/M) for the same peaks.
    auto full_sites = [](std::string text) {
        for (std::size_t at; (at = text.find("  0.02083   0   0   0    0")) != std::string::npos;)
            text.replace(at, 9, "  0.25000");
        return text;
    };
    calc = full_sites(calc);
    bremtok_test::Write_File(dir / "calc.pcr", calc);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result c = bremtok_test::Run_Process({BREMTOK_BRK2K, "calc"}, o);
    ASSERT_EQ(c.status, 0) << c.out;
    const std::vector<std::array<double, 3>> calculated = Profile_Rows(bremtok_test::Read_File(dir / "calc.prf"));
    ASSERT_EQ(calculated.size(), static_cast<std::size_t>(Points));
    std::string data = io::Format("(3f12.3,a)", {Tof_Min, Tof_Step, Tof_Max, "  monoclinic, calculated"}) + "\n";
    for (std::size_t i = 0; i < calculated.size(); ++i) {
        data += io::Format("(i9)", {static_cast<int>(std::lround(calculated[i][1]))});
        if (i % 8 == 7 || i + 1 == calculated.size()) data += "\n";
    }
    bremtok_test::Write_File(dir / "nacl_tof.dat", data);

    std::string pcr = full_sites(bremtok_test::Read_File(examples / "nacl_tof.pcr"));
    pcr.replace(pcr.find("F m -3 m                 <--Space group symbol"), group.size(), group);
    pcr = edited(pcr, "!     a          b         c",
                 {"   5.641000   5.640200   5.640200  90.000000  90.300000  90.000000",
                  "    1.00000    0.00000    0.00000    0.00000    1.00000    0.00000"});
    // The rest as calculated and fixed, the scale refined.
    pcr = edited(pcr, "!    Zero    Code", {"     5.000    0.00  6000.000    0.00    -2.000    0.00   145.000    0.00   0"});
    pcr = edited(pcr, "!   Background", {"      50.000       4.000       0.000       0.000       0.000       0.000",
                                         "        0.00        0.00        0.00        0.00        0.00        0.00"});
    pcr = edited(pcr, "!     Sig-2      Sig-1      Sig-0",
                 {"      1.000     20.000     10.000      0.000      0.000      0.000      0.000   0"});
    pcr = edited(pcr, "!      Pref1      Pref2        alph0",
                 {"    0.000000    0.000000    0.000000    0.030000    0.600000    0.004000"});
    pcr = edited(pcr, "Na     NA ", {"                  0.00     0.00     0.00     0.00      0.00"});
    pcr = edited(pcr, "Cl     CL ", {"                  0.00     0.00     0.00     0.00      0.00"});
    const std::string b = "Na     NA      0.00000  0.00000  0.00000  0.60000", b_true = "Na     NA      0.00000  0.00000  0.00000  1.10000";
    const std::string cl = "Cl     CL      0.50000  0.50000  0.50000  0.60000", cl_true = "Cl     CL      0.50000  0.50000  0.50000  0.90000";
    ASSERT_NE(pcr.find(b), std::string::npos);
    ASSERT_NE(pcr.find(cl), std::string::npos);
    pcr.replace(pcr.find(b), b.size(), b_true);
    pcr.replace(pcr.find(cl), cl.size(), cl_true);
    if (::testing::Test::HasFailure()) return;
    bremtok_test::Write_File(dir / "nacl_tof.pcr", pcr);
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, "nacl_tof"}, o);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "Convergence reached at this CYCLE")) << r.out;
    const std::string listing = bremtok_test::Read_File(dir / "nacl_tof.out");
    std::smatch beta;
    ASSERT_TRUE(std::regex_search(listing, beta, std::regex(R"( ->  Parameter number\s+\d+ : Cell_E_ph1_pat1\s+(\S+)\s+\( \+/-\s+(\S+)\s*\))")))
        << listing.substr(0, 4000);
    const double value = std::stod(beta[1].str()), sigma = std::stod(beta[2].str());
    EXPECT_NEAR(value, 90.5, 3.0 * sigma + 1e-4) << sigma;
    EXPECT_LT(sigma, 0.05);
}
