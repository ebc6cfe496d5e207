// Single-precision vector geometry of the structure-file writers: vectors given by modulus and
// spherical angles in degrees, a rotation plus k times a translation, a difference in a new frame.
#include "halvane/base/vector_geometry.h"

#include "halvane/base/trig.h"

namespace halvane::math3d {

namespace {

Vec3_SP Cartesian(float r, float phi, float theta)
{
    using mathgen::Cosd_SP;
    using mathgen::Sind_SP;
    const float st = Sind_SP(theta);
    return {r * st * Cosd_SP(phi), r * st * Sind_SP(phi), r * Cosd_SP(theta)};
}

}  // namespace

Vec3_SP Spherical_To_Crystal(float r, float phi, float theta, const Mat3_SP& m, const Vec3_SP& f)
{
    const Vec3_SP v = Matrix_Times_Vector_SP(m, Cartesian(r, phi, theta));
    return {f[0] * v[0], f[1] * v[1], f[2] * v[2]};
}

Vec3_SP Spherical_To_Cell_Axes(float r, float phi, float theta, float gamma)
{
    const Vec3_SP c = Cartesian(r, phi, theta);
    const float sg = mathgen::Sind_SP(gamma);
    if (sg == 0.0f) return c;
    return {c[0] - c[1] * mathgen::Cosd_SP(gamma) / sg, c[1] / sg, c[2]};
}

Vec3_SP Apply_Operator(const Mat3_SP& m, const Vec3_SP& v, const Vec3_SP& t, int k)
{
    const Vec3_SP p = Matrix_Times_Vector_SP(m, v);
    const float fk = static_cast<float>(k);
    return {p[0] + fk * t[0], p[1] + fk * t[1], p[2] + fk * t[2]};
}

Vec3_SP Transform_Difference(const Mat3_SP& m, const Vec3_SP& a, const Vec3_SP& b)
{
    const Vec3_SP d = Difference_SP(b, a);
    Vec3_SP out{};
    for (int i = 0; i < 3; ++i) out[i] = m[0][i] * d[0] + m[1][i] * d[1] + m[2][i] * d[2];
    return out;
}

}  // namespace halvane::math3d
