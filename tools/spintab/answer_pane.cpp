// The answer pane of the symmetry calculators.
#include "tools/spintab/answer_pane.h"

#include "kit/kit.h"

namespace bremtok::spintab {

void Show_Answer(const Output_Text& out, int dialog, int field, int pane)
{
    const std::string shown = Shown_Text(out);
    kit::WDialogSelect(dialog);
    kit::WDialogPutString(field, shown);
    kit::WindowSelect(pane);
    kit::WEditFile(" ", kit::Edit_In_Window | kit::Edit_Read_Only | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar,
                   kit::Edit_Fixed_Font);
    // The editor ends its lines itself.
    std::string lines;
    lines.reserve(shown.size());
    for (char c : shown)
        if (c != '\r') lines.push_back(c);
    kit::WEditPutTextPart(lines, 1);
    kit::WindowSelect(0);
}

Calculator_Window Open_Calculator_Window(std::string_view title, std::span<const kit::Dialog_Template> dialogs,
                                         std::span<const kit::Menu_Template> menus, int dialog)
{
    Calculator_Window w;
    kit::WInitialise();
    w.system_tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    kit::Register_Dialogs(dialogs);
    kit::Register_Menus(menus);
    w.options.x = 20;
    w.options.y = 125;
    w.options.title = title;
    kit::WindowOpen(w.options);
    const int kinds[] = {kit::Child_Editor};
    kit::WindowSplit(1, {}, kinds);
    w.pane = 1;
    kit::WDialogLoad(dialog);
    return w;
}

void Show_Calculator_Dialog(const Calculator_Window& w, int output_field, int output_label)
{
    // The answer shows in the main window's pane, where its columns keep their place.
    kit::WDialogFieldState(output_field, kit::Field_Hidden);
    kit::WDialogFieldState(output_label, kit::Field_Hidden);
    // Beside the main window, so that neither hides the other.
    kit::WDialogShow(w.options.x + w.options.width + 20, 20, 0, kit::Modeless);
}

}  // namespace bremtok::spintab
