// The convex hull against scipy's on regular and random sets (triangles, vertices, volume,
// outward normals, drawn edges), its GL calls in order, and the degenerate sets' messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "viewer/hull.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;
using halvane::math3d::Vec3_SP;

// These colours come back in the recorded lines: the faces' material ends in 1 0 0 1, the edges'
// colour is 0 0 0.
constexpr std::array<float, 4> Red{1, 0, 0, 1};
constexpr std::array<float, 3> Black{0, 0, 0};

// The message is padded with blanks at its end, which are cut here. Leading blanks stay, since
// some messages start with one, and an all-blank message gives an empty string: npos + 1 is 0.
std::string Message() {
    std::string m(std::string_view(Hull_State().Message));
    return m.substr(0, m.find_last_not_of(' ') + 1);
}

// The hull drawn into a fresh list; the list's lines.
std::vector<std::string> Drawn(std::span<const float> points, int dimension, bool edges = true) {
    // One list serves all calls and is recorded anew each time; the lines are returned as a copy,
    // so a later call does not change them.
    static gl::List list;
    gl::New_List(list.Id());
    chull3D(points, dimension, Red, edges, Black, 2.0f);
    gl::End_List();
    return gl::Recorded_List(list.Held());
}

Vec3_SP Sub(const Vec3_SP& a, const Vec3_SP& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The order of the arguments sets the sign: x cross y gives +z, y cross x gives -z.
Vec3_SP Cross(const Vec3_SP& a, const Vec3_SP& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Volume of the last hull over the points it was built from (outward faces count positive).
double Hull_Volume(const std::vector<Vec3_SP>& p) {
    // Sums the signed volumes of the tetrahedra from the origin to each face, a . (b x c) / 6. For
    // the unit tetrahedron the three faces through the origin add 0 and the slanted one 1/6. Face
    // indices count from 1, so p must hold the same points in the same order as the last chull3D
    // call.
    double v = 0;
    for (const auto& f : Hull_Faces()) {
        const Vec3_SP& a = p[static_cast<std::size_t>(f[0] - 1)];
        const Vec3_SP c = Cross(p[static_cast<std::size_t>(f[1] - 1)], p[static_cast<std::size_t>(f[2] - 1)]);
        v += (double(a[0]) * c[0] + double(a[1]) * c[1] + double(a[2]) * c[2]) / 6.0;
    }
    return v;
}

TEST(Hull, MatchesScipyOnRegularAndRandomSets) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("hulls.txt")) {
        std::istringstream s(line);
        std::string name, bar;
        int n = 0, triangles = 0, drawn = 0;
        // A row holds, between bars: name, number of points, coordinates, triangles, vertex
        // numbers, volume, drawn edges, and one normal per triangle. The reads below must keep
        // this order.
        s >> name >> bar >> n >> bar;
        std::vector<float> flat(static_cast<std::size_t>(3 * n));
        for (float& v : flat) s >> v;
        s >> bar >> triangles >> bar;
        std::set<int> vertices;
        // The number of vertices is not given, so the loop reads up to the bar and swallows it;
        // the volume follows directly.
        for (std::string w; s >> w && w != "|";) vertices.insert(std::stoi(w));
        double volume = 0;
        s >> volume >> bar >> drawn >> bar;
        std::vector<Vec3_SP> normals(static_cast<std::size_t>(triangles));
        for (auto& u : normals) s >> u[0] >> u[1] >> u[2];
        std::vector<Vec3_SP> p(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = {flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]};

        const auto lines = Drawn(flat, 3);
        // Stops before the faces are looked at, since a failed hull has none worth comparing.
        ASSERT_FALSE(Hull_State().Error) << name << ": " << Message();
        const auto faces = Hull_Faces();
        EXPECT_EQ(static_cast<int>(faces.size()), triangles) << name;
        std::set<int> used;
        for (const auto& f : faces) used.insert(f.begin(), f.end());
        EXPECT_EQ(used, vertices) << name;
        EXPECT_NEAR(Hull_Volume(p), volume, 1e-4 * volume) << name;
        // Each face's normal is one of scipy's outward normals.
        for (const auto& f : faces) {
            const Vec3_SP& a = p[static_cast<std::size_t>(f[0] - 1)];
            const Vec3_SP& b = p[static_cast<std::size_t>(f[1] - 1)];
            const Vec3_SP& c = p[static_cast<std::size_t>(f[2] - 1)];
            // Since c - b = (c - a) - (b - a), this equals (b - a) x (c - a): the normal follows
            // the order of the face's vertices, and is scaled to length 1 below.
            Vec3_SP u = Cross(Sub(b, a), Sub(c, b));
            const float r = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            for (float& x : u) x /= r;
            // Any of the normals may match, because the faces need not come in scipy's order.
            EXPECT_TRUE(std::any_of(normals.begin(), normals.end(), [&](const Vec3_SP& w) {
                return std::abs(w[0] - u[0]) < 1e-4f && std::abs(w[1] - u[1]) < 1e-4f && std::abs(w[2] - u[2]) < 1e-4f;
            })) << name;
        }
        EXPECT_EQ(Hull_Drawn_Edges(), drawn) << name;
        // Every edge and every triangle opens a begin of its own, so counting those lines counts
        // what was really drawn, apart from what Hull_Drawn_Edges reports.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "begin 1"), drawn) << name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "begin 4"), triangles) << name;
        ++rows;
    }
    EXPECT_EQ(rows, 15);
}

TEST(Hull, FacesThenEdgesInTheirCalls) {
    const std::vector<float> tetrahedron{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const auto lines = Drawn(tetrahedron, 3);
    // Four faces of 7 lines (material, begin, normal, three vertices, end), 4 lines of state for
    // the edges, six edges of 4 lines (begin, two vertices, end) and the closing pop: 28 + 4 + 24
    // + 1 = 57.
    ASSERT_EQ(lines.size(), 4u * 7 + 4 + 6 * 4 + 1);
    // The first face is the starting triangle, turned outwards: (3, 2, 1) as the twin of (1, 2, 3).
    EXPECT_EQ(lines[0], "material 1032 5634 1 0 0 1");
    EXPECT_EQ(lines[1], "begin 4");
    // The face lies in z = 0 with the fourth point above it, so outwards is down. The recorded
    // text keeps the sign of a zero.
    EXPECT_EQ(lines[2], "normal -0 -0 -1");
    EXPECT_EQ(lines[6], "end");
    EXPECT_EQ(lines[28], "push attrib 64");
    EXPECT_EQ(lines[29], "disable 2896");
    EXPECT_EQ(lines[30], "line width 2");
    EXPECT_EQ(lines[31], "colour 0 0 0");
    EXPECT_EQ(lines[32], "begin 1");
    EXPECT_EQ(lines.back(), "pop attrib");
    // Without edges the state lines go too, leaving just the 28 lines of the faces.
    EXPECT_EQ(Drawn(tetrahedron, 3, false).size(), 4u * 7);
}

TEST(Hull, DegenerateSetsGiveTheirMessagesAndDrawNothing) {
    struct Case {
        std::vector<float> points;
        int dimension;
        const char* message;
    };
    // The number of points is the number of floats divided by the dimension. The fourth case has
    // 20 / 4 = 5 points, enough to reach the complaint about the dimension; the last has 8 / 4 =
    // 2, and its message shows that the number of points is checked first.
    const std::vector<Case> cases{
        {{0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, " At least 4 points are required for 3D convex Hull"},
        {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3, "The Hull is coplanar."},
        {{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 3, "All points are colinear."},
        {{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, 4, " Points not of dimension 3"},
        {{0, 0, 0, 0, 1, 0, 0, 0}, 4, " At least 4 points are required for 3D convex Hull"},
    };
    for (const Case& c : cases) {
        // Drawn has to come first, as it runs the hull that sets the error and the message checked
        // next.
        EXPECT_TRUE(Drawn(c.points, c.dimension).empty()) << c.message;
        EXPECT_TRUE(Hull_State().Error) << c.message;
        EXPECT_EQ(Message(), c.message);
    }
    // A good set after the failures must clear the error and give its own four faces.
    Drawn(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 3);
    EXPECT_FALSE(Hull_State().Error);
    EXPECT_EQ(Hull_Faces().size(), 4u);
}

}  // namespace
