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
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

using bremtok_test::Edited;
using bremtok_test::Fixture_Path;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

fs::path Fresh_Dir(const std::string& name)
{
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "brk2k_integrated" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
