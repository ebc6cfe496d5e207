// Latview's scattering vectors from diffractometer angles: the geometries' edge cases, the
// four-circle and normal-beam geometries 1-4 against numpy and against the Bragg angle, the spot
// table with its tag, d-spacing and box flags, an orientation, and no records giving no spots.
#include <gtest/gtest.h>

#include <cmath>

#include "common/capture.h"
#include "latview_reference.h"
#include "recipview/angle_spots.h"
#include "recipview/latview_state.h"

namespace {

namespace lv = bremtok::latview;
using Record = std::array<float, 10>;

// The length of a scattering vector is 1/d = 2 sin(theta) / lambda whichever way it points, so one
// number checks a geometry without fixing its axes.
float Length(const halvane::math3d::Vec3_SP& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(LatviewAngleSpots, EdgeCasesOfTheGeometries)
{
    struct Case {
        const char* what;
        int code;
        Record r;  // gamma, nu, omega, chi, phi, x, y
        float length;
    };
    const float lambda = 1.5f, distance = 80.0f;
    // Entries not given are zero. With omega 30 the expected length is 2 sin(30) / 1.5 = 1 / 1.5 =
    // 0.667, and gamma 60 gives the same, as theta is half of gamma.
    const Case cases[] = {
        {"bisecting at zero", 0, {}, 0.0f},
        {"bisecting, omega 30", 0, {0, 0, 30, 0, 0, 0, 0}, 1.0f / lambda},
        {"four-circle area detector, gamma 0 at the centre", 2, {0, 0, 25, 40, 70, 0, 0}, 0.0f},
        {"electron diffraction: zero angles and pixels", 5, {}, 0.0f},
        {"normal-beam area detector, gamma 60", 4, {60, 0, 0, 0, 0, 0, 0}, 2.0f * std::sin(30.0f * 3.14159265f / 180) / lambda},
    };
    for (const Case& c : cases) {
        // Starts from nines so that an expected length of zero must have been written by the call
        // and cannot be a leftover.
        halvane::math3d::Vec3_SP z1 = {9, 9, 9};
        ASSERT_TRUE(lv::Scattering_Vector(c.code, c.r, lambda, distance, z1)) << c.what;
        EXPECT_NEAR(Length(z1), c.length, 1e-5) << c.what;
    }
    halvane::math3d::Vec3_SP kept = {1, 2, 3};
    EXPECT_FALSE(lv::Scattering_Vector(7, {}, lambda, distance, kept));
    EXPECT_EQ(kept[2], 3.0f) << "a code without a formula leaves z1";
}

TEST(LatviewAngleSpots, GeometriesOneToFourAgainstNumpyAndTheBraggAngle)
{
    const latview_test::Reference_Entry g = latview_test::Reference("geometry", 12);
    const float lambda = static_cast<float>(g.values.at(1)), distance = static_cast<float>(g.values.at(2));
    ASSERT_EQ(g.rows.size(), 12u);
    for (const auto& row : g.rows) {
        // A reference row holds the geometry code, then seven record entries from gamma to y, then
        // the three components of the vector from column 8 on.
        const int code = static_cast<int>(row[0]);
        Record r{};
        for (std::size_t i = 0; i < 7; ++i) r[i] = static_cast<float>(row[i + 1]);
        halvane::math3d::Vec3_SP z1{};
        ASSERT_TRUE(lv::Scattering_Vector(code, r, lambda, distance, z1));
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(z1[i], row[8 + i], 2e-5) << "geometry " << code << " component " << i;
        const float d2 = 3.14159265f / 180.0f;
        // The sine is taken as an absolute value because gamma may be negative while a length may
        // not. With gamma 60 the length is 2 sin(30) / lambda = 1 / lambda.
        if (code == 1) { EXPECT_NEAR(Length(z1), 2.0f * std::fabs(std::sin(r[0] * d2 / 2)) / lambda, 1e-5) << "2theta = gamma"; }
        if (code == 3) {
            const float two_theta = std::acos(std::cos(r[0] * d2) * std::cos(r[1] * d2));
            EXPECT_NEAR(Length(z1), 2.0f * std::sin(two_theta / 2) / lambda, 1e-5) << "cos 2theta = cos gamma cos nu";
        }
    }
}

TEST(LatviewAngleSpots, SpotTableOfTheRecords)
{
    latview_test::Reset_Program();
    bremtok_test::Console_Capture console;
    lv::Visualiser_Model& m = lv::Model();
    m.Geometry_Code = 0;
    m.Wavelength = 1.0f;
    // The lower corner, then the upper one. At wavelength 1 the record with omega 30 has length 1
    // and falls outside, while omega 10 gives 2 sin(10) = 0.35 and stays inside.
    m.View_Box = {-0.6f, -0.6f, -0.6f, 0.6f, 0.6f, 0.6f};
    lv::Angles_To_Spots();
    EXPECT_EQ(m.N_Spots, 0) << "no angle file, no records";
    EXPECT_TRUE(m.Spot_Table.empty());

    m.Angle_Records = {Record{0, 0, 0, 0, 0, 0, 0}, Record{0, 0, 30, 0, 0, 0, 0}, Record{0, 0, 10, 20, 30, 0, 0}};
    m.Model_Reflections = {};
    lv::Angles_To_Spots();
    ASSERT_EQ(m.N_Spots, 3);
    EXPECT_TRUE(std::isinf(m.Spot_Table[0][4])) << "no length: an infinite d-spacing";
    EXPECT_TRUE(m.Spot_In_Box[0]);
    EXPECT_FALSE(m.Spot_In_Box[1]) << "1/lambda = 1 lies beyond the box";
    EXPECT_NEAR(m.Spot_Table[1][4], 1.0f, 1e-6);
    for (const auto& s : m.Spot_Table) EXPECT_EQ(s[3], 100.0f);
    EXPECT_TRUE(m.Model_Reflections.Ref.empty()) << "the reflections keep their own count";
    // Slots 7 to 9 of a record, after the seven measured values, receive the computed vector.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m.Angle_Records[2][7 + i], m.Spot_Table[2][i]) << "the record keeps its vector";

    // A quarter turn about z that takes (x, y, z) to (-y, x, z).
    const halvane::math3d::Mat3_SP turn = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // A copy, not a reference, because the next call fills the table again.
    const auto before = m.Spot_Table[2];
    lv::Angles_To_Spots(&turn);
    EXPECT_NEAR(m.Spot_Table[2][0], -before[1], 1e-6);
    EXPECT_NEAR(m.Spot_Table[2][1], before[0], 1e-6);
    // The box is a cube about the origin and the turn only exchanges x and y up to sign, so a spot
    // outside it stays outside.
    EXPECT_FALSE(m.Spot_In_Box[1]);

    // A wavelength of zero gives no vector: the records are set to zero and said so.
    m.Wavelength = 0.0f;
    lv::Angles_To_Spots();
    EXPECT_EQ(m.Spot_Table[1][0], 0.0f);
    EXPECT_NE(console.text().find(" angle records give no scattering vector: set to zero"), std::string::npos);
}

}  // namespace
