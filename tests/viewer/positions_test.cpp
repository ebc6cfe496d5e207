// Equivalent positions against cctbx on special positions, the nudges off the cell faces, the
// spherical angles and the element defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "viewer/element_defaults.h"
#include "viewer/positions.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
using halvane::math3d::Vec3_SP;

class Positions : public ::testing::Test {
protected:
    // The space group and the molecule mode are viewer state shared by the tests, so each one
    // starts from a fresh viewer.
    void SetUp() override { viewer_tests::Fresh_Viewer(); }
};

// The group is set first because Make_Scene_Atom is handed the viewer's current one. It stays set
// after the call, until the next call replaces it.
Atom_Data Atom_In(const std::string& group, const Vec3_SP& x) {
    EXPECT_TRUE(Set_Viewer_SpaceGroup(group)) << group;
    Atom_Data a;
    Make_Scene_Atom("A1", "Fe", x, 0.5f, 1.0f, {1, 1, 1, 1}, Viewer_SpaceGroup(), a);
    return a;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream s(line);
    // Blanks around a field are kept, which is why the group name is trimmed by the caller. The
    // number readers skip them.
    for (std::string part; std::getline(s, part, '|');) f.push_back(part);
    return f;
}

// Each orbit holds cctbx's positions, each within the nudge of 1e-4 per coordinate, once.
TEST_F(Positions, OrbitsOfSpecialPositionsMatchCctbx) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("orbits.txt")) {
        const auto f = Split(line);
        ASSERT_EQ(f.size(), 4u);
        std::istringstream xs(f[1]), ps(f[3]);
        Vec3_SP x;
        xs >> x[0] >> x[1] >> x[2];
        const int n = std::stoi(f[2]);
        const Atom_Data a = Atom_In(std::string(halvane::text::Trimmed(f[0])), x);
        // The count has to agree before n triples are read from the row.
        ASSERT_EQ(a.Multiplicity, n) << line;
        for (int i = 0; i < n; ++i) {
            Vec3_SP p;
            ps >> p[0] >> p[1] >> p[2];
            const auto hits = std::count_if(a.Orbit.begin(), a.Orbit.end(), [&](const Vec3_SP& q) {
                for (int k = 0; k < 3; ++k)
                    if (std::abs(q[k] - std::max(p[k], 1e-4f)) > 2e-6f) return false;
                return true;
            });
            // No hit means a missing position, two hits a position stored twice.
            EXPECT_EQ(hits, 1) << line << " position " << i + 1;
        }
        ++rows;
    }
    // Guards against a fixture that is cut short or empty, for which the loop would pass without
    // testing anything.
    EXPECT_EQ(rows, 11);
}

TEST_F(Positions, NudgesReductionAndMoleculeMode) {
    Atom_Data a = Atom_In("P 1", {0, 0, 0});
    EXPECT_EQ(a.Orbit, (std::vector<Vec3_SP>{{1e-4f, 1e-4f, 1e-4f}}));
    // On a face of a centric group: the first position is raised like its images, no twin.
    a = Atom_In("P -1", {0, 0.5f, 0});
    // Inversion gives (0, -0.5, 0), the same point one cell away. Were only the image raised, the
    // two would differ by 1e-4 and be kept as separate positions.
    EXPECT_EQ(a.Orbit, (std::vector<Vec3_SP>{{1e-4f, 0.5f, 1e-4f}}));
    a = Atom_In("P -1", {1.3f, -0.2f, 2.0f});
    EXPECT_NEAR(a.Position[0], 0.3f, 1e-6f);
    EXPECT_NEAR(a.Position[1], 0.8f, 1e-6f);
    // Position is reduced to the cell but not nudged: 2.0 gives exactly 0, and the 1e-4 appears
    // only in Orbit.
    EXPECT_EQ(a.Position[2], 0.0f);
    Settings().Molecule_Mode = true;
    // In molecule mode neither the reduction nor the symmetry applies, so even this group of high
    // symmetry leaves one position, as given.
    a = Atom_In("F m -3 m", {1.3f, -0.2f, 2.0f});
    EXPECT_EQ(a.Position, (Vec3_SP{1.3f, -0.2f, 2.0f}));
    EXPECT_EQ(a.Orbit, (std::vector<Vec3_SP>{{1.3f, -0.2f, 2.0f}}));
}

TEST(Spherical, LengthAzimuthElevation) {
    struct Case {
        Vec3_SP v, want;
    };
    // The azimuth is undefined for the zero vector and along z, and is then 0. The zero vector
    // gets an elevation of 90.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 90}}, Case{{0, 0, -2}, {2, 0, -90}}, Case{{0, 1, 0}, {1, 90, 0}},
                          Case{{1, 1, 0}, {std::sqrt(2.0f), 45, 0}}}) {
        const Vec3_SP r = Vector_To_Spherical(c.v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], c.want[i], 1e-4f);
    }
}

TEST(ElementDefaults, MixedAndUpperCaseSymbolsOnly) {
    struct Case {
        const char* symbol;
        Rgba colour;
        float radius;
    };
    // An unknown symbol gets this grey and a radius of 1.0. Colour and radius are looked up
    // separately: Ne has the grey but a radius of its own, 0.38.
    const Rgba grey{0.5f, 0.5f, 0.5f, 1.0f};
    for (const Case& c : {Case{"Fe", {0.62f, 0.31f, 0.01f, 1}, 1.4f}, Case{"FE", {0.62f, 0.31f, 0.01f, 1}, 1.4f},
                          Case{"fe", grey, 1.0f}, Case{"Rb", {0.55f, 0.05f, 0.59f, 1}, 2.35f},
                          Case{"RB", {0.55f, 0.05f, 0.59f, 1}, 2.35f}, Case{"H ", {0.8f, 0.8f, 0.8f, 1}, 0.25f},
                          Case{"H", {0.8f, 0.8f, 0.8f, 1}, 0.25f}, Case{"Hx", grey, 1.0f}, Case{" H", grey, 1.0f},
                          Case{"D ", grey, 1.0f}, Case{"U ", grey, 1.0f}, Case{"Rn", {0.35f, 0.35f, 0.59f, 1}, 1.2f},
                          Case{"Ne", grey, 0.38f}}) {
        EXPECT_EQ(Default_Element_Colour(c.symbol), c.colour) << c.symbol;
        EXPECT_EQ(Default_Element_Radius(c.symbol), c.radius) << c.symbol;
    }
    // One kind of radius for all, so that sizes compare: in PbSO4 the oxygen is the smallest
    // sphere and lead the largest (Slater's atomic radii 0.60, 1.00 and 1.80 A).
    EXPECT_LT(Default_Element_Radius("O"), Default_Element_Radius("S"));
    EXPECT_LT(Default_Element_Radius("S"), Default_Element_Radius("Pb"));
}

}  // namespace
