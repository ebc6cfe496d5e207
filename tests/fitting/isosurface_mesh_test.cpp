// The cube table re-derived from its rules, and the mesh against scikit-image's crossed edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "density_map_fixture.h"
#include "halvane/fitting/maps/density_maps.h"

namespace {

using namespace halvane::maps;

// Derives the expected polygons of a cube from its geometry and holds the library's table and mesh
// against them. Crossing finds the cut edges, Loops joins them face by face into closed rings, and
// Polygons unpacks a table row, so a test can check that the row tiles those rings. The mesh tests
// go through Run_Mesh, and Edges maps vertices back to grid edges, which makes meshes comparable
// whatever the order of their points. Tests that read the table call Set_Cube_Tables first, and
// those that look at Err_Map reset it first, since it outlives a call.
constexpr int Corner[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6}, {7, 6}, {4, 7}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
// Unit-cube positions of corners 0 to 7. Corners count from 0 but edges from 1, so edge e has its
// two ends in Corner[e - 1].
constexpr int Pos[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// Bit c of the index is set when corner c is inside, so index 5 means corners 0 and 2.
bool Inside(int index, int c) { return ((index >> c) & 1) != 0; }

// An edge is cut when just one of its ends is inside. Index 1 has only corner 0 inside, which cuts
// edges 1, 4 and 9. An index and its complement 255 - index cut the same edges.
std::set<int> Crossing(int index)
{
    std::set<int> s;
    for (int e = 0; e < 12; ++e)
        if (Inside(index, Corner[e][0]) != Inside(index, Corner[e][1])) s.insert(e + 1);
    return s;
}

// An edge lies in the face where the coordinate on the axis equals v if both of its ends do. Each
// cube edge lies in two faces, and Loops relies on that to give a cut edge two neighbours.
bool On_Face(int e, int axis, int v)
{
    return Pos[Corner[e - 1][0]][axis] == v && Pos[Corner[e - 1][1]][axis] == v;
}

// Loops over the faces; a face with four crossings keeps the corners of the smaller side apart.
std::vector<std::vector<int>> Loops(int index)
{
    int count = 0;
    for (int c = 0; c < 8; ++c) count += Inside(index, c);
    // With more than four corners inside, the outside corners are the smaller side. At exactly
    // four the inside ones are the corners kept apart.
    const bool flip = count > 4;
    // Thirteen slots because edges are numbered from 1; slot 0 stays empty.
    std::vector<std::vector<int>> link(13);
    const auto cross = Crossing(index);
    for (int axis = 0; axis < 3; ++axis)
        for (int v = 0; v < 2; ++v) {
            std::vector<int> ce;
            for (int e : cross)
                if (On_Face(e, axis, v)) ce.push_back(e);
            std::vector<std::pair<int, int>> pairs;
            // Two cuts on a face leave only one way to join them.
            if (ce.size() == 2) pairs.emplace_back(ce[0], ce[1]);
            if (ce.size() == 4)
                for (int c = 0; c < 8; ++c) {
                    // On a face with four cuts the corners alternate, so two of them belong to the
                    // side kept apart. For index 5 on the face z = 0 these are corners 0 and 2,
                    // which pair edges 1-4 and 2-3 and so end in two separate triangles.
                    if (Pos[c][axis] != v || Inside(index, c) == flip) continue;
                    std::vector<int> at;
                    for (int e : ce)
                        if (Corner[e - 1][0] == c || Corner[e - 1][1] == c) at.push_back(e);
                    pairs.emplace_back(at[0], at[1]);
                }
            for (auto [a, b] : pairs) {
                link[a].push_back(b);
                link[b].push_back(a);
            }
        }
    std::vector<std::vector<int>> loops;
    std::set<int> seen;
    for (int start : cross) {
        if (seen.count(start)) continue;
        // One link from each of the edge's two faces. The walk below needs exactly two, or it
        // could not tell the way on from the way back.
        EXPECT_EQ(link[start].size(), 2u) << index;
        std::vector<int> loop{start};
        int prev = start, cur = link[start][0];
        while (cur != start) {
            loop.push_back(cur);
            // Leaves by the link that does not lead back to the previous edge, so the walk goes
            // round the ring until it meets its start.
            const int nxt = link[cur][0] == prev ? link[cur][1] : link[cur][0];
            prev = cur;
            cur = nxt;
        }
        seen.insert(loop.begin(), loop.end());
        loops.push_back(loop);
    }
    return loops;
}

// Splits a row into polygons: slot 0 counts the groups, slot 1 is the type, and the edge numbers
// start at slot 2. Row 7 has count 1 and type 3, so its edges 9 10 12 3 4 9 12 read as a triangle
// and a quadrilateral.
std::vector<std::vector<int>> Polygons(int index)
{
    const auto& row = Cube_Polygon_Table[static_cast<std::size_t>(index)];
    // Polygon sizes in one group, looked up by type. Types 2 and 5 unpack alike, as do 3 and 6;
    // the table test tells them apart by the index.
    static const std::vector<std::vector<int>> parts{{}, {3}, {4}, {3, 4}, {3, 3, 4}, {4}, {3, 4}};
    std::vector<std::vector<int>> out;
    int at = 2;
    for (int g = 0; g < row[0]; ++g)
        for (int n : parts[static_cast<std::size_t>(row[1])]) {
            out.emplace_back(row.begin() + at, row.begin() + at + n);
            at += n;
        }
    // Unused slots must be zero. Four triangles fill the twelve edge slots completely.
    for (; at < 14; ++at) EXPECT_EQ(row[static_cast<std::size_t>(at)], 0) << index;
    return out;
}

// Chord a-b and c-d of a convex polygon (positions on its boundary) cross inside.
bool Chords_Cross(int a, int b, int c, int d)
{
    // With a < b the chords cross only if exactly one of c and d lies strictly between them: 0-2
    // and 1-3 cross, 0-2 and 2-3 merely share an end.
    if (a > b) std::swap(a, b);
    if (c == a || c == b || d == a || d == b) return false;
    return (c > a && c < b) != (d > a && d < b);
}

// Shows that a row tiles its loops without gaps or overlaps: polygons stay within one loop, their
// sides do not cross, none occurs twice, and the triangle count of each loop comes out right. Then
// it checks which type stands for which loop sizes.
TEST(CubePolygonTable, EveryEntryCoversItsLoopsExactly)
{
    Set_Cube_Tables();
    for (int index = 0; index < 256; ++index) {
        // The upper half shares the loops of its complement. Calling Loops(index) directly could
        // differ when four corners are inside, because the side kept apart would then be the other
        // one.
        const int own = index < 128 ? index : 255 - index;
        const auto loops = Loops(own);
        const auto polys = Polygons(index);
        std::set<int> used;
        std::vector<int> triangles(loops.size(), 0);
        std::vector<std::vector<std::pair<int, int>>> chords(loops.size());
        std::vector<std::set<std::vector<int>>> shapes(loops.size());
        for (const auto& p : polys) {
            used.insert(p.begin(), p.end());
            std::size_t l = 0;
            while (l < loops.size() && std::find(loops[l].begin(), loops[l].end(), p[0]) == loops[l].end()) ++l;
            // The loops have no edge in common, so the polygon's first edge settles which loop it
            // belongs to.
            ASSERT_LT(l, loops.size()) << index;
            std::vector<int> at;
            for (int e : p) {
                const auto it = std::find(loops[l].begin(), loops[l].end(), e);
                ASSERT_NE(it, loops[l].end()) << "polygon leaves its loop in entry " << index;
                at.push_back(static_cast<int>(it - loops[l].begin()));
            }
            // convex: its vertices in the loop's cyclic order, one way or the other
            // (forward steps round the loop total one turn, or k - 1 turns backwards)
            int forward = 0;
            const int m = static_cast<int>(loops[l].size());
            const int k = static_cast<int>(at.size());
            // For four edges in a ring of four, the order 0 1 2 3 sums to 4 and its reverse to 12,
            // while the bow-tie 0 2 1 3 gives 2 + 3 + 2 + 1 = 8 and fails.
            for (int q = 0; q < k; ++q) forward += (at[static_cast<std::size_t>((q + 1) % k)] - at[static_cast<std::size_t>(q)] + m) % m;
            EXPECT_TRUE(forward == m || forward == (k - 1) * m) << "self-crossing polygon in entry " << index;
            for (std::size_t q = 0; q < at.size(); ++q) {
                const int a = at[q], b = at[(q + 1) % at.size()];
                for (auto [c, d] : chords[l]) EXPECT_FALSE(Chords_Cross(a, b, c, d)) << "overlap in entry " << index;
            }
            // Added only after the whole polygon was compared, so its sides are tested against
            // earlier polygons of the loop and not against each other.
            for (std::size_t q = 0; q < at.size(); ++q) chords[l].emplace_back(at[q], at[(q + 1) % at.size()]);
            auto key = at;
            std::sort(key.begin(), key.end());
            // A repeated polygon shares its sides with the first one instead of crossing them, so
            // the chord test would let it through.
            EXPECT_TRUE(shapes[l].insert(key).second) << index;
            triangles[l] += static_cast<int>(p.size()) - 2;
        }
        EXPECT_EQ(used, Crossing(index)) << index;
        std::vector<int> sizes;
        for (std::size_t l = 0; l < loops.size(); ++l) {
            // A ring of L edges takes L - 2 triangles, and a polygon of n corners counts as n - 2.
            // The six-ring of index 27 needs 4 and gets them from two quadrilaterals. With no
            // overlap, the right sum means full cover.
            EXPECT_EQ(triangles[l], static_cast<int>(loops[l].size()) - 2) << index;
            sizes.push_back(static_cast<int>(loops[l].size()));
        }
        std::sort(sizes.begin(), sizes.end());
        const auto& row = Cube_Polygon_Table[static_cast<std::size_t>(index)];
        const int count = row[0], type = row[1];
        // Only indices 0 and 255 cut no edge.
        if (sizes.empty()) {
            EXPECT_EQ(count, 0) << index;
            EXPECT_EQ(type, 0) << index;
            continue;
        }
        // The upper half holds plain triangles only; the finer type rules below apply to indices
        // under 128.
        if (index >= 128) {
            EXPECT_EQ(type, 1) << index;
            continue;
        }
        // Six-rings stored as two quadrilaterals; the other six-rings below 128 are four
        // triangles.
        const bool hex5 = index == 27 || index == 39 || index == 78 || index == 114;
        // Five-rings that carry type 6 in place of type 3, though both mean a triangle and a
        // quadrilateral.
        const bool pent6 = index == 31 || index == 55 || index == 59;
        const std::vector<int> s = sizes;
        if (std::all_of(s.begin(), s.end(), [](int v) { return v == 3; })) {
            EXPECT_EQ(type, 1) << index;
            EXPECT_EQ(count, static_cast<int>(s.size())) << index;
        } else if (s == std::vector<int>{4} || s == std::vector<int>{4, 4}) {
            EXPECT_EQ(type, 2) << index;
            EXPECT_EQ(count, static_cast<int>(s.size())) << index;
        } else if (s == std::vector<int>{3, 4}) {
            EXPECT_EQ(type, 3) << index;
            EXPECT_EQ(Polygons(index)[0].size(), 3u) << "the triangle first in entry " << index;
        } else if (s == std::vector<int>{5}) {
            EXPECT_EQ(type, pent6 ? 6 : 3) << index;
        } else if (s == std::vector<int>{3, 5}) {
            // The three-ring gives one triangle, the five-ring a triangle and a quadrilateral,
            // hence 3 + 3 + 4 edges.
            EXPECT_EQ(type, 4) << index;
        } else if (s == std::vector<int>{6}) {
            EXPECT_EQ(type, hex5 ? 5 : 1) << index;
            EXPECT_EQ(count, hex5 ? 2 : 4) << index;
        } else {
            ADD_FAILURE() << "loops without a rule in entry " << index;
        }
        EXPECT_FALSE(!pent6 && type == 6) << index;
        EXPECT_FALSE(!hex5 && type == 5) << index;
    }
}

// Pins the exact edge order of chosen rows, which the covering test leaves open. Rows 3 and 252
// are complements: the same ring of edges 2 4 9 10 is one quadrilateral in the lower half and two
// triangles in the upper.
TEST(CubePolygonTable, TellingRowsAsGivenWithTheCoveringForms)
{
    struct Row {
        int index, count, type;
        std::vector<int> edges;
    };
    const std::vector<Row> rows{
        {0, 0, 0, {}}, {1, 1, 1, {1, 4, 9}}, {2, 1, 1, {1, 2, 10}}, {3, 1, 2, {2, 4, 9, 10}},
        {5, 2, 1, {1, 4, 9, 2, 3, 12}}, {7, 1, 3, {9, 10, 12, 3, 4, 9, 12}},
        {27, 2, 5, {2, 10, 5, 3, 8, 11, 3, 5}},  // the given "2 5 10 3" is a bow-tie
        {30, 1, 4, {5, 8, 9, 10, 11, 12, 1, 10, 11, 4}}, {31, 1, 6, {5, 10, 8, 11, 12, 10, 8}},
        {228, 4, 1, {2, 3, 5, 3, 5, 8, 2, 5, 10, 3, 8, 11}},  // the given "2 5 8" overlaps "2 3 5"
        {248, 3, 1, {3, 4, 12, 4, 9, 12, 9, 10, 12}}, {252, 2, 1, {2, 4, 9, 2, 9, 10}}, {255, 0, 0, {}}};
    Set_Cube_Tables();
    for (const auto& r : rows) {
        const auto& row = Cube_Polygon_Table[static_cast<std::size_t>(r.index)];
        EXPECT_EQ(row[0], r.count) << r.index;
        EXPECT_EQ(row[1], r.type) << r.index;
        std::vector<int> edges(row.begin() + 2, row.begin() + 2 + static_cast<long>(r.edges.size()));
        EXPECT_EQ(edges, r.edges) << r.index;
    }
}

TEST(CubeRoutines, IndexFoldFlagsMidpointsAndCrossings)
{
    const std::array<int, 8> f{1, 0, 0, 0, 0, 0, 0, 1};
    // Corners 0 and 7 make index 1 + 128 = 129. Without the flag it folds into the lower half as
    // 255 - 129 = 126; with it the result is the member of the pair from 128 up, so 129 stays and
    // 1 becomes 254.
    EXPECT_EQ(Get_Cube_Index(f, false), 126);
    EXPECT_EQ(Get_Cube_Index(f, true), 129);
    EXPECT_EQ(Get_Cube_Index({1, 0, 0, 0, 0, 0, 0, 0}, true), 254);
    std::array<int, 8> back{};
    Get_Corner_Flags(back, 129);
    EXPECT_EQ(back, f);
    std::array<float, 3> p{};
    Get_Edge_Midpoint(p, 11);
    EXPECT_EQ(p, (std::array<float, 3>{0, 1, 0.5f}));
    Get_Edge_Midpoint(p, 13);
    // Edge numbers outside 1 to 12 give the origin; p still held the midpoint of edge 11, so this
    // also shows that it is overwritten.
    EXPECT_EQ(p, (std::array<float, 3>{}));
    Get_Edge_Crossing(p, 1, 0.5f, 0, 2, 0, 0, 0, 0, 0, 0);
    // From 0 to 2 the level 0.5 is a quarter of the way along; with the ends swapped it is three
    // quarters.
    EXPECT_FLOAT_EQ(p[0], 0.25f);
    Get_Edge_Crossing(p, 1, 0.5f, 2, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(p[0], 0.75f);
    Get_Edge_Crossing(p, 12, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0);  // flat edge: its middle
    EXPECT_EQ(p, (std::array<float, 3>{1, 1, 0.5f}));
    Get_Edge_Crossing(p, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(p, (std::array<float, 3>{}));
}

struct Mesh {
    std::vector<int> npts;
    Point_List points{4, Max_Points};
};

Mesh Run_Mesh(const Map& rho, std::vector<float> levels, std::string_view mode,
         std::optional<std::array<float, 6>> box = std::nullopt, std::optional<std::array<int, 3>> step = std::nullopt)
{
    Mesh m;
    // The -1 marks a count the library never wrote.
    m.npts.assign(levels.size(), -1);
    const std::array<int, 3> ng{static_cast<int>(rho.extent(1)), static_cast<int>(rho.extent(2)),
                                static_cast<int>(rho.extent(3))};
    Calculate_Isosurface_Mesh(rho, ng, static_cast<int>(levels.size()), levels, mode, m.npts, m.points, box, step);
    return m;
}

// (start point 1..n, axis 1..3) of the grid edge each vertex sits on.
std::set<std::tuple<int, int, int, int>> Edges(const Mesh& m, const Map& rho, int from, int count)
{
    std::set<std::tuple<int, int, int, int>> s;
    const int n[3] = {static_cast<int>(rho.extent(1)), static_cast<int>(rho.extent(2)), static_cast<int>(rho.extent(3))};
    for (int p = from + 1; p <= from + count; ++p) {
        int start[3];
        int axis = 0;
        for (int a = 0; a < 3; ++a) {
            const double g = static_cast<double>(m.points(a + 1, p)) * n[a];
            const double r = std::round(g);
            // A vertex between two grid points is off the grid along one axis only, which names
            // the edge's direction. Axis 0 in the result would mean a vertex on a grid point.
            if (std::fabs(g - r) > 1e-3) {
                axis = a + 1;
                start[a] = static_cast<int>(std::floor(g));
            } else {
                start[a] = static_cast<int>(r);
            }
            // Wraps the start into 1..n. The remainder is negative for a negative start, hence the
            // added n: with n = 9 a start of -1 becomes 8 + 1 = 9.
            start[a] = ((start[a] % n[a]) + n[a]) % n[a] + 1;
        }
        s.emplace(start[0], start[1], start[2], axis);
    }
    return s;
}

TEST(IsosurfaceMesh, CrossedEdgesAgreeWithMarchingCubesOfScikitImage)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    int cases = 0;
    while (f.next("mesh", w)) {
        const float level = std::stof(w[1]);
        const Map rho = f.map();
        ASSERT_TRUE(f.next("edges", w));
        std::set<std::tuple<int, int, int, int>> ref;
        for (int e = std::stoi(w[1]); e > 0; --e) {
            // Declarators are evaluated from left to right, so the four numbers arrive in file
            // order; as arguments of one call their order would be unspecified.
            const int i = f.read<int>(), j = f.read<int>(), k = f.read<int>(), a = f.read<int>();
            ref.emplace(i, j, k, a);
        }
        for (const char* mode : {"TT", "tr"}) {
            const Mesh m = Run_Mesh(rho, {level}, mode);
            EXPECT_EQ(Edges(m, rho, 0, m.npts[0]), ref) << mode;
        }
        ++cases;
    }
    // Without this an empty fixture would pass.
    EXPECT_GT(cases, 0);
}

// The tests count on the other points being 0, so that (5, 4, 6) alone reaches level 1.
Map Single_Point()
{
    Map rho(9, 9, 9);
    rho(5, 4, 6) = 2;
    return rho;
}

// Eight cubes meet at the point and each has one corner inside, hence eight triangles or 24
// vertices, which fall on only six distinct grid edges. The mode is accepted with a leading blank
// and in mixed case.
TEST(IsosurfaceMesh, OnePointAboveTheLevelGivesEightTriangles)
{
    const Map rho = Single_Point();
    for (const char* mode : {"TT", " tr", "Tr"}) {
        const Mesh m = Run_Mesh(rho, {1}, mode);
        ASSERT_EQ(m.npts[0], 24) << mode;
        std::set<std::tuple<int, int, int, int>> around;
        for (int a = 1; a <= 3; ++a)
            for (int s = -1; s <= 0; ++s) {
                int p[3] = {5, 4, 6};
                p[a - 1] += s;
                around.emplace(p[0], p[1], p[2], a);
            }
        EXPECT_EQ(Edges(m, rho, 0, 24), around) << mode;
        for (int p = 1; p <= 24; ++p) EXPECT_EQ(m.points(4, p), 1.0f);
    }
    // above the maximum, or at the minimum (every corner inside)
    const Mesh none = Run_Mesh(rho, {3, 0}, "TT");
    // A value equal to the level counts as inside. Otherwise the single 2 would stand out from the
    // zeros at level 0 and give 24 points again.
    EXPECT_EQ(none.npts, (std::vector<int>{0, 0}));
    EXPECT_EQ(Run_Mesh(rho, {0}, "TR").npts[0], 0);
}

TEST(IsosurfaceMesh, ModesBoxesStepsAndNotANumber)
{
    Map rho(8, 8, 8);
    for (int k = 1; k <= 8; ++k)
        for (int j = 1; j <= 8; ++j)
            for (int i = 1; i <= 8; ++i) rho(i, j, k) = std::sin(0.9f * i) + std::cos(0.7f * j * k);
    const Mesh poly = Run_Mesh(rho, {0.3f}, "TT");
    const Mesh tri = Run_Mesh(rho, {0.3f}, "TR");
    EXPECT_EQ(Edges(poly, rho, 0, poly.npts[0]), Edges(tri, rho, 0, tri.npts[0]));
    // A quadrilateral takes four points as a polygon but six as two triangles.
    EXPECT_GE(tri.npts[0], poly.npts[0]);
    for (int p = 1; p <= tri.npts[0]; ++p) ASSERT_EQ(tri.points(4, p), 1.0f);

    const Mesh a = Run_Mesh(rho, {0.3f}, "TT", std::array<float, 6>{0.5f, 0.2f, 0, 1, 0.8f, 0.1f});
    const Mesh b = Run_Mesh(rho, {0.3f}, "TT", std::array<float, 6>{0.2f, 0.5f, 0, 1, 0.1f, 0.8f});
    // The x and z limits are given in reverse in the first box, and the order must not matter.
    EXPECT_EQ(a.npts, b.npts);
    // the default box reaches from -2/N to 1 + s/N
    float lo = 1, hi = 0;
    for (int p = 1; p <= poly.npts[0]; ++p) {
        lo = std::min(lo, poly.points(1, p));
        hi = std::max(hi, poly.points(1, p));
    }
    EXPECT_GE(lo, -2.0f / 8);
    EXPECT_LE(hi, 1 + 1.0f / 8);
    // a step of two: cubes of edge 2, vertices at their edge midpoints
    const Mesh coarse = Run_Mesh(rho, {0.3f}, "TT", std::nullopt, std::array<int, 3>{2, 2, 2});
    ASSERT_GT(coarse.npts[0], 0);
    for (int p = 1; p <= coarse.npts[0]; ++p)
        for (int c = 1; c <= 3; ++c) {
            const float g = coarse.points(c, p) * 8;
            EXPECT_NEAR(g, std::round(g), 1e-4) << "midpoints of cubes of edge 2 lie on grid points";
        }
    // a point that is not a number is outside: the single inside point again
    Map nan = Single_Point();
    nan(2, 2, 2) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Run_Mesh(nan, {1}, "TT").npts[0], 24);
    // two levels share one count: the second level's points follow the first's
    const Mesh two = Run_Mesh(rho, {0.3f, 0.3f}, "TT");
    EXPECT_EQ(two.npts[0], two.npts[1]);
    // Both levels are equal, so the first point of the second block must repeat point 1.
    EXPECT_EQ(two.points(1, two.npts[0] + 1), two.points(1, 1));
}

TEST(IsosurfaceMesh, PointOverflowStopsAtMaxPointsWithTheGroupsMessage)
{
    // every even grid point inside: each cube holds exactly one, 59^3 triangles in all
    Map rho(56, 56, 56);
    for (int k = 2; k <= 56; k += 2)
        for (int j = 2; j <= 56; j += 2)
            for (int i = 2; i <= 56; i += 2) rho(i, j, k) = 1;
    Err_Map = false;
    const Mesh m = Run_Mesh(rho, {0.5f, 0.5f}, "TT");
    EXPECT_TRUE(Err_Map);
    EXPECT_EQ(Err_Map_Mess.trimmed(), "The number of points (ntr+3) is higher than Max_Points: 500000!");
    // 166666 triangles give 499998 points, and three more would pass 500000. The level that
    // overflows keeps its whole triangles, and the next one is left with none.
    EXPECT_EQ(m.npts, (std::vector<int>{499998, 0}));
}

// Each case spoils one argument. A hundred columns are refused although this mesh needs only 24
// points, so the size check does not depend on the result.
TEST(IsosurfaceMesh, BadArgumentsAreReportedAndNothingIsWritten)
{
    const Map rho = Single_Point();
    const std::vector<float> levels{1};
    struct Case {
        std::array<int, 3> ngrid;
        std::array<int, 3> step;
        long columns;
        const char* name;
    };
    for (const Case& c : {Case{{9, 9, 9}, {1, 0, 1}, Max_Points, "Step"}, Case{{9, 0, 9}, {1, 1, 1}, Max_Points, "Ngrid"},
                          Case{{10, 9, 9}, {1, 1, 1}, Max_Points, "Rho"}, Case{{9, 9, 9}, {1, 1, 1}, 100, "Points"}}) {
        Clear_Map_Error();
        std::vector<int> npts{-1};
        Point_List points(4, c.columns);
        Calculate_Isosurface_Mesh(rho, c.ngrid, 1, levels, "TT", npts, points, std::nullopt, c.step);
        EXPECT_TRUE(Err_Map) << c.name;
        EXPECT_EQ(Err_Map_Mess.trimmed(), std::string("Invalid mesh argument: ") + c.name);
        EXPECT_EQ(npts[0], -1);
    }
    // no levels: nothing written, error state untouched
    Clear_Map_Error();
    std::vector<int> npts{-1};
    Point_List points(4, Max_Points);
    Calculate_Isosurface_Mesh(rho, {9, 9, 9}, 0, levels, "TT", npts, points);
    EXPECT_FALSE(Err_Map);
    EXPECT_EQ(npts[0], -1);
}

}  // namespace
