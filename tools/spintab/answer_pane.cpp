// The answer field of the symmetry calculators.
#include "tools/spintab/answer_pane.h"

#include "kit/kit.h"

namespace bremtok::spintab {

// Opens the calculators' main window and later shows each answer in it, selecting the dialog
// before writing its field.
void Show_Answer(const Output_Text& out, int dialog, int field)
{
    kit::WDialogSelect(dialog);
    kit::WDialogPutString(field, Shown_Text(out));
}

Calculator_Window Open_Calculator_Window(std::string_view title, std::span<const kit::Dialog_Template> dialogs,
                                         std::span<const kit::Menu_Template> menus, int dialog)
{
    Calculator_Window w;
    // Initialisation comes before the other kit calls, and the dialogs are registered before
    // WindowOpen, whose options refer to one by its number.
    kit::WInitialise();
    w.system_tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    kit::Register_Dialogs(dialogs);
    kit::Register_Menus(menus);
    w.options.x = 20;
    w.options.y = 125;
    w.options.title = title;
    w.options.dialog = dialog;
    kit::WindowOpen(w.options);
    return w;
}

}  // namespace bremtok::spintab
