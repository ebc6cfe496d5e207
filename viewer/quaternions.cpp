// Quaternion products, angle-axis forms and rotation matrices.
#include "viewer/quaternions.h"

#include <cmath>

#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"

namespace bremtok::vistrom {

namespace m3 = halvane::math3d;
namespace mg = halvane::mathgen;

// Combines turns and converts them between quaternion, angle with axis, and matrix. The product of
// p and q turns by q first and then by p. The matrix form does not normalise, so it is a pure
// rotation only for a quaternion of unit length.
Quaternion Quaternion_Product(const Quaternion& p, const Quaternion& q) {
    const m3::Vec3_SP vp{p[1], p[2], p[3]}, vq{q[1], q[2], q[3]};
    const m3::Vec3_SP c = m3::Cross_Product_SP(vp, vq);
    Quaternion r;
    r[0] = p[0] * q[0] - m3::Dot_Product_SP(vp, vq);
    for (int i = 0; i < 3; ++i) r[i + 1] = p[0] * vq[i] + q[0] * vp[i] + c[i];
    return r;
}

Quaternion Quaternion_From_Angle_Axis(float angle, const m3::Vec3_SP& axis) {
    const float n = m3::Norm_SP(axis);
    if (n < 1e-8f) return {1.0f, 0.0f, 0.0f, 0.0f};
    // Dividing by the length here lets the axis have any length above the limit.
    const float s = mg::Sind_SP(angle / 2.0f) / n;
    return {mg::Cosd_SP(angle / 2.0f), s * axis[0], s * axis[1], s * axis[2]};
}

void Quaternion_To_Angle_Axis(const Quaternion& q, float& angle, m3::Vec3_SP& axis) {
    angle = 2.0f * mg::Acosd_SP(q[0]);
    const float s = mg::Sind_SP(angle / 2.0f);
    axis = {q[1], q[2], q[3]};
    // Near a zero turn the sine vanishes, and the axis stays the undivided vector part.
    if (std::abs(s) > 1e-10f)
        for (float& a : axis) a /= s;
}

std::array<float, 16> Quaternion_To_Matrix(const Quaternion& q) {
    const float s = q[0], x = q[1], y = q[2], z = q[3];
    // For 90 degrees about z, s = z = 0.7071 and the first column is (0, 1, 0): x goes to y.
    return {1 - 2 * (y * y + z * z), 2 * (x * y + s * z), 2 * (x * z - s * y), 0,
            2 * (x * y - s * z), 1 - 2 * (x * x + z * z), 2 * (y * z + s * x), 0,
            2 * (x * z + s * y), 2 * (y * z - s * x), 1 - 2 * (x * x + y * y), 0,
            0, 0, 0, 1};
}

}  // namespace bremtok::vistrom
