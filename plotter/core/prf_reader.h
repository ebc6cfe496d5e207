// The profile-file reader of the plotting program: PKL files of the peak fitting, the classic,
// one-column, pair-distribution and general column layouts of the suite's profile files, each
// into a pattern record and its Profile_Info.
#pragma once

#include <string>
#include <string_view>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// Resets both records, then reads the file by the layout its line 2 names (".pkl" forces PKL).
// failed is true when no profile was read; the message (cut or padded to its length) is then set,
// and left as passed on success. A missing file gives a message beginning "ERROR 00". With
// locate, a layout's refusal begins with the file and the line where its reading stopped (a box's
// text); without, it is the layout's words alone. A file read whole whose last line has no line
// end sets warning (when given) to the layer's warning naming that line.
void Read_Prf_File(std::string_view file_name, Diffraction_Pattern_Type& pattern, Profile_Info& info, bool& failed,
                   std::string& message, bool locate = false, std::string* warning = nullptr);

// The shift a reader subtracts from a position in degrees: zero alone, or
// zero + c_cos cos(x/2) + c_sin sin(x/2), in single precision.
float Prf_Position_Shift(float x, float zero, float c_cos, float c_sin, bool zero_only);

}  // namespace bremtok::pendrake
