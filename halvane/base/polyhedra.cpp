// Polyhedron volumes and centroids over the 3D vector routines.
#include "halvane/base/polyhedra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "halvane/base/integer_arith.h"

namespace halvane::math3d {

namespace {

Vec3_SP Sub(const Vec3_SP& a, const Vec3_SP& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Dot(const Vec3_SP& a, const Vec3_SP& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Norm(const Vec3_SP& a) { return mathgen::Euclidean_Norm(3, a); }

// Area of the convex hull of coplanar points, in the plane's own coordinates (Andrew's
// monotone chain, then the shoelace formula).
float Convex_Polygon_Area(const std::vector<Vec3_SP>& points, const Vec3_SP& normal)
{
    // The normal need not be of unit length but must not be zero; the height test in
    // Get_Polyhedron_Volume has already dropped collinear triples, whose normal vanishes.
    const float nn = Norm(normal);
    const Vec3_SP nhat = {normal[0] / nn, normal[1] / nn, normal[2] / nn};
    Vec3_SP e1 = Sub(points[1], points[0]);
    const float l1 = Norm(e1);
    e1 = {e1[0] / l1, e1[1] / l1, e1[2] / l1};
    const Vec3_SP e2 = Cross_Product_SP(nhat, e1);
    struct P2 {
        float x, y;
    };
    std::vector<P2> p;
    for (const Vec3_SP& q : points) {
        // Keeps only the components along e1 and e2, so a point slightly off the plane is
        // projected onto it.
        const Vec3_SP d = Sub(q, points[0]);
        p.push_back({Dot(d, e1), Dot(d, e2)});
    }
    // The chain needs the points in order of x, then y; both passes below rely on it.
    std::sort(p.begin(), p.end(), [](const P2& a, const P2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const P2& o, const P2& a, const P2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<P2> hull(2 * p.size());
    std::size_t k = 0;
    // Lower chain, left to right: a point that does not make a strict left turn is popped, which
    // also drops points lying along an edge.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    // Upper chain, right to left. The limit t stops the popping from eating into the finished
    // lower chain. The pass ends on p[0] again, so the hull is closed and the area sum needs no
    // wrap-around term.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f) --k;
        hull[k++] = p[i - 1];
    }
    // For the unit square (0,0), (1,0), (1,1), (0,1), (0,0) the terms are 0, 1, 1, 0, so twice is
    // 2 and the area 1.
    float twice = 0.0f;
    for (std::size_t i = 0; i + 1 < k; ++i) twice += hull[i].x * hull[i + 1].y - hull[i + 1].x * hull[i].y;
    return 0.5f * std::fabs(twice);
}

// Sets the error itself, so callers only have to return. A negative n counts as 0, since the cast
// to an unsigned size would otherwise turn it into a huge count.
bool Too_Few(int n, std::span<const Vec3_SP> vertices)
{
    if (vertices.size() < static_cast<std::size_t>(std::max(n, 0))) {
        Set_3D_Error("The vertex array holds fewer vertices than the count given");
        return true;
    }
    return false;
}

// Cramer's rule for a 3x3 system; false when |det| is not above 1e-4.
bool Cramer(const Mat3_SP& a, const Vec3_SP& b, Vec3_SP& x)
{
    // The negated comparison also refuses a NaN determinant. On refusal x is left untouched.
    const float det = Determinant_3x3_R(a);
    if (!(std::fabs(det) > 1.0e-4f)) return false;
    // Component c is the determinant of a with column c replaced by b, over the determinant of a.
    for (int c = 0; c < 3; ++c) {
        Mat3_SP m = a;
        for (int r = 0; r < 3; ++r) m[r][c] = b[r];
        x[c] = Determinant_3x3_R(m) / det;
    }
    return true;
}

}  // namespace

float Get_Polyhedron_Volume(int n, std::span<const Vec3_SP> vertices, const Vec3_SP& centre)
{
    Clear_3D_Error();
    if (n <= 3) {
        Set_3D_Error("The number of vertices for polyhedron volume is less than 4");
        return 0.0f;
    }
    if (Too_Few(n, vertices)) return 0.0f;
    std::vector<Vec3_SP> r(static_cast<std::size_t>(n));
    // Moves the centre to the origin, so that the projection of any vertex of a face on its unit
    // normal is the height of the pyramid over that face.
    for (int i = 0; i < n; ++i) r[i] = Sub(vertices[i], centre);

    // Faces of five or more vertices are measured once, as polygons, the first time one of
    // their triangles passes; triangles and quadrilaterals are exact by the divisors 3 and 6
    // (a quadrilateral's four triangles cover it twice). A fold shallower than the coplanarity
    // tolerance is not told from a plane.
    std::vector<std::vector<int>> polygon_faces;
    float volume = 0.0f;
    // Tries each triple i < j < k once as a possible face; a triple counts only if no vertex lies
    // beyond its plane as seen from the centre.
    for (int i = 0; i < n - 2; ++i) {
        for (int j = i + 1; j < n - 1; ++j) {
            for (int k = j + 1; k < n; ++k) {
                const Vec3_SP nv = Cross_Product_SP(Sub(r[j], r[i]), Sub(r[k], r[i]));
                const float nn = Norm(nv);
                const float area = 0.5f * nn;
                const float h = Dot(r[i], nv) / nn;
                // Collinear vertices give 0/0, a NaN that fails this negated test and is skipped
                // with the planes through the centre, whose pyramids have no height.
                if (!(std::fabs(h) >= 1.0e-5f)) continue;
                float divisor = 3.0f;
                bool face = true;
                std::vector<int> coplanar = {i, j, k};
                for (int l = 0; l < n; ++l) {
                    if (l == i || l == j || l == k) continue;
                    // Offset of vertex l from the plane, multiplied by h so that the sign does not
                    // depend on the winding of i, j, k: positive on the centre's side, negative
                    // beyond the plane.
                    const float e = (Dot(Sub(r[i], r[l]), nv) / nn) * h;
                    if (e < -0.001f) {
                        face = false;
                        break;
                    }
                    if (std::fabs(e) < 0.001f) {
                        divisor = 6.0f;
                        coplanar.push_back(l);
                    }
                }
                if (!face) continue;
                // For a cube of edge 2 about its centre, each square face yields four triangles of
                // area 2 at height 1. Each adds 2 * 1 / 6, together 4/3, and the six faces make 8.
                if (coplanar.size() <= 4) {
                    volume += area * std::fabs(h) / divisor;
                    continue;
                }
                // The list starts with the triple and goes on with the other vertices, so its
                // order depends on the triple: (0, 2, 4) collects 0, 2, 4, 1, 3. Sorting makes
                // lists of the same face compare equal.
                std::sort(coplanar.begin(), coplanar.end());
                if (std::find(polygon_faces.begin(), polygon_faces.end(), coplanar) != polygon_faces.end()) continue;
                polygon_faces.push_back(coplanar);
                std::vector<Vec3_SP> points;
                for (int v : coplanar) points.push_back(r[v]);
                volume += Convex_Polygon_Area(points, nv) * std::fabs(h) / 3.0f;
            }
        }
    }
    return volume;
}

void Get_Polyhedron_Centroid(int n, std::span<const Vec3_SP> vertices, Vec3_SP& centroid, Vec3_SP& mean)
{
    Clear_3D_Error();
    // Zeroed before any check, so that every early return leaves both results at the origin.
    centroid = {0.0f, 0.0f, 0.0f};
    mean = {0.0f, 0.0f, 0.0f};
    if (n < 3) {
        Set_3D_Error("Centroid calculation needs 3 vertives as minimum");
        return;
    }
    if (Too_Few(n, vertices)) return;
    if (n == 3) {
        const Vec3_SP& p1 = vertices[0];
        const Vec3_SP& p2 = vertices[1];
        const Vec3_SP& p3 = vertices[2];
        const Vec3_SP d2 = Sub(p2, p1);
        const Vec3_SP d3 = Sub(p3, p1);
        const Vec3_SP nv = Cross_Product_SP(d2, d3);
        // The length of the cross product is twice the triangle's area, so this refuses points on
        // one line.
        if (!(Norm(nv) > 1.0e-4f)) {
            Set_3D_Error("Imposible to define a Plane with the three given points ");
            return;
        }
        const float l2 = Norm(d2);
        const float l3 = Norm(d3);
        if (!(l2 > 1.0e-4f) || !(l3 > 1.0e-4f)) {
            Set_3D_Error("Check your points! Seems that two of them are equal");
            return;
        }
        const Vec3_SP u1 = {d2[0] / l2, d2[1] / l2, d2[2] / l2};
        const Vec3_SP u2 = {d3[0] / l3, d3[1] / l3, d3[2] / l3};
        const Vec3_SP m12 = {p1[0] + 0.5f * d2[0], p1[1] + 0.5f * d2[1], p1[2] + 0.5f * d2[2]};
        const Vec3_SP m13 = {p1[0] + 0.5f * d3[0], p1[1] + 0.5f * d3[1], p1[2] + 0.5f * d3[2]};
        // The centre is where three planes meet: the triangle's own and the perpendicular
        // bisectors of two sides. For (0,0,0), (2,0,0), (0,2,0) the rows are (0,0,4), (1,0,0),
        // (0,1,0) with b = (0,1,1), which gives the centre (1,1,0).
        const Mat3_SP a = {nv, u1, u2};
        const Vec3_SP b = {Dot(nv, p2), Dot(u1, m12), Dot(u2, m13)};
        Vec3_SP c;
        if (!Cramer(a, b, c)) {
            Set_3D_Error("Determinant is singular to calculate Centroid point");
            return;
        }
        centroid = c;
        for (int i = 0; i < 3; ++i) mean[i] = (p1[i] + p2[i] + p3[i]) / 3.0f;
        return;
    }
    float s[3] = {0, 0, 0};        // sums of x, y, z
    float s2[3][3] = {};           // sums of products
    float s3[3] = {0, 0, 0};       // sums of x (x^2 + y^2 + z^2), ...
    float q = 0.0f;                // sum of x^2 + y^2 + z^2
    for (int v = 0; v < n; ++v) {
        const Vec3_SP& p = vertices[v];
        const float rr = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
        q += rr;
        for (int i = 0; i < 3; ++i) {
            s[i] += p[i];
            s3[i] += p[i] * rr;
            for (int j = 0; j < 3; ++j) s2[i][j] += p[i] * p[j];
        }
    }
    const float fn = static_cast<float>(n);
    Mat3_SP a;
    Vec3_SP b;
    // Normal equations of the sphere fit with the constant term eliminated, which is why the
    // products of the sums over n are subtracted. For (0,0,0), (2,0,0), (0,2,0), (0,0,2) a has 3
    // on the diagonal and -1 elsewhere, b is (1,1,1), and the centre comes out as (1,1,1).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a[i][j] = s2[i][j] - s[i] * s[j] / fn;
        b[i] = 0.5f * (s3[i] - s[i] * q / fn);
    }
    Vec3_SP c;
    // Vertices all in one plane make the matrix singular, so four or more coplanar points end here
    // and not with a circle centre.
    if (!Cramer(a, b, c)) {
        Set_3D_Error("Determinant is singular to calculate Centroid point");
        return;
    }
    centroid = c;
    // Filled only after the solve has succeeded, so a failure never returns a mean without a
    // centroid.
    for (int i = 0; i < 3; ++i) mean[i] = s[i] / fn;
}

}  // namespace halvane::math3d
