// Spintab on real widgets (the offscreen platform): its two dialogs as their resources lay them
// out (the calculator as the main window's client area), opened by the program's own calls, with a picture of each kept in the test's output; the
// selection's radio buttons choosing the list; the answers unwrapped in a fixed font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "common/suite_variable.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "spintab/spintab_test_lines.h"
#include "resources/spintab/dialogs.h"
#include "tools/spintab/spintab_window.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::spintab;
using namespace bremtok::spintab;

class Qt_Spintab : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("spintab_qt");
        fs::current_path(dir_);
        ASSERT_TRUE(Open_Spintab(s_));
        kit::script::Settle();
    }
    void TearDown() override
    {
        kit::WindowClose();
        kit::script::Reset();
    }
    // A click on a button of the form, and its message served as the loop does; then, for a
    // modal dialog it opens, the message that ends it.
    bool Press(int button, const kit::Message* then = nullptr)
    {
        return spintab_test::Click_And_Serve(
            res::Dialog_Main, button, kit::Push_Button,
            [this](int kind, const kit::Message& m) { return Serve_Spintab_Message(s_, kind, m); }, then);
    }
    void Type(int field, std::string_view text)
    {
        kit::script::Type(res::Dialog_Main, field, text);
        kit::script::Settle();
    }
    const bremtok_test::Suite_Variable build_suite_{std::nullopt};  // the build's database
    fs::path dir_;
    Spintab_State s_;
};

// The resource's fields in order, hidden ones left out.
std::vector<int> Resource_Order(int dialog, int hidden = 0)
{
    std::vector<int> ids;
    for (const kit::Dialog_Template& d : res::Dialogs)
        if (d.id == dialog)
            for (const auto& f : d.fields)
                if (f.id != hidden) ids.push_back(f.id);
    return ids;
}

TEST_F(Qt_Spintab, BothDialogsAsTheirResourcesLayThemOut)
{
    const fs::path pictures = kit_tests::Test_Directory("spintab_dialogs");
    // The calculator fills the main window, its group boxes round their fields.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), Resource_Order(res::Dialog_Main));
    const std::pair<int, int> framed[] = {{res::Group_Field, res::General_Group},
                                                  {res::Centre_Field, res::General_Group},
                                                  {res::Axes_Field, res::Calculations_Group},
                                                  {res::Output_Field, res::Output_Group}};
    for (const auto& [field, box] : framed) EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, field), box) << field;
    // Exit ends the dialog: it stays in view under the form and the answers, in no group.
    EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, res::Exit_Button), 0);
    struct Beside {
        const char* label;
        int field;
    };
    const Beside labels[] = {
        {"Magnetic Space Group:", res::Group_Field},
        {"(BNS symbol, OG symbol, number)          Setting:", res::Setting_Field},
        {"Number of Group:", res::Number_Field},
        {"BNS symbol:", res::BNS_Field},
        {"OG Symbol:", res::OG_Field},
        {"Trf. to standard:", res::Standard_Field},
        {"Crystal System:", res::System_Field},
        {"Mag. Point Group:", res::Point_Group_Field},
        {"Lattice Type:", res::Lattice_Field},
        {"General multiplicity:", res::Multiplicity_Field},
        {"Centrosymmetry:", res::Centre_Field},
        {"Cell axes", res::Axes_Field},
        {"Cell angles", res::Angles_Field},
        {"x  y  z    mx  my mz", res::Atom_Field},
    };
    for (const Beside& b : labels) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Main, b.label), b.field) << b.label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Main), kit::Modeless);
    kit::WDialogSelect(res::Dialog_Main);
    std::string t;
    kit::WDialogGetString(res::Setting_Field, t);
    EXPECT_EQ(t, "a,b,c;0,0,0");
    kit::WDialogGetString(res::Atom_Field, t);
    EXPECT_EQ(t, "Enter coordinates & moments in this field as 6 real numbers");
    EXPECT_EQ(kit::Field_State(res::BNS_Field), kit::Field_Read_Only);
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, (pictures / "dialog_102.png").string()));
    // The selection: modal, opened by "List Magnetic Groups"; Cancel still lists.
    kit::Message cancel;
    cancel.win = res::Dialog_Selection;
    cancel.value1 = kit::Common_Cancel;
    EXPECT_TRUE(Press(res::List_Button, &cancel));
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Selection), kit::Modal);
    EXPECT_NE(s_.out.text.find("for Crystal System: Triclinic"), std::string::npos);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Selection), Resource_Order(res::Dialog_Selection));
    kit::WDialogSelect(res::Dialog_Selection);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::script::Settle();
    kit_tests::Expect_Dialog_Fits(res::Dialog_Selection);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Selection, (pictures / "dialog_103.png").string()));
    // Its title whole in the frame: in a bold face beside an icon and three buttons about as wide
    // as the bar is high, and the label's padding on each side (openbox elides a title past them).
    int frames = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != "Selection of Magnetic Groups") continue;
        ++frames;
        QFont bold = w->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        EXPECT_GE(w->width(), fm.horizontalAdvance(w->windowTitle()) + 6 * (fm.height() + 6));
    }
    EXPECT_EQ(frames, 1);
}

TEST_F(Qt_Spintab, TheSelectionsButtonsChooseTheList)
{
    kit::Message cancel;
    cancel.win = res::Dialog_Selection;
    cancel.value1 = kit::Common_Cancel;
    ASSERT_TRUE(Press(res::List_Button, &cancel));
    // Shown again, Cubic and type 4 chosen on the widgets, then OK through the program's call.
    kit::WDialogSelect(res::Dialog_Selection);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::script::Settle();
    kit::script::Click(res::Dialog_Selection, 1039);
    kit::script::Click(res::Dialog_Selection, 1053);
    kit::script::Settle();
    kit::WDialogHide();
    kit::Message ok;
    ok.win = res::Dialog_Selection;
    ok.value1 = kit::Common_OK;
    kit::WDialogSelect(res::Dialog_Main);
    ASSERT_TRUE(Press(res::List_Button, &ok));
    EXPECT_NE(s_.out.text.find(" List of Magnetic Space Group of type: 4 for Crystal System: Cubic"), std::string::npos)
        << s_.out.text.substr(0, 200);
}

TEST_F(Qt_Spintab, AnswersShowUnwrappedInAFixedFont)
{
    Type(res::Group_Field, "1651");
    ASSERT_TRUE(Press(res::Go_Button));
    ASSERT_TRUE(Press(res::Operators_Button));
    kit::script::Settle();
    kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_EQ(view.lines, 2 + 96);  // the title, its rule and the 96 operators
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    // A long list keeps its lines whole (the field scrolls sideways where the form is narrower).
    Type(res::Group_Field, "62");
    ASSERT_TRUE(Press(res::Family_BNS_Button));
    kit::script::Settle();
    view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_GE(view.lines, 2 + 16);  // the title, its rule, the 16 groups and the transformations
    EXPECT_EQ(view.visual_lines, view.lines);
    kit::WDialogSelect(res::Dialog_Main);
    std::string shown;
    kit::WDialogGetString(res::Output_Field, shown);
    EXPECT_EQ(shown, Shown_Text(s_.out));
}

// The orthorhombic list of all types, past 65,500 characters, shows whole in the answer field.
TEST_F(Qt_Spintab, TheLongestListShowsWhole)
{
    kit::Message ok;
    ok.win = res::Dialog_Selection;
    ok.value1 = kit::Common_Cancel;
    ASSERT_TRUE(Press(res::List_Button, &ok));
    kit::WDialogSelect(res::Dialog_Selection);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::script::Settle();
    kit::script::Click(res::Dialog_Selection, res::System_Buttons[2]);
    kit::script::Click(res::Dialog_Selection, res::Type_Buttons[0]);
    kit::script::Settle();
    kit::WDialogHide();
    ok.value1 = kit::Common_OK;
    kit::WDialogSelect(res::Dialog_Main);
    ASSERT_TRUE(Press(res::List_Button, &ok));
    kit::script::Settle();
    const std::string text = Shown_Text(s_.out);
    ASSERT_GT(text.size(), 65500u);
    EXPECT_NE(text.find("for Crystal System: Orthorhombic"), std::string::npos);
    // The field's lines that hold text, the last group's among them.
    std::size_t lines = 0;
    for (std::size_t a = 0; a <= text.size();) {
        const std::size_t b = std::min(text.find("\r\n", a), text.size());
        lines += b > a;
        a = b + 2;
    }
    const kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_EQ(static_cast<std::size_t>(view.lines), lines);
    EXPECT_EQ(view.visual_lines, view.lines);
    kit::WDialogSelect(res::Dialog_Main);
    std::string shown;
    kit::WDialogGetString(res::Output_Field, shown);
    EXPECT_EQ(shown, text);
}

// The answer pane stands beside the form, as high as the window, on either screen: a family's
// whole list in view, the form's fields and buttons still beside it.
TEST_F(Qt_Spintab, TheAnswerPaneTakesTheWindowsHeight)
{
    kit_tests::On_Each_Screen([this] {
        Type(res::Group_Field, "62");
        ASSERT_TRUE(Press(res::Family_BNS_Button));
        kit::script::Settle();
        const kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
        EXPECT_TRUE(view.in_view);
        EXPECT_GE(view.rows_in_view, view.lines);
        EXPECT_GE(view.rows_in_view, 30);
        EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, res::Output_Field), res::Output_Group);
        kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    });
}

// After Go! fills its fields, the form still fits both screens.
TEST_F(Qt_Spintab, AFilledFormFits)
{
    Type(res::Group_Field, "62.448");
    ASSERT_TRUE(Press(res::Go_Button));
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Main);
    std::string bns;
    kit::WDialogGetString(res::BNS_Field, bns);
    EXPECT_EQ(bns, "Pn'ma'");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
}

}  // namespace
