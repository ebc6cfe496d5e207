// The site blocks of the symmetry file against cctbx's site symmetry: multiplicity, order of the
// site group and the orbit as a set, for special and general positions of Fm-3m, P6_3/mmc,
// R-3m and Pnma (fixture from scripts/make_site_block_fixtures.py).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/setup_listing.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;
using Point = std::array<long, 3>;

// One fixture line. Multiplicity times order equals the number of general positions in the cell,
// so a site in Fm-3m with multiplicity 4 has order 48 (4 x 48 = 192).
struct Site_Case {
    std::string symbol;
    std::array<float, 6> cell{};
    std::array<float, 3> x{};
    int multiplicity = 0, order = 0;
    std::set<Point> orbit;
};

// A point in [0, 1) to 1e-4, as a key.
Point Key(double x, double y, double z)
{
    // Subtracting the floor brings negative coordinates into the cell: -0.25 becomes 0.75 and then
    // 7500. The remainder is needed because rounding can reach the upper edge: 0.99999 rounds to
    // 10000, which must be the same key as 0.
    auto k = [](double v) {
        long n = std::lround((v - std::floor(v)) * 1e4);
        return n % 10000;
    };
    return {k(x), k(y), k(z)};
}

// A fixture line holds six fields parted by "|": symbol, six cell values, three coordinates,
// multiplicity, order, and the orbit points parted by ";". A file that cannot be opened gives an
// empty list, not an error.
std::vector<Site_Case> Read_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/site_blocks.txt");
    std::vector<Site_Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream parts(line);
        for (std::string p; std::getline(parts, p, '|');) f.push_back(p);
        // Lines with another number of fields are dropped silently; the caller's check on the
        // number of cases is what reveals them.
        if (f.size() != 6) continue;
        Site_Case c;
        c.symbol = f[0];
        std::istringstream(f[1]) >> c.cell[0] >> c.cell[1] >> c.cell[2] >> c.cell[3] >> c.cell[4] >> c.cell[5];
        std::istringstream(f[2]) >> c.x[0] >> c.x[1] >> c.x[2];
        c.multiplicity = std::stoi(f[3]);
        c.order = std::stoi(f[4]);
        std::istringstream points(f[5]);
        for (std::string p; std::getline(points, p, ';');) {
            double a = 0, b = 0, d = 0;
            std::istringstream(p) >> a >> b >> d;
            // Orbit points pass through the same key as the listed ones, so both sides are wrapped
            // and rounded alike before they are compared.
            c.orbit.insert(Key(a, b, d));
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(SiteBlock, AgreesWithCctbxSiteSymmetry)
{
    const std::vector<Site_Case> cases = Read_Cases();
    // Without this count, a missing or damaged fixture would leave the loop with few or no cases
    // and the test would still pass.
    ASSERT_EQ(cases.size(), 19u);
    for (const Site_Case& k : cases) {
        Work_Dir dir("site_block");
        Job_Model& m = Setup_Job(1, 1);
        m.Flags.Sym = 1;
        m.Phases.Jbt(1) = 0;
        m.Phases.Nat(1) = 1;
        // The symmetry and cell must be in place before the atom listing, which works out the site
        // from them.
        Set_Phase_Symmetry_And_Cell(1, k.symbol, k.cell);
        Phase_Atoms& at = m.Atoms;
        at.Atom(1) = "X1";
        at.Typ(1) = "FE";
        // The job's arrays count from 1 and the fixture's from 0, hence the shift.
        for (int j = 1; j <= 3; ++j) at.Atom_Par(1, j) = k.x[static_cast<std::size_t>(j - 1)];
        at.Atom_Par(1, 5) = 1.0f;
        List_Initial_Atom_Parameters(1);
        ASSERT_FALSE(Setup_Failed()) << k.symbol;
        const std::vector<std::string> sym = Unit_Lines(3);
        const std::string what = k.symbol + " at " + std::to_string(k.x[0]) + " " + std::to_string(k.x[1]) + " " +
                                 std::to_string(k.x[2]);
        // The multiplicity is read from the second line, so the test stops here if that line does
        // not exist.
        ASSERT_GE(sym.size(), 2u) << what;
        // The number is taken after the last colon, so earlier colons in the line do no harm.
        EXPECT_EQ(std::stoi(sym[1].substr(sym[1].rfind(':') + 1)), k.multiplicity) << what;
        int operators = 0;
        for (const std::string& l : sym)
            if (l.rfind("     Operator ", 0) == 0) ++operators;
        // The identity belongs to the site group but is not among the counted operator lines, so
        // order 48 goes with 47 lines and a general position, order 1, with none.
        EXPECT_EQ(operators == 0 ? 1 : operators + 1, k.order) << what;
        std::set<Point> orbit;
        std::size_t listed = 0;
        for (const std::string& l : sym) {
            if (l.rfind("         X1(", 0) != 0) continue;
            ++listed;
            double a = 0, b = 0, d = 0;
            // The coordinates are read from a fixed slice, 27 characters starting at index 19, so
            // a change in the layout of the orbit line must be matched here.
            std::istringstream(l.substr(19, 27)) >> a >> b >> d;
            orbit.insert(Key(a, b, d));
        }
        // The set alone would hide a point listed twice, since equal keys merge; the count of
        // lines catches it.
        EXPECT_EQ(listed, static_cast<std::size_t>(k.multiplicity)) << what;
        EXPECT_EQ(orbit, k.orbit) << what;
    }
}

}  // namespace
