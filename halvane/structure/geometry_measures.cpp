// Angles, distances and torsions with and without standard deviations.
#include "halvane/structure/geometry_measures.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/integer_arith.h"
#include "halvane/base/trig.h"

namespace halvane::geometry {

namespace {

using math3d::Difference_SP;
using math3d::Dot_Product_SP;
using math3d::Matrix_Times_Vector_SP;
using math3d::Norm_SP;

// Measures angles, distances and torsions, with fractional coordinates turned Cartesian by the
// cell's Cr_Orth_cel, and propagates standard deviations. The distance routines with a deviation
// share one template, Image_Distance_Deviation, and differ only in how they combine the atoms' own
// uncertainties. Angle_With_Sigma builds on three such distances, whereas Torsion_With_Sigma
// reduces each atom to a single isotropic deviation. Those last two clear the geometry error pair,
// zero their results and set the error for degenerate input; the plain angle and torsion routines
// give 0 for it without any error.
constexpr double Pi = 3.141592653589793;
constexpr float Rad_To_Deg_SP = static_cast<float>(mathgen::Rad_To_Deg);
constexpr math3d::Mat3_I Identity_Rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Multiplies by the transpose without forming it, which turns a Cartesian vector into a gradient
// by fractional coordinates.
Vec3_SP Transposed_Times(const Mat3_SP& m, const Vec3_SP& x)
{
    Vec3_SP v{};
    for (int j = 0; j < 3; ++j) v[j] = m[0][j] * x[0] + m[1][j] * x[1] + m[2][j] * x[2];
    return v;
}

// orientation +1 gives the IUPAC sign, -1 the Z-matrix records' one.
float Signed_Torsion(const Vec3_SP& w1, const Vec3_SP& w2, const Vec3_SP& w3, float orientation)
{
    const Vec3_SP m1 = math3d::Cross_Product_SP(w1, w2);
    const Vec3_SP m2 = math3d::Cross_Product_SP(w2, w3);
    const float n1 = Norm_SP(m1), n2 = Norm_SP(m2);
    // Three atoms in line leave no plane and so no torsion; 0 is returned, the same value as for a
    // true cis arrangement.
    if (n1 < 1.0e-5f || n2 < 1.0e-5f) return 0.0f;
    // The angle between the normals from both its cosine and its sine: an arc cosine alone
    // loses 0.02 degrees in single precision next to 0 and 180, where planar molecules sit.
    const Vec3_SP m12 = math3d::Cross_Product_SP(m1, m2);
    const double sine = Norm_SP(m12), cosine = Dot_Product_SP(m1, m2);
    const float phi = static_cast<float>(std::atan2(sine, cosine) * mathgen::Rad_To_Deg);
    // The cross product of the two normals lies along w2 or against it, and that direction gives
    // the sign which the arc tangent of two lengths cannot.
    const float s = Dot_Product_SP(m12, w2) < 0.0f ? -1.0f : 1.0f;
    return orientation * s * phi;
}

// Takes the squared lengths and the dot product, so the plain and the metric-tensor callers can
// share it.
float Angle_Of(float uu, float vv, float uv)
{
    const float nu = std::sqrt(uu), nv = std::sqrt(vv);
    // Written as a negated comparison so that a NaN length is caught along with one that is too
    // short, and gives 0.
    if (!(nu >= 1.0e-5f) || !(nv >= 1.0e-5f)) return 0.0f;
    return mathgen::Acosd_SP(uv / nu / nv);
}

float Plain_Dot(std::span<const float> a, std::span<const float> b)
{
    float s = 0.0f;
    // Spans of unequal length are compared over their common part only, so no element past the
    // shorter one is read.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

constexpr std::string_view Zero_Distance_Message = "Some of the distances between atoms are zero! ";
constexpr std::string_view Torsion_Problem_Message = "Problem in Torsion and Sigma routine!. Please check!";

}  // namespace

float Torsion_Angle_Points(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, const Vec3_SP& d)
{
    return Signed_Torsion(Difference_SP(b, a), Difference_SP(c, b), Difference_SP(d, c), 1.0f);
}

float Zmatrix_Torsion_Points(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, const Vec3_SP& d)
{
    return Signed_Torsion(Difference_SP(b, a), Difference_SP(c, b), Difference_SP(d, c), -1.0f);
}

float Torsion_Angle_Vectors(const Vec3_SP& u1, const Vec3_SP& u2, const Vec3_SP& u3)
{
    return Signed_Torsion(u1, u2, u3, 1.0f);
}

float Wrap_Angle_Radians(float x)
{
    // fmod keeps the sign of its first argument, so 6 Pi is added to make it non-negative for x
    // down to -6 Pi. For example 4 stays 4 after the fmod, exceeds Pi and becomes -2.283, while -4
    // becomes 2.283.
    const double y = std::fmod(static_cast<double>(x) + 6.0 * Pi, 2.0 * Pi);
    return static_cast<float>(y > Pi ? y - 2.0 * Pi : y);
}

std::vector<float> Wrap_Angles_Radians(std::span<const float> x)
{
    std::vector<float> r(x.size());
    std::transform(x.begin(), x.end(), r.begin(), Wrap_Angle_Radians);
    return r;
}

float Angle_Between_Vectors(std::span<const float> u, std::span<const float> v,
                            std::optional<mathgen::Matrix_View<float>> g)
{
    if (!g) return Angle_Of(Plain_Dot(u, u), Plain_Dot(v, v), Plain_Dot(u, v));
    // With a metric tensor the lengths come from Metric_Modulus_R and are squared here, because
    // Angle_Of expects squares and takes the roots itself.
    const float nu = mathgen::Metric_Modulus_R(u, *g);
    const float nv = mathgen::Metric_Modulus_R(v, *g);
    return Angle_Of(nu * nu, nv * nv, mathgen::Metric_Dot_Product_R(u, v, *g));
}

float Angle_Between_Int_Vectors(std::span<const int> u, std::span<const int> v,
                                std::optional<mathgen::Matrix_View<float>> g)
{
    const std::vector<float> ru(u.begin(), u.end()), rv(v.begin(), v.end());
    return Angle_Between_Vectors(ru, rv, g);
}

float Reduce_Coordinate(float x)
{
    const float one[1] = {x};
    return mathgen::Reduce_Into_Unit_Cell(std::span<const float>(one))[0];
}

std::vector<float> Reduce_Coordinates(std::span<const float> x) { return mathgen::Reduce_Into_Unit_Cell(x); }

float Distance_In_Cell(const Vec3_SP& x1, const Vec3_SP& x2, const cells::Cell_Type& cell)
{
    return Norm_SP(Matrix_Times_Vector_SP(cell.Cr_Orth_cel, Difference_SP(x2, x1)));
}

double Distance_In_Cell_DP(const Vec3_DP& x1, const Vec3_DP& x2, const cells::Cell_Type& cell)
{
    const Vec3_DP d{x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
    double s = 0.0;
    for (int i = 0; i < 3; ++i) {
        // Coordinates and sums are double, but the matrix elements are widened from single
        // precision, so the cell itself is no more exact than in Distance_In_Cell.
        const double vi = static_cast<double>(cell.Cr_Orth_cel[i][0]) * d[0] +
                          static_cast<double>(cell.Cr_Orth_cel[i][1]) * d[1] +
                          static_cast<double>(cell.Cr_Orth_cel[i][2]) * d[2];
        s += vi * vi;
    }
    return std::sqrt(s);
}

float Distance_By_Coord_Type(const Vec3_SP& p1, const Vec3_SP& p2, std::optional<std::string_view> code)
{
    // A missing or empty code means Cartesian and only the first letter counts. Any letter but C
    // or S gives 0, which a caller cannot tell from coinciding points.
    const char c = code && !code->empty() ? (*code)[0] : 'C';
    if (c == 'C' || c == 'c') return Norm_SP(Difference_SP(p2, p1));
    if (c != 'S' && c != 's') return 0.0f;
    Vec3_SP a{}, b{};
    math3d::Get_Cartesian_From_Spherical_SP(p1[0], p1[1], p1[2], a, "D");
    math3d::Get_Cartesian_From_Spherical_SP(p2[0], p2[1], p2[2], b, "D");
    return Norm_SP(Difference_SP(b, a));
}

void Distance_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                         const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& s1, const Vec3_SP& s2,
                         float& dist, float& sigma)
{
    // Identity rotations pass the gradients on unchanged, and false treats the two positions as
    // independent atoms.
    Image_Distance_With_Sigma(cell, d, x1, x2, Identity_Rotation, Identity_Rotation, s1, s2, false, dist, sigma);
}

namespace {

// The distance x1-x2 of images x = R y + t with the deviation whose coordinate part
// coordinates(h1, h2) gives from the gradients (times the distance) by the atoms' own y1, y2.
template <class Coordinates>
void Image_Distance_Deviation(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                              const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                              const math3d::Mat3_I& r2, Coordinates coordinates, float& dist, float& sigma)
{
    const Vec3_SP dx = Difference_SP(x2, x1);
    const Vec3_SP v = Matrix_Times_Vector_SP(cell.Cr_Orth_cel, dx);
    dist = Norm_SP(v);
    // Gradient (times the distance) with respect to the fractional image x2; the atoms' own
    // coordinates see it through the transposed rotations, x1's with the opposite sign.
    const Vec3_SP g = Transposed_Times(cell.Cr_Orth_cel, v);
    // For an image x = R y + t the gradient by y is the transposed R times the gradient by x. The
    // translation drops out, so callers pass only the rotations.
    const auto through = [&](const math3d::Mat3_I& r) {
        Vec3_SP h{};
        for (int m = 0; m < 3; ++m)
            h[m] = static_cast<float>(r[0][m]) * g[0] + static_cast<float>(r[1][m]) * g[1] + static_cast<float>(r[2][m]) * g[2];
        return h;
    };
    // All terms here are squares of gradient times distance, so one division by dist at the end
    // suffices. In a cubic cell of 10 with dx = (0.3, 0, 0), g is (30, 0, 0). Deviations of 0.001
    // on both atoms give sqrt(2 x 0.03 x 0.03) / 3 = 0.0141, with an exact cell.
    float sum = coordinates(through(r1), through(r2));
    // The cell's share: each derivative matrix times dx, projected on v, is the distance times its
    // change with that parameter. Lengths come first, then angles, whose deviations are turned
    // from degrees to radians. The six parameters are added as uncorrelated.
    for (int k = 0; k < 6; ++k) {
        const float t = Dot_Product_SP(Matrix_Times_Vector_SP(d[static_cast<std::size_t>(k)], dx), v);
        const float s = k < 3 ? cell.Cell_Lengths_Std[k]
                              : static_cast<float>(cell.Cell_Angles_Std[k - 3] * mathgen::Deg_To_Rad);
        const float a = t * s;
        sum += a * a;
    }
    // The deviation of a zero distance is not defined; 0 keeps it finite.
    sigma = dist > 0.0f ? std::sqrt(sum) / dist : 0.0f;
}

float Quadratic_Form(const Vec3_SP& u, const Mat3_SP& c)
{
    float q = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q += u[i] * c[i][j] * u[j];
    return q;
}

}  // namespace

void Image_Distance_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                               const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                               const math3d::Mat3_I& r2, const Vec3_SP& s1, const Vec3_SP& s2, bool one_atom,
                               float& dist, float& sigma)
{
    Image_Distance_Deviation(cell, d, x1, x2, r1, r2, [&](const Vec3_SP& h1, const Vec3_SP& h2) {
        float sum = 0.0f;
        // An atom and its own image move together, so their gradients are subtracted before
        // squaring. Under a pure translation they cancel and only the cell's share remains; under
        // an inversion they double, and the 0.0141 of two independent atoms becomes 0.02.
        if (one_atom) {
            for (int j = 0; j < 3; ++j) {
                const float a = (h2[j] - h1[j]) * s1[j];
                sum += a * a;
            }
        } else {
            for (int j = 0; j < 3; ++j) {
                const float a = h2[j] * s2[j];
                sum += a * a;
            }
            for (int j = 0; j < 3; ++j) {
                const float a = h1[j] * s1[j];
                sum += a * a;
            }
        }
        return sum;
    }, dist, sigma);
}

void Image_Distance_With_Covariance(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                                    const Vec3_SP& x1, const Vec3_SP& x2, const math3d::Mat3_I& r1,
                                    const math3d::Mat3_I& r2, const Mat3_SP& c1, const Mat3_SP& c2, bool one_atom,
                                    float& dist, float& sigma)
{
    Image_Distance_Deviation(cell, d, x1, x2, r1, r2, [&](const Vec3_SP& h1, const Vec3_SP& h2) {
        // Same rule as with plain deviations: the gradients are subtracted first for one atom and
        // its image, and only c1 is read. A diagonal matrix of squared deviations gives the same
        // result as Image_Distance_With_Sigma.
        if (one_atom) return Quadratic_Form(Difference_SP(h2, h1), c1);
        return Quadratic_Form(h2, c2) + Quadratic_Form(h1, c1);
    }, dist, sigma);
}

void Angle_With_Sigma(const cells::Cell_Type& cell, const cells::Cell_Matrix_Derivatives& d,
                      const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& x3, const Vec3_SP& s1,
                      const Vec3_SP& s2, const Vec3_SP& s3, float& angle, float& sigma)
{
    // The angle sits at x2. Both results are zeroed first, so a refused input leaves 0 and 0
    // beside the error.
    Clear_Geometry_Error();
    angle = 0.0f;
    sigma = 0.0f;
    float d12 = 0, s12 = 0, d32 = 0, s32 = 0, d13 = 0, s13 = 0;
    Distance_With_Sigma(cell, d, x1, x2, s1, s2, d12, s12);
    Distance_With_Sigma(cell, d, x3, x2, s3, s2, d32, s32);
    Distance_With_Sigma(cell, d, x1, x3, s1, s3, d13, s13);
    // The distance between the outer atoms is tested too, so x1 and x3 at one place are refused
    // rather than given as an angle of 0.
    if (!(d12 > 1.0e-4f) || !(d32 > 1.0e-4f) || !(d13 > 1.0e-4f)) return Set_Geometry_Error(Zero_Distance_Message);
    // The law of cosines, divided through by the two legs. Legs of 1 and an opposite side of
    // 1.4142 give a cosine of 0, so 90 degrees.
    angle = mathgen::Acosd_SP((d12 / d32 + d32 / d12 - d13 * d13 / d12 / d32) / 2.0f);
    // The three distance deviations, made relative to the legs, are added in quadrature as
    // independent. With 0.01 on each distance of that right angle, a is 0.01414, b and c are 0.01,
    // and the sum is 0.02 radians or 1.15 degrees. The sine of the angle does not enter, so the
    // result stays finite at 180.
    const float a = s13 * d13 / d12 / d32, b = s12 / d12, c = s32 / d32;
    sigma = static_cast<float>(mathgen::Rad_To_Deg * std::sqrt(a * a + b * b + c * c));
}

void Torsion_With_Sigma(const cells::Cell_Type& cell, const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& x3,
                        const Vec3_SP& x4, const Vec3_SP& s1, const Vec3_SP& s2, const Vec3_SP& s3,
                        const Vec3_SP& s4, float& torsion, float& sigma)
{
    Clear_Geometry_Error();
    torsion = 0.0f;
    sigma = 0.0f;
    const Mat3_SP& m = cell.Cr_Orth_cel;
    Mat3_SP am{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) am[i][j] = std::fabs(m[i][j]);
    // Absolute matrix elements keep shares of opposite sign from cancelling in an oblique cell.
    // The root of the mean square over three axes gives one deviation per atom; the cell's own
    // deviations take no part.
    auto iso = [&](const Vec3_SP& s) {
        const Vec3_SP c = Matrix_Times_Vector_SP(am, s);
        return std::sqrt(Dot_Product_SP(c, c) / 3.0f);
    };
    const float q1 = iso(s1), q2 = iso(s2), q3 = iso(s3), q4 = iso(s4);
    const Vec3_SP p1 = Matrix_Times_Vector_SP(m, x1), p2 = Matrix_Times_Vector_SP(m, x2);
    const Vec3_SP p3 = Matrix_Times_Vector_SP(m, x3), p4 = Matrix_Times_Vector_SP(m, x4);
    // The middle vector runs from atom 3 back to atom 2, so that c1 and c2 below are the cosines
    // of the bond angles at atoms 2 and 3 themselves.
    const Vec3_SP b1 = Difference_SP(p2, p1), b2 = Difference_SP(p2, p3), b3 = Difference_SP(p4, p3);
    const float d1 = Norm_SP(b1), d2 = Norm_SP(b2), d3 = Norm_SP(b3);
    if (!(d1 > 1.0e-4f) || !(d2 > 1.0e-4f) || !(d3 > 1.0e-4f)) return Set_Geometry_Error(Zero_Distance_Message);
    const Vec3_SP e1{b1[0] / d1, b1[1] / d1, b1[2] / d1};
    const Vec3_SP e2{b2[0] / d2, b2[1] / d2, b2[2] / d2};
    const Vec3_SP e3{b3[0] / d3, b3[1] / d3, b3[2] / d3};
    const float c1 = Dot_Product_SP(e1, e2), c2 = Dot_Product_SP(e2, e3);
    // A bond angle within about 0.8 degrees of 0 or 180 leaves its plane undefined, and its sine
    // is a divisor further down.
    if (std::fabs(c1) > 0.9999f || std::fabs(c2) > 0.9999f) return Set_Geometry_Error(Torsion_Problem_Message);
    const float r1 = std::sqrt(1.0f - c1 * c1), r2 = std::sqrt(1.0f - c2 * c2);
    if (std::fabs(r1 * r2) < 1.0e-5f) return Set_Geometry_Error(Torsion_Problem_Message);
    const Vec3_SP n = math3d::Cross_Product_SP(e2, e1);
    const float cos_phi = Dot_Product_SP(math3d::Cross_Product_SP(e3, e2), n) / (r1 * r2);
    // The sine of the torsion from the triple product, where cos_phi comes from the two normals.
    // Together they give atan2 the full range, with the same sign as Torsion_Angle_Points.
    const float y = Dot_Product_SP(e3, n) / (r1 * r2);
    float tor = std::atan2(y, cos_phi) * Rad_To_Deg_SP;
    if (tor > 180.0f) tor -= 360.0f;
    const float t1 = (d2 - d1 * c1) / (d1 * r1), t2 = (d2 - d3 * c2) / (d3 * r2);
    const float a1 = q1 / (d1 * r1), a2 = q2 / d2, a3 = q3 / d2, a4 = q4 / (d3 * r2);
    // Each end atom counts by its deviation over its height above the central bond, each middle
    // atom by a term that mixes both bond angles. With all distances 1, right bond angles and
    // deviations of 0.001, the four terms are equal and the result is 0.002 radians or 0.115
    // degrees.
    const float var = a1 * a1 + a2 * a2 * ((c2 / r2) * (c2 / r2 - 2.0f * t1 * cos_phi) + t1 * t1) +
                      a3 * a3 * ((c1 / r1) * (c1 / r1 - 2.0f * cos_phi * t2) + t2 * t2) + a4 * a4;
    // Rounding can bring the sum below zero, and the negated test also catches NaN. The outputs
    // are assigned only after this, so they stay 0 on each refusal.
    if (!(var >= 0.0f)) return Set_Geometry_Error(Torsion_Problem_Message);
    torsion = tor;
    sigma = std::sqrt(var) * Rad_To_Deg_SP;
}

void Axis_Angle_From_Matrix(const Mat3_SP& r, Vec3_SP& axis, float& angle)
{
    // The trace of a rotation is 1 + 2 cos(angle). The clamp keeps a rounded trace from leaving
    // the range of the arc cosine.
    const float c = std::clamp((r[0][0] - 1.0f + r[1][1] + r[2][2]) * 0.5f, -1.0f, 1.0f);
    angle = mathgen::Acosd_SP(c);
    // At 180 degrees the matrix is symmetric and the differences used in the other branch vanish,
    // so the axis is taken from the diagonal, where each element plus 1 is twice a squared
    // component. The twofold diag(-1, -1, 1) gives (0, 0, 1.414).
    if (std::fabs(std::fabs(angle) - 180.0f) < 0.001f) {
        // Rounding can take a diagonal element a little below -1.
        auto root = [](float x) { return std::sqrt(std::max(x + 1.0f, 0.0f)); };
        axis = {root(r[0][0]), (r[0][1] < 0.0f ? -1.0f : 1.0f) * root(r[1][1]),
                (r[0][2] < 0.0f ? -1.0f : 1.0f) * root(r[2][2])};
    } else {
        // The axis is not normalised: its length is twice the sine of the angle, 2 for a quarter
        // turn and 0 for the identity, so a caller must test it before dividing by it.
        axis = {r[1][2] - r[2][1], r[2][0] - r[0][2], r[0][1] - r[1][0]};
    }
}

}  // namespace halvane::geometry
