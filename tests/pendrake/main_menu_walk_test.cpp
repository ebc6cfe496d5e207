// A walk of Pendrake's main menu and tool bars, as its user meets them: before each item the
// program is started afresh and brought to one state through the File menu and the mouse (no
// file; a profile file; an XY pattern; that pattern zoomed by a drag; four patterns opened
// together, also shown as a 3D graph and as a contour; each tool of the calculations enabled),
// then the item is chosen as the loop takes it, its dialogs and selectors left to their Cancel.
// Each acts or is greyed and gives the kind of outcome its command is for, no fault box shows,
// and only Exit ends the program.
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

namespace wt = bremtok_test;

// The outcome of each item of the main menu and of the bars, by its command (the menu text beside
// it): what it gives when the start's plot mode and tools have it lit; an item a mode greys is
// marked so (the mode's lists of items lit and greyed are their own tests').
constexpr wt::Expected_Outcome Main_Rows[] = {
    wt::View_Changed(40038).Or_Greyed(),  // 1. <Empty>
    wt::View_Changed(40067).Or_Greyed(),  // 2. <Empty>
    wt::View_Changed(40068).Or_Greyed(),  // 3. <Empty>
    wt::View_Changed(40069).Or_Greyed(),  // 4. <Empty>
    wt::Greyed(40070),  // 5. <Empty>
    wt::Selector(40014, "file Select data files to open").Or_Greyed(),  // Open Pattern file (*.dat)
    wt::Selector(40016, "file Select PRF files to open").Or_Greyed(),  // Open Rietveld/Profile file (*.prf)
    wt::Selector(40015, "file Load Buffer Data File").Or_Greyed(),  // Open Buffer file (*.buf)
    wt::Selector(40157, "file Select RawData file to open").Or_Greyed(),  // Open Raw Data file (KSV: 9k5, h93)
    wt::Selector(40212, "file Select Numors to open").Or_Greyed(),  // Open Numor File (NRF)
    wt::Dialog(40211, 182).Or_Greyed(),  // Open NRF Instrument + Numors
    wt::Selector(40210, "file Select Numors to open"),  // View Header Numor...
    wt::Selector(40208, "file Export Pattern File").Or_Greyed(),  // Free Format File (.dat)
    wt::Dialog(40209, 183).Or_Greyed(),  // XY / XYS Data File (.xys)
    wt::View_Changed(40030),  // Quick View PRF
    wt::Dialog(40169, 165),  // Pendrake 2D
    wt::View_Changed(40179),  // Pendrake Generic Graphs
    wt::Selector(40009, "file Save Buffer Data File").Or_Greyed(),  // Save Buffer file...
    wt::Dialog(40044, 122).Or_Greyed(),  // Save Graphic into file...
    wt::View_Changed(40122).Or_Greyed(),  // Print...
    wt::View_Changed(40019),  // Reset
    wt::Writes(40005, "pendrake.dir"),  // E&xit
    wt::View_Changed(40021).Or_Greyed(),  // Focus
    wt::Dialog(40023, 119).Or_Greyed(),  // Show
    wt::View_Changed(40111),  // View target at centre
    wt::View_Changed(40105).Or_Greyed(),  // Shift all profiles graphically
    wt::Greyed(40113),  // End the shift
    wt::Dialog(40158, 147).Or_Greyed(),  // Playing
    wt::View_Changed(40027).Or_Greyed(),  // Graph 2D
    wt::View_Changed(40028).Or_Greyed(),  // Graph 3D
    wt::View_Changed(40031).Or_Greyed(),  // Graph 2D Contour
    wt::View_Changed(40125).Or_Greyed(),  // Graph 3D Surface
    wt::View_Changed(40022).Or_Greyed(),  // OpenGL 3D model
    wt::Dialog(40141, 143).Or_Greyed(),  // Shift
    wt::Dialog(40149, 105).Or_Greyed(),  // Offset/Align
    wt::Dialog(40124, 154).Or_Greyed(),  // Scaling X
    wt::Dialog(40115, 152).Or_Greyed(),  // Scaling Y
    wt::Dialog(40036, 193),  // Focus Profile
    wt::Box(40026, "Normalization impossible: some profile has no valid monitor").Or_Greyed(),  // Normalize(Monitor): the walk's patterns have no monitor
    wt::View_Changed(40102).Or_Greyed(),  // Copy profile
    wt::Dialog(40025, 142).Or_Greyed(),  // Sorting
    wt::Dialog(40037, 138).Or_Greyed(),  // Delete
    wt::View_Changed(40110).Or_Greyed(),  // Select excluded regions
    wt::Dialog(40151, 121).Or_Greyed(),  // Insert excluded regions
    wt::Dialog(40034, 110).Or_Greyed(),  // Admin excluded regions
    wt::Dialog(40100, 141).Or_Greyed(),  // Summation
    wt::Dialog(40101, 139).Or_Greyed(),  // Difference
    wt::Dialog(40123, 141).Or_Greyed(),  // Average
    wt::Dialog(40162, 159).Or_Greyed(),  // Multiply Y / Shift X / Normalize
    wt::Selector(40163, "file Select Eff files to open").Or_Greyed(),  // Apply Eff. Corr.
    wt::Dialog(40020, 140).Or_Greyed(),  // Fourier filtering
    wt::Dialog(40090, 140),  // Polynomial filtering
    wt::Dialog(40154, 157).Or_Greyed(),  // HKL Gen
    wt::View_Changed(40095).Or_Greyed(),  // Enable fitting
    wt::View_Changed(40099).Or_Greyed(),  // Disable fitting
    wt::Dialog(40194, 148).Or_Greyed(),  // Auto detection
    wt::Selector(40225, "file Select PIK/NEW file to open").Or_Greyed(),  // Edit PIK-file
    wt::Selector(40224, "file Select PIK/NEW file to open").Or_Greyed(),  // Load PIK/NEW file
    wt::View_Changed(40146).Or_Greyed(),  // Clear all
    wt::Box(40150, "ERROR: The background line is not yet selected!").Or_Greyed(),  // Start/Repeat Refinement: the fit's own refusal
    wt::View_Changed(40096).Or_Greyed(),  // Enable peak detection
    wt::View_Changed(40097).Or_Greyed(),  // Disable peak detection
    wt::Dialog(40092, 148).Or_Greyed(),  // Auto detection
    wt::Dialog(40180, 148).Or_Greyed(),  // Satellites detection
    wt::View_Changed(40147).Or_Greyed(),  // Clear all
    wt::View_Changed(40093).Or_Greyed(),  // Insert peak
    wt::View_Changed(40094).Or_Greyed(),  // Delete peak
    wt::Box(40010, "No peaks has been selected"),  // Free Format: the writer\'s refusal
    wt::Box(40098, "No peaks has been selected"),  // Dicvol Format: the writer\'s refusal
    wt::Box(40160, "No peaks has been selected"),  // Ito Format: the writer\'s refusal
    wt::Box(40177, "No peaks has been selected"),  // Propfind Format: the writer\'s refusal
    wt::Box(40191, "No peaks has been selected"),  // Treor Format: the writer\'s refusal
    wt::View_Changed(40138).Or_Greyed(),  // Enable background points
    wt::View_Changed(40139).Or_Greyed(),  // Disable background points
    wt::Dialog(40159, 149).Or_Greyed(),  // Auto detection
    wt::View_Changed(40148).Or_Greyed(),  // Clear all
    wt::View_Changed(40144).Or_Greyed(),  // Insert point
    wt::View_Changed(40145).Or_Greyed(),  // Delete point
    wt::Box(40002, "No background points has been selected").Or_Greyed(),  // Save background: the writer's refusal
    wt::Box(40042, "Same xspace...").Or_Greyed(),  // 2theta: the space on show already, it says so
    wt::Greyed(40043),  // Time (TOF)
    wt::Dialog(40017, 129).Or_Greyed(),  // asks the wavelength of a pattern without one;  // d-space
    wt::Dialog(40089, 129).Or_Greyed(),  // Q-space
    wt::Dialog(40081, 129).Or_Greyed(),  // s-space
    wt::Dialog(40087, 129).Or_Greyed(),  // Change wavelength
    wt::Greyed(40088),  // Change ddt1/dtt2
    wt::Dialog(40033, 115),  // Preferences...
    wt::View_Changed(40220),  // Enable
    wt::View_Changed(40221),  // Disabled
    wt::View_Changed(40216),  // K-alpha1
    wt::View_Changed(40217),  // K-alpha2
    wt::View_Changed(40218),  // K-beta
    wt::View_Changed(40219),  // L-alpha1 (W)
    wt::Dialog(40222, 191),  // Settings
    wt::Starts(40128, "xterm"),  // Open Cmd window
    wt::Starts(40132, "xdg-open"),  // Explorer
    wt::View_Changed(40107),  // Text editor
    wt::Selector(40135, "file Bremtok Program"),  // Run Bremtok
    wt::Starts(40117, "Lodsen"),  // Run Lodsen
    wt::Starts(40129, "glinkval"),  // Run GLinkval
    wt::Not_In_Suite(40142, "gmodegen"),  // Run Modegen
    wt::Starts(40134, "Quenmap"),  // Run Quenmap
    wt::Starts(40108, "Vistrom"),  // Run Vistrom
    wt::Selector(40188, "file Run DICVOL06 program"),  // Run Dicvol
    wt::Selector(40192, "file Run ITO15 program"),  // Run Ito
    wt::Selector(40178, "file Run Propfind program"),  // Run Propfind
    wt::Selector(40193, "file Run TREOR90 program"),  // Run Treor
    wt::Selector(40197, "file Run Pullscan program"),  // Run Pullscan
    wt::Selector(40207, "file Run Radimo program"),  // Run Radimo
    wt::Dialog(40213, 184),  // Prepare a KVF file for Radimo
    wt::Help(40082, "control-file.md"),  // Bremtok user's guide (ASCII)
    wt::Help(40085, "README.md"),  // PDF file
    wt::Help(40084, "README.md"),  // HTML format
    wt::Help(40086, "vistrom.md"),  // Vistrom user's guide
    wt::Help(40076, "pendrake.md"),  // Pendrake-2006 news?
    wt::Help(40121, "README.md"),  // BRKnews Text Editor
    wt::Help(40156, "README.md"),  // BRKnews HTML
    wt::Starts(40130, "firefox", "https://bremtok.org"),  // Pendrake-2006/Bremtok Web Site
    wt::Starts(40080, "firefox", "https://bremtok.org/download"),  // Download Pendrake-2006
    wt::Starts(40079, "firefox", "https://bremtok.org/download"),  // Download Bremtok Suite
    wt::Dialog(40018, 103),  // About
    wt::View_Changed(40104),  // Edit a PCR file
    wt::Dialog(40161, 151),  // Run Bremtok sequential refinement
    wt::Selector(40155, "file Generic Data Files"),  // View result of sequential refinements
    wt::View_Changed(40133),  // All left
    wt::View_Changed(40106),  // Left
    wt::View_Changed(40109),  // Right
    wt::View_Changed(40116),  // All right
    wt::View_Changed(40118),  // Go Up
    wt::View_Changed(40119),  // Go Down
    wt::View_Changed(40136),  // Contract graph
    wt::View_Changed(40137),  // Expand graph
};

// A profile file on show: a recent file asks before it replaces it, the x spaces convert at once
// (the file holds its wavelength).
constexpr wt::Expected_Outcome Profile_Rows[] = {
    wt::Box(40038, "The main window contain a PRF profile:"),
    wt::View_Changed(40017),
    wt::View_Changed(40089),
    wt::View_Changed(40081),
};

TEST(Pendrake_Main_Menu_Walk, EveryItemAndButtonGivesTheOutcomeOfItsKindFromTheStatesAUserReaches)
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
        wt::Expect_Outcomes("Pendrake", start.name, walks.back(),
                            wt::With_Rows(Main_Rows, std::string_view(start.name) == "profile file"
                                                         ? std::span<const wt::Expected_Outcome>(Profile_Rows)
                                                         : std::span<const wt::Expected_Outcome>{}),
                            wt::Rows::Walked_Somewhere);
    }
    session.reset();
    wt::Expect_Every_Row_Walked("Pendrake", walks, Main_Rows);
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
        // Its file's selectors, the exports' selectors, the print, the mode left; Close and Reload
        // wait for a file (Reload asks for one).
        const wt::Expected_Outcome rows[] = {
            wt::Selector(res::Cmd_Generic_Open, "file Generic Data Files"),
            with_file ? wt::View_Changed(40203) : wt::Greyed(40203),  // Close
            wt::View_Changed(40201),                                   // Print
            wt::Selector(40195, "file Export Graphics Files"),        // PostScript
            wt::Selector(40196, "file Export Graphics Files"),        // metafile
            wt::View_Changed(40205),                                   // Exit of the mode
            wt::Dialog(40206, 115),                                    // Preferences
            with_file ? wt::View_Changed(40198) : wt::Selector(40198, "file Generic Data Files"),  // Reload
        };
        wt::Expect_Outcomes("Pendrake's generic graphs", with_file ? "a file shown" : "its start screen", walks.back(), rows);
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
    // Every one, where the mode leaves it lit, says it waits for the mode's end.
    std::vector<wt::Expected_Outcome> waiting;
    for (const kit::Menu_Item_Template& item : res::Menu_30001_Items)
        if (item.command > 0)
            waiting.push_back(wt::Box(item.command, "The generic graphics window is open: the main window's commands wait").Or_Greyed());
    wt::Expect_Outcomes("Pendrake's main menu in the generic graphs", "the mode running", main_items, waiting);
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
        // The folder's selector, the files before and after the one on show, the file set in the
        // main window, the window closed.
        const wt::Expected_Outcome rows[] = {
            wt::Selector(res::Cmd_QV_Directory, "directory Select Directory to Search"),
            files_on == 2 ? wt::View_Changed(40103) : wt::Greyed(40103),           // previous
            files_on == 1 ? wt::View_Changed(res::Cmd_QV_Next) : wt::Greyed(res::Cmd_QV_Next),
            files_on >= 1 ? wt::View_Changed(40126) : wt::Greyed(40126),           // to the main window
            wt::View_Changed(40114),                                                // close
        };
        wt::Expect_Outcomes("Pendrake's quick view", std::to_string(files_on) + " files on", walks.back(), rows);
    }
    session.reset();
    pd::Quick_View() = pd::Quick_View_State{};
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

}  // namespace
