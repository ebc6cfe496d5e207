// The template dialog of a simple calculation: a new job of one pattern and one phase for X-rays,
// neutrons or time of flight, from the structure an import put into the job or from none, its
// instrument from default values or a resolution file.
#pragma once

#include "kit/kit.h"

namespace bremtok::editor {

// The dialog shown, in import mode with the job's structure in its pages; served to OK or
// Cancel. True after an OK.
void Show_Template_Dialog(bool import_mode);
bool Serve_Template_Dialog();
// One message of the dialog answered; true once its OK closed it.
bool Answer_Template_Dialog(int kind, const kit::Message& m);
bool Template_Dialog(bool import_mode);

// Phase 1's cell, group and atoms into the dialog's pages.
void Show_Imported_Structure();

}  // namespace bremtok::editor
