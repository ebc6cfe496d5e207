// The searches as a process on the shipped fep21c example: the Monte-Carlo search (Cry 2) and
// simulated annealing (Cry 3) recover the O sites from the simulated intensities, keep ascending
// costs, and the best solution's phase-data file, pasted into the control file, is read back.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

const std::array<std::array<double, 3>, 2> True_O = {{{0.4012, 0.0871, 0.1702}, {0.2277, 0.3819, 0.0623}}};

struct Search_Run {
    fs::path dir;
    bremtok_test::Process_Result result;
};

Search_Run Run_Search(const std::string& code, const std::string& tag, const std::string& pcr_text = {})
{
    Search_Run run;
    run.dir = fs::path(bremtok_test::Temp_Dir()) / "search_examples" / (code + tag);
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    for (const std::string ext : {".pcr", "1.int"}) {
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "fep21c" / (code + ext), run.dir / (code + ext));
        fs::permissions(run.dir / (code + ext), fs::perms::owner_write, fs::perm_options::add);
    }
    if (!pcr_text.empty()) bremtok_test::Write_File(run.dir / (code + ".pcr"), pcr_text);
    bremtok_test::Process_Options o;
    o.directory = run.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
    return run;
}

// Distance to a site over the images of P 21/c and lattice translations.
double Site_Error(const std::array<double, 3>& got, const std::array<double, 3>& want)
{
    const int s[4][3] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, 1}};
    const double t[4][3] = {{0, 0, 0}, {0, 0.5, 0.5}, {0, 0, 0}, {0, 0.5, 0.5}};
    double best = 1e9;
    for (int o = 0; o < 4; ++o) {
        double e = 0;
        for (int c = 0; c < 3; ++c) {
            double d = s[o][c] * want[c] + t[o][c] - got[c];
            d -= std::round(d);
            e = std::max(e, std::abs(d));
        }
        best = std::min(best, e);
    }
    return best;
}

// The x, y, z of an atom line of a phase block ("O2     O       0.40120 ...").
std::array<double, 3> Atom_Site(const std::string& text, const std::string& label)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string l, typ;
        std::array<double, 3> x{};
        if (words >> l >> typ >> x[0] >> x[1] >> x[2] && l == label) return x;
    }
    ADD_FAILURE() << "no atom " << label;
    return {};
}

std::vector<double> Kept_Costs(const std::string& out, const std::string& pattern)
{
    std::vector<double> costs;
    const std::regex re(pattern);
    for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) costs.push_back(std::stod((*it)[1]));
    return costs;
}

void Expect_Ascending(const std::vector<double>& costs)
{
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_TRUE(std::is_sorted(costs.begin(), costs.end()));
    EXPECT_LT(costs[0], 0.5);
}

TEST(SearchExamples, MonteCarloRecoversTheOxygenAndItsFileReadsBack)
{
    const Search_Run run = Run_Search("fep21c_mc", "");
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    Expect_Ascending(Kept_Costs(run.result.out, R"(Sol#: \d RF2=\s*([0-9.]+) ::)"));
    EXPECT_NE(run.result.out.find("**** MONTECARLO SEARCH FOR STARTING CONFIGURATION ****"), std::string::npos);
    const std::string so1 = bremtok_test::Read_File(run.dir / "fep21c_mc.so1");
    EXPECT_LT(Site_Error(Atom_Site(so1, "O2"), True_O[0]), 0.005);
    EXPECT_TRUE(fs::exists(run.dir / "fep21c_mc.so3"));
    EXPECT_FALSE(fs::exists(run.dir / "fep21c_mc.so4"));

    // The phase block of the best solution in place of the control file's, read by a job that
    // draws no configuration (Nconfg 0): it keeps those values and says so.
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fep21c" / "fep21c_mc.pcr");
    const std::size_t from = pcr.find("FeO2 test crystal"), to = pcr.find("!-------> Profile");
    const std::size_t so_from = so1.find("FeO2 test crystal");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(so_from, std::string::npos);
    pcr.replace(from, to - from, so1.substr(so_from));
    // Irf is 0 in the file: the phase is searched again only with Irf 4.
    pcr = std::regex_replace(pcr, std::regex(R"((\n\s+3\s+0\s+0\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+0\s+)0)"), "$014");
    pcr.replace(pcr.find("   20000       3"), 16, "       0       3");
    const Search_Run back = Run_Search("fep21c_mc", "_back", pcr);
    ASSERT_EQ(back.result.status, 0) << back.result.out << back.result.err;
    EXPECT_NE(back.result.out.find("No configuration of phase  1 was kept: the phase keeps the values of the control file"),
              std::string::npos);
    EXPECT_NE(back.result.out.find("No solution was kept: no phase-data file is written"), std::string::npos);
    EXPECT_FALSE(fs::exists(back.dir / "fep21c_mc.so1"));
    const std::string rewritten = bremtok_test::Read_File(back.dir / "fep21c_mc.pcr");
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Atom_Site(rewritten, "O2")[c], Atom_Site(so1, "O2")[c], 1e-5) << c;
    const std::vector<double> rf2 = Kept_Costs(back.result.out, R"(best solution \(all reflections\):\s*([0-9.]+))");
    ASSERT_EQ(rf2.size(), 1u);
    EXPECT_LT(rf2[0], 0.5);
}

TEST(SearchExamples, AnnealingRecoversBothOxygensFromARandomStart)
{
    const Search_Run run = Run_Search("fep21c_sa", "");
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    Expect_Ascending(Kept_Costs(run.result.out, R"(Sol#: \d <R-factor\(F2\)>:\s*([0-9.]+) ::)"));
    const std::string so1 = bremtok_test::Read_File(run.dir / "fep21c_sa.so1");
    // The two O atoms are alike: either may take either site.
    const auto o2 = Atom_Site(so1, "O2"), o3 = Atom_Site(so1, "O3");
    EXPECT_LT(std::min(std::max(Site_Error(o2, True_O[0]), Site_Error(o3, True_O[1])),
                       std::max(Site_Error(o2, True_O[1]), Site_Error(o3, True_O[0]))),
              0.005);
    for (const std::string ext : {".anl", ".cfg"}) EXPECT_TRUE(fs::exists(run.dir / ("fep21c_sa" + ext))) << ext;
}

}  // namespace
