// The viewer program on the headless kit: the command line's name rules, the file it opens,
// zoom and rotation by drags, the command table, Close and Reload, the save refusal in a box,
// READ CONTINUOUS over a rewritten file, the moment listing in a folder of its own, and the
// dialogs as their resources lay them out.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>

#include <unistd.h>

#include "common/menu_walk.h"
#include "common/process_limit.h"
#include "kit/gl.h"
#include "halvane/base/suite_directory.h"
#include "kit/model.h"
#include "kit/script.h"
#include "resources/vistrom/dialogs.h"
#include "resources/vistrom/menu_30001.h"
#include "viewer/polyhedra.h"
#include "viewer/primitives.h"
#include "viewer/structure_file.h"
#include "viewer/tool_dialogs.h"
#include "viewer/viewer_main.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace res = bremtok::resources::vistrom;
namespace fs = std::filesystem;

fs::path Tmp(const std::string& name) {
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path p = fs::path(tmp ? tmp : "/tmp") / "vistrom_main" / name;
    fs::create_directories(p.parent_path());
    return p;
}

std::string Read_All(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

// What the kit has pending, served as the loop serves it: the scene drawn again after each message.
void Serve_As_The_Loop() {
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) {
        Viewer_Message(kind, m);
        Redraw();
    }
}

class Viewer_Session : public ::testing::Test {
protected:
    void Start(const std::string& file) {
        kit::script::Reset();
        viewer_tests::Fresh_Viewer();
        End_Viewer();
        Viewer() = {};
        std::string a0 = "Vistrom", a1 = file;
        char* argv[] = {a0.data(), a1.data(), nullptr};
        Start_Viewer(file.empty() ? 1 : 2, argv);
    }
    // The viewer on a copy of CsCl, its READ CONTINUOUS box ticked: the click comes to the loop
    // as a field change of the view panel.
    void Start_Reading_Continuously(const fs::path& file) {
        fs::copy_file(Fixture("cscl1.vsr"), file, fs::copy_options::overwrite_existing);
        Start(file.string());
        kit::script::Click(res::Dialog_View, res::View_Continuous);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) Viewer_Message(kind, m);
    }
    void TearDown() override { End_Viewer(); }
    static void Drag(int kind, int x, int y) {
        kit::Message m;
        m.win = Viewer().Picture_Window;
        m.x = x;
        m.y = y;
        m.button = 1;
        Viewer_Message(kind, m);
    }
};

TEST(ViewerNames, CommandLineNames) {
    const std::pair<const char*, const char*> rows[] = {
        {"model", "model.vsr"},         {"model.kvf", "model.kvf"},   {"MODEL.VSR", "MODEL.VSR"},
        {"\"my model\"", "my model.vsr"}, {"\"ab.vsr\"", "ab.vsr"},   {"  dir/x.Vsr", "dir/x.Vsr"},
    };
    for (const auto& [in, want] : rows) EXPECT_EQ(Structure_Name(in), want) << in;
}

TEST_F(Viewer_Session, OpensTheFileOfItsCommandLineAndDrawsIt) {
    Start(Fixture("cscl1.vsr").substr(0, Fixture("cscl1.vsr").size() - 4));  // ".vsr" appended
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    ASSERT_NE(Viewer().Picture_Window, 0);
    kit::WDialogSelect(res::Dialog_View);
    EXPECT_EQ(kit::Dialog_Gl_Window(res::View_Picture), Viewer().Picture_Window);  // the panel's picture
    EXPECT_EQ(Scene().Window_Width, 600);
    EXPECT_EQ(Scene().Window_Height, 480);
    const auto& r = kit::gl::Recorded();
    EXPECT_NE(std::find(r.begin(), r.end(), "viewport 0 -60 600 600"), r.end());
    kit::WDialogSelect(res::Dialog_View);
    std::string shown;
    kit::WDialogGetString(res::View_File, shown);
    EXPECT_EQ(shown, Viewer().Structure_File);
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogGetString(res::Sym_Symbol, shown);
    EXPECT_EQ(shown, "P m -3 m");
}

// Open of a file whose numbers do not read: a box naming the file, the line and the reason; the
// picture, and the file that Save and Reload take, stay those of the file shown.
TEST_F(Viewer_Session, OpenOfADamagedFileKeepsThePictureShown) {
    Start(Fixture("cscl1.vsr"));
    const fs::path bad = Tmp("damaged.vsr");
    std::ofstream(bad) << "CELL 8.48 5.398 6.958 90 90 90\nATOM Pb Pb 0.18769 NaN 0.16753\nATOM S S 0.06 0.25 0.68\n";
    kit::script::Answer(kit::Common_OK, bad.string());
    Viewer_Command(res::Cmd_Open);
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(kit::script::Box_Texts()[0], "ATOM: " + bad.string() + ", line 2, item 4 (y): \"NaN\" is not a finite number");
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    EXPECT_EQ(Viewer().Structure_File, Fixture("cscl1.vsr"));
    Viewer_Command(res::Cmd_Reload);
    EXPECT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
}

// The structure files that drew a 10 A cube, dropped an atom or showed an empty cell without a
// word: File > Open says which line and word, and the picture stays the file's on show. A whole
// file without its last line end opens, with the warning.
TEST_F(Viewer_Session, OpenRefusesWordsInNumbersAndACutFileAndWarnsOfAnUnendedLine) {
    Start(Fixture("cscl1.vsr"));
    struct Case {
        std::string name, text, said;
    };
    const std::string cell = "CELL 5.64 5.64 5.64 90 90 90\n", na = "ATOM Na Na 0 0 0\n";
    const std::vector<Case> cases = {
        {"abc.vsr", "CELL abc 5.64 5.64 90 90 90\n" + na, "line 1, item 1 (a): \"abc\" is not a number"},
        {"points.vsr", "CELL 5.64.0 5.64 5.64 90 90 90\n" + na, "line 1, item 1 (a): \"5.64.0\" is not a number"},
        {"glued.vsr", "CELL 5.64 5.64x197 5.64 90 90 90\n" + na, "line 1, item 2 (b): \"5.64x197\" is not a number"},
        {"half.vsr", cell + "ATOM Na Na 0.5x 0 0\n", "line 2, item 3 (x): \"0.5x\" is not a number"},
        {"cut.vsr", cell + na + "ATOM Cl Cl 0.5 0.5", "line 3: \"Cl Cl 0.5 0.5\" ends before item 5 (z)"},
    };
    // The boxes the last Open showed.
    std::size_t seen = 0;
    const auto new_boxes = [&seen] {
        const std::vector<std::string> all = kit::script::Box_Texts();
        const std::vector<std::string> fresh(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return fresh;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Tmp(c.name);
        std::ofstream(file, std::ios::binary) << c.text;
        kit::script::Answer(kit::Common_OK, file.string());
        Viewer_Command(res::Cmd_Open);
        const std::vector<std::string> boxes = new_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(file.string() + ", " + c.said), std::string::npos) << boxes[0];
        EXPECT_EQ(Atom_List().Atoms.size(), 2u);
        ASSERT_TRUE(Scene().Cell);
        EXPECT_FLOAT_EQ(Scene().Cell->a, 4.12f);
        EXPECT_EQ(Viewer().Structure_File, Fixture("cscl1.vsr"));
    }
    const fs::path whole = Tmp("unended.vsr");
    std::ofstream(whole, std::ios::binary) << cell << na << "ATOM Cl Cl 0.5 0.5 0.5";
    kit::script::Answer(kit::Common_OK, whole.string());
    Viewer_Command(res::Cmd_Open);
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    EXPECT_FLOAT_EQ(Scene().Cell->a, 5.64f);
    EXPECT_EQ(Viewer().Structure_File, whole.string());
    EXPECT_EQ(new_boxes(), std::vector<std::string>{whole.string() + ", line 3 has no line end: read as written (a file cut there "
                                                                     "would end on a shorter value)"});
}

// The view panel bears the file's name; closed by its box, the Options menu's View panel and
// the Open of a file bring it back.
TEST_F(Viewer_Session, TheViewPanelComesBack) {
    Start(Fixture("cscl1.vsr"));
    const auto shown = [] { return kit::model::S().dialogs.at(res::Dialog_View)->shown; };
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_View), "cscl1.vsr");
    ASSERT_TRUE(shown());
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_Panel, kit::Item_Checked), 1);
    kit::script::Close_Window(res::Dialog_View);
    Serve_As_The_Loop();
    EXPECT_FALSE(shown());
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_Panel, kit::Item_Checked), 0);
    kit::script::Choose_Menu(res::Cmd_View_Panel);
    Serve_As_The_Loop();
    EXPECT_TRUE(shown());
    kit::script::Close_Window(res::Dialog_View);
    Serve_As_The_Loop();
    EXPECT_FALSE(shown());
    kit::script::Answer(kit::Common_OK, Fixture("cscl1.vsr"));
    Viewer_Command(res::Cmd_Open);
    EXPECT_TRUE(shown());
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_Panel, kit::Item_Checked), 1);
}

TEST_F(Viewer_Session, DragsZoomAndRotate) {
    Start(Fixture("cscl1.vsr"));
    Viewer().Mouse_Mode = 2;
    Drag(kit::Mouse_Button_Down, 100, 100);
    EXPECT_FALSE(Primitives().Fine);
    Drag(kit::Mouse_Move, 140, 100);  // horizontal: shrinks
    Drag(kit::Mouse_Move, 140, 90);
    Drag(kit::Mouse_Move, 140, 120);
    Drag(kit::Mouse_Button_Up, 140, 120);
    EXPECT_FLOAT_EQ(Scene().Zoom_Factor, 1.0f * 0.95f * 0.95f * 1.05f);
    Viewer().Mouse_Mode = 1;
    Drag(kit::Mouse_Button_Down, 300, 240);
    Drag(kit::Mouse_Move, 360, 240);
    Drag(kit::Mouse_Button_Up, 360, 240);
    const Quaternion want = Trackball_Rotation(Trackball_Point(300, 240, 600, 480), Trackball_Point(360, 240, 600, 480));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Settings().View_Quaternion[i], want[i], 1e-6f);
    // Reload keeps the turned view, Open takes the file's.
    Viewer_Command(res::Cmd_Reload);
    EXPECT_NEAR(Settings().View_Quaternion[0], want[0], 1e-6f);
    kit::script::Answer(kit::Common_OK, Fixture("cscl1.vsr"));
    Viewer_Command(res::Cmd_Open);
    EXPECT_EQ(Settings().View_Quaternion, (Quaternion{1, 0, 0, 0}));
}

TEST_F(Viewer_Session, CommandTableSwitches) {
    Start(Fixture("cscl1.vsr"));
    struct Row {
        int command;
        std::function<bool()> holds;
    };
    const std::vector<Row> rows = {
        {res::Cmd_Hide_Cell, [] { return Scene().Cell->Hide_Cell; }},
        {res::Cmd_Multiple_Cells, [] { return !Scene().Cell->Hide_Cell && Scene().Cell->Multiple_Cells; }},
        {res::Cmd_Single_Cell, [] { return !Scene().Cell->Hide_Cell && !Scene().Cell->Multiple_Cells; }},
        {res::Cmd_Hide_Axes, [] { return Scene().Axes->Hide_Axes; }},
        {res::Cmd_Show_Axes, [] { return !Scene().Axes->Hide_Axes; }},
        {res::Cmd_Hide_Atoms, [] { return Atom_List().Atoms[0].Hidden && Atom_List().Atoms[1].Hidden; }},
        {res::Cmd_Show_Atoms, [] { return !Atom_List().Atoms[0].Hidden; }},
        {res::Cmd_New, [] { return Atom_List().Atoms.size() == 2; }},
        {res::Cmd_Magnetic_Atoms, [] { return Atom_List().Atoms.size() == 2; }},
        {res::Cmd_About, [] { return kit::script::Dialog_Modality(res::Dialog_About) == kit::Modal; }},
        {res::Cmd_Atoms, [] { return kit::script::Dialog_Modality(res::Dialog_Atoms) == kit::Modeless; }},
    };
    for (const Row& r : rows) {
        Viewer_Command(r.command);
        EXPECT_TRUE(r.holds()) << r.command;
    }
    kit::script::Answer(kit::Common_OK, "255 0 0");
    Viewer_Command(res::Cmd_Background);
    EXPECT_EQ(Settings().Background_Colour, (Rgba{255 / 256.0f, 0, 0, 1}));
    Viewer_Command(res::Cmd_Exit);
    EXPECT_FALSE(Viewer().Running);
}

TEST_F(Viewer_Session, CloseWithYesSavesAndEmptiesThenReloadReadsItBack) {
    const fs::path file = Tmp("close.vsr");
    fs::copy_file(Fixture("cscl1.vsr"), file, fs::copy_options::overwrite_existing);
    Start(file.string());
    kit::script::Answer(kit::Common_Yes);
    Viewer_Command(res::Cmd_Close);
    EXPECT_TRUE(Atom_List().Atoms.empty());
    EXPECT_EQ(Viewer().Structure_File, file.string());
    ASSERT_FALSE(kit::script::Boxes().empty());
    EXPECT_EQ(kit::script::Boxes().back().text, "Do you want to save the changes ?");
    Viewer_Command(res::Cmd_Reload);
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    // On a full disk (no file past 100 bytes) the box names the file and the reason; the file stays.
    const std::string saved = Read_All(file);
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        const bremtok_test::Limit size(RLIMIT_FSIZE, 100);
        Viewer_Command(res::Cmd_Save);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(kit::script::Boxes().back().text,
              " Error writing file: " + file.string() + " (File too large; the file is left as it was)");
    EXPECT_EQ(Read_All(file), saved);
    // Saving over the file the editor holds is refused in a box; the file stays.
    Viewer_Command(res::Cmd_Edit_File);
    ASSERT_TRUE(Viewer().Editor_Open);
    const std::string before = Read_All(file);
    Viewer_Command(res::Cmd_Save);
    EXPECT_EQ(kit::script::Boxes().back().text, " The file is being edited! Please close the file before saving!");
    EXPECT_EQ(Read_All(file), before);
}

TEST_F(Viewer_Session, ReadContinuousFollowsARewrittenFile) {
    const fs::path file = Tmp("continuous.vsr");
    Start_Reading_Continuously(file);
    EXPECT_TRUE(Viewer().Read_Continuous);
    // Unchanged: no read (an atom added by hand stays).
    Add_Atom("X1", "O", {0.25f, 0.25f, 0.25f}, 0.5f, 1.0f, false);
    EXPECT_FALSE(Continuous_Turn());
    EXPECT_EQ(Atom_List().Atoms.size(), 3u);
    // Each rewrite is read at the turn after the one that first saw it: a file still growing
    // shows a new size at every turn.
    for (int n = 1; n <= 20; ++n) {
        std::ofstream out(file);
        out << "CELL 5 5 5 90 90 90\n";
        for (int i = 0; i < n; ++i) out << "ATOM A" << i << " O 0.1 0.1 " << i / 40.0 << "\n";
        out.close();
        EXPECT_FALSE(Continuous_Turn()) << n;
        EXPECT_TRUE(Continuous_Turn()) << n;
        EXPECT_EQ(Atom_List().Atoms.size(), static_cast<std::size_t>(n));
    }
    std::string shown;
    kit::WDialogSelect(res::Dialog_View);
    kit::WDialogGetString(res::View_File, shown);
    EXPECT_EQ(shown, "READ CONTINUOUS");
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

// A file being written is never read half: one that stops inside a line waits, turn after turn,
// showing the picture before it; once whole it is read. A whole file an editor saved without a
// last line end is read after it has stood unchanged for a second, with its warning.
TEST_F(Viewer_Session, ReadContinuousNeverShowsAHalfWrittenFile) {
    const fs::path file = Tmp("growing.vsr");
    Start_Reading_Continuously(file);
    const std::string head = "CELL 5 5 5 90 90 90\nATOM A1 O 0.1 0.1 0.1\n";
    std::ofstream(file, std::ios::binary) << head << "ATOM A2 O 0.2 0.2";  // cut inside its z
    for (int turn = 0; turn < Unended_Turns - 1; ++turn) EXPECT_FALSE(Continuous_Turn()) << turn;
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    ASSERT_TRUE(Scene().Cell);
    EXPECT_FLOAT_EQ(Scene().Cell->a, 4.12f);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    std::ofstream(file, std::ios::binary) << head << "ATOM A2 O 0.2 0.2 0.25\n";
    EXPECT_FALSE(Continuous_Turn());
    EXPECT_TRUE(Continuous_Turn());
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    EXPECT_FLOAT_EQ(Scene().Cell->a, 5.0f);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    // Whole but without its last line end: read once it has stood unchanged.
    std::ofstream(file, std::ios::binary) << head << "ATOM A2 O 0.2 0.2 0.25\nATOM A3 O 0.3 0.3 0.3";
    int turns = 0;
    while (!Continuous_Turn() && turns < 2 * Unended_Turns) ++turns;
    EXPECT_EQ(turns, Unended_Turns);
    EXPECT_EQ(Atom_List().Atoms.size(), 3u);
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts()[0].find("line 4 has no line end"), std::string::npos);
}

TEST_F(Viewer_Session, MomentListingLeavesTheUsersTempDat) {
    const fs::path dir = Tmp("listing");
    fs::create_directories(dir);
    { std::ofstream(dir / "temp.dat") << "the user's own\n"; }
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    Start(Fixture("mag_centric.vsr"));
    Viewer_Command(res::Cmd_List_Moments);
    fs::current_path(before);
    EXPECT_EQ(Read_All(dir / "temp.dat"), "the user's own\n");
    ASSERT_NE(Viewer().Child_Window, 0);
    ASSERT_FALSE(Viewer().Own_Dir.empty());
    const fs::path listing = fs::path(Viewer().Own_Dir) / "temp.dat";
    ASSERT_TRUE(fs::exists(listing));
    const kit::script::Editor_View view = kit::script::Look_At_Editor(Viewer().Child_Window);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_EQ(view.lines, view.visual_lines);  // unwrapped
    EXPECT_TRUE(kit::script::Editor_Read_Only(Viewer().Child_Window));
    const std::string private_dir = Viewer().Own_Dir;
    End_Viewer();
    EXPECT_FALSE(fs::exists(private_dir));
}

// The two tool bars as their resources give them, each button with its 16 x 16 picture and tip.
TEST_F(Viewer_Session, TwoToolBarsWithTheirPictures) {
    Start("");
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    const std::span<const kit::Tool_Item_Template> bars[] = {res::Tool_Bar_30102, res::Tool_Bar_30101};
    for (int b = 1; b <= 2; ++b) {
        std::vector<kit::script::Tool_Shown> want;
        for (const kit::Tool_Item_Template& t : bars[b - 1])
            want.push_back(t.command == 0 ? kit::script::Tool_Shown{} : kit::script::Tool_Shown{t.command, std::string(t.tip), 16, 16});
        EXPECT_EQ(kit::script::Tool_Bar(b), want) << b;
    }
    EXPECT_EQ(res::Tool_Bar_30102[0].command, res::Cmd_New_File);
    EXPECT_EQ(res::Tool_Bar_30101[0].command, res::Cmd_Background);
}

// The view panel's mouse modes and its recentre button show their pictures; a click on one
// still chooses its mode.
TEST_F(Viewer_Session, TheViewPanelsButtonsShowTheirPictures) {
    Start("");
    for (int field : {res::View_Rotate, res::View_Zoom, res::View_Pan, res::View_Recentre}) {
        int w = 0, h = 0;
        EXPECT_TRUE(kit::script::Field_Picture(res::Dialog_View, field, w, h)) << field;
        EXPECT_EQ(std::pair(w, h), std::pair(24, 24)) << field;
    }
    kit::script::Settle();
    kit::script::Click(res::Dialog_View, res::View_Zoom);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Viewer_Message(kind, m);
    EXPECT_EQ(Viewer().Mouse_Mode, 2);
}

// The splash picture was shown at its place for the start and is hidden again.
TEST_F(Viewer_Session, TheSplashShowsItsPictureAndGoes) {
    Start("");
    const kit::model::Dialog& splash = *kit::model::S().dialogs.at(res::Dialog_Splash);
    EXPECT_EQ(splash.x, (kit::Screen_Width() - 483) / 2);
    EXPECT_EQ(splash.y, (kit::Screen_Height() - 427) / 2 + 42);
    EXPECT_FALSE(splash.shown);
    EXPECT_TRUE(kit::model::S().dialogs.at(res::Dialog_View)->shown);
    // The picture from memory: no file of it is left in the viewer's directory.
    int w = 0, h = 0;
    EXPECT_TRUE(kit::script::Field_Picture(res::Dialog_Splash, res::Splash_Picture, w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(480, 424));
    EXPECT_FALSE(fs::exists(fs::path(Viewer().Own_Dir) / "splash.xpm"));
}

// The spinners of the box and of the radii step by what their commands set.
TEST_F(Viewer_Session, SpinnersStepAsTheirCommandsSet) {
    Start(Fixture("cscl1.vsr"));
    const auto step = [](int command, int dialog, int field, int steps, bool large) {
        Viewer_Command(command);
        kit::script::Step_Spinner(dialog, field, steps, large);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) Viewer_Message(kind, m);
        kit::WDialogSelect(dialog);
        double v = 0;
        kit::WDialogGetReal(field, v);
        return v;
    };
    const float xmin = (*Scene().Box_Limits)[0];
    EXPECT_NEAR(step(res::Cmd_Box, res::Dialog_Box, res::Box_Fields[0], 1, false), xmin + 0.1, 1e-6);
    EXPECT_NEAR(step(res::Cmd_Box, res::Dialog_Box, res::Box_Fields[0], 1, true), xmin + 0.6, 1e-6);
    EXPECT_NEAR((*Scene().Box_Limits)[0], xmin + 0.6f, 1e-6f);  // the box moved at each step
    const double radius = step(res::Cmd_Atoms, res::Page_Atom_Display, res::Atom_Radius, 0, false);
    EXPECT_NEAR(step(res::Cmd_Atoms, res::Page_Atom_Display, res::Atom_Radius, 1, true), radius + 0.5, 1e-6);
    EXPECT_NEAR(Get_Atom(1).Radius, radius + 0.5, 1e-6);
    const double bond = step(res::Cmd_Bonds, res::Page_Bond_Display, res::Bond_Radius, 0, false);
    EXPECT_NEAR(step(res::Cmd_Bonds, res::Page_Bond_Display, res::Bond_Radius, 2, true), bond + 0.6, 1e-6);
    EXPECT_NEAR(step(res::Cmd_Bonds, res::Page_Bond_Display, res::Bond_Radius, -1, false), bond + 0.5, 1e-6);
}

// Every dialog: its fields in the resource's order, each label beside its field, the tab pages.
TEST_F(Viewer_Session, DialogsStandAsTheirResources) {
    Start("");
    for (const kit::Dialog_Template& d : res::Dialogs) {
        if (!kit::Dialog_Is_Loaded(d.id)) kit::WDialogLoad(d.id);
        std::vector<int> want;
        for (const kit::Field_Template& f : d.fields) want.push_back(f.id);
        EXPECT_EQ(kit::script::Field_Order(d.id), want) << d.id;
        for (std::size_t i = 0; i + 1 < d.fields.size(); ++i) {
            using K = kit::Field_Kind;
            const K next = d.fields[i + 1].kind;
            const bool value = next == K::String || next == K::Integer || next == K::Real || next == K::Spinner ||
                               next == K::Trackbar || next == K::Menu || next == K::Text;
            if (d.fields[i].kind == K::Label && !d.fields[i].caption.empty() && value) {
                EXPECT_EQ(kit::script::Field_Beside(d.id, d.fields[i].caption), d.fields[i + 1].id)
                    << d.id << " " << d.fields[i].caption;
            }
        }
    }
    EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Atoms, res::Atoms_Tabs, 2, res::Page_Atom_Display));
    EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Bonds, res::Bonds_Tabs, 1, res::Page_Bond_General));
    // The lists end with their new-entry items.
    kit::WDialogSelect(res::Dialog_Atoms);
    int n = 0;
    kit::WDialogGetMenu(res::Atoms_List, n);
    EXPECT_EQ(n, 1);
}

using namespace bremtok_test;

// Every item from the picture that shows everything: the dialogs of the scene, the job's file
// saved and its selectors, the picture's parts hidden; those that show what shows do nothing.
constexpr Expected_Outcome Shown_Rows[] = {
    Greyed(res::Cmd_New),
    Selector(res::Cmd_Open, "file Open Vistrom files"),
    Box(res::Cmd_Close, "Do you want to save the changes ?"),
    Writes(res::Cmd_Save, "walk.vsr"),
    Selector(res::Cmd_Save_As, "file Save Vistrom files"),
    Selector(res::Cmd_Export, "file Save as Bitmap"),
    Ends(res::Cmd_Exit),
    Dialog(res::Cmd_Symmetry, res::Dialog_Symmetry),
    Dialog(res::Cmd_Lattice, res::Dialog_Cell),
    Dialog(res::Cmd_Atoms, res::Dialog_Atoms),
    Dialog(res::Cmd_Bonds, res::Dialog_Bonds),
    Greyed(res::Cmd_Polyhedra),  // the walk's file draws no polyhedra
    Dialog(res::Cmd_K_Vectors, res::Dialog_K_Vectors),
    Dialog(res::Cmd_Magnetic_Operators, res::Dialog_Magnetic_Operators),
    Greyed(res::Cmd_Magnetic_Atoms),
    View_Changed(res::Cmd_List_Moments),
    Dialog(res::Cmd_Graphics, res::Dialog_Graphics),
    Dialog(res::Cmd_Lamp, res::Dialog_Lamp),
    Dialog(res::Cmd_Box, res::Dialog_Box),
    Dialog(res::Cmd_Axes, res::Dialog_Axes),
    Dialog(res::Cmd_Moment_Dialog, res::Dialog_Moment),
    View_Changed(res::Cmd_View_Panel),
    Help(res::Cmd_Manual, "vistrom.md"),
    Dialog(res::Cmd_About, res::Dialog_About),
    Greyed(res::Cmd_New_File),
    Selector(res::Cmd_Open_File, "file Open Vistrom files"),
    Idle(res::Cmd_Reload),  // the file as loaded: the same picture again
    Writes(res::Cmd_Save_File, "walk.vsr"),
    Selector(res::Cmd_Save_File_As, "file Save Vistrom files"),
    View_Changed(res::Cmd_Edit_File),
    Selector(res::Cmd_Background, "colour"),
    Selector(res::Cmd_Cell_Colour, "colour"),
    View_Changed(res::Cmd_Hide_Cell),
    Idle(res::Cmd_Single_Cell),  // what shows
    View_Changed(res::Cmd_Multiple_Cells),
    View_Changed(res::Cmd_Hide_Axes),
    Idle(res::Cmd_Show_Axes),
    View_Changed(res::Cmd_Hide_Atoms),
    Idle(res::Cmd_Show_Atoms),
    Idle(res::Cmd_Show_H),
    View_Changed(res::Cmd_Hide_H),
    View_Changed(res::Cmd_Hide_Bonds),
    Idle(res::Cmd_Show_Bonds),
    View_Changed(res::Cmd_Hide_Moments),
    Idle(res::Cmd_Show_Moments),
    Idle(res::View_Recentre),  // centred already
};

// From the picture that hides everything and is panned: the other way round.
constexpr Expected_Outcome Hidden_Rows[] = {
    View_Changed(res::Cmd_Reload),      View_Changed(res::Cmd_Single_Cell), Idle(res::Cmd_Hide_Cell),
    View_Changed(res::Cmd_Show_Axes),   Idle(res::Cmd_Hide_Axes),           View_Changed(res::Cmd_Show_Atoms),
    Idle(res::Cmd_Hide_Atoms),          View_Changed(res::Cmd_Show_H),      Idle(res::Cmd_Hide_H),
    View_Changed(res::Cmd_Show_Bonds),  Idle(res::Cmd_Hide_Bonds),          View_Changed(res::Cmd_Show_Moments),
    Idle(res::Cmd_Hide_Moments),        View_Changed(res::View_Recentre),
};

// Every menu item, tool-bar button and push button of the view panel acts or stands greyed:
// walked once from a picture that shows everything and once from one that hides everything and
// is panned, each item chosen as the loop takes it (the scene drawn again after it), each giving
// the kind of outcome its command is for; the items with no action are greyed.
TEST_F(Viewer_Session, EveryItemGivesTheOutcomeOfItsKind) {
    const fs::path file = Tmp("walk/walk.vsr");
    const fs::path dir = file.parent_path();
    fs::copy_file(Fixture("walk.vsr"), file, fs::copy_options::overwrite_existing);
    setenv("BREMTOK", dir.c_str(), 1);  // the manual's folder
    Start(file.string());
    unsetenv("BREMTOK");
    const auto serve = Serve_As_The_Loop;
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        serve();
        if (!Viewer().Running) bremtok_test::walk_detail::Loop_Ended() = true;
    };
    const auto program_state = [] { return std::to_string(Viewer().Running); };
    std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
    const std::vector<int> starts[] = {
        {res::Cmd_Show_Atoms, res::Cmd_Show_H, res::Cmd_Show_Bonds, res::Cmd_Show_Moments, res::Cmd_Show_Axes, res::Cmd_Single_Cell},
        {res::Cmd_Hide_Atoms, res::Cmd_Hide_H, res::Cmd_Hide_Bonds, res::Cmd_Hide_Moments, res::Cmd_Hide_Axes, res::Cmd_Hide_Cell}};
    const auto click = [&](int field) {
        kit::script::Click(res::Dialog_View, field);
        serve();
    };
    const kit::Dialog_Template panel{res::Dialog_View, "", res::View_Fields};
    for (const std::vector<int>& start : starts) {
        const bool panned = &start == &starts[1];
        const auto prepare = [&] {
            Viewer().Running = true;
            // The windows the last item opened closed by their close boxes.
            if (Viewer().Child_Window != 0) kit::script::Close_Window(Viewer().Child_Window);
            for (const auto& [id, d] : kit::model::S().dialogs)
                if (d->shown && id != res::Dialog_View) kit::script::Close_Window(id);
            serve();
            kit::script::Answer(kit::Common_OK, file.string());
            choose(res::Cmd_Open);
            for (int command : start) choose(command);
            if (panned) {
                // A drag in the pan mode moves the picture off its centre.
                click(res::View_Pan);
                const int w = Viewer().Picture_Window;
                kit::script::Mouse(w, kit::Mouse_Button_Down, 300, 240);
                kit::script::Mouse(w, kit::Mouse_Move, 340, 260);
                kit::script::Mouse(w, kit::Mouse_Button_Up, 340, 260);
                serve();
                click(res::View_Rotate);
            }
        };
        walks.push_back(bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, dir, program_state));
        for (const auto& bar : {std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30102),
                                std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30101)}) {
            const auto tools = bremtok_test::Walk_Tool_Bar(bar, prepare, choose, dir, program_state);
            walks.back().insert(walks.back().end(), tools.begin(), tools.end());
        }
        const auto buttons = bremtok_test::Walk_Push_Buttons(panel, prepare, click, dir, program_state);
        walks.back().insert(walks.back().end(), buttons.begin(), buttons.end());
        Expect_Outcomes("Vistrom", panned ? "all hidden, panned" : "all shown", walks.back(),
                        panned ? With_Rows(Shown_Rows, Hidden_Rows) : With_Rows(Shown_Rows, {}));
        EXPECT_EQ(bremtok_test::Greyed_Items(walks.back()),
                  (std::vector<int>{res::Cmd_New, res::Cmd_Polyhedra, res::Cmd_Magnetic_Atoms, res::Cmd_New_File}));
    }
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

// Help > Manual opens Vistrom's page of the suite's documents without a suite folder (BREMTOK
// unset) in the kit's help window.
TEST_F(Viewer_Session, ManualOpensVistromsPageWithoutASuiteFolder) {
    unsetenv("BREMTOK");
    Start(Fixture("walk.vsr"));
    const std::string page = halvane::suite::Find_Document("docs/programs/vistrom.md");
    ASSERT_FALSE(page.empty());
    const auto helps = [] {
        std::vector<std::string> h;
        for (const std::string& c : kit::script::Calls())
            if (c.starts_with("help ")) h.push_back(c);
        return h;
    };
    kit::script::Choose_Menu(res::Cmd_Manual);
    Serve_As_The_Loop();
    EXPECT_EQ(helps(), std::vector<std::string>{"help " + page});
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

// The pan and zoom of one file do not carry over to the next File > Open: it shows whole and
// centred, as the first did; Reload keeps them.
TEST_F(Viewer_Session, OpenShowsTheNextFileWithoutTheLastPanAndZoom) {
    Start(Fixture("cscl1.vsr"));
    const auto click = [](int field) {
        kit::script::Click(res::Dialog_View, field);
        Serve_As_The_Loop();
    };
    const auto drag = [](int x0, int y0, int x1, int y1) {
        const int w = Viewer().Picture_Window;
        kit::script::Mouse(w, kit::Mouse_Button_Down, x0, y0);
        kit::script::Mouse(w, kit::Mouse_Move, x1, y1);
        kit::script::Mouse(w, kit::Mouse_Button_Up, x1, y1);
        Serve_As_The_Loop();
    };
    click(res::View_Pan);
    drag(300, 240, 340, 260);
    kit::script::Mouse(Viewer().Picture_Window, kit::Mouse_Button_Down, 300, 240, kit::Wheel_Backwards);
    Serve_As_The_Loop();
    ASSERT_NE(Scene().Viewport_Origin, (std::array<int, 2>{0, 0}));
    const float zoom = Scene().Zoom_Factor;
    const std::array<int, 2> origin = Scene().Viewport_Origin;
    kit::script::Choose_Menu(res::Cmd_Reload);
    Serve_As_The_Loop();
    EXPECT_EQ(Scene().Viewport_Origin, origin);
    EXPECT_EQ(Scene().Zoom_Factor, zoom);
    kit::script::Answer(kit::Common_OK, Fixture("walk.vsr"));
    kit::script::Choose_Menu(res::Cmd_Open);
    Serve_As_The_Loop();
    EXPECT_EQ(Viewer().Structure_File, Fixture("walk.vsr"));
    EXPECT_EQ(Scene().Viewport_Origin, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(Scene().Zoom_Factor, 1.0f);
}

// A file whose POLY line draws the sulphate tetrahedra, opened from the File menu: Structure >
// Polyhedra is enabled and ticked; choosing it hides them (and Save writes NODISPLAY), choosing it
// again shows them; a file without polyhedra, and Close, grey it again.
TEST_F(Viewer_Session, PolyhedraShowsAndHidesWhatThePolyLineDraws) {
    const fs::path file = Tmp("poly/pbso4_poly.vsr");
    std::ofstream(file) << Read_All(Fixture("pbso41.vsr")) << "CONN S O 0.0 1.7\nPOLY S COLOR 0.9 0.9 0.1 0.6\n";
    Start("");
    const auto choose = [](int command) {
        kit::script::Choose_Menu(command);
        Serve_As_The_Loop();
    };
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Enabled), 0);
    kit::script::Answer(kit::Common_OK, file.string());
    choose(res::Cmd_Open);
    ASSERT_EQ(Polyhedra().Groups.size(), 1u);
    const int group = Polyhedra().Groups[0].Group_List.Held();
    const auto called = [group] { return viewer_tests::Calls_Of(Polyhedra().Master_List.Held(), group); };
    EXPECT_EQ(called(), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Checked), 1);
    choose(res::Cmd_Polyhedra);
    EXPECT_EQ(called(), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Checked), 0);
    choose(res::Cmd_Save);
    EXPECT_NE(Read_All(file).find("NODISPLAY"), std::string::npos);
    choose(res::Cmd_Polyhedra);
    EXPECT_EQ(called(), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Checked), 1);
    kit::script::Answer(kit::Common_No);
    choose(res::Cmd_Close);
    EXPECT_TRUE(Polyhedra().Groups.empty());
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Enabled), 0);
    kit::script::Answer(kit::Common_OK, file.string());
    choose(res::Cmd_Open);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Checked), 0);  // saved hidden
    kit::script::Answer(kit::Common_OK, Fixture("walk.vsr"));
    choose(res::Cmd_Open);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Enabled), 0);
}

// NaCl's Cl octahedra: each Cl of the orbit whose six Na the box holds gets its octahedron,
// whichever Cl of the orbit the box cuts short; Structure > Polyhedra is enabled and ticked.
TEST_F(Viewer_Session, ThePolyLineDrawsNaClsOctahedra) {
    for (const char* lines : {"BOND Cl Na 2.5 3.0\nPOLY Cl\n", "BOND Na Cl 2.5 3.0\nPOLY Na\n"}) {
        SCOPED_TRACE(lines);
        const fs::path file = Tmp("poly/nacl_poly.vsr");
        std::ofstream(file) << Read_All(Fixture("nacl1.vsr")) << lines;
        Start("");
        kit::script::Answer(kit::Common_OK, file.string());
        kit::script::Choose_Menu(res::Cmd_Open);
        Serve_As_The_Loop();
        ASSERT_EQ(Polyhedra().Groups.size(), 1u);
        // An octahedron is drawn as its eight triangles.
        std::size_t octahedra = 0;
        for (const Polyhedron_Type& p : Polyhedra().Groups[0].Polyhedra)
            for (const auto& list : p.Lists) {
                const auto& r = kit::gl::Recorded_List(list.Held());
                octahedra += std::count(r.begin(), r.end(), "begin 4") == 8 ? 1 : 0;
            }
        EXPECT_GE(octahedra, 1u);
        EXPECT_EQ(viewer_tests::Calls_Of(Polyhedra().Master_List.Held(), Polyhedra().Groups[0].Group_List.Held()), 1);
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Enabled), 1);
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Polyhedra, kit::Item_Checked), 1);
        kit::script::Answer(kit::Common_No);
        kit::script::Choose_Menu(res::Cmd_Close);
        Serve_As_The_Loop();
    }
}

// The bonds follow a new cell or space group typed in their dialogs: a longer a pulls Fe1 and O1
// apart beyond the rule's 2 A, the cell given back brings the bond back, and a group with a
// mirror at x = 1/4 gives O1 a copy the rule binds as well.
TEST_F(Viewer_Session, BondsFollowACellOrGroupChange) {
    Start(Fixture("walk.vsr"));
    const auto serve = Serve_As_The_Loop;
    const auto bonds = [] {
        std::size_t n = 0;
        for (const Bond_Type& b : Bond_Rules().Rules.at(0).Bonds)
            for (const auto& segment : b.Segments) n += segment != std::array<float, 6>{} ? 1 : 0;  // an empty pair holds a zero one
        return n;
    };
    const auto cell = [&](const char* a) {
        Viewer_Command(res::Cmd_Lattice);
        kit::script::Type(res::Dialog_Cell, res::Cell_Fields[0], a);
        kit::script::Click(res::Dialog_Cell, res::Button_OK);
        serve();
    };
    ASSERT_EQ(Bond_Rules().Rules.size(), 1u);
    const std::size_t first = bonds();
    ASSERT_GT(first, 0u);
    const std::vector<std::string> drawn = kit::gl::Recorded_List(Bond_Rules().Rules[0].Rule_List.Id());
    cell("15.0");
    EXPECT_EQ(bonds(), 0u);
    EXPECT_NE(kit::gl::Recorded_List(Bond_Rules().Rules[0].Rule_List.Id()), drawn) << "the list is compiled again";
    cell("5.0");
    EXPECT_EQ(bonds(), first);
    Viewer_Command(res::Cmd_Symmetry);
    kit::script::Type(res::Dialog_Symmetry, res::Sym_Symbol, "P 1");
    kit::script::Click(res::Dialog_Symmetry, res::Button_OK);
    serve();
    const std::size_t in_p1 = bonds();
    EXPECT_LT(in_p1, first) << "P m m m's copies of the pair are gone in P 1";
}

// Export Graphics asks for the picture under a name typed without ".bmp" as that bitmap (the
// recording GL has no pixels to write: the picture itself is checked under Xvfb).
TEST_F(Viewer_Session, ExportGivesAPlainNameItsBitmapExtension) {
    Start(Fixture("cscl1.vsr"));
    const fs::path dir = Tmp("export/x").parent_path();
    for (const auto& [typed, written] : {std::pair<std::string, std::string>{"pic", "pic.bmp"}, {"shot.bmp", "shot.bmp"}}) {
        kit::script::Answer(kit::Common_OK, (dir / typed).string());
        Viewer_Command(res::Cmd_Export);
        const auto& calls = kit::script::Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "save image " + (dir / written).string()), calls.end()) << typed;
    }
}

// Open on a file that is no structure file: a box names the file and the fault, and the picture
// keeps the structure shown; the start on one says so as well.
TEST_F(Viewer_Session, OpenOnAFileThatIsNoStructureSaysWhy) {
    Start(Fixture("cscl1.vsr"));
    const fs::path empty = Tmp("faults/empty.vsr");
    { std::ofstream(empty).flush(); }
    kit::script::Answer(kit::Common_OK, empty.string());
    Viewer_Command(res::Cmd_Open);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "The file " + empty.string() + " contains nothing");
    EXPECT_EQ(Atom_List().Atoms.size(), 2u);
    Start(Tmp("faults/missing.vsr").string());
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The file " + Tmp("faults/missing.vsr").string() + " does not exist"});
}

// The main window is titled with the file it shows: at the start, after Open and not before one.
TEST_F(Viewer_Session, TheMainWindowIsTitledWithItsFile) {
    Start("");
    EXPECT_EQ(kit::script::Window_Title(0), "Vistrom Ver-2.0");
    kit::script::Answer(kit::Common_OK, Fixture("nacl1.vsr"));
    Viewer_Command(res::Cmd_Open);
    EXPECT_EQ(kit::script::Window_Title(0), "Vistrom Ver-2.0 - nacl1.vsr");
    Start(Fixture("cscl1.vsr"));
    EXPECT_EQ(kit::script::Window_Title(0), "Vistrom Ver-2.0 - cscl1.vsr");
}

}  // namespace
