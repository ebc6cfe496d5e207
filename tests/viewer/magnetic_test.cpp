// Magnetic atoms against numpy: orbits, coefficients per position, the moments of cells (a
// reversal at k = (1/2, 0, 0), a helix and its disc, an I-centred orbit), list blocks, refused
// indices, and add/delete sequences.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "viewer/primitives.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;
using halvane::math3d::Vec3_SP;

// One fixture block, cut at its "case" row and left as raw text. Load reads the input rows
// (lattice, k, op, atom, comp); the expected rows (pos, moment, envelope) stay for the test to
// read.
struct Case {
    std::string name;
    std::vector<std::string> lines;  // after "case"
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const std::string& line : viewer_tests::Fixture_Rows("moments.txt")) {
        // A "case " row must come before other rows, since they are appended to the last case. The
        // name starts at character 5, after the word and its blank.
        if (line.rfind("case ", 0) == 0)
            out.push_back({line.substr(5), {}});
        else if (line != "end")
            out.back().lines.push_back(line);
    }
    return out;
}

// Stores the case's symmetry and adds its atom; the atom.
const Mag_Atom_Type& Load(const Case& c, bool envelope, bool edge, bool group) {
    // Starting afresh makes the atom added below the last in the viewer's list. The reference
    // returned points into that list, so a test finishes with it before loading another case.
    viewer_tests::Fresh_Viewer();
    Set_Scene_Cell({5, 5, 5}, {90, 90, 90});
    std::string lattice;
    std::vector<Vec3_SP> k;
    std::vector<std::string> ops;
    std::vector<std::vector<std::string>> msym;
    Vec3_SP x{};
    float scale = 1;
    std::vector<Moment_Component_Input> comps;
    for (const std::string& line : c.lines) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "lattice") s >> lattice;
        // The operands of >> are evaluated left to right, so emplace_back has made the new vector
        // before back() is asked for its second and third coordinates.
        if (key == "k") s >> k.emplace_back()[0] >> k.back()[1] >> k.back()[2];
        if (key == "op") {
            s >> ops.emplace_back();
            // The first word is the symmetry operator and the rest of the row its magnetic
            // operators, so ops and msym keep the same length and order.
            auto& m = msym.emplace_back();
            for (std::string w; s >> w;) m.push_back(w);
        }
        if (key == "atom") s >> x[0] >> x[1] >> x[2] >> scale;
        if (key == "comp") {
            Moment_Component_Input& in = comps.emplace_back();
            s >> in.K_Index >> in.Msym_Index;
            // Each coefficient is complex and is written as a real and an imaginary number, so a
            // component takes six numbers before its phase.
            for (auto& z : in.Coefficient) {
                float re, im;
                s >> re >> im;
                z = {re, im};
            }
            s >> in.Phase;
            in.Colour = {0, 0, 1, 1};
        }
    }
    Store_Magnetic_Symmetry(lattice, k, ops, msym);
    Envelope_Options e;
    // The edge flag is passed on only together with an envelope. Without one the default options
    // go in, whatever edge says.
    if (envelope) e = {true, std::nullopt, edge, std::nullopt, std::nullopt};
    EXPECT_TRUE(Add_Magnetic_Atom("Fe1", "Fe", x, comps, scale, false, group, e));
    return Magnetic_Atoms().Atoms.back();
}

TEST(Magnetic, OrbitsCoefficientsMomentsAndEnvelopesMatchNumpy) {
    const std::vector<Case> cases = Cases();
    ASSERT_EQ(cases.size(), 3u);
    for (const Case& c : cases) {
        const Mag_Atom_Type& a = Load(c, true, false, true);
        // The pos rows follow the order of the orbit. This counts them, both to index the orbit
        // and to show at the end that no position is left over.
        std::size_t pos = 0;
        for (const std::string& line : c.lines) {
            std::istringstream s(line);
            std::string key;
            s >> key;
            if (key == "pos") {
                const auto v = viewer_tests::Row_Numbers(s);
                ASSERT_LT(pos, a.Orbit.size()) << c.name;
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.Orbit[pos][i], v[i], 1e-6f) << c.name;
                for (std::size_t q = 0; q < a.Components.size(); ++q)
                    for (int i = 0; i < 3; ++i) {
                        // A pos row holds three coordinates, then six numbers per component. For q
                        // = 1 and i = 2 the real part is v[13] and the imaginary part v[14].
                        const auto z = a.Components[q].Per_Position[pos][i];
                        EXPECT_NEAR(z.real(), v[3 + 6 * q + 2 * i], 2e-6f) << c.name;
                        EXPECT_NEAR(z.imag(), v[4 + 6 * q + 2 * i], 2e-6f) << c.name;
                    }
                ++pos;
            } else if (key == "moment") {
                const auto v = viewer_tests::Row_Numbers(s);
                // The fixture counts positions from 1, the orbit from 0. The next three numbers
                // are the cell and the last three, v[4] to v[6], the expected moment.
                const Vec3_SP m = Moment_At(a, static_cast<std::size_t>(v[0]) - 1, {v[1], v[2], v[3]});
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i], v[4 + i], 2e-6f) << c.name << " " << line;
            } else if (key == "envelope") {
                const auto v = viewer_tests::Row_Numbers(s);
                const auto e = Envelope_Points(a, static_cast<std::size_t>(v[0]) - 1);
                ASSERT_EQ(e.size(), 201u);
                // After the position number come three coordinates per point, so the last one, j =
                // 200 and i = 2, is v[603].
                for (std::size_t j = 0; j < 201; ++j)
                    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[j][i], v[1 + 3 * j + i], 2e-6f) << c.name << j;
            }
        }
        EXPECT_EQ(pos, a.Orbit.size()) << c.name;
    }
}

TEST(Magnetic, ReversalFromCellToCellAlongA) {
    const Mag_Atom_Type& a = Load(Cases()[0], false, false, false);
    // The limits along b and c are narrow enough to leave a single row of arrows along a, so the
    // counts below depend on the cells along a alone.
    Set_Box_Limits(-1.15f, 2.15f, -0.15f, 0.4f, -0.15f, 0.4f);
    Render_Scene();
    // Four cells along a (-0.75, 0.25, 1.25, 2.25 minus the last): arrows along +a and -a alternate.
    const auto& r = gl::Recorded_List(a.Lists.First());
    // With k = 1/2 along a the sign changes at every cell. The cells at -0.75 and 1.25 therefore
    // share one direction and the cell at 0.25 has the other: two turns by 180 and one by 0.
    EXPECT_EQ(std::count(r.begin(), r.end(), "rotate 180 0 0 1"), 2);
    EXPECT_EQ(std::count(r.begin(), r.end(), "rotate 0 0 0 1"), 1);
    EXPECT_EQ(viewer_tests::Calls_Of(a.Lists.First(), Primitives().Arrow_List.Held()), 3);
}

TEST(Magnetic, HelixDiscAndBlocksOfLists) {
    const Case helix = Cases()[1];
    const Mag_Atom_Type& a = Load(helix, true, true, true);
    EXPECT_EQ(a.Lists.Count(), 3);  // one position: arrows, surface, edge
    const auto& surface = gl::Recorded_List(a.Lists.First() + 1);
    // One entry before the begin, the begin itself, the centre, the 201 envelope points and the
    // end make 205.
    ASSERT_EQ(surface.size(), 1u + 1 + 1 + 201 + 1);
    // Mode 6 is a triangle fan, so the centre has to be the first vertex and the envelope points
    // follow as its rim.
    EXPECT_EQ(surface[1], "begin 6");
    EXPECT_EQ(surface[2], "vertex 0 0 0");
    EXPECT_EQ(surface[3], "vertex 1 0 0");  // radius 0.5 x scale 2
    // Mode 3 is a line strip, which is not closed by itself and has no centre vertex.
    EXPECT_EQ(gl::Recorded_List(a.Lists.First() + 2)[1], "begin 3");
    const auto& arrows = gl::Recorded_List(a.Lists.First());
    // The arrow list calls the surface and the edge lists of its own block, so calling the first
    // list draws the whole atom.
    EXPECT_EQ(viewer_tests::Calls_Of(a.Lists.First(), a.Lists.First() + 1), 1);
    EXPECT_EQ(viewer_tests::Calls_Of(a.Lists.First(), a.Lists.First() + 2), 1);
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), "push attrib 64"), 1);
    // Without an envelope one list whatever the edge flag; with it and four positions 9.
    EXPECT_EQ(Load(helix, false, true, true).Lists.Count(), 1);
    EXPECT_EQ(Load(Cases()[2], true, true, true).Lists.Count(), 9);
    // One arrow list and a surface for each of the four positions give 5; the edges add four more,
    // the 9 of the line before.
    EXPECT_EQ(Load(Cases()[2], true, false, true).Lists.Count(), 5);
}

TEST(Magnetic, IndicesOutsideTheStoredListsAreRefused) {
    viewer_tests::Fresh_Viewer();
    Store_Magnetic_Symmetry("P", {{0, 0, 0}}, {"x,y,z"}, {{"u,v,w,0.0"}});
    Moment_Component_Input c;
    c.Coefficient = {1.0f, 0.0f, 0.0f};
    // One k vector and one magnetic operator are stored and both indices count from 1, so these
    // pairs lie just above and just below the only valid pair, 1 and 1.
    for (const auto& [k, m] : {std::pair{2, 1}, {0, 1}, {1, 2}, {1, 0}}) {
        c.K_Index = k;
        c.Msym_Index = m;
        EXPECT_FALSE(Add_Magnetic_Atom("Fe1", "Fe", {0, 0, 0}, {c}, 1.0f, false, false));
    }
    EXPECT_TRUE(Magnetic_Atoms().Atoms.empty());
    c.K_Index = c.Msym_Index = 1;
    EXPECT_TRUE(Add_Magnetic_Atom("Fe1", "Fe", {-0.25f, 0, 0}, {c}, 1.0f, false, false));
    // The position is brought into the cell, -0.25 to 0.75. Both are exact in binary, so plain
    // equality holds.
    EXPECT_EQ(Magnetic_Atoms().Atoms[0].Position, (Vec3_SP{0.75f, 0, 0}));
}

// Random adds, deletes and hiding: the combined list and every frame call live lists only.
TEST(Magnetic, DeletesNeverLeaveACallOfAFreedList) {
    const std::vector<Case> cases = Cases();
    Load(cases[2], true, true, true);
    // The fixed seed and the generator's standard sequence repeat the same steps on each run, so
    // the step number printed on failure is enough to find the case again.
    std::mt19937 rng(123);
    Moment_Component_Input c;
    c.Coefficient = {1.0f, 0.0f, 0.0f};
    for (int step = 0; step < 150; ++step) {
        const auto n = static_cast<int>(Magnetic_Atoms().Atoms.size());
        const unsigned what = rng() % 5;
        // Values 0 and 1 delete, 2 sets the hiding, 3 and 4 add. With no atoms left, 0 and 1 fall
        // through to an add, so the list fills again.
        if (n > 0 && what < 2) {
            Delete_Magnetic_Atom(1 + static_cast<int>(rng() % static_cast<unsigned>(n)));
        } else if (what == 2) {
            Set_Magnetic_Atoms_Hidden(rng() % 2);
        } else {
            // Braced initialisers are evaluated left to right, which keeps the two random draws in
            // a fixed order.
            Envelope_Options e{rng() % 2 == 0, std::nullopt, rng() % 2 == 0, std::nullopt, std::nullopt};
            Add_Magnetic_Atom("Fe2", "Fe", {0.1f, 0.2f, 0.3f}, {c}, 1.0f, false, true, e);
        }
        // Checked before the frame is drawn, so that a rebuild during rendering cannot hide a
        // stale call.
        ASSERT_TRUE(viewer_tests::Calls_Only_Live_Lists(Magnetic_Atoms().Moments_List.Held())) << step;
        // Every tenth step changes the upper limit along a: 1.25 at step 10, 1.35 at step 20, 1.15
        // at step 30.
        if (step % 10 == 0) Set_Box_Limits(-0.15f, 1.15f + 0.1f * (step % 3), -0.15f, 1.15f, -0.15f, 1.15f);
        // The record keeps growing, so only the calls added after this mark belong to the frame.
        const std::size_t before = gl::Recorded().size();
        Render_Scene();
        for (std::size_t i = before; i < gl::Recorded().size(); ++i)
            ASSERT_EQ(gl::Recorded()[i].rfind("call freed list", 0), std::string::npos) << step;
        for (const Mag_Atom_Type& a : Magnetic_Atoms().Atoms)
            for (int l = a.Lists.First(); l < a.Lists.First() + a.Lists.Count(); ++l)
                ASSERT_TRUE(viewer_tests::Calls_Only_Live_Lists(l)) << step;
    }
    Clear_Magnetic_Atoms();
    EXPECT_EQ(Magnetic_Atoms().Moments_List.Held(), 0);
}

}  // namespace
