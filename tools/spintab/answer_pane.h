// Where the symmetry calculators show their answer: the dialog's output field, and the main
// window's read-only editor pane, whose fixed font and unwrapped lines keep the columns in place.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

// The answer into field of dialog and into the editor of pane; the main window is selected after.
void Show_Answer(const Output_Text& out, int dialog, int field, int pane);

struct Calculator_Window {
    kit::Window_Options options;
    std::string system_tag;  // "WIND" or "UNIX"
    int pane = 0;            // the main window's pane that shows the answer
};
// The kit initialised, the resources registered, the main window opened at (20, 125) with its
// answer pane, and the dialog loaded and selected.
Calculator_Window Open_Calculator_Window(std::string_view title, std::span<const kit::Dialog_Template> dialogs,
                                         std::span<const kit::Menu_Template> menus, int dialog);
// The loaded dialog shown beside the main window, its output field and that field's label hidden.
void Show_Calculator_Dialog(const Calculator_Window& w, int output_field, int output_label);

}  // namespace bremtok::spintab
