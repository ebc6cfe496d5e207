// Pixels of 2D detectors and of numor frames to detector angles and scattering vectors.
#include "halvane/fitting/diffractometer/detector_pixels.h"

#include <cmath>

#include "halvane/base/trig.h"
#include "halvane/fitting/diffractometer/diffractometer_angles.h"
#include "halvane/patterns/numor_instrument.h"

namespace halvane::sxtal {

namespace {

using mathgen::Atan2d_SP;
using mathgen::Cosd_SP;
using mathgen::Deg_To_Rad;
using mathgen::Rad_To_Deg;
using mathgen::Tand_SP;

// Converts detector pixels to the angles gamma and nu, in degrees, and back, and turns a pixel of
// a measured frame into a scattering vector. The conversions share Detector_Geometry, which must
// be set first; the time-of-flight conversion reads a geometry of its own. A mode of 0 or more
// goes from pixel to angles, a negative one the other way. Get_Z1_From_Pixel joins the steps:
// frame angles, pixel conversion, then the vector taken through z4 and z3 to z1.
float Centre_X() { return static_cast<float>(Detector_Geometry.Pixels_X - 1) / 2.0f; }
// The middle of pixels 0 to 255 is 127.5, between two pixels.
float Centre_Y() { return static_cast<float>(Detector_Geometry.Pixels_Y - 1) / 2.0f; }

float Degrees(float radians) { return static_cast<float>(static_cast<double>(radians) * Rad_To_Deg); }
float Radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * Deg_To_Rad); }

// The limits are strict, so pixels on the outermost rows and columns count as outside; a NaN fails
// the comparisons and is outside too.
bool Inside(float px, float py)
{
    const Detector_Geometry_Type& g = Detector_Geometry;
    return py > 0.0f && py < static_cast<float>(g.Pixels_Y - 1) && px > 0.0f && px < static_cast<float>(g.Pixels_X - 1);
}

// The cylinder curved in the vertical: gamma is the detector's on entry.
void Curved_Pixel_To_Angles(float px, float py, float& gamma, float& nu, float& x_offset, float& z_offset)
{
    const Detector_Geometry_Type& g = Detector_Geometry;
    x_offset = (Centre_X() - px) * g.Pixel_Width;
    z_offset = (Centre_Y() - py) * g.Pixel_Height;
    // The vertical offset is an arc length on the cylinder, so dividing by the radius gives
    // radians: 100 on a radius of 1000 is 0.1, hence y = 995.0 and z = 99.8 without offsets.
    const float t = z_offset / g.Distance;
    const float x = g.Offset_X + x_offset;
    const float y = g.Distance * std::cos(t) + g.Offset_Y;
    const float z = g.Distance * std::sin(t) + g.Offset_Z;
    // Added to the value passed in, so gamma must hold the detector's own angle before each call.
    gamma += Atan2d_SP(x, y);
    nu = Atan2d_SP(z, std::sqrt(x * x + y * y));
}

}  // namespace

void Set_Detector_Geometry(std::optional<float> distance, std::optional<float> pixel_width,
                           std::optional<float> pixel_height, std::optional<int> pixels_x, std::optional<int> pixels_y,
                           std::optional<int> detector_type)
{
    Detector_Geometry_Type& g = Detector_Geometry;
    // The arguments count only when all six are given; with any of them absent the whole geometry
    // comes from the current instrument.
    if (distance && pixel_width && pixel_height && pixels_x && pixels_y && detector_type) {
        g = Detector_Geometry_Type{0.0f,          0.0f,      *distance, 0.0f,          *pixel_width,
                                   *pixel_height, *pixels_x, *pixels_y, *detector_type};
        return;
    }
    const patterns::Instrument_Type& ins = patterns::Current_Instrument;
    g.Offset_X = ins.det_offset[0];
    g.Offset_Y = ins.det_offset[1];
    g.Offset_Z = ins.det_offset[2];
    g.Distance = ins.dist_sdetr;
    g.Pixel_Width = ins.cathode_gap;
    g.Pixel_Height = ins.anode_gap;
    g.Pixels_X = ins.horiz_pxel;
    g.Pixels_Y = ins.vert_pxel;
    g.Detector_Type = ins.ipsd;
}

void Pixel_Angle_Conversion(int mode, float gamma0, float& gamma, float& nu, float& x_offset, float& z_offset,
                            float& px, float& py, int& status)
{
    const Detector_Geometry_Type& g = Detector_Geometry;
    status = 0;
    const float xc = Centre_X(), yc = Centre_Y();
    if (mode >= 0) {
        const float x = g.Offset_X + (xc - px) * g.Pixel_Width;
        switch (g.Detector_Type) {
        case 1:
            // The helper adds to gamma, so it has to start from the detector's angle.
            gamma = gamma0;
            Curved_Pixel_To_Angles(px, py, gamma, nu, x_offset, z_offset);
            break;
        case 2: {
            x_offset = (xc - px) * g.Pixel_Width;
            const float y = g.Distance + g.Offset_Y;
            // Here z grows with py, while types 1 and 3 have it fall; the inverse branches below
            // repeat these signs and must change with them.
            z_offset = (py - yc) * g.Pixel_Height;
            const float z = g.Offset_Z + z_offset;
            gamma = gamma0 + Atan2d_SP(x, y);
            nu = Atan2d_SP(z, std::sqrt(x * x + y * y));
            break;
        }
        case 3: {
            x_offset = (xc - px) * g.Pixel_Width;
            const float r = g.Distance + g.Offset_Y;
            z_offset = (yc - py) * g.Pixel_Height;
            const float z = g.Offset_Z + z_offset;
            // On this cylinder x is an arc length about the vertical axis, so x / r is the angle
            // itself: 100 at 1000 is 0.1 radian, or 5.73 degrees. The horizontal distance stays r,
            // which is why nu needs no square root.
            gamma = gamma0 + Degrees(x / r);
            nu = Atan2d_SP(z, r);
            break;
        }
        default:
            break;
        }
        return;
    }
    const float d = gamma - gamma0, t = Tand_SP(d), n = Tand_SP(nu), r = g.Distance + g.Offset_Y;
    switch (g.Detector_Type) {
    case 1: {
        const float s = std::sqrt(1.0f + t * t);
        const float a = std::atan(n * s);
        // With k = n s, the point on the cylinder satisfies D sin(u) + Offset_Z = k (D cos(u) +
        // Offset_Y). Collecting the terms in u gives u = a + b, and b is zero without offsets. If
        // no point fits, asin returns NaN, which spreads to px and py and ends in status -1.
        const float b = std::asin((n * s * g.Offset_Y - g.Offset_Z) / (g.Distance * std::sqrt(1.0f + s * s * n * n)));
        z_offset = (a + b) * g.Distance;
        // Needs z_offset from the line above, because the depth y depends on the height along the
        // curve.
        x_offset = (g.Offset_Y + g.Distance * std::cos(z_offset / g.Distance)) * t - g.Offset_X;
        px = xc - x_offset / g.Pixel_Width;
        py = yc - z_offset / g.Pixel_Height;
        break;
    }
    case 2:
        x_offset = r * t - g.Offset_X;
        // r / cos(d) is the horizontal distance to the column, and tan(nu) times that is the
        // height.
        z_offset = r * n / Cosd_SP(d) - g.Offset_Z;
        px = xc - x_offset / g.Pixel_Width;
        py = yc + z_offset / g.Pixel_Height;
        break;
    case 3:
        x_offset = r * Radians(d) - g.Offset_X;
        z_offset = r * n - g.Offset_Z;
        px = xc - x_offset / g.Pixel_Width;
        py = yc - z_offset / g.Pixel_Height;
        break;
    default:
        break;
    }
    if (!Inside(px, py)) status = -1;
}

// Unlike Pixel_Angle_Conversion, this writes status only on failure, so the caller sets it
// beforehand. The inverse neither reads nor changes gamma: it looks for the pixel in the
// detector's central plane.
void Pixel_Angle_Conversion_Curved(int mode, float& gamma, float& nu, float& px, float& py, int& status)
{
    const Detector_Geometry_Type& g = Detector_Geometry;
    if (mode >= 0) {
        float x_offset, z_offset;
        Curved_Pixel_To_Angles(px, py, gamma, nu, x_offset, z_offset);
        return;
    }
    // The column where the horizontal position x is zero, so that gamma is the detector's own
    // angle.
    px = Centre_X() + g.Offset_X / g.Pixel_Width;
    if (!(px > 0.0f && px < static_cast<float>(g.Pixels_X - 1))) {
        status = -1;
        return;
    }
    // With x = 0, tan(nu) = z / y gives the angle along the curve as nu - t2; without offsets t2
    // is zero and the angle is nu.
    const float t2 = std::asin((g.Offset_Z * mathgen::Cosd_SP(nu) - g.Offset_Y * mathgen::Sind_SP(nu)) / g.Distance);
    py = Centre_Y() - g.Distance * (Radians(nu) - t2) / g.Pixel_Height;
    if (!(py > 0.0f && py < static_cast<float>(g.Pixels_Y - 1))) status = -1;
}

bool Frame_Angles(const patterns::SXTAL_Numor_Type& numor, int frame, float& phi, float& chi, float& omega, float& gamma)
{
    // The numor's fixed angles come first; a scan then overwrites just the angles it moves. They
    // are written even when the result is false.
    phi = numor.Angles[0], chi = numor.Angles[1], omega = numor.Angles[2], gamma = numor.Angles[3];
    const auto& table = numor.Frame_Values;
    const bool omega_scan = numor.Scan_Type == "omega", phi_scan = numor.Scan_Type == "phi";
    const bool q_scan = numor.Scan_Type == "q-scan";
    if (frame < 1 || frame > numor.N_Frames) return false;
    if (omega_scan || phi_scan || q_scan) {
        const int last_row = q_scan ? 7 : 4;
        // Checks the frame and rows 4 to last_row before reading: one scanned angle sits in row 4,
        // while a q-scan uses rows 4 to 7.
        if (!table.allocated() || frame < table.lower(2) || frame > table.upper(2) || table.lower(1) > 4 ||
            table.upper(1) < last_row)
            return false;
        if (omega_scan) omega = table(4, frame);
        if (phi_scan) phi = table(4, frame);
        if (q_scan) {
            gamma = table(4, frame);
            omega = table(5, frame);
            chi = table(6, frame);
            phi = table(7, frame);
        }
    }
    return true;
}

void Get_Z1_From_Pixel(int py, int px, int frame, const patterns::SXTAL_Numor_Type& numor, math3d::Vec3_SP& z1,
                       int& status)
{
    z1 = {};
    // Set to failure in advance, so that the early returns leave a zero vector and -1.
    status = -1;
    const int type = Detector_Geometry.Detector_Type;
    // Pixel_Angle_Conversion leaves its outputs unchanged for other types and still reports 0, so
    // they have to be stopped here.
    if (type < 1 || type > 3) return;
    float phi, chi, omega, gamma;
    if (!Frame_Angles(numor, frame, phi, chi, omega, gamma)) return;
    float g = 0.0f, nu = 0.0f, x_offset = 0.0f, z_offset = 0.0f;
    float fx = static_cast<float>(px), fy = static_cast<float>(py);
    int conversion = 0;
    Pixel_Angle_Conversion(0, gamma, g, nu, x_offset, z_offset, fx, fy, conversion);
    math3d::Vec3_SP z4, z3;
    Get_Z4_From_Gamma_Nu(patterns::Current_Wavelength, g, nu, z4);
    Get_Z3_From_Z4(z4, omega, z3);
    Get_Z1_From_Z3(z3, chi, phi, z1);
    status = 0;
}

void Tof_Pixel_Angle_Conversion(int mode, float gamma0, float& wavelength, float& nu, float& gamma, float& x_offset,
                                float& z_offset, float& px, float& channel, float& py, int& status)
{
    const Tof_Detector_Geometry_Type& g = Tof_Detector_Geometry;
    // Pixels are counted from the centre with a sign, and the halves are integer divisions: 255
    // pixels allow -127 to 127.
    const float hx = static_cast<float>(g.Tof_Pixels_X / 2), hy = static_cast<float>(g.Tof_Pixels_Y / 2);
    if (mode >= 0) {
        if (!(std::abs(px) <= hx && std::abs(py) <= hy)) {
            status = -1;
            return;
        }
        x_offset = px * g.Tof_Width / static_cast<float>(g.Tof_Pixels_X);
        z_offset = py * g.Tof_Height / static_cast<float>(g.Tof_Pixels_Y);
        const float x = g.Tof_Offset_X + x_offset, y = g.Tof_Distance + g.Tof_Offset_Y, z = g.Tof_Offset_Z + z_offset;
        gamma = gamma0 + Atan2d_SP(x, y);
        nu = Atan2d_SP(z, std::sqrt(x * x + y * y));
        // The time, from channel and zero shift, is divided by the whole flight path: the primary
        // path plus the distance to the pixel.
        wavelength = (g.Tof_Time_Zero + channel) * g.Tof_Time_Factor / (std::sqrt(x * x + y * y + z * z) + g.Tof_Primary_Path);
        return;
    }
    const float d = gamma - gamma0;
    // The tangent repeats every 180 degrees, so a direction behind the detector plane would
    // otherwise land on a pixel in front; NaN is refused too.
    if (!(std::abs(d) < 90.0f)) {
        status = -1;
        return;
    }
    const float r = g.Tof_Distance + g.Tof_Offset_Y, t = Tand_SP(d);
    const float x = r * t;
    x_offset = x - g.Tof_Offset_X;
    px = x_offset * static_cast<float>(g.Tof_Pixels_X) / g.Tof_Width;
    const float z = std::sqrt(1.0f + t * t) * r * Tand_SP(nu);
    z_offset = z - g.Tof_Offset_Z;
    py = z_offset * static_cast<float>(g.Tof_Pixels_Y) / g.Tof_Height;
    // On this failure px, py and the offsets are already written, but channel is not.
    if (!(std::abs(px) <= hx && std::abs(py) <= hy)) {
        status = -1;
        return;
    }
    channel = (std::sqrt(r * r + x * x + z * z) + g.Tof_Primary_Path) * wavelength / g.Tof_Time_Factor - g.Tof_Time_Zero;
}

}  // namespace halvane::sxtal
