// Error pair of the molecule module, shared by the molecule records, conversions, connectivity
// and reference frames.
#pragma once

#include <string_view>

#include "halvane/base/error_pair.h"

namespace halvane::molecules {

// Only Clear_Molecule_Error (and the routines documented to call it) resets the pair: a
// conversion sets it on failure and leaves it as it was on success.
inline bool Err_Molecule = false;
inline Error_Message Err_Molecule_Mess;

inline void Clear_Molecule_Error() { Clear_Error(Err_Molecule, Err_Molecule_Mess); }
inline void Set_Molecule_Error(std::string_view text) { Set_Error(Err_Molecule, Err_Molecule_Mess, text); }

}  // namespace halvane::molecules
