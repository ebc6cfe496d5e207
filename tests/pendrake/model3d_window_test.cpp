// The 3D model window on the headless kit: wheel and drag limits, the animation's wrap, the
// direction and speed commands, scale refusals, the .w3d name rule and the save read back, the
// render-method marks, and the window opened, drawn and left by its close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "kit/bmp_reader.h"
#include "kit/gl.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit/w3d.h"
#include "pendrake_session.h"
#include "plotter/core/start_config.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/model3d_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Puts the program's global state back to known values so that no test sees what another left. The
// member session is constructed before the constructor body runs, so these assignments land on top
// of whatever it sets up. The plot window is 10 wide and 100 high, and the drag tests count on
// those two sizes. The grid has 10 x 4 points, hence (10 - 1) x (4 - 1) = 27 facets, the number
// that the save and drawing tests expect.
struct Window_Session {
    Session session;
    Window_Session() {
        pd::Model3D_State() = pd::Model3D_State_Type{};
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Main_Plot().xmin_win = 0, pd::Main_Plot().xmax_win = 10;
        pd::Main_Plot().ymin_win = 0, pd::Main_Plot().ymax_win = 100;
        pd::Graph_Grid_Type& g = pd::Graph_Grid();
        g = pd::Graph_Grid_Type{};
        for (int i = 0; i < 10; ++i) g.grid_x.push_back(static_cast<float>(i));
        for (int j = 0; j < 4; ++j) g.grid_y.push_back(static_cast<float>(j + 1));
        // One flat array for the whole surface, so its length has to be the x count times the y
        // count, 10 x 4 = 40. The remainder by 7 gives heights from 0 to 6, so the surface is not
        // flat.
        for (int k = 0; k < 40; ++k) g.grid_z.push_back(static_cast<float>(k % 7));
        g.grid_ylabel = "Pattern";
    }
};

TEST(Model3D_Window, TheWheelKeepsTheDistanceBetweenTwoAndThirty) {
    Window_Session w;
    struct Case {
        float from;
        bool forwards;
        float to;
    };
    // One wheel step is one unit: 20 backwards gives 19. Both limits can be reached, 29 going on
    // to 30, and a step at a limit leaves the distance there.
    for (const Case& c : {Case{30, true, 30}, Case{29, true, 30}, Case{2, false, 2}, Case{20, false, 19}}) {
        pd::Model3D_State().view_distance = c.from;
        pd::Model3D_Wheel(c.forwards);
        EXPECT_FLOAT_EQ(pd::Model3D_State().view_distance, c.to) << c.from;
        // The length of the eye vector has to equal the new distance, so a wheel step must
        // recompute the eye as well as store the number; otherwise the picture would not follow.
        EXPECT_NEAR(std::hypot(pd::Model3D_State().eye[0], pd::Model3D_State().eye[1], pd::Model3D_State().eye[2]),
                    c.to, 1e-4);
    }
}

// Rotation grows by (last x - new x) / width x 180 and elevation by (last y - new y) / height x
// 180, with the 10 x 100 window of Window_Session. For x = -15 that is 20 / 10 x 180 = 360, so -45
// becomes 315 and is brought back to -45. Elevation does not wrap; it is held at 89.9 either side
// of zero.
TEST(Model3D_Window, DraggingTurnsHalfATurnAWindowWidthAndHoldsTheElevation) {
    Window_Session w;
    struct Case {
        float x, y;             // the move from (5, 50)
        float rotation, elevation;
    };
    const std::vector<Case> cases = {
        {0, 50, 45, 22.5f},        // half the width to the left: +90
        {-15, 50, -45, 22.5f},     // twice the width: 360 and back into range
        {5, -1000, -45, 89.9f},    // far down: held, never flipped
        {5, 1000, -45, -89.9f},
        {5, 40, -45, 40.5f},       // a tenth of the height: 18
    };
    for (const Case& c : cases) {
        pd::Model3D_State_Type& s = pd::Model3D_State();
        // Angles and last position are set again for each case, because Model3D_Turn changes all
        // four and the next case would otherwise start from the previous result.
        s.view_rotation = -45, s.view_elevation = 22.5f, s.last_x = 5, s.last_y = 50;
        pd::Model3D_Turn(c.x, c.y);
        EXPECT_NEAR(s.view_rotation, c.rotation, 1e-4) << c.x << " " << c.y;
        EXPECT_NEAR(s.view_elevation, c.elevation, 1e-4) << c.x << " " << c.y;
        // The whole-degree copy drops the fraction, so a change of angle has to update both forms.
        EXPECT_EQ(s.view_rotation_i, static_cast<int>(c.rotation));
        // The position just handled becomes the start of the next move; without this each move
        // would add the whole distance from the press again.
        EXPECT_FLOAT_EQ(s.last_x, c.x);
    }
}

// A sum beyond 180 restarts at step - 180, and one below -180 at step + 180, whatever the
// overshoot: 179 + 2 = 181 gives 2 - 180 = -178, and -180 - 1 = -181 gives -1 + 180 = 179. Exactly
// 180 is still in range, as 178 + 2 shows.
TEST(Model3D_Window, TheAnimationWrapsAsStepMinusOrPlusHalfATurn) {
    Window_Session w;
    struct Case {
        float rotation, step, next;
    };
    for (const Case& c : {Case{179, 2, -178}, Case{-180, -1, 179}, Case{10, 5, 15}, Case{178, 2, 180}}) {
        pd::Model3D_State().view_rotation = c.rotation;
        pd::Model3D_State().animation_step = c.step;
        pd::Model3D_Animation_Step();
        EXPECT_FLOAT_EQ(pd::Model3D_State().view_rotation, c.next) << c.rotation << " " << c.step;
    }
}

TEST(Model3D_Window, ItsMessagesDragTurnWheelAndAnimateAndOthersAreDropped) {
    Window_Session w;
    pd::Model3D_State_Type& s = pd::Model3D_State();
    s.window = kit::WindowOpenChild(kit::Window_Options{}, kit::Child_OpenGL);
    // Sends one message and returns the leave flag it sets. A negative win stands for the 3D
    // window itself, which is why that window is opened first. The button argument also fills
    // value1, and for Timer_Expired it is the timer's number.
    const auto at = [&](int kind, int button, float gx, float gy, int win = -1) {
        kit::Message m{win < 0 ? s.window : win};
        m.button = button, m.value1 = button, m.gx = gx, m.gy = gy;
        bool leave = false;
        pd::Model3D_Message(kind, m, leave);
        return leave;
    };
    at(kit::Mouse_Move, 0, 0, 0);  // no drag yet: nothing turns
    EXPECT_FLOAT_EQ(s.view_rotation, -45);
    at(kit::Mouse_Button_Down, 1, 5, 50);
    EXPECT_TRUE(s.dragging);
    at(kit::Mouse_Move, 0, 2.5f, 50);  // a quarter of the width to the left
    // 2.5 of a width of 10 is a quarter, so a quarter of 180 = 45 degrees is added to -45.
    EXPECT_FLOAT_EQ(s.view_rotation, 0);
    at(kit::Mouse_Move, 0, 2.5f, 50, s.window + 100);  // another window's: dropped
    // The release ends the drag. The move to x = 0 that follows would turn the model by another 45
    // degrees if the drag were still on.
    at(kit::Mouse_Button_Up, 1, 2.5f, 50);
    at(kit::Mouse_Move, 0, 0, 50);
    EXPECT_FLOAT_EQ(s.view_rotation, 0);
    EXPECT_FALSE(s.dragging);
    // A wheel step arrives as a button press with its own button code, so the handler has to tell
    // it from the press that starts a drag. The distance goes from 20 to 19.
    at(kit::Mouse_Button_Down, kit::Wheel_Backwards, 0, 0);
    EXPECT_FLOAT_EQ(s.view_distance, 19);
    s.animation_step = 2;
    at(kit::Timer_Expired, 1, 0, 0, 0);  // timers come whatever window
    EXPECT_FLOAT_EQ(s.view_rotation, 2);
    at(kit::Timer_Expired, 2, 0, 0, 0);  // not the animation's
    EXPECT_FLOAT_EQ(s.view_rotation, 2);
    // A close request for some other window must not end the loop, while one for the 3D window or
    // for window 0 must.
    EXPECT_FALSE(at(kit::Close_Request, 0, 0, 0, s.window + 100));
    EXPECT_TRUE(at(kit::Close_Request, 0, 0, 0));
    EXPECT_TRUE(at(kit::Close_Request, 0, 0, 0, 0));  // the main window's
}

// True for timer 1 with a period of 30 ms; a timer with another period counts as not running. The
// count comes first because at() throws when the key is missing.
bool Timer_Running() { return kit::model::S().timers.count(1) && kit::model::S().timers.at(1).ms == 30; }

// The sign of animation_step is the direction, positive for clockwise, and its size the speed. The
// direction commands turn 4 into -4 without starting the timer. A speed command sets a positive
// step and starts the timer, so Low after Anti_Clockwise gives 1 and not -1.
TEST(Model3D_Window, DirectionsChangeTheSignOnlyAndSpeedsStartClockwise) {
    Window_Session w;
    bool leave = false;
    pd::Model3D_Command(res::Cmd_M3_Clockwise, leave);
    EXPECT_FLOAT_EQ(pd::Model3D_State().animation_step, 4);
    EXPECT_FALSE(Timer_Running());
    pd::Model3D_Command(res::Cmd_M3_Anti_Clockwise, leave);
    EXPECT_FLOAT_EQ(pd::Model3D_State().animation_step, -4);
    EXPECT_FALSE(Timer_Running());
    pd::Model3D_Command(res::Cmd_M3_Low, leave);
    EXPECT_FLOAT_EQ(pd::Model3D_State().animation_step, 1);
    EXPECT_TRUE(Timer_Running());
    // The timer has to repeat, since one that fires once would move the model a single step.
    EXPECT_TRUE(kit::model::S().timers.at(1).repeat);
    pd::Model3D_Command(res::Cmd_M3_Stop, leave);
    EXPECT_FALSE(Timer_Running());
    // The flag is shared by all the calls above, so this shows that none of them asked to leave
    // before Exit does.
    EXPECT_FALSE(leave);
    pd::Model3D_Command(res::Cmd_M3_Exit, leave);
    EXPECT_TRUE(leave);
}

TEST(Model3D_Window, TheObserverTrackbarsShowAndSetWholeDegrees) {
    Window_Session w;
    pd::Main_Plot().mode = "multi";
    kit::WMessageEnable(kit::Field_Changed, true);
    // Both messages wait in the queue before the dialog is called, because the test does not get
    // control back until Model3D_View_Dialog returns. The first acts as a moved elevation
    // trackbar, the second presses the close button.
    kit::script::Queue(kit::Field_Changed, kit::Message{res::Dialog_Observer, res::View_Elevation, res::View_Elevation});
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Observer, res::Close_Control});
    // The lowest elevation a drag can reach, and not a whole degree. Cutting off the fraction
    // gives -89 where rounding would give -90, straight below the model.
    pd::Model3D_State().view_elevation = -89.9f;
    kit::Window_Options o;
    pd::Model3D_State().window = kit::WindowOpenChild(o, kit::Child_OpenGL);
    pd::Model3D_View_Dialog();
    const pd::Model3D_State_Type& s = pd::Model3D_State();
    EXPECT_FLOAT_EQ(s.view_elevation, -89);  // shown as -89, taken back in whole degrees
    EXPECT_EQ(s.view_elevation_i, -89);
    // The eye's height is distance x sin(elevation), here 20 x sin(-89 degrees), so the eye must
    // follow the trackbar and not just the stored angle.
    EXPECT_NEAR(s.eye[1], -20 * std::sin(89 * 0.017453292f), 1e-4);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Observer));
    kit::WindowSelect(s.window);
    EXPECT_EQ(kit::Status_Bar_Text(3), " Rotation : -45.00");
    EXPECT_EQ(kit::Status_Bar_Text(4), " Elevation : -89.00");
}

// Each factor has to lie from 0.2 to 5, both ends included, as the first case shows. One factor
// out of range refuses all three: {1, 5.01, 1} leaves x and z unchanged too.
TEST(Model3D_Window, ScaleFactorsOutsideTheirRangeAreRefused) {
    Window_Session w;
    struct Case {
        float x, y, z;
        bool taken;
    };
    const std::vector<Case> cases = {
        {0.2f, 1, 5, true}, {0.19f, 1, 1, false}, {1, 5.01f, 1, false}, {1, 1, 0, false}, {2, 1, 0.5f, true}};
    for (const Case& c : cases) {
        // A copy, not a reference, so it still holds the old factors after the call. The state
        // carries over from case to case, so the first refusal must leave 0.2, 1 and 5 from the
        // case before it.
        const pd::Model3D_State_Type before = pd::Model3D_State();
        const std::size_t boxes = kit::script::Boxes().size();
        EXPECT_EQ(pd::Model3D_Set_Scale(c.x, c.y, c.z), c.taken);
        const pd::Model3D_State_Type& s = pd::Model3D_State();
        if (c.taken) {
            EXPECT_FLOAT_EQ(s.sx, c.x);
            EXPECT_FLOAT_EQ(s.sz, c.z);
            // The unscaled surface starts at x = -1.5, so a factor of 2 puts its first vertex at
            // -3. The value can change just by building the model again with the new factor.
            EXPECT_FLOAT_EQ(kit::W3d_Current().x.front(), -1.5f * c.x);  // rebuilt
            EXPECT_EQ(kit::script::Boxes().size(), boxes);
        } else {
            EXPECT_FLOAT_EQ(s.sx, before.sx);
            EXPECT_FLOAT_EQ(s.sy, before.sy);
            EXPECT_FLOAT_EQ(s.sz, before.sz);
            ASSERT_EQ(kit::script::Boxes().size(), boxes + 1);
            EXPECT_EQ(kit::script::Boxes().back().text, "Invalid value. Try again.");
        }
    }
}

TEST(Model3D_Window, PrintingWritesPostScriptOrRefusesWithTheBoxes) {
    Window_Session w;
    pd::Model3D_Build();
    pd::Model3D_View_From_Angles();  // the eye and the light where the window starts them
    pd::Model3D_Light_From_Angles();
    pd::init_configure();  // the program's name and version, which the page's label shows
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("model3d_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "model.ps").string();
    struct Case {
        const char* tag;
        std::string name;
        std::string box;  // none: the file written
    };
    const std::vector<Case> cases = {{"LINU", file, ""}, {"LINU", "   ", "Incorrect Filename"}  /* the box shows it trimmed */,
                                     {"SOLA", file, "Error detecting the Operating System"}};
    for (const Case& c : cases) {
        // The file of the first case must be gone before the refusals run, or their check that
        // nothing was written would find it.
        std::filesystem::remove(file);
        pd::Start_Config().OS_Tag = c.tag;
        kit::script::Answer(kit::Common_OK, c.name);
        const std::size_t boxes = kit::script::Boxes().size();
        pd::Model3D_Print();
        if (c.box.empty()) {
            EXPECT_EQ(kit::script::Boxes().size(), boxes);
            std::ifstream in(file);
            std::string head;
            std::getline(in, head);
            EXPECT_EQ(head.substr(0, 4), "%!PS");
            // Ghostscript reads the page: the window's grey around the model, the model's own
            // colour inside it.
            const std::string page = (dir / "page.bmp").string();
            // EPSCrop cuts the page down to the drawing's bounding box and 72 dpi makes one pixel
            // a point, so a pixel near the left edge falls on the window's background and not on
            // blank paper.
            const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bmp16m -r72 -sOutputFile='" +
                                   page + "' '" + file + "'";
            ASSERT_EQ(std::system(gs.c_str()), 0) << gs;
            const kit_tests::Bitmap b = kit_tests::Read_Bmp(page);
            ASSERT_GT(b.width, 100);
            ASSERT_GT(b.height, 100);
            EXPECT_EQ(b.Pixel(3, b.height / 2), 0xc0c0c0);
            std::size_t grey = 0, other = 0;
            // Every second pixel in each direction is enough for the two shares below: more than
            // half of them grey, and more than one in fifty something else.
            for (int y = 0; y < b.height; y += 2)
                for (int x = 0; x < b.width; x += 2) ++(b.Pixel(x, y) == 0xc0c0c0 ? grey : other);
            EXPECT_GT(grey, other) << "the background fills most of the page";
            EXPECT_GT(other, (grey + other) / 50) << "the model shows on it";
            // and the program's label is text on the page.
            const std::string text_page = (dir / "page.txt").string();
            // The txtwrite device gives back characters drawn as text; a label drawn as lines or
            // as an image would not turn up in its output.
            const std::string words = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile='" + text_page +
                                      "' '" + file + "'";
            ASSERT_EQ(std::system(words.c_str()), 0) << words;
            std::ifstream page_text(text_page);
            const std::string read((std::istreambuf_iterator<char>(page_text)), std::istreambuf_iterator<char>());
            const pd::Start_Config_Type& sc = pd::Start_Config();
            const std::string label = std::string(sc.Program_Name.trimmed()) + " " + std::string(sc.Version_Text.trimmed());
            // With an empty name and version the label would be a single space, which the search
            // below would find in nearly any page.
            ASSERT_GT(label.size(), 3u);
            EXPECT_NE(read.find(label), std::string::npos) << read;
        } else {
            ASSERT_EQ(kit::script::Boxes().size(), boxes + 1) << c.tag;
            EXPECT_EQ(kit::script::Boxes().back().text, c.box);
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
    std::filesystem::remove_all(dir);
}

// The extension is replaced from the last dot of the file part: a.b.c becomes a.b.w3d. The dot in
// the folder data.old must not count, or the name would be cut inside the folder. Trailing blanks
// go before the extension is added.
TEST(Model3D_Window, AChosenNameGetsTheW3dExtensionOfItsFilePart) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    for (const Case& c : {Case{"model.old", "model.w3d"}, Case{"model", "model.w3d"},
                          Case{"data.old/model", "data.old/model.w3d"}, Case{"/tmp/a.b.c  ", "/tmp/a.b.w3d"}})
        EXPECT_EQ(pd::Model3D_W3d_Name(c.chosen), c.saved) << c.chosen;
}

TEST(Model3D_Window, SavingWritesTheModelThatReadsBack) {
    Window_Session w;
    pd::Model3D_Build();
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("model3d_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Answers are used up in the order they are given, so the one for the notice has to come
    // before the one for the file selector.
    kit::script::Answer(kit::Common_OK);  // the notice
    kit::script::Answer(kit::Common_OK, (dir / "surface.old").string());
    bool leave = false;
    pd::Model3D_Command(res::Cmd_M3_Save_W3D, leave);
    kit::W3d_Model back;
    std::string reason;
    ASSERT_TRUE(kit::W3d_Read((dir / "surface.w3d").string(), back, reason)) << reason;
    // The coordinates are compared exactly, so the file has to hold enough digits for each float
    // to come back as the same value.
    EXPECT_EQ(back.x, kit::W3d_Current().x);
    EXPECT_EQ(back.y, kit::W3d_Current().y);
    EXPECT_EQ(back.facets.size(), 27u);
    EXPECT_EQ(back.material_rgb, kit::W3d_Current().material_rgb);
    EXPECT_EQ(back.texts.size(), kit::W3d_Current().texts.size());
    // The state keeps the name as it was chosen, with .old, although the file written is
    // surface.w3d.
    EXPECT_EQ(std::string(pd::Model3D_State().w3d_name), (dir / "surface.old").string());
    const auto& calls = kit::script::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "select file Save 3D model file"), calls.end());
    ASSERT_FALSE(kit::script::Boxes().empty());
    // The notice is still the latest box, so a save that succeeds adds none after it.
    EXPECT_EQ(kit::script::Boxes().back().title, "Information");
    // Cancelled: nothing written, the name kept.
    std::filesystem::remove(dir / "surface.w3d");
    kit::script::Answer(kit::Common_OK);
    // A name comes with the cancel, and it must neither reach the disk nor replace the one kept in
    // the state.
    kit::script::Answer(kit::Common_Cancel, (dir / "other").string());
    pd::Model3D_Command(res::Cmd_M3_Save_W3D, leave);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_EQ(std::string(pd::Model3D_State().w3d_name), (dir / "surface.old").string());
    // A folder that is not there: the box names the file and the system's reason.
    const std::string missing = (dir / "missing" / "surface.w3d").string();
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_OK, missing);
    pd::Model3D_Command(res::Cmd_M3_Save_W3D, leave);
    EXPECT_EQ(kit::script::Boxes().back().text, "The 3D model file could not be written: " + missing + "\rError writing file: " +
                                                    missing + " (No such file or directory; the file is left as it was)");
    std::filesystem::remove_all(dir);
}

TEST(Model3D_Window, TheWebSiteStartsTheBrowserWordsWithTheAddressAsOneArgument) {
    Window_Session w;
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("model3d_browser_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "argv.txt").string();
    // The environment is copied when a process starts, so the log's path has to be set before the
    // command launches the stub.
    setenv("PDRK_STUB_LOG", log.c_str(), 1);
    // The quotes keep the program's path one word even with blanks in it, and --new-window becomes
    // a second argument. The blank in the address below must not split it in two.
    pd::Start_Config().Browser = std::string("'") + PENDRAKE_RUN_STUB + "' --new-window";
    pd::Start_Config().Web_Site = "https://example.org/a b";
    bool leave = false;
    pd::Model3D_Command(res::Cmd_M3_Web_Site, leave);
    std::string line;
    // Waits up to 100 x 50 ms = 5 seconds and stops at the first line that can be read.
    for (int i = 0; i < 100 && line.empty(); ++i) {  // detached: it writes when it runs
        std::ifstream in(log);
        std::getline(in, line);
        if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Everything up to the first bar is skipped, and the rest is the argument list joined by bars.
    // If no line ever came, find gives npos, adding 1 wraps to 0, and the comparison fails on an
    // empty string without throwing.
    EXPECT_EQ(line.substr(line.find('|') + 1), std::string(PENDRAKE_RUN_STUB) + "|--new-window|https://example.org/a b");
    unsetenv("PDRK_STUB_LOG");
    std::filesystem::remove_all(dir);
}

TEST(Model3D_Window, AChosenModelColourRebuildsTheSurfaceMaterial) {
    Window_Session w;
    pd::Model3D_Build();
    bool leave = false;
    kit::script::Answer(kit::Common_OK, "30 40 50");
    pd::Model3D_Command(res::Cmd_M3_Model_Colour, leave);
    // Colours are packed with red in the lowest byte, then green, then blue: 30 + 10240 + 3276800
    // = 3287070. The same number has to reach the first material of the built model, so a new
    // colour needs a rebuild.
    EXPECT_EQ(pd::Model3D_State().model_colour, 30 + 256 * 40 + 65536 * 50);
    EXPECT_EQ(kit::W3d_Current().material_rgb.front(), 30 + 256 * 40 + 65536 * 50);
    // The cancelled selector still carries a colour, which must be ignored: the edge colour stays
    // 0.
    kit::script::Answer(kit::Common_Cancel, "1 2 3");
    pd::Model3D_Command(res::Cmd_M3_Edge_Colour, leave);
    EXPECT_EQ(pd::Model3D_State().edge_colour, 0);
}

TEST(Model3D_Window, OpensDrawsAndLeavesWithTheMenusOfThePlotMode) {
    Window_Session w;
    pd::Main_Plot().mode = "multi";
    // Queued before the window opens, since Model3D_Main runs its own loop and returns after the
    // window is closed.
    kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_M3_Wireframe});
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::script::Queue(kit::Mouse_Button_Down, kit::Message{0});  // not the 3D window's: dropped
    pd::Model3D_Main();
    EXPECT_EQ(pd::Model3D_State().window, 0);
    EXPECT_EQ(pd::Model3D_State().render_method, 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_M3_Wireframe, kit::Item_Checked), 0);  // the main menus again
    // The model outlives its window: closing leaves the 9 x 3 facets in place.
    EXPECT_EQ(kit::W3d_Facet_Count(), 27);
    // The last frame: the grey background, every facet's edges and no lighting.
    const auto& frame = kit::gl::Recorded();
    // Wireframe draws each facet as one closed line, so 27 loops are one full frame. The single
    // clear below shows that the recording holds one frame and not several.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "begin " + std::to_string(kit::gl::Line_Loop)), 27);
    // 192 / 255 = 0.752941, the same grey that the printed page shows as 0xc0c0c0.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "clear colour 0.752941 0.752941 0.752941 1"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "enable " + std::to_string(kit::gl::Lighting)), 0);
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "multi");
}

}  // namespace
