// The graphics window's print and exports on the headless kit, through its commands: the names
// proposed and mended, the hard copies' sizes and dark option, the PostScript rendered by
// Ghostscript and the metafile converted by emf2svg-conv against the window's contour lines, a
// device that cannot write, and the ASCII section against numpy planes of the working map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "common/process.h"
#include "fourier/gui/ascii_section.h"
#include "fourier/gui/graphics_exports.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/view_commands.h"
#include "kit/bmp_reader.h"
#include "kit/page_vertices.h"
#include "kit/model.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using Op = kit::model::Draw_Op;
using quenmap_test::Session;

void Command(int command)
{
    kit::Message m;
    m.value1 = command;
    ASSERT_TRUE(q::Serve_Graphics_Message(kit::Menu_Select, m));
}

void Start()
{
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
    q::Main_State().Code_Name = "sample";
    q::View().N_Levels = 5;
    q::View().Layer = {1, 1, 2};
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
}

std::string Text_Of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<Op>& Window_Ops() { return kit::model::S().window_surfaces[0].ops; }

std::set<int> Level_Colours()
{
    std::set<int> colours;
    const q::Quenmap_Environment& env = q::Environment();
    for (int l = 1; l <= q::View().N_Levels; ++l) colours.insert(q::Kit_Colour(env.Palette[env.Level_Style[l].Colour]));
    return colours;
}

TEST(Quenmap_Graphics_Exports, NamesProposedAndMended)
{
    struct Proposal {
        const char *code, *ext, *name;
    };
    for (const Proposal& p : {Proposal{"sample", "emf", "sample.emf"}, {"", "ps", "quenmap.ps"}, {"   ", "asc", "quenmap.asc"},
                              {"run.2", "asc", "run.2.asc"}})
        EXPECT_EQ(q::Proposed_Export_Name(p.code, p.ext), p.name) << p.code;
    struct Chosen {
        const char *chosen, *ext, *file;
    };
    // Everything after the first "." of the base name gives way; a dot in a folder does not count.
    for (const Chosen& c : {Chosen{"pic.old.out", "emf", "pic.emf"}, {"/d/v1.2/pic", "emf", "/d/v1.2/pic.emf"},
                            {"/d/v1.2/pic.x.y", "ps", "/d/v1.2/pic.ps"}, {"pic", "asc", "pic.asc"}, {"pic.", "ps", "pic.ps"},
                            {"dir.d/a.b.c  ", "asc", "dir.d/a.asc"}, {"sample.wmf", "emf", "sample.emf"}})
        EXPECT_EQ(q::Export_Name(c.chosen, c.ext), c.file) << c.chosen;
}

TEST(Quenmap_Graphics_Exports, MetafileHoldsTheWindowsContourLines)
{
    Session s("quenmap_export_metafile");
    Start();
    const fs::path dir = s.Work();
    // Cancelled: the proposal kept, nothing written.
    kit::script::Answer(kit::Exit_Cancelled);
    Command(res::Cmd_Metafile);
    EXPECT_EQ(q::View().Metafile_Name, "sample.emf");
    EXPECT_FALSE(fs::exists(dir / "sample.emf"));
    kit::script::Answer(kit::Common_OK, (dir / "pic.old.out").string());
    Command(res::Cmd_Metafile);
    EXPECT_TRUE(kit::script::Boxes().empty());
    const fs::path emf = dir / "pic.emf";
    ASSERT_TRUE(fs::exists(emf));
    EXPECT_EQ(q::View().Metafile_Name, emf.string());
    EXPECT_EQ(kit::Hardcopy_Option(6), 2) << "the black background is dark";
    const std::string bytes = Text_Of(emf);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
    if (!fs::exists("/usr/bin/emf2svg-conv")) GTEST_SKIP() << "no emf2svg-conv here";
    const fs::path svg = dir / "pic.svg";
    const auto r = bremtok_test::Run_Process({"/usr/bin/emf2svg-conv", "-i", emf.string(), "-o", svg.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = Text_Of(svg);
    // Every contour polyline of the window is a path in its level's colour.
    const std::set<int> levels = Level_Colours();
    std::map<int, int> shown, converted;
    for (const Op& o : Window_Ops())
        if (o.kind == Op::Kind::Polyline && levels.count(o.colour)) ++shown[o.colour];
    ASSERT_EQ(shown.size(), levels.size());
    const std::regex path("<path[^>]*stroke=\"#([0-9A-Fa-f]{6})\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it) {
        const int colour = std::stoi((*it)[1].str(), nullptr, 16);
        if (levels.count(colour)) ++converted[colour];
    }
    EXPECT_EQ(converted, shown);
}

// The PostScript page, drawn by Ghostscript, has each contour vertex of the window in its
// level's colour, at the window's place scaled to the page.
TEST(Quenmap_Graphics_Exports, PostScriptShowsTheSectionsContourPixels)
{
    Session s("quenmap_export_postscript");
    Start();
    const fs::path dir = s.Work();
    kit::script::Answer(kit::Common_OK, (dir / "pic").string());
    Command(res::Cmd_PostScript);
    const fs::path ps = dir / "pic.ps";
    ASSERT_TRUE(fs::exists(ps));
    EXPECT_EQ(q::View().PostScript_Name, ps.string());
    const q::Hardcopy_Size size = q::Hardcopy_Extent(kit::Hardcopy_PostScript, kit::Window_Width(0), kit::Window_Height(0));
    EXPECT_NE(Text_Of(ps).find("%%BoundingBox: 0 0 " + std::to_string(size.width) + " " + std::to_string(size.height)),
              std::string::npos);
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    const fs::path page = dir / "page.bmp";
    const auto r = bremtok_test::Run_Process({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=bmp16m",
                                              "-r72", "-sOutputFile=" + page.string(), ps.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(page);
    ASSERT_EQ(b.width, size.width);
    ASSERT_EQ(b.height, size.height);
    const kit_tests::Vertices_Seen seen = kit_tests::Vertices_On_Page(Window_Ops(), Level_Colours(), b);
    ASSERT_GT(seen.vertices, 100);
    EXPECT_GE(seen.found, seen.vertices * 98 / 100) << seen.found << " of " << seen.vertices;
    // The background between the lines is the window's black.
    EXPECT_EQ(b.Pixel(b.width / 2, 2), 0);
}

TEST(Quenmap_Graphics_Exports, DarkOptionPrintAndADeviceThatCannotWrite)
{
    Session s("quenmap_export_print");
    Start();
    q::Environment().Background_RGB = q::Pack_RGB(255, 255, 255);
    kit::script::Answer(kit::Common_OK, "");
    Command(res::Cmd_Print_View);
    EXPECT_EQ(kit::Hardcopy_Option(6), 0) << "white is not dark";
    const auto& calls = kit::script::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hardcopy 10 printer"), calls.end());
    EXPECT_TRUE(kit::script::Boxes().empty());
    // Cancelled print options: no copy.
    const std::size_t before = std::count(calls.begin(), calls.end(), "hardcopy 10 printer");
    kit::script::Answer(kit::Exit_Cancelled);
    Command(res::Cmd_Print_View);
    EXPECT_EQ(static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "hardcopy 10 printer")), before);
    // A folder that is not there: said in a box, nothing written.
    const fs::path missing = s.Work() / "no" / "pic.ps";
    kit::script::Answer(kit::Common_OK, missing.string());
    Command(res::Cmd_PostScript);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The picture could not be written to " + missing.string()});
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(s.Work() / "no"));
}

// The size of the last copy the printer took.
int Printed_Width = 0, Printed_Height = 0;
bool Take_Print(const kit::model::Surface& picture, const std::string& path)
{
    Printed_Width = picture.width, Printed_Height = picture.height;
    return static_cast<bool>(std::ofstream(path) << "printed\n");
}

// Print takes the printer's printable extent: the window's shape in the square of its shorter
// side, whichever way the page is turned (the scripted printer's page: 2330 x 3358 pixels).
TEST(Quenmap_Graphics_Exports, PrintFillsThePrintableExtent)
{
    Session s("quenmap_export_extent");
    Start();
    kit::model::Register_Hardcopy_Device(kit::Hardcopy_Printer, Take_Print);
    const double w = kit::Window_Width(0), h = kit::Window_Height(0);
    ASSERT_GT(w, h);
    for (int orientation : {kit::Orientation_Portrait, kit::Orientation_Landscape}) {
        kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, orientation);
        Printed_Width = Printed_Height = 0;
        kit::script::Answer(kit::Common_OK, (s.Work() / "view.pdf").string());
        Command(res::Cmd_Print_View);
        EXPECT_TRUE(kit::script::Boxes().empty());
        EXPECT_EQ(Printed_Width, 2330) << orientation;
        EXPECT_EQ(Printed_Height, std::lround(h * 2330 / w)) << orientation;
    }
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, 0);
    kit::model::Register_Hardcopy_Device(kit::Hardcopy_Printer, nullptr);
}

std::vector<std::string> Lines_Of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each case of the fixture: the export of that section, its title and cell lines, then u, v and
// the density of every point as numpy has them, in their columns.
TEST(Quenmap_Ascii_Section, PointsMatchNumpyPlanesOfTheWorkingMap)
{
    Session s("quenmap_ascii_section");
    q::Start_Up(0, nullptr);
    q::Install_View_Commands();
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/ascii_sections.txt");
    std::string word, name;
    int cases = 0;
    while (in >> word >> name) {
        SCOPED_TRACE(name);
        ASSERT_EQ(word, "case");
        int nx = 0, ny = 0, nz = 0, view = 0, layer = 0, points = 0;
        float l[6];
        in >> nx >> ny >> nz;
        for (float& x : l) in >> x;
        in >> view >> layer >> points;
        quenmap_test::Set_Map({5.3f, 6.1f, 7.2f}, {90.0f, 104.5f, 90.0f}, nx, ny, nz);
        q::Map_Model& m = q::Model();
        m.Title = "Analytic density " + name;
        m.X_Lim = {l[0], l[1]}, m.Y_Lim = {l[2], l[3]}, m.Z_Lim = {l[4], l[5]};
        m.Step = {(l[1] - l[0]) / nx, (l[3] - l[2]) / ny, (l[5] - l[4]) / nz};
        q::Build_Work_Map();
        q::View_State& v = q::View();
        v.View_Axis = view;
        v.Layer = {1, 1, 1};
        v.Layer[view == 1 ? 2 : view == 2 ? 0 : 1] = layer;
        q::Enter_Graphics_Window();
        const fs::path chosen = s.Work() / (name + ".sec.txt"), file = s.Work() / (name + ".asc");
        kit::script::Answer(kit::Common_OK, chosen.string());
        Command(res::Cmd_Ascii);
        EXPECT_EQ(m.Map_File, file.string());
        EXPECT_FALSE(m.Error_Flag);
        const std::vector<std::string> lines = Lines_Of(file);
        ASSERT_EQ(lines.size(), 2u + static_cast<std::size_t>(points));
        EXPECT_EQ(lines[0], m.Title + std::string(80 - m.Title.size(), ' '));
        EXPECT_EQ(lines[1], "CELL      5.30000     6.10000     7.20000    90.00000   104.50000    90.00000");
        for (int p = 0; p < points; ++p) {
            double u = 0, w = 0, rho = 0;
            in >> u >> w >> rho;
            const std::string& line = lines[static_cast<std::size_t>(2 + p)];
            ASSERT_EQ(line.size(), 38u) << line;
            EXPECT_EQ(line.substr(20, 3), "   ");
            EXPECT_NEAR(std::stod(line.substr(0, 10)), u, 5.1e-5) << p;
            EXPECT_NEAR(std::stod(line.substr(10, 10)), w, 5.1e-5) << p;
            EXPECT_NEAR(std::stod(line.substr(23)), rho, 5.1e-4) << p;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 3);
    // Another viewing axis: the title and cell lines alone.
    q::View().View_Axis = 0;
    EXPECT_EQ(q::Ascii_Section_Records().size(), 2u);
    // A file that cannot be made: the box, the error flag and no file.
    q::Model().Map_File = (s.Work() / "no" / "x.asc").string();
    q::Export_Section_Ascii();
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Error writing file: " + q::Model().Map_File +
                                                                 " (No such file or directory; the file is left as it was)"});
    EXPECT_TRUE(q::Model().Error_Flag);
    EXPECT_FALSE(fs::exists(s.Work() / "no"));
}

}  // namespace
