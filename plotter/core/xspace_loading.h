// Loading a newly read profile into the present x-space: accepted, converted (asking for a
// missing wavelength or dtt1/dtt2) or refused with its two-line message.
#pragma once

#include <string>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// Status 0 when the profile fits (message "noerror" when accepted unchanged, left as it was
// after a conversion), -1 with the reason; the message is cut or padded to its length.
void Set_Profile_XSpace(Diffraction_Pattern_Type& pattern, Profile_Info& info, int& status, std::string& message);

// The dialog that asks for a missing constant (124 the wavelength, 134 dtt1 and dtt2) in two
// halves, so that a user's steps can come between: loaded, filled and shown; then served until
// OK (the fields read back into the pattern, true) or Cancel (false), and unloaded.
void Open_Load_Constants_Dialog(int dialog, const Diffraction_Pattern_Type& pattern, const Profile_Info& info);
bool Serve_Load_Constants_Dialog(int dialog, Diffraction_Pattern_Type& pattern);

}  // namespace bremtok::pendrake
