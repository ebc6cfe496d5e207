// brk2k on single-crystal integrated intensities, run as a process: the shared thpp data refined
// from its isotropic model with factors that the observed-versus-calculated rows give again, and a
// calculation-only job whose .int file is read back and refined back to the model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"

using bremtok_test::Edited;
using bremtok_test::Fixture_Path;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

fs::path Fresh_Dir(const std::string& name) { return bremtok_test::Fresh_Dir("brk2k_integrated", name); }

Process_Result Run_Brk2k(const fs::path& dir, const std::string& code)
{
    Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return Run_Process({BREMTOK_BRK2K, code}, o);
}

// The last value printed after `label` in a listing.
double Last_Value(const std::string& text, const std::string& label)
{
    const std::size_t at = text.rfind(label);
    EXPECT_NE(at, std::string::npos) << label;
    return at == std::string::npos ? NAN : std::stod(text.substr(at + label.size(), 40));
}

// The final value and sigma of refined parameter `name` in the .out listing.
std::pair<double, double> Refined(const std::string& out, const std::string& name)
{
    const std::regex re("Parameter number +[0-9]+ : +" + name + " +([-0-9.E+]+) *\\( \\+/- +([-0-9.E+]+) \\)");
    std::pair<double, double> v{NAN, NAN};
    for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it)
        v = {std::stod((*it)[1]), std::stod((*it)[2])};
    return v;
}

// The rows of a .prf file after its two header lines: s, Fo, Gcal, sigma, D.
struct Prf_Line {
    double s, fo, g, sigma, d;
    std::string text;
};
std::vector<Prf_Line> Prf_Rows(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<Prf_Line> rows;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        Prf_Line r{};
        r.text = line;
        if (w >> r.s >> r.fo >> r.g >> r.sigma >> r.d) rows.push_back(r);
        else ADD_FAILURE() << line;
    }
    return rows;
}

// The ratio g = FM/FN of Fe3+ on the origin with moment weight W0 (b and the <j0> fit as
// scripts/make_flipping_fixture.py takes them from periodictable) and the flipping ratio for
// polarisation 0.95 at q2.
double Fe3_Gamma(int h, int k, int l, double w0)
{
    const double s2 = (h * h + k * k + l * l) / (4 * 2.87 * 2.87);
    const double j0 = 0.3972 * std::exp(-13.2442 * s2) + 0.6295 * std::exp(-4.9034 * s2) -
                      0.0314 * std::exp(-0.3496 * s2) + 0.0044;
    return 0.269542 * w0 * j0 / 0.945;
}
double Fe3_Ratio(int h, int k, int l, double w0, double q2)
{
    const double g = Fe3_Gamma(h, k, l, w0), P = 0.95;
    return (1 + 2 * P * q2 * g + q2 * g * g) / (1 - 2 * P * q2 * g + q2 * g * g);
}

// The g11.4 value closing the line that starts with `label` (the last such line of the text);
// the field must be the line's last 11 characters.
double Block_Value(const std::string& text, const std::string& label)
{
    const std::size_t at = text.rfind("\n" + label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos) return NAN;
    const std::size_t from = at + 1 + label.size(), end = text.find('\n', from);
    const std::string field = text.substr(from, end - from);
    EXPECT_EQ(field.size(), 11u) << label << "[" << field << "]";
    return std::stod(field);
}

}  // namespace

// The factors of the summary are those of the counted observations of the .prf list (Fo, the
// calculated group G, sigma), summed apart in double: RF2, RF2w with weights 1/sigma^2, RF on
// square roots and chi2 over N - P with the 17 parameters of the model.
TEST(Brk2kIntegrated, ThppRefinesAndItsFactorsFollowFromItsRows)
{
    const fs::path dir = Fresh_Dir("thpp");
    fs::copy_file(Fixture_Path("thpp.pcr"), dir / "thpp.pcr");
    fs::copy_file(Fixture_Path("thpp.int"), dir / "thpp1.int");
    const Process_Result r = Run_Brk2k(dir, "thpp");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" => END"), std::string::npos);
    const std::string sum = Read_File((dir / "thpp.sum").string());
    const std::string out = Read_File((dir / "thpp.out").string());
    EXPECT_EQ(out.find("not available"), std::string::npos);
    std::istringstream prf(Read_File((dir / "thpp.prf").string()));
    std::string line;
    std::getline(prf, line);
    std::getline(prf, line);
    EXPECT_NE(line.find("Sinthet/lamb"), std::string::npos);
    double si = 0, sfo = 0, sf = 0, sqfo = 0, sw = 0, swo = 0, last_s = 0;
    int n = 0;
    while (std::getline(prf, line)) {
        std::istringstream w(line);
        double s, fo, g, sg, d;
        ASSERT_TRUE(w >> s >> fo >> g >> sg >> d) << line;
        EXPECT_GE(s, last_s) << "rows by sin(theta)/lambda";
        last_s = s;
        si += std::fabs(fo - g);
        sfo += fo;
        sf += std::fabs(std::sqrt(fo) - std::sqrt(std::fabs(g)));
        sqfo += std::sqrt(fo);
        sw += (fo - g) * (fo - g) / (sg * sg);
        swo += fo * fo / (sg * sg);
        ++n;
    }
    // Every non-absent reflection with Fo >= 0 is counted (RMub 0).
    EXPECT_GT(n, 10000);
    const double rf2 = 100 * si / sfo, rf = 100 * sf / sqfo, rf2w = 100 * std::sqrt(sw / swo), chi2 = sw / (n - 17);
    EXPECT_NEAR(Last_Value(sum, " =>    RF2 -factor : "), rf2, 6e-3 * rf2);
    EXPECT_NEAR(Last_Value(sum, " =>    RF  -factor : "), rf, 6e-3 * rf);
    EXPECT_NEAR(Last_Value(sum, " =>    RF2w-factor : "), rf2w, 6e-3 * rf2w);
    EXPECT_NEAR(Last_Value(sum, " =>    Chi2(Intens): "), chi2, 6e-3 * chi2);
    // The isotropic model without hydrogen atoms: RF2 as cctbx finds it for the starting model
    // with a least-squares scale (23.1 %), a little lower once refined.
    EXPECT_GT(rf2, 15.0);
    EXPECT_LT(rf2, 24.0);
    EXPECT_NE(Read_File((dir / "thpp_bad_refl.hkl").string()).find("LIST OF REFLECTIONS WITH DELTA/SIGMA"),
              std::string::npos);
}

// A calculation-only job (Cry 4) writes the calculated intensities of the model as a new .int
// file; refined from a changed scale, extinction and Biso, the same model comes back.
TEST(Brk2kIntegrated, CalculatedIntFileIsRefinedBackToTheModel)
{
    const fs::path dir = Fresh_Dir("cry4");
    const std::string model = Read_File(Fixture_Path("thpp.pcr"));
    Write_File((dir / "thpp.pcr").string(),
               Edited(model, {{"   0   0   1   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   0",
                               "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   4   0   0   0   0"},
                              {"      0.0000   0.000000     0.0000", "      2.0000   0.000000    40.0000"}}) +
                   "!  Lambda  itypd ipow Polarp Polarm UB\n  0.7107  0  0  0.0  0.0  0\n");
    Process_Result r = Run_Brk2k(dir, "thpp");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" Simulation of single crystal intensities"), std::string::npos);
    const std::string calculated = Read_File((dir / "thpp.int").string());
    EXPECT_NE(calculated.find("(3i4,2f13.4,i3,4f8.4)"), std::string::npos);
    std::istringstream lines(calculated);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line))
        if (line.size() > 40 && line[0] != '!' && line.find('(') == std::string::npos) ++rows;
    EXPECT_GT(rows, 500) << "every generated reflection is written";

    fs::rename(dir / "thpp.int", dir / "thpp1.int");
    Write_File((dir / "thpp.pcr").string(),
               Edited(model, {{"F1     F      0.16726  0.42638 -0.23772  2.22237", "F1     F      0.16726  0.42638 -0.23772  3.00000"},
                              {"  0.50000E+01   0.00000", "  0.40000E+01   0.00000"},
                              {"   0.01000   0.00000", "   0.02000   0.00000"},
                              {"  8  0.05", " 40  0.01"}}));
    r = Run_Brk2k(dir, "thpp");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string out = Read_File((dir / "thpp.out").string());
    for (const auto& [name, want] : std::vector<std::pair<std::string, double>>{
             {"Scale1", 5.0}, {"Ext1", 0.01}, {"Biso_F1", 2.22237}, {"Biso_N8", 1.67125}}) {
        const auto [v, s] = Refined(out, name);
        EXPECT_NEAR(v, want, 3 * s + 1e-6 * std::fabs(want)) << name << " sigma " << s;
    }
}

// The anomalous dispersion of a single-crystal X-ray job is that of the wavelength its data are
// measured at (the job's own line or its .int file), not of the pattern's default Cu Lambda1 nor
// of the nearest tube line: the f' and f'' that the listing gives for each species against
// cctbx's Sasaki tables (scripts/make_dispersion_fixture.py), within what the curves allow
// (0.002 electron and 2 %), and the line after each naming the wavelength and the table.
TEST(Brk2kIntegrated, DispersionFollowsTheWavelengthOfTheIntegratedData)
{
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> sasaki;
    for (const auto& w : bremtok_test::Fixture_Words("dispersion_sasaki.txt", 16))
        sasaki[{w[0], w[1]}] = {std::stod(w[2]), std::stod(w[3])};
    struct Case {
        std::string name, lambda;
        bool calculated;  // Cry 4 with the wavelength on the job's line; else read from the .int file
    };
    const std::string model = Edited(Read_File(Fixture_Path("thpp.pcr")), {{"F2     F  ", "F2     FE "}});
    const std::string cry4 = "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   4   0   0   0   0";
    for (const Case& c : {Case{"disp_mo", "0.7107", true}, Case{"disp_ag", "0.5609", true},
                          Case{"disp_ag_int", "0.5609", false}, Case{"disp_095", "0.9500", true},
                          Case{"disp_13_int", "1.3000", false}}) {
        const fs::path dir = Fresh_Dir(c.name);
        if (c.calculated) {
            Write_File((dir / "thpp.pcr").string(),
                       Edited(model, {{"   0   0   1   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   0", cry4},
                                      {"      0.0000   0.000000     0.0000", "      2.0000   0.000000    40.0000"}}) +
                           "!  Lambda  itypd ipow Polarp Polarm UB\n  " + c.lambda + "  0  0  0.0  0.0  0\n");
        } else {
            Write_File((dir / "thpp.pcr").string(), Edited(model, {{"  8  0.05", "  1  0.05"}}));
            Write_File((dir / "thpp1.int").string(),
                       Edited(Read_File(Fixture_Path("thpp.int")), {{"\n  0.71073  0  0", "\n  " + c.lambda + "  0  0"}}));
        }
        const Process_Result r = Run_Brk2k(dir, "thpp");
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.out;
        std::istringstream out(Read_File((dir / "thpp.out").string()));
        std::string line;
        while (std::getline(out, line) && line.find(" => X-ray scattering coeff.") == std::string::npos) {}
        std::getline(out, line);
        int species = 0;
        while (std::getline(out, line)) {
            const std::vector<std::string> w = bremtok_test::Words(line);
            if (w.size() != 14) break;
            const auto it = sasaki.find({c.lambda, w[0]});
            ASSERT_NE(it, sasaki.end()) << c.name << " " << line;
            const auto [fp, fpp] = it->second;
            // The listing's four decimals on top of what the curves allow.
            EXPECT_NEAR(std::stod(w[12]), fp, 0.00205 + 0.02 * std::fabs(fp)) << c.name << " " << w[0] << " f'";
            EXPECT_NEAR(std::stod(w[13]), fpp, 0.00205 + 0.02 * std::fabs(fpp)) << c.name << " " << w[0] << " f''";
            std::getline(out, line);
            EXPECT_EQ(line, "    Dfp, Dfpp of " + (w[0] + "    ").substr(0, 4) + " at lambda = " + c.lambda +
                                "0 A: Sasaki (1989), Cromer-Liberman")
                << c.name;
            ++species;
        }
        EXPECT_EQ(species, 4) << c.name;
    }
}

// Polonium has no tabulated coherent length (none in Neutron News 1992 nor in periodictable): a
// neutron job with a Po atom stops, naming it and the way to give its length, and runs once the
// control file gives it on a scattering-factor line (Nsc 1), which the listing shows.
TEST(Brk2kIntegrated, NeutronAtomWithoutTabulatedLengthStopsUntilItsLengthIsGiven)
{
    const std::string model =
        Edited(Read_File(Fixture_Path("thpp.pcr")), {{"F2     F  ", "F2     PO "},
                                                      {"      0.0000   0.000000     0.0000   0.000   0.000\n",
                                                       "      2.0000   0.000000    40.0000   0.000   0.000\n"}}) +
        "!  Lambda  itypd ipow Polarp Polarm UB\n  1.2000  0  0  0.0  0.0  0\n";
    const std::string flags = "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   0";
    for (const bool given : {false, true}) {
        const fs::path dir = Fresh_Dir(given ? "po_given" : "po_missing");
        Write_File((dir / "thpp.pcr").string(),
                   Edited(model, {{flags, given ? "   1   0   1   0   0   1   0   0   0   0   0   0   0   0   4   0   0   0   0"
                                                : "   1   0   1   0   0   0   0   0   0   0   0   0   0   0   4   0   0   0   0"},
                                  {"    40.0000   0.000   0.000\n",
                                   given ? "    40.0000   0.000   0.000\nPO     0.5000  0.0000  0\n"
                                         : "    40.0000   0.000   0.000\n"}}));
        const Process_Result r = Run_Brk2k(dir, "thpp");
        const std::string out = Read_File((dir / "thpp.out").string());
        if (!given) {
            EXPECT_NE(r.status, 0);
            for (const char* line : {" => No neutron scattering length is tabulated for * PO *",
                                     " => Give it on a scattering-factor line of the pattern (Nsc >= 1): PO  "
                                     "b(1e-12 cm)  0.0  0"}) {
                EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
                EXPECT_NE(out.find(line), std::string::npos);
            }
        } else {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(out.find("    For PO     0.500000  0.000000"), std::string::npos);
            EXPECT_EQ(out.find("No neutron scattering length"), std::string::npos);
        }
    }
}

// A Laue job of rock salt (scripts/make_laue_fixture.py): 35 unique reflections between the
// pattern's sin(theta)/lambda limits as cctbx's build_set counts them, every observation but the
// forbidden 1 0 0 assigned, F^2 of the listing equal to cctbx's direct summation, and the model
// refined back from a changed scale and Biso.
TEST(Brk2kIntegrated, LaueRockSaltRefinesBackWithCctbxStructureFactors)
{
    const fs::path dir = Fresh_Dir("laue");
    fs::copy_file(Fixture_Path("nacl_laue.pcr"), dir / "laue.pcr");
    fs::copy_file(Fixture_Path("nacl_laue.hkl"), dir / "nacl_laue.hkl");
    const Process_Result r = Run_Brk2k(dir, "laue");
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::array<int, 3>, double> f2;
    int unique = 0;
    for (const auto& text : bremtok_test::Fixture_Lines("nacl_laue_f2.txt")) {
        const auto w = bremtok_test::Words(text);
        if (w[0] == "unique") unique = std::stoi(w[1]);
        else f2[{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])}] = std::stod(w[3]);
    }
    ASSERT_EQ(unique, 35);
    EXPECT_NE(r.out.find(" => Unasigned    reflections:     1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" => Asigned      reflections:    37"), std::string::npos);
    EXPECT_NE(r.out.find(" => Non measured reflections:    -2"), std::string::npos) << "37 assigned of 35 unique";
    const std::string out = Read_File((dir / "laue.out").string());
    const auto [scale, s_scale] = Refined(out, "Scale1");
    EXPECT_NEAR(scale, 0.5, 3 * s_scale);
    EXPECT_NEAR(Refined(out, "Biso_Na").first, 1.2, 3 * Refined(out, "Biso_Na").second);
    EXPECT_NEAR(Refined(out, "Biso_Cl").first, 0.9, 3 * Refined(out, "Biso_Cl").second);
    // The listing's lines: h k l ivk cod Iobs Ical Ical(mag) Dif/sig Corr s lambda; F2 = Ical/(scale Corr),
    // the equivalents (k h -l) of the data mapped back through the cubic group by their sorted |h|.
    const std::size_t head = out.rfind(" => Ical= scale*Corr*F2=scale*Lp*Flux*Abs*Eff*Ext*F2");
    ASSERT_NE(head, std::string::npos);
    std::istringstream lines(out.substr(head));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    int checked = 0;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        int h, k, l, ivk, cod;
        double iobs, ical, imag, d, corr;
        if (!(w >> h >> k >> l >> ivk >> cod >> iobs >> ical >> imag >> d >> corr)) break;
        if (cod == 0) continue;
        std::array<int, 3> key{std::abs(h), std::abs(k), std::abs(l)};
        std::sort(key.begin(), key.end());
        bool found = false;
        for (const auto& [hkl, v] : f2) {
            std::array<int, 3> u{std::abs(hkl[0]), std::abs(hkl[1]), std::abs(hkl[2])};
            std::sort(u.begin(), u.end());
            if (u != key) continue;
            EXPECT_NEAR(ical / (scale * corr), v, 2e-3 * v) << h << " " << k << " " << l;
            found = true;
        }
        EXPECT_TRUE(found) << line;
        ++checked;
    }
    EXPECT_EQ(checked, 36);
    const std::string corrections = Read_File((dir / "correction_file.inf").string());
    EXPECT_EQ(corrections.rfind("   h   k   l      Lambda        Flux   Absorption   Efficiency   Extinction", 0), 0u);
}

// Flipping ratios of a one-atom ferromagnet (scripts/make_flipping_fixture.py: the closed form
// of Fe3+ on the origin with periodictable's b and <j0>, one sigma of seeded noise): the moment
// weight W0 is refined back from 1.5 to 2.2 within 3 sigma, and the flipping-ratio factors are
// those of data that the model fits to their noise.
TEST(Brk2kIntegrated, FlippingRatiosOfAFerromagnetRefineTheMoment)
{
    const fs::path dir = Fresh_Dir("flipping");
    fs::copy_file(Fixture_Path("fe_flipping.pcr"), dir / "fe.pcr");
    fs::copy_file(Fixture_Path("fe_flipping.int"), dir / "fe1.int");
    const Process_Result r = Run_Brk2k(dir, "fe");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" => END"), std::string::npos);
    const std::string out = Read_File((dir / "fe.out").string());
    EXPECT_EQ(out.find("not available"), std::string::npos);
    EXPECT_NE(out.find(" => Initial magnetic form-factor for atom: Fe3"), std::string::npos);
    const auto [w0, s] = Refined(out, "FF1_Fe3");
    EXPECT_GT(s, 0.0);
    EXPECT_NEAR(w0, 2.2, 3 * s) << "sigma " << s;
    // chi2 over N - P from the Dif/sigma column of the observed-versus-calculated rows.
    std::istringstream prf(Read_File((dir / "fe.prf").string()));
    std::string line;
    std::getline(prf, line);
    std::getline(prf, line);
    double sum = 0;
    int n = 0;
    while (std::getline(prf, line)) {
        std::istringstream w(line);
        double st, fo, fc, sg, d;
        ASSERT_TRUE(w >> st >> fo >> fc >> sg >> d) << line;
        sum += d * d;
        ++n;
    }
    EXPECT_EQ(n, 15);
    EXPECT_GT(sum / (n - 1), 0.2);
    EXPECT_LT(sum / (n - 1), 3.0);
}

// The final listings of the same refinement (Hkl 2): the .prf rows in the flipping-ratio layout
// (F12.5,4F12.6,3I4,I5,A), the factor block whose RFlip, RFlipW, R(1-Flip), R(1-Flip)W and chi2
// are the sums of those rows, and the reflection listing, on the .out and in the .hkl file, with
// Gcal the ratio, the nuclear and magnetic structure factors of the closed form and the q2 read.
// An observation without a code is listed as excluded, with no .prf row, and is no bad reflection
// however far its listed ratio lies from its observed one.
TEST(Brk2kIntegrated, FlippingRatioListingsCarryTheirOwnFactorsAndLayout)
{
    const fs::path dir = Fresh_Dir("flipping_listings");
    Write_File((dir / "fe.pcr").string(),
               Edited(Read_File(Fixture_Path("fe_flipping.pcr")),
                      {{"   0   0   1   0   1   0   0   0   0   1   0   0   0   0   0   0   0",
                        "   0   0   1   0   1   0   0   0   0   1   0   0   0   2   0   0   0"}}));
    const std::string excluded = "   5   1   0   1.00500   0.00500   0  0.5000  0.0000  0.0000  0.0000  0.0000\n";
    Write_File((dir / "fe1.int").string(), Read_File(Fixture_Path("fe_flipping.int")) + excluded);
    const Process_Result r = Run_Brk2k(dir, "fe");
    ASSERT_EQ(r.status, 0) << r.out;
    const double w0 = Refined(Read_File((dir / "fe.out").string()), "FF1_Fe3").first;
    const std::string bad = Read_File((dir / "fe_bad_refl.hkl").string());
    EXPECT_NE(bad.find("  LIST OF REFLECTIONS WITH DELTA/SIGMA > 0.60*max(DELTA/SIGMA)"), std::string::npos);
    EXPECT_EQ(bad.find("   5   1   0"), std::string::npos) << bad;

    // .prf: the layout and the residual column.
    const std::string prf = Read_File((dir / "fe.prf").string());
    const std::regex row(R"(^ *-?\d+\.\d{5}( *-?\d+\.\d{6}){4}( *-?\d+){3}    0.*$)");
    const std::vector<Prf_Line> rows = Prf_Rows(prf);
    ASSERT_EQ(rows.size(), 15u);
    double SI = 0, SW = 0, sum_r = 0, sum_wr2 = 0, sum_1 = 0, sum_w1 = 0;
    for (const Prf_Line& p : rows) {
        EXPECT_TRUE(std::regex_match(p.text, row)) << p.text;
        for (int f = 0; f < 5; ++f) EXPECT_NE(p.text[static_cast<std::size_t>(12 * f + 11)], ' ') << p.text;
        EXPECT_NEAR(p.d, (p.fo - p.g) / p.sigma, 2e-3 * std::max(1.0, std::fabs(p.d))) << p.text;
        SI += std::fabs(p.fo - p.g);
        SW += p.d * p.d;
        sum_r += p.fo;
        sum_wr2 += (p.fo / p.sigma) * (p.fo / p.sigma);
        sum_1 += std::fabs(1 - p.fo);
        sum_w1 += ((p.fo - 1) / p.sigma) * ((p.fo - 1) / p.sigma);
    }

    // The factor block of the final call, on the listing and the summary file alike.
    const std::string out = Read_File((dir / "fe.out").string());
    for (const std::string& text : {out, Read_File((dir / "fe.sum").string())}) {
        EXPECT_NE(text.find("\n     R-Factors and Chi2 for Integrated Intensity Pattern #  1\n"), std::string::npos);
        const std::size_t block = text.rfind("\n => Phase:  1\n =>    RFlip-factor      = 100 x      Sum{ |Flipobs-Flipcalc|}   /Sum{ |Flipobs|}        = ");
        ASSERT_NE(block, std::string::npos);
        const std::string tail = text.substr(block);
        const std::vector<std::pair<std::string, double>> want = {
            {" =>    RFlip-factor      = 100 x      Sum{ |Flipobs-Flipcalc|}   /Sum{ |Flipobs|}        = ", 100 * SI / sum_r},
            {" =>    RFlipW-factor     = 100 x SQRT(Sum{w|Flipobs-Flipcalc|^2} /Sum{w|Flipobs|^2})     = ",
             100 * std::sqrt(SW / sum_wr2)},
            {" =>    R(1-Flip)-factor  = 100 x      Sum{ |Flipobs-Flipcalc|}   /Sum{ |1.0-Flipobs|}    = ", 100 * SI / sum_1},
            {" =>    R(1-Flip)W-factor = 100 x SQRT(Sum{w|Flipobs-Flipcalc|^2} /Sum{w|1.0-Flipobs|^2}) = ",
             100 * std::sqrt(SW / sum_w1)},
            {" =>    Chi2(I+/I-)       =           (Sum{w|Flipobs-Flipcalc|^2})/(N-P)                  = ", SW / (15 - 1)}};
        for (const auto& [label, v] : want) EXPECT_NEAR(Block_Value(tail, label), v, 2e-3 * v + 1e-3) << label;
        EXPECT_EQ(tail.find(" =>    RF2 -factor : "), std::string::npos) << "no standard labels for flipping ratios";
    }

    // The reflection listing: header, rows (4I4,I6,8F12.4,A,2F14.5), the same rows without ivk in fe.hkl.
    const std::string second = "      Mag(A)      Mag(B)   Extinction(y)     Sinthet/lamb    q2=sin^2(alpha)";
    const std::string head = " => Flipping Ratios (I+/I-):\n   h   k   l ivk   cod  (I+/I-)obs  (I+/I-)cal    Dif/sig      Nucl(A)     Nucl(B)" + second + "\n";
    const std::size_t at = out.rfind(head);
    ASSERT_NE(at, std::string::npos);
    std::istringstream listing(out.substr(at + head.size()));
    const std::string hkl = Read_File((dir / "fe.hkl").string());
    const std::string hkl_head = " => Flipping Ratios (I+/I-):\n   h   k   l   cod  (I+/I-)obs  (I+/I-)cal    Dif/sig      Nucl(A)     Nucl(B)" + second + "\n";
    ASSERT_EQ(hkl.rfind(hkl_head, 0), 0u) << hkl.substr(0, 300);
    std::istringstream hkl_rows(hkl.substr(hkl_head.size()));
    std::map<std::array<int, 3>, double> q2_read;
    {
        std::istringstream in(Read_File((dir / "fe1.int").string()));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream w(line);
            int h, k, l, cod;
            double R, sg, q2;
            if (line.size() > 40 && line[0] == ' ' && (w >> h >> k >> l >> R >> sg >> cod >> q2)) q2_read[{h, k, l}] = q2;
        }
    }
    ASSERT_EQ(q2_read.size(), 16u);
    const std::regex layout(R"(^( *-?\d+){5}( *-?\d+\.\d{4}){8}(     | Excl) ( *-?\d+\.\d{5}){2}$)");
    std::string line, hkl_line;
    int listed = 0;
    while (std::getline(listing, line) && line.size() > 100) {
        EXPECT_EQ(line.size(), 16u + 6 + 8 * 12 + 5 + 2 * 14) << line;
        EXPECT_TRUE(std::regex_match(line, layout)) << line;
        std::istringstream w(line);
        int h, k, l, ivk, cod;
        double fo, fc, d, NA, NB, MA, MB, y, s, q2;
        if (line.find(" Excl") != std::string::npos) {
            EXPECT_EQ(line.rfind("   5   1   0   0     0      1.0050      0.0000    201.0000", 0), 0u) << line;
            ASSERT_TRUE(std::getline(hkl_rows, hkl_line));
            ++listed;
            continue;
        }
        ASSERT_TRUE(w >> h >> k >> l >> ivk >> cod >> fo >> fc >> d >> NA >> NB >> MA >> MB >> y >> s >> q2) << line;
        const auto read = q2_read.find({h, k, l});
        ASSERT_NE(read, q2_read.end()) << line;
        EXPECT_NEAR(q2, read->second, 1e-5) << line;
        EXPECT_NEAR(fc, Fe3_Ratio(h, k, l, w0, q2), 2e-4) << line;
        EXPECT_NEAR(NA, 48 * 0.02083 * 0.945, 2e-4) << "b of the whole cell's one atom: " << line;
        EXPECT_NEAR(MA / NA, Fe3_Gamma(h, k, l, w0), 2e-4) << line;
        EXPECT_EQ(NB, 0.0);
        EXPECT_EQ(MB, 0.0);
        EXPECT_EQ(y, 1.0);
        EXPECT_NEAR(s, std::sqrt(h * h + k * k + l * l) / (2 * 2.87), 1e-5);
        ASSERT_TRUE(std::getline(hkl_rows, hkl_line));
        EXPECT_EQ(hkl_line, line.substr(0, 12) + line.substr(16)) << "the .hkl row is the listing's without ivk";
        ++listed;
    }
    EXPECT_EQ(listed, 16);
}

// Flipping ratios with lambda/2 contamination (scripts/make_flipping_fixture.py: R(h) + C2 R(2h)
// at the q2 of h, C2 = 0.1, sigma 0.2 %): the moment and the fraction come back within 3 sigma
// from 1.5 and 0.02 with chi2 near 1 only when each partner carries the doubled reflection's
// ratio at its observation's q2.
TEST(Brk2kIntegrated, FlippingRatiosWithHalfLambdaRefineMomentAndFraction)
{
    const fs::path dir = Fresh_Dir("flipping_half");
    Write_File((dir / "fe.pcr").string(),
               Edited(Read_File(Fixture_Path("fe_flipping.pcr")),
                      {{"       1    !Number of refined parameters", "       2    !Number of refined parameters"},
                       {"Chiral\n  0.00000   0.00000   0.00000   0.00000   0.00000\n     0.00",
                        "Chiral\n  0.02000   0.00000   0.00000   0.00000   0.00000\n    21.00"}}));
    fs::copy_file(Fixture_Path("fe_flipping_half.int"), dir / "fe1.int");
    const Process_Result r = Run_Brk2k(dir, "fe");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string out = Read_File((dir / "fe.out").string());
    for (const auto& [name, want] : std::vector<std::pair<std::string, double>>{{"FF1_Fe3", 2.2}, {"x-Lamb1_2", 0.1}}) {
        const auto [v, sg] = Refined(out, name);
        EXPECT_GT(sg, 0.0) << name;
        EXPECT_NEAR(v, want, 3 * sg) << name << " sigma " << sg;
    }
    const double chi2 = Block_Value(out, " =>    Chi2(I+/I-)       =           (Sum{w|Flipobs-Flipcalc|^2})/(N-P)                  = ");
    EXPECT_GT(chi2, 0.2);
    EXPECT_LT(chi2, 2.0);
}

// The same ferromagnet calculated only (Cry 4, no UB so q2 = 1): the .int file carries the
// closed-form ratios of W0 = 1.5 (b and the <j0> fit of Fe3+ as periodictable gives them) for
// the unique reflections up to 2theta 60 degrees.
TEST(Brk2kIntegrated, CalculatedFlippingRatiosFollowTheClosedForm)
{
    const fs::path dir = Fresh_Dir("flipping_cry4");
    Write_File((dir / "fe.pcr").string(),
               Edited(Read_File(Fixture_Path("fe_flipping.pcr")),
                      {{"   1   0   1   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   0",
                        "   1   0   1   0   0   0   0   0   0   0   0   0   0   0   4   0   0   0   0"},
                       {"      0.0000   0.000000     0.0000", "      2.0000   0.000000    60.0000"}}) +
                   "!  Lambda  itypd ipow Polarp Polarm UB\n  0.84  2  0  0.95  0.95  0\n");
    const Process_Result r = Run_Brk2k(dir, "fe");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" Simulation of flipping ratios"), std::string::npos);
    std::istringstream lines(Read_File((dir / "fe.int").string()));
    std::string line;
    int checked = 0;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        int h, k, l, cod;
        double R, sig;
        if (line.empty() || line[0] == '!' || !(w >> h >> k >> l >> R >> sig >> cod)) continue;
        const double s2 = (h * h + k * k + l * l) / (4 * 2.87 * 2.87);
        const double j0 = 0.3972 * std::exp(-13.2442 * s2) + 0.6295 * std::exp(-4.9034 * s2) -
                          0.0314 * std::exp(-0.3496 * s2) + 0.0044;
        const double g = 0.269542 * 1.5 * j0 / 0.945, P = 0.95;
        EXPECT_NEAR(R, (1 + 2 * P * g + g * g) / (1 - 2 * P * g + g * g), 2e-4) << h << " " << k << " " << l;
        ++checked;
    }
    EXPECT_EQ(checked, 5) << "110 200 211 220 310 below sin(theta)/lambda 0.595";
}

// Anglesite computed at 0.95 and 0.96 Angstrom, on either side of the Pb L3 edge and between the
// tube lines (Pb f'' 10.1 and 4.0 there): every |F(h)|^2 the calculation-only job writes against
// cctbx's direct sum with Sasaki's f' and f'' at the same wavelength
// (scripts/make_pbso4_dispersion_fixture.py); a tube line's values were up to twice off. A
// scattering-factor line of the control file giving Pb's f' and f'' still wins over the tables.
TEST(Brk2kIntegrated, LeadSulphateAtTheWavelengthOfItsData)
{
    std::map<std::string, std::map<std::array<int, 3>, double>> cctbx;
    for (const auto& w : bremtok_test::Fixture_Words("pbso4_sx_cctbx.txt", 1244))
        cctbx[w[0]][{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])}] = std::stod(w[4]);
    struct Case {
        std::string name, lambda;
        bool given;  // Pb's f' -5 and f'' 2 on a scattering-factor line (Nsc 1, kind 2: the table's coefficients)
    };
    for (const Case& c : {Case{"0.95", "0.95", false}, Case{"0.96", "0.96", false}, Case{"0.95u", "0.95", true}}) {
        const fs::path dir = Fresh_Dir("pbso4_" + c.name);
        std::vector<std::pair<std::string, std::string>> edits{{"\n  0.9500  0  0", "\n  " + c.lambda + "00  0  0"}};
        if (c.given) {
            edits.push_back({"   0   0   1   0   0   0   0   0   0   0   0   0   0   0   4",
                             "   0   0   1   0   0   1   0   0   0   0   0   0   0   0   4"});
            edits.push_back({"40.0000   0.000   0.000\n", "40.0000   0.000   0.000\n!\npb   -5.00000   2.00000   2\n"});
        }
        Write_File((dir / "pbso4.pcr").string(), Edited(Read_File(Fixture_Path("pbso4_sx.pcr")), edits));
        const Process_Result r = Run_Brk2k(dir, "pbso4");
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string listing = Read_File((dir / "pbso4.out").string());
        const bool tabulated = listing.find("    Dfp, Dfpp of PB   at lambda = " + c.lambda + "000 A: Sasaki") != std::string::npos;
        EXPECT_EQ(tabulated, !c.given) << c.name;
        if (c.given) {
            EXPECT_NE(listing.find(" -> For pb   Dfp= -5.000000 Dfpp=  2.000000"), std::string::npos);
        }
        const auto& want = cctbx.at(c.name);
        double top = 0.0;
        for (const auto& [h, f2] : want) top = std::max(top, f2);
        std::istringstream in(Read_File((dir / "pbso4.int").string()));
        std::string line;
        int rows = 0;
        while (std::getline(in, line)) {
            const std::vector<std::string> w = bremtok_test::Words(line);
            if (w.size() != 8 || line[0] == '!') continue;
            const std::array<int, 3> h{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])};
            ASSERT_TRUE(want.count(h)) << c.name << " " << line;
            EXPECT_NEAR(std::stod(w[3]), want.at(h), 2e-3 * want.at(h) + 1e-4 * top) << c.name << " " << line;
            ++rows;
        }
        EXPECT_GT(rows, 60) << c.name;
    }
}

// Zinc oxide (P 63 m c) on single-crystal intensities: a calculation-only job writes them, the
// test gives each a deviation of 2 % and draws it, and the refinement from a moved scale, z(O)
// and temperature factors brings each back within three deviations, the hexagonal cell (a = b,
// gamma 120) kept as given in the rewritten file.
TEST(Brk2kIntegrated, HexagonalPhaseRefinesBackInItsCell)
{
    const fs::path dir = Fresh_Dir("hexagonal");
    auto control = [](int cry, double scale, double z, double b_zn, double b_o) {
        return "ZnO, single-crystal intensities (Mo K-alpha)\n"
               "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n" +
               halvane::io::Format("(a,i4,a)", {"   0   0   1   0   0   0   0   0   0   0   0   0   0   0", cry,
                                                "   0   0   0   0"}) +
               "\n!\n!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
               "   0   0   1   0   1   0   0   0   0   1   0   0   0   0   0   0   0\n!\n"
               "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n"
               " 20  0.05  1.00  1.00  1.00  1.00      2.0000   0.000000    90.0000   0.000   0.000\n!\n"
               "       4    !Number of refined parameters\n"
               "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"
               "ZnO\n!\n!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
               "   2   0   0 0.0 0.0 1.0   0   4   0   0   0       0.000   0   0   0\n!\n"
               "P 63 m c                 <--Space group symbol\n"
               "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n" +
               halvane::io::Format("(a,f9.5,a)", {"Zn     ZN     0.33333  0.66667  0.00000", b_zn, "  0.16667   0   0   0    0"}) +
               "\n                 0.00     0.00     0.00       21.00     0.00\n" +
               halvane::io::Format("(a,2f9.5,a)", {"O      O      0.33333  0.66667", z, b_o, "  0.16667   0   0   0    0"}) +
               "\n                 0.00     0.00    31.00       41.00     0.00\n"
               "!-------> Profile Parameters for Pattern #  1\n"
               "!  Scale       Scale2     Scale3    Scale4    Scale5    Scale6   NSfact\n" +
               halvane::io::Format("(e13.5,a)", {scale, "   0.00000   0.00000   0.00000   0.00000   0.00000       1"}) +
               "\n     11.00000     0.000     0.000     0.000     0.000     0.000\n"
               "!  Ext1       Ext2      Ext3      Ext4      Ext5      Ext6      Ext7    Ext-Model\n"
               "   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000    0\n"
               "     0.000     0.000     0.000     0.000     0.000     0.000     0.000\n"
               "!     a          b         c        alpha      beta       gamma      #Cell Info\n"
               "   3.249800   3.249800   5.206600  90.000000  90.000000 120.000000\n"
               "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000\n"
               "!  Lambda/2    Sc7       Sc8       Sc9      Chiral\n"
               "  0.00000   0.00000   0.00000   0.00000   0.00000\n"
               "     0.00     0.00     0.00     0.00     0.00\n"
               "!  Lambda  itypd ipow Polarp Polarm UB\n  0.7107  0  0  0.0  0.0  0\n";
    };
    Write_File((dir / "zno.pcr").string(), control(4, 5.0, 0.3819, 0.6, 0.7));
    Process_Result r = Run_Brk2k(dir, "zno");
    ASSERT_EQ(r.status, 0) << r.out;

    // The calculated rows with a deviation of 2 % of each (and at least 1), drawn once.
    std::istringstream calculated(Read_File((dir / "zno.int").string()));
    std::string data, line;
    std::mt19937 random(5u);
    int rows = 0;
    for (int n = 0; std::getline(calculated, line); ++n) {
        std::istringstream in(line);
        int h = 0, k = 0, l = 0, cod = 0;
        double g = 0, sigma = 0;
        if (n < 5 || !(in >> h >> k >> l >> g >> sigma >> cod)) {
            data += line + "\n";
            continue;
        }
        const double s = std::max(1.0, 0.02 * g);
        std::normal_distribution<double> noise(g, s);
        data += halvane::io::Format("(3i4,2f13.4,i3)", {h, k, l, noise(random), s, 1}) + "\n";
        ++rows;
    }
    ASSERT_GT(rows, 40);
    Write_File((dir / "zno1.int").string(), data);
    fs::remove(dir / "zno.int");

    Write_File((dir / "zno.pcr").string(), control(1, 4.5, 0.375, 0.9, 0.4));
    r = Run_Brk2k(dir, "zno");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string out = Read_File((dir / "zno.out").string());
    for (const auto& [name, want] : std::vector<std::pair<std::string, double>>{
             {"Scale1", 5.0}, {"Biso_Zn", 0.6}, {"Z_O", 0.3819}, {"Biso_O", 0.7}}) {
        const auto [v, s] = Refined(out, name);
        EXPECT_GT(s, 0.0) << name;
        EXPECT_LT(std::fabs(v - want), 3 * s) << name << " " << v << " sigma " << s;
    }
    EXPECT_NE(Read_File((dir / "zno.pcr").string())
                  .find("!     a          b         c        alpha      beta       gamma      #Cell Info\n"
                        "   3.249800   3.249800   5.206600  90.000000  90.000000 120.000000"),
              std::string::npos);
}
