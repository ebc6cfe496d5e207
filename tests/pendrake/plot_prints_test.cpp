// The plot's prints and exports as the user makes them: Pendrake started, the PbSO4 profile file
// opened from File/Open, the window sized, then File/Print or an export command answered in its
// selector. The print holds the whole window in an A4 page in either orientation; the DXF export
// cuts what the window clips to the frame (the reflection ticks beyond it too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "common/process.h"
#include "contrast.h"
#include "kit/bmp_reader.h"
#include "kit/page_vertices.h"
#include "kit/model.h"
#include "plotter/core/main_program.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/core/preferences_file.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/calculation_dialogs.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;

const std::string Prf = std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/pbso4_prf3.prf";

std::string Text_Of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Command(int id) { pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = id}); }

// Pendrake started, its window of the given size, the profile file opened from File/Open.
void Start_And_Open(const Window_Session& w, int width, int height, const std::string& prf = Prf)
{
    setenv("HOME", w.Dir().c_str(), 1);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    kit::script::Resize_Window(0, width, height);
    kit::script::Answer(kit::Common_OK, prf);
    Command(res::Cmd_Open_Prf);
    ASSERT_EQ(pd::Main_Plot().mode, "single");
}

// The page Ghostscript draws of a print holds the plot's curves as the window shows them: each
// vertex of each curve in its colour, at its place in the window scaled to the page.
void Expect_Page_Shows_The_Curves(const fs::path& ps, int width, int height)
{
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    const fs::path page = ps.parent_path() / "page.bmp";
    const auto r = bremtok_test::Run_Process({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                              "-sDEVICE=bmp16m", "-r72", "-sOutputFile=" + page.string(), ps.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(page);
    ASSERT_EQ(b.width, width);
    ASSERT_EQ(b.height, height);
    const kit_tests::Vertices_Seen seen =
        kit_tests::Vertices_On_Page(Bitmap_Ops(), {pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour)}, b);
    ASSERT_GT(seen.vertices, 100);
    EXPECT_GE(seen.found, seen.vertices * 95 / 100) << seen.found << " of " << seen.vertices;
}

TEST(Pendrake_Plot_Prints, ThePrintHoldsTheWholeWindowInAnA4PageInEitherOrientation)
{
    struct Case {
        int width, height;
    } cases[] = {{1400, 600}, {1000, 700}, {600, 900}, {500, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Window_Session w("print");
        Start_And_Open(w, c.width, c.height);
        ASSERT_EQ(kit::Window_Width(0), c.width);
        const fs::path ps = w.Dir() / "print.ps";
        kit::script::Answer(kit::Common_OK, ps.string());
        Command(res::Cmd_Print);
        const std::string text = Text_Of(ps);
        const std::size_t at = text.find("%%BoundingBox: ");
        ASSERT_NE(at, std::string::npos);
        std::istringstream box(text.substr(at + 15));
        int left = 0, bottom = 0, right = 0, top = 0;
        box >> left >> bottom >> right >> top;
        const int width = right - left, height = top - bottom;
        // Centred in the A4 page in points, half an inch from its nearer edges, in the window's
        // proportions.
        EXPECT_NEAR(left, 595 - right, 1);
        EXPECT_NEAR(bottom, 842 - top, 1);
        EXPECT_GE(std::min(left, bottom), 36);
        EXPECT_LE(std::min(left, bottom), 37);
        EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(c.width) / c.height, 0.01);
        // On white: neither the frame's green nor the area's grey of the screen.
        for (const int colour : {pd::Preferences().G2D_Background, pd::Preferences().G2D_Foreground}) {
            char rgb[64];
            std::snprintf(rgb, sizeof rgb, "%.4f %.4f %.4f setrgbcolor", (colour & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                          ((colour >> 16) & 255) / 255.0);
            EXPECT_EQ(text.find(rgb), std::string::npos) << rgb;
        }
        EXPECT_EQ(pd::Preferences().G2D_Background, pd::RGB(150, 200, 150)) << "the screen keeps its colours";
        Expect_Page_Shows_The_Curves(ps, width, height);
        // A PostScript export after it is the picture alone, at the corner of its own box.
        const fs::path eps = w.Dir() / "after.ps";
        pd::Export_Plot_To(kit::Hardcopy_PostScript, eps.string());
        EXPECT_NE(Text_Of(eps).find("%%BoundingBox: 0 0 " + std::to_string(c.width) + " " + std::to_string(c.height)),
                  std::string::npos);
    }
}

// File/Save Graphic, its format dialog confirmed on the PostScript it offers and the file
// answered in the selector: the picture alone at the window's size, which Ghostscript draws with
// the window's curves in their places.
TEST(Pendrake_Plot_Prints, SaveGraphicInPostScriptDrawsTheWindowsCurves)
{
    Window_Session w("save_graphic");
    Start_And_Open(w, 1000, 700);
    const fs::path ps = w.Dir() / "plot.ps";
    const std::size_t boxes = kit::script::Boxes().size();
    kit::script::Queue(kit::Push_Button, kit::Message{.win = res::Dialog_Export_Format, .value1 = kit::Common_OK});
    kit::script::Answer(kit::Common_OK, ps.string());
    Command(res::Cmd_Save_Graphic);
    EXPECT_EQ(kit::script::Boxes().size(), boxes);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Export_Format));
    EXPECT_NE(Text_Of(ps).find("%%BoundingBox: 0 0 1000 700"), std::string::npos);
    Expect_Page_Shows_The_Curves(ps, 1000, 700);
}

TEST(Pendrake_Plot_Prints, TheDxfExportKeepsTheTicksAndCurvesInTheFrame)
{
    Window_Session w("dxf");
    Start_And_Open(w, 1000, 700);
    // Save graphic in the DXF format (the script cannot tick a radio button inside the format
    // dialog's own loop), the file answered in its selector.
    const fs::path dxf = w.Dir() / "plot.dxf";
    kit::script::Answer(kit::Common_OK, dxf.string());
    pd::Export_Plot(kit::Hardcopy_DXF);
    std::istringstream in(Text_Of(dxf));
    const pd::Drawing_Space& sp = pd::Space();
    const double left = sp.area_x1 * 1000 - 0.5, right = sp.area_x2 * 1000 + 0.5;
    const double bottom = sp.area_y1 * 700 - 0.5, top = sp.area_y2 * 700 + 0.5;
    // Every vertex of the curves and every vertical line (the reflection ticks, the x axis's
    // marks) within the frame.
    std::string code, value, kind;
    double x = 0, x2 = 0;
    int vertical = 0, vertices = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::stoi(code);
        if (c == 0) {
            if (kind == "LINE" && std::abs(x - x2) < 1e-6) {
                ++vertical;
                EXPECT_TRUE(x >= left && x <= right) << x;
            }
            kind = value;
        }
        if (c == 10) x = std::stod(value);
        if (c == 11) x2 = std::stod(value);
        if (c == 20 && kind == "VERTEX") {
            ++vertices;
            const double y = std::stod(value);
            EXPECT_TRUE(x >= left && x <= right && y >= bottom && y <= top) << x << ", " << y;
        }
    }
    EXPECT_GE(vertical, 14);  // the ticks of the file's reflections
    EXPECT_GT(vertices, 1000);
}

TEST(Pendrake_Plot_Prints, TheTitleFitsTheWindowSmallerThenWrapped)
{
    const std::string title = "PbSO4 (anglesite), Cu Ka X-ray pattern of the powder-diffraction round robin";
    struct Case {
        int width, height;
        std::size_t lines;
    } cases[] = {{1600, 700, 1}, {1000, 700, 1}, {600, 700, 2}, {350, 700, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Window_Session w("title");
        Start_And_Open(w, c.width, c.height);
        const float full = pd::Font_Height_From_Size(pd::Preferences().G2D_Title.Size);
        std::vector<const kit::model::Draw_Op*> lines;
        for (const auto& op : Bitmap_Ops())
            if (op.kind == kit::model::Draw_Op::Kind::Text && op.text.size() >= 5 && title.find(op.text) != std::string::npos)
                lines.push_back(&op);
        ASSERT_EQ(lines.size(), c.lines);
        std::string joined;
        for (const auto* op : lines) {
            joined += (joined.empty() ? "" : " ") + op->text;
            // In the window's pixels, the centred text's ends.
            const double width = kit::backend::Text_Width(op->font, op->font_height, op->font_style, op->text, c.width, c.height);
            const double x = (op->x1 - op->ux1) / (op->ux2 - op->ux1) * c.width;
            EXPECT_GE(x - width / 2, 0) << op->text;
            EXPECT_LE(x + width / 2, c.width) << op->text;
            EXPECT_GE(op->font_height, 0.75f * full - 1e-6f);
            EXPECT_LE(op->font_height, full + 1e-6f);
        }
        EXPECT_EQ(joined, title);
        // Lines read downwards, each above the frame.
        for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_LT(lines[k]->y1, lines[k - 1]->y1);
    }
}

TEST(Pendrake_Plot_Prints, ANameTypedWithoutAnExtensionGetsTheFormats)
{
    Window_Session w("extension");
    Start_And_Open(w, 1000, 700);
    kit::script::Answer(kit::Common_OK, (w.Dir() / "print").string());
    Command(res::Cmd_Print);
    kit::script::Answer(kit::Common_OK, (w.Dir() / "plot").string());
    pd::Export_Plot(kit::Hardcopy_DXF);
    kit::script::Answer(kit::Common_OK, (w.Dir() / "v1.2" / "kept.ps").string());
    fs::create_directories(w.Dir() / "v1.2");
    Command(res::Cmd_Print);
    EXPECT_TRUE(fs::exists(w.Dir() / "print.ps"));
    EXPECT_TRUE(fs::exists(w.Dir() / "plot.dxf"));
    EXPECT_TRUE(fs::exists(w.Dir() / "v1.2" / "kept.ps"));
    EXPECT_FALSE(fs::exists(w.Dir() / "print"));
    EXPECT_TRUE(kit::script::Boxes().size() <= 1u) << testing::PrintToString(kit::script::Box_Texts());
}

TEST(Pendrake_Plot_Prints, EachPhasesTicksStandInTheRowOfItsIndexInTheReflectionColour)
{
    Window_Session w("phases");
    Start_And_Open(w, 1000, 700, std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/pbso4_two_prf3.prf");
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    ASSERT_EQ(info.Num_Phases, 2);
    const int plain = pd::Kit_Colour(pd::Preferences().Refl_Colour);
    std::map<int, std::set<int>> colours;                   // phase -> tick colours
    std::map<int, std::set<std::pair<float, float>>> rows;  // phase -> tick ends
    std::map<float, int> phase_at;
    for (int r = 1; r <= info.Num_Refl; ++r) phase_at[info.Refl_Pos(r)] = info.Refl_Phase(r);
    for (const auto& op : Bitmap_Ops())
        if (op.kind == kit::model::Draw_Op::Kind::Line && op.x1 == op.x2 && phase_at.count(op.x1)) {
            colours[phase_at[op.x1]].insert(op.colour);
            rows[phase_at[op.x1]].insert({op.y1, op.y2});
        }
    EXPECT_EQ(colours[1], std::set<int>{plain});
    EXPECT_EQ(colours[2], std::set<int>{plain});
    ASSERT_EQ(rows[1].size(), 1u);
    ASSERT_EQ(rows[2].size(), 1u);
    EXPECT_NE(*rows[1].begin(), *rows[2].begin());
}

TEST(Pendrake_Plot_Prints, ALegendEntryTooNearTheBackgroundIsDrawnInAReadableShadeOfItsColour)
{
    Window_Session w("legend");
    setenv("HOME", w.Dir().c_str(), 1);
    // The user's saved preferences: profile 2 in yellow, profile 1 in dark blue.
    pd::Set_Default_Preferences();
    pd::Preferences().Profile_Line[0].Colour = pd::RGB(0, 0, 160);
    pd::Preferences().Profile_Line[1].Colour = pd::RGB(255, 255, 0);
    int status = 1;
    std::string message;
    pd::Write_Preferences(status, message, "global");
    ASSERT_EQ(status, 0) << message;
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    std::vector<std::string> files;
    for (const char* name : {"a.xy", "b.xy"}) {
        files.push_back((w.Dir() / name).string());
        std::ofstream(files.back()) << "10 5 1\n11 7 1\n12 6 1\n";
    }
    kit::script::Answer_Files(files);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    const int frame = pd::Kit_Colour(pd::Preferences().G2D_Foreground);
    const auto luma = [](int c) { return 0.299 * ((c >> 16) & 0xff) + 0.587 * ((c >> 8) & 0xff) + 0.114 * (c & 0xff); };
    std::map<std::string, int> legend;
    for (const auto& op : Bitmap_Ops())
        if (op.kind == kit::model::Draw_Op::Kind::Text && (op.text == "a.xy" || op.text == "b.xy")) legend[op.text] = op.colour;
    ASSERT_EQ(legend.size(), 2u);
    // The selection loads in name order: a.xy is profile 1.
    EXPECT_EQ(legend["a.xy"], Shown(0, 0, 160));  // readable as it is
    const int yellow = legend["b.xy"];
    EXPECT_GE(std::abs(luma(yellow) - luma(frame)), 79.5);
    EXPECT_EQ((yellow >> 16) & 0xff, (yellow >> 8) & 0xff);  // still a yellow, darker
    EXPECT_EQ(yellow & 0xff, 0);
}

// Four scans opened from File/Open and their sum made by Profiles/Summation, on the default
// palette: each of the five curves and each name of the key (the sum's "<summation>" too) reads
// on the plot's area, at a contrast of 3 or more, and the five curves stand apart in colour.
TEST(Pendrake_Plot_Prints, FourScansAndTheirSumReadOnThePlotArea)
{
    Window_Session w("palette");
    setenv("HOME", w.Dir().c_str(), 1);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    std::vector<std::string> files;
    for (const char* name : {"a.xy", "b.xy", "c.xy", "d.xy"}) {
        files.push_back((w.Dir() / name).string());
        std::ofstream(files.back()) << "10 5 1\n11 7 1\n12 6 1\n";
    }
    kit::script::Answer_Files(files);
    Command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 4);
    kit::Message m{.win = res::Dialog_Sum, .value1 = res::Select_All};
    kit::script::Queue(kit::Push_Button, m);
    m.value1 = kit::Common_OK;
    kit::script::Queue(kit::Push_Button, m);
    Command(res::Cmd_Summation);
    ASSERT_EQ(pd::Loaded().nperfiles, 5);
    const int area = pd::Kit_Colour(pd::Preferences().G2D_Foreground);
    std::set<int> curves;
    std::map<std::string, int> key;
    for (const auto& op : Bitmap_Ops()) {
        if (op.kind == kit::model::Draw_Op::Kind::Polyline || op.kind == kit::model::Draw_Op::Kind::Markers)
            curves.insert(op.colour);
        if (op.kind == kit::model::Draw_Op::Kind::Text) key[op.text] = op.colour;
    }
    EXPECT_GE(curves.size(), 5u);
    for (const int c : curves) EXPECT_GE(Contrast(c, area), 3.0) << std::hex << c;
    for (const char* name : {"a.xy", "b.xy", "c.xy", "d.xy", "<summation>"}) {
        ASSERT_TRUE(key.count(name)) << name;
        EXPECT_GE(Contrast(key[name], area), 3.0) << name << " " << std::hex << key[name];
    }
}

TEST(Pendrake_Plot_Prints, TheNavigationButtonsAndToolSwitchesSayWhatTheyDo)
{
    Window_Session w("labels");
    Start_And_Open(w, 1000, 700);
    std::vector<std::string> tips;
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar(2)) tips.push_back(t.tip);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "Right"), 1);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "All right"), 1);
    std::vector<std::string> texts;
    for (const kit::script::Menu_Shown& m : kit::script::Menu_Bar()) texts.push_back(m.text);
    for (const char* t : {"Enable fitting", "Disable fitting", "Enable peak detection", "Disable peak detection",
                          "Enable background points", "Disable background points"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), t), 1) << t;
}

}  // namespace

namespace {

// File > Print onto a file that is there asks first, as Save Graphic's selector does: No keeps
// the file as it was, Yes replaces it with the print.
TEST(Pendrake_Plot_Prints, APrintOntoAnExistingFileAsksFirst)
{
    Window_Session w("print_asks");
    Start_And_Open(w, 1000, 700);
    const fs::path ps = w.Dir() / "old.ps";
    std::ofstream(ps) << "an older picture\n";
    for (const int answer : {kit::Common_No, kit::Common_Yes}) {
        const std::size_t before = kit::script::Boxes().size();
        kit::script::Answer(kit::Common_OK, ps.string());
        kit::script::Answer(answer);
        Command(res::Cmd_Print);
        ASSERT_EQ(kit::script::Boxes().size(), before + 1);
        EXPECT_EQ(kit::script::Boxes().back().text, "The file exist,\rDo you want overwrite it?");
        EXPECT_EQ(kit::script::Boxes().back().title, "Print...");
        EXPECT_EQ(Text_Of(ps) == "an older picture\n", answer == kit::Common_No);
    }
    EXPECT_EQ(Text_Of(ps).rfind("%!PS", 0), 0u);
}

}  // namespace
