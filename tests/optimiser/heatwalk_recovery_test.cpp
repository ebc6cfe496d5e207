// Heatwalk recovers anglesite (PbSO4) from neutron |F| that cctbx computed for the file's
// structure (scripts/make_heatwalk_pbso4_fixture.py), starting from moved coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/kernel_clones.h"
#include "optimiser/optimiser_files.h"

namespace {

// The search takes some 10^4 evaluations: about half a second optimised, ten times that under the
// sanitizers, which run a short search over the same path and check its files only.
#if defined(__SANITIZE_ADDRESS__) || defined(BREMTOK_KERNELS_UNDER_ASAN)
constexpr bool Full_Search = false;
#else
constexpr bool Full_Search = true;
#endif

using bremtok_test::Read_File;
using bremtok_test::Write_File;
using V = std::array<double, 3>;

struct Site {
    std::string species;
    V x;
};

// PbSO4-Wyckoff.cif.
const std::vector<Site> Reference = {{"Pb", {0.18820, 0.25, 0.16700}}, {"S", {0.06300, 0.25, 0.68600}},
                                     {"O", {-0.09500, 0.25, 0.60000}}, {"O", {0.18100, 0.25, 0.54300}},
                                     {"O", {0.08500, 0.02600, 0.80600}}};

// The operators of P n m a as the CIF lists them.
V Op(int n, const V& p)
{
    const double x = p[0], y = p[1], z = p[2];
    switch (n) {
    case 0: return {x, y, z};
    case 1: return {0.5 - x, 0.5 + y, 0.5 + z};
    case 2: return {x, 0.5 - y, z};
    case 3: return {0.5 - x, -y, 0.5 + z};
    case 4: return {-x, -y, -z};
    case 5: return {0.5 + x, 0.5 - y, 0.5 - z};
    case 6: return {-x, 0.5 + y, -z};
    default: return {0.5 + x, y, 0.5 - z};
    }
}

double Cell_Distance(const V& a, const V& b)
{
    double s = 0;
    for (int i = 0; i < 3; ++i) {
        double d = a[i] - b[i];
        d -= std::round(d);
        s += d * d;
    }
    return std::sqrt(s);
}

// Largest distance of a found site from the nearest image of a reference site of its species,
// the found structure taken through origin shift t and, with invert, the inversion.
double Worst(const std::vector<Site>& found, const V& t, bool invert)
{
    double worst = 0;
    for (const auto& f : found) {
        V p = f.x;
        for (int i = 0; i < 3; ++i) p[i] = (invert ? -p[i] : p[i]) + t[i];
        double best = std::numeric_limits<double>::max();
        for (const auto& r : Reference)
            if (r.species == f.species)
                for (int n = 0; n < 8; ++n) best = std::min(best, Cell_Distance(Op(n, r.x), p));
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(HeatwalkRecovery, AnglesiteFromNeutronModuli)
{
    bremtok_test::Work_Dir dir("heatwalk_recovery");
    std::filesystem::copy_file(std::string(BREMTOK_FIXTURES) + "/pbso4_neutron_f.hkl", "pbso4_neutron_f.hkl");
    Write_File("pb.kvf", "TITLE anglesite, coordinates moved off\n"
                         "CELL 8.48 5.398 6.958 90 90 90\n"
                         "SPGR P n m a\n"
                         "ATOM Pb  Pb  0.25000 0.25000 0.30000 0.7896 0.5\n"
                         "ATOM S   S   0.10000 0.25000 0.60000 0.7896 0.5\n"
                         "ATOM O1  O   0.00000 0.25000 0.50000 0.7896 0.5\n"
                         "ATOM O2  O   0.25000 0.25000 0.70000 0.7896 0.5\n"
                         "ATOM O3  O   0.15000 0.10000 0.70000 0.7896 1.0\n"
                         "opti fobs-fcal 1\n"
                         "HKL-OBS pbso4_neutron_f.hkl\n"
                         "vary xyz 0 1 0.02 1\n"
                         "SIM_ANN\n" +
                             std::string(Full_Search ? "TEMPARM 5.0 0.8 25\n" : "TEMPARM 5.0 0.8 2\n") +
                             "ALGOR_T 0 3 30 2 0.01\n"
                             "SEEDVAL 4321\n"
                             "INITCON random\n");
    const auto r = optimiser_test::Run_Heatwalk({"pb"});
    ASSERT_EQ(r.status, 0) << r.out;
    double best_cost = std::numeric_limits<double>::max();
    std::vector<Site> best;
    for (const char* f : {"pb_sol01.kvf", "pb_sol02.kvf", "pb_sol03.kvf"}) {
        std::istringstream in(Read_File(f));
        std::string line;
        double cost = -1;
        std::vector<Site> sites;
        while (std::getline(in, line)) {
            if (const auto p = line.find("cost="); p != std::string::npos) cost = std::stod(line.substr(p + 5));
            if (line.rfind("Atom ", 0) == 0) {
                std::istringstream w(line.substr(5));
                std::string label;
                Site s;
                w >> label >> s.species >> s.x[0] >> s.x[1] >> s.x[2];
                sites.push_back(s);
            }
        }
        ASSERT_EQ(sites.size(), 5u) << f;
        if (cost >= 0 && cost < best_cost) best_cost = cost, best = sites;
    }
    if (!Full_Search) GTEST_SKIP() << "short search under the sanitizers: files checked only";
    EXPECT_LT(best_cost, 1.0);
    double worst = std::numeric_limits<double>::max();
    for (int shift = 0; shift < 8; ++shift)
        for (bool invert : {false, true})
            worst = std::min(worst, Worst(best, {0.5 * (shift & 1), 0.5 * ((shift >> 1) & 1), 0.5 * ((shift >> 2) & 1)}, invert));
    EXPECT_LT(worst, 0.003);
}

}  // namespace
