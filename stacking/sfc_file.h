// The scattering-factor file data.sfc: the atom types of the fundamental layers and their X-ray,
// neutron or electron data, and the listing of the labels the file knows.
//
// A data line: label (columns 1-4, matched without regard to case), nine X-ray coefficients
// a1 b1 a2 b2 a3 b3 a4 b4 c (9F11.6), the neutron scattering length (F11.6) and Z (I3). Lines
// whose label no type uses (headers among them) are passed over; the first line of a label wins.
#pragma once

#include <string>
#include <string_view>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// The unit the file is read on.
inline constexpr int SFC_UNIT = 4;

// The position just before the first blank of text (0 when it begins with one), or its trimmed
// length when it holds no blank.
int Word_Length(std::string_view text);

// The file in the suite directory: dir, "/" unless dir ends in one, and "data.sfc"; "data.sfc"
// alone when dir is empty.
std::string Scattering_Factor_Path(std::string_view dir);

// Sets m.sfc_path in the suite directory (BREMTOK, else the installed one, else the build tree).
void Set_Scattering_Factor_Path(Stacking_Model& m = Model());

// Opens m.sfc_path on SFC_UNIT for reading from its start; a missing or unreadable file is a
// message on standard output and false.
bool Open_Scattering_Factor_File(const Stacking_Model& m = Model());

// Numbers the atom types of the fundamental layers by first appearance (labels upper-cased) and
// reads their data for m.rad_type from SFC_UNIT, which it closes. False, after its message, for
// more than MAX_TA types, a defective file, an unreadable data line or a type not in the file
// (then the listing of legal labels follows).
bool READ_SFC_FILE(Stacking_Model& m = Model());

// Prints the labels of the file from the hydrogen line on, ten to a line; opens and closes
// SFC_UNIT itself.
void LIST_SFC_TYPES(const Stacking_Model& m = Model());

}  // namespace bremtok::stacking
