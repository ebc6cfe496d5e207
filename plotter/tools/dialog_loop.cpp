/*
 * Loops over the kit's messages until one concerns the waiting dialog, repairing the plot at
 * exposes. Close requests and timer expiries are returned without comparing their window with
 * dialog; a close request also leaves the dialog selection unchanged.
 */
#include "plotter/tools/dialog_loop.h"

#include "plotter/plot/plot_export.h"

namespace bremtok::pendrake {

int Next_Dialog_Message(int dialog, kit::Message& message)
{
    for (;;) {
        int kind = 0;
        kit::WMessage(kind, message);
        if (kind == kit::Expose) {
            Restore_Plot_Bitmap();
            continue;
        }
        if (kind == kit::Close_Request) return kind;
        if (kind == kit::Timer_Expired || ((kind == kit::Push_Button || kind == kit::Field_Changed) && message.win == dialog)) {
            kit::WDialogSelect(dialog);
            return kind;
        }
    }
}

}  // namespace bremtok::pendrake
