// A walk of Pendrake's main menu and tool bars, as its user meets them: before each item the
// program is started afresh and brought to one state through the File menu and the mouse (no
// file; a profile file; an XY pattern; that pattern zoomed by a drag; four patterns opened
// together, also shown as a 3D graph and as a contour; each tool of the calculations enabled),
// then the item is chosen as the loop takes it, its dialogs and selectors left to their Cancel.
// Each acts or is greyed, no fault box shows, and only Exit ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "halvane/base/program.h"
#include "plotter/core/win_root.h"
#include "plotter/plot/quick_view.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/file_dialogs.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "resources/pendrake/picking_dialogs.h"
#include "resources/pendrake/plot_modes.h"
#include "resources/pendrake/preferences_dialogs.h"
#include "resources/pendrake/quick_view_dialogs.h"
#include "resources/pendrake/run_dialogs.h"
#include "generic_session.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
using Bar = std::span<const kit::Tool_Item_Template>;

// The dialogs the program registers at its start.
void Register_Program_Dialogs()
{
    using Dialogs = std::span<const kit::Dialog_Template>;
    for (const Dialogs dialogs : {Dialogs(res::Window_Dialogs), Dialogs(res::Calculation_Dialogs), Dialogs(res::Detection_Dialogs),
                                  Dialogs(res::Detector_Dialogs), Dialogs(res::File_Dialogs), Dialogs(res::HKL_Dialogs),
                                  Dialogs(res::Preferences_Dialogs), Dialogs(res::Quick_View_Dialogs), Dialogs(res::Run_Dialogs)})
        kit::Register_Dialogs(dialogs);
}

// One peak on a flat background, 2theta 10 to 40 in steps of 0.1.
std::string Write_Pattern(const fs::path& path, float centre)
{
    std::ofstream out(path);
    for (int i = 0; i <= 300; ++i) {
        const float x = 10 + 0.1f * static_cast<float>(i), d = (x - centre) / 0.3f;
        out << x << " " << 100 + 900 * std::exp(-d * d) << " 10\n";
    }
    return path.string();
}

// The programs started since the call of that number.
std::size_t Program_Starts(std::size_t since)
{
    const std::vector<std::string>& calls = kit::script::Calls();
    return static_cast<std::size_t>(std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(since), calls.end(),
                                                  [](const std::string& c) { return c.rfind("command ", 0) == 0; }));
}

// The fault boxes shown since the box of that number, each after what the caller names.
void Keep_Faults(std::size_t since, const std::string& named, std::vector<std::string>& faults)
{
    const auto& boxes = kit::script::Boxes();
    for (std::size_t b = since; b < boxes.size(); ++b)
        if (boxes[b].text.find("Fault") != std::string::npos) faults.push_back(named + boxes[b].text);
}

struct Start {
    const char* name;
    const char* mode;       // the plot mode it is in
    std::vector<Bar> bars;  // the bars the state shows
    std::function<void(User_Session&)> reach;
};

// What the program holds that no kit call shows: the plot's mode, tools, limits and files, the
// picks, the pointer's switches and the spectral lines.
std::string Program_State()
{
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    const pd::Pick_Switches& k = pd::Picking();
    const pd::Spectral_Lines& l = pd::Spectral();
    std::string s = std::string(p.mode.trimmed()) + " " + std::to_string(p.calc_tool) + " " + std::to_string(p.mouse_action) +
                    " " + std::to_string(p.view_target) + " " + std::to_string(pd::Loaded().nperfiles);
    for (float v : {p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win}) s += " " + std::to_string(v);
    s += " " + std::to_string(pd::Background().nbkg) + " " + std::to_string(pd::Peaks().npeaks);
    s += " " + std::to_string(k.peak_insert) + std::to_string(k.peak_delete) + std::to_string(k.bkg_insert) +
         std::to_string(k.bkg_delete);
    s += " " + std::to_string(l.lines_enabled) + std::to_string(l.show_ka1) + std::to_string(l.show_ka2) +
         std::to_string(l.show_kb) + std::to_string(l.show_la1w);
    return s;
}

TEST(Pendrake_Main_Menu_Walk, EveryItemAndButtonActsOrIsGreyedFromTheStatesAUserReaches)
{
    const std::string prf = std::string(BREMTOK_FIXTURES) + "/prf/pbso4_prf3.prf";
    using Reach = std::function<void(User_Session&)>;
    const Reach open_prf = [&](User_Session&) {
        kit::script::Answer(kit::Common_OK, prf);
        Menu(res::Cmd_Open_Prf);
    };
    const Reach open_xy = [](User_Session& s) { s.Open_Pattern(Write_Pattern(s.Window().Dir() / "a.xy", 25)); };
    // Four, the fewest a contour takes.
    const Reach open_four = [](User_Session& s) {
        std::vector<std::string> files;
        for (int j = 0; j < 4; ++j)
            files.push_back(Write_Pattern(s.Window().Dir() / ("p" + std::to_string(j) + ".xy"), 20.0f + 2.0f * static_cast<float>(j)));
        kit::script::Answer_Files(files);
        Menu(res::Cmd_Open_Pattern);
    };
    // A state reached, then a command chosen in it.
    const auto then = [](const Reach& reach, int command) -> Reach {
        return [reach, command](User_Session& s) {
            reach(s);
            Menu(command);
        };
    };
    const Bar none(res::Toolbar_30101), single(res::Toolbar_30102), multi(res::Toolbar_30103), side(res::Toolbar_30104);
    const std::vector<Start> starts = {
        {"no file", "none", {none}, [](User_Session&) {}},
        {"profile file", "single", {single, side}, open_prf},
        {"XY pattern", "single", {single, side}, open_xy},
        {"zoomed", "single",
         {single, side},
         [&](User_Session& s) {
             open_xy(s);
             const pd::Main_Plot_Type& p = pd::Main_Plot();
             Drag(20, p.ymin_win + 0.1f * (p.ymax_win - p.ymin_win), 30, p.ymax_win - 0.1f * (p.ymax_win - p.ymin_win));
             ASSERT_NEAR(p.xmin_win, 20, 0.2f);
         }},
        {"four patterns", "multi", {multi, side}, open_four},
        {"graph 3D", "graph3d", {multi}, then(open_four, res::Cmd_Graph_3D)},
        {"contour", "graph2dcontour", {multi}, then(open_four, res::Cmd_Graph_Contour)},
        {"fitting enabled", "calculation", {single, side}, then(open_xy, res::Cmd_Fit_Enable)},
        // On a profile file, whose reflections the satellites' detection takes.
        {"peak detection enabled", "calculation", {single, side}, then(open_prf, res::Cmd_Peak_Enable)},
        {"background enabled", "calculation", {single, side}, then(open_xy, res::Cmd_Bkg_Enable)},
    };
    Register_Program_Dialogs();
    std::optional<User_Session> session;
    std::vector<std::string> faults, stops;
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const auto prepare = [&] {
            session.reset();
            session.emplace("main_walk");
            start.reach(*session);
            kit::script::Settle();
        };
        const auto choose = [&](int command) {
            const std::size_t boxes = kit::script::Boxes().size(), commands = kit::script::Calls().size();
            try {
                Menu(command);
            } catch (const halvane::program::Program_Stop&) {
                if (command != res::Cmd_Exit) stops.push_back(std::string(start.name) + ": " + std::to_string(command));
            }
            // The programs started write their lines before their folder goes.
            session->Window().Starts_After(Program_Starts(commands));
            Keep_Faults(boxes, std::string(start.name) + ": " + std::to_string(command) + " ", faults);
        };
        prepare();
        ASSERT_EQ(pd::Main_Plot().mode.trimmed(), start.mode);
        const fs::path dir = session->Window().Dir();
        walks.push_back(bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, dir, Program_State));
        for (const Bar& bar : start.bars) {
            const auto buttons = bremtok_test::Walk_Tool_Bar(bar, prepare, choose, dir, Program_State);
            walks.back().insert(walks.back().end(), buttons.begin(), buttons.end());
        }
    }
    session.reset();
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(stops, std::vector<std::string>{});
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

// The generic graphs window's own menu and bar, from its start screen and with a file shown: the
// window opened as its menu command opens it, each item then served as the mode's loop serves it;
// and the main menu's items while the mode runs, which its loop answers.
TEST(Pendrake_Main_Menu_Walk, EveryItemOfTheGenericGraphsWindowActsOrIsGreyed)
{
    Register_Program_Dialogs();
    std::optional<User_Session> session;
    const auto serve = [] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m))
            if (!pd::Generic_Mode_Message(kind, m)) return;
    };
    std::vector<std::string> faults;
    const auto choose = [&](int command) {
        const std::size_t boxes = kit::script::Boxes().size();
        kit::script::Choose_Menu(command);
        serve();
        Keep_Faults(boxes, "", faults);
    };
    const auto program_state = [] {
        const pd::Generic_Graph_State& g = pd::Generic();
        return std::to_string(g.CurveCount) + " " + std::string(g.CurrentFile.trimmed()) + " " +
               std::to_string(kit::Window_Is_Open(g.WindowHandle));
    };
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (const bool with_file : {false, true}) {
        SCOPED_TRACE(with_file);
        const auto prepare = [&] {
            session.reset();
            session.emplace("generic_walk");
            pd::Generic() = pd::Generic_Graph_State{};
            ASSERT_TRUE(pd::Enter_Generic_Mode(std::nullopt));
            if (with_file) {
                const fs::path file = session->Window().Dir() / "lattice.gdf";
                std::ofstream out(file);
                for (const std::string& line : Example_Gdf) out << line << '\n';
                out.close();
                kit::script::Answer(kit::Common_OK, file.string());
                choose(res::Cmd_Generic_Open);
                ASSERT_EQ(pd::Generic().CurveCount, 2);
            }
            kit::script::Settle();
        };
        prepare();
        const fs::path dir = session->Window().Dir();
        walks.push_back(bremtok_test::Walk_Menu(res::Menu_30004_Items, prepare, choose, dir, program_state));
        const auto buttons = bremtok_test::Walk_Tool_Bar(res::Toolbar_30108_Items, prepare, choose, dir, program_state);
        walks.back().insert(walks.back().end(), buttons.begin(), buttons.end());
    }
    // The main window's items chosen while the mode runs: each says why it waits.
    const auto in_mode = [&] {
        session.reset();
        session.emplace("generic_walk");
        pd::Generic() = pd::Generic_Graph_State{};
        ASSERT_TRUE(pd::Enter_Generic_Mode(std::nullopt));
        kit::script::Settle();
    };
    in_mode();
    const auto main_items = bremtok_test::Walk_Menu(res::Menu_30001_Items, in_mode, choose, session->Window().Dir(), program_state);
    session.reset();
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
    EXPECT_EQ(bremtok_test::Idle_Items(main_items), std::vector<std::string>{});
}

// The Quick View window's bar, as its user meets it: the window opened from the File menu, then
// a folder of two profile files chosen from its bar, at the first file and at the second.
TEST(Pendrake_Main_Menu_Walk, EveryButtonOfTheQuickViewBarActsOrIsGreyed)
{
    Register_Program_Dialogs();
    std::optional<User_Session> session;
    std::vector<std::string> faults;
    const auto choose = [&](int command) {
        const std::size_t boxes = kit::script::Boxes().size();
        Menu(command);
        Keep_Faults(boxes, "", faults);
    };
    const auto program_state = [] {
        const pd::Quick_View_State& q = pd::Quick_View();
        return std::to_string(q.qv_open) + " " + std::to_string(q.qv_current) + " " + std::to_string(q.qv_count) + " " +
               std::to_string(pd::Loaded().nperfiles) + " " + std::string(pd::Main_Plot().mode.trimmed());
    };
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (const int files_on : {0, 1, 2}) {
        SCOPED_TRACE(files_on);
        const auto prepare = [&] {
            session.reset();
            pd::Quick_View() = pd::Quick_View_State{};
            session.emplace("quick_view_walk");
            const fs::path folder = session->Window().Dir() / "profiles";
            fs::create_directories(folder);
            for (const char* f : {"pbso4_prf3.prf", "pbso4_prf1.prf"})
                fs::copy_file(fs::path(BREMTOK_FIXTURES) / "prf" / f, folder / f);
            Menu(res::Cmd_Quick_View);
            ASSERT_TRUE(kit::Window_Is_Open(pd::Quick_View().qv_window));
            if (files_on >= 1) {
                kit::script::Answer(kit::Common_OK, folder.string());
                Menu(res::Cmd_QV_Directory);
                ASSERT_EQ(pd::Quick_View().qv_count, 2);
            }
            if (files_on == 2) Menu(res::Cmd_QV_Next);
            kit::script::Settle();
        };
        prepare();
        const fs::path dir = session->Window().Dir();
        walks.push_back(bremtok_test::Walk_Tool_Bar(res::Toolbar_30105_Items, prepare, choose, dir, program_state));
    }
    session.reset();
    pd::Quick_View() = pd::Quick_View_State{};
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

}  // namespace
