// The numor panel of the 2D-detector mode: the instrument file and the data directory, the
// search of a numor by number, year and cycle, the read of a range of numors with its progress,
// the steps through the loaded numors and the frames of the shown one, the views and the
// projection, the preferences and the UB dialog.
#pragma once

#include "kit/kit.h"

namespace bremtok::pendrake {

void Numor_Panel_Handler(const kit::Message& message);
void Allocate_Read_Numors();
// The numor's position in the loaded list (0: not loaded); when found, its frames become the
// frame range, shown from frame 1.
void Find_Loaded_Numor(int numor, int& index);
// The shown numor's first largest count (frames in order, pixels in order in a frame) into
// MaxPixel and MaxFrame.
void Find_Largest_Count();
void Enable_Numor_Fields(bool on);
void Fill_Year_List();

}  // namespace bremtok::pendrake
