// brk2k on single-crystal integrated intensities, run as a process: the shared thpp data refined
// from its isotropic model with factors that the observed-versus-calculated rows give again, and a
// calculation-only job whose .int file is read back and refined back to the model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
