// Dialogs as a user meets them, the same table on both back ends: the fields in their resource's
// order, each label beside the field it names, tab pages holding their page dialogs, and the
// three modes of a show.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dialog_fit.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;

constexpr int Pages[] = {702, 703};
// Ids out of order on purpose: the resource's order is what the user reads.
constexpr Field_Template Form_Fields[] = {
    {1101, Field_Kind::Label, "Title"},  // a label field names the field after it
    {1005, Field_Kind::String, ""},
    {1003, Field_Kind::Real, "Wavelength:"},  // an edit field's caption is the label beside it
    {-1, Field_Kind::Label, "Cycles"},
    {1002, Field_Kind::Spinner, ""},
    {1004, Field_Kind::Check_Box, "Refine"},
    {1001, Field_Kind::Tab, "", {}, Pages},
    {2, Field_Kind::Push_Button, "Cancel"},
    {1, Field_Kind::Push_Button, "OK"},
};
// Both pages use field 1094: each page is a dialog of its own.
constexpr Field_Template Pattern_Fields[] = {{1209, Field_Kind::Radio_Button, "Least Squares", {}, {}, 1},
                                             {1094, Field_Kind::Integer, "Points:"}};
constexpr Field_Template Phase_Fields[] = {{1094, Field_Kind::Integer, "Atoms:"}, {1034, Field_Kind::Push_Button, "Atoms"}};
constexpr Dialog_Template Dialogs[] = {
    {701, "Form", Form_Fields}, {702, "Pattern 1", Pattern_Fields}, {703, "Phase 1", Phase_Fields}};

class Dialog_Layout : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Dialogs(Dialogs);
        Window_Options o;
        o.title = "Dialog layout";
        WindowOpen(o);
        script::Settle();
        WDialogLoad(701);
    }
    void TearDown() override { script::Reset(); }
};

TEST_F(Dialog_Layout, FieldsStandInOrderWithTheirLabelsAndPagesInTheirTabs) {
    WDialogShow(-1, -1, 0, Semi_Modeless);
    EXPECT_EQ(script::Field_Order(701), (std::vector<int>{1101, 1005, 1003, -1, 1002, 1004, 1001, 2, 1}));
    const std::pair<const char*, int> beside[] = {{"Title", 1005}, {"Wavelength:", 1003}, {"Cycles", 1002}, {"Refine", 0}};
    for (const auto& [label, field] : beside) EXPECT_EQ(script::Field_Beside(701, label), field) << label;
    std::string text = "x";
    WDialogGetString(1003, text);
    EXPECT_EQ(text, "");  // the caption is no value

    EXPECT_TRUE(Dialog_Is_Loaded(702) && Dialog_Is_Loaded(703));
    EXPECT_EQ(Dialog_Current(), 701);
    EXPECT_TRUE(script::Tab_Page_Holds(701, 1001, 1, 702));
    EXPECT_TRUE(script::Tab_Page_Holds(701, 1001, 2, 703));
    EXPECT_FALSE(script::Tab_Page_Holds(701, 1001, 1, 703));
    for (const auto& [page, value] : {std::pair{702, 5}, std::pair{703, 7}}) {
        WDialogSelect(page);
        WDialogPutInteger(1094, value);
    }
    for (const auto& [page, value] : {std::pair{702, 5}, std::pair{703, 7}}) {
        WDialogSelect(page);
        int got = 0;
        WDialogGetInteger(1094, got);
        EXPECT_EQ(got, value) << page;
    }
    script::Choose_Tab(701, 1001, 2);
    EXPECT_EQ(script::Field_Order(703), (std::vector<int>{1094, 1034}));
    EXPECT_EQ(script::Field_Beside(703, "Atoms:"), 1094);

    WDialogSelect(701);
    WDialogFieldState(1003, Field_Hidden);  // its label goes with it
    EXPECT_EQ(script::Field_Beside(701, "Wavelength:"), 0);
    EXPECT_EQ(script::Field_Order(701), (std::vector<int>{1101, 1005, -1, 1002, 1004, 1001, 2, 1}));

    WDialogUnload(701);
    EXPECT_FALSE(Dialog_Is_Loaded(702) || Dialog_Is_Loaded(703));
}

// A dialog asked at a place near or beyond an edge of its screen shows with its whole frame on
// that screen (the test screens stand side by side: not pushed over onto the next one).
TEST_F(Dialog_Layout, APlaceAskedBeyondAnEdgeKeepsTheFrameOnTheScreen) {
    const std::pair<int, int> places[] = {{1500, 400}, {1590, 20}, {20, 990}, {1590, 990}, {5000, 5000}, {0, 0}};
    for (const auto& [x, y] : places) {
        WDialogSelect(701);
        WDialogShow(x, y, 0, Semi_Modeless);
        script::Settle();
        EXPECT_EQ(script::Dialog_Misfits(701), std::vector<std::string>{}) << x << " " << y;
        WDialogUnload(701);
        WDialogLoad(701);
    }
}

TEST_F(Dialog_Layout, EachModeShowsAsItSays) {
    for (int mode : {Modeless, Semi_Modeless}) {
        WDialogShow(-1, -1, 0, mode);
        EXPECT_EQ(script::Dialog_Modality(701), mode);
        WDialogHide();
    }
    // A modal show returns at OK or Cancel, with the exit state; what came for other windows
    // waits for the program's loop.
    for (int button : {Common_OK, Common_Cancel}) {
        script::Expose_Window(0);
        script::Click(701, button);
        WDialogShow(-1, -1, 0, Modal);
        EXPECT_EQ(Exit_State(), button);
        EXPECT_EQ(script::Dialog_Modality(701), Modal);
        EXPECT_TRUE(Dialog_Is_Loaded(701));
        int kind = 0;
        Message m;
        ASSERT_TRUE(WMessagePeek(kind, m));
        EXPECT_EQ(kind, Expose);
        EXPECT_FALSE(WMessagePeek(kind, m));
    }
}

}  // namespace

namespace {

using namespace kit;

// Dialogs a program may bring that a screen cannot hold as they come: sixty values above a
// closing row, a closing row at the top, a run of buttons, a grid and a text the program fills,
// and a tab whose page is taller than the screen.
constexpr auto Tall_Fields = [] {
    std::array<Field_Template, 64> f{};
    for (int i = 0; i < 60; ++i) f[static_cast<std::size_t>(i)] = {2000 + i, Field_Kind::Real, "Refined value:"};
    f[60] = {3001, Field_Kind::Push_Button, "Save global preferences"};
    f[61] = {Common_OK, Field_Kind::Push_Button, "OK"};
    f[62] = {Common_Cancel, Field_Kind::Push_Button, "Cancel"};
    f[63] = {3002, Field_Kind::Push_Button, "Help"};
    return f;
}();
constexpr Column_Template Grid_Columns[] = {{Column_Kind::String, "Symmetry Operators"}, {Column_Kind::Real, "x"},
                                            {Column_Kind::Check_Box, ""}};
constexpr int Long_Pages[] = {804};
constexpr Field_Template Filled_Fields[] = {
    {Common_OK, Field_Kind::Push_Button, "OK"},
    {Common_Cancel, Field_Kind::Push_Button, "Cancel"},
    {3101, Field_Kind::String, "Centrosymmetry:"},
    {3102, Field_Kind::Grid, "Operators", Grid_Columns},
    {3103, Field_Kind::Push_Button, "Symbol Operators"},
    {3104, Field_Kind::Push_Button, "Full Info + Wyckoff"},
    {3105, Field_Kind::Push_Button, "Orbit of an Atom"},
    {3106, Field_Kind::Push_Button, "Metrics Data"},
    {3107, Field_Kind::Tab, "", {}, Long_Pages},
};
constexpr auto Page_Fields = [] {
    std::array<Field_Template, 50> f{};
    for (int i = 0; i < 50; ++i) f[static_cast<std::size_t>(i)] = {4000 + i, Field_Kind::Integer, "Count:"};
    return f;
}();
constexpr Dialog_Template Fit_Dialogs[] = {
    {801, "Preferences", Tall_Fields}, {803, "Space Group Calculations", Filled_Fields}, {804, "Profiles Data", Page_Fields}};

class Dialog_Fit : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Register_Dialogs(Fit_Dialogs);
        Window_Options o;
        o.title = "Dialog fit";
        WindowOpen(o);
        script::Settle();
    }
    void TearDown() override { script::Reset(); }
};

const Dialog_Template& S_Template(int id) { return *model::S().dialog_templates.at(id); }

std::vector<int> Ids(std::span<const Field_Template> fields) {
    std::vector<int> ids;
    for (const auto& f : fields) ids.push_back(f.id);
    return ids;
}

TEST(Dialog_Rows, ClosingButtonsAtAnEndStandOutsideWhatScrollsAndButtonsInARow) {
    // A run that ends the dialog: the buttons from its first closing one stand below what
    // scrolls; a run that begins it, up to its last closing one, above.
    const std::vector<model::Dialog_Row> tall = model::Dialog_Rows(Fit_Dialogs[0]);
    ASSERT_EQ(tall.size(), 62u);
    EXPECT_EQ(tall[60].field->id, 3001);
    EXPECT_TRUE(tall[60].buttons.empty());
    EXPECT_EQ(tall[60].place, model::Row_Place::Scrolled);
    EXPECT_EQ(tall[61].field->id, Common_OK);
    ASSERT_EQ(tall[61].buttons.size(), 2u);
    EXPECT_EQ(tall[61].place, model::Row_Place::Bottom);
    const std::vector<model::Dialog_Row> filled = model::Dialog_Rows(Fit_Dialogs[1]);
    ASSERT_EQ(filled.size(), 5u);
    EXPECT_EQ(filled[0].place, model::Row_Place::Top);
    EXPECT_EQ(filled[0].buttons.size(), 1u);
    EXPECT_EQ(filled[3].field->id, 3103);
    EXPECT_EQ(filled[3].buttons.size(), 3u);  // four buttons that follow one another: one row
    EXPECT_EQ(filled[3].place, model::Row_Place::Scrolled);
    const std::pair<std::string_view, bool> closing[] = {{"OK", true}, {"&Cancel", true}, {"Apply", true}, {"Help", true},
                                                          {"Exit", true}, {"Close", true}, {"Save", false}, {"Okay", false}};
    for (const auto& [caption, is] : closing)
        EXPECT_EQ(model::Is_Closing_Button(Field_Template{77, Field_Kind::Push_Button, caption}), is) << caption;
}

// On each screen the tests know, every dialog fits and its fields still stand in the resource's
// order, the closing rows included; filled by the program, it fits still.
TEST_F(Dialog_Fit, TallAndFilledDialogsFitBothScreensInTheirResourcesOrder) {
    for (const int id : {801, 803}) {
        WDialogLoad(id);
        WDialogShow(-1, -1, 0, Semi_Modeless);
        EXPECT_EQ(script::Field_Order(id), Ids(S_Template(id).fields)) << id;
        kit_tests::Expect_Dialog_Fits(id);
    }
    WDialogSelect(803);
    WDialogPutString(3101, "Centrosymmetric, -1 at the origin of the setting chosen above");
    WGridRows(3102, 48);
    for (int r = 1; r <= 48; ++r) {
        WGridPutCellString(3102, 1, r, "-x+1/2,y+1/2,-z+1/2");
        WGridPutCellReal(3102, 2, r, 0.125 * r, "(f10.5)");
    }
    kit_tests::Expect_Dialog_Fits(803);
    EXPECT_EQ(script::Field_Order(803), Ids(Filled_Fields));
    script::Choose_Tab(803, 3107, 1);
    EXPECT_EQ(script::Field_Order(804), Ids(Page_Fields));
}

}  // namespace
