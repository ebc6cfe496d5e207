// Spintab on real widgets (the offscreen platform): its two dialogs as their resources lay them
// out, opened by the program's own calls, with a picture of each kept in the test's output; the
// selection's radio buttons choosing the list; the answers unwrapped in a fixed font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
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
    bool Press(int button)
    {
        kit::script::Settle();
        kit::Message m;
        m.win = res::Dialog_Main;
        m.value1 = button;
        return Serve_Spintab_Message(s_, kit::Push_Button, m);
    }
    void Type(int field, std::string_view text)
    {
        kit::script::Type(res::Dialog_Main, field, text);
        kit::script::Settle();
    }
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
    // The calculator: modeless; the answer shows in the main window's pane, not in the dialog.
    std::vector<int> order = Resource_Order(res::Dialog_Main, res::Output_Field);
    std::erase(order, res::Output_Label);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), order);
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
    kit::script::Queue(kit::Push_Button, cancel);
    EXPECT_TRUE(Press(res::List_Button));
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Selection), kit::Modal);
    EXPECT_NE(s_.out.text.find("for Crystal System: Triclinic"), std::string::npos);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Selection), Resource_Order(res::Dialog_Selection));
    kit::WDialogSelect(res::Dialog_Selection);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::script::Settle();
    kit_tests::Expect_Dialog_Fits(res::Dialog_Selection);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Selection, (pictures / "dialog_103.png").string()));
}

TEST_F(Qt_Spintab, TheSelectionsButtonsChooseTheList)
{
    kit::Message cancel;
    cancel.win = res::Dialog_Selection;
    cancel.value1 = kit::Common_Cancel;
    kit::script::Queue(kit::Push_Button, cancel);
    ASSERT_TRUE(Press(res::List_Button));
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
    kit::script::Queue(kit::Push_Button, ok);
    kit::WDialogSelect(res::Dialog_Main);
    ASSERT_TRUE(Press(res::List_Button));
    EXPECT_NE(s_.out.text.find(" List of Magnetic Space Group of type: 4 for Crystal System: Cubic"), std::string::npos)
        << s_.out.text.substr(0, 200);
}

TEST_F(Qt_Spintab, AnswersShowUnwrappedInAFixedFont)
{
    Type(res::Group_Field, "1651");
    ASSERT_TRUE(Press(res::Go_Button));
    ASSERT_TRUE(Press(res::Operators_Button));
    kit::script::Settle();
    kit::script::Editor_View view = kit::script::Look_At_Editor(s_.pane);
    EXPECT_EQ(view.lines, 2 + 96);  // the title, its rule and the 96 operators
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    // A list wider than the pane scrolls sideways.
    Type(res::Group_Field, "62");
    ASSERT_TRUE(Press(res::Family_BNS_Button));
    kit::script::Settle();
    view = kit::script::Look_At_Editor(s_.pane);
    EXPECT_GE(view.lines, 2 + 16);  // the title, its rule, the 16 groups and the transformations
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_GT(view.horizontal_range, 0);
    EXPECT_EQ(kit::Edit_Text(s_.pane).find('\r'), std::string::npos);
}

}  // namespace
