// Pullscan's binary outputs (grids and images): the bytes written beside the file and renamed
// over it, so that a failed run leaves no half-written file.
#pragma once

#include <string_view>

#include "halvane/base/binary_record.h"

namespace bremtok::pullscan {

// False when the file could not be opened or written whole.
bool Write_Binary_File(std::string_view name, const halvane::io::Binary_Writer& bytes);

}  // namespace bremtok::pullscan
