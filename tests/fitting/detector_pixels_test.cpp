// Pixels of 2D detectors: round trips pixel -> angles -> pixel for the three detector types with
// offsets, the strict bounds, the instrument as source of the geometry, the scattering vector of
// a numor frame's pixel and the time-of-flight detector.
#include "halvane/fitting/diffractometer/detector_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"
#include "sxtal_fixture.h"

namespace {

using namespace halvane::sxtal;
namespace pt = halvane::patterns;

// The instrument of the tests: GAPS_DET height then width, DIM_XY counts third and fourth.
void Instrument(float distance, float height, float width, int nx, int ny, int type, std::array<float, 3> offsets)
{
    // A reference to the global instrument: the values stay in force after the call, until another
    // test sets them.
    pt::Instrument_Type& ins = pt::Current_Instrument;
    ins.dist_sdetr = distance;
    // The gaps hold the pixel size here: anode_gap becomes Pixel_Height and cathode_gap becomes
    // Pixel_Width.
    ins.anode_gap = height;
    ins.cathode_gap = width;
    ins.horiz_pxel = nx;
    ins.vert_pxel = ny;
    ins.ipsd = type;
    ins.det_offset = offsets;
}

TEST(DetectorPixels, GeometryFromAllSixArgumentsOrElseTheInstrument)
{
    // Every value differs from the arguments of the next call, so each field read back shows which
    // source it came from.
    Instrument(488.0f, 2.5f, 1.25f, 640, 256, 1, {3.0f, -7.0f, 11.0f});
    Set_Detector_Geometry(100.0f, 0.5f, 0.75f, 64, 32, 2);
    // Bound to the global geometry, so the same name also sees the result of the second call.
    const Detector_Geometry_Type& g = Detector_Geometry;
    EXPECT_EQ(g.Distance, 100.0f);
    EXPECT_EQ(g.Pixel_Width, 0.5f);
    EXPECT_EQ(g.Pixel_Height, 0.75f);
    EXPECT_EQ(g.Pixels_X, 64);
    EXPECT_EQ(g.Pixels_Y, 32);
    EXPECT_EQ(g.Detector_Type, 2);
    // Explicit arguments carry no offsets; those of the instrument (3, -7, 11) must not leak in.
    EXPECT_EQ(g.Offset_X, 0.0f);
    EXPECT_EQ(g.Offset_Y, 0.0f);
    EXPECT_EQ(g.Offset_Z, 0.0f);
    // Five of six: all from the instrument.
    Set_Detector_Geometry(100.0f, 0.5f, 0.75f, 64, 32, std::nullopt);
    // One missing argument discards the other five: the distance is 488, not the 100 that was
    // passed.
    EXPECT_EQ(g.Distance, 488.0f);
    EXPECT_EQ(g.Pixel_Height, 2.5f);
    EXPECT_EQ(g.Pixel_Width, 1.25f);
    EXPECT_EQ(g.Pixels_X, 640);
    EXPECT_EQ(g.Pixels_Y, 256);
    EXPECT_EQ(g.Detector_Type, 1);
    EXPECT_EQ(g.Offset_X, 3.0f);
    EXPECT_EQ(g.Offset_Y, -7.0f);
    EXPECT_EQ(g.Offset_Z, 11.0f);
}

TEST(DetectorPixels, PixelToAnglesToPixelForEveryTypeWithOffsets)
{
    for (int type = 1; type <= 3; ++type) {
        Instrument(500.0f, 0.8f, 1.2f, 300, 200, type, {4.5f, -12.0f, 6.0f});
        // Without arguments the geometry is copied from the instrument, so Instrument must run
        // first.
        Set_Detector_Geometry();
        int checked = 0;
        // The grid stays clear of the edges, which count as outside. It has 13 by 12 = 156 points,
        // enough for the check on the count below.
        for (float px = 3.5f; px < 297; px += 23.25f)
            for (float py = 2.0f; py < 198; py += 17.5f) {
                // The conversion takes the pixel by reference, so it works on copies and px and py
                // remain the expected values.
                float gamma = 0, nu = 0, xo = 0, zo = 0, x = px, y = py;
                int status = 9;
                // Mode 0 goes from pixel to angles and mode -1 from angles to pixel, with 35 as
                // the detector's own gamma in both.
                Pixel_Angle_Conversion(0, 35.0f, gamma, nu, xo, zo, x, y, status);
                EXPECT_EQ(status, 0);
                // xo is measured from the centre (300 - 1) / 2 = 149.5, positive towards low
                // columns and without the offset: column 3.5 gives 146 * 1.2 = 175.2.
                EXPECT_FLOAT_EQ(xo, (149.5f - px) * 1.2f);
                // Start values off the detector, so a conversion that left them alone would fail
                // the checks.
                float bx = -1, by = -1;
                Pixel_Angle_Conversion(-1, 35.0f, gamma, nu, xo, zo, bx, by, status);
                EXPECT_EQ(status, 0) << type << " " << px << " " << py;
                EXPECT_NEAR(bx, px, 2e-3) << "type " << type;
                EXPECT_NEAR(by, py, 2e-3) << "type " << type;
                ++checked;
            }
        EXPECT_GT(checked, 100);
    }
}

TEST(DetectorPixels, CentresEdgesAndTheCurvedHorizontalScale)
{
    float gamma = 0, nu = 0, xo = 0, zo = 0;
    int status = 9;
    // Flat, zero offsets: the centre is the detector's direction, and back.
    Set_Detector_Geometry(50.0f, 1.0f, 1.0f, 101, 101, 2);
    // 101 pixels are numbered 0 to 100, which puts the centre at 50.
    float px = 50, py = 50;
    Pixel_Angle_Conversion(0, 20.0f, gamma, nu, xo, zo, px, py, status);
    EXPECT_EQ(gamma, 20.0f);
    EXPECT_EQ(nu, 0.0f);
    px = py = -1;
    Pixel_Angle_Conversion(-1, 20.0f, gamma, nu, xo, zo, px, py, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(px, 50.0f);
    EXPECT_EQ(py, 50.0f);
    // 45 degrees up and down land on the last and the first row: outside (strict bounds).
    for (const float elevation : {45.0f, -45.0f}) {
        nu = elevation;
        Pixel_Angle_Conversion(-1, 20.0f, gamma, nu, xo, zo, px, py, status);
        // 50 * tan(45 degrees) = 50 pixels of size 1 away from the centre at 50, so row 100 or row
        // 0.
        EXPECT_EQ(py, elevation > 0 ? 100.0f : 0.0f);
        EXPECT_EQ(status, -1);
    }
    // Another type converts nothing and tests the pixel as given.
    Set_Detector_Geometry(50.0f, 1.0f, 1.0f, 101, 101, 7);
    struct Edge {
        float px, py;
        int status;
    };
    // The bounds are 0 < pixel < 100: every case with a coordinate on 0 or 100 fails, while (0.5,
    // 99.5) passes.
    for (const Edge e : {Edge{0, 50, -1}, Edge{100, 50, -1}, Edge{50, 0, -1}, Edge{50, 100, -1}, Edge{0.5f, 99.5f, 0}}) {
        px = e.px;
        py = e.py;
        Pixel_Angle_Conversion(-1, 20.0f, gamma, nu, xo, zo, px, py, status);
        EXPECT_EQ(status, e.status) << e.px << " " << e.py;
        EXPECT_EQ(px, e.px);
    }
    // Curved about the vertical, zero offsets: 100 pixels of 1 at 1000 are 0.1 radian.
    Set_Detector_Geometry(1000.0f, 1.0f, 1.0f, 401, 101, 3);
    px = 200 - 100;
    py = 50;
    Pixel_Angle_Conversion(0, 10.0f, gamma, nu, xo, zo, px, py, status);
    // The arc of 100 over the radius 1000 is 0.1 radian = 5.72958 degrees. It adds to gamma
    // because the pixel is on the low-column side.
    EXPECT_NEAR(gamma, 10.0f + 5.72958f, 1e-4);
    EXPECT_EQ(nu, 0.0f);
}

TEST(DetectorPixels, CurvedConversionWithoutTypeTest)
{
    Instrument(400.0f, 0.9f, 1.1f, 256, 300, 1, {2.5f, -6.0f, 8.0f});
    Set_Detector_Geometry();
    for (const float nu : {-15.0f, -5.0f, 0.0f, 12.0f, 18.0f}) {
        float gamma = 50.0f, n = nu, px = 0, py = 0;
        int status = 9;
        Pixel_Angle_Conversion_Curved(-1, gamma, n, px, py, status);
        EXPECT_EQ(status, 9);  // not written on success
        // The column does not depend on nu: the centre (256 - 1) / 2 = 127.5 plus the offset in
        // pixels, 2.5 / 1.1 = 2.27.
        EXPECT_FLOAT_EQ(px, 127.5f + 2.5f / 1.1f);
        // Forward from the pixel found: the detector's gamma and the elevation come back.
        float g = 50.0f, back = 0;
        // g is input and output: it enters as the detector's gamma and leaves as the pixel's. Both
        // are 50 here, since the pixel was found for the detector's own direction.
        Pixel_Angle_Conversion_Curved(0, g, back, px, py, status);
        EXPECT_NEAR(g, 50.0f, 1e-4);
        EXPECT_NEAR(back, nu, 2e-4);
        // The same as the type-1 conversion.
        float g1 = 0, n1 = 0, xo = 0, zo = 0;
        Pixel_Angle_Conversion(0, 50.0f, g1, n1, xo, zo, px, py, status);
        // Exact equality: both functions must go through the same arithmetic for type 1.
        EXPECT_EQ(g1, g);
        EXPECT_EQ(n1, back);
    }
    float gamma = 0, nu = 80.0f, px = 0, py = 0;
    int status = 9;
    // 80 degrees at distance 400 is an arc of about 559, far beyond the half height 150 * 0.9 =
    // 135. Failure does write the status.
    Pixel_Angle_Conversion_Curved(-1, gamma, nu, px, py, status);
    EXPECT_EQ(status, -1);
}

using sxtal_fixture::Numor;

double Rad(double d) { return d * std::numbers::pi / 180; }

TEST(DetectorPixels, PixelOfANumorFrameDiffracts)
{
    Instrument(600.0f, 1.0f, 1.0f, 128, 96, 2, {1.0f, 2.0f, -3.0f});
    Set_Detector_Geometry();
    // Get_Z1_From_Pixel has no wavelength argument, so the global must be set before it is called.
    pt::Current_Wavelength = 1.3f;
    // The angles expected for frame 2. Against the counts row, the omega scan differs in omega
    // alone (24 for 25), the phi scan in phi alone (24 for 15) and the q-scan in all four.
    struct Scan {
        std::string type;
        float gamma, omega, chi, phi;  // frame 2
    };
    for (const Scan& s : {Scan{"omega", 60, 24, 40, 15}, Scan{"phi", 60, 25, 40, 24}, Scan{"q-scan", 24, 25, 26, 27},
                          Scan{"counts", 60, 25, 40, 15}}) {
        const pt::SXTAL_Numor_Type n = Numor(s.type);
        Vec3_SP z1{};
        int status = 9;
        // The row comes before the column: 30 and 70 here are py = 30 and px = 70 in the
        // conversion below.
        Get_Z1_From_Pixel(30, 70, 2, n, z1, status);
        EXPECT_EQ(status, 0) << s.type;
        float gamma = 0, nu = 0, xo = 0, zo = 0, px = 70, py = 30;
        int st = 0;
        Pixel_Angle_Conversion(0, s.gamma, gamma, nu, xo, zo, px, py, st);
        Vec3_SP lab{};
        // Turning z1 back with the frame's angles must give the vector worked out from the pixel's
        // direction alone, so a wrong frame angle shows up as a mismatch.
        Get_Z4_From_Z1(z1, s.omega, s.chi, s.phi, lab);
        const double l = 1.3;
        const double expected[3] = {std::sin(Rad(gamma)) * std::cos(Rad(nu)) / l,
                                    (std::cos(Rad(gamma)) * std::cos(Rad(nu)) - 1) / l, std::sin(Rad(nu)) / l};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(lab[i], expected[i], 2e-6) << s.type;
    }
}

TEST(DetectorPixels, FramesOutsideTheNumorOrItsTableGiveNoVector)
{
    Set_Detector_Geometry(600.0f, 1.0f, 1.0f, 128, 96, 2);
    struct Case {
        std::string scan;
        int rows, frame, type;
    };
    // A negative frame, two angle tables too short for the scan and frame, and a detector type the
    // conversion does not know.
    for (const Case& c : {Case{"omega", 7, -1, 2}, Case{"q-scan", 5, 1, 2}, Case{"omega", 3, 1, 2}, Case{"omega", 7, 1, 4}}) {
        Set_Detector_Geometry(600.0f, 1.0f, 1.0f, 128, 96, c.type);
        const pt::SXTAL_Numor_Type n = Numor(c.scan, c.rows);
        // Nines show that a failing call clears the vector and does not merely leave it.
        Vec3_SP z1{9, 9, 9};
        int status = 9;
        Get_Z1_From_Pixel(30, 70, c.frame, n, z1, status);
        EXPECT_EQ(status, -1) << c.scan << " rows " << c.rows << " frame " << c.frame << " type " << c.type;
        EXPECT_EQ(z1, (Vec3_SP{0, 0, 0}));
    }
}

TEST(DetectorPixels, TimeOfFlightPixelAndChannelRoundTrip)
{
    // Filled in member order; the last two values are the pixel counts, 64 and 48. Pixels are
    // counted from the middle here, so the columns run from about -32 to 32.
    Tof_Detector_Geometry = {1500.0f, 800.0f, 400.0f, 300.0f, 5.0f, -10.0f, 3.0f, 12.0f, 0.00395f, 64, 48};
    int checked = 0;
    for (float px = -31; px <= 31; px += 7.5f)
        for (float py = -23; py <= 23; py += 6.5f) {
            float wave = 0, nu = 0, gamma = 0, xo = 0, zo = 0, x = px, y = py, channel = 2000.0f;
            int status = 9;
            // The order differs from the other conversion: nu comes before gamma, and the channel
            // stands between x and y. Swapped floats would still compile.
            Tof_Pixel_Angle_Conversion(0, 90.0f, wave, nu, gamma, xo, zo, x, channel, y, status);
            EXPECT_EQ(status, 9);
            float bx = 0, by = 0, bc = 0;
            Tof_Pixel_Angle_Conversion(-1, 90.0f, wave, nu, gamma, xo, zo, bx, bc, by, status);
            // Success leaves the status as it was, so a caller has to set it beforehand.
            EXPECT_EQ(status, 9);
            EXPECT_NEAR(bx, px, 2e-3);
            EXPECT_NEAR(by, py, 2e-3);
            EXPECT_NEAR(bc, 2000.0f, 0.05f);
            ++checked;
        }
    EXPECT_GT(checked, 50);
    float wave = 1, nu = 0, gamma = 180.0f, xo = 0, zo = 0, x = 0, y = 0, channel = 0;
    int status = 0;
    Tof_Pixel_Angle_Conversion(-1, 90.0f, wave, nu, gamma, xo, zo, x, channel, y, status);
    EXPECT_EQ(status, -1);
    // Beyond half of the 64 columns. The status is put back to 0 next, so that the -1 must come
    // from this second call.
    x = 33;
    status = 0;
    Tof_Pixel_Angle_Conversion(0, 90.0f, wave, nu, gamma, xo, zo, x, channel, y, status);
    EXPECT_EQ(status, -1);
}

}  // namespace
