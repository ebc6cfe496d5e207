// Latview's scattering vectors from diffractometer angles.
#include "recipview/angle_spots.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/units.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/structure/rotations.h"
#include "recipview/ed_planes.h"

namespace bremtok::latview {

namespace {

namespace geo = halvane::geometry;
namespace sx = halvane::sxtal;
using halvane::math3d::Matrix_Product_SP;
using halvane::math3d::Matrix_Times_Vector_SP;

// Positions in the ten-float angle record. Z1 is 7, so the vector fills the last three places, 7
// to 9.
enum Slot { Gamma = 0, Nu, Omega, Chi, Phi, Pixel_X, Pixel_Y, Z1 };

// Multiplies by the transpose of m. For a rotation the transpose is the inverse, so this undoes
// Sample without a matrix inversion; it would not do so for a matrix that also scales.
Vec3_SP Transposed_Times(const Mat3_SP& m, const Vec3_SP& v)
{
    return {m[0][0] * v[0] + m[1][0] * v[1] + m[2][0] * v[2], m[0][1] * v[0] + m[1][1] * v[1] + m[2][1] * v[2],
            m[0][2] * v[0] + m[1][2] * v[1] + m[2][2] * v[2]};
}

// The sample's rotation Rz(omega) Ry(chi) Rz(phi).
Mat3_SP Sample(const std::array<float, 10>& r)
{
    return Matrix_Product_SP(Matrix_Product_SP(geo::Rotation_Matrix_Z(r[Omega], "D"), geo::Rotation_Matrix_Y(r[Chi], "D")),
                   geo::Rotation_Matrix_Z(r[Phi], "D"));
}

// The direction of a detector pixel at the distance, the arm at zero.
Vec3_SP Pixel_Direction(const std::array<float, 10>& r, float distance)
{
    // Dividing by n gives the unit vector that Scaled_Difference counts on. Pixel (3, 4) at
    // distance 12 has n = 13 and gives (3/13, 12/13, 4/13). With all three zero the result is not
    // a number, which Angles_To_Spots catches.
    const float n = std::sqrt(r[Pixel_X] * r[Pixel_X] + distance * distance + r[Pixel_Y] * r[Pixel_Y]);
    return {r[Pixel_X] / n, distance / n, r[Pixel_Y] / n};
}

// Takes the incident beam, the unit vector along +y, from the unit vector v and divides by the
// wavelength. For v = (0.6, 0.8, 0) and lambda = 2 the result is (0.3, -0.1, 0).
Vec3_SP Scaled_Difference(const Vec3_SP& v, float lambda) { return {v[0] / lambda, (v[1] - 1.0f) / lambda, v[2] / lambda}; }

}  // namespace

bool Scattering_Vector(int code, const std::array<float, 10>& r, float lambda, float distance, Vec3_SP& z1)
{
    constexpr Vec3_SP Beam = {0.0f, 1.0f, 0.0f};
    switch (code) {
    // The scattered beam is taken at twice omega, so gamma is not read. At omega = 30 degrees and
    // lambda = 1 the vector has length 2 sin 30 = 1, which the turn into the sample's frame leaves
    // alone.
    case 0: z1 = Transposed_Times(Sample(r), Scaled_Difference(Matrix_Times_Vector_SP(geo::Rotation_Matrix_Z(2.0f * r[Omega], "D"), Beam), lambda)); return true;
    case 1: sx::Get_Z1_From_Gamma_Omega_Chi_Phi(lambda, r[Gamma], r[Omega], r[Chi], r[Phi], z1); return true;
    case 2:
        z1 = Transposed_Times(Sample(r), Scaled_Difference(Matrix_Times_Vector_SP(geo::Rotation_Matrix_Z(r[Gamma], "D"), Pixel_Direction(r, distance)), lambda));
        return true;
    case 3: sx::Get_Z1_From_Gamma_Omega_Nu(lambda, r[Gamma], r[Omega], r[Nu], z1); return true;
    case 4:
    case 5:
        z1 = Scaled_Difference(Matrix_Times_Vector_SP(Matrix_Product_SP(geo::Rotation_Matrix_Z(r[Gamma], "D"), geo::Rotation_Matrix_Z(r[Nu], "D")),
                                     Pixel_Direction(r, distance)),
                               lambda);
        return true;
    default: return false;
    }
}

void Angles_To_Spots(const Mat3_SP* orientation)
{
    Visualiser_Model& m = Model();
    int refused = 0;
    for (auto& record : m.Angle_Records) {
        // Starts from the vector already in the record: when the geometry code has no formula the
        // record keeps it, and the spot table is filled from it.
        Vec3_SP z1 = {record[Z1], record[Z1 + 1], record[Z1 + 2]};
        if (!Scattering_Vector(m.Geometry_Code, record, m.Wavelength, m.Detector_Distance, z1)) continue;
        // A wavelength or pixel direction that gives no vector leaves it at zero.
        if (!std::isfinite(z1[0]) || !std::isfinite(z1[1]) || !std::isfinite(z1[2])) {
            z1 = {0.0f, 0.0f, 0.0f};
            ++refused;
        }
        record[Z1] = z1[0], record[Z1 + 1] = z1[1], record[Z1 + 2] = z1[2];
    }
    if (refused > 0)
        halvane::io::Write_Record(6, halvane::io::Format("(a,i6,a)", {" => ", refused,
                                                               " angle records give no scattering vector: set to zero"}));
    const std::size_t n = m.Angle_Records.size();
    // Table, flags and indices are resized together because they share the spot number as index;
    // indices found for earlier spots are dropped.
    m.Spot_Table.assign(n, {});
    m.Spot_In_Box.assign(n, false);
    m.Spot_Indices.assign(n, Vec3_I{});
    m.N_Spots = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& record = m.Angle_Records[i];
        const Vec3_SP z1 = {record[Z1], record[Z1 + 1], record[Z1 + 2]};
        m.Spot_Table[i] = {z1[0], z1[1], z1[2], 100.0f, 1.0f / std::sqrt(z1[0] * z1[0] + z1[1] * z1[1] + z1[2] * z1[2])};
        m.Spot_In_Box[i] = In_View_Box(z1);
    }
    // The turn comes after d and the box flag are set, so both belong to the vector before it; a
    // pure rotation leaves d valid.
    if (orientation && n > 0)
        for (auto& row : m.Spot_Table) {
            const Vec3_SP v = Matrix_Times_Vector_SP(*orientation, {row[0], row[1], row[2]});
            row[0] = v[0], row[1] = v[1], row[2] = v[2];
        }
}

}  // namespace bremtok::latview
