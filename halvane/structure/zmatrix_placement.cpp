// Placement and measurement of one atom against three reference atoms.
#include "halvane/structure/zmatrix_placement.h"

#include <cmath>

#include "halvane/base/trig.h"
#include "halvane/structure/geometry_measures.h"

namespace halvane::molecules {

namespace {

using math3d::Difference_SP;
using math3d::Dot_Product_SP;

}  // namespace

bool Get_Cartesian_From_Zmat(const Vec3_SP& z, Vec3_SP& x, const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c)
{
    const float d = z[0];
    // The sines from the angles themselves, not from 1 - cos^2: that difference loses 4e-4 of
    // a unit in single precision next to planar torsions and straight angles.
    const float ct = mathgen::Cosd_SP(z[1]);
    const float st = std::fabs(mathgen::Sind_SP(z[1]));
    const float cp = mathgen::Cosd_SP(z[2]);
    const float sp = st * std::fabs(mathgen::Sind_SP(z[2]));
    const float s = z[2] < 0.0f ? -1.0f : 1.0f;
    const float along = d * ct, in_plane = d * st * cp, normal = d * sp * s;

    Vec3_SP u = Difference_SP(b, a);
    const float nu = std::sqrt(Dot_Product_SP(u, u));
    if (nu == 0.0f) {
        x = a;
        return false;
    }
    for (float& e : u) e /= nu;
    Vec3_SP n = math3d::Cross_Product_SP(Difference_SP(b, a), Difference_SP(c, b));
    const float nn = std::sqrt(Dot_Product_SP(n, n));
    // Without a plane only a straight or zero bond angle (no component off the line A-B)
    // still places the atom.
    const bool plane = nn > 0.0f;
    if (plane)
        for (float& e : n) e /= nn;
    else
        n = {0, 0, 0};
    const Vec3_SP m = math3d::Cross_Product_SP(n, u);
    for (int k = 0; k < 3; ++k) x[k] = a[k] + along * u[k] + in_plane * m[k] + normal * n[k];
    return plane || st <= 1.0e-6f;
}

bool Get_Zmat_From_Cartesian(Vec3_SP& z, const Vec3_SP& x, const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c)
{
    const Vec3_SP v = Difference_SP(x, a), w = Difference_SP(b, a);
    const float d = std::sqrt(Dot_Product_SP(v, v)), nw = std::sqrt(Dot_Product_SP(w, w));
    const bool measured = d > 0.0f && nw > 0.0f;
    const float theta = measured ? mathgen::Acosd_SP(Dot_Product_SP(v, w) / d / nw) : 0.0f;
    float phi = geometry::Zmatrix_Torsion_Points(x, a, b, c);
    if (std::fabs(phi + 180.0f) <= 0.001f) phi = 180.0f;
    z = {d, theta, phi};
    return measured;
}

}  // namespace halvane::molecules
