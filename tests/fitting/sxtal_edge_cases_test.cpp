// The edge cases of the single-crystal geometry in one table: degenerate cells, reflections and
// vectors, angle reductions, detector centres and bounds, and numor frames outside the numor.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/fitting/diffractometer/psi_settings.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/patterns/numor_instrument.h"
#include "sxtal_fixture.h"

namespace {

using namespace halvane::sxtal;

// Edge 4 and right angles give a reciprocal edge of 0.25, which a float holds exactly, so the
// results can be checked against short numbers.
halvane::cells::Cell_Type Cubic_Cell()
{
    halvane::cells::Cell_Type c;
    halvane::cells::Set_Crystal_Cell({4, 4, 4}, {90, 90, 90}, c);
    return c;
}

// A filling that no correct result here equals. A call that must leave its matrix alone on failure
// is handed a copy, and the exact comparison afterwards shows even a partial write.
const Mat3_SP Untouched{{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};

// With the zone axis fixed at (0, 0, 1), the third index of h is itself the product uvw . h, so an
// h whose third index is not 0 must be refused. ok starts as true so that the refusal has to be
// written by the call.
void Off_Plane(const Vec3_SP& h, const std::string& message)
{
    halvane::cells::Zone_Basis_Type plane;
    plane.Zone_Axis = {0, 0, 1};
    Mat3_SP ub = Untouched;
    bool ok = true;
    std::string text;
    Get_UB_From_Reflection_Plane(1.5f, Cubic_Cell(), plane, h, 0.0f, ub, ok, text);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, message);
    EXPECT_EQ(ub, Untouched);
}

// The numor of the fixture has frames 1 to 3, so 0 and 4 are the nearest numbers outside on either
// side.
void Frame_Outside(int frame)
{
    // The geometry is not an argument of Get_Z1_From_Pixel, so it has to be set before that call.
    Set_Detector_Geometry(600.0f, 1.0f, 1.0f, 128, 96, 2);
    // Here failure must overwrite the output: z1 starts at 9 and has to come back as zeros, unlike
    // the matrices that must stay as they were.
    Vec3_SP z1{9, 9, 9};
    int status = 9;
    Get_Z1_From_Pixel(30, 70, frame, sxtal_fixture::Numor("omega"), z1, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(z1, (Vec3_SP{0, 0, 0}));
}

struct Edge_Case {
    std::string name;
    std::function<void()> check;
};

// A new row is run without further registration. The checks capture nothing and build their own
// inputs, and the name is what a failure report shows.
const std::vector<Edge_Case> Edge_Cases = {
    {"cubic UB 0.25: cells 4 and 0.25, inverse 4, axis angles 0 and 90, byte for byte",
     [] {
         const Mat3_SP ub{{{0.25f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0.25f}}};
         // Whole lines are compared, so blank lines, leading blanks and the trailing blank of some
         // headings count as much as the digits.
         const std::vector<std::string> expected = {
             "",
             " => Parameters deduced from the UB matrix ",
             " => Direct     cell dimensions:      4.00000     4.00000     4.00000      90.0000  90.0000  90.0000",
             " => Reciprocal cell dimensions:   0.25000000  0.25000000  0.25000000      90.0000  90.0000  90.0000",
             "",
             " =>  Inverse of UB-Matrix ",
             "",
             "             X(PH=0,CH=0)  Y(PH=90,CH=0)    Z(CHI=90)",
             "          H    4.00000000    0.00000000    0.00000000",
             "          K    0.00000000    4.00000000    0.00000000",
             "          L    0.00000000    0.00000000    4.00000000",
             "",
             "    With all diffractometer angles set to 0, the angles between the ",
             "    reciprocal (A*,B*,C*) and diffractometer (X,Y,Z) axes are ...",
             "    (A*-X  B*-X  C*-X)  (      0.0000     90.0000     90.0000)",
             "    (A*-Y  B*-Y  C*-Y)  (     90.0000      0.0000     90.0000)",
             "    (A*-Z  B*-Z  C*-Z)  (     90.0000     90.0000      0.0000)",
         };
         EXPECT_EQ(sxtal_fixture::Listing_Of(ub, "cubic"), expected);
     }},
    {"co-linear h1 = (1, 0, 0) and h2 = (2, 0, 0)",
     [] {
         Mat3_SP ub = Untouched;
         bool ok = true;
         std::string message;
         // The cross product of (1, 0, 0) and (2, 0, 0) is zero, so the pair fixes no plane to
         // orient the crystal by.
         Get_UB_From_Two_Reflections(1.5f, Cubic_Cell(), {1, 0, 0}, {2, 0, 0}, 10.0f, ub, ok, message);
         EXPECT_FALSE(ok);
         EXPECT_EQ(message, "The two provided reflections are co-linear, no UB-matrix can be calculated");
         EXPECT_EQ(ub, Untouched);
     }},
    {"uvw . h = 0.5 is not perpendicular",
     [] {
         // The product is 0 * 1 + 0 * 0 + 1 * 0.5 = 0.5, which a test on the value cut to an
         // integer would take for 0.
         Off_Plane({1, 0, 0.5f},
                   "The given reflection:    1.000   0.000   0.500 is not perpendicular to:    0.000   0.000   1.000");
     }},
    {"uvw . h = -0.5 is not perpendicular either",
     [] {
         // The negative product catches a test that compares without taking the absolute value.
         Off_Plane({1, 0, -0.5f},
                   "The given reflection:    1.000   0.000  -0.500 is not perpendicular to:    0.000   0.000   1.000");
     }},
    {"sin(theta) > 1: d kept, theta 0, status 2",
     [] {
         float d = 0, theta = 7;
         int status = 0;
         // d = 4 / 4 = 1, so sin(theta) = 3 / (2 * 1) = 1.5. The reflection exists but this
         // wavelength cannot reach it, hence d is still returned.
         Get_D_And_Theta_From_Cell(3.0f, {4, 0, 0}, {4, 4, 4, 90, 90, 90}, d, theta, status);
         EXPECT_EQ(status, 2);
         EXPECT_FLOAT_EQ(d, 1.0f);
         EXPECT_EQ(theta, 0.0f);
         Get_D_And_Theta_From_Z1(3.0f, {0, 0, 1}, d, theta, status);
         EXPECT_EQ(status, 2);
         EXPECT_EQ(d, 1.0f);
     }},
    {"flat cell and a vanishing z1",
     [] {
         float d = 9, theta = 9;
         int status = 0;
         // With all angles 0 each cosine is 1 and the volume term 1 - 3 + 2 vanishes, so there is
         // no reciprocal cell to take d from.
         Get_D_And_Theta_From_Cell(1.0f, {1, 0, 0}, {4, 4, 4, 0, 0, 0}, d, theta, status);
         EXPECT_EQ(status, -1);
         EXPECT_EQ(d, 0.0f);
         // The length 1e-5 is not exactly zero, yet it counts as vanishing: d is 0, not 1e5.
         Get_D_And_Theta_From_Z1(1.0f, {0, 0, 1e-5f}, d, theta, status);
         EXPECT_EQ(status, 1);
         EXPECT_EQ(d, 0.0f);
     }},
    {"parallel frame vectors: status -1, M unchanged, b zero",
     [] {
         Vec3_SP a{1, 2, 3}, b{2, 4, 6}, zero{0, 0, 0};
         Mat3_SP m = Untouched;
         int status = 9;
         // b is both input and output: it goes in as twice a and must come back zeroed, while m
         // keeps its old content.
         Build_Orthonormal_Frame(a, b, m, status);
         EXPECT_EQ(status, -1);
         EXPECT_EQ(m, Untouched);
         EXPECT_EQ(b, zero);
         Normalize_Vector(zero, status);
         EXPECT_EQ(status, -1);
     }},
    {"Reduce_Angle_180: 540 is 180", [] { EXPECT_EQ(Reduce_Angle_180(540.0f), 180.0f); }},
    {"Reduce_Angle_180: -540 is -180", [] { EXPECT_EQ(Reduce_Angle_180(-540.0f), -180.0f); }},
    {"Reduce_Angle_180: 190 is -170", [] { EXPECT_EQ(Reduce_Angle_180(190.0f), -170.0f); }},
    {"a scattering vector along the omega axis has no normal-beam setting",
     [] {
         float gamma = 9, omega = 9, nu = 9;
         int status = 9;
         // Turning about omega leaves this vector where it is. Its length is within reach, as
         // sin(theta) = 0.3 / 2 = 0.15, so only the direction causes the failure.
         Get_Normal_Beam_Angles_From_Z1(1.0f, {0, 0, 0.3f}, gamma, omega, nu, status);
         EXPECT_EQ(status, -1);
         EXPECT_EQ(gamma, 0.0f);
         EXPECT_EQ(omega, 0.0f);
         EXPECT_EQ(nu, 0.0f);
     }},
    {"a Laue vector with z(2) >= 0 cannot diffract",
     [] {
         float lambda = 9, gamma = 9, nu = 9;
         int status = 0;
         // The second component is exactly 0, the limit of the condition, so a test for z(2) > 0
         // alone would let it through.
         Get_Laue_Angles_From_Z({0.1f, 0.0f, 0.1f}, lambda, gamma, nu, status);
         EXPECT_EQ(status, 1);
         EXPECT_EQ(lambda, 0.0f);
     }},
    {"psi reference of v along (0, 0, 1) is M (0, 1, 0)",
     [] {
         // No two rows or columns are alike, so the expected (2, 5, 8) can only be the second
         // column, not the second row (4, 5, 6).
         const Mat3_SP m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
         Vec3_SP r{}, lab{};
         int status = 9;
         // The length 2 shows that only the direction of v selects this reference, and r is
         // expected as the plain column, not scaled to unit length.
         Get_Psi_Reference_Vectors({0, 0, 2}, m, r, lab, status);
         EXPECT_EQ(status, 0);
         EXPECT_EQ(r, (Vec3_SP{2, 5, 8}));
     }},
    {"frame 0 of a numor", [] { Frame_Outside(0); }},
    {"a frame beyond the numor", [] { Frame_Outside(4); }},
};

TEST(SxtalEdgeCases, EveryCaseOfTheTable)
{
    // The EXPECT checks do not stop the loop, so one run reports the failures of several cases,
    // each under its own name.
    for (const Edge_Case& c : Edge_Cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
