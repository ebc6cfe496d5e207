// Where the symmetry calculators show their answer: the output field of the dialog that fills
// the main window, whose fixed font and unwrapped lines keep the columns in place.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

// The answer into field of dialog.
void Show_Answer(const Output_Text& out, int dialog, int field);

struct Calculator_Window {
    kit::Window_Options options;
    std::string system_tag;  // "WIND" or "UNIX"
};
// The kit initialised, the resources registered and the main window opened at (20, 125) with
// the dialog as its client area, loaded and selected.
Calculator_Window Open_Calculator_Window(std::string_view title, std::span<const kit::Dialog_Template> dialogs,
                                         std::span<const kit::Menu_Template> menus, int dialog);

}  // namespace bremtok::spintab
