// Pendrake's 2D-detector mode on the headless kit: entering and leaving it, the instrument list
// sizing the detector, the catalogue of the data directory, reads of numor ranges, the numor
// and frame steps, the search errors, the UB dialog, the information lines and the (h, k, l) of
// detector pixels against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "halvane/patterns/numor_instrument.h"
#include "pendrake/detector_cases.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/numor_panel.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_state.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
namespace patterns = halvane::patterns;

bremtok_test::J7_Scan Scan(int numor, int frames = 3) { return Tilted_Scan(numor, frames); }

TEST(Detector2D, LeavingPutsTheMainWindowBack)
{
    Session main;
    pd::Drawing_Space& sp = pd::Space();
    sp = {10, 20, 900, 700, 0.2f, 0.25f, 0.8f, 0.75f};
    pd::Main_Plot().mode = "single";
    kit::Register_Dialogs(res::Detector_Dialogs);
    pd::Reset_Detector2D();
    pd::Enter_Detector2D();
    pd::Detector2D_State& s = pd::Detector2D();
    EXPECT_TRUE(kit::Window_Is_Open(s.ModeWindow));
    EXPECT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel));
    // The picture's record holds the main window's units, the rest its defaults.
    const pd::View_State_Words w = pd::Get_View_State(1);
    EXPECT_EQ(*w.units, (std::array<float, 4>{10, 20, 900, 700}));
    EXPECT_EQ(*w.graph_area, (std::array<float, 4>{0, 0, 1, 1}));
    s.DisplayMode2D = 1, s.SelectKind = 1, s.IntensityScale = 2;
    sp.area_x1 = 0.5f;  // the mode's own drawing changes it
    kit::Message m;
    m.win = s.ModeWindow;
    // Before any picture an expose draws the start screen again, in place of the last one.
    kit::IGrSelect(kit::Target_Window, s.Window2D);
    const int drawn = kit::Display_List_Size();
    EXPECT_GT(drawn, 3);
    EXPECT_TRUE(pd::Detector2D_Message(kit::Expose, m));
    EXPECT_TRUE(pd::Detector2D_Message(kit::Expose, m));
    kit::IGrSelect(kit::Target_Window, s.Window2D);
    EXPECT_EQ(kit::Display_List_Size(), drawn);
    EXPECT_FALSE(pd::Detector2D_Message(kit::Close_Request, m));
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{" Leaving 2D mode"}));
    EXPECT_FALSE(kit::Window_Is_Open(s.ModeWindow));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel));
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "none");
    EXPECT_EQ(sp.area_x1, 0.2f);
    EXPECT_EQ(sp.gr_width, 900.0f);
    EXPECT_EQ(kit::Window_Current(), 0);
    pd::Enter_Detector2D();  // the switches start again from 0
    EXPECT_EQ(s.DisplayMode2D + s.SelectKind + s.IntensityScale + s.ChildView2D, 0);
    EXPECT_EQ(s.CrossSectionWindow, -1);
    pd::Leave_Detector2D();
    sp = pd::Drawing_Space{};
}

TEST(Detector2D, TheInstrumentListSizesTheDetector)
{
    struct Case {
        int entry;
        std::string name;
        int x, y;
        bool geometry;
    };
    const Case cases[] = {{1, "", 0, 0, false},         {2, "H6W", 3200, 128, true}, {3, "J7", 32, 32, true},
                          {4, "J7", 128, 128, true},    {5, "W37", 32, 32, true},    {6, "V24", 640, 256, true},
                          {7, "TOMBRAC", 0, 0, false},  {8, "2DMatrix", 0, 0, false}};
    for (const Case& c : cases) {
        Detector_Session d("sizes");
        d.Choose(res::Panel_Instrument, c.entry);
        const pd::Detector2D_State& s = pd::Detector2D();
        EXPECT_EQ(s.Instrument2D.trimmed(), c.name) << c.entry;
        EXPECT_EQ(s.PixelsX, c.x) << c.entry;
        EXPECT_EQ(s.PixelsY, c.y) << c.entry;
        EXPECT_EQ(s.PixelsPerFrame, c.x * c.y) << c.entry;
        EXPECT_EQ(s.HasGeometry2D, c.geometry) << c.entry;
        EXPECT_EQ(d.State(res::Panel_Search), c.geometry ? kit::Field_Enabled : kit::Field_Disabled) << c.entry;
        if (c.x > 0) { EXPECT_EQ(s.ImageAxisX.back(), static_cast<float>(c.x)) << c.entry; }
    }
    // Only J7 has a folder in this tree: the others say so, and ask for an instrument file.
    Detector_Session d("sizes");
    d.Choose(res::Panel_Instrument, 5);
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts()[0].find(" An instrument file should be given!"), std::string::npos);
    // With the instrument settings on, the instrument file's detector and name are taken.
    patterns::Current_Instrument.name = "D19X";
    patterns::Current_Instrument.horiz_pxel = 64;
    patterns::Current_Instrument.vert_pxel = 16;
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutCheckBox(res::Panel_Use_File, true);
    d.Send(kit::Field_Changed, res::Panel_Use_File);
    EXPECT_EQ(d.State(res::Panel_Instrument_File), kit::Field_Enabled);
    d.Choose(res::Panel_Instrument, 7);
    EXPECT_EQ(pd::Detector2D().Instrument2D.trimmed(), "D19X");
    EXPECT_EQ(pd::Detector2D().PixelsPerFrame, 64 * 16);
    EXPECT_TRUE(pd::Detector2D().HasGeometry2D);
    patterns::Current_Instrument = patterns::Instrument_Type{};
}

TEST(Detector2D, TheCatalogueTakesNumorsFromTheFileNames)
{
    Detector_Session d("catalogue");
    for (const char* f : {"1000", "1001", "notes.txt"}) d.Write(f, "x\n");
    d.Choose(res::Panel_Instrument, 3);
    const pd::Detector2D_State& s = pd::Detector2D();
    EXPECT_EQ(s.CatalogNumors, (std::vector<int>{1000, 1001, -1}));
    EXPECT_EQ(d.Integer(res::Panel_Numor_Initial), 1000);
    EXPECT_EQ(d.Integer(res::Panel_Numor_Final), 1001);
    EXPECT_EQ(d.State(res::Panel_Read), kit::Field_Enabled);
    // A directory chosen with "..." proposes the smallest numor and the middle file's.
    d.Write("1002", "x\n");
    d.Write("1003", "x\n");
    kit::script::Answer(kit::Common_OK, d.Folder().string());
    d.Press(res::Panel_Choose_Directory);
    EXPECT_EQ(d.Integer(res::Panel_Read_From), 1000);
    EXPECT_EQ(d.Integer(res::Panel_Read_To), 1001);  // position 5 / 2 of 1000 .. 1003, notes.txt
    EXPECT_EQ(d.String(res::Panel_Directory), d.Folder().string() + "/");
}

TEST(Detector2D, ReadsOfRanges)
{
    struct Case {
        const char* what;
        int first, last;
        int count;
        int shown;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"one numor", 1001, 1001, 1, 1001, {}},
        {"a missing one", 1002, 1002, 0, 0, {}},
        {"a range with a hole", 1000, 1003, 3, 1000, {}},
        {"a reversed range", 1003, 1000, -2, 0, {"No Numors for allocating are present!!!"}},
    };
    for (const Case& c : cases) {
        Detector_Session d("ranges");
        for (int n : {1000, 1001, 1003}) d.Write_Scan(Scan(n));
        d.Read_J7(c.first, c.last);
        const pd::Detector2D_State& s = pd::Detector2D();
        EXPECT_EQ(s.NumorCount, c.count) << c.what;
        EXPECT_EQ(s.NumorIndex > 0 ? s.NumorShown : 0, c.shown) << c.what;
        EXPECT_EQ(kit::script::Box_Texts(), c.boxes) << c.what;
        EXPECT_EQ(d.redraws, c.shown > 0 ? 1 : 0) << c.what;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Reading_Numors)) << c.what;
    }
    // The first read frees the catalogue: a second one reads nothing.
    Detector_Session d("ranges");
    d.Write_Scan(Scan(1000));
    d.Read_J7(1000, 1000);
    ASSERT_EQ(pd::Detector2D().NumorCount, 1);
    EXPECT_TRUE(pd::Detector2D().NumorsLoaded);
    d.Press(res::Panel_Read);
    EXPECT_EQ(pd::Detector2D().NumorCount, 0);
    // Without a detector size nothing is allocated.
    Detector_Session none("ranges");
    none.Choose(res::Panel_Instrument, 7);
    none.Put(res::Panel_Read_From, 1000);
    none.Put(res::Panel_Read_To, 1000);
    kit::WDialogFieldState(res::Panel_Read, kit::Field_Enabled);
    none.Press(res::Panel_Read);
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Pixels by Frame is zero!!!"}));
}

TEST(Detector2D, AnUnreadableNumorEndsTheRead)
{
    Detector_Session d("unreadable");
    d.Write_Scan(Scan(1000));
    d.Write("1001", "damaged\n");
    d.Read_J7(1000, 1001);
    const pd::Detector2D_State& s = pd::Detector2D();
    EXPECT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_FALSE(s.NumorsLoaded);
    EXPECT_FALSE(s.ReadOK);
    EXPECT_EQ(s.NumorCount, 2);
    EXPECT_EQ(d.redraws, 0);
    // The single-crystal reader refuses H6W, whose numors it was asked to read into its list.
    Detector_Session h("unreadable");
    fs::create_directories(h.tree / "data" / "H6W");
    std::ofstream(h.tree / "data" / "H6W" / "1000") << Scan(1000).Text([](int, int) { return 1; });
    h.Choose(res::Panel_Instrument, 2);
    h.Put(res::Panel_Read_From, 1000);
    h.Put(res::Panel_Read_To, 1000);
    h.Press(res::Panel_Read);
    EXPECT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_FALSE(pd::Detector2D().ReadOK);
    EXPECT_EQ(pd::Detector2D().Numors2D.size(), 1u);
}

TEST(Detector2D, StepsStopAtTheEnds)
{
    Detector_Session d("steps");
    for (int n : {1000, 1001, 1003}) d.Write_Scan(Scan(n, 4), 7, 2);
    d.Read_J7(1000, 1003);
    pd::Detector2D_State& s = pd::Detector2D();
    ASSERT_EQ(s.NumorShown, 1000);
    EXPECT_EQ(s.FrameShown, 2);  // the frame of the largest count
    EXPECT_EQ(s.MaxPixel, 7);
    EXPECT_EQ(d.State(res::Panel_Previous_Numor), kit::Field_Disabled);
    struct Step {
        int button;
        int numor, frame;
    };
    const Step steps[] = {
        {res::Panel_Previous_Numor, 1000, 2}, {res::Panel_Next_Numor, 1001, 2}, {res::Panel_Next_Numor, 1003, 2},
        {res::Panel_Next_Numor, 1003, 2},     {res::Panel_Previous_Frame, 1003, 1},
        {res::Panel_Previous_Frame, 1003, 1}, {res::Panel_Last_Frame, 1003, 4},
        {res::Panel_Next_Frame, 1003, 4},     {res::Panel_First_Frame, 1003, 1},
        {res::Panel_Maximum_Frame, 1003, 2},  {res::Panel_First_Numor, 1000, 2},
    };
    for (const Step& st : steps) {
        d.Press(st.button);
        EXPECT_EQ(s.NumorShown, st.numor) << st.button;
        EXPECT_EQ(s.FrameShown, st.frame) << st.button;
        EXPECT_EQ(d.Integer(res::Panel_Shown_Frame), st.frame) << st.button;
    }
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    // The projection makes one frame of all and greys the four steps, not the maximum.
    d.Press(res::Panel_Projection);
    EXPECT_EQ(s.FrameCount, 1);
    EXPECT_EQ(d.State(res::Panel_Next_Frame), kit::Field_Disabled);
    EXPECT_EQ(d.State(res::Panel_Maximum_Frame), kit::Field_Enabled);
    d.Press(res::Panel_Projection);
    EXPECT_EQ(s.FrameCount, 4);
}

TEST(Detector2D, ElevenLookUpsFindNoNumor)
{
    Detector_Session d("lookups");
    for (int n : {1000, 1020}) d.Write_Scan(Scan(n));
    d.Read_J7(1000, 1020);
    ASSERT_EQ(pd::Detector2D().NumorCount, 2);
    d.Press(res::Panel_Next_Numor);
    EXPECT_EQ(kit::script::Box_Texts(),
              (std::vector<std::string>{"Searched Numor is not loaded in the list, change the range and re-start reading!"}));
    EXPECT_EQ(pd::Detector2D().NumorShown, 1000);
    d.Press(res::Panel_Last_Numor);
    EXPECT_EQ(pd::Detector2D().NumorShown, 1020);
    d.Press(res::Panel_Previous_Numor);  // 1019 .. 1009: eleven look-ups
    EXPECT_EQ(pd::Detector2D().NumorShown, 1000);
}

TEST(Detector2D, SearchErrors)
{
    const std::string ask = "Please, Select a Year and the Reactor cycle on the respective list!!";
    struct Case {
        int year_entry, cycle;
        std::string box;
    };
    const Case cases[] = {
        {1, 3, ask},                                          // a cycle without a year
        {2000 - 1973 + 2, 1, ask},                            // the year 2000 reads as 00
        {2001 - 1973 + 2, 8, ask},                            // a year without a cycle
        {1, 8, "Given Numor not found! Please check it!"},  // a numor the tree does not hold
    };
    for (const Case& c : cases) {
        Detector_Session d("search");
        d.Choose(res::Panel_Instrument, 3);
        kit::WDialogSelect(res::Dialog_Numor_Panel);
        kit::WDialogPutInteger(res::Panel_Numor, 4242);
        kit::WDialogPutOption(res::Panel_Year, c.year_entry);
        kit::WDialogPutOption(res::Panel_Cycle, c.cycle);
        d.Press(res::Panel_Search);
        EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{c.box})) << c.year_entry;
        // Not found: the numor goes back to 1.
        if (c.cycle == 8 && c.year_entry == 1) { EXPECT_EQ(d.Integer(res::Panel_Numor), 1); }
    }
    // Found in the tree's block folder: that folder becomes the data directory and the range
    // that numor.
    Detector_Session d("search");
    const fs::path block = d.tree / "data" / "j7" / "j7_0";
    fs::create_directories(block);
    std::ofstream(block / "004242") << Scan(4242).Text([](int p, int) { return p; });
    d.Choose(res::Panel_Instrument, 3);
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutInteger(res::Panel_Numor, 4242);
    d.Press(res::Panel_Search);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    EXPECT_EQ(d.Integer(res::Panel_Read_From), 4242);
    EXPECT_EQ(d.Integer(res::Panel_Read_To), 4242);
    EXPECT_EQ(d.String(res::Panel_Directory), block.string() + "/");
    d.Press(res::Panel_Read);
    EXPECT_EQ(pd::Detector2D().NumorShown, 4242);
}

TEST(Detector2D, TheUBDialogTakesRowsBetweenSeparators)
{
    halvane::math3d::Mat3_SP ub{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    EXPECT_TRUE(pd::Read_UB_Text("0.1 0.2 0.3 0.4", "\n", ub));  // one line: row 3 alone
    EXPECT_EQ(ub, (halvane::math3d::Mat3_SP{{{1, 2, 3}, {4, 5, 6}, {0.1f, 0.2f, 0.3f}}}));
    EXPECT_TRUE(pd::Read_UB_Text("1 0 0\r\n0 1 0\r\n0 0 1", "\r\n", ub));
    EXPECT_EQ(ub, (halvane::math3d::Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    EXPECT_FALSE(pd::Read_UB_Text("2 2 2\nx\n5 5", "\n", ub));  // rows 2 and 3 keep theirs
    EXPECT_EQ(ub, (halvane::math3d::Mat3_SP{{{2, 2, 2}, {0, 1, 0}, {0, 0, 1}}}));
    EXPECT_EQ(pd::UB_Text({{{0.1f, -0.25f, 1}, {0, 0, 0}, {0, 0, 0}}}, "\n"),
              "  0.100000 -0.250000  1.000000\n  0.000000  0.000000  0.000000\n  0.000000  0.000000  0.000000");

    Detector_Session d("ub");
    d.Write_Scan(Scan(1000));
    d.Read_J7(1000, 1000);
    pd::Detector2D_State& s = pd::Detector2D();
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_UB_Matrix, kit::Common_Cancel});
    d.Press(res::Panel_Read_UB);
    EXPECT_FALSE(s.UB_FromDialog);
    EXPECT_EQ(kit::Dialog_Current(), res::Dialog_Numor_Panel);
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_UB_Matrix, kit::Common_OK});
    d.Press(res::Panel_Read_UB);  // the numor's own matrix, as shown
    EXPECT_TRUE(s.UB_FromDialog);
    EXPECT_FLOAT_EQ(s.UB_Dialog[2][2], 0.132f);
    EXPECT_FLOAT_EQ(s.UB_Dialog[0][2], -0.034f);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_UB_Matrix));
}

TEST(Detector2D, InformationLines)
{
    patterns::SXTAL_Numor_Type n;
    n.HKL_Min = {1.6f, -0.4f, 2.5f};
    n.HKL_Max = {1.5f, 0, 0};
    n.Scan_Type = "omega";
    EXPECT_EQ(pd::Reflection_Line(n), " ===> hkl: (   2   0   3)");
    n.HKL_Min = {1, 0, 0};
    n.Scan_Type = "q-scan";
    EXPECT_EQ(pd::Reflection_Line(n), " => Q-scan: (  1.0  0.0  0.0) --> (  1.5  0.0  0.0)");
    // Angles gamma, omega, chi, phi: the scanned ones from the frame table.
    n.N_Frames = 2;
    n.Angles = {1, 2, 3, 4, 0};  // phi, chi, omega, gamma
    n.Frame_Values = halvane::arrays::Array<float, 2>(7, 2);
    for (int k = 1; k <= 2; ++k)
        for (int v = 4; v <= 7; ++v) n.Frame_Values(v, k) = static_cast<float>(10 * k + v);
    struct Case {
        const char* scan;
        std::string frame2;
    };
    const Case cases[] = {
        {"omega", "      4.0000     24.0000      2.0000      1.0000"},
        {"phi", "      4.0000      3.0000      2.0000     24.0000"},
        {"q-scan", "     24.0000     25.0000     26.0000     27.0000"},
        {"other", "      4.0000      3.0000      2.0000      1.0000"},
    };
    for (const Case& c : cases) {
        n.Scan_Type = c.scan;
        EXPECT_EQ(pd::Angle_Line(n, 2), c.frame2) << c.scan;
    }
    // On the panel, after a read of a numor measured on (1.6, -0.4, 2.5).
    Detector_Session d("info");
    d.Write_Scan(Scan(1000, 2), 3, 1);
    d.Read_J7(1000, 1000);
    EXPECT_EQ(d.String(res::Panel_Reflection), " ===> hkl: (   2   0   3)");
    EXPECT_EQ(d.String(res::Panel_Scan_Type), "omega");
    EXPECT_EQ(d.Integer(res::Panel_Frames), 2);
    EXPECT_EQ(d.String(res::Panel_Angles), "     40.0000     10.0000      0.0000      0.0000");
    // At frame 1 the backward steps are greyed.
    EXPECT_EQ(d.State(res::Panel_Previous_Frame), kit::Field_Disabled);
    EXPECT_EQ(d.State(res::Panel_Next_Frame), kit::Field_Enabled);
}

// The read-out of pixels of several frames of J7 scans (32 x 32, 2 mm and 128 x 128, 1 mm)
// against numpy's UB^-1 z1 with z1 from the stated geometry.
TEST(Detector2D, PixelIndicesAgreeWithNumpy)
{
    const std::vector<Pixel_HKL_Case> cases = Pixel_HKL_Cases();
    for (const Pixel_HKL_Case& c : cases) {
        SCOPED_TRACE(c.line);
        Detector_Session d("hkl");
        Read_Case(d, c, Scan(1000));
        ASSERT_EQ(pd::Detector2D().NumorIndex, 1);
        halvane::math3d::Vec3_SP got{};
        ASSERT_TRUE(pd::Pixel_HKL(c.column, c.row, c.frame, got));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.hkl[i], 2e-4 * (1 + std::abs(c.hkl[i])));
    }
    EXPECT_EQ(cases.size(), 8u);
}

}  // namespace
