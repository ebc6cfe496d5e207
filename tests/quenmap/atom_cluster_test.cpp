// The atom cluster of the isosurface view on the headless kit: code.enl read and placed against
// numpy (committed fixture), the file's rules and its skipped entries, the scene's frame and the
// bonds drawn from their lower ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/graphics_window.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kit/model.h"
#include "quenmap_session.h"

namespace {

namespace q = bremtok::quenmap;
using quenmap_test::Session;

// A map of the cell with the group and the atoms (fractional) the cluster takes.
void Start(const std::array<float, 6>& cell, const std::string& group, const std::vector<halvane::cells::Vec3_SP>& atoms)
{
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, 4, 4, 4);
    q::Map_Model& m = q::Model();
    halvane::symmetry::Set_SpaceGroup(group, m.SpG);
    halvane::atoms::Allocate_Atom_List(static_cast<int>(atoms.size()), m.Map_Atoms);
    for (std::size_t a = 0; a < atoms.size(); ++a) m.Map_Atoms.Atoms[a].X = atoms[a];
    q::Main_State().Code_Name = "sample";
}

// The 1-based number of the group's operator with this rotation and translation (modulo 1).
int Operator_Number(const std::array<int, 9>& rot, const std::array<float, 3>& tr)
{
    const auto& ops = q::Model().SpG.Ops;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        bool same = true;
        for (int i = 0; i < 3; ++i) {
            const float d = ops[k].Tr[i] - tr[i];
            same = same && std::abs(d - std::round(d)) < 1e-5f;
            for (int j = 0; j < 3; ++j) same = same && ops[k].Rot[i][j] == rot[static_cast<std::size_t>(3 * i + j)];
        }
        if (same) return static_cast<int>(k) + 1;
    }
    return 0;
}

TEST(Quenmap_Atom_Cluster, PlacedOnTheirMeanWithMarginsAsNumpyHasIt)
{
    Session s("quenmap_cluster_placement");
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/clusters.txt");
    std::string word;
    int cases = 0;
    while (in >> word) {
        std::array<float, 6> cell{};
        std::string group, rest;
        for (float& x : cell) in >> x;
        std::getline(in, group);
        group.erase(0, group.find_first_not_of(' '));
        int n = 0;
        in >> word >> n;
        std::vector<halvane::cells::Vec3_SP> atoms(static_cast<std::size_t>(n));
        for (auto& a : atoms) in >> a[0] >> a[1] >> a[2];
        SCOPED_TRACE(group);
        Start(cell, group, atoms);
        int entries = 0;
        in >> word >> entries;
        std::ostringstream enl;
        enl << "! a cluster of " << entries << " entries\n";
        for (int e = 0; e < entries; ++e) {
            int atom = 0, bonds = 0;
            std::array<int, 9> rot{};
            std::array<float, 3> tr{};
            in >> atom;
            for (int& r : rot) in >> r;
            for (float& t : tr) in >> t;
            in >> bonds;
            const int op = Operator_Number(rot, tr);
            ASSERT_GT(op, 0);
            enl << "  " << atom << " " << op << " " << bonds;
            for (int b = 0; b < bonds; ++b) {
                int k = 0;
                in >> k;
                enl << " " << k;
            }
            enl << "\n";
        }
        quenmap_test::Write_Text(s.Work() / "sample.enl", enl.str());
        q::Read_Cluster_File();
        const q::View_State& v = q::View();
        ASSERT_TRUE(v.Cluster_Loaded);
        ASSERT_EQ(v.Cluster_Count, entries);
        EXPECT_TRUE(kit::script::Boxes().empty());
        const auto next = [&] {
            float x = 0;
            in >> x;
            return x;
        };
        in >> word;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.Cluster_Centre[i], next(), 2e-5f);
        for (int e = 0; e < entries; ++e)
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.Cluster_Cart[static_cast<std::size_t>(e)][i], next(), 2e-5f) << e;
        in >> word;
        for (float b : {v.Box_U_Min, v.Box_U_Max, v.Box_V_Min, v.Box_V_Max}) EXPECT_NEAR(b, next(), 2e-5f);
        ++cases;
    }
    EXPECT_EQ(cases, 2);
}

const std::vector<halvane::cells::Vec3_SP> Two_Atoms = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.1f, 0.3f}};
const std::array<float, 6> Cubic = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};

TEST(Quenmap_Atom_Cluster, TwoBondedEntriesAboutTheirMidpointAndTheFilesRules)
{
    Session s("quenmap_cluster_rules");
    Start(Cubic, "P 1", Two_Atoms);
    q::View_State& v = q::View();
    // A missing file and a file of one line give nothing and say nothing.
    q::Read_Cluster_File();
    quenmap_test::Write_Text(s.Work() / "sample.enl", "1 1 1 2\n");
    q::Read_Cluster_File();
    EXPECT_FALSE(v.Cluster_Loaded);
    // A comment, the two entries with a comment and a blank line between: neither is an entry.
    quenmap_test::Write_Text(s.Work() / "sample.enl", "! pair\n1 1 1 2\n   ! between\n\n 2 1 1 1\n");
    q::Read_Cluster_File();
    ASSERT_TRUE(v.Cluster_Loaded);
    ASSERT_EQ(v.Cluster_Count, 2);
    EXPECT_EQ(v.Cluster_Links[0], (std::array<int, 12>{1, 1, 2}));
    EXPECT_EQ(v.Cluster_Links[1], (std::array<int, 12>{2, 1, 1}));
    EXPECT_NEAR(v.Cluster_Centre[0], 1.25f, 1e-5f);
    EXPECT_NEAR(v.Cluster_Centre[1], 0.75f, 1e-5f);
    EXPECT_NEAR(v.Cluster_Cart[0][0], -0.75f, 1e-5f);
    EXPECT_NEAR(v.Cluster_Cart[1][1], -0.25f, 1e-5f);
    // 1.4 times the distances in x (1.5) and y (0.5).
    EXPECT_NEAR(v.Box_U_Max - v.Box_U_Min, 2.1f, 1e-5f);
    EXPECT_NEAR(v.Box_V_Max - v.Box_V_Min, 0.7f, 1e-5f);
    // A file of one line later leaves that cluster as it was.
    quenmap_test::Write_Text(s.Work() / "sample.enl", "! nothing\n");
    q::Read_Cluster_File();
    EXPECT_EQ(v.Cluster_Count, 2);
    // Placing again undoes a turn.
    v.Cluster_Cart[0] = {9, 9, 9};
    q::Place_Cluster();
    EXPECT_NEAR(v.Cluster_Cart[0][0], -0.75f, 1e-5f);
}

TEST(Quenmap_Atom_Cluster, EntriesOutsideTheFormatAreSkippedWithOneMessage)
{
    Session s("quenmap_cluster_skipped");
    Start(Cubic, "P -1", Two_Atoms);
    q::View_State& v = q::View();
    struct Case {
        std::string bad;
        std::string fault;
    };
    // Entry 2 of three is bad; entry 3 is bonded to it and to entry 1.
    const Case cases[] = {
        {"3 1 0", "no atom 3"},
        {"0 1 0", "no atom 0"},
        {"1 3 0", "no operator 3"},
        {"1 1 11 1 1 1 1 1 1 1 1 1 1 1", "11 neighbours"},
        {"1 1 1 4", "no entry 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        kit::script::Reset();
        quenmap_test::Write_Text(s.Work() / "sample.enl", "! bad\n1 1 1 3\n" + c.bad + "\n2 2 2 1 2\n");
        q::Read_Cluster_File();
        EXPECT_EQ(kit::script::Box_Texts(),
                  std::vector<std::string>{"1 entry of sample.enl skipped; the first, entry 2: " + c.fault});
        ASSERT_EQ(v.Cluster_Count, 2);
        EXPECT_EQ(v.Cluster_Links[0], (std::array<int, 12>{1, 1, 2}));
        EXPECT_EQ(v.Cluster_Links[1], (std::array<int, 12>{2, 1, 1}));
        // Operator 2 of P -1 is the inversion.
        EXPECT_NEAR(v.Cluster_Frac[1][0], -0.4f, 1e-6f);
    }
    // A value that is none, or left out, refuses the file naming its line and word: the cluster
    // stays as it was, no entry renumbered.
    const Case refused[] = {
        {"1 1 2 1", "sample.enl, line 3: \"1 1 2 1\" ends before item 5 (neighbour)"},
        {"1 x 0", "sample.enl, line 3, item 2: \"x\" is not a number"},
        {"1 1", "sample.enl, line 3: \"1 1\" ends before item 3 (neighbours)"},
        {"1 1 0 2", "sample.enl, line 3, item 4: \"2\" stands past the 0 neighbours the entry gives"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.bad);
        kit::script::Reset();
        quenmap_test::Write_Text(s.Work() / "sample.enl", "! bad\n1 1 1 3\n" + c.bad + "\n2 2 2 1 2\n");
        q::Read_Cluster_File();
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.fault});
        EXPECT_EQ(v.Cluster_Count, 2);  // the last good cluster's
    }
    // Nothing left: no cluster.
    kit::script::Reset();
    quenmap_test::Write_Text(s.Work() / "sample.enl", "! all bad\n7 1 0\n1 9 0\n");
    q::Read_Cluster_File();
    EXPECT_FALSE(v.Cluster_Loaded);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"2 entries of sample.enl skipped; the first, entry 1: no atom 7"});
}

TEST(Quenmap_Atom_Cluster, SceneFrameTurnsClusterAndMeshAndBondsRunFromTheirLowerEnds)
{
    Session s("quenmap_cluster_scene");
    Start(Cubic, "P 1", {{0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.2f}, {0.0f, 0.4f, 0.4f}});
    quenmap_test::Write_Text(s.Work() / "sample.enl", "! chain\n1 1 1 2\n2 1 2 1 3\n3 1 1 2\n");
    q::Read_Cluster_File();
    q::View_State& v = q::View();
    ASSERT_EQ(v.Cluster_Count, 3);
    v.Iso_Points = {{1, 0, 0, 1}, {0, 0, 2, 1}, {5, 5, 5, 1}};
    v.Iso_Count = 2;
    const auto before = v.Cluster_Cart;
    q::Rotate_Scene();
    EXPECT_EQ(v.Cluster_Cart, before);
    v.Scene_Axis = {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    q::Rotate_Scene();
    EXPECT_EQ(v.Iso_Points[0], (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(v.Iso_Points[2], (std::array<float, 4>{5, 5, 5, 1}));  // not in use
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(v.Cluster_Cart[k][0], -before[k][1]);
        EXPECT_FLOAT_EQ(v.Cluster_Cart[k][1], before[k][0]);
    }
    // Two bonds, each drawn once from its lower end, in the foreground colour.
    q::Graphics() = {};
    q::Enter_Graphics_Window();
    v.Draw_Style = 4;
    v.Iso_Count = 0;
    q::Draw_Isosurface_View();
    // The kit joins a segment that starts where the last ended into one polyline.
    struct Segment {
        float x1, y1, x2, y2;
        int colour;
    };
    std::vector<Segment> segments;
    for (const auto& o : kit::model::S().bitmaps[v.View_Bitmap].ops) {
        if (o.kind == kit::model::Draw_Op::Kind::Line) segments.push_back({o.x1, o.y1, o.x2, o.y2, o.colour});
        if (o.kind == kit::model::Draw_Op::Kind::Polyline)
            for (std::size_t p = 1; p < o.points.size(); ++p)
                segments.push_back({o.points[p - 1].x, o.points[p - 1].y, o.points[p].x, o.points[p].y, o.colour});
    }
    ASSERT_EQ(segments.size(), 2u);
    const int white = q::Kit_Colour(q::Environment().Palette[120]);
    const auto& c = v.Cluster_Cart;
    // Entry 1 lies lowest, entry 3 highest: 1-2 from entry 1, then 2-3 from entry 2.
    const Segment expected[] = {{c[0][0], c[0][1], c[1][0], c[1][1], white}, {c[1][0], c[1][1], c[2][0], c[2][1], white}};
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(segments[k].x1, expected[k].x1) << k;
        EXPECT_FLOAT_EQ(segments[k].y1, expected[k].y1) << k;
        EXPECT_FLOAT_EQ(segments[k].x2, expected[k].x2) << k;
        EXPECT_FLOAT_EQ(segments[k].y2, expected[k].y2) << k;
        EXPECT_EQ(segments[k].colour, white) << k;
    }
}

}  // namespace
