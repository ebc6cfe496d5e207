// Latview's commands by their ids, through the loop's own handling: Open into the c* plane view
// with its menu, tool-bar and status states, a failed read that changes nothing, the directions
// and layers, the toggles, Close and Exit, the editor window, and the exports: the PostScript
// rendered by ghostscript with the intensity discs where the window has them, and the metafile
// device that cannot write yet saying so.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>

#include "common/menu_walk.h"
#include "common/process.h"
#include "halvane/base/suite_directory.h"
#include "latview_session.h"
#include "ppm_picture.h"
#include "recipview/commands.h"
#include "resources/latview/dialogs_3.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;
using Kind = kit::model::Draw_Op::Kind;
using latview_test::Command;
using latview_test::Session;

bool Checked(int c) { return kit::WMenuGetState(c, kit::Item_Checked) == 1; }
bool Enabled(int c) { return kit::WMenuGetState(c, kit::Item_Enabled) == 1; }

std::vector<int> Bar(int bar)
{
    std::vector<int> commands;
    for (const auto& t : kit::script::Tool_Bar(bar)) commands.push_back(t.command);
    return commands;
}

std::vector<int> Commands_Of(std::span<const kit::Tool_Item_Template> items)
{
    std::vector<int> commands;
    for (const auto& t : items) commands.push_back(t.command);
    return commands;
}

// si.kvf in a folder of its own, opened through the selector.
fs::path Open_Silicon(const Session& session)
{
    const fs::path dir = session.Work() / "data";
    fs::create_directories(dir);
    fs::copy_file(latview_test::Fixture("si.kvf"), dir / "si.kvf", fs::copy_options::overwrite_existing);
    latview_test::Open((dir / "si.kvf").string());
    return dir;
}

// Latview Help (the menu's and the tool bar's) opens Latview's page of the suite's documents in
// the kit's help window, before a file is open and after.
TEST(LatviewCommands, HelpOpensLatviewsPage)
{
    Session session("latview_help");
    const std::string page = halvane::suite::Find_Document("docs/programs/latview.md");
    ASSERT_FALSE(page.empty());
    for (int opened = 0; opened < 2; ++opened) {
        if (opened == 1) Open_Silicon(session);
        for (int c : {res::Cmd_Help, res::Cmd_Help_Button}) {
            SCOPED_TRACE(std::to_string(c) + (opened ? " with a file" : ""));
            EXPECT_TRUE(Enabled(c));
            const std::size_t before = kit::script::Calls().size();
            EXPECT_TRUE(latview_test::Command(c));
            std::vector<std::string> helps;
            for (std::size_t i = before; i < kit::script::Calls().size(); ++i)
                if (kit::script::Calls()[i].starts_with("help ")) helps.push_back(kit::script::Calls()[i]);
            EXPECT_EQ(helps, std::vector<std::string>{"help " + page});
            EXPECT_TRUE(kit::script::Box_Texts().empty());
        }
    }
}

TEST(LatviewCommands, StartStatesAndOpenIntoThePlaneView)
{
    Session session("latview_open");
    for (int c : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_2D, res::Cmd_View_3D}) EXPECT_FALSE(Enabled(c)) << c;
    EXPECT_EQ(kit::script::Tool_Bar_Count(), 1);
    EXPECT_EQ(Bar(1), Commands_Of(res::Tool_Bar_30101));
    EXPECT_EQ(kit::Status_Bar_Text(1), "Cell Parameters:");
    EXPECT_EQ(kit::Status_Bar_Text(5), "HKL:");
    const fs::path dir = Open_Silicon(session);
    const lv::Visualiser_Model& m = lv::Model();
    ASSERT_EQ(m.Reader_Status, 0);
    EXPECT_EQ(fs::current_path(), dir) << "the chosen file's directory";
    EXPECT_EQ(m.Input_File_Name, "si.kvf");
    EXPECT_EQ(lv::Run().Command_File, "si");
    EXPECT_TRUE(lv::View().Mode_2D);
    EXPECT_EQ(lv::Drawing().View_Direction, 3);
    for (int c : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_2D, res::Cmd_View_3D}) EXPECT_TRUE(Enabled(c)) << c;
    // Atoms and no reflection file: the intensities shown are the calculated ones.
    for (int c : {res::Cmd_View_2D, res::Cmd_View_C, res::Cmd_Observed, res::Cmd_I_Calc}) EXPECT_TRUE(Checked(c)) << c;
    EXPECT_FALSE(Checked(res::Cmd_I_Obs));
    EXPECT_FALSE(Checked(res::Cmd_View_3D));
    EXPECT_FALSE(Enabled(res::Cmd_ED_Angles));
    // Without an action List Reflections stays greyed with a file open.
    EXPECT_FALSE(Enabled(res::Cmd_List_Reflections));
    EXPECT_EQ(kit::script::Tool_Bar_Count(), 2);
    EXPECT_EQ(Bar(2), Commands_Of(res::Tool_Bar_30102));
    EXPECT_EQ(kit::Status_Bar_Text(2), "      5.4310      5.4310      5.4310   90.00   90.00   90.00");
    EXPECT_EQ(kit::Status_Bar_Text(4), "F d -3 m");
    EXPECT_EQ(kit::Status_Bar_Text(6), " ") << "no indices of an earlier file";
    EXPECT_TRUE(lv::Drawing().Show_Intensities);
    EXPECT_EQ(latview_test::Count(Kind::Circle), 40) << "the 20 allowed nodes of hk0 and their intensity symbols";

    // A failed read leaves menus, tool bars, view and the job shown as they were: a wrong
    // keyword, a reflection file of words or of other bytes than text, each named with its reason.
    const std::size_t reflections = m.Model_Reflections.Ref.size();
    latview_test::Write_Text(dir / "bad.kvf", "CELL 5 5 5 90 90 90\nSPGR P 1\nWAVE 1 2\n");
    latview_test::Write_Text(dir / "words.hkl", "1 0 0 10.0 1.0\nnot a reflection\n");
    latview_test::Write_Text(dir / "junk.hkl", std::string("\x7f" "ELF\x02\x01\x01\x00\x00 1 0 0 5 1\n", 18));
    const std::string atom = "CELL 5 5 5 90 90 90\nSPGR P m -3 m\nATOM Fe Fe 0 0 0 0.5\nHKLFIL ";
    latview_test::Write_Text(dir / "words.kvf", atom + "words.hkl\n");
    latview_test::Write_Text(dir / "junk.kvf", atom + "junk.hkl\n");
    const std::pair<const char*, std::string> failed[] = {
        {"bad.kvf", "Error reading the Wavelength\nbad.kvf, line 3, item 2: \"2\" stands past the 1 values the line holds"},
        {"words.kvf", "The reflection file words.hkl, line 2: h k l F sigma or h k l Fobs Fcalc sigma expected (not a reflection)"},
        {"junk.kvf", "The file junk.hkl is not a text file (line 1 holds the byte 0x7f, of no text)"},
    };
    for (const auto& [file, box] : failed) {
        const std::size_t shown = kit::script::Box_Texts().size();
        latview_test::Open((dir / file).string());
        ASSERT_EQ(kit::script::Box_Texts().size(), shown + 1) << file;
        EXPECT_EQ(kit::script::Box_Texts().back(), box);
        EXPECT_EQ(kit::script::Tool_Bar_Count(), 2);
        EXPECT_TRUE(Checked(res::Cmd_View_C));
        EXPECT_EQ(lv::Model().Input_File_Name, "si.kvf") << file;
        EXPECT_EQ(lv::Run().Command_File, "si");
        EXPECT_EQ(lv::Model().Model_Reflections.Ref.size(), reflections);
    }
    // A cancelled selector reads nothing and keeps the job.
    kit::script::Answer(kit::Exit_Cancelled);
    Command(res::Cmd_Open);
    EXPECT_EQ(lv::Run().Command_File, "si");
    EXPECT_EQ(lv::Model().Input_File_Name, "si.kvf");
    EXPECT_EQ(kit::script::Box_Texts().size(), 3u);
}

// The circles drawn, as (centre, radius) rows in drawing order.
std::vector<std::array<float, 3>> Circles()
{
    std::vector<std::array<float, 3>> c;
    for (const auto& op : latview_test::Window_Ops())
        if (op.kind == Kind::Circle) c.push_back({op.x1, op.y1, op.x2});
    return c;
}

// A model of atoms without a reflection file opens on its calculated intensities: what I_Calc
// then draws is what the window showed, and I_Obs, which it has none of, draws only the nodes'
// dots. A file with observed values opens on them.
TEST(LatviewCommands, AModelOfAtomsOpensOnItsCalculatedIntensities)
{
    Session session("latview_calculated");
    const fs::path dir = Open_Silicon(session);
    const auto opened = Circles();
    ASSERT_EQ(opened.size(), 40u);
    Command(res::Cmd_I_Calc);
    EXPECT_EQ(Circles(), opened);
    Command(res::Cmd_I_Obs);
    EXPECT_NE(Circles(), opened);
    latview_test::Write_Text(dir / "fe.hkl", "1 1 0 10.0 1.0\n2 0 0 5.0 0.5\n");
    latview_test::Write_Text(dir / "fe.kvf", "CELL 5 5 5 90 90 90\nSPGR P m -3 m\nATOM Fe Fe 0 0 0 0.5\nHKLFIL fe.hkl\n");
    latview_test::Open((dir / "fe.kvf").string());
    ASSERT_TRUE(kit::script::Box_Texts().empty()) << testing::PrintToString(kit::script::Box_Texts());
    EXPECT_TRUE(Checked(res::Cmd_I_Obs));
    EXPECT_FALSE(Checked(res::Cmd_I_Calc));
}

TEST(LatviewCommands, DirectionsLayersAndToggles)
{
    Session session("latview_views");
    Open_Silicon(session);
    lv::Drawing_State& d = lv::Drawing();
    const lv::Visualiser_Model& m = lv::Model();
    struct Case {
        int command, view;
        lv::Vec3_SP u1, u2;
    };
    for (const Case& c : {Case{res::Cmd_View_A, 1, {0, 1, 0}, {0, 0, 1}}, Case{res::Cmd_View_B, 2, {1, 0, 0}, {0, 0, 1}},
                          Case{res::Cmd_View_C, 3, {1, 0, 0}, {0, 1, 0}}}) {
        Command(c.command);
        EXPECT_EQ(d.View_Direction, c.view);
        EXPECT_EQ(d.Plane_Basis[0], c.u1);
        EXPECT_EQ(d.Plane_Basis[1], c.u2);
        for (int other : {res::Cmd_View_A, res::Cmd_View_B, res::Cmd_View_C}) EXPECT_EQ(Checked(other), other == c.command);
        for (int e : {res::Cmd_Up, res::Cmd_Down, res::Cmd_Reciprocal_Cell}) EXPECT_TRUE(Enabled(e));
        // Pressed again, the checked direction does nothing.
        const std::size_t ops = latview_test::Window_Ops().size();
        d.View_Direction = 0;
        Command(c.command);
        EXPECT_EQ(d.View_Direction, 0);
        EXPECT_EQ(latview_test::Window_Ops().size(), ops);
        d.View_Direction = c.view;
    }
    // Up and down stop at the reflections' limits of l.
    const int l_max = m.Index_Limits[5], l_min = m.Index_Limits[4];
    for (int i = 0; i < l_max + 3; ++i) Command(res::Cmd_Up);
    EXPECT_EQ(m.Layer_Index[2], l_max);
    for (int i = 0; i < l_max - l_min + 3; ++i) Command(res::Cmd_Down);
    EXPECT_EQ(m.Layer_Index[2], l_min);
    struct Toggle {
        int command;
        bool* flag;
    };
    for (const Toggle& t : {Toggle{res::Cmd_Observed, &d.Show_Intensities}, Toggle{res::Cmd_Absences, &d.Show_Absences},
                            Toggle{res::Cmd_Circles, &d.Show_Resolution_Circles},
                            Toggle{res::Cmd_Reciprocal_Cell, &d.Show_Reciprocal_Cell}}) {
        const bool before = *t.flag;
        Command(t.command);
        EXPECT_EQ(*t.flag, !before) << t.command;
        EXPECT_EQ(Checked(t.command), !before);
        Command(t.command);
        EXPECT_EQ(*t.flag, before);
    }
    for (int kind : {2, 1, 0}) {
        const int commands[] = {res::Cmd_I_Obs, res::Cmd_I_Calc, res::Cmd_I_Difference};
        Command(commands[kind]);
        EXPECT_EQ(d.Intensity_Kind, kind);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Checked(commands[k]), k == kind);
    }
}

TEST(LatviewCommands, CloseExitAndTheEditorWindow)
{
    Session session("latview_close");
    Open_Silicon(session);
    Command(res::Cmd_Edit_Input);
    int editor = 0;
    for (int id = 1; id < 10; ++id)
        if (kit::Window_Is_Open(id)) editor = id;
    ASSERT_NE(editor, 0);
    EXPECT_NE(kit::Edit_Text(editor).find("F d -3 m :2"), std::string::npos);
    // Its close box closes only it.
    kit::Message close;
    close.win = editor;
    EXPECT_TRUE(lv::Serve_Message(kit::Close_Request, close));
    EXPECT_FALSE(kit::Window_Is_Open(editor));

    Command(res::Cmd_Close);
    EXPECT_FALSE(lv::View().Mode_2D);
    EXPECT_EQ(kit::script::Tool_Bar_Count(), 1);
    for (int c : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_2D, res::Cmd_View_3D}) EXPECT_FALSE(Enabled(c)) << c;
    for (int part : {2, 4, 6}) EXPECT_EQ(kit::Status_Bar_Text(part), " ");
    bool splash = false;
    for (const auto& op : latview_test::Window_Ops()) splash = splash || op.text == "Latview Program";
    EXPECT_TRUE(splash);
    EXPECT_TRUE(lv::Model().Plane_Points.Ref.empty());
    EXPECT_FALSE(Command(res::Cmd_Exit)) << "Exit ends the loop";
    close.win = 0;
    EXPECT_FALSE(lv::Serve_Message(kit::Close_Request, close)) << "so does the main window's close box";
}

TEST(LatviewCommands, AFileWithAGeometryOpensInThe3DView)
{
    Session session("latview_geometry");
    latview_test::Write_Text("geo.kvf", "CELL 5 5 5 90 90 90\nSPGR P 1\nDIFGEOM 1\n");
    latview_test::Open((session.Work() / "geo.kvf").string());
    EXPECT_EQ(lv::Model().Reader_Status, 0);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    EXPECT_TRUE(lv::View().Mode_3D);
    EXPECT_EQ(lv::Model().N_Spots, 0) << "no angle file, no spots";
    EXPECT_TRUE(Enabled(res::Cmd_Close));
    EXPECT_FALSE(Enabled(res::Cmd_View_2D));
}

TEST(LatviewCommands, ThePostScriptExportHoldsTheDiscsTheWindowShows)
{
    Session session("latview_export");
    const fs::path dir = Open_Silicon(session);
    Command(res::Cmd_I_Calc);  // a file without observed values: the calculated ones have sizes
    Command(res::Cmd_PostScript);
    ASSERT_TRUE(fs::exists(dir / "si.ps")) << "named after the input file";
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The plot was written to " + (dir / "si.ps").string()});
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    const auto r = bremtok_test::Run_Process({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=ppmraw",
                                              "-r72", "-sOutputFile=" + (dir / "si.ppm").string(), (dir / "si.ps").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    latview_test::Picture picture;
    ASSERT_TRUE(latview_test::Read_Ppm((dir / "si.ppm").string(), picture));
    ASSERT_EQ(picture.width, kit::Window_Width(0));
    ASSERT_EQ(picture.height, kit::Window_Height(0));
    // Every intensity disc of 3 pixels or more, at its centre in the window's pixels, in its colour.
    int discs = 0;
    for (const auto& op : latview_test::Window_Ops()) {
        if (op.kind != Kind::Circle || op.fill != kit::Fill_Solid || op.x2 < 3.0f) continue;
        const int px = static_cast<int>(std::lround((op.x1 - op.ux1) / (op.ux2 - op.ux1) * picture.width - 0.5));
        const int py = static_cast<int>(std::lround((op.uy2 - op.y1) / (op.uy2 - op.uy1) * picture.height - 0.5));
        EXPECT_EQ(picture.At(px, py), op.colour) << op.x1 << " " << op.y1;
        ++discs;
    }
    EXPECT_GE(discs, 12);
    EXPECT_EQ(picture.At(picture.width / 2 + 7, picture.height / 2 + 7), 0) << "the black background between the nodes";
}

// An export that would replace a file of the same name asks first: No keeps the file, Yes
// writes the plot over it; the first export asks nothing.
TEST(LatviewCommands, AnExportAsksBeforeReplacingAFile)
{
    for (const auto& [command, extension] : {std::pair{res::Cmd_PostScript, ".ps"}, std::pair{res::Cmd_Metafile, ".emf"}}) {
        SCOPED_TRACE(extension);
        Session session(std::string("latview_export_replace") + extension);
        const fs::path dir = Open_Silicon(session);
        const fs::path file = dir / (std::string("si") + extension);
        latview_test::Write_Text(file, "the user's own file\n");
        kit::script::Answer(kit::Common_No);
        Command(command);
        ASSERT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The file " + file.string() + " exists: replace it by this plot?"});
        EXPECT_EQ(bremtok_test::Read_File(file), "the user's own file\n");
        kit::script::Reset();
        kit::script::Answer(kit::Common_Yes);
        Command(command);
        EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"The file " + file.string() + " exists: replace it by this plot?",
                                                                      "The plot was written to " + file.string()}));
        EXPECT_NE(bremtok_test::Read_File(file), "the user's own file\n");
    }
}

TEST(LatviewCommands, TheMetafileHoldsTheWindowsDiscs)
{
    Session session("latview_metafile");
    const fs::path dir = Open_Silicon(session);
    Command(res::Cmd_Metafile);
    ASSERT_TRUE(fs::exists(dir / "si.emf"));
    // The file converts into one ellipse for each of the window's circles and round markers (the
    // origin's marker is a plus).
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The plot was written to " + (dir / "si.emf").string()});
    std::size_t shown = 0;
    for (const auto& op : latview_test::Window_Ops()) {
        const bool round = kit::model::Marker_Outline(op.marker, 0, 0, 1, 1, false).circle;
        shown += op.kind == Kind::Markers ? (round ? op.points.size() : 0)
                 : op.kind == Kind::Circle || (op.kind == Kind::Marker && round) ? 1 : 0;
    }
    if (!fs::exists("/usr/bin/emf2svg-conv")) GTEST_SKIP() << "no emf2svg-conv here";
    const auto r = bremtok_test::Run_Process({"/usr/bin/emf2svg-conv", "-i", (dir / "si.emf").string(), "-o", (dir / "si.svg").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(dir / "si.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int ellipses = 0;
    for (std::size_t at = svg.find("<ellipse"); at != std::string::npos; at = svg.find("<ellipse", at + 1)) ++ellipses;
    EXPECT_EQ(static_cast<std::size_t>(ellipses), shown);
}

using namespace bremtok_test;

// Silicon opened in the plane view (its c* view on show): the intensities, directions, overlays
// and dialogs of the plane; the exports written under the job's name.
constexpr Expected_Outcome Plane_Rows[] = {
    Selector(res::Cmd_Open, "file Latview Files"),
    View_Changed(res::Cmd_Edit_Input),
    Selector(res::Cmd_Open_In_Editor, "file Editing-a-File"),
    View_Changed(res::Cmd_Close),
    View_Changed(res::Cmd_Print),
    Writes(res::Cmd_PostScript, "si.ps"),
    Writes(res::Cmd_Metafile, "si.emf"),
    Ends(res::Cmd_Exit),
    View_Changed(res::Cmd_View_A),
    View_Changed(res::Cmd_View_B),
    Idle(res::Cmd_View_C),  // on show already: it does nothing
    View_Changed(res::Cmd_I_Obs),
    View_Changed(res::Cmd_I_Calc),
    View_Changed(res::Cmd_I_Difference),
    Greyed(res::Cmd_List_Reflections),
    Dialog(res::Cmd_Resolution_Circles, res::Dialog_Circles),
    Dialog(res::Cmd_Change_Cells, res::Dialog_Unit_Cells),
    Dialog(res::Cmd_Dynamic_Cell, res::Dialog_Dynamic_Cell),
    Dialog(res::Cmd_Change_Space_Group, res::Dialog_Space_Group),
    Dialog(res::Cmd_Change_D_Min, res::Dialog_Resolution),
    Dialog(res::Cmd_XYZ_Limits, res::Dialog_View_Box),
    Greyed(res::Cmd_ED_Angles),  // no electron-diffraction planes in the file
    View_Changed(res::Cmd_Determine_Cell),
    Dialog(res::Cmd_About, res::Dialog_About),
    Help(res::Cmd_Help, "latview"),
    Help(res::Cmd_Help_Button, "latview"),
    Idle(res::Cmd_View_2D),  // on show already
    View_Changed(res::Cmd_View_3D),
    Dialog(res::Cmd_View_User, res::Dialog_Zone_Axis),
    View_Changed(res::Cmd_Up),
    View_Changed(res::Cmd_Down),
    View_Changed(res::Cmd_Circles),
    View_Changed(res::Cmd_Observed),
    View_Changed(res::Cmd_Absences),
    View_Changed(res::Cmd_Reciprocal_Cell),
};

// Bare, the commands of a file wait for one; the exports write the empty plane.
constexpr Expected_Outcome Bare_Rows[] = {
    Greyed(res::Cmd_Close),
    Greyed(res::Cmd_Print),
    Greyed(res::Cmd_View_2D),
    Greyed(res::Cmd_View_3D),
    Greyed(res::Cmd_View_User),
    Greyed(res::Cmd_Up),
    Greyed(res::Cmd_Down),
    Greyed(res::Cmd_Circles),
    Greyed(res::Cmd_Observed),
    Greyed(res::Cmd_Absences),
    Greyed(res::Cmd_Reciprocal_Cell),
    Writes(res::Cmd_PostScript, "latview.ps"),
    Writes(res::Cmd_Metafile, "latview.emf"),
    Dialog(res::Cmd_ED_Angles, res::Dialog_ED_Planes),
    Greyed(res::Cmd_Edit_Input),
    Greyed(res::Cmd_View_A),
    Greyed(res::Cmd_View_B),
    Greyed(res::Cmd_View_C),
};

// Silicon's 3D view: its mouse modes, the rotation about x or y on already.
constexpr Expected_Outcome Space_Rows[] = {
    View_Changed(res::Cmd_View_2D),
    Idle(res::Cmd_View_3D),     // on show already
    Idle(res::Cmd_Rotate_XY),   // the mode on already
    View_Changed(res::Cmd_Rotate_Z),
    View_Changed(res::Cmd_Translate),
    View_Changed(res::Cmd_New_Centre),
    View_Changed(res::Cmd_Zoom),
    Dialog(res::Cmd_Reciprocal_Cell, res::Dialog_Cell_Settings),
};

// Every menu item and tool-bar button acts or stands greyed, walked from the bare start, from
// silicon's plane view and from its 3D view, gives the kind of outcome its command is for; List
// Reflections and both Helps, with no action, are greyed.
TEST(LatviewCommands, EveryItemGivesTheOutcomeOfItsKind)
{
    Session session("latview_walk");
    bool ended = false;
    const auto serve = [&] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !lv::Serve_Message(kind, m) || ended;
        if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
    };
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        serve();
    };
    const auto program_state = [&] { return std::to_string(ended); };
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        const auto prepare = [&] {
            fs::current_path(session.Work());
            // Each item meets the folder as a user would at that start: no export of an earlier
            // item stands there to be asked about.
            std::vector<fs::path> exports;
            for (const auto& e : fs::recursive_directory_iterator(session.Work()))
                if (e.path().extension() == ".ps" || e.path().extension() == ".emf") exports.push_back(e.path());
            for (const fs::path& p : exports) fs::remove(p);
            kit::script::Reset();
            latview_test::Reset_Program();
            lv::Open_Main_Window();
            lv::Begin_Message_Loop();
            kit::script::Settle();
            ended = false;
            if (start >= 1) Open_Silicon(session);
            if (start == 2) choose(res::Cmd_View_3D);
        };
        std::vector<bremtok_test::Menu_Walk_Item> walked =
            bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, session.Work(), program_state);
        for (const auto& bar : {std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30101),
                                start == 2 ? std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30103)
                                           : std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30102)}) {
            const auto tools = bremtok_test::Walk_Tool_Bar(bar, prepare, choose, session.Work(), program_state);
            walked.insert(walked.end(), tools.begin(), tools.end());
        }
        const std::vector<int> greyed = bremtok_test::Greyed_Items(walked);
        EXPECT_NE(std::find(greyed.begin(), greyed.end(), res::Cmd_List_Reflections), greyed.end());
        const std::vector<Expected_Outcome> table = start == 0   ? With_Rows(Plane_Rows, Bare_Rows)
                                                    : start == 1 ? With_Rows(Plane_Rows, {})
                                                                 : With_Rows(Plane_Rows, Space_Rows);
        // The 3D view's bar takes the place of the plane's.
        Expect_Outcomes("Latview", start == 0 ? "bare" : start == 1 ? "silicon's plane view" : "silicon's 3D view", walked, table,
                        Rows::Walked_Somewhere);
        walks.push_back(walked);
    }
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
    Expect_Every_Row_Walked("Latview", walks, With_Rows(Plane_Rows, Space_Rows));
    // A file lights what waits for one; Close greys it again.
    kit::script::Reset();
    latview_test::Reset_Program();
    lv::Open_Main_Window();
    lv::Begin_Message_Loop();
    Open_Silicon(session);
    for (int c : res::File_Commands) EXPECT_EQ(kit::WMenuGetState(c, kit::Item_Enabled), 1) << c;
    choose(res::Cmd_Close);
    for (int c : res::File_Commands) EXPECT_EQ(kit::WMenuGetState(c, kit::Item_Enabled), 0) << c;
}

}  // namespace
