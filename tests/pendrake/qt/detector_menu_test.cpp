// The 2D-detector mode with the fixtures' J7 numor (tests/pendrake/fixtures/numors/J7, written
// by scripts/make_pendrake_numor_fixtures.sh) on real widgets, as a user reaches it: File/Pendrake
// 2D chosen from the main menu, then, while the mode's own loop waits for the user, J7 chosen in
// the panel's list, the numor's folder picked with "..." and Read pressed; the mode's loop ends
// when the script is spent, as its close box would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit_session.h"
#include "pendrake/detector_session.h"
#include "plotter/core/win_root.h"
#include "plotter/detector/detector_state.h"
#include "resources/pendrake/detector_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

TEST(Qt_Detector_Menu, TheJ7NumorOfTheFixturesIsReadFromFilePendrake2D)
{
    kit_tests::Start_Kit();
    Session session;
    kit::Register_Dialogs(res::Detector_Dialogs);
    const fs::path tree = kit_tests::Test_Directory("detector_menu");
    fs::create_directories(tree / "data" / "J7");
    const fs::path folder = tree / "picked";
    fs::create_directories(folder);
    fs::copy_file(fs::path(BREMTOK_FIXTURES) / "numors" / "J7" / "4711", folder / "4711");
    Use_Numor_Tree(tree);
    const fs::path here = fs::current_path();
    pd::Reset_Detector2D();

    // The user's acts once the mode's window and panel show, each once the field it needs is
    // enabled (the mode's loop has served the acts before it): J7 chosen, "..." answered by the
    // numors' folder, Read, then the mode's leaving box confirmed.
    struct Step {
        int field;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {res::Panel_Instrument, [] { kit::script::Choose_Option(res::Dialog_Numor_Panel, res::Panel_Instrument, 3); }},
        {res::Panel_Choose_Directory,
         [&] {
             kit::script::Answer(kit::Common_OK, folder.string());
             kit::script::Click(res::Dialog_Numor_Panel, res::Panel_Choose_Directory);
         }},
        {res::Panel_Read,
         [] {
             kit::script::Click(res::Dialog_Numor_Panel, res::Panel_Read);
             kit::script::Answer(kit::Common_OK);
         }},
    };
    // The timers die with the test; a box left without its answer is closed rather than waited on.
    QObject context;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    guard.start(20000);
    std::size_t done = 0;
    std::function<void(int)> next = [&](int tries) {
        if (done == steps.size()) return;
        bool ready = kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel);
        if (ready) {
            kit::WDialogSelect(res::Dialog_Numor_Panel);
            ready = kit::Field_State(steps[done].field) == kit::Field_Enabled;
        }
        if (!ready) {
            if (tries > 0) return QTimer::singleShot(10, &context, [&, tries] { next(tries - 1); });
            // Given up: the mode's close box, its leaving box confirmed.
            kit::script::Answer(kit::Common_OK);
            return kit::script::Close_Window(pd::Detector2D().ModeWindow);
        }
        steps[done++].act();
        QTimer::singleShot(0, &context, [&] { next(300); });
    };
    QTimer::singleShot(0, &context, [&] { next(300); });
    ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Pendrake_2D));
    fs::current_path(here);
    halvane::patterns::Set_Numor_Environment({});

    ASSERT_EQ(done, steps.size()) << "the step waiting for its field: " << done;
    EXPECT_EQ(pd::Detector2D().Instrument2D.trimmed(), "J7");
    Expect_The_Fixture_Numor_Read();
    // Only the mode's leaving box: no refusal on the way.
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{" Leaving 2D mode"});
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel));
}

}  // namespace
