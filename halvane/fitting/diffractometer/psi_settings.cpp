// Azimuths about scattering vectors, psi scans and crystal-axis settings.
#include "halvane/fitting/diffractometer/psi_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/fitting/diffractometer/sxtal_frames.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/rotations.h"

namespace halvane::sxtal {

namespace {

using math3d::Matrix_Product_SP;
using math3d::Matrix_Times_Vector_SP;
using mathgen::Atan2d_SP;

// Takes z1 to z4, with phi acting first and omega last, the same order as Get_Z4_From_Z1.
Mat3_SP Orientation(float omega, float chi, float phi)
{
    Mat3_SP o, c, p;
    Get_Phi_Rotation(omega, o);
    Get_Chi_Rotation(chi, c);
    Get_Phi_Rotation(phi, p);
    return Matrix_Product_SP(o, Matrix_Product_SP(c, p));
}

// The frames of z1 about its reference and of its laboratory vector in the setting about +z.
bool Psi_Frames(const Vec3_SP& v, const Vec3_SP& z1, float omega, float chi, float phi, const Mat3_SP& m,
                Mat3_SP& a, Mat3_SP& b, int& status)
{
    Vec3_SP z3, z4;
    Get_Z3_From_Z1(z1, chi, phi, z3);
    Get_Z4_From_Z3(z3, omega, z4);
    Vec3_SP r, lab;
    Get_Psi_Reference_Vectors(v, m, r, lab, status);
    if (status != 0) return false;
    // Copies go to the frame builder, so z1 and z4 keep their values. Each frame pairs the
    // scattering vector with its reference, once in the crystal and once in the laboratory.
    Vec3_SP c1 = z1;
    Build_Orthonormal_Frame(c1, r, a, status);
    if (status != 0) return false;
    Vec3_SP c4 = z4;
    Build_Orthonormal_Frame(c4, lab, b, status);
    return status == 0;
}

}  // namespace

void Get_Psi_Reference_Vectors(const Vec3_SP& v, const Mat3_SP& m, Vec3_SP& reference, Vec3_SP& lab_reference,
                               int& status)
{
    if (!(std::abs(v[0]) + std::abs(v[1]) + std::abs(v[2]) >= 0.0001f)) {
        status = -1;
        return;
    }
    status = 0;
    const Vec3_SP c = math3d::Cross_Product_SP(v, {0.0f, 0.0f, 1.0f});
    // A reference parallel to v would define no azimuth. The cross product vanishes for v along
    // the third index, and the second axis is used instead: (0, 0, 2) takes (0, 1, 0), while (1,
    // 0, 0) takes (0, 0, 1).
    const Vec3_SP e = std::abs(c[0]) + std::abs(c[1]) + std::abs(c[2]) > 0.0001f ? Vec3_SP{0.0f, 0.0f, 1.0f}
                                                                               : Vec3_SP{0.0f, 1.0f, 0.0f};
    reference = Matrix_Times_Vector_SP(m, e);
    lab_reference = {0.0f, 0.0f, 1.0f};
}

void Get_Psi_Of_Setting(const Vec3_SP& v, const Vec3_SP& z1, float omega, float chi, float phi, const Mat3_SP& m,
                        float& psi, int& status)
{
    Mat3_SP a{}, b{};
    // On failure psi keeps the caller's value; only status tells.
    if (!Psi_Frames(v, z1, omega, chi, phi, m, a, b, status)) return;
    // The setting's rotation seen between the two frames. Both are built on the scattering vector,
    // so what remains is a turn about their first axis, and its second row gives psi.
    const Mat3_SP t = Matrix_Product_SP(Transposed(b), Matrix_Product_SP(Orientation(omega, chi, phi), a));
    psi = Atan2d_SP(-t[1][2], t[1][1]);
}

// Omega, chi and phi are inputs as well as outputs. The incoming setting fixes the laboratory
// direction of z1, about which the new setting is turned to psi.
void Get_Angles_For_Psi(const Vec3_SP& v, const Vec3_SP& z1, float psi, const Mat3_SP& m, float& omega, float& chi,
                        float& phi, int& status)
{
    Mat3_SP a{}, b{};
    if (!Psi_Frames(v, z1, omega, chi, phi, m, a, b, status)) return;
    Mat3_SP x;
    Get_X_Rotation(psi, x);
    // The relation of Get_Psi_Of_Setting solved for the orientation matrix, with the x rotation by
    // psi in the middle.
    const Mat3_SP t = Matrix_Product_SP(b, Matrix_Product_SP(x, Transposed(a)));
    // The third column holds omega and chi, the third row phi. The positive root keeps chi between
    // 0 and 180.
    if (std::abs(t[2][2]) < 1.0f) {
        omega = Atan2d_SP(-t[1][2], t[0][2]);
        chi = Atan2d_SP(std::sqrt(t[0][2] * t[0][2] + t[1][2] * t[1][2]), t[2][2]);
        phi = Atan2d_SP(-t[2][1], -t[2][0]);
        return;
    }
    // chi 0 or 180: omega and phi turn about one axis; omega follows the laboratory vector.
    const Vec3_SP z4 = Matrix_Times_Vector_SP(Orientation(omega, chi, phi), z1);
    // Needs z4 from the incoming angles, so it is computed before chi and phi are replaced.
    omega = Atan2d_SP(-z4[1], z4[0]) + 90.0f;
    chi = t[2][2] > 0.0f ? 0.0f : 180.0f;
    // At chi 0 the matrix holds omega + phi, at chi 180 omega - phi, and the sign covers both. If
    // it holds 50 and omega is 30, phi is 20 in the first case and -20 in the second.
    phi = Wrap_Angle((Atan2d_SP(t[0][1], t[1][1]) - omega) * Sign_Of(t[2][2]));
}

void Get_Psi_Scan_Angles(const Vec3_SP& z1, float alpha, float psi_first, float psi_last, int n,
                         const Setting_Limits& limits, std::span<float> psi, std::span<float> omega,
                         std::span<float> chi, std::span<float> phi, std::span<bool> accessible, Mat3_SP* matrix)
{
    std::fill(psi.begin(), psi.end(), 0.0f);
    std::fill(omega.begin(), omega.end(), 0.0f);
    std::fill(chi.begin(), chi.end(), 0.0f);
    std::fill(phi.begin(), phi.end(), 0.0f);
    std::fill(accessible.begin(), accessible.end(), false);
    // The shortest span bounds the points written and a negative n writes none. The step still
    // comes from n, so short spans cut the scan off without changing its spacing.
    const std::size_t room = std::min({psi.size(), omega.size(), chi.size(), phi.size(), accessible.size()});
    const std::size_t points = std::min(room, static_cast<std::size_t>(std::max(n, 0)));
    // One point has no step: it is psi_first.
    const float step = n > 1 ? (psi_last - psi_first) / static_cast<float>(n - 1) : 0.0f;
    // Unit vector in the y-z plane at alpha from z: alpha 0 gives z, alpha 90 gives y.
    const Vec3_SP axis{0.0f, mathgen::Sind_SP(alpha), mathgen::Cosd_SP(alpha)};
    Mat3_SP r{};
    geometry::Rotation_Onto_Vector(z1, axis, r);
    if (matrix) *matrix = r;
    const mathgen::Matrix_View<float> lim(limits);
    for (std::size_t i = 0; i < points; ++i) {
        const float psi_i = psi_first + static_cast<float>(i) * step;
        // r first brings z1 onto the axis, then the turn by psi_i is made about that axis, so z1
        // stays put while the crystal rotates round it.
        const Mat3_SP m = Matrix_Product_SP(cells::Get_Axis_Rotation_Matrix(axis, psi_i), r);
        float om = 0.0f, ch = 0.0f, ph = 0.0f;
        // The error flag is shared module state. Clearing it for each point makes the test below
        // speak of this point alone.
        geometry::Clear_Geometry_Error();
        geometry::Get_OmegaChiPhi(m, om, ch, ph, "D");
        if (geometry::Geometry_Error) {
            io::Write_Formatted(6, "(a)", {std::string(geometry::Geometry_Error_Text.trimmed())});
            continue;
        }
        const std::array<float, 3> first{om, ch, ph};
        // The second set of angles for the same orientation, tried only if the first breaks a
        // limit. (10, 30, 20) becomes (-170, -30, -160).
        const std::array<float, 3> second{Reduce_Angle_180(om + 180.0f), Reduce_Angle_180(-ch),
                                          Reduce_Angle_180(ph + 180.0f)};
        const bool first_in = mathgen::Is_In_Limits_SP(3, lim, first);
        const bool second_in = !first_in && mathgen::Is_In_Limits_SP(3, lim, second);
        // With neither set within limits the first is still reported, but psi stays 0 and
        // accessible false. As 0 can also be a real psi, accessible is the one to test.
        const std::array<float, 3>& kept = second_in ? second : first;
        omega[i] = kept[0];
        chi[i] = kept[1];
        phi[i] = kept[2];
        if (first_in || second_in) {
            psi[i] = psi_i;
            accessible[i] = true;
        }
    }
}

void Get_Crystal_Axis_Setting(float lambda, const Vec3_SP& z1, const Mat3_SP& ub, Vec3_SP& uvw, float& psi,
                              float& chi, float& phi, float& gamma, float& omega, float& nu, int& status)
{
    auto fail = [&](int code) {
        status = code;
        psi = chi = phi = gamma = omega = nu = 0.0f;
    };
    // The inverse transpose of UB takes a direct-lattice direction into the frame of z1, where its
    // product with UB h equals that of uvw with h.
    Vec3_SP u = Matrix_Times_Vector_SP(math3d::Get_Inverse_3x3_SP(Transposed(ub)), uvw);
    Normalize_Vector(u, status);
    if (status != 0) return fail(-1);
    float t = math3d::Dot_Product_SP(z1, u);
    // The axis is reversed if needed so that z1 has no negative component along it. The caller's
    // uvw changes too, and stays reversed if a later step fails.
    if (t < 0.0f) {
        for (int i = 0; i < 3; ++i) {
            uvw[static_cast<std::size_t>(i)] = -uvw[static_cast<std::size_t>(i)];
            u[static_cast<std::size_t>(i)] = -u[static_cast<std::size_t>(i)];
        }
        t = -t;
    }
    const float n = math3d::Norm_SP(z1);
    const float s = lambda * n / 2.0f;
    if (!(n > 0.0001f)) return fail(1);
    if (!(std::abs(s) <= 1.0f)) return fail(2);
    status = 0;
    const float theta = mathgen::Asind_SP(s);
    // With gamma and omega both at mu and u turned onto the x axis by chi and phi, the component
    // of z4 along u is sin(mu)/lambda. Setting that equal to t gives mu.
    const float w = t * lambda;
    if (w > 1.0f) return fail(-1);
    float mu = mathgen::Asind_SP(w);
    // Beyond theta 45 cos(2theta) is negative. Taking mu past 90 gives cos(mu) the same sign, so
    // nu stays within 0..90.
    if (std::abs(theta) > 45.0f) mu = 180.0f - mu;
    gamma = mu;
    // At w = 1 mu is 90 and cos(mu) would be a zero divisor. Otherwise, lambda 1, |z1| 1 and t 0.5
    // give theta 30, mu 30 and nu about 54.7.
    if (w < 1.0f) {
        const float r = mathgen::Cosd_SP(2.0f * theta) / mathgen::Cosd_SP(mu);
        if (std::abs(r) > 1.0f) return fail(-2);
        nu = mathgen::Acosd_SP(r);
    } else {
        nu = 0.0f;
    }
    Get_Chi_Phi_Of_Vector(u, chi, phi);
    omega = mu;
    float psi0 = 0.0f;
    Get_Psi_Of_Setting(uvw, u, omega, chi, phi, ub, psi0, status);
    if (status != 0) return fail(status);
    Vec3_SP z3, z4, z3b;
    Get_Z3_From_Z1(z1, chi, phi, z3);
    // In this setting u lies along x of the z3 frame, so a turn about u shows up as an angle in
    // the y-z plane. a0 is where z1 stands, a1 where it must stand to diffract.
    const float a0 = Atan2d_SP(z3[2], z3[1]);
    Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z4);
    Get_Z3_From_Z4(z4, omega, z3b);
    const float a1 = Atan2d_SP(z3b[2], z3b[1]);
    psi = Wrap_Angle(a1 + psi0 - a0);
    // Has to come last: it starts from the provisional omega, chi and phi, which the steps above
    // still use, and overwrites them with the setting at the final psi.
    Get_Angles_For_Psi(uvw, u, psi, ub, omega, chi, phi, status);
    if (status != 0) return fail(status);
}

}  // namespace halvane::sxtal
