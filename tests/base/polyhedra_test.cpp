// Polyhedron volumes against scipy's convex hulls, and circle and fitted-sphere centroids.
#include "halvane/base/polyhedra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/fixed_text.h"

namespace m3 = halvane::math3d;
using m3::Vec3_SP;

namespace {

struct Polyhedron {
    std::string name;
    double reference = 0;  // volume, or the fitted centre's first component
    std::vector<double> extra;
    std::vector<Vec3_SP> vertices;
};

// Blocks of a head line ("polyhedron NAME n ..." or "sphere n ...") and n vertex lines.
// The test fails unless there are `expected` blocks, each with all its vertex lines.
std::vector<Polyhedron> Read_Blocks(const std::string& file, std::size_t expected)
{
    std::vector<Polyhedron> out;
    const std::vector<std::string> lines = bremtok_test::Fixture_Lines(file);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::istringstream head(lines[l]);
        std::string kind;
        Polyhedron p;
        int n = 0;
        head >> kind;
        if (kind == "polyhedron") head >> p.name;
        head >> n;
        for (double v; head >> v;) p.extra.push_back(v);
        if (kind != "polyhedron" && kind != "sphere") ADD_FAILURE() << file << ": unexpected line " << lines[l];
        for (int i = 0; i < n && l + 1 < lines.size(); ++i) {
            std::istringstream w(lines[++l]);
            double x, y, z;
            w >> x >> y >> z;
            p.vertices.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        }
        EXPECT_EQ(p.vertices.size(), static_cast<std::size_t>(n)) << file << ": " << lines[l];
        out.push_back(p);
    }
    return bremtok_test::Expect_Cases(out, expected, file);
}

}  // namespace

TEST(Polyhedra, VolumesMatchConvexHulls)
{
    const auto polys = Read_Blocks("polyhedra_volumes.txt", 10);
    ASSERT_GE(polys.size(), 8u);
    for (const Polyhedron& p : polys) {
        const double volume = p.extra[0];
        const Vec3_SP centre = {static_cast<float>(p.extra[1]), static_cast<float>(p.extra[2]), static_cast<float>(p.extra[3])};
        const float v = m3::Get_Polyhedron_Volume(static_cast<int>(p.vertices.size()), p.vertices, centre);
        EXPECT_FALSE(m3::Error_3D) << p.name;
        // faces of five or more vertices (the prisms' bases) count once
        EXPECT_NEAR(v, volume, 5e-5 * volume) << p.name;  // single precision
    }
}

TEST(Polyhedra, VolumeEdgeCases)
{
    // The cube with one corner given twice: degenerate triangles are skipped, the face counts once.
    std::vector<Vec3_SP> cube;
    for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 1.0f})
            for (float z : {0.0f, 1.0f}) cube.push_back({x, y, z});
    std::vector<Vec3_SP> twice = cube;
    twice.push_back(cube[3]);
    EXPECT_NEAR(m3::Get_Polyhedron_Volume(9, twice, {0.5f, 0.5f, 0.5f}), 1.0f, 1e-6);
    // only the first n vertices are read
    std::vector<Vec3_SP> longer = cube;
    longer.push_back({5.0f, 5.0f, 5.0f});
    EXPECT_NEAR(m3::Get_Polyhedron_Volume(8, longer, {0.5f, 0.5f, 0.5f}), 1.0f, 1e-6);

    const std::vector<Vec3_SP> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(m3::Get_Polyhedron_Volume(3, three, {0.2f, 0.2f, 0.0f}), 0.0f);
    EXPECT_TRUE(m3::Error_3D);
    EXPECT_EQ(m3::Error_3D_Message.trimmed(), "The number of vertices for polyhedron volume is less than 4");
    // a count beyond the array is refused
    EXPECT_EQ(m3::Get_Polyhedron_Volume(9, cube, {0.5f, 0.5f, 0.5f}), 0.0f);
    EXPECT_TRUE(m3::Error_3D);
    // the error pair is cleared on entry
    m3::Get_Polyhedron_Volume(8, cube, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(m3::Error_3D);
}

TEST(Polyhedra, FittedSphereCentres)
{
    for (const Polyhedron& p : Read_Blocks("polyhedra_centroids.txt", 4)) {
        Vec3_SP centroid, mean;
        m3::Get_Polyhedron_Centroid(static_cast<int>(p.vertices.size()), p.vertices, centroid, mean);
        ASSERT_FALSE(m3::Error_3D) << p.vertices.size();
        for (int i = 0; i < 3; ++i) {
            // single-precision normal equations of coordinates up to about 8
            EXPECT_NEAR(centroid[i], p.extra[i], 2e-3) << p.vertices.size() << " " << i;
            EXPECT_NEAR(mean[i], p.extra[3 + i], 1e-5) << p.vertices.size() << " " << i;
        }
    }
}

TEST(Polyhedra, CentroidCases)
{
    Vec3_SP centroid, mean;
    // right triangle: the circle's centre is the midpoint of the hypotenuse
    const std::vector<Vec3_SP> right = {{1, 1, 2}, {4, 1, 2}, {1, 5, 2}};
    m3::Get_Polyhedron_Centroid(3, right, centroid, mean);
    EXPECT_FALSE(m3::Error_3D);
    EXPECT_NEAR(centroid[0], 2.5f, 1e-5);
    EXPECT_NEAR(centroid[1], 3.0f, 1e-5);
    EXPECT_NEAR(centroid[2], 2.0f, 1e-5);
    EXPECT_NEAR(mean[0], 2.0f, 1e-6);
    EXPECT_NEAR(mean[1], 7.0f / 3.0f, 1e-6);
    EXPECT_NEAR(mean[2], 2.0f, 1e-6);

    // a tilted triangle: the centre is equidistant from the three points and in their plane
    const std::vector<Vec3_SP> tilted = {{0.3f, -1.2f, 0.7f}, {2.1f, 0.4f, -0.5f}, {-0.8f, 1.5f, 1.9f}};
    m3::Get_Polyhedron_Centroid(3, tilted, centroid, mean);
    auto dist = [&](const Vec3_SP& p) {
        return std::sqrt((p[0] - centroid[0]) * (p[0] - centroid[0]) + (p[1] - centroid[1]) * (p[1] - centroid[1]) +
                         (p[2] - centroid[2]) * (p[2] - centroid[2]));
    };
    EXPECT_NEAR(dist(tilted[0]), dist(tilted[1]), 1e-5);
    EXPECT_NEAR(dist(tilted[0]), dist(tilted[2]), 1e-5);

    // the regular octahedron centred at c
    const Vec3_SP c = {2.0f, -1.0f, 0.5f};
    std::vector<Vec3_SP> octa;
    for (int i = 0; i < 3; ++i)
        for (float s : {1.5f, -1.5f}) {
            Vec3_SP p = c;
            p[i] += s;
            octa.push_back(p);
        }
    m3::Get_Polyhedron_Centroid(6, octa, centroid, mean);
    EXPECT_FALSE(m3::Error_3D);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(centroid[i], c[i], 1e-5);
        EXPECT_NEAR(mean[i], c[i], 1e-6);
    }

    struct Failure {
        std::vector<Vec3_SP> points;
        const char* message;
    };
    const Failure failures[] = {
        {{{0, 0, 0}, {1, 1, 1}}, "Centroid calculation needs 3 vertives as minimum"},
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, "Imposible to define a Plane with the three given points "},
        {{{0, 0, 0}, {0, 0, 5e-5f}, {0, 1e5f, 0}}, "Check your points! Seems that two of them are equal"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.3f, 0}}, "Determinant is singular to calculate Centroid point"},
    };
    for (const Failure& f : failures) {
        centroid = {9, 9, 9};
        mean = {9, 9, 9};
        m3::Get_Polyhedron_Centroid(static_cast<int>(f.points.size()), f.points, centroid, mean);
        EXPECT_TRUE(m3::Error_3D) << f.message;
        EXPECT_EQ(m3::Error_3D_Message.str(), halvane::text::Pad(f.message, 150));
        EXPECT_EQ(centroid, (Vec3_SP{0, 0, 0}));
        EXPECT_EQ(mean, (Vec3_SP{0, 0, 0}));
    }
}
