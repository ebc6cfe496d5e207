// What the 2D-detector mode shows of the numor on display (header, title, reflection or q-scan,
// the angles of the shown frame by scan type, frames, wavelength) and the orientation it makes
// current for reciprocal-space work: the numor's UB matrix or one typed in the UB dialog, and
// the detector geometry of the chosen instrument.
#pragma once

#include <string>
#include <string_view>

#include "halvane/base/vector3d.h"
#include "halvane/patterns/numor_records.h"

namespace bremtok::pendrake {

// Distance, pixel sizes, pixel counts and detector type of an instrument list entry's name.
struct Detector_Setup {
    float distance = 0, pixel_width = 0, pixel_height = 0;
    int pixels_x = 0, pixels_y = 0, type = 0;
};
Detector_Setup Detector_Setup_For(std::string_view name);

// The lines of the panel fields, as they are put (trimmed).
std::string Reflection_Line(const halvane::patterns::SXTAL_Numor_Type& numor);
std::string Angle_Line(const halvane::patterns::SXTAL_Numor_Type& numor, int frame);
// The matrix as three lines of (3F10.6), one a row, joined by the separator.
std::string UB_Text(const halvane::math3d::Mat3_SP& ub, std::string_view separator);
// Reads the rows of a dialog text into ub: a row that reads replaces its row. False when the
// third row does not read.
bool Read_UB_Text(std::string_view text, std::string_view separator, halvane::math3d::Mat3_SP& ub);

void Show_Numor_Info();
void Show_Frame_Angles();
void Read_UB_Matrix_Dialog();
// The shown numor's wavelength and UB (or the typed one) and the instrument's geometry.
void Set_Up_Orientation();
// (h, k, l) of the detector pixel (column, row from 1) of a frame of the shown numor, by the
// current orientation and geometry; false when the frame or the geometry cannot give one.
bool Pixel_HKL(int column, int row, int frame, halvane::math3d::Vec3_SP& hkl);

}  // namespace bremtok::pendrake
