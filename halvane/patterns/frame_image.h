// One frame of a single-crystal numor as an image of the current instrument's detector.
#pragma once

#include <optional>

#include "halvane/base/arrays.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

// Image(h, v) of frame f in orientation 1 to 4 (another orientation leaves it unchanged),
// multiplied by the detector efficiencies when asked. A frame, image or efficiency table that
// does not fit the detector leaves the image unchanged and sets the module's error.
void Get_Frame_Image(int frame, int orientation, const SXTAL_Numor_Type& numor, arrays::Array<float, 2>& image,
                     std::optional<bool> efficiency = std::nullopt);

}  // namespace halvane::patterns
