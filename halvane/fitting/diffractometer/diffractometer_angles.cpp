// Scattering vectors and setting angles of the four-circle, normal-beam, lifting-detector and
// Laue geometries.
#include "halvane/fitting/diffractometer/diffractometer_angles.h"

#include <cmath>

#include "halvane/base/trig.h"
#include "halvane/fitting/diffractometer/sxtal_frames.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/patterns/numor_instrument.h"

namespace halvane::sxtal {

namespace {

using mathgen::Acosd_SP;
using mathgen::Asind_SP;
using mathgen::Atan2d_SP;
using mathgen::Cosd_SP;
using mathgen::Sind_SP;
using math3d::Matrix_Times_Vector_SP;

// Length of the component in the x-y plane. It is 0 for a vector along z, so a caller that divides
// by it has to test it first.
float Rho(const Vec3_SP& z) { return std::sqrt(z[0] * z[0] + z[1] * z[1]); }

// The product applies phi first and chi second. Both directions between z1 and z3 are built from
// this one matrix, which keeps them inverse to each other.
Mat3_SP Chi_Phi(float chi, float phi)
{
    Mat3_SP c, p;
    Get_Chi_Rotation(chi, c);
    Get_Phi_Rotation(phi, p);
    return math3d::Matrix_Product_SP(c, p);
}

// Omega borrows the phi matrix, so the two angles turn about the same kind of axis with the same
// sense.
Mat3_SP Omega(float omega)
{
    Mat3_SP m;
    Get_Phi_Rotation(omega, m);
    return m;
}

}  // namespace

void Get_Z3_From_Z1(const Vec3_SP& z1, float chi, float phi, Vec3_SP& z3)
{
    z3 = Matrix_Times_Vector_SP(Chi_Phi(chi, phi), z1);
}

void Get_Z1_From_Z3(const Vec3_SP& z3, float chi, float phi, Vec3_SP& z1)
{
    // The transpose of a rotation is its inverse, so the way back needs no matrix inversion and
    // cannot fail.
    z1 = Matrix_Times_Vector_SP(Transposed(Chi_Phi(chi, phi)), z3);
}

void Get_Z4_From_Z3(const Vec3_SP& z3, float omega, Vec3_SP& z4) { z4 = Matrix_Times_Vector_SP(Omega(omega), z3); }

void Get_Z3_From_Z4(const Vec3_SP& z4, float omega, Vec3_SP& z3)
{
    z3 = Matrix_Times_Vector_SP(Transposed(Omega(omega)), z4);
}

void Get_Z4_From_Z1(const Vec3_SP& z1, float omega, float chi, float phi, Vec3_SP& z4)
{
    // Omega is multiplied on the left because it acts last, after phi and chi. Get_Z1_From_Z4
    // transposes the same product.
    z4 = Matrix_Times_Vector_SP(math3d::Matrix_Product_SP(Omega(omega), Chi_Phi(chi, phi)), z1);
}

void Get_Z1_From_Z4(const Vec3_SP& z4, float omega, float chi, float phi, Vec3_SP& z1)
{
    z1 = Matrix_Times_Vector_SP(Transposed(math3d::Matrix_Product_SP(Omega(omega), Chi_Phi(chi, phi))), z4);
}

// Diffracted minus incident beam, the incident one along +y. With lambda 1, gamma 90 and nu 0 the
// result is (1, -1, 0), of length 2 sin(45). Lambda is a divisor here and is not tested, so it
// must not be zero.
void Get_Z4_From_Gamma_Nu(float lambda, float gamma, float nu, Vec3_SP& z4)
{
    const float cn = Cosd_SP(nu);
    z4 = {Sind_SP(gamma) * cn / lambda, (Cosd_SP(gamma) * cn - 1.0f) / lambda, Sind_SP(nu) / lambda};
}

// Only omega is undone, so the vector is z1 for a crystal at chi 0 and phi 0; at other angles it
// is z3.
void Get_Z1_From_Gamma_Omega_Nu(float lambda, float gamma, float omega, float nu, Vec3_SP& z1)
{
    Vec3_SP z4;
    Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z4);
    Get_Z3_From_Z4(z4, omega, z1);
}

void Get_Z1_From_Gamma_Omega_Chi_Phi(float lambda, float gamma, float omega, float chi, float phi, Vec3_SP& z1)
{
    Vec3_SP z4;
    Get_Z4_From_Gamma_Nu(lambda, gamma, 0.0f, z4);
    Get_Z1_From_Z4(z4, omega, chi, phi, z1);
}

void Get_Z1_From_Chi_Phi_Gamma_Omega_Nu(float lambda, float chi, float phi, float gamma, float omega, float nu,
                                        Vec3_SP& z1)
{
    Vec3_SP z4;
    Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z4);
    Get_Z1_From_Z4(z4, omega, chi, phi, z1);
}

// Closed form without matrices. q is the length 2 sin(theta)/lambda and t the departure of omega
// from theta. At t = 0 the vector has azimuth phi and elevation chi, the relation
// Get_Bisecting_Angles_From_Z1 inverts. Lambda 1, 2theta 60, omega 30, chi and phi 0 give (1, 0,
// 0).
void Get_Z1_From_Four_Circle_Angles(float lambda, float two_theta, float omega, float chi, float phi, Vec3_SP& z1)
{
    const float t = omega - two_theta / 2.0f;
    const float q = 2.0f * Sind_SP(two_theta / 2.0f) / lambda;
    const float cp = Cosd_SP(phi), sp = Sind_SP(phi), cc = Cosd_SP(chi), sc = Sind_SP(chi);
    const float ct = Cosd_SP(t), st = Sind_SP(t);
    z1 = {q * (cp * cc * ct - st * sp), q * (sp * cc * ct + st * cp), q * (ct * sc)};
}

float Reduce_Angle_180(float angle)
{
    // fmod would turn an infinity into NaN, so such values leave before it. For finite ones the
    // remainder lies strictly between -360 and 360: 350 becomes -10, while 540 becomes 180 and
    // stays there.
    if (!std::isfinite(angle)) return angle;
    // Whole turns off at once (exact, like subtracting them one by one), then the last one.
    float x = std::fmod(angle, 360.0f);
    while (x > 180.0f) x -= 360.0f;
    while (x < -180.0f) x += 360.0f;
    return x;
}

void Get_Chi_Phi_Of_Vector(const Vec3_SP& v, float& chi, float& phi)
{
    if (v[0] != 0.0f || v[1] != 0.0f) {
        phi = Atan2d_SP(v[1], v[0]);
        chi = Atan2d_SP(v[2], Rho(v));
    } else {
        // On the z axis the azimuth is undetermined and set to 0. A zero vector also lands here
        // and gets chi 90, so callers that care test the length themselves.
        phi = 0.0f;
        chi = v[2] < 0.0f ? -90.0f : 90.0f;
    }
}

void Get_Bisecting_Angles_From_Z1(float lambda, const Vec3_SP& z1, float& two_theta, float& omega, float& chi,
                                  float& phi, int& status)
{
    Get_Chi_Phi_Of_Vector(z1, chi, phi);
    const float n = math3d::Norm_SP(z1);
    const float s = lambda * n / 2.0f;
    // Chi and phi were already written from the direction of z1, so a failure clears them together
    // with the other two. The negated length test also catches a NaN length, which gets status 1.
    if (!(n > 0.0001f) || std::abs(s) > 1.0f) {
        status = n > 0.0001f ? 2 : 1;
        two_theta = omega = chi = phi = 0.0f;
        return;
    }
    status = 0;
    omega = Asind_SP(s);
    two_theta = 2.0f * omega;
}

void Get_Reflection_Angles(const Vec3_SP& h, float& two_theta, float& omega, float& chi, float& phi, int& status,
                           std::optional<float> lambda, const Mat3_SP* ub, std::optional<int> mode)
{
    float wave, tth_min, tth_max, chi_max;
    Mat3_SP m;
    int geometry;
    // All three must be given for the call to stand on its own. With one missing, a lambda or UB
    // that was passed is ignored in favour of the current numor's; a mode still counts.
    if (lambda && ub && mode) {
        wave = *lambda;
        m = *ub;
        geometry = *mode;
        tth_min = 0.0f;
        tth_max = 180.0f;
        chi_max = geometry == 2 ? 200.0f : 170.0f;
    } else {
        const patterns::Instrument_Type& ins = patterns::Current_Instrument;
        wave = patterns::Current_Wavelength;
        m = patterns::Current_UB;
        geometry = mode ? *mode : ins.geom_code;
        tth_min = ins.ang_limits[0][0];
        tth_max = ins.ang_limits[0][1];
        chi_max = ins.ang_limits[2][1];
    }
    const Vec3_SP z1 = Matrix_Times_Vector_SP(m, h);
    const float s = wave * math3d::Norm_SP(z1) / 2.0f;
    // Written as a negation so that a NaN fails too. Both refusals come before the first output is
    // assigned, which leaves the caller's angles as they were.
    if (!(std::abs(s) <= 1.0f)) {
        status = 1;
        return;
    }
    const float theta = Asind_SP(s);
    if (2.0f * theta < tth_min || 2.0f * theta > tth_max) {
        status = 1;
        return;
    }
    status = 0;
    two_theta = 2.0f * theta;
    omega = theta;
    const float rho = Rho(z1);
    switch (geometry) {
    case 1:
    case 2: {
        float p = Atan2d_SP(z1[1], z1[0]), c = Atan2d_SP(z1[2], rho);
        // Adding 180 to phi and taking chi to 180 - chi describes the same direction: both cosines
        // change sign and sin(chi) does not.
        if (geometry == 2) {
            p += 180.0f;
            c = 180.0f - c;
        }
        p = Shift_Angle_Once(p);
        c = Shift_Angle_Once(c);
        // With an upper chi limit above 180, values near -180 are expressed on the positive side
        // instead. For a limit of 200, -170 becomes 190, whereas -150 is left alone.
        if (chi_max > 180.0f && c < chi_max - 360.0f && c >= -180.0f) c += 360.0f;
        phi = p;
        chi = c;
        break;
    }
    case 3:
        // Chi -90 turns z1 into (-z1(3), rho, 0): its elevation adds to the 90, as mode 4's
        // subtracts from its -90.
        chi = -90.0f;
        phi = -Atan2d_SP(z1[0], z1[1]);
        omega = theta + 90.0f + Atan2d_SP(z1[2], rho);
        break;
    // The arctangent is the angle of z1 from the x-y plane less 90. With rho 1 and z1[2] 0 omega
    // is theta - 90; with z1[2] 1 it is theta - 45.
    case 4:
        chi = 90.0f;
        phi = Atan2d_SP(z1[0], -z1[1]);
        omega = theta + Atan2d_SP(-rho, z1[2]);
        break;
    default:
        break;
    }
}

void Get_Normal_Beam_Angles_From_Z1(float lambda, const Vec3_SP& z1, float& gamma, float& omega, float& nu,
                                    int& status)
{
    const float n = math3d::Norm_SP(z1);
    const float s = lambda * n / 2.0f;
    gamma = omega = nu = 0.0f;
    if (!(n > 0.0001f)) {
        status = 1;
        return;
    }
    if (!(std::abs(s) <= 1.0f)) {
        status = 2;
        return;
    }
    status = 0;
    const float rho = Rho(z1);
    // Omega cannot move a vector lying on its own axis, and rho is a divisor below.
    if (!(rho > 1e-10f)) {
        status = -1;
        return;
    }
    const float theta = Asind_SP(s);
    const float st = Sind_SP(theta);
    // To diffract, omega must bring the y component of z1 to -lambda |z1|^2 / 2. r is the size of
    // that component over rho, so above 1 no omega reaches it.
    const float r = 2.0f * st * st / (rho * lambda);
    if (r > 1.0f) {
        status = -2;
        return;
    }
    const float p = Atan2d_SP(z1[1], -z1[0]);
    float om = -Asind_SP(r) - p;
    Vec3_SP z2;
    Get_Z4_From_Z3(z1, om, z2);
    // Two omegas give the wanted y component, with opposite x. The one with positive x is kept,
    // because the arccosine below returns gamma in 0..180, where sin(gamma) is not negative. For
    // lambda 1 and z1 (1, 0, 0), r is 0.5 and omega ends at 30 with gamma 60.
    if (!(z2[0] > 0.0f)) om -= 2.0f * Atan2d_SP(-z2[0], -z2[1]);
    omega = Wrap_Angle(om);
    // Omega leaves the z component alone, so it fixes nu directly; gamma then follows from
    // cos(2theta) = cos(gamma) cos(nu).
    nu = Asind_SP(lambda * z1[2]);
    gamma = Acosd_SP(Cosd_SP(2.0f * theta) / Cosd_SP(nu));
}

void Get_Normal_Beam_Angles_From_Z1_Chi_Phi(float lambda, const Vec3_SP& z1, float chi, float phi, float& gamma,
                                            float& omega, float& nu, int& status)
{
    Vec3_SP z3;
    // Chi and phi are applied beforehand, so the omega found is the one to set on top of them.
    Get_Z3_From_Z1(z1, chi, phi, z3);
    Get_Normal_Beam_Angles_From_Z1(lambda, z3, gamma, omega, nu, status);
}

void Get_Normal_Beam_Angles_Of_Reflection(float lambda, const Mat3_SP& ub, const Vec3_SP& h, int& branch,
                                          std::array<float, 4>& angles, int& status,
                                          const std::array<float, 3>* offsets, std::optional<float> factor)
{
    if (branch == 0) branch = 1;
    // The sign alone chooses the branch: it must reach sin(gamma) itself, not through its square.
    const float s = branch < 0 ? -1.0f : 1.0f;
    const float f = factor.value_or(1.0f);
    angles = {};
    const Vec3_SP z = Matrix_Times_Vector_SP(ub, h);
    const float n = math3d::Norm_SP(z);
    if (!(n >= 1e-6f)) {
        status = 4;
        return;
    }
    if (!(std::abs(lambda * n / 2.0f) <= 1.0f)) {
        status = 1;
        return;
    }
    status = 0;
    const float theta = Asind_SP(lambda * n / 2.0f);
    const float c = f * lambda * z[2];
    const float rho2 = z[0] * z[0] + z[1] * z[1];
    if (std::abs(c) > 1.0f || rho2 < 1e-5f) {
        status = 2;
        return;
    }
    const float e = std::sqrt(1.0f - c * c);
    // Cosine rule in the horizontal plane, with sides 1 for the incident beam, e = cos(nu) for the
    // diffracted one and lambda times rho for the scattering vector. b is cos(gamma).
    const float b = (1.0f - lambda * lambda * rho2 + e * e) / (2.0f * e);
    if (std::abs(b) > 1.0f) {
        status = 3;
        return;
    }
    // g and -d are lambda times the laboratory x and y components. Omega is the azimuth of z less
    // that of (g, -d), so the sign carried by g selects the matching omega. Lambda 1 and z (1, 0,
    // 0) give gamma 60, omega 30 on the positive branch, and gamma -60, omega 150 on the other.
    const float g = s * e * std::sqrt(1.0f - b * b);
    const float d = 1.0f - e * b;
    const float omega = Atan2d_SP(z[1] * g + z[0] * d, z[0] * g - z[1] * d);
    angles = {s * Acosd_SP(b), omega, Asind_SP(c), s * theta};
    if (offsets)
        for (int i = 0; i < 3; ++i) angles[static_cast<std::size_t>(i)] += (*offsets)[static_cast<std::size_t>(i)];
}

void Get_Lifting_Detector_Angles(float lambda, const Vec3_SP& z1, float nu, float& chi, float& phi, float& gamma,
                                 float& omega, int& status)
{
    if (z1[0] != 0.0f || z1[1] != 0.0f) status = 0;
    float chi0;
    Get_Chi_Phi_Of_Vector(z1, chi0, phi);
    auto fail = [&](int code) {
        status = code;
        chi = phi = gamma = omega = 0.0f;
    };
    const float n = math3d::Norm_SP(z1);
    const float s = lambda * n / 2.0f;
    if (!(n > 0.0001f)) return fail(1);
    if (!(std::abs(s) <= 1.0f)) return fail(2);
    status = 0;
    const float theta = Asind_SP(s);
    // At nu of +-90 cos(nu) vanishes, and cos(2theta) = cos(gamma) cos(nu) can hold only for theta
    // 45. The narrow band around 45 absorbs rounding, and the division below is avoided.
    if (std::abs(Cosd_SP(nu)) <= 0.0001f) {
        if (theta > 44.99f && theta < 45.01f) {
            gamma = 90.0f;
            omega = 90.0f;
            chi = Wrap_Angle(chi0 - Sign_Of(nu) * 45.0f);
            return;
        }
        return fail(-1);
    }
    const float r = Cosd_SP(2.0f * theta) / Cosd_SP(nu);
    if (std::abs(r) > 1.0f) return fail(-2);
    gamma = Acosd_SP(r);
    Vec3_SP z4;
    Get_Z4_From_Gamma_Nu(lambda, gamma, nu, z4);
    // Phi and chi leave z3 without a y component, so omega is the turn from there to the azimuth
    // of z4. With nu 0 this gives omega = theta and chi = chi0, the bisecting setting.
    omega = Atan2d_SP(-z4[1], z4[0]);
    const float st = Sind_SP(theta);
    // A Bragg angle of 0 (a zero wavelength) leaves no elevation to take off chi.
    chi = st == 0.0f ? 0.0f : Wrap_Angle(chi0 - Asind_SP(Sind_SP(nu) / (2.0f * st)));
}

void Get_Laue_Angles_From_Z(const Vec3_SP& z, float& lambda, float& gamma, float& nu, int& status)
{
    const float q = math3d::Dot_Product_SP(z, z);
    if (!(z[1] < 0.0f) || !(q > 0.0f)) {
        lambda = 0.0f;
        status = 1;
        gamma = nu = 0.0f;
        return;
    }
    // The wavelength that makes the incident and diffracted beams equally long. It is positive
    // only for a negative z[1], hence the test above. For z (0.866, -0.5, 0) lambda is 1 and gamma
    // 60. Later failures leave this lambda in place.
    lambda = -2.0f * z[1] / q;
    const float w = lambda * z[2];
    if (!(std::abs(w) <= 1.0f)) {
        status = 1;
        gamma = nu = 0.0f;
        return;
    }
    // The beam leaves straight along the z axis: c would be 0 and gamma has no meaning, so it is
    // set to 0.
    if (std::abs(w) == 1.0f) {
        nu = 90.0f * w;
        gamma = 0.0f;
        return;
    }
    nu = Asind_SP(w);
    const float c = std::sqrt(1.0f - w * w);
    if (!(std::abs(lambda * z[0] / c) <= 1.0f)) {
        status = 1;
        gamma = nu = 0.0f;
        return;
    }
    gamma = Atan2d_SP(lambda * z[0] / c, (lambda * z[1] + 1.0f) / c);
}

void Four_Circle_To_Normal_Beam(const std::array<float, 4>& four_circle, std::array<float, 3>& normal_beam,
                                int& status)
{
    status = 0;
    // The omega slot is not read: the setting is taken as bisecting, with omega equal to theta.
    const float tth = four_circle[0], chi = four_circle[2], phi = four_circle[3];
    const float st = Sind_SP(tth / 2.0f);
    const float x = 2.0f * st * Sind_SP(chi);
    if (std::abs(x) > 1.0f) {
        normal_beam[2] = x;
        status = 1;
        return;
    }
    const float nu = Sign_Of(chi) * std::abs(Asind_SP(x));
    normal_beam[2] = nu;
    const float r = Cosd_SP(tth) / Cosd_SP(nu);
    if (std::abs(r) > 1.0f) {
        normal_beam[0] = r;
        status = 2;
        return;
    }
    normal_beam[0] = Sign_Of(tth) * Acosd_SP(r);
    const float sn = Sind_SP(nu);
    // The square of lambda times the horizontal length of the scattering vector: its full length
    // squared less the elevation part.
    const float q = 4.0f * st * st - sn * sn;
    // A zero scattering vector has no omega of its own: 0, as for every ratio over zero.
    if (!(q > 0.0f)) {
        normal_beam[1] = 0.0f;
        return;
    }
    const float m = 2.0f * st * st / std::sqrt(q);
    if (std::abs(m) > 1.0f) {
        status = 3;
        return;
    }
    // For positive 2theta this is phi + arcsin(m). 2theta 60 with chi and phi 0 gives m 0.5 and
    // omega 30.
    normal_beam[1] = phi - (Acosd_SP(m) - 90.0f) * Sign_Of(tth);
}

void Normal_Beam_To_Four_Circle(const std::array<float, 3>& normal_beam, std::array<float, 4>& four_circle)
{
    const float gamma = normal_beam[0], omega_nb = normal_beam[1], nu = normal_beam[2];
    const float tth = Sign_Of(gamma) * Acosd_SP(Cosd_SP(gamma) * Cosd_SP(nu));
    const float om = tth / 2.0f;
    const float so = Sind_SP(om), sn = Sind_SP(nu);
    const float q = 4.0f * so * so - sn * sn;
    four_circle[0] = tth;
    four_circle[1] = om;
    four_circle[2] = so == 0.0f ? 0.0f : Sign_Of(nu) * std::abs(Asind_SP(sn / (2.0f * so)));
    // Undoes the omega step of Four_Circle_To_Normal_Beam: gamma 60, omega 30, nu 0 give an
    // arccosine of 60 and so phi 0.
    four_circle[3] =
        q > 0.0f ? (Acosd_SP(2.0f * so * so / std::sqrt(q)) - 90.0f) * Sign_Of(gamma) + omega_nb : 0.0f;
}

}  // namespace halvane::sxtal
