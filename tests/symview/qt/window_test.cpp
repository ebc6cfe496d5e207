// Symview on real widgets (the offscreen platform): its dialog as its resource lays it out,
// opened by the program's own calls, with a picture kept in the test's output; the operator
// buttons choosing the grid's rows on the widgets; the listings unwrapped in a fixed font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "spintab/spintab_test_lines.h"
#include "resources/symview/dialogs.h"
#include "tools/symview/symview_window.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::symview;
using namespace bremtok::symview;

class Qt_Symview : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("symview_qt");
        fs::current_path(dir_);
        Open_Symview(s_);
        kit::script::Settle();
    }
    void TearDown() override
    {
        kit::WindowClose();
        kit::script::Reset();
    }
    // A click on a field of the form, and the message of that kind it sent served as the loop does.
    bool Serve_Click(int field, int wanted)
    {
        return spintab_test::Click_And_Serve(res::Dialog_Main, field, wanted, [this](int kind, const kit::Message& m) {
            return Serve_Symview_Message(s_, kind, m);
        });
    }
    bool Press(int button) { return Serve_Click(button, kit::Push_Button); }
    void Type(int field, std::string_view text)
    {
        kit::script::Type(res::Dialog_Main, field, text);
        kit::script::Settle();
    }
    // A click on the widget, then the message it sends: the button left and entered.
    void Choose(int button) { ASSERT_TRUE(Serve_Click(button, kit::Field_Changed)); }
    fs::path dir_;
    Symview_State s_;
};

TEST_F(Qt_Symview, TheDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("symview_dialogs");
    // The main window's client area, its group boxes round their fields.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);
    std::vector<int> order;
    for (const auto& f : res::Dialog_102_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), order);
    const std::pair<int, int> framed[] = {{res::Group_Field, res::Group_Group},
                                                  {res::Generators_Button, res::Group_Group},
                                                  {res::Number_Field, res::General_Group},
                                                  {res::Operators_Grid, res::Operators_Group},
                                                  {res::No_Centring_Button, res::Operators_Group},
                                                  {res::Axes_Field, res::Calculations_Group},
                                                  {res::Metrics_Button, res::Calculations_Group},
                                                  {res::Output_Field, res::Output_Group}};
    for (const auto& [field, box] : framed) EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, field), box) << field;
    struct Beside {
        const char* label;
        int field;
    };
    const Beside labels[] = {
        {"Space Group:", res::Group_Field},
        {"(Hermman-Mauguin, Hall, IT Number)   Setting:", res::Setting_Field},
        {"Generators:", res::Generators_Field},
        {"Number of Sp.Group:", res::Number_Field},
        {"Hermann-Mauguin:", res::HM_Field},
        {"Hall Symbol:", res::Hall_Field},
        {"General Symbol:", res::General_Field},
        {"Crystal System:", res::System_Field},
        {"Laue class:", res::Laue_Field},
        {"Point group:", res::Point_Group_Field},
        {"Bravais Lattice:", res::Lattice_Field},
        {"Reduced # of S.O.:", res::Reduced_Field},
        {"General multiplicity:", res::Multiplicity_Field},
        {"Centrosymmetry:", res::Centre_Field},
        {"Cell axes", res::Axes_Field},
        {"Cell angles", res::Angles_Field},
        {"(x, y, z)", res::Atom_Field},
    };
    for (const Beside& b : labels) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Main, b.label), b.field) << b.label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Main), kit::Modeless);
    EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Operators_Grid, 1), "Symmetry Operators");
    kit::WDialogSelect(res::Dialog_Main);
    std::string t;
    kit::WDialogGetString(res::Setting_Field, t);
    EXPECT_EQ(t, res::Initial_Setting);
    kit::WDialogGetString(res::Atom_Field, t);
    EXPECT_EQ(t, res::Initial_Atom);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Full_List_Button, selected);
    EXPECT_EQ(selected, res::Full_List_Button);
    for (int id : {res::Number_Field, res::HM_Field, res::Hall_Field, res::Multiplicity_Field, res::Centre_Field})
        EXPECT_EQ(kit::Field_State(id), kit::Field_Read_Only) << id;
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    // Filled by Go! on a group of 192 operators, it fits still: its operators' column shows them whole.
    Type(res::Group_Field, "F m -3 m");
    ASSERT_TRUE(Press(res::Go_Button));
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, (pictures / "dialog_102.png").string()));
}

TEST_F(Qt_Symview, TheOperatorButtonsChooseTheGridsRows)
{
    Type(res::Group_Field, "I 41/a m d");
    ASSERT_TRUE(Press(res::Go_Button));
    kit::WDialogSelect(res::Dialog_Main);
    EXPECT_EQ(kit::Grid_Rows(res::Operators_Grid), 32);
    struct Case {
        int button, rows;
    };
    for (const Case c : {Case{res::Reduced_Set_Button, 8}, Case{res::No_Centring_Button, 16}, Case{res::Full_List_Button, 32}}) {
        Choose(c.button);
        kit::WDialogSelect(res::Dialog_Main);
        int selected = 0;
        kit::WDialogGetRadioButton(res::Full_List_Button, selected);
        EXPECT_EQ(selected, c.button);
        EXPECT_EQ(kit::Grid_Rows(res::Operators_Grid), c.rows) << c.button;
        std::string cell;
        kit::WGridGetCellString(res::Operators_Grid, 1, c.rows, cell);
        EXPECT_EQ(cell, s_.current.Op_Symbols[static_cast<std::size_t>(c.rows - 1)].str());
    }
    // Two operators: six rows, the four spare ones inactive.
    Type(res::Group_Field, "P -1");
    ASSERT_TRUE(Press(res::Go_Button));
    kit::WDialogSelect(res::Dialog_Main);
    EXPECT_EQ(kit::Grid_Rows(res::Operators_Grid), 6);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(kit::WInfoGridCell(res::Operators_Grid, 1, row), row <= 2 ? kit::Field_Enabled : kit::Field_Disabled) << row;
}

// The answers stand beside the form, as high as the window: after Go! and a listing they are in
// view on either screen, the listing whole without scrolling, however far the form scrolls.
TEST_F(Qt_Symview, TheAnswersStandInViewBesideTheForm)
{
    kit_tests::On_Each_Screen([this] {
        Type(res::Group_Field, "P n m a");
        ASSERT_TRUE(Press(res::Go_Button));
        ASSERT_TRUE(Press(res::Extinctions_Button));
        kit::script::Settle();
        const kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
        EXPECT_TRUE(view.in_view);
        EXPECT_GT(view.lines, 10);
        EXPECT_GE(view.rows_in_view, view.lines + 1);  // the conditions' listing, its blank lines too
        EXPECT_GE(view.rows_in_view, 40);
        // The group's fields and the buttons still stand in the form beside it.
        EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, res::Output_Field), res::Output_Group);
        kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    });
}

// On either screen the window opens on, the form stands whole beside the answers, every field
// and button in view without scrolling, and a Wyckoff listing of long coordinates (I a -3 d's
// 96-fold and 48-fold positions, 92 characters) shows its lines whole.
TEST_F(Qt_Symview, TheFormAndTheWyckoffRowsShowWholeOnEitherScreen)
{
    kit_tests::On_Each_Screen([this] {
        Type(res::Group_Field, "I a -3 d");
        ASSERT_TRUE(Press(res::Go_Button));
        kit::script::Settle();
        for (const auto& f : res::Dialog_102_Fields) EXPECT_TRUE(kit::script::Field_In_View(res::Dialog_Main, f.id)) << f.id;
        ASSERT_TRUE(Press(res::Wyckoff_Button));
        kit::script::Settle();
        const kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
        EXPECT_GT(view.lines, 30);
        EXPECT_EQ(view.horizontal_range, 0);
        kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    });
}

TEST_F(Qt_Symview, ListingsShowUnwrappedInAFixedFont)
{
    // Shifted by 24ths, the coordinates run past what the field shows: a bar scrolls to them.
    Type(res::Group_Field, "F m -3 m");
    Type(res::Setting_Field, "a,b,c;1/24,1/12,1/6");
    ASSERT_TRUE(Press(res::Go_Button));
    ASSERT_TRUE(Press(res::Wyckoff_Button));
    kit::script::Settle();
    kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_GT(view.lines, 10);
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
    ASSERT_TRUE(Press(res::Operators_Button));
    kit::script::Settle();
    view = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_EQ(view.lines, 192);
    EXPECT_EQ(view.visual_lines, view.lines);
    // The field holds the answer as the program put it, its CR LF line ends kept.
    kit::WDialogSelect(res::Dialog_Main);
    std::string shown;
    kit::WDialogGetString(res::Output_Field, shown);
    EXPECT_EQ(shown, bremtok::spintab::Shown_Text(s_.out));
}

}  // namespace
