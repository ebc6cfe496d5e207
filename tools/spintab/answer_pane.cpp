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

}  // namespace bremtok::spintab
