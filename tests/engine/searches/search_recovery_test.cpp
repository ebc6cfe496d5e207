// The searches on a P 21/c crystal simulated in the job model: the fast structure factors against
// the standard routine, moves undone bit for bit, and both searches recovering two light atoms
// beside a fixed heavy one from the simulated intensities, with their phase-data files.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <functional>

#include <gtest/gtest.h>

#include "halvane/base/program.h"

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/fep21c_sites.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/searches/annealing_cost.h"
#include "refinement/engine/searches/kept_solutions.h"
#include "refinement/engine/searches/parameter_locations.h"
#include "refinement/engine/searches/searches.h"
#include "refinement/engine/structure_factors/fast_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/search_table.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace {

using namespace bremtok::engine;
namespace fs = std::filesystem;

const std::array<std::array<float, 3>, 3> True_Sites = {{{0.1234f, 0.2111f, 0.3321f}, {0.4012f, 0.0871f, 0.1702f},
                                                         {0.2277f, 0.3819f, 0.0623f}}};

fs::path Temp_Dir(const std::string& name)
{
    const char* base = std::getenv("BREMTOK_TEST_TMP");
    fs::path d = fs::path(base ? base : fs::temp_directory_path().string()) / ("searches_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Fe fixed at a general position, two O atoms whose coordinates are parameters 1..6 (limits 0..1,
// periodic); reflections of 0 <= h, k, l <= 4 (not 000) stacked from the top, observed = true F^2.
Job_Model& Simulated_Crystal(const fs::path& dir)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Phases.Nat(1) = 3;
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall("-P 2ybc"));
    bremtok_test::Set_Phase_Cell(m, 1, {6.2f, 7.1f, 8.3f, 90.0f, 101.5f, 90.0f});
    const char* types[3] = {"Fe", "O", "O"};
    for (int a = 0; a < 3; ++a)
        bremtok_test::Set_Atom(m, a + 1,
                               {types[a] + std::to_string(a + 1), types[a],
                                {True_Sites[a][0], True_Sites[a][1], True_Sites[a][2], 0.5f, 1.0f},
                                {}},
                               0);
    Set_Scattering_Factors(1, 1, 3, 0, std::nullopt, 0);
    m.Phases.Irf(1, 1) = 4;
    m.Xtal.Phase_Lambda(1, 1) = 0.71f;
    const auto& G = m.Phases.Phase_Cell(1).GR;
    m.Phase_Params.Phase_Par(1, 1, 1) = 1.0f;
    m.Phase_Params.Phase_Par(1, 6, 1) = G[0][0];
    m.Phase_Params.Phase_Par(1, 7, 1) = G[1][1];
    m.Phase_Params.Phase_Par(1, 8, 1) = G[2][2];
    m.Phase_Params.Phase_Par(1, 9, 1) = 2.0f * G[1][2];
    m.Phase_Params.Phase_Par(1, 10, 1) = 2.0f * G[0][2];
    m.Phase_Params.Phase_Par(1, 11, 1) = 2.0f * G[0][1];

    std::vector<std::array<int, 3>> hkl;
    for (int h = 0; h <= 4; ++h)
        for (int k = 0; k <= 4; ++k)
            for (int l = -4; l <= 4; ++l)
                if (h || k || l) hkl.push_back({h, k, l});
    const int n = static_cast<int>(hkl.size());
    m.Dimensions.MaxREFLX = n;
    auto& r = m.Reflections;
    for (auto* t : {&r.IREFS, &r.ICOD, &r.IHKL}) t->allocate(n, 1);
    for (auto* t : {&r.FOBS, &r.SIGM, &r.FF, &r.CORR, &r.ASFA, &r.BSFA, &r.FHASEN}) t->allocate(n, 1);
    r.REFS.allocate(n, 6, 1);
    r.Nref_Xtal(1, 1) = n;
    for (int i = 0; i < n; ++i) {
        const int slot = n - i;
        const std::array<float, 3> v{float(hkl[i][0]), float(hkl[i][1]), float(hkl[i][2])};
        r.IREFS(slot, 1) = (hkl[i][0] + 128) * 65536 + (hkl[i][1] + 128) * 256 + (hkl[i][2] + 128) + (1 << 27);
        r.IHKL(slot, 1) = 0;
        r.ICOD(slot, 1) = 1;
        const float s2 = bremtok_test::S2_Of(m, 1, v);
        r.REFS(slot, 4, 1) = std::sqrt(s2);
        Real f2 = 0;
        Structure_Factors(1, slot, 1, m.Phases.Nsym(1), 3, 0, m.Phases.Cen(1), v, s2, f2);
        r.FOBS(slot, 1) = f2;
        r.SIGM(slot, 1) = 1.0f;
    }
    r.SumF2_Xtal(1, 1) = 0.0f;
    for (int slot = 1; slot <= n; ++slot) r.SumF2_Xtal(1, 1) += r.FOBS(slot, 1);

    Refined_Parameters& rp = m.Refined;
    const int np = 6;
    for (auto* t : {&rp.ILI, &rp.NUMPAR, &rp.JPOUT, &rp.IANA}) t->allocate(np);
    for (auto* t : {&rp.SHF, &rp.VLIM1, &rp.VLIM2, &rp.VX, &rp.DVX, &rp.DERIV}) t->allocate(np);
    rp.VALX.allocate(Bounds{0, np});
    rp.SVALX.allocate(Bounds{0, np});
    rp.NAMPAR.allocate(np);
    rp.SOLUC.allocate(np, NSOL);
    m.Flags.Nre = np;
    m.Flags.N_Refined_Params = np;
    for (int k = 1; k <= np; ++k) {
        rp.ILI(k) = k;
        rp.NUMPAR(k) = 1;
        rp.JPOUT(k) = 1;
        rp.VLIM1(k) = 0.0f;
        rp.VLIM2(k) = 1.0f;
        rp.DVX(k) = 0.1f;
        rp.NAMPAR(k) = "X" + std::to_string(k);
        const int atom = 2 + (k - 1) / 3, col = 1 + (k - 1) % 3;
        m.Atoms.Atom_Par_Number(atom, col) = k;
        m.Atoms.Atom_Code(atom, col) = 1.0f;
    }
    m.Patterns.Data_File_Name(0) = (dir / "job").string();
    m.Search.Nsolu = 3;
    m.Search.Nscalef = 1;
    m.Search.Seed_Random.fill(12345);
    return m;
}

using bremtok_test::Site_Error;

std::array<float, 3> Site(const Job_Model& m, int atom)
{
    return {m.Atoms.Atom_Par(atom, 1), m.Atoms.Atom_Par(atom, 2), m.Atoms.Atom_Par(atom, 3)};
}

TEST(SearchRecovery, FastStructureFactorsAgreeWithTheStandardRoutine)
{
    Job_Model& m = Simulated_Crystal(Temp_Dir("fast"));
    m.Atoms.Atom_Par(1, 13) = 0.004f;  // one anisotropic atom goes through the other block
    m.Atoms.Atom_Par(1, 16) = 0.001f;
    const int n = m.Dimensions.MaxREFLX;
    Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
    for (int r = n; r >= 1; --r) {
        const auto v = Slot_Vector(1, 1, r);
        const float s2 = Metric_S2(Phase_Metric(1, 1), v);
        Real fast = 0, full = 0;
        Fast_Structure_Factors(1, n, r, 1, m.Phases.Nsym(1), 3, 0, m.Phases.Cen(1), v, s2, fast);
        Structure_Factors(1, r, 1, m.Phases.Nsym(1), 3, 0, m.Phases.Cen(1), v, s2, full);
        EXPECT_NEAR(fast, full, 1e-5f * std::max(1.0f, full)) << v[0] << " " << v[1] << " " << v[2];
    }
}

TEST(SearchRecovery, MoveThenUndoLeavesTheModelBitIdentical)
{
    Job_Model& m = Simulated_Crystal(Temp_Dir("undo"));
    // Parameter 2 also on a phase-pattern slot of the phase (ignored: it is an atom parameter),
    // parameter 6 moved off the atoms onto two slots, and a domain parameter 5.
    m.Phase_Params.Phase_Par_Number(1, 40, 1) = 2;
    m.Phase_Params.Phase_Par_Code(1, 40, 1) = 1.0f;
    m.Atoms.Atom_Par_Number(3, 3) = 0;
    for (int s : {41, 42}) {
        m.Phase_Params.Phase_Par_Number(1, s, 1) = 6;
        m.Phase_Params.Phase_Par_Code(1, s, 1) = s == 41 ? 0.3f : -0.7f;
        m.Phase_Params.Phase_Par(1, s, 1) = 0.1f * static_cast<float>(s);
    }
    m.Atoms.Atom_Par_Number(3, 2) = 0;
    m.Phases.Mag_Domain_Index(1) = 1;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(1);
    d.nd = 2;
    d.Pop[0][0] = 0.8f;
    d.Pop[1][0] = 0.2f;
    d.Domain_Number[0][0] = 5.0f;
    d.Mpop[0][0] = 1.0f;
    Parameter_Locations loc;
    ASSERT_TRUE(Find_Parameter_Locations(1, 1, 3, 0, 6, loc));
    EXPECT_EQ(loc.count[1], 1);
    EXPECT_EQ(loc.count[4], -1);
    EXPECT_EQ(loc.count[5], -2);
    const auto atoms_before = std::vector<float>(m.Atoms.Atom_Par.begin(), m.Atoms.Atom_Par.end());
    const auto slots_before = std::vector<float>(m.Phase_Params.Phase_Par.begin(), m.Phase_Params.Phase_Par.end());
    const auto pops_before = d.Pop;
    Move_Record record;
    Integer position = 6;
    for (int i = 1; i <= 6; ++i) {
        Real shift = i == 5 ? 0.3f : 0.123456f * static_cast<float>(i);
        bool reduced = false;
        const Integer given = position;
        Shift_Search_Parameter(1, 1, i, position, loc, shift, reduced, &record);
        if (i == 5) {
            EXPECT_TRUE(reduced);  // the last domain had 0.2: halved once
            EXPECT_FLOAT_EQ(shift, 0.15f);
        }
        record.Undo();
        EXPECT_EQ(position - given, std::max(std::abs(loc.count[static_cast<std::size_t>(i - 1)]) - 1, 0));
    }
    EXPECT_TRUE(std::equal(atoms_before.begin(), atoms_before.end(), m.Atoms.Atom_Par.begin()));
    EXPECT_TRUE(std::equal(slots_before.begin(), slots_before.end(), m.Phase_Params.Phase_Par.begin()));
    EXPECT_EQ(std::memcmp(&pops_before, &d.Pop, sizeof(d.Pop)), 0);
    // A last population already outside [0, 1] takes no move, and the halving ends.
    d.Pop[1][0] = -0.1f;
    Real shift = 0.2f;
    bool reduced = false;
    position = 6;
    Shift_Search_Parameter(1, 1, 5, position, loc, shift, reduced, nullptr);
    EXPECT_TRUE(reduced);
    EXPECT_EQ(shift, 0.0f);
}

void Expect_Recovered(const Job_Model& m, const fs::path& dir)
{
    // The two O atoms are alike: either may take either site.
    const auto o2 = Site(m, 2), o3 = Site(m, 3);
    EXPECT_LT(std::min(std::max(Site_Error(o2, True_Sites[1]), Site_Error(o3, True_Sites[2])),
                       std::max(Site_Error(o2, True_Sites[2]), Site_Error(o3, True_Sites[1]))),
              0.005f);
    const auto& best = m.Search.Best_Costs;
    EXPECT_LT(best[0], 0.5f);
    EXPECT_LE(best[0], best[1]);
    EXPECT_LE(best[1], best[2]);
    // The best solution's file holds the phase block with the recovered atoms.
    std::ifstream so(dir / "job.so1");
    ASSERT_TRUE(so.good());
    std::stringstream text;
    text << so.rdbuf();
    EXPECT_NE(text.str().find("!  Data for PHASE number:   1  ==> Current R_Bragg:"), std::string::npos);
    EXPECT_NE(text.str().find("O2     O"), std::string::npos);
    // The phase line with Irf written as 0, and the codewords of O2 (parameters 1 to 3).
    EXPECT_NE(text.str().find("\n   3   0   0 0.0 0.0 0.0   0   0   0   0   0        0.00   0   0   0\n"),
              std::string::npos);
    EXPECT_NE(text.str().find("\n                 11.00    21.00    31.00     0.00     0.00\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "job.so3"));
    EXPECT_FALSE(fs::exists(dir / "job.so4"));
}

// Annealing from a random start with variable steps: temperatures from t_ini down by 0.9, each of
// cycles Monte-Carlo cycles, the first thermal of them thermalising.
void Random_Start_Annealing(Search_Settings& s, Real t_ini, Integer temperatures, Integer cycles, Integer thermal)
{
    s.T_ini = t_ini;
    s.Anneal = 0.9f;
    s.Accept = 0.0001f;
    s.NumTemps = temperatures;
    s.Nconfg = cycles;
    s.NumThCyc = thermal;
    s.InitConf = 0;
    s.NAlgor = 0;
}

TEST(SearchRecovery, AnnealingFromARandomStart)
{
    const fs::path dir = Temp_Dir("annealing");
    Job_Model& m = Simulated_Crystal(dir);
    m.Flags.Cry = 3;
    Random_Start_Annealing(m.Search, 20.0f, 80, 30, 5);
    m.Patterns.Ls2(1) = 6;
    m.Phases.Spg_Symbol(1) = "P 1 21/c 1";
    Simulated_Annealing(1, 6);
    Expect_Recovered(m, dir);
    EXPECT_TRUE(fs::exists(dir / "job.anl"));
    EXPECT_TRUE(fs::exists(dir / "job.cfg"));
    // The frame file: its header, then one frame per Monte-Carlo cycle of the four images of
    // each atom, labelled in the first frame only.
    std::ifstream snl(dir / "job.snl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(snl, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 5u + 13u * 2u);
    EXPECT_EQ(lines[1], "NFRAMES 2400");
    EXPECT_EQ(lines[3], "LATT P");
    EXPECT_EQ(lines[4], "Crystal Structure ");
    EXPECT_EQ(lines[5], "   ");
    EXPECT_EQ(lines[6].substr(52), "Fe    Fe1   ");
    EXPECT_EQ(lines[5 + 13], "   ");
    EXPECT_EQ(lines[6 + 13].substr(42), std::string(26, ' '));
}

TEST(SearchRecovery, MonteCarloWithTwentyThousandConfigurations)
{
    const fs::path dir = Temp_Dir("montecarlo");
    // One light atom free (x, y, z of O2) in a box of 0.02 about its site, O3 at its true site; the
    // grid-search title runs the same random draws.
    for (int cry : {2, -2}) {
        SCOPED_TRACE(cry);
        Job_Model& m = Simulated_Crystal(dir);
        m.Flags.Cry = cry;
        for (int k = 4; k <= 6; ++k) m.Refined.NUMPAR(k) = 0;
        for (int k = 1; k <= 3; ++k) {
            m.Refined.VLIM1(k) = True_Sites[1][static_cast<std::size_t>(k - 1)] - 0.01f;
            m.Refined.VLIM2(k) = True_Sites[1][static_cast<std::size_t>(k - 1)] + 0.01f;
            m.Atoms.Atom_Par(2, k) = 0.5f;
        }
        m.Search.Nconfg = 20000;
        Montecarlo_Search(1);
        EXPECT_LT(Site_Error(Site(m, 2), True_Sites[1]), 0.005f);
        EXPECT_LT(m.Search.Best_Costs[0], 0.5f);
        EXPECT_LE(m.Search.Best_Costs[0], m.Search.Best_Costs[1]);
        EXPECT_LE(m.Search.Best_Costs[1], m.Search.Best_Costs[2]);
        EXPECT_TRUE(fs::exists(dir / "job.so1"));
    }
}

// The costs' fixture: cctbx intensities as observed, and numpy's R factors (scale fitted) of
// configurations of the two O atoms, without and with a Shelx-like extinction.
struct Cost_Fixture {
    using Config = std::pair<std::array<float, 6>, double>;
    std::vector<float> fobs;
    std::vector<Config> configs, with_extinction;
    float ext1 = 0.0f, lambda = 0.0f;
};

Cost_Fixture Read_Cost_Fixture()
{
    Cost_Fixture f;
    for (const std::string& line : bremtok_test::Fixture_Lines("search_costs.txt")) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "refl") {
            int h, k, l;
            double v;
            in >> h >> k >> l >> v;
            f.fobs.push_back(static_cast<float>(v));
        } else if (word == "config" || word == "config_extinction") {
            std::array<float, 6> c{};
            double rf2;
            for (float& v : c) in >> v;
            in >> rf2;
            (word == "config" ? f.configs : f.with_extinction).emplace_back(c, rf2);
        } else if (word == "extinction") {
            in >> f.ext1 >> f.lambda;
        }
    }
    return f;
}

// The simulated crystal observed as the fixture says, the O atoms at c; the sum of the observed.
float Observe_Fixture(Job_Model& m, const Cost_Fixture& f)
{
    const int n = m.Dimensions.MaxREFLX;
    EXPECT_EQ(static_cast<int>(f.fobs.size()), n);
    float s_obs = 0.0f;
    for (int i = 0; i < n && i < static_cast<int>(f.fobs.size()); ++i) {
        m.Reflections.FOBS(n - i, 1) = f.fobs[static_cast<std::size_t>(i)];
        s_obs += f.fobs[static_cast<std::size_t>(i)];
    }
    m.Reflections.SumF2_Xtal(1, 1) = s_obs;
    return s_obs;
}

void Place_O_Atoms(Job_Model& m, const std::array<float, 6>& c)
{
    for (int k = 1; k <= 6; ++k) m.Atoms.Atom_Par(2 + (k - 1) / 3, 1 + (k - 1) % 3) = c[static_cast<std::size_t>(k - 1)];
}

// The cost of both searches against numpy's R factor of cctbx intensities (scale fitted), for
// configurations from the right one to one far off: the annealing cost directly, the Monte-Carlo
// search through a configuration drawn inside limits that hold it alone (its kept cost).
TEST(SearchRecovery, CostsAgreeWithAnIndependentRFactor)
{
    const Cost_Fixture f = Read_Cost_Fixture();
    ASSERT_EQ(f.configs.size(), 4u);
    for (const auto& [c, rf2] : f.configs) {
        for (bool montecarlo : {false, true}) {
            SCOPED_TRACE(montecarlo ? "Monte-Carlo" : "annealing cost");
            Job_Model& m = Simulated_Crystal(Temp_Dir("costs"));
            const int n = m.Dimensions.MaxREFLX;
            const float s_obs = Observe_Fixture(m, f);
            Place_O_Atoms(m, c);
            for (int k = 1; k <= 6; ++k) m.Refined.VLIM1(k) = m.Refined.VLIM2(k) = c[static_cast<std::size_t>(k - 1)];
            double got = 0.0;
            if (montecarlo) {
                m.Flags.Cry = 2;
                m.Search.Nconfg = 1;
                m.Search.Nsolu = 1;
                Montecarlo_Search(1);
                got = m.Search.Best_Costs[0];
            } else {
                Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
                got = Annealing_Cost(1, 1, 0, n, 1, s_obs);
            }
            EXPECT_NEAR(got, rf2, 2e-3 + 1e-4 * rf2) << c[0] << " " << c[1] << " " << c[2];
        }
    }
}

// With extinction, the cost of a configuration is that of its own intensities: the same after
// the right configuration as after one far off (up to the rounding of the fitted scale, which
// carries over; the extinction of the intensities before moved it by 0.4 to 0.7), and numpy's R factor of the cctbx intensities each with its own extinction.
TEST(SearchRecovery, CostWithExtinctionIsOfTheConfigurationAlone)
{
    const Cost_Fixture f = Read_Cost_Fixture();
    ASSERT_EQ(f.with_extinction.size(), 4u);
    ASSERT_GT(f.ext1, 0.0f);
    Job_Model& m = Simulated_Crystal(Temp_Dir("extinction"));
    const int n = m.Dimensions.MaxREFLX;
    const float s_obs = Observe_Fixture(m, f);
    m.Xtal.Phase_Lambda(1, 1) = f.lambda;
    m.Phase_Params.Ext_Model(1) = 1;
    m.Phase_Params.Phase_Par(1, 13, 1) = f.ext1;
    Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
    for (const auto& [c, rf2] : f.with_extinction) {
        std::vector<double> costs;
        for (const auto& before : {f.configs.front().first, f.configs.back().first}) {
            Place_O_Atoms(m, before);
            Annealing_Cost(1, 1, 0, n, 1, s_obs);
            Place_O_Atoms(m, c);
            costs.push_back(Annealing_Cost(1, 1, 0, n, 1, s_obs));
            EXPECT_NEAR(costs.back(), rf2, 2e-3 + 1e-4 * rf2) << c[0] << " " << c[1] << " " << c[2];
        }
        // A fitted scale a few ulps off moves an R factor in percent by about 1e-5.
        EXPECT_NEAR(costs[0], costs[1], 5e-5) << c[0] << " " << c[1] << " " << c[2];
    }
}

// The annealing cost's intensities after the search table is filled again (an O atom made Fe),
// after its entries are rewritten in place under generation 0, and after the slots' s2 change,
// are those of a pass made afresh, to the bit: what the one pass kept is not taken for the new.
TEST(SearchRecovery, RefilledSearchTableIsTakenByTheKeptPass)
{
    Job_Model& m = Simulated_Crystal(Temp_Dir("refill"));
    m.Search.Nscalef = 0;
    const int n = m.Dimensions.MaxREFLX;
    auto intensities = [&] {
        Annealing_Cost(1, 1, 0, n, 1, m.Reflections.SumF2_Xtal(1, 1));
        return std::vector<float>(&m.Reflections.FF(1, 1), &m.Reflections.FF(1, 1) + n);
    };
    auto fresh = [&] {
        Forget_Kept_Operator_Sums();
        return intensities();
    };
    Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
    const std::vector<float> before = intensities();
    m.Scattering.Atom_Species(2, 1) = m.Scattering.Atom_Species(1, 1);
    Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
    const std::vector<float> refilled = intensities();
    EXPECT_NE(refilled, before);
    EXPECT_EQ(refilled, fresh());
    Search_Table().generation = 0;
    for (float& f : Search_Table().nuclear) f *= 0.5f;
    const std::vector<float> rewritten = intensities();
    EXPECT_NE(rewritten, refilled);
    EXPECT_EQ(rewritten, fresh());
    // The slots' sin(theta)/lambda of a larger cell: the pass takes the slots' new s2.
    for (int r = 1; r <= n; ++r) m.Reflections.REFS(r, 4, 1) *= 0.99f;
    const std::vector<float> larger = intensities();
    EXPECT_NE(larger, rewritten);
    EXPECT_EQ(larger, fresh());
}

// The integrated-intensity cost over groups of overlapping reflections (every fifth slot in walk
// order observed with the next, every seventh of no scale), as an R factor and as a reduced
// chi-square by weighting schemes 0 and 2, against the cost's formulas in double over the
// intensities and corrections the call formed; in plot mode the same cost and one point a group.
TEST(SearchRecovery, IntegratedCostOverGroupsAsItsFormulas)
{
    struct Case {
        bool chi2;
        Integer iwg;
    };
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{true, 2}}) {
        SCOPED_TRACE(std::string(c.chi2 ? "chi-square" : "R factor") + ", scheme " + std::to_string(c.iwg));
        Job_Model& m = Simulated_Crystal(Temp_Dir("groups"));
        m.Search.Nscalef = 0;
        m.Search.Accept_Negative = c.chi2;
        m.Patterns.Iwg(1) = c.iwg;
        m.Phase_Params.Phase_Par(1, 1, 1) = 0.9f;
        const int n = m.Dimensions.MaxREFLX;
        auto& r = m.Reflections;
        int walked = 0;
        for (int slot = n; slot >= 1; --slot, ++walked) {
            if (walked % 5 == 4) r.FOBS(slot, 1) = -1.0f;
            if (walked % 7 == 6) r.ICOD(slot, 1) = 0;
            r.SIGM(slot, 1) = 0.5f + 0.01f * static_cast<float>(slot);
        }
        r.Nobs_Xtal(1, 1) = n - n / 5;
        const float s_obs = r.SumF2_Xtal(1, 1);
        Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
        const double got = Annealing_Cost(1, 1, 0, n, 1, s_obs);
        double acc = 0.0, sum = 0.0;
        int groups = 0;
        for (int slot = n; slot >= 1; --slot) {
            if (r.ICOD(slot, 1) != 0) acc += 0.9 * double(r.CORR(slot, 1)) * r.FF(slot, 1);
            const double fobs = r.FOBS(slot, 1);
            if (fobs < 0.0) continue;
            ++groups;
            const double sigma = r.SIGM(slot, 1);
            const double var = c.iwg == 2 ? sigma * sigma + 0.04 * std::pow((fobs + 2.0 * acc) / 3.0, 2) : sigma * sigma;
            sum += c.chi2 ? (fobs - acc) * (fobs - acc) / var : std::abs(fobs - acc);
            acc = 0.0;
        }
        const double want = c.chi2 ? sum / (r.Nobs_Xtal(1, 1) - m.Flags.Nre) : 100.0 * sum / s_obs;
        EXPECT_GT(want, 0.0);
        EXPECT_NEAR(got, want, 2e-5 * want);
        EXPECT_EQ(Annealing_Cost(1, 1, 0, n, 1, s_obs, true), static_cast<Real>(got));
        EXPECT_EQ(m.Patterns.NPTS(1), groups);
    }
}

// The cost over ranges of slots that are no whole number of 16 (the crystal's 224 slots are 14 x
// 16, so a slot the sums' tail loses shows only here): the sum the scale is fitted to, the R factor
// of slots each closing its group and the same through the group terms of plot mode, each against
// a plain sum in double over the slots the call formed.
TEST(SearchRecovery, CostSumsEverySlotOfARangeNotAWholeNumberOfLanes)
{
    struct Range {
        Integer first, last;
    };
    for (const Range rg : {Range{1, 224}, Range{4, 224}, Range{1, 17}, Range{9, 23}, Range{200, 200}, Range{2, 223}}) {
        SCOPED_TRACE("slots " + std::to_string(rg.first) + " to " + std::to_string(rg.last));
        Job_Model& m = Simulated_Crystal(Temp_Dir("tail"));
        auto& r = m.Reflections;
        ASSERT_GE(m.Dimensions.MaxREFLX, rg.last);
        // Observations off the model by a different amount at every slot, so no slot's term is 0.
        double s_obs = 0.0;
        for (Integer slot = rg.first; slot <= rg.last; ++slot) {
            r.FOBS(slot, 1) *= 1.0f + 0.3f * std::sin(0.7f * static_cast<float>(slot));
            s_obs += r.FOBS(slot, 1);
        }
        Precompute_Search_Tables(1, 1, 0, rg.last, rg.first, Phase_Metric(1, 1));
        auto r_factor = [&](double scale) {
            double d = 0.0;
            for (Integer slot = rg.first; slot <= rg.last; ++slot)
                d += std::abs(double(r.FOBS(slot, 1)) - scale * double(r.CORR(slot, 1)) * r.FF(slot, 1));
            return 100.0 * d / s_obs;
        };
        Real calculated = -1.0f;
        const double fitted = Annealing_Cost(1, 1, 0, rg.last, rg.first, static_cast<Real>(s_obs), false, &calculated);
        double want_sum = 0.0;
        for (Integer slot = rg.first; slot <= rg.last; ++slot) want_sum += double(r.CORR(slot, 1)) * r.FF(slot, 1);
        EXPECT_NEAR(calculated, want_sum, 2e-6 * want_sum);
        const double scale = Annealing_Scale(1, 1, 1);
        EXPECT_NEAR(scale, s_obs / want_sum, 2e-6 * scale);
        EXPECT_NEAR(fitted, r_factor(scale), 1e-4 + 2e-5 * fitted);  // one slot fits to 0

        m.Search.Nscalef = 0;
        Annealing_Scale(1, 1, 1) = 0.9f;
        const double want = r_factor(0.9);
        EXPECT_GT(want, 1.0);
        EXPECT_NEAR(Annealing_Cost(1, 1, 0, rg.last, rg.first, static_cast<Real>(s_obs)), want, 2e-5 * want);
        EXPECT_NEAR(Annealing_Cost(1, 1, 0, rg.last, rg.first, static_cast<Real>(s_obs), true), want, 2e-5 * want);
    }
}

// Jobs the searches cannot carry out stop before the first configuration, saying why.
TEST(SearchRecovery, RefusalsBeforeTheSearch)
{
    struct Case {
        const char* what;
        std::function<void(Job_Model&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"thermalisation", [](Job_Model& m) { m.Search.NumThCyc = m.Search.Nconfg; },
         "Thermalisation cycles (NumThCyc =    30) leave none of the    30 Monte-Carlo cycles"},
        {"no observation", [](Job_Model& m) { m.Phases.RMub(1, 1) = 1e9f; }, "passes the Rmub test"},
        {"chi-square", [](Job_Model& m) { m.Search.Accept_Negative = true; }, "has no degrees of freedom"},
        {"flipping ratios",
         [](Job_Model& m) {
             m.Phases.Jbt(1) = 10;
             m.Xtal.Phase_itypd(1, 1) = 2;
         },
         "Flipping-ratio data cannot be searched in this version of the program"},
        {"kind", [](Job_Model& m) { m.Phases.Jbt(1) = 3; }, "The searches cannot compute the intensities of"},
        {"no calculated intensity",
         [](Job_Model& m) {
             for (int a = 1; a <= 3; ++a) m.Atoms.Atom_Par(a, 5) = 0.0f;
         },
         "The calculated intensities of phase  1 sum to zero: the scale of the search cannot be fitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Job_Model& m = Simulated_Crystal(Temp_Dir("refusals"));
        m.Flags.Cry = 3;
        m.Search.NumTemps = 2;
        m.Search.Nconfg = 30;
        m.Search.Anneal = 0.9f;
        m.Search.T_ini = 1.0f;
        c.change(m);
        bremtok_test::Console_Capture console;
        EXPECT_THROW(Simulated_Annealing(1, 6), halvane::program::Program_Stop);
        EXPECT_NE(console.text().find(c.message), std::string::npos) << console.text();
        EXPECT_EQ(console.text().find("Initial configuration cost"), std::string::npos);
    }
}

}  // namespace

namespace {

// A profile point pairs its coefficients with the slots in reverse: from its lowest slot up, the
// last coefficient first; the R factor is on the profile's observed sum.
TEST(SearchRecovery, ProfileCostPairsCoefficientsInReverse)
{
    Job_Model& m = Simulated_Crystal(Temp_Dir("profile"));
    m.Patterns.Ipr(1) = -1;
    m.Search.Nscalef = 0;
    const int n = m.Dimensions.MaxREFLX;
    Search_Settings& st = m.Search;
    st.Spr_Points.allocate(1);
    Spr_Point& q = st.Spr_Points(1);
    q.N_Contrib = 2;
    q.Contrib.allocate(2);
    q.Contrib(1) = 0.25f;  // reflection 1 of the point: the higher slot n
    q.Contrib(2) = 0.75f;  // reflection 2: slot n - 1
    q.Ref_From_End_First = n;
    q.Ref_From_End_Last = n - 1;
    q.Yobs = 100.0f;
    st.Spr_N_Points = 1;
    st.Spr_Sum_Yobs = 100.0f;
    Precompute_Search_Tables(1, 1, 0, n, 1, Phase_Metric(1, 1));
    const Real cost = Annealing_Cost(1, 1, 0, n, 1, 1.0f);
    const Real want = 0.25f * m.Reflections.FF(n, 1) + 0.75f * m.Reflections.FF(n - 1, 1);
    EXPECT_NEAR(q.Ycal, want, 1e-4f * want);
    EXPECT_NEAR(cost, 100.0f * std::abs(100.0f - want) / 100.0f, 1e-3f);
}

}  // namespace

namespace {

// Parameter 1 shared by z of Fe1 (its first place, multiplier -1) and x of O2 (multiplier +1):
// their sum is the tie. O2's y moves with multiplier 0.5.
void Tie_Fe_And_O2(Job_Model& m)
{
    m.Atoms.Atom_Par_Number(1, 3) = 1;
    m.Atoms.Atom_Code(1, 3) = -1.0f;
    m.Atoms.Atom_Code(2, 2) = 0.5f;
}

Real Tied_Sum(const Job_Model& m) { return m.Atoms.Atom_Par(1, 3) + m.Atoms.Atom_Par(2, 1); }

// z of Fe1 plus x of O2 in a phase-data file of the kept solutions.
Real Tied_Sum_In(const fs::path& file)
{
    std::ifstream in(file);
    Real z_fe = 0.0f, x_o2 = 0.0f;
    int found = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string label, type;
        Real x = 0.0f, y = 0.0f, z = 0.0f;
        if (!(words >> label >> type >> x >> y >> z)) continue;
        if (label == "Fe1") z_fe = z, ++found;
        if (label == "O2") x_o2 = x, ++found;
    }
    EXPECT_EQ(found, 2) << file;
    return z_fe + x_o2;
}

}  // namespace

// A move of the code's variable by d moves each place by its multiplier times d.
TEST(SearchRecovery, MovesCarryTheirMultipliers)
{
    Job_Model& m = Simulated_Crystal(Temp_Dir("multipliers"));
    Tie_Fe_And_O2(m);
    Parameter_Locations loc;
    ASSERT_TRUE(Find_Parameter_Locations(1, 1, 3, 0, 6, loc));
    Integer position = 6;
    bool reduced = false;
    Real shift = 0.1f;
    Shift_Search_Parameter(1, 1, 1, position, loc, shift, reduced);
    EXPECT_NEAR(m.Atoms.Atom_Par(1, 3), 0.3321f - 0.1f, 1e-6f);  // Fe1 z, multiplier -1
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 1), 0.4012f + 0.1f, 1e-6f);  // O2 x, multiplier +1
    shift = 0.1f;
    Shift_Search_Parameter(1, 1, 2, position, loc, shift, reduced);
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 2), 0.0871f + 0.05f, 1e-6f);  // O2 y, multiplier 0.5
    EXPECT_FALSE(reduced);
}

// Both searches from a seeded random start: the tie holds in the model they leave and in every
// kept solution's file, whatever the sign of its first place.
TEST(SearchRecovery, ATieHoldsThroughTheRandomStartAndEveryMove)
{
    for (const int cry : {3, 2}) {
        SCOPED_TRACE(cry);
        const fs::path dir = Temp_Dir("tie_" + std::to_string(cry));
        Job_Model& m = Simulated_Crystal(dir);
        Tie_Fe_And_O2(m);
        m.Flags.Cry = cry;
        const Real sum = Tied_Sum(m);
        bremtok_test::Console_Capture console;
        if (cry == 3) {
            Random_Start_Annealing(m.Search, 5.0f, 4, 12, 2);
            Simulated_Annealing(1, 6);
        } else {
            m.Search.Nconfg = 300;
            Montecarlo_Search(1);
        }
        EXPECT_NEAR(Tied_Sum(m), sum, 1e-4f);
        EXPECT_NE(m.Atoms.Atom_Par(1, 3), 0.3321f);  // the tie did move
        for (const char* so : {"job.so1", "job.so2", "job.so3"}) EXPECT_NEAR(Tied_Sum_In(dir / so), sum, 2e-5f) << so;
    }
}
