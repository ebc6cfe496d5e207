// The Quick View window over a directory of refinement profile files (PbSO4 X-ray, a neutron
// pattern, two PKL files and a broken file): the order and count of the files kept, the
// "Attention" list, browsing with its buttons, a file gone since the scan, the picture's ticks
// and MONO markers, the zoom, and sending the file on show to the main plot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "halvane/base/format.h"
#include "kit/model.h"
#include "kit/script.h"
#include "plot_session.h"
#include "plotter/core/main_program.h"
#include "plotter/plot/quick_view.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/quick_view_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;
using kit::model::Draw_Op;

// A menu choice as the window's handler receives it, with the command's id in value1.
kit::Message Command(int command)
{
    kit::Message m;
    m.value1 = command;
    return m;
}

// Opens the Quick View window over a directory of its own holding five readable files and a broken
// one. The tests hand messages straight to the window's handler, without the program's message
// loop.
class Quick_View : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::Register_Dialogs(res::Quick_View_Dialogs);
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        // The process id keeps test programs running at the same time out of each other's
        // directory. Whatever an earlier run left under the same name is removed first.
        dir = fs::path(tmp ? tmp : "/tmp") / ("quick_view_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path prf = fs::path(BREMTOK_FIXTURES) / "prf";
        for (const char* f : {"pbso4_prf3.prf", "pbso4_prf1.prf", "mn_cone_prf3.prf"}) fs::copy_file(prf / f, dir / f);
        // The same PKL file under two names, since only the names, their order and their number
        // matter here.
        fs::copy_file(prf / "peaks.pkl", dir / "a_peaks.pkl");
        fs::copy_file(prf / "peaks.pkl", dir / "b_peaks.pkl");
        std::ofstream(dir / "broken.prf") << "not a profile\n";
        // The state is program-wide and outlives a test, so it is renewed before the command opens
        // the window and fills in its handle and flags. Doing it afterwards would lose them.
        pd::Quick_View() = pd::Quick_View_State{};
        pd::Quick_View_Command();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The chooser's answer is queued before the command, because the chooser is raised and
    // answered while the handler runs.
    void Scan()
    {
        kit::script::Answer(kit::Common_OK, dir.string());
        pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Directory));
    }
    // As a member, the session exists before SetUp opens the window and is destroyed only after
    // TearDown.
    Plot_Session ps;
    fs::path dir;
};

TEST_F(Quick_View, AScanKeepsTheReadableFilesPrfFirstAndListsTheOthers)
{
    pd::Quick_View_State& q = pd::Quick_View();
    ASSERT_TRUE(q.qv_open);
    ASSERT_NE(q.qv_window, 0);
    // Before a scan there is nothing to step to.
    EXPECT_FALSE(q.buttons[res::Cmd_QV_Next]);
    Scan();
    ASSERT_EQ(q.qv_count, 5);
    // By name within each kind, with the PRF files first. In one plain alphabetical list
    // a_peaks.pkl would lead, so this order shows that the kinds are kept apart.
    const char* order[] = {"mn_cone_prf3.prf", "pbso4_prf1.prf", "pbso4_prf3.prf", "a_peaks.pkl", "b_peaks.pkl"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(q.qv_names[static_cast<std::size_t>(k)].trimmed(), order[k]);
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unknown format files:\rbroken.prf");
    EXPECT_EQ(kit::script::Boxes()[0].title, "Attention");
    // The position counts from 1, as does qv_current, while qv_names and qv_info are read from 0.
    // The first file therefore reads 001 of 005.
    EXPECT_EQ(q.status[1], "( 001 / 005 )");
    EXPECT_EQ(q.qv_current, 1);
    EXPECT_FALSE(q.buttons[res::Cmd_QV_Previous]);
    EXPECT_TRUE(q.buttons[res::Cmd_QV_Next]);
    EXPECT_TRUE(q.buttons[res::Cmd_QV_To_Main]);
    // The information line: exactly 40 characters of the temperature in K and in C.
    const std::string info(q.qv_info[0].str());
    // The width adds up as 16 for the leading text, 8 for the first number, 6 for the middle text,
    // 8 for the second number and 2 for the final one, 40 in all. A change to any of these texts
    // moves the total.
    EXPECT_EQ(info.size(), 40u);
    EXPECT_EQ(info, halvane::io::Format("(a,f8.2,a,f8.2,a)", {"   Temperature: ", q.qv_pattern.T_Sample, " K -- ",
                                                                q.qv_pattern.T_Sample - 273.16f, " C"}));
    EXPECT_NE(q.status[0].find("mn_cone_prf3.prf"), std::string::npos);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Progress));

    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Next));
    EXPECT_EQ(q.status[1], "( 002 / 005 )");
    EXPECT_TRUE(q.buttons[res::Cmd_QV_Previous]);
    // Three more steps go from file 2 to file 5, the last, where Next must go off.
    for (int k = 0; k < 3; ++k) pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Next));
    EXPECT_EQ(q.status[1], "( 005 / 005 )");
    EXPECT_FALSE(q.buttons[res::Cmd_QV_Next]);

    // A file removed since the scan: the reader's message, the file on show kept.
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Previous));
    // Previous has gone from file 5 to file 4, a_peaks.pkl. The file deleted here is number 3, so
    // the next Previous has to read a file that is no longer there. The name is copied first, to
    // be compared after that attempt.
    const std::string shown(q.qv_profile.File_Name.trimmed());
    fs::remove(dir / "pbso4_prf3.prf");
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Previous));
    // rfind with position 0 finds the text only at the very start, so the message must begin with
    // it.
    EXPECT_EQ(kit::script::Box_Texts().back().rfind("ERROR 00", 0), 0u) << kit::script::Box_Texts().back();
    // The position may move only when the file has been read, so it stays at 4 along with the
    // profile on show.
    EXPECT_EQ(q.qv_current, 4);
    EXPECT_EQ(q.qv_profile.File_Name.trimmed(), shown);
}

// Two different messages: one for a directory with no file of the right extension, the other for a
// directory whose only such file cannot be read. Either way nothing is kept, the browsing buttons
// stay off and the window stays open.
TEST_F(Quick_View, DirectoriesWithoutReadableFilesSaySo)
{
    pd::Quick_View_State& q = pd::Quick_View();
    const fs::path empty = dir / "empty", bad = dir / "bad";
    fs::create_directories(empty);
    fs::create_directories(bad);
    std::ofstream(bad / "x.prf") << "nothing\n";
    kit::script::Answer(kit::Common_OK, empty.string());
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Directory));
    EXPECT_EQ(kit::script::Box_Texts().back(), "No PRF/PKL file in the selected directory");
    kit::script::Answer(kit::Common_OK, bad.string());
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Directory));
    EXPECT_EQ(kit::script::Box_Texts().back(), "No valid PRF file in the selected directory");
    EXPECT_EQ(q.qv_count, 0);
    EXPECT_FALSE(q.buttons[res::Cmd_QV_Previous]);
    EXPECT_FALSE(q.buttons[res::Cmd_QV_Next]);
    EXPECT_TRUE(q.qv_open);
}

// The pattern and profile are put straight into the state and drawn without a scan, so the
// expected positions follow from the numbers given here.
TEST_F(Quick_View, TicksStandInTheirPhasesRowAndMonoDrawsMarkers)
{
    pd::Quick_View_State& q = pd::Quick_View();
    q.qv_pattern = Pattern("2theta", {10, 11, 12, 13});
    // The intensities are replaced after the pattern is made, so Ranged has to come after them.
    q.qv_pattern.Y = {100, 200, 150, 100};
    Ranged(q.qv_pattern);
    q.qv_profile = Info("ticks.prf", {10.5f, 11.5f, 30});
    q.qv_profile.Refl_Phase.allocate(3);
    // Refl_Phase counts from 1. The reflections at 10.5, 11.5 and 30 get phases 1, 3 and 1, so the
    // two inside the view from 10 to 13 belong to different rows.
    q.qv_profile.Refl_Phase(1) = 1, q.qv_profile.Refl_Phase(2) = 3, q.qv_profile.Refl_Phase(3) = 1;
    // This gives 86. The tick of phase 1 then runs from 25.8 to 33.11 and that of phase 3 from 43
    // to 50.31: the same length of 0.085 of y0, with the rows of these two phases 0.2 of y0 apart.
    const float y0 = 100 - 0.14f * 100;
    pd::Draw_QuickView_Profile(10, 13, -100, 200);
    const auto& ops = kit::model::S().bitmaps[q.qv_bitmap].ops;
    // These pointers lead into the bitmap's list of operations, so they are used only before the
    // next drawing. The second half of the test fetches the list again.
    std::vector<const Draw_Op*> ticks;
    // The ticks are told from the other lines of the plot by their colour.
    for (const Draw_Op& op : ops)
        if (op.kind == Draw_Op::Kind::Line && op.colour == 0x008000) ticks.push_back(&op);
    ASSERT_EQ(ticks.size(), 2u);  // the one at 30 is outside the view
    EXPECT_FLOAT_EQ(ticks[0]->y1, 0.3f * y0);
    EXPECT_FLOAT_EQ(ticks[0]->y2, 0.385f * y0);
    EXPECT_FLOAT_EQ(ticks[1]->y1, 0.5f * y0);
    EXPECT_FLOAT_EQ(ticks[1]->y2, 0.585f * y0);
    int texts = 0;
    // The comparison binds tighter than the addition, so each matching text adds one. Two in all
    // are expected, for the two axis titles.
    for (const Draw_Op& op : ops) texts += op.kind == Draw_Op::Kind::Text && (op.text == "2Theta" || op.text == "Intensity (arb. units)");
    EXPECT_EQ(texts, 2);

    // Both the profile's kind and the pattern's scattering variable are set to MONO before the
    // same range is drawn again.
    q.qv_profile.File_Kind = "MONO";
    q.qv_pattern.Scattering_Variable = "MONO";
    pd::Draw_QuickView_Profile(10, 13, -100, 200);
    // In this form no curve may be joined by lines: three sets of markers take their place, and
    // the text for the difference must appear.
    int lines = 0, runs = 0;
    bool fcalc = false;
    for (const Draw_Op& op : kit::model::S().bitmaps[q.qv_bitmap].ops) {
        lines += op.kind == Draw_Op::Kind::Polyline;
        runs += op.kind == Draw_Op::Kind::Markers;
        fcalc = fcalc || (op.kind == Draw_Op::Kind::Text && op.text == "Fcalc. - Fobs.");
    }
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(fcalc);
}

TEST_F(Quick_View, ANarrowBandDoesNotZoomAndTheRightButtonGivesTheFullView)
{
    pd::Quick_View_State& q = pd::Quick_View();
    Scan();
    // A copy, since the view is compared with it after the zooms below.
    const auto full = q.qv_full;
    // A mouse message at a graph position with the given button; the handler is called with one
    // for each part of a drag.
    auto At = [](float gx, float gy, int button) {
        kit::Message m;
        m.gx = gx, m.gy = gy, m.button = button;
        return m;
    };
    // A real drag, 300 wide and 200 high. Both X limits must move inwards, and the position must
    // be shown in the status bar while the button is held.
    pd::ihand_winqvprf(kit::Mouse_Button_Down, At(400, 300, 1));
    pd::ihand_winqvprf(kit::Mouse_Move, At(700, 500, 1));
    EXPECT_EQ(q.status[2].rfind("X= ", 0), 0u);
    pd::ihand_winqvprf(kit::Mouse_Button_Up, At(700, 500, 1));
    EXPECT_GT(q.qv_view[0], full[0]);
    EXPECT_LT(q.qv_view[1], full[1]);
    const auto zoomed = q.qv_view;
    // This band is 300 high but only about 0.001 wide. Its width alone must stop the zoom, leaving
    // the view exactly as it was.
    pd::ihand_winqvprf(kit::Mouse_Button_Down, At(500, 300, 1));
    pd::ihand_winqvprf(kit::Mouse_Button_Up, At(500.001f, 600, 1));
    EXPECT_EQ(q.qv_view, zoomed);
    // Button 2 acts as soon as it is pressed; no release is sent before the full view is expected.
    pd::ihand_winqvprf(kit::Mouse_Button_Down, At(500, 300, 2));
    EXPECT_EQ(q.qv_view, full);
    pd::ihand_winqvprf(kit::Close_Request, {});
    EXPECT_FALSE(q.qv_open);
    EXPECT_FALSE(kit::Window_Is_Open(q.qv_window == 0 ? 1 : q.qv_window));
}

TEST_F(Quick_View, SendingToTheMainPlotByMode)
{
    pd::Quick_View_State& q = pd::Quick_View();
    Scan();
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Next));  // pbso4_prf1.prf, 2theta
    // The mode is set directly, with no 3D graph drawn. It alone must bring the refusal, and
    // nothing may be added to the table.
    pd::Main_Plot().mode = "graph3d";
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_To_Main));
    EXPECT_EQ(kit::script::Box_Texts().back(),
              "Unable to add profile to main\rwindow in mode 2D contour, 3D, 3D Surf\ror fitting");
    EXPECT_EQ(pd::Loaded().nperfiles, 0);

    pd::Main_Plot().mode = "none";
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_To_Main));
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_TRUE(pd::Main_Plot().PRF_loaded);
    // The active profile counts from 1, so 1 stands for Profile_Infos[0].
    EXPECT_EQ(pd::Loaded().ProfilePRFactive, 1);
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Name.trimmed(), q.qv_profile.File_Name.trimmed());

    // A second file over the first: the question, No keeps it, Yes overwrites.
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_Next));
    // The boxes add up over the whole test, so the earlier number is kept to show that exactly one
    // question was put.
    const std::size_t before = kit::script::Boxes().size();
    kit::script::Answer(kit::Common_No);
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_To_Main));
    ASSERT_EQ(kit::script::Boxes().size(), before + 1);
    // The question names the profile already in the main window, not the one being sent.
    EXPECT_EQ(kit::script::Boxes().back().text,
              "The main window contain a PRF profile:\r\rpbso4_prf1.prf\r\rDo you want overwrite this profile?");
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Name.trimmed(), "pbso4_prf1.prf");
    kit::script::Answer(kit::Common_Yes);
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_To_Main));
    // Next had moved on to the third file in the scan's order. Yes puts it in the same place of
    // the table, so the count stays at 1.
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].File_Name.trimmed(), "pbso4_prf3.prf");
    EXPECT_EQ(pd::Loaded().nperfiles, 1);

    // A full profile table refuses the file.
    pd::Main_Plot().PRF_loaded = false;
    // With PRF_loaded cleared, no overwriting question is expected and the send meets the table's
    // limit. The limit is reached by setting the count alone.
    pd::Loaded().nperfiles = pd::Max_Profiles;
    pd::ihand_winqvprf(kit::Menu_Select, Command(res::Cmd_QV_To_Main));
    EXPECT_EQ(kit::script::Box_Texts().back(), "profile table full");
    EXPECT_EQ(pd::Loaded().nperfiles, pd::Max_Profiles);
    // Only one profile was really loaded, so the true count is put back before the session ends.
    pd::Loaded().nperfiles = 1;
}

}  // namespace

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

// Every message the script has queued, through the program's loop.
void Loop()
{
    // The queue is asked again after each message, so one that is added while another is being
    // handled is served in the same call.
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) pd::Route_Message(kind, m);
}

// Here the commands go through the main menu and the program's own loop, not straight to the
// window's handler, so the bars, the menu states and File/Reset are tested as well.
TEST(Quick_View_Window, ItsToolBarAndStatusBarServeItFromTheMainMenuAndResetClosesIt)
{
    Plot_Session ps;
    kit::Register_Dialogs(res::Quick_View_Dialogs);
    // An earlier test may have left its state behind, and this test does not use the fixture that
    // renews it.
    pd::Quick_View() = pd::Quick_View_State{};
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("quick_view_bars_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"pbso4_prf3.prf", "pbso4_prf1.prf"})
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / "prf" / f, dir / f);
    kit::script::Choose_Menu(res::Cmd_Quick_View);
    Loop();
    // Kept in a local, because the same window is asked about again after File/Reset has closed
    // it.
    const int window = pd::Quick_View().qv_window;
    ASSERT_TRUE(window != 0 && kit::Window_Is_Open(window));
    // Five pictured buttons in the Part's order, four status fields.
    std::vector<int> commands;
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar(1, window)) {
        commands.push_back(t.command);
        EXPECT_EQ(t.width, 16);
        EXPECT_EQ(t.height, 16);
    }
    // The order counts as well as the set; the list is used again below to show that sending a
    // profile leaves this bar alone.
    EXPECT_EQ(commands, (std::vector<int>{res::Cmd_QV_Directory, res::Cmd_QV_Previous, res::Cmd_QV_Next,
                                          res::Cmd_QV_To_Main, res::Cmd_QV_Close}));
    EXPECT_EQ(kit::script::Status_Bar(window).size(), 4u);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_QV_Next, kit::Item_Enabled), 0);
    // Directory, answered in its chooser; then Next.
    kit::script::Answer(kit::Common_OK, dir.string());
    // Choosing only queues the command. The chooser appears, and takes its answer, when Loop
    // routes it.
    kit::script::Choose_Menu(res::Cmd_QV_Directory);
    Loop();
    // Both files are kept. They were copied with pbso4_prf3.prf first, but the scan orders them by
    // name, so that file comes second.
    EXPECT_EQ(kit::script::Status_Bar(window).at(1).text, "( 001 / 002 )");
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_QV_Previous, kit::Item_Enabled), 0);
    kit::script::Choose_Menu(res::Cmd_QV_Next);
    Loop();
    EXPECT_EQ(kit::script::Status_Bar(window).at(1).text, "( 002 / 002 )");
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_QV_Next, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_QV_Previous, kit::Item_Enabled), 1);
    EXPECT_NE(kit::script::Status_Bar(window).at(0).text.find("pbso4_prf3.prf"), std::string::npos);
    // The plot is titled with the file on show.
    int titles = 0;
    for (const Draw_Op& op : kit::model::S().bitmaps[pd::Quick_View().qv_bitmap].ops)
        titles += op.kind == Draw_Op::Kind::Text && op.text == "pbso4_prf3.prf";
    // Exactly one: the drawing must hold the title of the present file once.
    EXPECT_EQ(titles, 1);
    // To main: the profile goes to the main window, and each window keeps its own bars.
    kit::script::Choose_Menu(res::Cmd_QV_To_Main);
    Loop();
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    // Sending the profile makes the main window set up its own bars, which must not add to or
    // replace those of this window. Window 0 is the main one.
    EXPECT_EQ(kit::script::Tool_Bar_Count(window), 1);
    std::vector<int> after;
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar(1, window)) after.push_back(t.command);
    EXPECT_EQ(after, commands);
    EXPECT_EQ(kit::script::Tool_Bar_Count(0), 2) << "the single plot's bar and the navigation bar";
    // The window must still answer its own commands after the profile has been sent.
    kit::script::Choose_Menu(res::Cmd_QV_Previous);
    Loop();
    EXPECT_EQ(kit::script::Status_Bar(window).at(1).text, "( 001 / 002 )");
    // File/Reset closes the window with its flag and gives the menu item back.
    kit::script::Choose_Menu(res::Cmd_Reset);
    Loop();
    // The handle kept from the opening is asked about, not the one in the state.
    EXPECT_FALSE(kit::Window_Is_Open(window));
    EXPECT_FALSE(pd::Quick_View().qv_open);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Quick_View, kit::Item_Enabled), 1);
    // Opening it again shows that the reset left the menu item and the state usable. This time the
    // window is closed by its own command.
    kit::script::Choose_Menu(res::Cmd_Quick_View);
    Loop();
    EXPECT_TRUE(pd::Quick_View().qv_open);
    kit::script::Choose_Menu(res::Cmd_QV_Close);
    Loop();
    EXPECT_FALSE(pd::Quick_View().qv_open);
    fs::remove_all(dir);
}

}  // namespace
