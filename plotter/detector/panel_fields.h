// The numor panel's fields that act at once in the 2D-detector mode (instrument, view, read
// range, instrument file switch), the catalogue of numor files of the data directory with its
// proposed read range, and the sizing of the detector picture.
#pragma once

#include <string_view>

#include "kit/kit.h"

namespace bremtok::pendrake {

// An entry of the instrument list (1 to 8): its text, the name the numor reader and the data
// tree know, its detector in pixels and whether its geometry is known.
struct Instrument_Entry {
    std::string_view list_text;
    std::string_view name;
    int pixels_x = 0, pixels_y = 0;
    bool geometry = false;
};
inline constexpr Instrument_Entry Instrument_Entries[] = {
    {"*** Select Instrument ***", "", 0, 0, false},
    {"H6W", "H6W", 3200, 128, true},
    {"J7", "J7", 32, 32, true},
    {"J7alt", "J7", 128, 128, true},
    {"W37", "W37", 32, 32, true},
    {"V24", "V24", 640, 256, true},
    {"TOMBRAC", "TOMBRAC", 0, 0, false},
    {"2D_MATRIX", "2DMatrix", 0, 0, false},
};
// The list text of an entry; blank outside the list.
std::string_view Instrument_Entry_Name(int entry);

void Panel_Field_Changed(const kit::Message& message);
void Scan_Data_Directory(bool keep_range);
void Allocate_Detector_Image();

}  // namespace bremtok::pendrake
