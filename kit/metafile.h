// The kit's enhanced-metafile device: a display list replayed as the records of an EMF file
// (32-bit device units, y downwards, one unit a pixel of the picture), on either back end. Not
// for programs: they select it through kit.h (Hardcopy_Metafile).
#pragma once

#include <string>

#include "kit/model.h"

namespace kit::devices {

bool Write_Metafile(const model::Surface& picture, const std::string& path);

}  // namespace kit::devices
