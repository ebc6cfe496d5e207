// Latview's lattice nodes and frames: sections of silicon against cctbx (nodes, d-spacings,
// absences, structure-factor ratios), sections and whole lattices of a triclinic and a
// hexagonal cell against a numpy brute force, the frame against cctbx's reciprocal metric, and
// the builder's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "halvane/crystal/reflection_tests.h"
#include "latview_session.h"
#include "recipview/input_file.h"
#include "recipview/lattice_points.h"

namespace {

namespace lv = bremtok::latview;
using latview_test::Session;

// What the reference says of one h k l: its d-spacing, its structure factor divided by that of 1 1
// 1, and whether the space group forbids it.
struct Node {
    float d = 0, f_ratio = 0;
    bool absent = false;
};

// One block of the fixture: a header with cell, plane vectors and resolution limit, then the
// reciprocal metric as nine numbers row by row, then the nodes keyed by their indices.
struct Reference {
    std::string kind, name;
    std::array<float, 6> cell{};
    lv::Vec3_SP u1{}, u2{};
    float d_min = 0;
    std::array<double, 9> metric{};
    std::map<std::array<int, 3>, Node> nodes;
};

// Reads the fixture line by line. A header opens a new block, and the metric and node lines go to
// the last block opened, so a header must come before them or there is no block to fill.
std::vector<Reference> References()
{
    std::ifstream in(latview_test::Fixture("lattice_nodes.txt"));
    std::vector<Reference> refs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a test for a prefix.
        if (line.rfind("section", 0) == 0 || line.rfind("lattice", 0) == 0) {
            Reference r;
            s >> r.kind >> r.name;
            for (float& c : r.cell) s >> c;
            s >> r.u1[0] >> r.u1[1] >> r.u1[2] >> r.u2[0] >> r.u2[1] >> r.u2[2] >> r.d_min;
            refs.push_back(r);
        } else if (line.rfind("metric", 0) == 0) {
            std::string word;
            s >> word;
            for (double& g : refs.back().metric) s >> g;
        } else if (line != "end") {
            // Any line that is not a header, a metric or the end mark is taken as a node: h k l,
            // d, the absence flag as 0 or 1, and the ratio.
            std::array<int, 3> h{};
            Node n;
            int absent = 0;
            s >> h[0] >> h[1] >> h[2] >> n.d >> absent >> n.f_ratio;
            n.absent = absent != 0;
            refs.back().nodes[h] = n;
        }
    }
    return refs;
}

// Silicon through the program's reader; the other cells set directly.
void Load_Cell(const Reference& r)
{
    lv::Visualiser_Model& m = lv::Model();
    if (r.name.rfind("si_", 0) == 0) {
        // Silicon needs the full read because its space group and calculated reflections are
        // compared later. The other cells need only their geometry.
        m.Input_File_Name = latview_test::Fixture("si.kvf");
        lv::Read_Visualiser_Input();
        // A failed assertion leaves only this helper; the test that called it goes on with the
        // model as it is.
        ASSERT_EQ(m.Reader_Status, 0) << testing::PrintToString(kit::script::Box_Texts());
        return;
    }
    halvane::cells::Set_Crystal_Cell({r.cell[0], r.cell[1], r.cell[2]}, {r.cell[3], r.cell[4], r.cell[5]}, m.Cells[0]);
    // Generate_Lattice_Points takes no arguments, so the limit has to be in the model before it is
    // called.
    m.D_Min = r.d_min;
}

// Every reference node with d clear of d_min is generated, nothing beyond the margin is, and
// each generated one has the reference's d-spacing (or reciprocal length, for a lattice).
void Expect_Nodes(const Reference& r)
{
    const lv::Visualiser_Model& m = lv::Model();
    // A node generated twice would overwrite its own entry, which leaves the map smaller than the
    // list and shows in the size check.
    std::map<std::array<int, 3>, std::size_t> generated;
    for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j) {
        const auto& h = m.Plane_Points.Ref[j].Hkl;
        generated[{h[0], h[1], h[2]}] = j;
    }
    EXPECT_EQ(generated.size(), m.Plane_Points.Ref.size()) << r.name << ": a node twice";
    for (const auto& [h, j] : generated) {
        const auto ref = r.nodes.find(h);
        ASSERT_NE(ref, r.nodes.end()) << r.name << ": " << h[0] << " " << h[1] << " " << h[2] << " is no node";
        // Stl holds different things by builder: the d-spacing for a section, 1/d for a whole
        // lattice. The reference holds d in both cases, so the lattice value is inverted before
        // comparing.
        const float value = m.Plane_Points.Ref[j].Stl;
        EXPECT_NEAR(r.kind == "lattice" ? 1.0f / value : value, ref->second.d, 1e-5f) << r.name;
    }
    // A node right at the limit may fall on either side by float rounding. With d_min 1.0 one at
    // 1.00005 may be missing, while one at 1.0002 must be there.
    for (const auto& [h, n] : r.nodes)
        if (n.d >= r.d_min + 1e-4f) { EXPECT_TRUE(generated.count(h)) << r.name << ": " << h[0] << " " << h[1] << " " << h[2] << " missed"; }
}

// M^T M is the reciprocal metric, u1 lies along x, u2 in the xy plane, right-handed.
void Expect_Frame(const Reference& r)
{
    lv::Mat3_SP m{};
    lv::Plane_Frame(r.u1, r.u2, lv::Model().Cells[0], m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each element is the dot product of two columns of M, that is, of two reciprocal axes
            // in the Cartesian frame. It is summed in double so that rounding here stays far below
            // the tolerance.
            double g = 0;
            for (int k = 0; k < 3; ++k) g += static_cast<double>(m[k][i]) * m[k][j];
            EXPECT_NEAR(g, r.metric[3 * i + j], 1e-5) << r.name << " metric " << i << j;
        }
    // The metric stays the same if the frame is turned or mirrored, so it can't show where the
    // axes point. For that the two plane vectors are carried through M and their directions
    // checked.
    auto image = [&](const lv::Vec3_SP& v) {
        lv::Vec3_SP x{};
        for (int i = 0; i < 3; ++i) x[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
        return x;
    };
    const lv::Vec3_SP x1 = image(r.u1), x2 = image(r.u2);
    EXPECT_NEAR(x1[1], 0.0f, 1e-6f);
    EXPECT_NEAR(x1[2], 0.0f, 1e-6f);
    // Zero y and z would also hold for u1 along minus x, so the sign is checked separately.
    EXPECT_GT(x1[0], 0.0f);
    EXPECT_NEAR(x2[2], 0.0f, 1e-6f);
    EXPECT_GT(halvane::math3d::Determinant_3x3_R(m), 0.0f) << r.name;
}

TEST(LatviewLatticeNodes, SectionsAndLatticesMatchTheReferences)
{
    const std::vector<Reference> refs = References();
    // Without this count a fixture that is missing or cut short would give fewer blocks, or none,
    // and the loop would pass having compared little or nothing.
    ASSERT_EQ(refs.size(), 11u);
    for (const Reference& r : refs) {
        Session session("latview_lattice_" + r.name, false);
        Load_Cell(r);
        lv::Visualiser_Model& m = lv::Model();
        if (r.kind == "section") lv::Generate_Plane_Points(r.u1, r.u2, r.d_min);
        else lv::Generate_Lattice_Points();
        ASSERT_EQ(m.Reader_Status, 0) << r.name;
        Expect_Nodes(r);
        Expect_Frame(r);
        if (r.kind == "section") {
            // In the plane's own frame a section has no height, so any z other than zero means the
            // coordinates were made with another frame.
            for (const auto& c : m.Plane_Coordinates) EXPECT_NEAR(c[2], 0.0f, 1e-5f) << r.name;
        }
    }
}

TEST(LatviewLatticeNodes, SiliconAbsencesAndStructureFactorsFollowCctbx)
{
    for (const Reference& r : References()) {
        if (r.name.rfind("si_", 0) != 0) continue;
        Session session("latview_si_" + r.name, false);
        Load_Cell(r);
        const lv::Visualiser_Model& m = lv::Model();
        std::map<std::array<int, 3>, float> f;
        for (const auto& ref : m.Model_Reflections.Ref) f[{ref.Hkl[0], ref.Hkl[1], ref.Hkl[2]}] = ref.Fcalc;
        // The reference gives ratios to 1 1 1, so the overall scale of the two programs cancels
        // out. A missing 1 1 1 makes at() throw, which ends the test.
        const float f111 = f.at({1, 1, 1});
        ASSERT_GT(f111, 0.0f);
        int compared = 0;
        for (const auto& [h, n] : r.nodes) {
            EXPECT_EQ(halvane::reflections::Is_Hkl_Absent_I({h[0], h[1], h[2]}, m.Space_Group), n.absent)
                << h[0] << " " << h[1] << " " << h[2];
            if (n.absent) {
                // Absence is checked twice: by the space group test above and by the list the
                // reader generated, which must leave the reflection out.
                EXPECT_EQ(f.count(h), 0u) << "an absent reflection was generated";
                continue;
            }
            ASSERT_EQ(f.count(h), 1u) << h[0] << " " << h[1] << " " << h[2] << " not generated";
            EXPECT_NEAR(f.at(h) / f111, n.f_ratio, 1e-3f) << h[0] << " " << h[1] << " " << h[2];
            ++compared;
        }
        // Guards against a block that holds almost nothing but absent nodes, for which the ratios
        // would hardly be tested.
        EXPECT_GE(compared, 20) << r.name;
    }
}

TEST(LatviewLatticeNodes, CubicSectionOfTheEdgeCase)
{
    Session session("latview_cubic", false);
    lv::Visualiser_Model& m = lv::Model();
    halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, m.Cells[0]);
    lv::Generate_Plane_Points({1, 0, 0}, {0, 1, 0}, 1.0f);
    // With d = 5 / sqrt(h^2 + k^2) the limit of 1.0 means h^2 + k^2 <= 25. That circle holds 81
    // integer points, and the origin is left out. Points such as 5 0 and 3 4 lie exactly on the
    // limit and must be counted.
    ASSERT_EQ(m.Plane_Points.Ref.size(), 80u);
    for (std::size_t j = 0; j < 80; ++j) {
        const auto& h = m.Plane_Points.Ref[j].Hkl;
        EXPECT_LE(h[0] * h[0] + h[1] * h[1], 25);
        EXPECT_EQ(h[2], 0);
        EXPECT_NEAR(m.Plane_Coordinates[j][0], 0.2f * h[0], 1e-6f);
        EXPECT_NEAR(m.Plane_Coordinates[j][1], 0.2f * h[1], 1e-6f);
    }
    EXPECT_FLOAT_EQ(m.Symbol_Unit, 0.14f);
    // Fractional vectors: rounded indices, exact positions.
    lv::Generate_Plane_Points({0.5f, 0, 0}, {0, 1, 0}, 1.0f);
    // One step along u1 is h = 0.5, which lies at 0.5 * 0.2 = 0.1. The position stays there while
    // the index is rounded up to 1, so the indices alone no longer give the position.
    bool rounded = false;
    for (std::size_t j = 0; j < m.Plane_Points.Ref.size(); ++j)
        if (std::fabs(m.Plane_Coordinates[j][0] - 0.1f) < 1e-6f && std::fabs(m.Plane_Coordinates[j][1]) < 1e-6f) {
            EXPECT_EQ(m.Plane_Points.Ref[j].Hkl, (halvane::math3d::Vec3_I{1, 0, 0}));
            rounded = true;
        }
    EXPECT_TRUE(rounded);
}

TEST(LatviewLatticeNodes, UnusableVectorsAreRefusedWithTheBuildersMessage)
{
    struct Case {
        lv::Vec3_SP u1, u2;
        float d_min;
    };
    // In the last case one step is 1e-30 / 5 = 2e-31 long, so reaching 1 / d_min = 1 would take
    // about 5e30 steps, far beyond an int.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 1.0f},       // no length
        {{1, 0, 0}, {2, 0, 0}, 1.0f},       // collinear
        {{1, 0, 0}, {0, 1, 0}, 0.0f},       // no resolution limit
        {{1e-30f, 0, 0}, {0, 1, 0}, 1.0f},  // a loop beyond any size
    };
    for (const Case& c : cases) {
        Session session("latview_refused", false);
        lv::Visualiser_Model& m = lv::Model();
        halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, m.Cells[0]);
        // A good section is built first, so that there are 80 nodes a refused call could wrongly
        // clear or replace.
        lv::Generate_Plane_Points({1, 0, 0}, {0, 1, 0}, 1.0f);
        lv::Generate_Plane_Points(c.u1, c.u2, c.d_min);
        EXPECT_EQ(m.Reader_Status, -1);
        EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Number of estimated reflections was zero!"}));
        EXPECT_EQ(m.Plane_Points.Ref.size(), 80u) << "the nodes before stay";
    }
}

TEST(LatviewLatticeNodes, CellAxesAreTheFramesOfEachCell)
{
    Session session("latview_axes", false);
    lv::Visualiser_Model& m = lv::Model();
    halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, m.Cells[0]);
    halvane::cells::Set_Crystal_Cell({4, 5, 10}, {90, 90, 90}, m.Cells[1]);
    // The cells are set without the reader here, so their number has to be given by hand before
    // the axes are built.
    m.N_Cells = 2;
    lv::Set_Cell_Axes();
    EXPECT_NEAR(m.Cell_Frames[0][1][0], 0.2f, 1e-6f);
    // For right-angled cells the axes lie along x, y and z with lengths 1/a, 1/b and 1/c: 0.25,
    // 0.2 and 0.1 for edges 4, 5 and 10. They stand at places 1 to 3 of each frame.
    EXPECT_NEAR(m.Cell_Frames[1][1][0], 0.25f, 1e-6f);
    EXPECT_NEAR(m.Cell_Frames[1][2][1], 0.2f, 1e-6f);
    EXPECT_NEAR(m.Cell_Frames[1][3][2], 0.1f, 1e-6f);
    // The inverse belongs to the first cell: 1 / 0.2 = 5, where the second would give 4.
    EXPECT_NEAR(m.Frame_Inverse[0][0], 5.0f, 1e-4f);
    EXPECT_EQ(m.Current_Frames, m.Cell_Frames);
}

}  // namespace
