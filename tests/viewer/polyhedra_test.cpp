// Coordination polyhedra on PbSO4's SO4 tetrahedra (volumes against scipy, placements in the
// box), the POLY lines, hidden groups, a box change, and add/delete sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "halvane/base/units.h"
#include "viewer/hull.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;
using halvane::math3d::Vec3_SP;
using viewer_tests::Calls_Of;

struct Centre {
    Vec3_SP x;
    double volume;
    int placements;
};

// The structure of the fixture, with S-O bonds up to 1.7 A (by element, or by label for each
// O, S then labelled S1 to differ from its element); its S positions.
std::vector<Centre> Load_Pbso4(bool by_labels = false) {
    viewer_tests::Fresh_Viewer();
    std::vector<Centre> centres;
    for (const std::string& line : viewer_tests::Fixture_Rows("pbso4_poly.txt")) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "cell") {
            Vec3_SP l, a;
            s >> l[0] >> l[1] >> l[2] >> a[0] >> a[1] >> a[2];
            Set_Scene_Cell(l, a);
        } else if (key == "group") {
            std::string g;
            s >> g;
            std::replace(g.begin(), g.end(), '_', ' ');
            Set_Viewer_SpaceGroup(g);
        } else if (key == "atom") {
            std::string label, species;
            Vec3_SP x;
            s >> label >> species >> x[0] >> x[1] >> x[2];
            Add_Atom(by_labels && label == "S" ? "S1" : label, species, x, 0.5f, 1.0f, false);
        } else {
            Centre c;
            std::string bar;
            s >> c.x[0] >> c.x[1] >> c.x[2] >> bar >> c.volume >> bar >> c.placements;
            centres.push_back(c);
        }
    }
    if (by_labels)
        for (const char* o : {"O1", "O2", "O3"}) Add_Bond_Rule_By_Labels("S1", o, 0.0f, 1.7f, 1.0f, false);
    else
        Add_Bond_Rule_By_Species("S", "O", 0.0f, 1.7f, 1.0f, false);
    return centres;
}

double Volume(const std::vector<Vec3_SP>& p) {
    double v = 0;
    for (const auto& f : Hull_Faces()) {
        const Vec3_SP& a = p[static_cast<std::size_t>(f[0] - 1)];
        const Vec3_SP& b = p[static_cast<std::size_t>(f[1] - 1)];
        const Vec3_SP& c = p[static_cast<std::size_t>(f[2] - 1)];
        v += (double(a[0]) * (b[1] * c[2] - b[2] * c[1]) + double(a[1]) * (b[2] * c[0] - b[0] * c[2]) +
              double(a[2]) * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
    return v;
}

std::string Poly_Lines() {
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    // One file a test: ctest runs the tests of this file side by side, in processes of their own.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") / ("vistrom_poly_" + name + ".txt");
    EXPECT_EQ(halvane::io::Open_Unit(32, path.string(), {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Write_Poly_Lines(32);
    halvane::io::Close_Unit(32);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

TEST(Polyhedra, Pbso4TetrahedraMatchScipyAndTheBox) {
    const std::vector<Centre> centres = Load_Pbso4();
    ASSERT_EQ(centres.size(), 4u);
    Add_Polyhedron_Group("S", false);
    ASSERT_EQ(Polyhedra().Groups.size(), 1u);
    Polyhedron_Group_Type& g = Polyhedra().Groups[0];
    ASSERT_EQ(g.Polyhedra.size(), 1u);
    Polyhedron_Type& p = g.Polyhedra[0];
    ASSERT_EQ(p.Centres.size(), 4u);
    int matched = 0;
    for (std::size_t m = 0; m < p.Centres.size(); ++m) {
        for (const Centre& c : centres) {
            if (std::abs(c.x[0] - p.Centres[m][0]) + std::abs(c.x[1] - p.Centres[m][1]) +
                    std::abs(c.x[2] - p.Centres[m][2]) > 1e-4f)
                continue;
            ++matched;
            // The S-O rule is found both by the label S and by the element S: each O twice,
            // the copy dropped by the hull.
            EXPECT_EQ(p.Ligands[m].size(), 8u);
            const auto points = To_Cartesian_List(p.Ligands[m]);
            chull3D(points, p.Colour, true, {0, 0, 0}, 1.0f);
            EXPECT_EQ(Hull_Faces().size(), 4u);
            EXPECT_NEAR(Volume(points), c.volume, 1e-4 * c.volume);
            EXPECT_EQ(Calls_Of(g.Group_List.Held(), p.Lists[m].Held()), c.placements);
            EXPECT_EQ(std::count(gl::Recorded_List(p.Lists[m].Held()).begin(),
                                 gl::Recorded_List(p.Lists[m].Held()).end(), "begin 4"), 4);
        }
    }
    EXPECT_EQ(matched, 4);
    // Without COLOR the polyhedron takes the central atom's colour; its edges are drawn.
    EXPECT_EQ(Poly_Lines(), "POLY S          COLOR 0.900 0.900 0.050 1.000 EDGE EDGECOL  0.00 0.00 0.00 RADIUS  1.00          \n");
    // A wider box places more copies without rebuilding a hull.
    const int hull = p.Lists[0].Held();
    const auto before = gl::Recorded_List(hull);
    const int placed = Calls_Of(g.Group_List.Held(), hull);
    Set_Box_Limits(-0.15f, 2.15f, -0.15f, 1.15f, -0.15f, 1.15f);
    Render_Scene();
    EXPECT_GT(Calls_Of(g.Group_List.Held(), hull), placed);
    EXPECT_EQ(gl::Recorded_List(hull), before);
}

TEST(Polyhedra, HiddenGroupsMissingLigandsAndColours) {
    Load_Pbso4();
    Add_Polyhedron_Group("Pb", false);  // no bond of Pb: no group
    Add_Polyhedron_Group("Xx", false);
    EXPECT_TRUE(Polyhedra().Groups.empty());
    Add_Polyhedron_Group("S", true, Rgba{0.1f, 0.2f, 0.3f, 0.5f});
    ASSERT_EQ(Polyhedra().Groups.size(), 1u);
    EXPECT_EQ(Calls_Of(Polyhedra().Master_List.Held(), Polyhedra().Groups[0].Group_List.Held()), 0);
    EXPECT_EQ(Poly_Lines(), "POLY S          COLOR 0.100 0.200 0.300 0.500 EDGE EDGECOL  0.00 0.00 0.00 RADIUS  1.00 NODISPLAY\n");
}

TEST(Polyhedra, BondsByLabelAloneAreEnough) {
    Load_Pbso4(true);
    Add_Polyhedron_Group("S1", false);
    ASSERT_EQ(Polyhedra().Groups.size(), 1u);
    for (const auto& ligands : Polyhedra().Groups[0].Polyhedra[0].Ligands) EXPECT_EQ(ligands.size(), 4u);
}

// Random adds and deletes of groups: every list the master list calls is live, and so is every
// list a frame calls.
TEST(Polyhedra, DeletesNeverLeaveACallOfAFreedList) {
    Load_Pbso4();
    std::mt19937 rng(204);
    for (int step = 0; step < 100; ++step) {
        const auto n = static_cast<int>(Polyhedra().Groups.size());
        if (n > 0 && rng() % 2)
            Delete_Polyhedron_Group(1 + static_cast<int>(rng() % static_cast<unsigned>(n)));
        else
            Add_Polyhedron_Group("S", rng() % 3 == 0);
        ASSERT_TRUE(viewer_tests::Calls_Only_Live_Lists(Polyhedra().Master_List.Held())) << step;
        const std::size_t before = gl::Recorded().size();
        Render_Scene();
        for (std::size_t i = before; i < gl::Recorded().size(); ++i)
            ASSERT_EQ(gl::Recorded()[i].rfind("call freed list", 0), std::string::npos) << step;
        for (const auto& g : Polyhedra().Groups) ASSERT_TRUE(viewer_tests::Calls_Only_Live_Lists(g.Group_List.Held()));
    }
    Clear_Polyhedra();
    EXPECT_EQ(Polyhedra().Master_List.Held(), 0);
}

}  // namespace
