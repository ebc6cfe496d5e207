// The single-crystal geometry module, third share: pixels of a 2D detector to detector angles
// (gamma horizontal, nu elevation) and back, the scattering vector of a pixel of a numor frame,
// and the flat time-of-flight detector. The detector geometries are module state shared by
// every caller of the process. Conventions as in ub_matrix.h.
#pragma once

#include <optional>

#include "halvane/base/math3d.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::sxtal {

// Pixels count from 0, the centre at ((Pixels_X - 1)/2, (Pixels_Y - 1)/2); x runs opposite to
// the horizontal laboratory axis.
struct Detector_Geometry_Type {
    float Offset_X = 0.0f;      // horizontal offset of the centre
    float Offset_Z = 0.0f;      // vertical offset
    float Distance = 0.0f;      // sample-detector distance
    float Offset_Y = 0.0f;      // along the beam: the effective distance is Distance + Offset_Y
    float Pixel_Width = 0.0f;
    float Pixel_Height = 0.0f;
    int Pixels_X = 0;           // across
    int Pixels_Y = 0;           // up
    int Detector_Type = 0;      // 1 curved about a horizontal axis, 2 flat, 3 curved about the vertical
};

// Pixel coordinates from -Pixels/2 to Pixels/2 (halves truncated). Callers fill it: no routine
// of the module does.
struct Tof_Detector_Geometry_Type {
    float Tof_Primary_Path = 0.0f;  // added to the secondary flight path
    float Tof_Distance = 0.0f;
    float Tof_Width = 0.0f;
    float Tof_Height = 0.0f;
    float Tof_Offset_X = 0.0f;
    float Tof_Offset_Y = 0.0f;
    float Tof_Offset_Z = 0.0f;
    float Tof_Time_Zero = 0.0f;
    float Tof_Time_Factor = 0.0f;   // time per flight path to wavelength
    int Tof_Pixels_X = 0;
    int Tof_Pixels_Y = 0;
};

inline Detector_Geometry_Type Detector_Geometry;
inline Tof_Detector_Geometry_Type Tof_Detector_Geometry;

// All six given: the geometry with zero offsets. Otherwise everything from the current
// instrument of the numor module (DET_OFF, DIST_DET, GAPS_DET height then width, DIM_XY pixel
// counts, the detector type).
void Set_Detector_Geometry(std::optional<float> distance = std::nullopt, std::optional<float> pixel_width = std::nullopt,
                           std::optional<float> pixel_height = std::nullopt, std::optional<int> pixels_x = std::nullopt,
                           std::optional<int> pixels_y = std::nullopt, std::optional<int> detector_type = std::nullopt);

// mode >= 0: pixel (px, py) to (gamma, nu) with the detector at gamma0, the offsets of the
// pixel from the centre on the detector returned. mode < 0: (gamma, nu) to the pixel, status -1
// unless strictly inside the detector (the pixel is written all the same). Another detector
// type converts nothing (mode < 0 tests the pixel as given).
void Pixel_Angle_Conversion(int mode, float gamma0, float& gamma, float& nu, float& x_offset, float& z_offset,
                            float& px, float& py, int& status);

// The type-1 conversion without the type test. mode >= 0: gamma comes in as the detector's and
// goes out as the pixel's; mode < 0: the reflection at the detector's own gamma, status -1 (only
// then written) outside the detector.
void Pixel_Angle_Conversion_Curved(int mode, float& gamma, float& nu, float& px, float& py, int& status);

// The angles of a frame: the numor's, with the scanned ones from its frame table (omega, phi, or
// gamma, omega, chi and phi of a q-scan); false for a frame outside the numor or its table.
bool Frame_Angles(const patterns::SXTAL_Numor_Type& numor, int frame, float& phi, float& chi, float& omega, float& gamma);

// z1 of the pixel (px across, py up) of a frame (counted from 1) of the numor, at the current
// wavelength: status 0, or -1 with z1 zero for a frame outside the numor or its frame table, or
// a detector type other than 1 to 3.
void Get_Z1_From_Pixel(int py, int px, int frame, const patterns::SXTAL_Numor_Type& numor, math3d::Vec3_SP& z1,
                       int& status);

// mode >= 0: pixel and time channel to (gamma, nu) and wavelength; mode < 0: the reverse, status
// -1 for an angle 90 or more from the detector's or a pixel outside it. Status is written only
// on failure.
void Tof_Pixel_Angle_Conversion(int mode, float gamma0, float& wavelength, float& nu, float& gamma, float& x_offset,
                                float& z_offset, float& px, float& channel, float& py, int& status);

}  // namespace halvane::sxtal
