// The cell of every crystal system refined back by brk2k: a pattern calculated by brk2k itself
// (Job 2 for X-rays, Job 3 for neutrons) from a known cell, given Poisson counts, refined from the
// truth and from a cell moved off it. Every refined value comes back within three standard
// deviations, an angle the system or the user fixes stays exactly at its value and the lengths the
// system ties stay equal, in the rewritten file; and the refinement ends where the one started at
// the truth ends, whichever side it started from (the intensity factors follow the cell).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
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
    double eps = 0.2;  // the convergence test's Eps
};

constexpr double Thmin = 15.0, Step = 0.03, Thmax = 90.0, Background = 50.0;
// A calculated pattern takes no reflection beyond its range, a refined one those whose peaks
// reach into it: the calculation goes on past the data's end.
constexpr double Calculated_Thmax = 95.0;

std::string Line(const std::string& format, const std::vector<io::Out_Item>& items) { return io::Format(format, items) + "\n"; }

enum class Radiation { Xrays, Neutrons, Time_Of_Flight };

// The codes of a case as a refinement gives them: the cell's, then the first atom's B after them.
int Highest_Code(const Cell_Case& c)
{
    int refined = 1;
    for (int k = 0; k < 6; ++k)
        if (c.codes[static_cast<std::size_t>(k)] != 0.0) refined = std::max(refined, static_cast<int>(std::abs(c.codes[k]) / 10.0));
    return refined;
}
double B_Code(const Cell_Case& c) { return c.aut ? 1.0 : 10.0 * (Highest_Code(c) + 1) + 1.0; }

// The atom lines of a case, the first atom's B refined in a refinement.
std::string Atom_Lines(const Cell_Case& c, bool calculate)
{
    std::string s;
    for (const Atom& a : c.atoms) {
        std::string label = a.label, type = a.type;
        label.resize(7, ' ');
        type.resize(4, ' ');
        s += Line("(a,a,5f9.5,a)", {label, type, a.x, a.y, a.z, 0.5, 1.0, "   0   0   0    0"});
        const double code = &a == &c.atoms.front() && !calculate ? B_Code(c) : 0.0;
        s += Line("(a,f9.2,a)", {"                 0.00     0.00     0.00", code, "     0.00"});
    }
    return s;
}

constexpr const char* Phase_Heading =
    "!-------------------------------------------------------------------------------\n"
    "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"
    "!-------------------------------------------------------------------------------\n";

// The space group, the atoms and the profile block's heading of a case.
std::string Structure_Lines(const Cell_Case& c, bool calculate)
{
    return c.group + "                 <--Space group symbol\n" +
           "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n" + Atom_Lines(c, calculate) +
           "!-------> Profile Parameters for Pattern #  1\n";
}

// The cell of a case and its codes.
std::string Cell_Lines(const Cell_Case& c, const Six& cell)
{
    return "!     a          b         c        alpha      beta       gamma      #Cell Info\n" +
           Line("(6f11.6)", {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]}) +
           Line("(6f11.5)", {c.codes[0], c.codes[1], c.codes[2], c.codes[3], c.codes[4], c.codes[5]});
}

// The time-of-flight bank: 5000 to 18200 microseconds in steps of 4, d from 0.83 to 3.0 A; the
// calculation reaches beyond both ends.
constexpr double Tof_Min = 5000.0, Tof_Step = 4.0, Tof_Max = 18200.0;
constexpr double Calculated_Tof_Min = 3600.0, Calculated_Tof_Max = 19200.0;

// The control file of a case on a time-of-flight bank at 145 degrees: Job 3 calculates the
// pattern, Job 1 refines it as the constant-wavelength file does (back-to-back exponentials of
// a pseudo-Voigt, Npr 9, its shape at the calculation's values).
std::string Tof_Control_File(const Cell_Case& c, bool calculate, const Six& cell, double scale)
{
    std::string s = c.name + ", time-of-flight bank at 145 degrees\n";
    s += "NPATT      1       1 <- Flags for patterns (1:refined, 0: excluded)\nW_PAT   1.000\n";
    s += "!Nph Dum Ias Nre Cry Opt Aut\n" + Line("(a,i4)", {"   1   0   0   0   0   0", c.aut ? 1 : 0});
    s += "!Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int\n";
    s += Line("(i4,a)", {calculate ? 3 : 1, "   9   0   0   0   0   1   0   0   0   1   0   0   0  !-> Patt#: 1"});
    s += "!\n!File names of data(patterns) files\njob.dat\n!\n!Mat Pcr NLI Rpa Sym Sho\n   0   1   0   0   0   0\n";
    s += "!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana\n   0   0   1   0   0   0   1   0   0   0   0  !-> Patt#: 1\n!\n";
    s += "!  Bkpos        Wdt    Iabscor for Pattern#  1\n   12000.000   20.00     0\n";
    s += "!NCY  Eps  R_at  R_an  R_pr  R_gl\n" + Line("(a,f5.2,a)", {" 30 ", c.eps, "  1.00  1.00  1.00  1.00"});
    s += "!    TOF-min      <Step>       TOF-max  -> Patt#: 1\n";
    s += Line("(3f14.4)", {calculate ? Calculated_Tof_Min : Tof_Min, Tof_Step, calculate ? Calculated_Tof_Max : Tof_Max}) +
         "!\n!\n";
    s += Line("(i8,a)", {c.aut ? 0 : Highest_Code(c) + 1, "    !Number of refined parameters"}) + "!\n";
    s += "!    Zero    Code      Dtt1    Code      Dtt2    Code   2ThetaBank  -> Patt# 1\n";
    s += "     0.000    0.00  6000.000    0.00    -2.000    0.00   145.000    0.00   0\n";
    s += "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n";
    s += Line("(f12.3,a)", {Background, "       0.000       0.000       0.000       0.000       0.000"});
    s += "        0.00        0.00        0.00        0.00        0.00        0.00\n";
    s += Phase_Heading;
    s += c.name + "\n!\n!Nat Dis Ang Jbt Isy Str Furth        ATZ     Nvk More\n";
    s += Line("(i4,a)", {static_cast<int>(c.atoms.size()), "   0   0   0   0   0   0          0.0000   0   0"});
    s += "!Contributions (0/1) of this phase to the  1 patterns\n 1\n!Irf Npr Jtyp  Nsp_Ref Ph_Shift for Pattern#  1\n";
    s += "   0   9    1      0      0\n! Pr1    Pr2    Pr3   Brind.   Rmua   Rmub   Rmuc     for Pattern#  1\n";
    s += "  0.000  0.000  1.000  1.000  0.000  0.000  0.000\n!\n!\n";
    s += Structure_Lines(c, calculate);
    s += "!  Scale       Extinc      Bov      Str1     Str2     Str3    Strain-Model\n";
    s += Line("(e13.6,a)", {scale, "   0.0000   0.0000   0.0000   0.0000   0.0000       0"});
    s += Line("(f12.5,a)", {c.aut ? 1.0 : 11.0, "     0.00     0.00     0.00     0.00     0.00"});
    s += "!     Sig-2      Sig-1      Sig-0        Xt         Yt         Z1      Z0      Size-Model\n";
    s += "      1.000     20.000     10.000      0.000      0.000      0.000      0.000   0\n";
    s += "       0.00       0.00       0.00       0.00       0.00       0.00       0.00\n";
    s += "!    Gam-2     Gam-1     Gam-0     LStr       LSiz  \n     0.000     0.000     0.000     0.000     0.000\n";
    s += "      0.00      0.00      0.00      0.00      0.00\n" + Cell_Lines(c, cell);
    s += "!      Pref1      Pref2        alph0       beta0       alph1       beta1\n";
    s += "    0.000000    0.000000    0.000000    0.030000    0.600000    0.004000\n";
    s += "        0.00        0.00        0.00        0.00        0.00        0.00\n";
    s += "!Additional shape parameters\n   0.00000    0.00   0.00000    0.00            Shape: Shp1 CShp1 & Shp2 CShp2\n";
    s += "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n" + Line("(2f12.3,i8)", {Tof_Min, Tof_Max, 1});
    return s;
}

// The control file of a case: Job 2 (3) calculates the X-ray (neutron) pattern, Job 0 (1)
// refines the data file code.dat (free format) from the cell and scale given, and the first
// atom's B from 0.5 (the last parameter), as the scale and B move together.
std::string Control_File(const Cell_Case& c, bool calculate, const Six& cell, double scale, const std::string& limit = "",
                         Radiation radiation = Radiation::Xrays)
{
    if (radiation == Radiation::Time_Of_Flight) return Tof_Control_File(c, calculate, cell, scale);
    const bool neutrons = radiation == Radiation::Neutrons;
    const int job = (calculate ? 2 : 0) + (neutrons ? 1 : 0);
    std::string s = c.name + "\n";
    s += "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    // The weights follow the calculated counts (Iwg 1): those of the observed ones pull the fit down.
    s += Line("(i4,a,i4,a,i4)", {job, "   5   1   0   0   0   0   0   1   0   1   0   0", limit.empty() ? 0 : 1,
                                 "   0   0   0   0", c.aut ? 1 : 0});
    s += "!\n!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n";
    s += "   0   0   0   0   1   0   0   0   0   1   0   0   0   0   0   0   0\n!\n";
    s += "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1\n";
    // The X-ray job with the polarisation of a graphite monochromator.
    s += neutrons ? " 1.594000 1.594000  0.00000   60.000 10.0000  0.0000  0.0000    0.00    0.0000  0.0000\n!\n"
                  : " 1.540560 1.540560  0.00000   60.000 10.0000  0.8000  0.0000    0.00    0.0000  0.0000\n!\n";
    s += "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n";
    s += Line("(a,f5.2,a,3f11.4,a)", {" 30 ", c.eps, "  1.00  1.00  1.00  1.00", Thmin, Step,
                                      calculate ? Calculated_Thmax : Thmax, "   0.000   0.000"});
    s += "!\n!\n" + Line("(i7,a)", {c.aut ? 0 : Highest_Code(c) + 1, "    !Number of refined parameters"}) + "!\n";
    s += "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1\n";
    s += "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n";
    s += "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n";
    s += Line("(f10.3,a)", {Background, "     0.000     0.000     0.000     0.000     0.000"});
    s += "      0.00      0.00      0.00      0.00      0.00      0.00\n";
    s += Phase_Heading;
    s += c.name + "\n!\n!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n";
    s += Line("(i4,a)", {static_cast<int>(c.atoms.size()), "   0   0 0.0 0.0 1.0   0   0   0   0   0     0.000   0   5   0"});
    s += "!\n" + Structure_Lines(c, calculate);
    s += "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n";
    // Gaussian peaks: no tails that the window cuts or that reflections beyond the range bring in.
    s += Line("(e13.6,a)", {scale, "   0.00000   0.00000   0.00000   0.00000   0.00000       0"});
    s += Line("(f13.5,a)", {c.aut ? 1.0 : 11.0, "     0.000     0.000     0.000     0.000     0.000"});
    s += "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n";
    s += "   0.020000  -0.010000   0.010000   0.000000   0.000000   0.000000   0.000000    0\n";
    s += "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n" + Cell_Lines(c, cell);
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

// The points of the data: min, step, max.
struct Grid {
    double min, step, max;
    int Points() const { return static_cast<int>(std::lround((max - min) / step)) + 1; }
};

Grid Grid_Of(Radiation radiation)
{
    return radiation == Radiation::Time_Of_Flight ? Grid{Tof_Min, Tof_Step, Tof_Max} : Grid{Thmin, Step, Thmax};
}

// The points of the calculation: the data's from its first.
int Calculated_Offset(Radiation radiation)
{
    return radiation == Radiation::Time_Of_Flight ? static_cast<int>(std::lround((Tof_Min - Calculated_Tof_Min) / Tof_Step)) : 0;
}

// The observed profile of the profile file (the calculated one, for a calculated pattern), its
// values from the skip-th on, npts of them: of a one-pattern file after its five header lines,
// eight to a line; of a time-of-flight file the second column of the table under its heading.
std::vector<double> Calculated_Profile(const fs::path& prf, int skip, int npts)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File(prf));
    std::vector<double> y;
    std::size_t table = 0;
    while (table < lines.size() && lines[table].find("\tYobs\tYcal") == std::string::npos) ++table;
    if (table < lines.size()) {
        for (std::size_t l = table + 1; l < lines.size() && static_cast<int>(y.size()) < skip + npts; ++l)
            if (const std::vector<double> v = Numbers(lines[l]); v.size() >= 2) y.push_back(v[1]);
    } else {
        for (std::size_t l = 5; l < lines.size() && static_cast<int>(y.size()) < skip + npts; ++l)
            for (double v : Numbers(lines[l])) y.push_back(v);
    }
    y.resize(static_cast<std::size_t>(skip + npts));
    return {y.begin() + skip, y.end()};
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
void Write_Counts(const Cell_Case& c, Radiation radiation, const fs::path& dir)
{
    const Grid grid = Grid_Of(radiation);
    const std::vector<double> y = Calculated_Profile(dir / "job.prf", Calculated_Offset(radiation), grid.Points());
    unsigned seed = 0;
    for (const char ch : c.name) seed = 31u * seed + static_cast<unsigned char>(ch);
    std::mt19937 random(seed);
    std::string data = Line("(3f12.5,a)", {grid.min, grid.step, grid.max, "  counts"});
    for (double mean : y) {
        std::poisson_distribution<int> counts(mean);
        data += Line("(i9)", {counts(random)});
    }
    bremtok_test::Write_File(dir / "job.dat", data);
}

// The largest count of the calculated profile above the background.
double Highest_Peak(Radiation radiation, const fs::path& dir)
{
    double top = 0.0;
    for (double v : Calculated_Profile(dir / "job.prf", Calculated_Offset(radiation), Grid_Of(radiation).Points()))
        top = std::max(top, v - Background);
    return top;
}

enum class Start { Truth, Above, Below, Far_Above, Far_Below };

const char* Start_Name(Start s)
{
    switch (s) {
        case Start::Truth: return "truth";
        case Start::Above: return "above";
        case Start::Below: return "below";
        case Start::Far_Above: return "far above";
        case Start::Far_Below: return "far below";
    }
    return "";
}

// The pattern of a case calculated in dir with its highest peak of about peak counts (20,000
// unless given), and its Poisson counts in job.dat; returns the scale of the calculation (0
// when it failed).
double Calculate_Counts(const Cell_Case& c, Radiation radiation, const fs::path& dir, double peak = 2.0e4)
{
    // A first calculation finds the scale, the second is the truth (the profile file's counts
    // stop short of a million).
    const double first_scale = 1.0e-3 * 2.0e4 / peak;
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, true, c.cell, first_scale, "", radiation));
    const bremtok_test::Process_Result first = Run_Brk2k(dir);
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    const double top = Highest_Peak(radiation, dir);
    EXPECT_GT(top, 0.0);
    if (first.status != 0 || !(top > 0.0)) return 0.0;
    const double scale = std::stod(io::Format("(e13.6)", {first_scale * peak / top}));
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, true, c.cell, scale, "", radiation));
    const bremtok_test::Process_Result calc = Run_Brk2k(dir);
    EXPECT_EQ(calc.status, 0) << calc.out << calc.err;
    if (calc.status != 0) return 0.0;
    Write_Counts(c, radiation, dir);
    return scale;
}

struct Refinement {
    std::size_t cycles = 0;
    std::map<int, std::pair<double, double>> refined;  // value and sigma by parameter number
    int scale = 0;                                      // the scale's parameter number
};

// Refines the counts of dir (calculated with scale) back from a start.
Refinement Round_Trip(const Cell_Case& c, Radiation radiation, const fs::path& dir, double scale, Start start_at)
{
    Refinement r;
    SCOPED_TRACE(c.name + " from " + Start_Name(start_at));
    // The scale down by 5 %, the free cell values moved off, all up or all down: above and below
    // by about one peak width at the top of the range (a FWHM of 0.14 degrees at 90 degrees
    // 2theta), the lengths by 0.12 % and the angles by 0.07 degrees; far above and below the
    // lengths by 0.3 %.
    Six start = c.cell;
    const double sign = start_at == Start::Above || start_at == Start::Far_Above ? 1.0 : -1.0;
    const double length = start_at == Start::Far_Above || start_at == Start::Far_Below ? 3e-3 : 1.2e-3;
    for (std::size_t k = 0; k < 6; ++k)
        if (c.codes[k] != 0.0 && start_at != Start::Truth) start[k] += sign * (k < 3 ? length * c.cell[k] : 0.07);
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, false, start, 0.95 * scale, "", radiation));
    const bremtok_test::Process_Result run = Run_Brk2k(dir);
    const std::string listing = bremtok_test::Read_File(dir / "job.out");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(run.out);
    EXPECT_GE(chi2.size(), 2u) << run.out;
    if (run.status != 0 || chi2.size() < 2) return r;
    EXPECT_LT(chi2.size(), 30u) << "no convergence:\n" << run.out;
    EXPECT_TRUE(run.out.find("Convergence reached at this CYCLE") != std::string::npos) << run.out;
    r.cycles = chi2.size();
    EXPECT_NEAR(chi2.back(), 1.0, 0.15);

    const std::string pcr = bremtok_test::Read_File(dir / "job.pcr");
    const auto [cell, codes] = Block_After(pcr, "#Cell Info");
    const auto [scales, scale_codes] = Block_After(pcr, "!  Scale ");
    EXPECT_EQ(cell.size(), 6u) << pcr;
    EXPECT_EQ(codes.size(), 6u) << pcr;
    EXPECT_FALSE(scales.empty());
    EXPECT_FALSE(scale_codes.empty());
    if (cell.size() != 6 || codes.size() != 6 || scales.empty() || scale_codes.empty()) return r;
    r.refined = bremtok_test::Final_Values(listing);
    r.scale = static_cast<int>(std::abs(scale_codes[0]) / 10.0);
    auto expect_back = [&](double code, double value, double truth, const std::string& what) {
        const int k = static_cast<int>(std::abs(code) / 10.0);
        ASSERT_EQ(r.refined.count(k), 1u) << what << "\n" << listing;
        const auto [final_value, sigma] = r.refined.at(k);
        EXPECT_GT(sigma, 0.0) << what;
        EXPECT_NEAR(value, final_value, 1e-4 * std::abs(final_value)) << what << ": the file and the listing";
        EXPECT_LT(std::abs(final_value - truth), 3.0 * sigma)
            << what << ": " << final_value << " true " << truth << " sigma " << sigma;
    };
    expect_back(scale_codes[0], scales[0], scale, "scale");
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
    return r;
}

// Every start of a case on the same counts ends where the start at the truth ends: each value
// within 0.3 of its deviation, the scale also within 0.05 %.
void Expect_Same_End(const Cell_Case& c, const Refinement& truth, const Refinement& other, Start start_at)
{
    SCOPED_TRACE(c.name + " from " + Start_Name(start_at) + " against the start at the truth");
    ASSERT_FALSE(truth.refined.empty());
    ASSERT_EQ(other.refined.size(), truth.refined.size());
    for (const auto& [k, value] : truth.refined) {
        ASSERT_EQ(other.refined.count(k), 1u) << k;
        const auto [t, st] = value;
        const auto [o, so] = other.refined.at(k);
        EXPECT_LT(std::abs(o - t), 0.3 * std::max(st, so)) << "parameter " << k << ": " << o << " and " << t << " sigma " << st;
        if (k == truth.scale) {
            EXPECT_LT(std::abs(o - t), 5e-4 * std::abs(t)) << "the scale: " << o << " and " << t;
        }
    }
}

const std::vector<Atom> Rock_Salt = {{"Na", "NA", 0.0, 0.0, 0.0}, {"Cl", "CL", 0.5, 0.5, 0.5}};

const std::vector<Atom> Oxide = {{"Cu", "CU", 0.21, 0.33, 0.12}, {"O1", "O", 0.68, 0.14, 0.41}, {"O2", "O", 0.35, 0.77, 0.86}};

// One case per crystal system and setting; where the system leaves a value free the user may
// fix it (beta, gamma, the rhombohedral alpha), or tie b to a by the code of a alone.
const std::vector<Cell_Case>& Every_Crystal_System()
{
    static const std::vector<Cell_Case> cases = {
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
    return cases;
}

const char* Radiation_Name(Radiation radiation)
{
    return radiation == Radiation::Xrays ? "xrays" : radiation == Radiation::Neutrons ? "neutrons" : "time_of_flight";
}

}  // namespace

// A case of a crystal system calculated once and refined from each start.
class CellRoundTripOf : public ::testing::TestWithParam<std::tuple<Radiation, std::size_t>> {};

TEST_P(CellRoundTripOf, EveryStartEndsAtTheRefinementFromTheTruth)
{
    const auto [radiation, index] = GetParam();
    const Cell_Case& c = Every_Crystal_System().at(index);
    const fs::path dir = bremtok_test::Fresh_Dir("cell_round_trip_" + std::to_string(getpid()),
                                                 c.name + "_" + Radiation_Name(radiation));
    const double scale = Calculate_Counts(c, radiation, dir);
    ASSERT_GT(scale, 0.0);
    const Refinement truth = Round_Trip(c, radiation, dir, scale, Start::Truth);
    std::map<Start, std::size_t> cycles;
    for (const Start start : {Start::Above, Start::Below, Start::Far_Above, Start::Far_Below}) {
        const Refinement r = Round_Trip(c, radiation, dir, scale, start);
        Expect_Same_End(c, truth, r, start);
        cycles[start] = r.cycles;
    }
    // The direction of the start decides no more than a few cycles.
    const std::size_t above = cycles[Start::Above], below = cycles[Start::Below];
    EXPECT_LE(std::max(above, below), std::min(above, below) + 4) << above << " cycles from above, " << below << " from below";
}

INSTANTIATE_TEST_SUITE_P(EveryCrystalSystem, CellRoundTripOf,
                         ::testing::Combine(::testing::Values(Radiation::Xrays, Radiation::Neutrons, Radiation::Time_Of_Flight),
                                            ::testing::Range<std::size_t>(0, Every_Crystal_System().size())),
                         [](const ::testing::TestParamInfo<CellRoundTripOf::ParamType>& info) {
                             return Every_Crystal_System().at(std::get<1>(info.param)).name + "_" +
                                    Radiation_Name(std::get<0>(info.param));
                         });

// A limit on a cell length is in angstroms: a rock-salt cell refined from below towards 5.6402
// stops at 5.639, the listing says so, and the rewritten file keeps the limit line as given.
TEST(CellRoundTrip, ALimitOnTheCellHoldsInAngstroms)
{
    const Cell_Case c{"cubic_limited", "F m -3 m", {5.6402, 5.6402, 5.6402, 90, 90, 90}, {21, 0, 0, 0, 0, 0}, Rock_Salt};
    const fs::path dir = bremtok_test::Fresh_Dir("cell_round_trip_" + std::to_string(getpid()), c.name);
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, true, c.cell, 2.0e-5));
    ASSERT_EQ(Run_Brk2k(dir).status, 0);
    Write_Counts(c, Radiation::Xrays, dir);
    const std::string limit = "   2      5.0000      5.6390      0.0000   0  Cell_A";
    const Six start{5.63, 5.63, 5.63, 90, 90, 90};
    bremtok_test::Write_File(dir / "job.pcr", Control_File(c, false, start, 2.0e-5, limit));
    const bremtok_test::Process_Result run = Run_Brk2k(dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string listing = bremtok_test::Read_File(dir / "job.out");
    EXPECT_NE(listing.find("  -> Parameter no.:   2 Fixed to:     5.6390"), std::string::npos) << listing;
    const std::string pcr = bremtok_test::Read_File(dir / "job.pcr");
    EXPECT_FLOAT_EQ(static_cast<float>(Block_After(pcr, "#Cell Info").first.at(0)), 5.639f) << pcr;
    EXPECT_NE(pcr.find("\n   2      5.0000      5.6390      0.0000   0  Cell_A"), std::string::npos) << pcr;
}

// Peaks of 800,000 counts: the deviation of a is four units of the last place of a
// single-precision length, the shift Eps 0.05 asks for below half of one. The refinement from
// the truth converges and says so, and those from above and below end where it ends.
TEST(CellRoundTrip, StrongPeaksConvergeAndSaySo)
{
    const Cell_Case c{"bi2te3", "R -3 m", {4.386, 4.386, 30.497, 90, 90, 120}, {21, 21, 31, 0, 0, 0},
                      {{"Bi", "BI", 0.0, 0.0, 0.4001}, {"Te1", "TE", 0.0, 0.0, 0.0}, {"Te2", "TE", 0.0, 0.0, 0.7906}},
                      false, 0.05};
    const fs::path dir = bremtok_test::Fresh_Dir("cell_round_trip_" + std::to_string(getpid()), c.name);
    const double scale = Calculate_Counts(c, Radiation::Xrays, dir, 8.0e5);
    ASSERT_GT(scale, 0.0);
    const Refinement truth = Round_Trip(c, Radiation::Xrays, dir, scale, Start::Truth);
    for (const Start start : {Start::Above, Start::Below}) Expect_Same_End(c, truth, Round_Trip(c, Radiation::Xrays, dir, scale, start), start);
}
