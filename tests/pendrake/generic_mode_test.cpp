// The generic graphs mode's window and commands on the headless kit: entering and leaving, the
// readers chosen by the name's extension, Reload, Close and the start screen, and the exports
// with their forced extensions written beside and renamed, the screen kept as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "common/kit_bars.h"
#include "generic_session.h"
#include "plotter/core/start_config.h"
#include "plotter/generic/generic_export.h"
#include "resources/pendrake/menu_30001.h"

namespace {

namespace fs = std::filesystem;
using namespace pendrake_test;
using Op = kit::model::Draw_Op;

std::string Text_Of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Shows(const std::string& text)
{
    for (const Op& op : Generic_Session::Ops())
        if (op.kind == Op::Kind::Text && op.text == text) return true;
    return false;
}

void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    kit::script::Queue(kit::Menu_Select, m);
}

int Command(int command)
{
    int status = 99;
    pd::Generic_Menu_Command(command, status);
    return status;
}

TEST(Pendrake_Generic_Mode, EnteredOpensReadsAndLeaves)
{
    Generic_Session s;
    const std::string file = s.Write("example.gdf", Example_Gdf);
    kit::script::Answer(kit::Common_OK, file);
    Menu(gres::Cmd_Generic_Open);
    Menu(gres::Cmd_Generic_Exit);
    pd::Generic_Graphs_Main();
    const pd::Generic_Graph_State& g = pd::Generic();
    EXPECT_FALSE(kit::Window_Is_Open(g.WindowHandle));
    EXPECT_EQ(g.CurveCount, 2);
    EXPECT_EQ(g.CurrentFile.trimmed(), file);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_TRUE(g.FileLines.empty()) << "Exit frees the file tables";
    EXPECT_EQ(g.XValues.extent(1), 3) << "the data arrays outlive the window";
    // Entered from the tool bar with the selector cancelled: an empty window, then a close box.
    kit::script::Answer(kit::Common_Cancel, "");
    pd::Generic_Graphs_Main(true);  // the spent script closes it
    EXPECT_EQ(pd::Generic().CurveCount, 0);
    EXPECT_FALSE(kit::Window_Is_Open(pd::Generic().WindowHandle));
}

// The window's own menu and tool bar, reached as the user reaches them: Open from the menu,
// Reload from its button (the file is read again from disk), Exit from the menu.
// Three files chosen together in the selector: said with their names, none shown (the window
// shows one graph); one of them alone opens.
TEST(Pendrake_Generic_Mode, SeveralFilesChosenTogetherAreSaid)
{
    Generic_Session s;
    const std::vector<std::string> files = {s.Write("pie.gdf", Example_Gdf), s.Write("histogram.gdf", Example_Gdf),
                                            s.Write("example.gdf", Example_Gdf)};
    kit::script::Answer_Files(files);
    Menu(gres::Cmd_Generic_Open);
    kit::script::Answer(kit::Common_OK);  // the box
    kit::script::Answer(kit::Common_OK, files[2]);
    Menu(gres::Cmd_Generic_Open);
    Menu(gres::Cmd_Generic_Exit);
    pd::Generic_Graphs_Main();
    EXPECT_EQ(kit::script::Box_Texts(),
              std::vector<std::string>{"Trying to select more than one file!\rThe generic graphics window shows one file at a "
                                       "time: pie.gdf histogram.gdf example.gdf"});
    EXPECT_EQ(pd::Generic().CurrentFile.trimmed(), files[2]);
    EXPECT_EQ(pd::Generic().CurveCount, 2);
}

TEST(Pendrake_Generic_Mode, ItsWindowHasItsMenuAndToolBarAndReloadReadsAgain)
{
    Generic_Session s;
    kit::WindowCloseChild(pd::Generic().WindowHandle);
    const std::string file = s.Write("example.gdf", Example_Gdf);
    ASSERT_TRUE(pd::Enter_Generic_Mode());
    const int w = pd::Generic().WindowHandle;
    EXPECT_EQ(bremtok_test::Menu_Entries("&File", w), (std::vector<std::string>{"Open ...", "|", "Close", "|", "Print", "|",
                                                                                 "Export Graphics as...", "|", "Exit"}));
    std::vector<int> buttons;
    for (const auto& t : kit::script::Tool_Bar(1, w)) {
        buttons.push_back(t.command);
        if (t.command != 0) { EXPECT_EQ(std::pair(t.width, t.height), std::pair(16, 16)) << t.tip; }
    }
    EXPECT_EQ(buttons, (std::vector<int>{gres::Cmd_Generic_Open, gres::Cmd_Generic_Close, gres::Cmd_Generic_Reload, 0,
                                         gres::Cmd_Generic_Print, 0, gres::Cmd_Generic_Exit}));
    EXPECT_EQ(kit::script::Tool_Bar_Count(0), 0) << "the main window's bars are its own";
    const auto serve = [] {
        bool open = true;
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) open = pd::Generic_Mode_Message(kind, m) && open;
        return open;
    };
    // Close is greyed until a file is shown; a main-window command says why it waits.
    EXPECT_EQ(kit::WMenuGetState(gres::Cmd_Generic_Close, kit::Item_Enabled), 0);
    kit::script::Choose_Menu(bremtok::resources::pendrake::Cmd_Open_Prf);
    EXPECT_TRUE(serve());
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text,
              "The generic graphics window is open: the main window's commands wait until it is left by its Exit "
              "command or its close box");
    kit::script::Answer(kit::Common_OK, file);
    kit::script::Choose_Menu(gres::Cmd_Generic_Open);
    EXPECT_TRUE(serve());
    EXPECT_EQ(pd::Generic().CurveCount, 2);
    EXPECT_EQ(kit::WMenuGetState(gres::Cmd_Generic_Close, kit::Item_Enabled), 1);
    kit::script::Choose_Menu(gres::Cmd_Generic_Close);
    EXPECT_TRUE(serve());
    EXPECT_EQ(kit::WMenuGetState(gres::Cmd_Generic_Close, kit::Item_Enabled), 0);
    kit::script::Answer(kit::Common_OK, file);
    kit::script::Choose_Menu(gres::Cmd_Generic_Open);
    EXPECT_TRUE(serve());
    // One set fewer on disk: Reload shows what the file holds now.
    std::vector<std::string> one = Example_Gdf;
    one.resize(12);
    one[4] = "N_PLOTS 1";
    s.Write("example.gdf", one);
    kit::script::Choose_Menu(gres::Cmd_Generic_Reload);
    EXPECT_TRUE(serve());
    EXPECT_EQ(pd::Generic().CurveCount, 1);
    kit::script::Choose_Menu(gres::Cmd_Generic_Exit);
    EXPECT_FALSE(serve());
    EXPECT_FALSE(kit::Window_Is_Open(w));
    kit::script::Choose_Menu(gres::Cmd_Generic_Reload);
    int kind = 0;
    kit::Message m;
    EXPECT_FALSE(kit::WMessagePeek(kind, m)) << "its buttons went with it";
}

// Names the user writes in double quotes, blanks and all, opened from the window's File menu:
// each shows whole in the key of the lines and beside the pie's slices, without its quotes, and
// a name written without them stands as written.
TEST(Pendrake_Generic_Mode, QuotedNamesShowWholeInTheKeyAndBesideTheSlices)
{
    const std::vector<std::string> lines = {
        "TITLE Cell of PbSO4", "PLOT_TYPE polyline", "N_PLOTS 3",
        "{/ \"Lattice a\"", "legend", "N_POINTS 2", "10 8.48", "300 8.49", "/}",
        "{/ \"Lattice b\"", "legend", "N_POINTS 2", "10 5.39", "300 5.40", "/}",
        "{/ c (A)", "legend", "N_POINTS 2", "10 6.95", "300 6.96", "/}"};
    const std::vector<std::string> pie = {
        "TITLE Phases", "PLOT_TYPE piechart", "N_PLOTS 1", "{/ shares", "legend", "N_POINTS 3",
        "1 60 \"Lattice a\"", "2 30 \"Lattice b\"  a comment", "3 10 anglesite rest", "/}"};
    const struct {
        const char* file;
        const std::vector<std::string>& lines;
        std::vector<std::string> names;
    } cases[] = {{"lines.gdf", lines, {"Lattice a", "Lattice b", "c (A)"}},
                 {"pie.gdf", pie, {"Lattice a", "Lattice b", "anglesite"}}};
    for (const auto& c : cases) {
        Generic_Session s;
        kit::WindowCloseChild(pd::Generic().WindowHandle);
        const std::string file = s.Write(c.file, c.lines);
        ASSERT_TRUE(pd::Enter_Generic_Mode());
        kit::script::Answer(kit::Common_OK, file);
        kit::script::Choose_Menu(gres::Cmd_Generic_Open);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) pd::Generic_Mode_Message(kind, m);
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.file;
        for (const std::string& name : c.names) EXPECT_TRUE(Shows(name)) << c.file << ": " << name;
        EXPECT_FALSE(Shows("\"Lattice")) << c.file;
        kit::WindowCloseChild(pd::Generic().WindowHandle);
    }
}

TEST(Pendrake_Generic_Mode, ReadersByTheNamesExtension)
{
    Generic_Session s;
    struct Case {
        const char* name;
        bool read;
    } cases[] = {{"a.GDF", true}, {"b.gdfx", true}, {"c.txt", false}, {"d", false}};
    for (const Case& c : cases) {
        kit::script::Reset();
        Generic_Session t;
        const std::string file = t.Write(c.name, Example_Gdf);
        kit::script::Answer(kit::Common_OK, file);
        EXPECT_EQ(Command(gres::Cmd_Generic_Open), c.read ? 0 : 1) << c.name;
        EXPECT_EQ(pd::Generic().CurrentFile.trimmed(), file);
        if (c.read) {
            EXPECT_EQ(pd::Generic().CurveCount, 2) << c.name;
            EXPECT_TRUE(Shows("heating") || Shows("T (K)")) << c.name;
        } else {
            ASSERT_EQ(kit::script::Boxes().size(), 1u) << c.name;
            EXPECT_EQ(kit::script::Boxes()[0].text, "Incompatible format for Graphics representation!");
            // Reload repeats the message: the name is already the mode's.
            EXPECT_EQ(Command(gres::Cmd_Generic_Reload), 1);
            EXPECT_EQ(kit::script::Boxes().size(), 2u);
        }
    }
}

TEST(Pendrake_Generic_Mode, ReloadCloseAndTheStartScreen)
{
    Generic_Session s;
    // Reload before any file: the selector.
    kit::script::Answer(kit::Common_Cancel, "");
    EXPECT_EQ(Command(gres::Cmd_Generic_Reload), 1);
    // Reload of a .gdf reads it again from disk.
    std::vector<std::string> lines = Example_Gdf;
    const std::string file = s.Write("g.gdf", lines);
    kit::script::Answer(kit::Common_OK, file);
    ASSERT_EQ(Command(gres::Cmd_Generic_Open), 0);
    lines[0] = "TITLE changed";
    s.Write("g.gdf", lines);
    EXPECT_EQ(Command(gres::Cmd_Generic_Reload), 0);
    EXPECT_EQ(pd::Generic().GraphTitle.trimmed(), "changed");
    EXPECT_TRUE(Shows("changed"));
    // Close: the start screen, the state reset, the arrays kept.
    pd::Start_Config().Program_Name = "Pendrake";
    EXPECT_EQ(Command(gres::Cmd_Generic_Close), 0);
    EXPECT_TRUE(Shows("Generic Graphics Mode"));
    EXPECT_TRUE(Shows("Pendrake"));
    EXPECT_EQ(pd::Generic().CurveCount, 0);
    EXPECT_TRUE(pd::Generic().CurrentFile.trimmed().empty());
    EXPECT_EQ(pd::Generic().PlotKind, "polyl");
    EXPECT_TRUE(pd::Generic().XValues.allocated());
    EXPECT_EQ(Command(gres::Cmd_Generic_Exit), -1);
}

TEST(Pendrake_Generic_Mode, ExportNames)
{
    struct Case {
        const char* name;
        const char* kind;
        std::string file;
    } cases[] = {
        {"plot", "ps", "plot.ps"},
        {"plot.eps", "ps", "plot.ps"},
        {"plot.ps", "emf", "plot.emf"},
        {"my.data/plot", "ps", "my.data/plot.ps"},
        {"/tmp/a.b/c.d.e  ", "emf", "/tmp/a.b/c.d.emf"},
    };
    for (const Case& c : cases) EXPECT_EQ(pd::Export_File_Name(c.name, c.kind), c.file) << c.name;
}

// The metafile export converted by emf2svg-conv (Debian's emf2svg): the first set's curve is a
// path through its points at the pixels the frame area and the data's ranges put them.
TEST(Pendrake_Generic_Mode, TheMetafilesCurveConvertsToTheSamePixels)
{
    Generic_Session s;
    kit::script::Answer(kit::Common_OK, s.Write("g.gdf", Example_Gdf));
    ASSERT_EQ(Command(gres::Cmd_Generic_Open), 0);
    const fs::path emf = s.dir / "graph.emf", svg = s.dir / "graph.svg";
    pd::Export_Generic_Graph_To("emf", emf.string());
    ASSERT_TRUE(kit::script::Boxes().empty());
    const std::string command = "emf2svg-conv -i '" + emf.string() + "' -o '" + svg.string() + "' -w 1000 -h 600";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = Text_Of(svg);
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06X", pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour));
    // The curve: a path of three points, in the set's colour.
    const std::regex path("<path[^>]*d=\"M ([-0-9.]+),([-0-9.]+) L ([-0-9.]+),([-0-9.]+) L ([-0-9.]+),([-0-9.]+) *\"[^>]*stroke=\"" +
                          std::string(colour) + "\"", std::regex::icase);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, path)) << colour << "\n" << text.substr(0, 3000);
    const double xmin = 10, xmax = 200, ymin = 5.4301 - 0.0003, ymax = 5.4335 + 0.0003;
    const double xs[] = {10, 100, 200}, ys[] = {5.4301, 5.4310, 5.4335};
    const pd::Drawing_Space& sp = pd::Space();
    for (int i = 0; i < 3; ++i) {
        const double px = (sp.area_x1 + (xs[i] - xmin) / (xmax - xmin) * (sp.area_x2 - sp.area_x1)) * 1000;
        const double py = (1 - (sp.area_y1 + (ys[i] - ymin) / (ymax - ymin) * (sp.area_y2 - sp.area_y1))) * 600;
        // The converter stretches the inclusive bounds, 0..999, over the width asked.
        EXPECT_NEAR(std::stod(m[1 + 2 * i]) * 999 / 1000, px, 0.6) << i;
        EXPECT_NEAR(std::stod(m[2 + 2 * i]) * 999 / 1000, py, 0.6) << i;
    }
}

TEST(Pendrake_Generic_Mode, ExportsWriteTheGraphAndKeepTheScreen)
{
    Generic_Session s;
    kit::script::Answer(kit::Common_OK, s.Write("g.gdf", Example_Gdf));
    ASSERT_EQ(Command(gres::Cmd_Generic_Open), 0);
    const std::size_t screen = Generic_Session::Ops().size();
    struct Case {
        int command;
        const char* answer;
        const char* file;
        std::string shows;
    } cases[] = {
        {gres::Cmd_Generic_Export_PS, "plot", "plot.ps", "(Lattice parameter against temperature)"},
        {gres::Cmd_Generic_Export_EMF, "plot.ps", "plot.emf", " EMF"},
    };
    for (const Case& c : cases) {
        kit::script::Answer(kit::Common_OK, (s.dir / c.answer).string());
        EXPECT_EQ(Command(c.command), 0);
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.file;
        EXPECT_NE(Text_Of(s.dir / c.file).find(c.shows), std::string::npos) << c.file;
        EXPECT_FALSE(fs::exists(s.dir / (std::string(c.file) + ".part")));
        EXPECT_EQ(Generic_Session::Ops().size(), screen) << "the screen keeps its picture";
    }
    EXPECT_EQ(kit::Hardcopy_Option(kit::Hardcopy_Metafile_Kind), kit::Metafile_Enhanced);
    EXPECT_EQ(kit::Hardcopy_Option(kit::Hardcopy_Orientation), 1);
    // A cancelled selector and a blank name end quietly; a folder that is not there says so.
    kit::script::Answer(kit::Common_Cancel, (s.dir / "no").string());
    Command(gres::Cmd_Generic_Export_PS);
    kit::script::Answer(kit::Common_OK, "   ");
    Command(gres::Cmd_Generic_Export_PS);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_FALSE(fs::exists(s.dir / "no.ps"));
    const fs::path missing = s.dir / "missing" / "plot.ps";
    kit::script::Answer(kit::Common_OK, missing.string());
    Command(gres::Cmd_Generic_Export_PS);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "The graphic could not be written to " + missing.string() + " (No such file or directory)");
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
