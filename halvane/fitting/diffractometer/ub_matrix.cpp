// UB matrices from reflections, the cell of a UB matrix and its listing, d-spacings.
#include "halvane/fitting/diffractometer/ub_matrix.h"

#include <cmath>
#include <span>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/fitting/diffractometer/sxtal_frames.h"

namespace halvane::sxtal {

namespace {

using mathgen::Acosd_SP;
using mathgen::Asind_SP;
using mathgen::Cosd_SP;
using mathgen::Sind_SP;

// The angles of the last listing: a ratio above 1 leaves its element as it was.
Mat3_SP Listed_Axis_Angles{};

// Gives u^T G v. With the reciprocal metric G = GR and u = v = h this is 1/d^2 of the reflection
// h.
float Metric_Product(const Vec3_SP& u, const Mat3_SP& g, const Vec3_SP& v)
{
    return math3d::Dot_Product_SP(u, math3d::Matrix_Times_Vector_SP(g, v));
}

// s (cos theta, -sin theta, 0) turned back by omega: the phi-axis vector of a reflection of
// length s diffracting at omega with chi = phi = 0.
Vec3_SP Observed_Vector(float s, float theta, float omega)
{
    // Omega turns clockwise seen from +z, so its transpose turns counter-clockwise and the result
    // lies at the azimuth omega - theta from +x. UB_From_Pair relies on that difference.
    Mat3_SP om;
    Get_Phi_Rotation(omega, om);
    const Vec3_SP w{s * Cosd_SP(theta), -s * Sind_SP(theta), 0.0f};
    return math3d::Matrix_Times_Vector_SP(Transposed(om), w);
}

// UB from the reflection h at omega and a second one hb, counter-clockwise from it by their
// angle; the frames take their first axis along h1 of the caller (h, or hb when the measured
// reflection is the second).
bool UB_From_Pair(float lambda, const cells::Cell_Type& cell, const Vec3_SP& h, const Vec3_SP& hb, float omega,
                  bool measured_first, Mat3_SP& ub)
{
    // Both lengths are 1/d, so lambda s / 2 in the next steps is Bragg's sin(theta).
    const float s = std::sqrt(Metric_Product(h, cell.GR, h));
    const float sb = std::sqrt(Metric_Product(hb, cell.GR, hb));
    const float theta = Asind_SP(lambda * s / 2.0f);
    const float theta_b = Asind_SP(lambda * sb / 2.0f);
    // The arc cosine gives 0 to 180 degrees without a sense of rotation; the rule that hb lies
    // counter-clockwise from h supplies the sense.
    const float phi = Acosd_SP(Metric_Product(h, cell.GR, hb) / (s * sb));
    const Vec3_SP u = Observed_Vector(s, theta, omega);
    // Adding theta_b - theta cancels the different Bragg angles, so the two vectors end up exactly
    // phi apart. With omega 20, theta 10, theta_b 15 and phi 90, the first lies at 20 - 10 = 10
    // degrees and the second at 115 - 15 = 100.
    const Vec3_SP ub_vec = Observed_Vector(sb, theta_b, omega + phi + theta_b - theta);
    int status = 0;
    if (measured_first) Get_UB_From_Observed_Vectors(cell.BL_M, h, hb, u, ub_vec, ub, status);
    else Get_UB_From_Observed_Vectors(cell.BL_M, hb, h, ub_vec, u, ub, status);
    return status == 0;
}

// Lengths and angles of a metric: angle j between axes k and l.
void Lengths_And_Angles(const Mat3_SP& g, Cell_Parameters& p)
{
    // The lengths must be complete before the angle loop, which divides by them.
    for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(i)] = std::sqrt(g[i][i]);
    // Row j holds the two axes other than j: alpha (j = 0) comes from g[1][2] / (b c).
    constexpr int kl[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (int j = 0; j < 3; ++j) {
        const int k = kl[j][0], l = kl[j][1];
        p[static_cast<std::size_t>(3 + j)] =
            Acosd_SP(g[k][l] / (p[static_cast<std::size_t>(k)] * p[static_cast<std::size_t>(l)]));
    }
}

void Write_Cell_Listing(int unit, const Mat3_SP& ub, const Cell_Parameters& direct, const Cell_Parameters& recip)
{
    io::Write_Formatted(unit, "(/,a)", {" => Parameters deduced from the UB matrix "});
    io::Write_Formatted(unit, "(a,3f12.5,4x,3f9.4)", {" => Direct     cell dimensions: ", direct[0], direct[1],
                                                      direct[2], direct[3], direct[4], direct[5]});
    io::Write_Formatted(unit, "(a,3f12.8,4x,3f9.4)", {" => Reciprocal cell dimensions: ", recip[0], recip[1],
                                                      recip[2], recip[3], recip[4], recip[5]});
    io::Write_Formatted(unit, "(/,a,/)", {" =>  Inverse of UB-Matrix "});
    io::Write_Formatted(unit, "(a)", {"             X(PH=0,CH=0)  Y(PH=90,CH=0)    Z(CHI=90)"});
    const Mat3_SP inv = math3d::Get_Inverse_3x3_SP(ub);
    constexpr const char* rows[3] = {"          H", "          K", "          L"};
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(unit, "(a,3f14.8)", {rows[i], inv[i][0], inv[i][1], inv[i][2]});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Column j of UB is the reciprocal axis j in diffractometer axes, so dividing by its
            // length gives the cosine of its angle with axis i.
            const float x = ub[i][j] / recip[static_cast<std::size_t>(j)];
            if (x > 1.0f) {
                io::Write_Formatted(unit, "(a,3f12.4)", {" Error x >1.0! Values of x,ub,acal: ", x, ub[i][j], direct[0]});
                continue;
            }
            Listed_Axis_Angles[i][j] = Acosd_SP(x);
        }
    io::Write_Formatted(unit, "(/,a,/,a)", {"    With all diffractometer angles set to 0, the angles between the ",
                                            "    reciprocal (A*,B*,C*) and diffractometer (X,Y,Z) axes are ..."});
    constexpr const char* labels[3] = {"    (A*-X  B*-X  C*-X)  (", "    (A*-Y  B*-Y  C*-Y)  (",
                                       "    (A*-Z  B*-Z  C*-Z)  ("};
    for (int i = 0; i < 3; ++i)
        io::Write_Formatted(unit, "(a,3f12.4,a)", {labels[i], Listed_Axis_Angles[i][0], Listed_Axis_Angles[i][1],
                                                   Listed_Axis_Angles[i][2], ")"});
}

}  // namespace

// Turns a vector clockwise about z seen from +z: at 90 degrees (1, 0, 0) goes to (0, -1, 0).
void Get_Phi_Rotation(float angle, Mat3_SP& m)
{
    const float c = Cosd_SP(angle), s = Sind_SP(angle);
    m = {{{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

// Turns right-handed about +y: at 90 degrees (0, 0, 1) goes to (1, 0, 0), and (1, 0, 0) to (0, 0,
// -1).
void Get_Chi_Rotation(float angle, Mat3_SP& m)
{
    const float c = Cosd_SP(angle), s = Sind_SP(angle);
    m = {{{c, 0.0f, s}, {0.0f, 1.0f, 0.0f}, {-s, 0.0f, c}}};
}

// Turns right-handed about +x, so at 90 degrees (0, 1, 0) goes to (0, 0, 1); about its own axis
// this is the opposite sense to Get_Phi_Rotation.
void Get_X_Rotation(float angle, Mat3_SP& m)
{
    const float c = Cosd_SP(angle), s = Sind_SP(angle);
    m = {{{1.0f, 0.0f, 0.0f}, {0.0f, c, -s}, {0.0f, s, c}}};
}

void Normalize_Vector(Vec3_SP& v, int& status)
{
    const float q = math3d::Dot_Product_SP(v, v);
    // Written as a negation so that a NaN also ends here, not in the division.
    if (!(q > 0.0f)) {
        status = -1;
        return;
    }
    const float n = std::sqrt(q);
    for (float& x : v) x /= n;
    status = 0;
}

void Build_Orthonormal_Frame(Vec3_SP& a, Vec3_SP& b, Mat3_SP& m, int& status)
{
    Normalize_Vector(a, status);
    // t is the normal of the plane of a and b, and t x a is the part of b perpendicular to a, on
    // b's side. For a = (2, 0, 0) and b = (1, 1, 0) the axes become (1, 0, 0), (0, 1, 0) and (0,
    // 0, 1).
    Vec3_SP t = math3d::Cross_Product_SP(a, b);
    Normalize_Vector(t, status);
    Vec3_SP u = math3d::Cross_Product_SP(t, a);
    b = u;
    Normalize_Vector(b, status);
    // Testing the last status is enough: a zero a, a zero b or a parallel pair makes t zero, hence
    // u zero, and the third normalisation then fails too.
    if (status != 0) return;
    for (int i = 0; i < 3; ++i) m[i] = {a[i], b[i], t[i]};
}

// The columns are the reciprocal axes in a Cartesian frame with a* along x and b* in the xy plane,
// hence the zeros below the diagonal. The last element uses c* sin(beta*) sin(alpha) = 1/c. A
// cubic cell of edge 4 gives 0.25 on the diagonal.
void Get_B_Matrix(const cells::Cell_Type& cell, Mat3_SP& b)
{
    const Vec3_SP& rl = cell.Recip_Lengths;
    const Vec3_SP& ra = cell.Recip_Angles;
    b = {{{rl[0], rl[1] * Cosd_SP(ra[2]), rl[2] * Cosd_SP(ra[1])},
          {0.0f, rl[1] * Sind_SP(ra[2]), -rl[2] * Sind_SP(ra[1]) * Cosd_SP(cell.Cell_Angles[0])},
          {0.0f, 0.0f, 1.0f / cell.Cell_Lengths[2]}}};
}

// U is the rotation that carries the crystal frame t1 onto the observed frame t2. Only directions
// of u1 and u2 count, since the frames are normalised. If their angle differs from that of B h1
// and B h2, the first pair still matches exactly and the second takes up the difference.
void Get_UB_From_Observed_Vectors(const Mat3_SP& b, const Vec3_SP& h1, const Vec3_SP& h2, const Vec3_SP& u1,
                                  const Vec3_SP& u2, Mat3_SP& ub, int& status)
{
    Vec3_SP c1 = math3d::Matrix_Times_Vector_SP(b, h1), c2 = math3d::Matrix_Times_Vector_SP(b, h2);
    Mat3_SP t1{}, t2{};
    Build_Orthonormal_Frame(c1, c2, t1, status);
    if (status == 0) {
        // Copies, because Build_Orthonormal_Frame overwrites its arguments.
        Vec3_SP o1 = u1, o2 = u2;
        Build_Orthonormal_Frame(o1, o2, t2, status);
    }
    if (status != 0) {
        ub = {};
        return;
    }
    ub = math3d::Matrix_Product_SP(math3d::Matrix_Product_SP(t2, Transposed(t1)), b);
}

void Get_UB_From_Two_Reflections(float lambda, const cells::Cell_Type& cell, const Vec3_SP& h1, const Vec3_SP& h2,
                                 float omega2, Mat3_SP& ub, bool& ok, std::string& message)
{
    ok = true;
    message.clear();
    // Parallel reflections leave the rotation about their common direction open, so they are
    // refused here with their own message.
    if (mathgen::Is_Collinear_R(h1, h2, 3)) {
        ok = false;
        message = "The two provided reflections are co-linear, no UB-matrix can be calculated";
        return;
    }
    // h2 is the reflection measured at the given angle; h1 lies counter-clockwise from it.
    if (!UB_From_Pair(lambda, cell, h2, h1, omega2, false, ub)) {
        ok = false;
        message = "Error in the calculation of UB-matrix ";
    }
}

void Get_UB_From_Reflection_Plane(float lambda, const cells::Cell_Type& cell, cells::Zone_Basis_Type& plane,
                                  const Vec3_SP& h, float omega1, Mat3_SP& ub, bool& ok, std::string& message)
{
    ok = true;
    message.clear();
    // A copy, because plane is passed below to be filled while uvw is still being read.
    const math3d::Vec3_I uvw = plane.Zone_Axis;
    const Vec3_SP axis{static_cast<float>(uvw[0]), static_cast<float>(uvw[1]), static_cast<float>(uvw[2])};
    // A reflection belongs to the zone when hu + kv + lw = 0. For the axis [0 0 1], (1, 0, 0)
    // passes and (1, 0, 1) gives 1 and is refused; the margin of 0.01 allows for real-valued
    // indices.
    if (std::abs(math3d::Dot_Product_SP(axis, h)) > 0.01f) {
        ok = false;
        message = io::Format("(a,3f8.3,a,3f8.3)", {"The given reflection: ", h[0], h[1], h[2],
                                                   " is not perpendicular to: ", axis[0], axis[1], axis[2]});
        return;
    }
    cells::Get_Basis_From_Uvw(1.0f, uvw, cell, plane, ok);
    if (!ok) {
        message = "Error in the calculation of reflection plane ";
        return;
    }
    auto as_real = [](const math3d::Vec3_I& v) {
        return Vec3_SP{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    };
    Vec3_SP hb = as_real(plane.Basis_1);
    // The pair must span the plane. If h is (2, 0, 0) and the first basis vector (1, 0, 0), the
    // second is taken; h cannot be parallel to both.
    if (mathgen::Is_Collinear_R(h, hb, 3)) hb = as_real(plane.Basis_2);
    if (!UB_From_Pair(lambda, cell, h, hb, omega1, true, ub)) {
        ok = false;
        message = "Error in the calculation of UB-matrix ";
    }
}

void Get_Cell_From_UB(const Mat3_SP& ub, std::optional<int> unit, Cell_Parameters* direct, Cell_Parameters* reciprocal)
{
    Mat3_SP g{};
    // (UB)^T UB equals B^T B because the rotation U cancels. The result is the reciprocal metric,
    // whatever the crystal's orientation, and its inverse below is the direct metric.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g[i][j] = ub[0][i] * ub[0][j] + ub[1][i] * ub[1][j] + ub[2][i] * ub[2][j];
    Cell_Parameters recip{}, cell{};
    Lengths_And_Angles(g, recip);
    Lengths_And_Angles(math3d::Get_Inverse_3x3_SP(g), cell);
    if (direct) *direct = cell;
    if (reciprocal) *reciprocal = recip;
    if (unit) Write_Cell_Listing(*unit, ub, cell, recip);
}

void Get_D_And_Theta_From_Cell(float lambda, const Vec3_SP& h, const Cell_Parameters& cell, float& d, float& theta,
                               int& status)
{
    const float r = h[0] / cell[0], o = h[1] / cell[1], u = h[2] / cell[2];
    const float ca = Cosd_SP(cell[3]), cb = Cosd_SP(cell[4]), cg = Cosd_SP(cell[5]);
    // The squared cell volume divided by (a b c)^2, which vanishes when the three axes lie in one
    // plane.
    const float m = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
    if (m == 0.0f) {
        status = -1;
        d = 0.0f;
        theta = 0.0f;
        return;
    }
    // This is 1/d^2. For a cubic cell of edge 4 and h = (2, 0, 0), r is 0.5 and q is 0.25, so d =
    // 2; with lambda 2, sin(theta) is 0.5 and theta 30.
    const float q = (r * ((1.0f - ca * ca) * r + o * (ca * cb - cg) + u * (ca * cg - cb)) +
                     o * ((1.0f - cb * cb) * o + u * (cb * cg - ca) + r * (ca * cb - cg)) +
                     u * ((1.0f - cg * cg) * u + r * (ca * cg - cb) + o * (cb * cg - ca))) /
                    m;
    // h = (0, 0, 0) ends here with q = 0.
    if (!(q > 0.0f)) {
        d = q;
        status = 1;
        theta = 0.0f;
        return;
    }
    d = 1.0f / std::sqrt(q);
    const float s = lambda / (2.0f * d);
    // The success branch writes no status, unlike Get_D_And_Theta_From_Z1, so a caller must set it
    // before the call to tell success from failure.
    if (std::abs(s) <= 1.0f) {
        theta = Asind_SP(s);
    } else {
        status = 2;
        theta = 0.0f;
    }
}

void Get_D_And_Theta_From_Z1(float lambda, const Vec3_SP& z1, float& d, float& theta, int& status)
{
    const float n = math3d::Norm_SP(z1);
    // Bounds d below 10000 and also catches a NaN length. For z1 = (0.3, 0.4, 0) the length is 0.5
    // and d is 2.
    if (!(n > 0.0001f)) {
        status = 1;
        d = 0.0f;
        theta = 0.0f;
        return;
    }
    d = 1.0f / n;
    const float s = lambda * n / 2.0f;
    if (std::abs(s) <= 1.0f) {
        status = 0;
        theta = Asind_SP(s);
    } else {
        status = 2;
        theta = 0.0f;
    }
}

}  // namespace halvane::sxtal
