// Pendrake's exports of the first profile shown: the free format of the refinement program
// (.dat, resampled onto an even grid) and the XY format (.xys, within an x window, minus a
// straight background).
#pragma once

namespace bremtok::pendrake {

// Command 40208.
void Export_Dat_File();
// Command 40209.
void Export_Xys_File();

}  // namespace bremtok::pendrake
