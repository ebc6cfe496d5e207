// The anglesite examples refined by brk2k with the routine-task optimisation on (Opt 1): each
// pattern runs in its fast or pseudo-Voigt mode and the job ends at the values of the run
// without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

using bremtok_test::Cycle_Chi2;

using Edits = std::vector<std::pair<std::string, std::string>>;

struct Mode_Case {
    std::string name;                      // for the trace and the directory
    std::string code;                      // control file code in examples/pbso4
    std::vector<std::string> data;         // its data files
    Edits profile;                         // applied to both runs
    Edits opt;                             // turns Opt on
    std::vector<std::string> modes;        // the listing's mode name for each pattern with Opt on
};

struct Job_Run {
    fs::path dir;
    bremtok_test::Process_Result result;
};

void Apply(std::string& text, const Edits& edits)
{
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_EQ(text.find(from, at + to.size()), std::string::npos) << "edit not unique: " << from;
    }
}

Job_Run Refine(const Mode_Case& c, const std::string& tag, const Edits& edits)
{
    Job_Run run;
    run.dir = fs::path(bremtok_test::Temp_Dir()) / ("brk2k_modes_" + std::to_string(getpid()) + "_" + c.name + tag);
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    std::vector<std::string> files = c.data;
    files.push_back(c.code + ".pcr");
    for (const std::string& f : files) {
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, run.dir / f);
        fs::permissions(run.dir / f, fs::perms::owner_write, fs::perm_options::add);
    }
    std::string pcr = bremtok_test::Read_File(run.dir / (c.code + ".pcr"));
    Apply(pcr, edits);
    bremtok_test::Write_File(run.dir / (c.code + ".pcr"), pcr);
    bremtok_test::Process_Options o;
    o.directory = run.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, c.code}, o);
    return run;
}

std::vector<std::string> Tokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> v;
    for (std::string t; in >> t;) v.push_back(t);
    return v;
}

bool Number(const std::string& t, double& v)
{
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end != t.c_str() && *end == '\0';
}

// Every number of the two refined control files agrees within 1e-5 relative. Allowed to differ:
// the value under the heading "Opt", and the phase's R_Bragg comment, which with Opt set waits
// for a profile-matching phase treated last and so stays 0 here.
void Expect_Same_Refined_Values(const std::string& general, const std::string& optimised)
{
    const std::vector<std::string> a = bremtok_test::Lines_Of(general), b = bremtok_test::Lines_Of(optimised);
    ASSERT_EQ(a.size(), b.size());
    std::ptrdiff_t opt_column = -1;
    int compared = 0;
    for (std::size_t l = 0; l < a.size(); ++l) {
        const std::vector<std::string> ta = Tokens(a[l]), tb = Tokens(b[l]);
        if (!ta.empty() && ta[0][0] == '!') {
            const auto at = std::find(ta.begin(), ta.end(), "Opt");
            opt_column = at == ta.end() ? -1 : at - ta.begin();
            if (a[l].find("Current R_Bragg") == std::string::npos) {
                EXPECT_EQ(a[l], b[l]);
            }
            continue;
        }
        ASSERT_EQ(ta.size(), tb.size()) << "line " << l + 1 << ":\n" << a[l] << "\n" << b[l];
        for (std::size_t k = 0; k < ta.size(); ++k) {
            if (static_cast<std::ptrdiff_t>(k) == opt_column) {
                EXPECT_EQ(ta[k], "0");
                EXPECT_EQ(tb[k], "1");
                continue;
            }
            double x = 0, y = 0;
            if (!Number(ta[k], x) || !Number(tb[k], y)) {
                EXPECT_EQ(ta[k], tb[k]) << "line " << l + 1;
                continue;
            }
            ++compared;
            EXPECT_LE(std::abs(x - y), 1e-5 * std::max(std::abs(x), std::abs(y)))
                << "line " << l + 1 << " value " << k + 1 << ":\n" << a[l] << "\n" << b[l];
        }
        opt_column = -1;
    }
    EXPECT_GT(compared, 100);
}

void Expect_Normal_End(const Job_Run& run, const std::string& code)
{
    EXPECT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    EXPECT_NE(run.result.out.find(" => Normal end, final calculations and writing..."), std::string::npos)
        << run.result.out;
    EXPECT_EQ(run.result.out.find("Singular"), std::string::npos) << run.result.out;
    EXPECT_TRUE(fs::exists(run.dir / (code + ".pcr")));
}

const std::string Single_Job_Line = "Cor Opt Aut\n   0   7   1   0   0   0   0   0   0   0   1   0   0   0   0   0   0   0   0";
const std::string Single_Opt_Line = "Cor Opt Aut\n   0   7   1   0   0   0   0   0   0   0   1   0   0   0   0   0   0   1   0";
const std::string Multi_Job_Line = "Opt Aut\n   1   0   1   0   0   0   0";
const std::string Multi_Opt_Line = "Opt Aut\n   1   0   1   0   0   1   0";

}  // namespace

// The X-ray example (one pattern) and the joint X-ray and neutron one, each with its
// Thompson-Cox-Hastings profile (pseudo-Voigt modes 15 and 11) and with a plain pseudo-Voigt
// (fast modes 5 and 1).
TEST(Brk2kCalculationModes, OptimisedRunsEndAtTheGeneralRunsValues)
{
    const Edits single_pv = {{"Cor Opt Aut\n   0   7", "Cor Opt Aut\n   0   5"},
                             {"1213.040   0   7   0", "1213.040   0   5   0"},
                             // A plain pseudo-Voigt has no Y or axial-divergence terms to refine.
                             {"     28    !Number", "     26    !Number"},
                             {"    271.000      0.000", "      0.000      0.000"},
                             {"   281.00     0.00", "     0.00     0.00"}};
    // The joint example is refined as shipped.
    const Edits joint = {};
    // The neutron pattern alone goes plain pseudo-Voigt, without its X and axial-divergence terms,
    // at its refined wavelength held fixed (with this profile the zero line's wavelength is not
    // taken as the wavelength: no reflection would be found).
    Edits multi_pv = joint;
    multi_pv.insert(multi_pv.end(), {{"     41    !Number", "     38    !Number"},
                            {"1.912956  371.00", "0.000000    0.00"},
                            {" 1.909000 1.909000", " 1.912956 1.912956"},
                            {"   391.00     0.00", "   371.00     0.00"},
                            {"   0.150785  -0.480047   0.451786   0.110851", "   0.150785  -0.480047   0.451786   0.000000"},
                            {"    341.000    351.000    361.000    401.000", "    341.000    351.000    361.000      0.000"},
                            {"0.00000  0.03964  0.03000\n     0.00     0.00     0.00     0.00     0.00     0.00   411.00     0.00",
                             "0.00000  0.00000  0.00000\n     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00"},
                            {"   1   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  2",
                             "   1   5   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#:  2"},
                            {"Pattern#  2\n   0   7   1   0   0", "Pattern#  2\n   0   5   1   0   0"}});
    const Edits single_opt = {{Single_Job_Line, Single_Opt_Line}};
    const Edits single_pv_opt = {{"Cor Opt Aut\n   0   5   1   0   0   0   0   0   0   0   1   0   0   0   0   0   0   0   0",
                                  "Cor Opt Aut\n   0   5   1   0   0   0   0   0   0   0   1   0   0   0   0   0   0   1   0"}};
    const Edits multi_opt = {{Multi_Job_Line, Multi_Opt_Line}};
    const std::vector<Mode_Case> cases = {
        {"xray_tch", "pbso4", {"pbso4.dat"}, {}, single_opt, {"PV_XRAYS"}},
        {"xray_pv", "pbso4", {"pbso4.dat"}, single_pv, single_pv_opt, {"CM_XRAYS"}},
        {"joint_tch", "pbso4_xn", {"pbso4.dat", "pbso4_neutron.dat"}, joint, multi_opt, {"PV_XRAYS", "PV_NEUTRONS_N"}},
        {"joint_pv", "pbso4_xn", {"pbso4.dat", "pbso4_neutron.dat"}, multi_pv, multi_opt, {"PV_XRAYS", "CM_NEUTRONS_N"}},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Job_Run general = Refine(c, "_general", c.profile);
        Edits both = c.profile;
        both.insert(both.end(), c.opt.begin(), c.opt.end());
        const Job_Run optimised = Refine(c, "_opt", both);
        Expect_Normal_End(general, c.code);
        Expect_Normal_End(optimised, c.code);

        const std::string general_listing = bremtok_test::Read_File(general.dir / (c.code + ".out"));
        const std::string listing = bremtok_test::Read_File(optimised.dir / (c.code + ".out"));
        EXPECT_NE(general_listing.find(" => No optimization for routine tasks"), std::string::npos);
        for (std::size_t p = 0; p < c.modes.size(); ++p) {
            const std::string chosen = " => Calculation mode for patter#:   " + std::to_string(p + 1) + "  " + c.modes[p];
            EXPECT_NE(listing.find(chosen), std::string::npos) << chosen << "\n" << listing.substr(0, 4000);
        }

        const std::vector<double> chi2 = Cycle_Chi2(general.result.out), chi2_opt = Cycle_Chi2(optimised.result.out);
        ASSERT_GE(chi2.size(), 3u) << general.result.out;
        ASSERT_EQ(chi2.size(), chi2_opt.size()) << optimised.result.out;
        for (std::size_t k = 0; k < chi2.size(); ++k)
            EXPECT_NEAR(chi2_opt[k], chi2[k], 1e-5 * chi2[k]) << "cycle " << k + 1;
        // The joint example starts from the single-pattern results (and its chi2 lines alternate
        // between the patterns): only the single one falls from far.
        if (c.code == "pbso4") {
            EXPECT_GT(chi2.front(), 10.0 * chi2.back());
        }

        Expect_Same_Refined_Values(bremtok_test::Read_File(general.dir / (c.code + ".pcr")),
                                   bremtok_test::Read_File(optimised.dir / (c.code + ".pcr")));
    }
}
