// "Edit PIK-file" (40225) from the main window: the chosen job file in the program's own editor
// window or, with the internal editor off, the outside editor started on it as one argument;
// nothing when the chooser is cancelled.
#include <gtest/gtest.h>

#include <fstream>

#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/menu_30001.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

TEST(Pendrake_Pik_Editing, TheChosenJobFileInTheEditorOfThePreferences)
{
    Window_Session w("pik_editing");
    const std::string file = (w.Dir() / "job" / "run 1-0100-0200.pik").string();
    std::ofstream(file) << "PbSO4 fit\r\n! Ang_init   Ang_fin\r\n";
    for (const bool internal : {false, true}) {
        SCOPED_TRACE(internal);
        pd::Preferences().Internal_Editor = internal;
        const int before = pd::Editor_Window();
        kit::script::Answer(kit::Common_Cancel);
        ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Fit_Edit_Pik));
        EXPECT_EQ(pd::Editor_Window(), before);
        kit::script::Answer(kit::Common_OK, file);
        pd::Dispatch_Command(res::Cmd_Fit_Edit_Pik);
        if (internal) {
            EXPECT_NE(pd::Editor_Window(), before);
            EXPECT_EQ(kit::Edit_Text(pd::Editor_Window()), "PbSO4 fit\r\n! Ang_init   Ang_fin\r\n");
            EXPECT_TRUE(w.Starts().empty());
        } else {
            EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{w.Bin("gedit") + "|" + file});
        }
    }
    EXPECT_TRUE(kit::script::Boxes().empty());
}

}  // namespace
