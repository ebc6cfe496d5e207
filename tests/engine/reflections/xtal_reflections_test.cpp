// Reflections of a simulated integrated-intensity job: cctbx's unique sets with their
// multiplicities and 2theta, the order from the top, GAM from UB, the satellite rules, the
// stacking of a second phase, and the reported cut.
#include "refinement/engine/reflections/xtal_reflections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Fixture_Lines;
using bremtok_test::Split;
using bremtok_test::Words;

namespace {

namespace refl = halvane::reflections;

// One reference list from the fixture. Each entry of refs is filed under the index triple that Key
// returns for the whole set of equivalents, so the fixture must hold that same representative or
// the lookup in the first test fails.
struct Case {
    std::string name, symbol;
    std::array<float, 6> cell{};
    float lambda = 0, xmin = 0, xmax = 0;
    std::map<std::array<int, 3>, std::pair<int, double>> refs;  // key -> multiplicity, 2theta
};

// Reads the fixture in one pass. A "case" line is cut at the bars into name, symbol, six cell
// values and then wavelength with the 2theta limits; a "ref" line goes to the case read last, so
// it must come after its "case" line.
std::vector<Case> Cases()
{
    std::vector<Case> out;
    for (const std::string& line : Fixture_Lines("xtal_lists.txt")) {
        const auto w = Words(line);
        if (w[0] == "case") {
            const auto f = Split(line, '|');
            Case c;
            c.name = Words(f[0])[1];
            // A space-group symbol can contain blanks, as "P m m m" does, so this field is trimmed
            // as a whole and not split into words like the others.
            c.symbol = std::string(halvane::text::Trimmed(f[1].substr(1)));
            const auto cell = Words(f[2]);
            for (int i = 0; i < 6; ++i) c.cell[i] = std::stof(cell[i]);
            const auto pat = Words(f[3]);
            c.lambda = std::stof(pat[0]);
            c.xmin = std::stof(pat[1]);
            c.xmax = std::stof(pat[2]);
            out.push_back(c);
        } else if (w[0] == "ref") {
            out.back().refs[{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])}] = {std::stoi(w[4]), std::stod(w[5])};
        }
    }
    return out;
}

// Builds a job of one pattern in which all phases share one symbol and one cell, so each phase
// should give the same list. The dimensions are set before the arrays are allocated, and the job's
// own values are written after Init_Job so that nothing it sets can replace them.
Job_Model& Sim_Job(Integer max_reflections, const std::string& symbol, const std::array<float, 6>& cell, float lambda,
                   float xmin, float xmax, Integer phases = 1)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxPARAM = 4;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = phases;
    m.Flags.Cry = 4;
    m.Xtal.Lambda = lambda;
    m.Patterns.Thmin(1) = xmin;
    m.Patterns.Thmax(1) = xmax;
    for (Integer p = 1; p <= phases; ++p) {
        halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(p));
        halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(p));
    }
    return m;
}

// Reduces a reflection to one name for its set: the lexicographically largest triple among its
// equivalents and their opposites. In P m m m, (-1 0 2) and (1 0 -2) both become (1 0 2), so the
// comparison does not depend on which member the generator kept.
std::array<int, 3> Key(const Irefs_Fields& f, const halvane::symmetry::Space_Group_Type& spg)
{
    // A point group has at most 48 operations, so 96 places are enough even with the opposite of
    // each image.
    std::vector<refl::Vec3_I> list(96);
    int n = 0;
    refl::Get_Equiv_Hkl_I({f.h, f.k, f.l}, spg, true, n, list);
    std::array<int, 3> key{f.h, f.k, f.l};
    for (int i = 0; i < n; ++i) {
        key = std::max(key, std::array<int, 3>{list[i][0], list[i][1], list[i][2]});
        key = std::max(key, std::array<int, 3>{-list[i][0], -list[i][1], -list[i][2]});
    }
    return key;
}

// Reads the packed indices and phase of entry e, which is a position in the table and not a rank
// in the list.
Irefs_Fields At(Integer e) { return Unpack_Irefs(Job().Reflections.IREFS(e, 1)); }

}  // namespace

TEST(XtalReflections, UniqueSetsAgainstCctbx)
{
    const auto cases = bremtok_test::Expect_Cases(Cases(), 4, "xtal_lists.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Sim_Job(4000, c.symbol, c.cell, c.lambda, c.xmin, c.xmax);
        Generate_Xtal_Reflections(m.Dimensions.MaxREFLX, 1);
        const Integer N = m.Reflections.Nref_Xtal(1, 1);
        // Equal counts, every key found in the reference and no key seen twice together make the
        // match one to one; without the count, a missing reflection would pass unnoticed.
        ASSERT_EQ(N, static_cast<Integer>(c.refs.size()));
        EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), N);
        std::map<std::array<int, 3>, int> seen;
        for (Integer i = 1; i <= N; ++i) {
            // The list hangs from the top of the table: rank 1 is entry 4000, rank 2 is entry
            // 3999, and the last is entry 4000 + 1 - N.
            const Integer e = 4000 + 1 - i;
            const Irefs_Fields f = At(e);
            EXPECT_EQ(f.Phase, 1);
            const auto key = Key(f, m.Phases.Spg(1));
            const auto it = c.refs.find(key);
            ASSERT_NE(it, c.refs.end()) << f.h << " " << f.k << " " << f.l;
            EXPECT_EQ(++seen[key], 1) << "twice: " << f.h << " " << f.k << " " << f.l;
            EXPECT_EQ(m.Reflections.MLT(e, 1), it->second.first) << f.h << " " << f.k << " " << f.l;
            EXPECT_NEAR(m.Reflections.REFS(e, 2, 1), it->second.second, 2e-3);
            EXPECT_EQ(m.Reflections.ICOD(e, 1), 1);
            EXPECT_EQ(m.Reflections.SIGM(e, 1), 0.1f);
            EXPECT_EQ(m.Reflections.GAM(e, 1), 1.0f);
            // Going down from the top 2theta may only grow; equal values are allowed because
            // different sets can share a spacing.
            if (i > 1) {
                EXPECT_GE(m.Reflections.REFS(e, 2, 1), m.Reflections.REFS(e + 1, 2, 1));
            }
        }
        EXPECT_EQ(m.Reflections.SumF2_Xtal(1, 1), 1.0f);
    }
}

// GAM is sin^2 of the angle between UB h and the third axis: the identity gives (0 0 1) 0 and
// (1 0 0) 1; a second phase stacks below the first; phase 9 packs by the one code.
TEST(XtalReflections, OrientationAndStacking)
{
    Job_Model& m = Sim_Job(200, "P m m m", {4, 5, 6, 90, 90, 90}, 1.0f, 5.0f, 30.0f, 2);
    // Only the diagonal is written, so the exact 0 and 1 expected below rely on a new Table
    // starting with zeros. With this matrix UB h is simply (h, k, l).
    Table<Real, 2> ub{3, 3};
    for (int i = 1; i <= 3; ++i) ub(i, i) = 1.0f;
    Generate_Xtal_Reflections(200, 1, &ub);
    const Integer n1 = m.Reflections.Nref_Xtal(1, 1);
    // Guards against an empty loop below. With wavelength 1, (0 0 1) lies at about 9.6 degrees and
    // (1 0 0) at about 14.4, both inside 5 to 30.
    ASSERT_GT(n1, 3);
    for (Integer e = 200; e > 200 - n1; --e) {
        const Irefs_Fields f = At(e);
        if (f.h == 0 && f.k == 0) {
            EXPECT_EQ(m.Reflections.GAM(e, 1), 0.0f);
        }
        if (f.k == 0 && f.l == 0) {
            EXPECT_EQ(m.Reflections.GAM(e, 1), 1.0f);
        }
    }
    // Must follow the call for phase 1, whose count fixes where this list starts. Phase 1 fills
    // 200 down to 200 - n1 + 1, so the first entry of phase 2 is 200 - n1.
    Generate_Xtal_Reflections(200, 2);
    EXPECT_EQ(m.Reflections.Nref_Xtal(2, 1), n1);
    EXPECT_EQ(At(200 - n1).Phase, 2);
    EXPECT_EQ(At(200 - n1 + 1).Phase, 1);
}

// With one vector k = (0 0 1/2): H = +-(1 1 0) of the list gives H, H + k and -H + k; +-(1 1 1)
// only itself and its satellite; with Irf = -1 no fundamental is kept.
TEST(XtalReflections, SatelliteCandidates)
{
    // H and G live outside the loop because the run with Irf = 0 finds which sign of each pair is
    // kept, and the run with -1 then asks about the same signs. The order 0, -1 therefore matters.
    std::array<int, 3> H{}, G{};
    for (const Integer irf : {0, -1}) {
        Job_Model& m = Sim_Job(400, "P 1", {4, 4.5, 5, 90, 90, 90}, 1.0f, 1.0f, 40.0f);
        m.Phases.Nvk(1) = 1;
        m.Phases.Kvec(1, 1, 3) = 0.5f;
        m.Phases.Irf(1, 1) = irf;
        Generate_Xtal_Reflections(400, 1);
        std::vector<std::pair<std::array<int, 3>, int>> got;
        for (Integer e = 400; e > 400 - m.Reflections.Nref_Xtal(1, 1); --e) {
            const Irefs_Fields f = At(e);
            // IHKL tells a fundamental (0) from a satellite of vector 1, so the same triple can
            // appear once for each.
            got.push_back({{f.h, f.k, f.l}, m.Reflections.IHKL(e, 1)});
        }
        auto has = [&](std::array<int, 3> h, int ivk) {
            return std::find(got.begin(), got.end(), std::make_pair(h, ivk)) != got.end();
        };
        auto neg = [](std::array<int, 3> h) { return std::array<int, 3>{-h[0], -h[1], -h[2]}; };
        if (irf == 0) {
            // Takes the opposite sign when the positive one is absent; the assertions below then
            // prove that the chosen triple really is in the list.
            H = has({1, 1, 0}, 0) ? std::array<int, 3>{1, 1, 0} : std::array<int, 3>{-1, -1, 0};
            G = has({1, 1, 1}, 0) ? std::array<int, 3>{1, 1, 1} : std::array<int, 3>{-1, -1, -1};
            ASSERT_TRUE(has(H, 0));
            ASSERT_TRUE(has(G, 0));
            EXPECT_FALSE(has(neg(H), 0));
        } else {
            EXPECT_FALSE(has(H, 0));
            EXPECT_FALSE(has(G, 0));
        }
        EXPECT_TRUE(has(H, 1));
        // For H = (1 1 0) the satellites (1 1 1/2) and (-1 -1 1/2) are not opposites of each
        // other, so both are needed.
        EXPECT_TRUE(has(neg(H), 1));
        // With c = 5 the point (0 0 1/2) has a spacing of 10, which gives 2theta of about 5.7
        // degrees, inside the range of 1 to 40.
        EXPECT_TRUE(has({0, 0, 0}, 1));  // the origin satellite
        EXPECT_TRUE(has(G, 1));
        EXPECT_FALSE(has(neg(G), 1));
    }
}

TEST(XtalReflections, CutListIsReported)
{
    Job_Model& m = Sim_Job(10, "P m m m", {4, 5, 6, 90, 90, 90}, 1.0f, 5.0f, 60.0f);
    // The capture has to exist before the generation, which is when the message is written.
    Console_Capture cap;
    Generate_Xtal_Reflections(10, 1);
    // The table holds 10 entries and the count stops there, so it never points below entry 1.
    EXPECT_EQ(m.Reflections.Nref_Xtal(1, 1), 10);
    EXPECT_NE(cap.text().find("The list of generated reflections was cut at 10 reflections"), std::string::npos);
}
