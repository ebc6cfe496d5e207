// Numor files of the institute's two-axis diffractometers: a range of numors of one instrument
// (dialog 182, which also writes the numor-retrieval program's command file), chosen numor files
// with their instrument from the data tree, and their headers in a viewer. Compressed numors
// expand with gzip in a private directory, the originals untouched.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

void Open_Instrument_Numors();  // command 40211
void Open_Numor_Files();        // command 40212
void View_Numor_Headers();      // command 40210

}  // namespace bremtok::pendrake
