// Dialogs as a user meets them, the same table on both back ends: the fields in their resource's
// order, each label beside the field it names, tab pages holding their page dialogs, and the
// three modes of a show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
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
