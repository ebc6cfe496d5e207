// The cell of every crystal system refined back by brk2k: a pattern calculated by brk2k itself
// (Job 2) from a known cell, given Poisson counts, refined from a cell moved off it. Every refined
// value comes back within three standard deviations, an angle the system or the user fixes stays
// exactly at its value and the lengths the system ties stay equal, in the rewritten file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"

namespace fs = std::filesystem;
namespace io = halvane::io;

namespace {

using Six = std::array<double, 6>;

struct Atom {
    const char* label;
    const char* type;
    double x, y, z;
};

struct Cell_Case {
    std::string name;
    std::string group;
    Six cell;
    Six codes;      // as written under the cell; with Aut 1 a code 1 asks for a new parameter
    std::vector<Atom> atoms;
    bool aut = false;
};

constexpr double Thmin = 15.0, Step = 0.03, Thmax = 90.0, Background = 50.0;
// A calculated pattern takes no reflection beyond its range, a refined one those whose peaks
// reach into it: the calculation goes on past the data's end.
constexpr double Calculated_Thmax = 95.0;

std::string Line(const std::string& format, const std::vector<io::Out_Item>& items) { return io::Format(format, items) + "\n"; }

// The control file of a case: Job 2 calculates the pattern, Job 0 refines the data file
// code.dat (free format) from the cell and scale given.
std::string Control_File(const Cell_Case& c, int job, const Six& cell, double scale, const std::string& limit = "")
{
    int refined = 1;
    for (int k = 0; k < 6; ++k)
        if (c.codes[static_cast<std::size_t>(k)] != 0.0) refined = std::max(refined, static_cast<int>(std::abs(c.codes[k]) / 10.0));
    std::string s = c.name + "\n";
    s += "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    // The weights follow the calculated counts (Iwg 1): those of the observed ones pull the fit down.
    s += Line("(i4,a,i4,a,i4)", {job, "   5   1   0   0   0   0   0   1   0   1   0   0", limit.empty() ? 0 : 1,
                                 "   0   0   0   0", c.aut ? 1 : 0});
    s += "!\n!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n";
    s += "   0   0   0   0   1   0   0   0   0   1   0   0   0   0   0   0   0\n!\n";
    s += "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1\n";
    s += " 1.540560 1.540560  0.00000   60.000 10.0000  0.0000  0.0000    0.00    0.0000  0.0000\n!\n";
    s += "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n";
    s += Line("(a,3f11.4,a)",
              {" 30  0.20  1.00  1.00  1.00  1.00", Thmin, Step, job == 2 ? Calculated_Thmax : Thmax, "   0.000   0.000"});
    s += "!\n!\n" + Line("(i7,a)", {c.aut ? 0 : refined, "    !Number of refined parameters"}) + "!\n";
    s += "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1\n";
    s += "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n";
    s += "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n";
    s += Line("(f10.3,a)", {Background, "     0.000     0.000     0.000     0.000     0.000"});
    s += "      0.00      0.00      0.00      0.00      0.00      0.00\n";
    s += "!-------------------------------------------------------------------------------\n";
    s += "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n";
    s += "!-------------------------------------------------------------------------------\n";
    s += c.name + "\n!\n!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n";
    s += Line("(i4,a)", {static_cast<int>(c.atoms.size()), "   0   0 0.0 0.0 1.0   0   0   0   0   0     0.000   0   5   0"});
    s += "!\n" + c.group + "                 <--Space group symbol\n";
    s += "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n";
    for (const Atom& a : c.atoms) {
        std::string label = a.label, type = a.type;
        label.resize(7, ' ');
        type.resize(4, ' ');
        s += Line("(a,a,5f9.5,a)", {label, type, a.x, a.y, a.z, 0.5, 1.0, "   0   0   0    0"});
        s += "                 0.00     0.00     0.00     0.00     0.00\n";
    }
    s += "!-------> Profile Parameters for Pattern #  1\n";
    s += "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n";
    // Gaussian peaks: no tails that the window cuts or that reflections beyond the range bring in.
    s += Line("(e13.6,a)", {scale, "   0.00000   0.00000   0.00000   0.00000   0.00000       0"});
    s += Line("(f13.5,a)", {c.aut ? 1.0 : 11.0, "     0.000     0.000     0.000     0.000     0.000"});
    s += "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n";
    s += "   0.020000  -0.010000   0.010000   0.000000   0.000000   0.000000   0.000000    0\n";
    s += "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n";
    s += "!     a          b         c        alpha      beta       gamma      #Cell Info\n";
    s += Line("(6f11.6)", {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]});
    s += Line("(6f11.5)", {c.codes[0], c.codes[1], c.codes[2], c.codes[3], c.codes[4], c.codes[5]});
    s += "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4\n";
    s += "  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000\n";
    s += "     0.00     0.00     0.00     0.00     0.00     0.00\n";
    if (!limit.empty()) s += "! Limits for selected parameters :\n" + limit + "\n";
    s += "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n";
    s += Line("(2f11.3,i8)", {Thmin, Thmax, 1});
    return s;
}

bremtok_test::Process_Result Run_Brk2k(const fs::path& dir)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "job"}, o);
}

std::vector<double> Numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The observed profile of the profile file (the calculated one, for a calculated pattern): after
// its five header lines, its first npts values, eight to a line.
std::vector<double> Calculated_Profile(const fs::path& prf, int npts)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File(prf));
    std::vector<double> y;
    for (std::size_t l = 5; l < lines.size() && static_cast<int>(y.size()) < npts; ++l)
        for (double v : Numbers(lines[l])) y.push_back(v);
    y.resize(static_cast<std::size_t>(npts));
    return y;
}

// The two lines after the line that holds tag in a control file: values and codes.
std::pair<std::vector<double>, std::vector<double>> Block_After(const std::string& pcr, const std::string& tag)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(pcr);
    for (std::size_t l = 0; l + 2 < lines.size(); ++l)
        if (lines[l].find(tag) != std::string::npos) return {Numbers(lines[l + 1]), Numbers(lines[l + 2])};
    return {};
}

// The data file code.dat of the pattern calculated in dir: Poisson counts of its profile.
void Write_Counts(const Cell_Case& c, const fs::path& dir)
{
    const int npts = static_cast<int>(std::lround((Thmax - Thmin) / Step)) + 1;
    const std::vector<double> y = Calculated_Profile(dir / "job.prf", npts);
    unsigned seed = 0;
    for (const char ch : c.name) seed = 31u * seed + static_cast<unsigned char>(ch);
    std::mt19937 random(seed);
    std::string data = Line("(3f12.5,a)", {Thmin, Step, Thmax, "  counts"});
    for (double mean : y) {
        std::poisson_distribution<int> counts(mean);
        data += Line("(i9)", {counts(random)});
    }
    bremtok_test::Write_File(dir / "job.dat", data);
}

// The largest count of the calculated profile above the background.
double Highest_Peak(const fs::path& dir)
{
    const int npts = static_cast<int>(std::lround((Thmax - Thmin) / Step)) + 1;
    double top = 0.0;
    for (double v : Calculated_Profile(dir / "job.prf", npts)) top = std::max(top, v - Background);
    return top;
}

enum class Start { Near, Above, Below };

// Refines the case back from its start; cycles is the number of cycles the run took.
void Round_Trip(const Cell_Case& c, Start start_at, std::size_t& cycles)
{
    cycles = 0;
    const std::string name = c.name + (start_at == Start::Near ? "_from_near" : start_at == Start::Above ? "_from_above" : "_from_below");
    SCOPED_TRACE(name);
    const fs::path dir = bremtok_test::Fresh_Dir("cell_round_trip_" + std::to_string(getpid()), name);
    // A first calculation finds the scale of peaks of about 20,000 counts, the second is the truth.
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, 2, c.cell, 1.0e-3));
    const bremtok_test::Process_Result first = Run_Brk2k(dir);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const double top = Highest_Peak(dir);
    ASSERT_GT(top, 0.0);
    const double scale = std::stod(io::Format("(e13.6)", {1.0e-3 * 2.0e4 / top}));
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, 2, c.cell, scale));
    const bremtok_test::Process_Result calc = Run_Brk2k(dir);
    ASSERT_EQ(calc.status, 0) << calc.out << calc.err;
    Write_Counts(c, dir);

    // The free values moved off, the scale down by 5 %. Near: the lengths up by 0.03 %, the
    // angles by 0.02 degrees towards 90. Above and below: by about one peak width at the top of
    // the range (a FWHM of 0.14 degrees at 90 degrees 2theta), the lengths by 0.12 % and the
    // angles by 0.07 degrees, all up or all down.
    Six start = c.cell;
    for (std::size_t k = 0; k < 6; ++k) {
        if (c.codes[k] == 0.0) continue;
        if (start_at == Start::Near) start[k] += k < 3 ? 3e-4 * c.cell[k] : (c.cell[k] < 90.0 ? 0.02 : -0.02);
        else start[k] += (start_at == Start::Above ? 1.0 : -1.0) * (k < 3 ? 1.2e-3 * c.cell[k] : 0.07);
    }
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, 0, start, 0.95 * scale));
    const bremtok_test::Process_Result run = Run_Brk2k(dir);
    const std::string listing = bremtok_test::Read_File(dir / "job.out");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(run.out);
    ASSERT_GE(chi2.size(), 2u) << run.out;
    EXPECT_LT(chi2.size(), 30u) << "no convergence:\n" << run.out;
    cycles = chi2.size();
    EXPECT_NEAR(chi2.back(), 1.0, 0.15);

    const std::string pcr = bremtok_test::Read_File(dir / "job.pcr");
    const auto [cell, codes] = Block_After(pcr, "#Cell Info");
    const auto [scales, scale_codes] = Block_After(pcr, "!  Scale ");
    ASSERT_EQ(cell.size(), 6u) << pcr;
    ASSERT_EQ(codes.size(), 6u) << pcr;
    ASSERT_FALSE(scales.empty());
    ASSERT_FALSE(scale_codes.empty());
    const auto refined = bremtok_test::Final_Values(listing);
    auto expect_back = [&](double code, double value, double truth, const std::string& what) {
        const int k = static_cast<int>(std::abs(code) / 10.0);
        ASSERT_EQ(refined.count(k), 1u) << what << "\n" << listing;
        const auto [final_value, sigma] = refined.at(k);
        EXPECT_GT(sigma, 0.0) << what;
        EXPECT_NEAR(value, final_value, 1e-4 * std::abs(final_value)) << what << ": the file and the listing";
        EXPECT_LT(std::abs(final_value - truth), 3.0 * sigma)
            << what << ": " << final_value << " true " << truth << " sigma " << sigma;
    };
    // The intensity factors of the reflections are those of their starting angles, prepared
    // with the reflection list: from a start a peak width off, the scale comes back to 1 %.
    if (start_at == Start::Near) {
        expect_back(scale_codes[0], scales[0], scale, "scale");
    } else {
        EXPECT_NEAR(scales[0], scale, 0.01 * scale) << "scale";
    }
    const char* names[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
    for (std::size_t k = 0; k < 6; ++k) {
        if (codes[k] == 0.0) {
            EXPECT_EQ(static_cast<float>(cell[k]), static_cast<float>(c.cell[k])) << names[k] << " is fixed";
        } else {
            expect_back(codes[k], cell[k], c.cell[k], names[k]);
        }
        // A value tied to an earlier one stays equal to it and shares its code.
        for (std::size_t j = (k < 3 ? 0 : 3); j < k; ++j)
            if (c.cell[j] == c.cell[k] && codes[j] == codes[k]) {
                EXPECT_EQ(cell[k], cell[j]) << names[k] << " = " << names[j];
            }
    }
}

const std::vector<Atom> Rock_Salt = {{"Na", "NA", 0.0, 0.0, 0.0}, {"Cl", "CL", 0.5, 0.5, 0.5}};

const std::vector<Atom> Oxide = {{"Cu", "CU", 0.21, 0.33, 0.12}, {"O1", "O", 0.68, 0.14, 0.41}, {"O2", "O", 0.35, 0.77, 0.86}};

}  // namespace

// One case per crystal system and setting; where the system leaves a value free the user may
// fix it (beta, gamma, the rhombohedral alpha), or tie b to a by the code of a alone.
TEST(CellRoundTrip, EveryCrystalSystemComesBackInItsMetric)
{
    const std::vector<Cell_Case> cases = {
        {"triclinic", "P -1", {5.1, 6.2, 7.3, 82.0, 97.0, 104.0}, {21, 31, 41, 51, 61, 71}, Oxide},
        {"monoclinic_b", "P 1 21/c 1", {5.2, 6.1, 7.0, 90, 101.3, 90}, {21, 31, 41, 0, 51, 0}, Oxide},
        {"monoclinic_b_beta_fixed", "C 1 2/c 1", {4.684, 3.423, 5.129, 90, 99.48, 90}, {21, 31, 41, 0, 0, 0},
         {{"Cu", "CU", 0.25, 0.25, 0.0}, {"O", "O", 0.0, 0.4184, 0.25}}},
        {"monoclinic_c", "P 1 1 21/b", {5.2, 6.1, 7.0, 90, 90, 103.5}, {21, 31, 41, 0, 0, 51}, Oxide},
        {"monoclinic_c_gamma_fixed", "P 1 1 21/b", {5.2, 6.1, 7.0, 90, 90, 103.5}, {21, 31, 41, 0, 0, 0}, Oxide},
        {"orthorhombic", "P n m a", {8.48, 5.398, 6.958, 90, 90, 90}, {21, 31, 41, 0, 0, 0},
         {{"Pb", "PB", 0.188, 0.25, 0.167}, {"S", "S", 0.063, 0.25, 0.686}, {"O", "O", 0.085, 0.026, 0.806}}},
        {"tetragonal", "P 42/m n m", {4.594, 4.594, 2.959, 90, 90, 90}, {21, 0, 31, 0, 0, 0},
         {{"Ti", "TI", 0.0, 0.0, 0.0}, {"O", "O", 0.305, 0.305, 0.0}}},
        {"trigonal", "P 32 2 1", {4.913, 4.913, 5.405, 90, 90, 120}, {21, 21, 31, 0, 0, 0},
         {{"Si", "SI", 0.47, 0.0, 0.6667}, {"O", "O", 0.413, 0.267, 0.786}}},
        {"hexagonal", "P 63 m c", {3.2498, 3.2498, 5.2066, 90, 90, 120}, {1, 1, 0, 0, 0, 0},
         {{"Zn", "ZN", 1.0 / 3, 2.0 / 3, 0.0}, {"O", "O", 1.0 / 3, 2.0 / 3, 0.3819}}, true},
        {"rhombohedral_hexagonal_axes", "R -3 c", {4.759, 4.759, 12.991, 90, 90, 120}, {21, 21, 31, 0, 0, 0},
         {{"Al", "AL", 0.0, 0.0, 0.352}, {"O", "O", 0.306, 0.0, 0.25}}},
        {"rhombohedral_axes", "R -3 c:r", {5.128, 5.128, 5.128, 55.28, 55.28, 55.28}, {21, 21, 21, 31, 31, 31},
         {{"Al", "AL", 0.352, 0.352, 0.352}, {"O", "O", 0.556, -0.056, 0.25}}},
        {"rhombohedral_axes_alpha_fixed", "R -3 c:r", {5.128, 5.128, 5.128, 55.28, 55.28, 55.28}, {21, 0, 0, 0, 0, 0},
         {{"Al", "AL", 0.352, 0.352, 0.352}, {"O", "O", 0.556, -0.056, 0.25}}},
        // The codes of a and alpha alone: the symmetry ties b, c to a and beta, gamma to alpha.
        {"rhombohedral_axes_codes_of_a_and_alpha", "R -3 c:r", {5.128, 5.128, 5.128, 55.28, 55.28, 55.28},
         {21, 0, 0, 31, 0, 0}, {{"Al", "AL", 0.352, 0.352, 0.352}, {"O", "O", 0.556, -0.056, 0.25}}},
        {"rhombohedral_axes_automatic", "R -3 c:r", {5.128, 5.128, 5.128, 55.28, 55.28, 55.28}, {1, 0, 0, 1, 0, 0},
         {{"Al", "AL", 0.352, 0.352, 0.352}, {"O", "O", 0.556, -0.056, 0.25}}, true},
        {"cubic", "F m -3 m", {5.6402, 5.6402, 5.6402, 90, 90, 90}, {21, 0, 0, 0, 0, 0}, Rock_Salt},
    };
    for (const Cell_Case& c : cases) {
        std::size_t near = 0, above = 0, below = 0;
        Round_Trip(c, Start::Near, near);
        Round_Trip(c, Start::Above, above);
        Round_Trip(c, Start::Below, below);
        // The direction of the start decides no more than a few cycles.
        EXPECT_LE(std::max(above, below), std::min(above, below) + 4) << c.name << ": " << above << " cycles from above, "
                                                                        << below << " from below";
    }
}

// A limit on a cell length is in angstroms: a rock-salt cell refined from below towards 5.6402
// stops at 5.639, the listing says so, and the rewritten file keeps the limit line as given.
TEST(CellRoundTrip, ALimitOnTheCellHoldsInAngstroms)
{
    const Cell_Case c{"cubic_limited", "F m -3 m", {5.6402, 5.6402, 5.6402, 90, 90, 90}, {21, 0, 0, 0, 0, 0}, Rock_Salt};
    const fs::path dir = bremtok_test::Fresh_Dir("cell_round_trip_" + std::to_string(getpid()), c.name);
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, 2, c.cell, 2.0e-5));
    ASSERT_EQ(Run_Brk2k(dir).status, 0);
    Write_Counts(c, dir);
    const std::string limit = "   2      5.0000      5.6390      0.0000   0  Cell_A";
    const Six start{5.63, 5.63, 5.63, 90, 90, 90};
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, 0, start, 2.0e-5, limit));
    const bremtok_test::Process_Result run = Run_Brk2k(dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string listing = bremtok_test::Read_File(dir / "job.out");
    EXPECT_NE(listing.find("  -> Parameter no.:   2 Fixed to:     5.6390"), std::string::npos) << listing;
    const std::string pcr = bremtok_test::Read_File(dir / "job.pcr");
    EXPECT_FLOAT_EQ(static_cast<float>(Block_After(pcr, "#Cell Info").first.at(0)), 5.639f) << pcr;
    EXPECT_NE(pcr.find("\n   2      5.0000      5.6390      0.0000   0  Cell_A"), std::string::npos) << pcr;
}
