// The detection parameter dialogs on the headless back end: the present values shown, read back
// after OK, kept after Cancel or a close; a peak type outside 2..4 shows as single peaks.
#include <gtest/gtest.h>

#include <string>

#include "pendrake_session.h"
#include "plotter/plot/detection_dialogs.h"
#include "plotter/plot/peak_detection.h"
#include "resources/pendrake/picking_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Each test queues the button that will end a dialog, opens the dialog, edits its fields while it
// is loaded, then calls Take_Detection_Dialog, which returns true for OK and false for Cancel and
// leaves the dialog unloaded. The button has to be queued before the take, and the edits made
// between open and take. The parameters behind pd::Detection() outlive a dialog, so tests assign
// defaults before relying on them.
void Answer_With(int dialog, int button)
{
    kit::script::Queue(kit::Push_Button, kit::Message{dialog, button});
}

TEST(Pendrake_Detection_Dialogs, PeakParametersShownAndReadBack)
{
    Session s;
    pd::Detection() = pd::Detection_Parameters{};
    pd::Detection().peak_type = 7;
    Answer_With(res::Dialog_Peak_Detection, kit::Common_OK);
    pd::Open_Detection_Dialog(res::Dialog_Peak_Detection);
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Peak_Detection));
    std::string shown;
    kit::WDialogGetString(res::Detect_Peak_Threshold, shown);
    // The default threshold of 1 fills a ten-character field with four decimals, hence the four
    // leading blanks.
    EXPECT_EQ(shown, "    1.0000");
    int selected = 0;
    // The group is named by its first button, and the call gives back the identifier of the
    // selected one.
    kit::WDialogGetRadioButton(res::Detect_Single, selected);
    EXPECT_EQ(selected, res::Detect_Single);
    kit::script::Type(res::Dialog_Peak_Detection, res::Detect_Peak_Threshold, "0.05");
    kit::script::Type(res::Dialog_Peak_Detection, res::Detect_Bkg_Threshold, "0.1");
    kit::script::Click(res::Dialog_Peak_Detection, res::Detect_Mo);
    kit::WDialogPutInteger(res::Detect_Iterations, 5);
    ASSERT_TRUE(pd::Take_Detection_Dialog(res::Dialog_Peak_Detection));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Peak_Detection));
    const pd::Detection_Parameters& p = pd::Detection();
    EXPECT_FLOAT_EQ(p.peak_threshold, 0.05f);
    // This field was not edited, so its default must survive being written to the dialog and read
    // back.
    EXPECT_FLOAT_EQ(p.shoulder_threshold, 2.0f);
    EXPECT_FLOAT_EQ(p.bkg_threshold, 0.1f);
    EXPECT_EQ(p.iterations, 5);
    // Choosing Detect_Mo stores 3, replacing the out-of-range 7.
    EXPECT_EQ(p.peak_type, 3);
}

TEST(Pendrake_Detection_Dialogs, CancelKeepsTheParameters)
{
    Session s;
    for (int dialog : {res::Dialog_Peak_Detection, res::Dialog_Background_Detection}) {
        pd::Detection() = pd::Detection_Parameters{};
        pd::Detection().peak_type = 4;
        Answer_With(dialog, kit::Common_Cancel);
        pd::Open_Detection_Dialog(dialog);
        if (dialog == res::Dialog_Peak_Detection) {
            int selected = 0;
            kit::WDialogGetRadioButton(res::Detect_Single, selected);
            EXPECT_EQ(selected, res::Detect_Co);
        }
        kit::script::Type(dialog, res::Detect_Bkg_Threshold, "0.3");
        EXPECT_FALSE(pd::Take_Detection_Dialog(dialog));
        EXPECT_FALSE(kit::Dialog_Is_Loaded(dialog));
        // The typed 0.3 is dropped and the default 0.05 stays; the streamed identifier tells which
        // dialog failed.
        EXPECT_FLOAT_EQ(pd::Detection().bkg_threshold, 0.05f) << dialog;
        EXPECT_EQ(pd::Detection().peak_type, 4);
    }
    // The background dialog takes its two parameters alone.
    Answer_With(res::Dialog_Background_Detection, kit::Common_OK);
    pd::Open_Detection_Dialog(res::Dialog_Background_Detection);
    kit::script::Type(res::Dialog_Background_Detection, res::Detect_Bkg_Threshold, "0.2");
    ASSERT_TRUE(pd::Take_Detection_Dialog(res::Dialog_Background_Detection));
    EXPECT_FLOAT_EQ(pd::Detection().bkg_threshold, 0.2f);
    // The loop's last pass left the defaults here, so 1.0 shows that OK changed only the
    // background values.
    EXPECT_FLOAT_EQ(pd::Detection().peak_threshold, 1.0f);
}

}  // namespace
