// A peak type outside 2..4 shows as single peaks.
#include "plotter/plot/detection_dialogs.h"

#include "kit/kit.h"
#include "plotter/plot/peak_detection.h"
#include "resources/pendrake/picking_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

namespace {

// Moves the shared Detection() parameters into a dialog and back. Open_Detection_Dialog loads,
// fills and shows it; Take_Detection_Dialog must follow with the same dialog number, because it
// reads the exit state, copies the fields after OK and unloads. This table ties peak type t to
// entry t - 1 in both directions.
constexpr int Type_Buttons[] = {res::Detect_Single, res::Detect_Cu, res::Detect_Mo, res::Detect_Co};

}  // namespace

void Open_Detection_Dialog(int dialog)
{
    const Detection_Parameters& p = Detection();
    kit::Register_Dialogs(res::Detection_Dialogs);
    kit::WDialogLoad(dialog);
    if (dialog == res::Dialog_Peak_Detection) {
        kit::WDialogPutReal(res::Detect_Peak_Threshold, p.peak_threshold, "(F10.4)");
        kit::WDialogPutReal(res::Detect_Shoulder_Threshold, p.shoulder_threshold, "(F10.4)");
        // Type 3 picks Type_Buttons[2], Detect_Mo; the range test also keeps the index inside the
        // table.
        kit::WDialogPutRadioButton(p.peak_type >= 2 && p.peak_type <= 4 ? Type_Buttons[p.peak_type - 1] : res::Detect_Single);
    }
    kit::WDialogPutReal(res::Detect_Bkg_Threshold, p.bkg_threshold, "(F10.4)");
    kit::WDialogPutInteger(res::Detect_Iterations, p.iterations);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

bool Take_Detection_Dialog(int dialog)
{
    // Read before the fields are touched, so that it still tells how the dialog ended.
    const bool ok = kit::Exit_State() == kit::Common_OK;
    kit::WDialogSelect(dialog);
    Detection_Parameters& p = Detection();
    if (ok) {
        if (dialog == res::Dialog_Peak_Detection) {
            kit::WDialogGetReal(res::Detect_Peak_Threshold, p.peak_threshold);
            kit::WDialogGetReal(res::Detect_Shoulder_Threshold, p.shoulder_threshold);
            int selected = 0;
            kit::WDialogGetRadioButton(res::Detect_Single, selected);
            // The button number is turned back into a type from 1 to 4; with no match peak_type
            // keeps its value.
            for (int t = 1; t <= 4; ++t)
                if (selected == Type_Buttons[t - 1]) p.peak_type = t;
        }
        kit::WDialogGetReal(res::Detect_Bkg_Threshold, p.bkg_threshold);
        kit::WDialogGetInteger(res::Detect_Iterations, p.iterations);
    }
    kit::WDialogUnload(dialog);
    return ok;
}

}  // namespace bremtok::pendrake
