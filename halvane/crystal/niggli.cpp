// Niggli reduction: the Krivy-Gruber steps on the Niggli matrix and the entry routines.
#include "halvane/crystal/niggli.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "halvane/base/math3d.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/cell_transformations.h"

namespace halvane::cells {

namespace {

using mathgen::Acosd_SP;
using Mat3_L = std::array<std::array<std::int64_t, 3>, 3>;

// Reduces a lattice cell to its Niggli form by repeated small changes of axes, carrying along the
// six metric values and an integer product of the steps. The entry routines for parameters,
// scalars, a cell or three vectors each build a matrix of squared lengths and dot products and
// pass it to Niggli_Cell_NiggliMat, which runs the steps and fills the optional outputs. Failures
// travel through the shared Cell_Error pair: the core clears it on entry, and the entry routines
// test it before they hand a result to the caller.
void Refuse(std::string_view message) { Set_Error(Cell_Error, Cell_Error_Message, message); }

// Rows of a step: the new axes in the current ones; the running product is S T.
void Apply(Mat3_L& t, const Mat3_L& s)
{
    // Built aside because the elements of t are still being read while r is filled.
    Mat3_L r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += s[i][k] * t[k][j];
    t = r;
}

// The values A, B, C, xi, eta, zeta must be the metric of three independent vectors.
bool Is_Metric(float a, float b, float c, float xi, float eta, float zeta)
{
    const double v[6] = {a, b, c, xi, eta, zeta};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    if (!(a > 0.0f && b > 0.0f && c > 0.0f)) return false;
    const double g12 = 0.5 * zeta, g13 = 0.5 * eta, g23 = 0.5 * xi;
    // The a-b minor and the full determinant (the squared volume) must be positive. With A = B = C
    // = 1 and xi = eta = zeta = 2 the dot products are 1, m2 is 0 and the form is refused, since
    // the axes coincide.
    const double m2 = static_cast<double>(a) * b - g12 * g12;
    const double det = a * (static_cast<double>(b) * c - g23 * g23) - g12 * (g12 * c - g23 * g13) +
                       g13 * (g12 * g23 - static_cast<double>(b) * g13);
    return m2 > 0.0 && det > 0.0 && std::isfinite(det);
}

// Signs of N3/N4 with tolerance: 0 inside (-eps, eps), -1 below -eps, +1 otherwise.
int Tolerant_Sign(float x, float eps)
{
    if (std::fabs(x) < eps) return 0;
    return x < -eps ? -1 : 1;
}

// The change of axes that turns the signs of xi, eta, zeta as N3/N4 does. Axis sign changes
// flip the products in pairs (a: eta, zeta; b: xi, zeta; c: xi, eta), so an odd set of flips
// takes in a value that the tolerance counts as zero; the whole inversion keeps the metric and
// makes the determinant 1.
Mat3_L Sign_Step(const float v[3], float eps, bool positive)
{
    bool flip[3];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        flip[k] = positive ? v[k] < 0.0f : v[k] > 0.0f;
        n += flip[k];
    }
    // Example: (3, -2, 0) made non-positive flips only xi, which no change of axis signs can do
    // alone, so zeta, being zero, is flipped with it.
    if (n % 2 == 1) {
        int pick = -1;
        for (int k = 0; k < 3 && pick < 0; ++k)
            if (std::fabs(v[k]) < eps) pick = k;
        if (pick < 0) {  // the boundary value -eps itself: the smallest magnitude gives way
            pick = 0;
            for (int k = 1; k < 3; ++k)
                if (std::fabs(v[k]) < std::fabs(v[pick])) pick = k;
        }
        flip[pick] = !flip[pick];
    }
    Mat3_L s{};
    // The count is even now: no flip leaves the identity, two flips negate two axes. For (-3, -2,
    // 4) made positive, a and b change sign, which flips b.c and a.c but keeps a.b.
    s[0][0] = s[1][1] = s[2][2] = 1;
    if (flip[0] && flip[1]) s[0][0] = s[1][1] = -1;       // c alone, inverted
    else if (flip[0] && flip[2]) s[0][0] = s[2][2] = -1;  // b alone, inverted
    else if (flip[1] && flip[2]) s[1][1] = s[2][2] = -1;  // a alone, inverted
    return s;
}

// Lengths and angles of a Niggli form, as the reduced and input cells are built.
void Cell_Of_Form(float a, float b, float c, float xi, float eta, float zeta, Vec3_SP& lengths, Vec3_SP& angles)
{
    // xi is twice b.c, hence the 2 in the divisors: B = C = 9 and xi = 9 give cos(alpha) = 9 / (2
    // * 3 * 3) = 0.5, so 60 degrees.
    lengths = {std::sqrt(a), std::sqrt(b), std::sqrt(c)};
    angles[0] = Acosd_SP(xi / (2.0f * lengths[1] * lengths[2]));
    angles[1] = Acosd_SP(eta / (2.0f * lengths[0] * lengths[2]));
    angles[2] = Acosd_SP(zeta / (2.0f * lengths[0] * lengths[1]));
}

Niggli_Matrix Matrix_Of_Metric(const Mat3_SP& gd)
{
    // The second row holds the plain dot products in the order b.c, a.c, a.b; the core doubles
    // them itself.
    return {{{gd[0][0], gd[1][1], gd[2][2]}, {gd[1][2], gd[0][2], gd[0][1]}}};
}

float Dot(const Vec3_SP& u, const Vec3_SP& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

}  // namespace

// On success n is overwritten with the reduced form. The transformation is written only when
// reduced is given as well, because the search for it needs the reduced cell.
void Niggli_Cell_NiggliMat(Niggli_Matrix& n, Niggli_Parameters* normalised, Cell_Type* reduced,
                           Mat3_SP* transformation)
{
    Clear_Cell_Error();
    float A = n[0][0], B = n[0][1], C = n[0][2];
    float xi = 2.0f * n[1][0], eta = 2.0f * n[1][1], zeta = 2.0f * n[1][2];
    if (!Is_Metric(A, B, C, xi, eta, zeta)) {
        Refuse(Bad_Cell_Message);
        return;
    }
    // The tolerance scales with the cell: for a cube of edge 10, A * B * C is 1e6, its sixth root
    // is 10 and eps is 0.001.
    const float eps = 1.0e-4f * std::pow(A * B * C, 1.0f / 6.0f);

    const bool want_transformation = transformation != nullptr && reduced != nullptr;
    // The starting cell must be built before the loop changes the six values, since the
    // transformation is sought from it.
    Cell_Type input;
    if (want_transformation) {
        Vec3_SP l, ang;
        Cell_Of_Form(A, B, C, xi, eta, zeta, l, ang);
        Set_Crystal_Cell(l, ang, input);
        if (Cell_Error) return;
    }

    Mat3_L t{};
    t[0][0] = t[1][1] = t[2][2] = 1;
    bool done = false;
    for (int pass = 1; pass <= Niggli_Pass_Limit && !done; ++pass) {
        // N1
        if (A > B + eps || (std::fabs(A - B) <= eps && std::fabs(xi) > std::fabs(eta) + eps)) {
            std::swap(A, B);
            std::swap(xi, eta);
            // A bare exchange of two axes has determinant -1; negating all three as well makes it
            // 1 and leaves the dot products alone.
            Apply(t, {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}});
        }
        // N2
        if (B > C + eps || (std::fabs(B - C) <= eps && std::fabs(eta) > std::fabs(zeta) + eps)) {
            std::swap(B, C);
            std::swap(eta, zeta);
            Apply(t, {{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}});
            // The new B may be shorter than A, so the order has to be tested again from N1.
            continue;
        }
        // N3 / N4
        {
            // A value within the tolerance of zero makes the product 0 and so selects the
            // non-positive form.
            const int product = Tolerant_Sign(xi, eps) * Tolerant_Sign(eta, eps) * Tolerant_Sign(zeta, eps);
            const float v[3] = {xi, eta, zeta};
            Apply(t, Sign_Step(v, eps, product > 0));
            if (product > 0) {
                xi = std::fabs(xi);
                eta = std::fabs(eta);
                zeta = std::fabs(zeta);
            } else {
                xi = -std::fabs(xi);
                eta = -std::fabs(eta);
                zeta = -std::fabs(zeta);
            }
        }
        // N5
        if (std::fabs(xi) > B + eps || (std::fabs(xi - B) <= eps && 2.0f * eta < zeta - eps) ||
            (std::fabs(xi + B) <= eps && zeta < -eps)) {
            const float s = xi < -eps ? -1.0f : 1.0f;
            // c is replaced by c - s b. The old xi is needed for C, so xi is updated last. With B
            // = 4, C = 9, xi = 6, eta = 3, zeta = 2 the step gives C = 7, eta = 1, xi = -2.
            C = C + B - xi * s;
            eta = eta - zeta * s;
            xi = xi - 2.0f * B * s;
            const std::int64_t is = static_cast<std::int64_t>(s);
            Apply(t, {{{1, 0, 0}, {0, 1, 0}, {0, -is, 1}}});
            continue;
        }
        // N6
        if (std::fabs(eta) > A + eps || (std::fabs(eta - A) <= eps && 2.0f * xi < zeta - eps) ||
            (std::fabs(eta + A) <= eps && zeta < -eps)) {
            const float s = eta < -eps ? -1.0f : 1.0f;
            // The same step with a in place of b: c becomes c - s a, and eta, which C still needs,
            // changes last.
            C = C + A - eta * s;
            xi = xi - zeta * s;
            eta = eta - 2.0f * A * s;
            const std::int64_t is = static_cast<std::int64_t>(s);
            Apply(t, {{{1, 0, 0}, {0, 1, 0}, {-is, 0, 1}}});
            continue;
        }
        // N7
        if (std::fabs(zeta) > A + eps || (std::fabs(zeta - A) <= eps && 2.0f * xi < eta - eps) ||
            (std::fabs(zeta + A) <= eps && eta < -eps)) {
            const float s = zeta < -eps ? -1.0f : 1.0f;
            // Here b becomes b - s a, so C stays as it is and zeta changes last.
            B = B + A - zeta * s;
            xi = xi - eta * s;
            zeta = zeta - 2.0f * A * s;
            const std::int64_t is = static_cast<std::int64_t>(s);
            Apply(t, {{{1, 0, 0}, {-is, 1, 0}, {0, 0, 1}}});
            continue;
        }
        // N8
        const float sum = xi + eta + zeta + A + B;
        // The sum is the squared length of a + b + c less C, so a negative value means that the
        // body diagonal is shorter than c and replaces it. With A = B = 4, C = 9 and xi = eta =
        // zeta = -3 the sum is -1, and the step gives C = 8, xi = eta = 2.
        if (sum < -eps || (std::fabs(sum) <= eps && 2.0f * (A + eta) + zeta > eps)) {
            C = A + B + C + xi + eta + zeta;
            xi = 2.0f * B + xi + zeta;
            eta = 2.0f * A + eta + zeta;
            Apply(t, {{{1, 0, 0}, {0, 1, 0}, {1, 1, 1}}});
            continue;
        }
        // Reached only when none of N2 and N5 to N8 changed the axes in this pass.
        done = true;
    }

    // Stored before the limit is tested, so a refused run still leaves the last form reached in n;
    // the other outputs are then untouched.
    n[0] = {A, B, C};
    n[1] = {xi / 2.0f, eta / 2.0f, zeta / 2.0f};
    if (!done) {
        Refuse(Niggli_Limit_Message);
        return;
    }

    // C divided by itself would be 1, so five ratios describe the form.
    if (normalised) *normalised = {A / C, B / C, xi / C, eta / C, zeta / C};
    if (!reduced) return;
    Vec3_SP l, ang;
    Cell_Of_Form(A, B, C, xi, eta, zeta, l, ang);
    Set_Crystal_Cell(l, ang, *reduced);
    if (Cell_Error || !want_transformation) return;

    const std::array<float, 6> target{reduced->Cell_Lengths[0], reduced->Cell_Lengths[1],
                                      reduced->Cell_Lengths[2], reduced->Cell_Angles[0],
                                      reduced->Cell_Angles[1], reduced->Cell_Angles[2]};
    Mat3_SP m;
    bool ok = false;
    Match_Cell_Transformation(input, target, m, ok, 0.3f);
    if (!ok)  // beyond the searched entries: the steps' own product leads there exactly
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(t[i][j]);
    *transformation = m;
    // The callers take Cell_Error as failure, so nothing the search may have set can remain once a
    // transformation has been stored.
    Clear_Cell_Error();
}

void Niggli_Reduce_Parameters(Cell_Parameters& p, Niggli_Parameters* normalised, Cell_Type* reduced,
                              Mat3_SP* transformation)
{
    // The squares would hide a length that is not positive.
    if (!(p[0] > 0.0f && p[1] > 0.0f && p[2] > 0.0f)) {
        Refuse(Bad_Cell_Message);
        return;
    }
    Niggli_Matrix n{{{p[0] * p[0], p[1] * p[1], p[2] * p[2]},
                     {p[1] * p[2] * mathgen::Cosd_SP(p[3]), p[0] * p[2] * mathgen::Cosd_SP(p[4]),
                      p[0] * p[1] * mathgen::Cosd_SP(p[5])}}};
    // A local cell is always passed on, so the transformation can be had without asking for the
    // reduced cell. p is rewritten only after success.
    Cell_Type work;
    Niggli_Cell_NiggliMat(n, normalised, &work, transformation);
    if (Cell_Error) return;
    if (reduced) *reduced = work;
    const float a = std::sqrt(n[0][0]), b = std::sqrt(n[0][1]), c = std::sqrt(n[0][2]);
    p = {a, b, c, Acosd_SP(n[1][0] / (b * c)), Acosd_SP(n[1][1] / (a * c)), Acosd_SP(n[1][2] / (a * b))};
}

void Niggli_Reduce_Scalars(float& a, float& b, float& c, float& alpha, float& beta, float& gamma,
                           Niggli_Parameters* normalised, Cell_Type* reduced, Mat3_SP* transformation)
{
    Clear_Cell_Error();
    // Each angle must be at least one degree below the sum of the other two: 119, 60, 60 passes,
    // 119.5, 60, 60 does not.
    if (alpha + 1.0f > beta + gamma || beta + 1.0f > alpha + gamma || gamma + 1.0f > alpha + beta) {
        Refuse(Niggli_Angles_Message);
        return;
    }
    Cell_Type work;
    Set_Crystal_Cell({a, b, c}, {alpha, beta, gamma}, work);
    if (Cell_Error) return;
    Niggli_Matrix n = Matrix_Of_Metric(work.GD);
    Niggli_Cell_NiggliMat(n, normalised, &work, transformation);
    if (Cell_Error) return;
    // With reduced given, the six scalars keep their input values; otherwise they receive the
    // result.
    if (reduced) {
        *reduced = work;
        return;
    }
    a = work.Cell_Lengths[0];
    b = work.Cell_Lengths[1];
    c = work.Cell_Lengths[2];
    alpha = work.Cell_Angles[0];
    beta = work.Cell_Angles[1];
    gamma = work.Cell_Angles[2];
}

void Niggli_Reduce_Cell(Cell_Type& cell, Niggli_Parameters* normalised, Cell_Type* reduced,
                        Mat3_SP* transformation)
{
    Clear_Cell_Error();
    // Working on a copy keeps the caller's cell unchanged when the reduction fails.
    Cell_Type work = cell;
    Niggli_Matrix n = Matrix_Of_Metric(work.GD);
    Niggli_Cell_NiggliMat(n, normalised, &work, transformation);
    if (Cell_Error) return;
    if (reduced)
        *reduced = work;
    else
        cell = work;
}

void Niggli_Reduce_Vectors(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, Niggli_Parameters* normalised,
                           Cell_Type* reduced, Mat3_SP* transformation)
{
    // Rejects vectors that are coplanar or nearly so. The absolute value lets left-handed triples
    // through, and the dot products taken below do not depend on handedness.
    if (std::fabs(math3d::Triple_Product_R(a, b, c)) < 1.0e-4f) {
        Refuse(Niggli_Vectors_Message);
        return;
    }
    Niggli_Matrix n{{{Dot(a, a), Dot(b, b), Dot(c, c)}, {Dot(b, c), Dot(a, c), Dot(a, b)}}};
    Cell_Type work;
    Niggli_Cell_NiggliMat(n, normalised, &work, transformation);
    if (!Cell_Error && reduced) *reduced = work;
}

}  // namespace halvane::cells
