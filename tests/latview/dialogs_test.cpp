// Latview's view, cell and plane dialogs, scripted on the headless kit: circles packed from slot 1
// with their row colours, the d_min limits and the 3D box, the zone axis results, the cell and
// space-group dialogs with their refusals, the cell ranges and plane rows read back, the modeless
// buttons and field changes through the loop, and "Calculate Cell" through its call.
#include <gtest/gtest.h>

#include "halvane/base/format.h"
#include "dialog_steps.h"
#include "latview_session.h"
#include "recipview/cell_dialogs.h"
#include "recipview/lattice_points.h"
#include "recipview/modeless_events.h"
#include "recipview/view_dialogs.h"
#include "resources/latview/dialogs_3.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;
using latview_test::Press;
using latview_test::Serve_Queue;
using latview_test::Session;
using latview_test::Toggle;

// Shared starting model: one cell with a = b = c = 5 and right angles. The numbers expected later
// lean on it, such as a1 staying 5 after a refused cell, or "P m -3 m" staying after a refused
// group.
void Cubic_Model() { latview_test::Model_Of({5, 5, 5, 90, 90, 90}, "P m -3 m"); }

// Starts with circles of D 2, 3 and 4 in slots 1 to 3, drops slot 2 and adds 1.5 in slot 4. Slots
// 1, 3 and 4 must come back as circles 0, 1 and 2, with D and colour moving together.
TEST(LatviewViewDialogs, CirclesPackFromSlotOneWithTheirRowColours)
{
    Session session("latview_circles");
    lv::Drawing_State& d = lv::Drawing();
    d.N_Circles = 3;
    for (int i = 0; i < 3; ++i) d.Circles[static_cast<std::size_t>(i)].D = 2.0f + static_cast<float>(i);
    // Taken before the dialog opens, so the checks below follow the colours through the packing
    // without fixing what the default colours are.
    const int c1 = d.Circles[0].Colour, c3 = d.Circles[2].Colour;
    lv::Fill_Circles_Dialog();
    std::string slot;
    // Grid calls take the column first, then the row. The second block of slots starts at column
    // 6, and its row 2 reads 7, five on from slot 2 in the first block.
    kit::WGridGetCellString(res::Circles_Grid, 6, 2, slot);
    EXPECT_EQ(slot, " 7");
    kit::script::Click_Cell(res::Dialog_Circles, res::Circles_Grid, 2, 2);  // slot 2 unchecked
    // A colour chosen for slot 4, whose box is unchecked, is its colour once it is used.
    kit::script::Answer(kit::Common_OK, "10 20 30");
    // Column 5 is the colour and column 2 the check box. The scripted colour answer has to be
    // waiting before this click is served, and the box is checked only afterwards, so the colour
    // must survive being chosen for an unused slot.
    kit::script::Click_Cell(res::Dialog_Circles, res::Circles_Grid, 5, 4);
    kit::script::Click_Cell(res::Dialog_Circles, res::Circles_Grid, 2, 4);
    kit::WGridPutCellReal(res::Circles_Grid, 3, 4, 1.5);
    kit::script::Click(res::Dialog_Circles, 1);
    // Works through the steps queued above up to button 1, then reads the grid back and unloads
    // the dialog, so the whole script has to be in place before this call.
    lv::Serve_Circles_Dialog();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Circles));
    ASSERT_EQ(d.N_Circles, 3);
    EXPECT_EQ(d.Circles[0].Colour, c1);
    EXPECT_FLOAT_EQ(d.Circles[0].D, 2.0f);
    // Old slot 3 closes the gap left by slot 2: it brings its own colour and its D of 4, where an
    // uncompacted list would still show 3 here.
    EXPECT_EQ(d.Circles[1].Colour, c3);
    EXPECT_FLOAT_EQ(d.Circles[1].D, 4.0f);
    EXPECT_EQ(d.Circles[2].Colour, lv::Colour_Value(10, 20, 30));
    EXPECT_FLOAT_EQ(d.Circles[2].D, 1.5f);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

TEST(LatviewViewDialogs, CancelledCirclesAndARefusedDMinChangeNothing)
{
    Session session("latview_circles_cancel");
    // With a single circle, unchecking slot 1 would bring the count to 0 if it were taken over, so
    // a count of 1 after each way of cancelling proves that the edit was dropped.
    lv::Drawing().N_Circles = 1;
    lv::Drawing().Circles[0].D = 2.0f;
    lv::Fill_Circles_Dialog();
    kit::script::Click_Cell(res::Dialog_Circles, res::Circles_Grid, 2, 1);
    kit::script::Click(res::Dialog_Circles, 2);
    lv::Serve_Circles_Dialog();
    EXPECT_EQ(lv::Drawing().N_Circles, 1);
    // Closed by its close box: as Cancel.
    lv::Fill_Circles_Dialog();
    kit::script::Click_Cell(res::Dialog_Circles, res::Circles_Grid, 2, 1);
    kit::Message close;
    close.win = res::Dialog_Circles;
    kit::script::Queue(kit::Close_Request, close);
    lv::Serve_Circles_Dialog();
    EXPECT_EQ(lv::Drawing().N_Circles, 1);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Circles));
    lv::Fill_Circles_Dialog();
    // This time the dialog is confirmed with button 1, so the zero reaches the check on d_min
    // instead of being dropped by a cancel.
    kit::WDialogPutReal(res::Circles_D_Min, 0.0);
    kit::script::Click(res::Dialog_Circles, 1);
    lv::Serve_Circles_Dialog();
    // Nothing in this test sets D_Min, so 1.0 is the value the session began with.
    EXPECT_FLOAT_EQ(lv::Model().D_Min, 1.0f);
    // The count covers the whole test: one box also shows that the two cancelled rounds before it
    // raised no message.
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(kit::script::Box_Texts()[0], "The resolution d_min must be above zero: the old value is kept");
}

TEST(LatviewViewDialogs, DMinLimitsTheBox)
{
    struct Case {
        float typed;
        int result;
        float d_min, box;
        bool refused;
    };
    // The box starts at +-1. Typing 0.5 gives 1/0.5 = 2, which is wider, so the box grows to +-2.
    // Typing 1.5 gives about 0.67, which is narrower, and the box is left at +-1 instead of being
    // shrunk.
    const Case cases[] = {
        {0.5f, 0, 0.5f, 2.0f, false},   // lowered: the box widens to +-1/d_min
        {1.5f, 0, 1.5f, 1.0f, false},   // raised: the box stays
        {0.0f, -1, 1.0f, 1.0f, true},   // refused, old value kept
        {-2.0f, -1, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        // A new session for each case: the box count checked below is per case, so texts recorded
        // for one refused value must not carry over into the next.
        Session session("latview_d_min");
        lv::Visualiser_Model& m = lv::Model();
        m.D_Min = 1.0f;
        m.View_Box = {-1, -1, -1, 1, 1, 1};
        lv::Fill_Resolution_Dialog();
        kit::WDialogPutReal(res::Resolution_D_Min, c.typed);
        kit::WDialogPutReal(res::Resolution_Wavelength, 0.71);
        Press(res::Dialog_Resolution, 1);
        EXPECT_EQ(lv::Take_Resolution_Dialog(), c.result) << c.typed;
        EXPECT_FLOAT_EQ(m.D_Min, c.d_min) << c.typed;
        EXPECT_FLOAT_EQ(m.View_Box[0], -c.box) << c.typed;
        EXPECT_FLOAT_EQ(m.View_Box[5], c.box) << c.typed;
        EXPECT_EQ(kit::script::Box_Texts().size(), c.refused ? 1u : 0u) << c.typed;
        // The wavelength is checked just for an accepted d_min; what a refused one does to the
        // wavelength typed beside it is left open here.
        if (!c.refused) {
            EXPECT_FLOAT_EQ(m.Wavelength, 0.71f);
        }
    }
}

// Three results are told apart: -1 for a cancel or text without three numbers, 0 for an axis
// taken, and 1 for 0 0 0, which gives no direction. The view moves to 4, the zone-axis view, on 0
// alone.
TEST(LatviewViewDialogs, ZoneAxisResults)
{
    struct Case {
        const char* typed;
        int button, result, view;
    };
    const Case cases[] = {
        {"1 1", 1, -1, 3}, {"", 1, -1, 3}, {"0 0 1", 2, -1, 3}, {"0 0 1", 1, 0, 4}, {"0 0 0", 1, 1, 3},
    };
    for (const Case& c : cases) {
        Session session("latview_zone");
        Cubic_Model();
        // Starts from view 3, so that a view of 3 afterwards means unchanged and 4 means that the
        // typed axis was taken.
        lv::Drawing().View_Direction = 3;
        lv::Fill_Zone_Axis_Dialog();
        kit::script::Type(res::Dialog_Zone_Axis, res::Zone_Axis_Text, c.typed);
        Press(res::Dialog_Zone_Axis, c.button);
        EXPECT_EQ(lv::Take_Zone_Axis_Dialog(), c.result) << c.typed;
        EXPECT_EQ(lv::Drawing().View_Direction, c.view) << c.typed;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Zone_Axis));
        // Zone is compared just when the axis was accepted; for the other results the unchanged
        // view direction is what is checked.
        if (c.result == 0) {
            EXPECT_EQ(lv::Drawing().Zone.Uvw, (lv::Vec3_I{0, 0, 1}));
        }
    }
}

TEST(LatviewViewDialogs, TheBoxByDefaultsOrByItsCells)
{
    Session session("latview_box");
    lv::Visualiser_Model& m = lv::Model();
    m.D_Min = 0.5f;
    m.View_Box = {-1, -1, -1, 1, 1, 1};
    lv::Fill_View_Box_Dialog();
    // Column 1, row 2 is the minimum of the second axis, element 1 of View_Box; its maximum is
    // element 4. The 3 is stored above that maximum of 1, without sorting or refusal.
    kit::WGridPutCellReal(res::View_Box_Grid, 1, 2, 3.0);  // a minimum above its maximum is kept
    Press(res::Dialog_View_Box, 1);
    EXPECT_EQ(lv::Take_View_Box_Dialog(), 0);
    EXPECT_EQ(m.View_Box, (std::array<float, 6>{-1, 3, -1, 1, 1, 1}));
    lv::Fill_View_Box_Dialog();
    // The defaults come from d_min: 1/0.5 = 2 on all three axes. They also replace the 3 left by
    // the round before, so the dialog's own cells do not win over the default button.
    kit::script::Click(res::Dialog_View_Box, res::View_Box_Default);
    Press(res::Dialog_View_Box, 1);
    EXPECT_EQ(lv::Take_View_Box_Dialog(), 0);
    EXPECT_EQ(m.View_Box, (std::array<float, 6>{-2, -2, -2, 2, 2, 2}));
    lv::Fill_View_Box_Dialog();
    Press(res::Dialog_View_Box, 2);
    EXPECT_EQ(lv::Take_View_Box_Dialog(), -1);
}

// Result 0 means the dialog was confirmed, not that the cell was accepted. A refusal shows as a
// message and an unchanged cell 1, so callers cannot tell the two apart by the return value.
TEST(LatviewCellDialogs, CellsReadOrRefused)
{
    struct Case {
        const char* first;
        const char* second;
        bool multiple;
        int n_cells;
        float a1, a2;
        const char* message;
    };
    // The a1 and a2 columns are the first lengths of cells 1 and 2 afterwards. The start is a = 5
    // with no second cell, so 5 and 0 mean nothing was taken. With six numbers and the
    // multiple-cells box clicked, the second text raises the count to 2.
    const Case cases[] = {
        {"6 6 6 90 90 90", "", false, 1, 6.0f, 0.0f, nullptr},
        {"5 5 5 90 90", "", false, 1, 5.0f, 0.0f, "6 real numbers should be given for the cell parameters"},
        {"5 5 5 90 90 200", "", false, 1, 5.0f, 0.0f, " Bad cell parameters"},
        {"", "7 7 7 90 90 90", false, 1, 5.0f, 0.0f, nullptr},  // cells 2 and 3 only when asked for
        {"", "7 7 7 90 90 90", true, 2, 5.0f, 7.0f, nullptr},
        {"", "7 7 7 90 90", true, 1, 5.0f, 0.0f, nullptr},      // a short further cell: nothing, silently
    };
    for (const Case& c : cases) {
        Session session("latview_cells");
        Cubic_Model();
        lv::Fill_Unit_Cells_Dialog();
        std::string shown;
        kit::WDialogGetString(res::Cell_Text_1, shown);
        // The fields are filled from the model: lengths with five decimals, angles with three, in
        // fixed widths. A change of that format shows up here first.
        EXPECT_EQ(shown, "    5.00000    5.00000    5.00000    90.000    90.000    90.000");
        // An empty first field is no error: cell 1 stays as it was and no message appears, unlike
        // five numbers, which are too few and are reported.
        if (*c.first) kit::script::Type(res::Dialog_Unit_Cells, res::Cell_Text_1, c.first);
        else kit::WDialogPutString(res::Cell_Text_1, "");
        kit::script::Type(res::Dialog_Unit_Cells, res::Cell_Text_2, c.second);
        if (c.multiple) kit::script::Click(res::Dialog_Unit_Cells, res::Multiple_Cells);
        Press(res::Dialog_Unit_Cells, 1);
        EXPECT_EQ(lv::Take_Unit_Cells_Dialog(), 0) << c.first;
        const lv::Visualiser_Model& m = lv::Model();
        EXPECT_EQ(m.N_Cells, c.n_cells) << c.first;
        EXPECT_FLOAT_EQ(m.Cells[0].Cell_Lengths[0], c.a1) << c.first;
        EXPECT_FLOAT_EQ(m.Cells[1].Cell_Lengths[0], c.a2) << c.first;
        // Guards the refused cases: an angle of 200 must not leave cell 1 with a volume of zero or
        // below, which later reciprocal calculations would divide by.
        EXPECT_GT(m.Cells[0].Volume, 0.0f) << c.first;
        const auto boxes = kit::script::Box_Texts();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.first;
            EXPECT_EQ(halvane::text::Trimmed(boxes[0]), halvane::text::Trimmed(c.message));
        } else {
            EXPECT_TRUE(boxes.empty()) << c.first;
        }
        // The first index is the cell, the second the axis counted from 1, the third the
        // component. With right angles the first reciprocal axis has length 1/a, so 6 gives 0.1667
        // and a kept 5 gives 0.2.
        EXPECT_FLOAT_EQ(m.Cell_Frames[0][1][0], 1.0f / c.a1) << "frames rebuilt";
        // The first twelve characters of this status field hold a in f12.4, so it must show the
        // cell in force, which after a refusal is the old 5.0000.
        EXPECT_EQ(kit::Status_Bar_Text(2).substr(0, 12), halvane::io::Format("(f12.4)", {c.a1}));
    }
}

TEST(LatviewCellDialogs, SpaceGroupChangedKeptOrRefused)
{
    struct Case {
        const char* typed;
        int button, result;
        const char* symbol;
        bool message;
    };
    // As with the cells, an unknown symbol still returns 0: the message and the kept "P m -3 m"
    // tell of the refusal. An empty field also keeps the group but stays silent, and button 2
    // returns -1 even with a valid symbol typed.
    const Case cases[] = {
        {"F m -3 m", 1, 0, "F m -3 m", false}, {"", 1, 0, "P m -3 m", false},
        {"F m -3 m", 2, -1, "P m -3 m", false}, {"Q 9 9 9", 1, 0, "P m -3 m", true},
    };
    for (const Case& c : cases) {
        Session session("latview_group");
        Cubic_Model();
        lv::Fill_Space_Group_Dialog();
        kit::WDialogPutString(res::Space_Group_Text, c.typed);
        Press(res::Dialog_Space_Group, c.button);
        EXPECT_EQ(lv::Take_Space_Group_Dialog(), c.result) << c.typed;
        EXPECT_EQ(halvane::text::Trimmed(lv::Model().Space_Group.HM_Symbol.str()), c.symbol) << c.typed;
        EXPECT_EQ(kit::script::Box_Texts().size(), c.message ? 1u : 0u) << c.typed;
    }
}

TEST(LatviewCellDialogs, CellSettingsReadForTheCellsThereAreAndExitFreesThem)
{
    Session session("latview_cell_settings");
    Cubic_Model();
    lv::View().Mode_3D = true;
    lv::Drawing().Move_Cell = {false, false, false};
    lv::Cell_Ranges() = {};
    // Static, so the lambda below can count without a capture. A static keeps its value if the
    // test is run again in the same process, hence the separate reset to 0.
    static int draws = 0;
    draws = 0;
    lv::Space_Calls().Draw_Space_View = [] { ++draws; };
    lv::Show_Cell_Settings_Dialog();
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Cell_Settings), kit::Modeless);
    // Two rows belong to each cell: column 1, row 2 is cell 1, first axis, second limit, read back
    // as [0][0][1]. Column 2, row 3 is cell 2, second axis, first limit, or [1][1][0].
    kit::WGridPutCellInteger(res::Cell_Ranges_Grid, 1, 2, 4);
    kit::WGridPutCellInteger(res::Cell_Ranges_Grid, 2, 3, 5);  // cell 2's row: not read
    // Writing a grid cell from code does not report a change; this click does. The two clicks here
    // give the two field changes that the draw count expects.
    kit::script::Click_Cell(res::Dialog_Cell_Settings, res::Cell_Ranges_Grid, 1, 2);
    kit::script::Click_Cell(res::Dialog_Cell_Settings, res::Plot_Cells_Grid, 1, 1);
    Serve_Queue();
    EXPECT_EQ(lv::Cell_Ranges()[0][0][1], 4);
    // The model has one cell, so the 5 put into the row of cell 2 stays in the grid and the stored
    // range keeps its 0.
    EXPECT_EQ(lv::Cell_Ranges()[1][1][0], 0);
    EXPECT_TRUE(lv::Drawing().Plot_Cell[0]);
    EXPECT_EQ(draws, 2) << "the 3D view follows each change";
    // A field message whose two fields differ is ignored.
    kit::Message m;
    m.win = res::Dialog_Cell_Settings;
    m.value1 = res::Plot_Cells_Grid;
    m.value2 = res::Move_Cells_Grid;
    // The box is cleared in the grid first, so if the mixed message were served, Plot_Cell[0]
    // would turn false and a third draw would be counted.
    kit::WGridPutCellCheckBox(res::Plot_Cells_Grid, 1, 1, false);
    kit::script::Queue(kit::Field_Changed, m);
    Serve_Queue();
    EXPECT_TRUE(lv::Drawing().Plot_Cell[0]);
    EXPECT_EQ(draws, 2);
    // Empties the table of calls before Exit, so closing the dialog must also work with no 3D
    // drawing call installed.
    lv::Space_Calls() = {};
    // The menu check and the flag are both set, so that Exit has something to clear: the two must
    // go off together or the menu would disagree with the view.
    kit::WMenuSetState(res::Cmd_Reciprocal_Cell, kit::Item_Checked, 1);
    lv::Drawing().Show_Reciprocal_Cell = true;
    kit::script::Click(res::Dialog_Cell_Settings, res::Exit_Button);
    Serve_Queue();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Cell_Settings));
    // The test began with all three Move_Cell flags false; after Exit cell 1 is free to move
    // again.
    EXPECT_EQ(lv::Drawing().Move_Cell[0], true);
    EXPECT_FALSE(lv::Drawing().Show_Reciprocal_Cell);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Reciprocal_Cell, kit::Item_Checked), 0);
}

// Three planes behind the calls the planes dialog uses.
struct Fake_Planes {
    // The state is static because plain functions go into the call table and no object is passed
    // to them. It outlives a test, so Install has to run first to start from known rows.
    static inline std::vector<lv::ED_Plane_Row> rows;
    static inline int spots_built = 0;
    static inline bool found = false;
    static int N() { return static_cast<int>(rows.size()); }
    // Planes are numbered from 1 on the caller's side and stored from 0, so 0 or a number above
    // N() would read outside the rows.
    static lv::ED_Plane_Row Get(int i) { return rows[static_cast<std::size_t>(i - 1)]; }
    static void Put(int i, bool used, float angle)
    {
        rows[static_cast<std::size_t>(i - 1)].Used = used;
        rows[static_cast<std::size_t>(i - 1)].Reference_Angle = angle;
    }
    static void Spots(const lv::Mat3_SP&) { ++spots_built; }
    static bool Cell() { return found; }
    // Fills the three rows, then empties the call table before setting the five calls, so no call
    // from an earlier test stays behind.
    static void Install()
    {
        rows.assign(3, {});
        for (int i = 0; i < 3; ++i) {
            lv::ED_Plane_Row& r = rows[static_cast<std::size_t>(i)];
            // The two trailing blanks are deliberate: the grid is expected to show "plane 1"
            // without them.
            r.Label = "plane " + std::to_string(i + 1) + "  ";
            r.U1_Length = 0.25f, r.U2_Length = 0.2f + 0.01f * static_cast<float>(i), r.Angle = 90.0f;
            // Reference angles are 0, 10 and 20, so a kept angle tells which plane it belongs to.
            r.Reference_Angle = 10.0f * static_cast<float>(i);
            r.Used = true;
            // Only the middle plane is left unindexed, so a text written into row 2 of the results
            // would stand out between two rows that do get theirs.
            r.Indexed = i != 1;
            // For plane 3 (i = 2) this gives u1 = (1 0 0), u2 = (0 1 2) and the zone [0 -2 1],
            // which is their cross product. The texts expected after "Calculate Cell" are these
            // numbers.
            r.U1_Indices = {1, 0, 0}, r.U2_Indices = {0, 1, i}, r.Zone = {0, -i, 1};
        }
        spots_built = 0;
        lv::Space_Calls() = {};
        lv::Space_Calls().N_ED_Planes = N;
        lv::Space_Calls().Get_ED_Plane = Get;
        lv::Space_Calls().Put_ED_Plane = Put;
        lv::Space_Calls().Generate_ED_Spots = Spots;
        lv::Space_Calls().Determine_Cell = Cell;
    }
};

// Column 3 holds the "used" box. The value starts false, so a read that sets nothing counts as
// unchecked.
bool Row_Checked(int row)
{
    bool on = false;
    kit::WGridGetCellCheckBox(res::ED_Planes_Grid, 3, row, on);
    return on;
}

TEST(LatviewCellDialogs, PlaneRowsCheckedUncheckedAndReadBack)
{
    Session session("latview_planes");
    Cubic_Model();
    Fake_Planes::Install();
    lv::Command_ED_Angles();
    EXPECT_TRUE(lv::Drawing().ED_Dialog_Open);
    std::string text;
    kit::WGridGetCellString(res::ED_Planes_Grid, 2, 3, text);
    // u1 length, u2 length and angle of plane 3, whose u2 is 0.2 + 2 * 0.01 = 0.22.
    EXPECT_EQ(text, "  0.2500  0.2200   90.00");
    kit::WGridGetCellString(res::ED_Planes_Grid, 1, 1, text);
    EXPECT_EQ(text, "plane 1");
    // An unchecked plane keeps its angle; a checked one takes the typed one.
    kit::WGridPutCellReal(res::ED_Planes_Grid, 4, 2, 55.0);
    kit::WGridPutCellReal(res::ED_Planes_Grid, 4, 3, 33.0);
    // The one message of this test's first step. Serving it reads all three rows, not just the
    // clicked one: plane 3 takes its typed 33 as well, while plane 2 is now unchecked and keeps 10
    // instead of 55.
    kit::script::Click_Cell(res::Dialog_ED_Planes, res::ED_Planes_Grid, 3, 2);
    Serve_Queue();
    EXPECT_FALSE(Fake_Planes::rows[1].Used);
    EXPECT_FLOAT_EQ(Fake_Planes::rows[1].Reference_Angle, 10.0f);
    EXPECT_FLOAT_EQ(Fake_Planes::rows[2].Reference_Angle, 33.0f);
    // One change rebuilds the spots once, after the rows have been stored, not once per plane.
    EXPECT_EQ(Fake_Planes::spots_built, 1);
    struct Case {
        int number;
        std::array<bool, 3> checked;
    };
    // 0 and 4 (beyond the three planes) name no plane: no row is checked.
    for (const Case& c : {Case{3, {false, false, true}}, Case{0, {false, false, false}}, Case{4, {false, false, false}}}) {
        kit::WDialogSelect(res::Dialog_ED_Planes);
        // Cleared directly, without a message, so that the Toggle of this box further down
        // switches it on in each round.
        kit::WDialogPutCheckBox(res::Uncheck_All_Except, false);
        Toggle(res::Dialog_ED_Planes, res::Check_All);
        Serve_Queue();
        for (int r = 1; r <= 3; ++r) EXPECT_TRUE(Row_Checked(r));
        // The number has to stand in its field before the box is toggled, because the message that
        // follows reads it.
        kit::WDialogPutInteger(res::Plane_Number, c.number);
        Toggle(res::Dialog_ED_Planes, res::Uncheck_All_Except);
        Serve_Queue();
        kit::WDialogSelect(res::Dialog_ED_Planes);
        // Starts as true so that the false below must come from the dialog. That box being off is
        // also what lets the next round's Toggle check all rows again.
        bool all = true;
        kit::WDialogGetCheckBox(res::Check_All, all);
        EXPECT_FALSE(all);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(Row_Checked(r), c.checked[static_cast<std::size_t>(r - 1)]) << c.number;
        // The check marks must also reach the planes themselves through Put, not just change on
        // the grid.
        EXPECT_EQ(Fake_Planes::rows[2].Used, c.checked[2]);
    }
    kit::Message exit;
    exit.win = res::Dialog_ED_Planes;
    kit::script::Queue(kit::Close_Request, exit);  // its close box as its Exit
    Serve_Queue();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_ED_Planes));
    EXPECT_FALSE(lv::Drawing().ED_Dialog_Open);
    // The table is shared by the whole program and still points at the fake planes, so it is
    // emptied before another test runs.
    lv::Space_Calls() = {};
}

// Runs the command three times: search fails, search succeeds, no search installed. The order
// matters, since the empty texts after the failure are checked before the success fills them.
TEST(LatviewCellDialogs, CalculateCellWritesTheIndexedPlanesOrSaysItFailed)
{
    Session session("latview_calculate");
    Cubic_Model();
    Fake_Planes::Install();
    lv::Show_ED_Planes_Dialog();
    Fake_Planes::found = false;
    kit::script::Click(res::Dialog_ED_Planes, res::Calculate_Cell);
    Serve_Queue();
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(kit::script::Box_Texts()[0], " Problem! The unit cell has not been determined!");
    std::string text;
    kit::WDialogSelect(res::Dialog_ED_Planes);
    kit::WGridGetCellString(res::ED_Planes_Grid, 5, 1, text);
    // After the failure the index column stays empty although the fake planes already carry
    // indices.
    EXPECT_EQ(text, "");
    Fake_Planes::found = true;
    kit::script::Click(res::Dialog_ED_Planes, res::Calculate_Cell);
    Serve_Queue();
    kit::WDialogSelect(res::Dialog_ED_Planes);
    kit::WGridGetCellString(res::ED_Planes_Grid, 5, 3, text);
    EXPECT_EQ(text, "(   1   0   0)  (   0   1   2)");
    kit::WGridGetCellString(res::ED_Planes_Grid, 6, 3, text);
    EXPECT_EQ(text, "[   0  -2   1]");
    kit::WGridGetCellString(res::ED_Planes_Grid, 5, 2, text);
    EXPECT_EQ(text, "") << "a plane whose u2 spot is outside the box keeps its texts";
    lv::Space_Calls() = {};
    // Has no effect on the last run, as Cell() is no longer in the table; a missing call must end
    // in the same way as a search that finds nothing.
    Fake_Planes::found = false;
    // Without the cell search linked there is no cell.
    kit::script::Click(res::Dialog_ED_Planes, res::Calculate_Cell);
    Serve_Queue();
    // The count runs over the whole test: one box from the failed search, none from the successful
    // one, one from the run without a search.
    EXPECT_EQ(kit::script::Box_Texts().size(), 2u);
}

// The dialogs reached by their commands on an open file, through the loop.
TEST(LatviewDialogCommands, EachCommandOpensItsDialog)
{
    Session session("latview_dialog_commands");
    const fs::path dir = session.Work() / "data";
    fs::create_directories(dir);
    // The program opens a copy in the session's work folder, so the shared fixture stays as it is.
    fs::copy_file(latview_test::Fixture("si.kvf"), dir / "si.kvf");
    latview_test::Open((dir / "si.kvf").string());
    ASSERT_EQ(lv::Model().Reader_Status, 0);
    // Queues a button press ahead of the command. A modal dialog runs its own loop inside the
    // command, so its closing message has to be waiting before the command starts.
    auto button = [](int dialog, int value) {
        kit::Message m;
        m.win = dialog;
        m.value1 = value;
        kit::script::Queue(kit::Push_Button, m);
    };
    // The user's plane, cancelled: the c* plane drawn again, View on User choice checked.
    button(res::Dialog_Zone_Axis, 2);
    latview_test::Command(res::Cmd_View_User);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_User, kit::Item_Checked), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Up, kit::Item_Enabled), 0);
    // Cancelling leaves direction 3 in force while the menu already marks the user's choice, so
    // menu state and drawn plane are checked separately.
    EXPECT_EQ(lv::Drawing().View_Direction, 3);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Zone_Axis));
    // Again: back to c*.
    latview_test::Command(res::Cmd_View_User);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_C, kit::Item_Checked), 1);
    // d_min confirmed as shown: the zoom undone, the plane rebuilt.
    lv::View().Zoom_Factor = 2.0f;
    // A deliberately wrong first axis, 2 instead of 1. It goes back to 1 only if the command
    // really rebuilds the frames, so this tells a rebuild from a plain redraw.
    lv::Model().Current_Frames[0][1] = {2, 0, 0};
    button(res::Dialog_Resolution, 1);
    latview_test::Command(res::Cmd_Change_D_Min);
    EXPECT_FLOAT_EQ(lv::View().Zoom_Factor, 1.0f);
    EXPECT_FLOAT_EQ(lv::Model().Current_Frames[0][1][0], 1.0f);
    EXPECT_NEAR(lv::Model().D_Min, 0.7f, 1e-6);
    button(res::Dialog_Circles, 2);
    latview_test::Command(res::Cmd_Resolution_Circles);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Circles));
    button(res::Dialog_Unit_Cells, 2);
    latview_test::Command(res::Cmd_Change_Cells);
    // Confirmed, not cancelled: the symbol that the dialog shows for the opened file must be
    // accepted again and leave "F d -3 m" in place.
    button(res::Dialog_Space_Group, 1);
    latview_test::Command(res::Cmd_Change_Space_Group);
    EXPECT_EQ(halvane::text::Trimmed(lv::Model().Space_Group.HM_Symbol.str()), "F d -3 m");
    button(res::Dialog_View_Box, 2);
    latview_test::Command(res::Cmd_XYZ_Limits);
    // No button is queued from here on: modeless dialogs return at once from their command and
    // stay open, which is why their modality is checked instead.
    latview_test::Command(res::Cmd_Dynamic_Cell);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Dynamic_Cell), kit::Modeless);
    latview_test::Command(res::Cmd_ED_Angles);
    EXPECT_TRUE(lv::Drawing().ED_Dialog_Open);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_ED_Planes), kit::Modeless);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    // A right click on a node opens the intensity map of the node picked.
    kit::Message right;
    right.button = 2;
    // The picked node is set by hand, in place of a pointer move over it; the right click takes
    // the node from here and not from the message.
    lv::View().Picked_HKL = {2, 2, 0};
    lv::Serve_Message(kit::Mouse_Button_Down, right);
    ASSERT_GT(lv::Drawing().Map_Window, 0);
    EXPECT_EQ(kit::model::S().windows[lv::Drawing().Map_Window].title, "HKL 2  2  0");
}

}  // namespace
