// Numor files and the numor-retrieval command file.
#include "plotter/core/numor_files.h"

#include "plotter/core/pending_entries.h"

namespace bremtok::pendrake {

void Open_Instrument_Numors() { Refuse_Pending("Open_Instrument_Numors"); }
void Open_Numor_Files() { Refuse_Pending("Open_Numor_Files"); }
void View_Numor_Headers() { Refuse_Pending("View_Numor_Headers"); }

}  // namespace bremtok::pendrake
