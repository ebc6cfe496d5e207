// The constraints dialog on the headless kit over the NaCl example: relations of shared numbers
// on every tab where one stands, the relation pages rewriting codewords (with their refusals),
// the renumbering on OK only after a change, and a constraint the refinement program refines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/code_cells.h"
#include "editor/dialogs/constraint_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "halvane/base/format.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/constraint_dialogs.h"
#include "resources/lodsen/dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

constexpr int Globals_Page = 279, Atoms_Page = 285, Profile_Page = 284, Vectors_Page = 281;
constexpr int Atoms_Tree = 1448, Vectors_Tree = 1445;

void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// The NaCl codewords by what they refine: the two Biso and the scale.
float& Na_Biso() { return Job().Atoms.Atom_Code(1, 4); }
float& Cl_Biso() { return Job().Atoms.Atom_Code(2, 4); }
float& Scale()
{
    static const int slot = [] {
        bremtok::engine::Parameter_Place p;
        int status = 0;
        bremtok::engine::Decode_Parameter_Name("Scale_ph1_pat1", p, status);
        return p.slot;
    }();
    return Job().Phase_Params.Phase_Par_Code(1, slot, 1);
}

std::string Trim(const std::string& s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// A label as the dialog writes it: the name, and "Factor:" with the factor from a column.
std::string Label(const std::string& name, std::size_t column, float factor)
{
    std::string l(50, ' ');
    l.replace(0, Trim(name).size(), Trim(name));
    const std::string f = "Factor: " + halvane::io::Format("(f12.4)", {factor});
    l.replace(column - 1, std::min(f.size(), 50 - (column - 1)), f.substr(0, 50 - (column - 1)));
    return l;
}

std::vector<std::string> Texts(const Constraint_Relation& r)
{
    std::vector<std::string> t{r.Text};
    for (int k = 0; k < r.N_Children; ++k) t.push_back(r.Child_Text[static_cast<std::size_t>(k)]);
    return t;
}

int Entry_Of(const std::string& key, const std::string& name)
{
    const auto& names = Refined_Names(key);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Trim(names[i]) == name) return static_cast<int>(i) + 1;
    return 0;
}

void Select(int page, int tree, int item)
{
    kit::WDialogSelect(page);
    kit::WDialogPutTreeView(tree, Constraint_Tree_Item(page, item));
}

// Dialog 246 answered: entry (0: as offered) and factor (empty: as offered), then OK or Cancel.
void Answer_Choice(int entry, const std::string& factor, int button = 1)
{
    kit::WDialogSelect(res::Dialog_Parameter_Choice);
    if (entry > 0) kit::WDialogPutOption(res::Choice_Parameter, entry);
    if (!factor.empty()) kit::WDialogPutString(res::Choice_Factor, factor);
    kit::script::Click(res::Dialog_Parameter_Choice, button);
}

TEST(ConstraintPages, ASharedNumberShowsOnEveryTabWhereOneOfItsCodewordsStands)
{
    Work_Dir dir("lodsen_constraints_shared");
    Load_Example();
    Na_Biso() = 31.0f;
    Cl_Biso() = 31.5f;
    Scale() = 31.0f;
    ASSERT_TRUE(Show_Constraints_Dialog());
    const auto& names = Job().Refined.NAMPAR;
    const int n = static_cast<int>(Na_Biso() / 10.0f);
    const std::string parent = std::string(names(n).value);
    const std::string na = Trim(parent), cl = "Biso_Cl_ph1", scale = "Scale_ph1_pat1";
    EXPECT_EQ(na, "Biso_Na_ph1");
    ASSERT_EQ(Constraint_Relations("xl").size(), 1u);
    EXPECT_EQ(Texts(Constraint_Relations("xl")[0]),
              (std::vector<std::string>{Label(na, 30, 1.0f), Label(scale, 28, 1.0f), Label(cl, 28, 1.5f)}));
    // The profile tab: the same number, beside the cell's shared one.
    const auto& profile = Constraint_Relations("pa");
    ASSERT_EQ(profile.size(), 2u);
    EXPECT_EQ(Texts(profile[0]), (std::vector<std::string>{Label(na, 30, 1.0f), Label(scale, 28, 1.0f), Label(cl, 28, 1.5f)}));
    EXPECT_EQ(profile[1].N_Children, 2);
    EXPECT_EQ(profile[1].Child_Item[1], 2002);
    EXPECT_TRUE(Constraint_Relations("gl").empty());
    // The tree shows the records; without vectors the fourth tab is disabled.
    kit::WDialogSelect(Atoms_Page);
    EXPECT_EQ(kit::Tree_Label(Atoms_Tree, 2), Trim(Label(scale, 28, 1.0f)));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(kit::script::Tab_Enabled(res::Dialog_Constraints, res::Constraint_Tabs, k), k != 4) << k;
    kit::script::Click(res::Dialog_Constraints, 2);
    Serve_Constraints_Dialog();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Constraints));
    EXPECT_FALSE(Constraints_Changed());
}

TEST(ConstraintPages, APhaseWithMinusKKeepsItsDoubledVectorsAndShowsThemOnTheFourthTab)
{
    Work_Dir dir("lodsen_constraints_minus_k");
    Load_Example();
    auto& p = Job().Phases;
    // k = (1/2, 0, 0) refined, and -k added to the list with the opposite codeword.
    p.Nvk(1) = 2;
    p.Nvk_Negative(1) = "Y";
    p.Kvec(1, 1, 1) = 0.5f;
    p.Kvec_Code(1, 1, 1) = 91.0f;
    p.Kvec(1, 2, 1) = -0.5f;
    p.Kvec_Code(1, 2, 1) = -91.0f;
    for (const int button : {1, 2}) {
        ASSERT_TRUE(Show_Constraints_Dialog());
        EXPECT_EQ(p.Nvk(1), 2);
        kit::WDialogSelect(Vectors_Page);
        EXPECT_TRUE(kit::script::Tab_Enabled(res::Dialog_Constraints, res::Constraint_Tabs, 4));
        const auto& nv = Constraint_Relations("nv");
        ASSERT_EQ(nv.size(), 1u);
        EXPECT_EQ(nv[0].N_Children, 1);
        EXPECT_NE(nv[0].Child_Text[0].find("Factor:      -1.0000"), std::string::npos) << nv[0].Child_Text[0];
        // A change, so that OK renumbers.
        Select(Vectors_Page, Vectors_Tree, 1001);
        ASSERT_TRUE(Show_Modify_Constraint(Vectors_Page));
        Answer_Choice(0, "-1.0");
        Finish_Modify_Constraint(Vectors_Page);
        EXPECT_TRUE(Constraints_Changed());
        kit::script::Click(res::Dialog_Constraints, button);
        Serve_Constraints_Dialog();
        EXPECT_EQ(p.Nvk(1), 2) << button;
        EXPECT_FLOAT_EQ(p.Kvec_Code(1, 2, 1), -p.Kvec_Code(1, 1, 1)) << button;
    }
}

TEST(ConstraintPages, AJobWithoutRefinedParametersShowsOnlyTheBox)
{
    Work_Dir dir("lodsen_constraints_none");
    Load_Example();
    Job().Flags.Aut = false;
    Job().Flags.N_Refined_Params = 0;
    Job().Globals.Pattern_Par_Code(14, 1) = 0.0f;
    for (int i = 1; i <= 2; ++i)
        for (int s = 1; s <= bremtok::engine::NAT_P; ++s) Job().Atoms.Atom_Code(i, s) = 0.0f;
    for (int s = 1; s <= bremtok::engine::MPAR; ++s) Job().Phase_Params.Phase_Par_Code(1, s, 1) = 0.0f;
    EXPECT_FALSE(Show_Constraints_Dialog());
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Nor refinable parameters were found!"});
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Constraints));
}

TEST(ConstraintPages, ACodeTheEngineRefusesShowsItsReasonInsteadOfTheDialog)
{
    Work_Dir dir("lodsen_constraints_refused");
    Load_Example();
    Na_Biso() = 10.0f * static_cast<float>(Job().Dimensions.MaxPARAM + 5) + 1.0f;
    EXPECT_FALSE(Show_Constraints_Dialog());
    ASSERT_EQ(lodsen_tests::Box_Texts().size(), 1u);
    EXPECT_TRUE(lodsen_tests::Box_Texts()[0].starts_with("Error in a code")) << lodsen_tests::Box_Texts()[0];
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Constraints));
}

TEST(ConstraintPages, AnAddedConstraintSharesItsParentsNumberAndTheRefinementRefinesOneFewer)
{
    Work_Dir dir("lodsen_constraints_add");
    Load_Example();
    ASSERT_FLOAT_EQ(Cl_Biso(), 41.0f);
    ASSERT_TRUE(Show_Constraints_Dialog());
    // A new relation names Biso of Cl; its factor only labels it.
    ASSERT_TRUE(Show_New_Constraint_Relation(Atoms_Page));
    kit::WDialogSelect(res::Dialog_Parameter_Choice);
    EXPECT_EQ(kit::Field_State(res::Choice_Parameter), kit::Field_Enabled);
    Answer_Choice(Entry_Of("xl", "Biso_Cl_ph1"), "0.5");
    Finish_New_Constraint_Relation(Atoms_Page);
    ASSERT_EQ(Constraint_Relations("xl").size(), 1u);
    EXPECT_EQ(Constraint_Relations("xl")[0].Text, Label("Biso_Cl_ph1", 30, 0.5f));
    EXPECT_FLOAT_EQ(Cl_Biso(), 41.0f);
    // Add refuses a factor that would name another parameter, and the parent as its own child.
    Select(Atoms_Page, Atoms_Tree, 1);
    for (const char* parent_or_factor : {"Biso_Na_ph1 10", "Biso_Cl_ph1 0.5"}) {
        const std::string c = parent_or_factor;
        ASSERT_TRUE(Show_Add_Constraint(Atoms_Page));
        Answer_Choice(Entry_Of("xl", c.substr(0, 11)), c.substr(12));
        Answer_Choice(0, "", 2);
        Finish_Add_Constraint(Atoms_Page);
    }
    EXPECT_EQ(lodsen_tests::Box_Texts(), (std::vector<std::string>{"The factor must lie between -10 and 10",
                                                                    "A parameter cannot be constrained to itself"}));
    EXPECT_FLOAT_EQ(Na_Biso(), 31.0f);
    EXPECT_FLOAT_EQ(Cl_Biso(), 41.0f);
    // Add -0.5 under 41.0 gives -40.5, labelled from column 40.
    Select(Atoms_Page, Atoms_Tree, 1);
    ASSERT_TRUE(Show_Add_Constraint(Atoms_Page));
    Answer_Choice(Entry_Of("xl", "Biso_Na_ph1"), "-0.5");
    Finish_Add_Constraint(Atoms_Page);
    EXPECT_FLOAT_EQ(Na_Biso(), -40.5f);
    const Constraint_Relation& r = Constraint_Relations("xl")[0];
    EXPECT_EQ(r.N_Children, 1);
    EXPECT_EQ(r.Child_Item[0], 1001);
    EXPECT_EQ(r.Child_Text[0], Label("Biso_Na_ph1", 40, -0.5f));
    EXPECT_TRUE(Constraints_Changed());
    // OK renumbers: one shared number.
    kit::script::Click(res::Dialog_Constraints, 1);
    Serve_Constraints_Dialog();
    EXPECT_EQ(static_cast<int>(std::abs(Na_Biso()) / 10.0f), static_cast<int>(Cl_Biso() / 10.0f));
    EXPECT_NEAR(std::fmod(Na_Biso(), 10.0f), -0.5f, 1e-4f);
    ASSERT_TRUE(Save_Job(State()));
    const std::string saved = bremtok_test::Read_File("nacl.pcr");
    EXPECT_NE(saved.find("      7    !Number of refined parameters"), std::string::npos) << saved;
    const auto run = lodsen_tests::Refine_Example();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
    EXPECT_NE(bremtok_test::Read_File("nacl.out").find("Number of Least-Squares parameters varied:     7"), std::string::npos);
}

TEST(ConstraintPages, ModifyAndDeleteRewriteCodewordsAndRenumberTheRecords)
{
    Work_Dir dir("lodsen_constraints_modify");
    Load_Example();
    // One number on Na's Biso, the scale and Cl's Biso at 0.5: Na's relation of two children.
    Na_Biso() = 41.0f;
    Scale() = 41.0f;
    Cl_Biso() = 40.5f;
    ASSERT_TRUE(Show_Constraints_Dialog());
    const int n = static_cast<int>(Na_Biso() / 10.0f);
    ASSERT_EQ(Constraint_Relations("xl").size(), 1u);
    const Constraint_Relation& r = Constraint_Relations("xl")[0];
    ASSERT_EQ(r.N_Children, 2);
    EXPECT_EQ(r.Child_Text[0], Label("Scale_ph1_pat1", 28, 1.0f));
    EXPECT_EQ(r.Child_Text[1], Label("Biso_Cl_ph1", 28, 0.5f));
    // Modify of the child at 0.5 to 2.0 gives 10 n + 2; its record shows it.
    Select(Atoms_Page, Atoms_Tree, 1002);
    ASSERT_TRUE(Show_Modify_Constraint(Atoms_Page));
    kit::WDialogSelect(res::Dialog_Parameter_Choice);
    EXPECT_EQ(kit::Field_State(res::Choice_Parameter), kit::Field_Disabled);
    std::string shown;
    kit::WDialogGetString(res::Choice_Factor, shown);
    EXPECT_EQ(shown, "    0.5000");
    Answer_Choice(0, "2.0");
    Finish_Modify_Constraint(Atoms_Page);
    EXPECT_FLOAT_EQ(Cl_Biso(), static_cast<float>(10 * n) + 2.0f);
    EXPECT_EQ(Constraint_Relations("xl")[0].Child_Text[1], Label("Biso_Cl_ph1", 28, 2.0f));
    // Cancel on dialog 246 changes nothing; a factor of 10 is refused.
    for (const char* factor : {"3.0", "-10"}) {
        Select(Atoms_Page, Atoms_Tree, 1002);
        ASSERT_TRUE(Show_Modify_Constraint(Atoms_Page));
        if (std::string(factor) == "-10") Answer_Choice(0, factor);
        else kit::WDialogPutString(res::Choice_Factor, factor);
        Answer_Choice(0, "", 2);
        Finish_Modify_Constraint(Atoms_Page);
        EXPECT_FLOAT_EQ(Cl_Biso(), static_cast<float>(10 * n) + 2.0f) << factor;
    }
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"The factor must lie between -10 and 10"});
    // Delete of the first of two children frees it and keeps the other, with its new factor.
    Select(Atoms_Page, Atoms_Tree, 1001);
    Delete_Constraint(Atoms_Page);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    ASSERT_EQ(Constraint_Relations("xl").size(), 1u);
    EXPECT_EQ(Constraint_Relations("xl")[0].N_Children, 1);
    EXPECT_EQ(Constraint_Relations("xl")[0].Child_Item[0], 1001);
    EXPECT_EQ(Constraint_Relations("xl")[0].Child_Item[1], 0);
    EXPECT_EQ(Constraint_Relations("xl")[0].Child_Text[0], Label("Biso_Cl_ph1", 28, 2.0f));
    kit::WDialogSelect(Atoms_Page);
    EXPECT_EQ(kit::Tree_Label(Atoms_Tree, 2), Trim(Label("Biso_Cl_ph1", 28, 2.0f)));
    // Delete of the only child removes the relation.
    Select(Atoms_Page, Atoms_Tree, 1001);
    Delete_Constraint(Atoms_Page);
    EXPECT_FLOAT_EQ(Cl_Biso(), 1.0f);
    EXPECT_TRUE(Constraint_Relations("xl").empty());
    // Delete of a relation frees its parent and renumbers the later relations.
    ASSERT_EQ(Constraint_Relations("pa").size(), 2u);
    Select(Profile_Page, 1447, 1);
    Delete_Constraint(Profile_Page);
    EXPECT_FLOAT_EQ(Na_Biso(), 1.0f);
    ASSERT_EQ(Constraint_Relations("pa").size(), 1u);
    EXPECT_EQ(Constraint_Relations("pa")[0].Number, 1);
    EXPECT_EQ(Constraint_Relations("pa")[0].Child_Item[0], 1001);
    // Without a selection Add and Delete find no parent.
    kit::WDialogSelect(Globals_Page);
    Add_Constraint(Globals_Page);
    Delete_Constraint(Globals_Page);
    EXPECT_EQ(lodsen_tests::Box_Texts(), (std::vector<std::string>{"The factor must lie between -10 and 10",
                                                                    "Not found the Parent", "Not found the Parent"}));
    // Cancel keeps the changed codewords without renumbering.
    kit::script::Click(res::Dialog_Constraints, 2);
    Serve_Constraints_Dialog();
    EXPECT_FLOAT_EQ(Na_Biso(), 1.0f);
    EXPECT_FLOAT_EQ(Cl_Biso(), 1.0f);
}

// The user's click on the tree item of a relation's or child's item number.
void Pick(int page, int tree, int item) { kit::script::Choose_Tree_Item(page, tree, Constraint_Tree_Item(page, item)); }

TEST(ConstraintPages, TheTreeKeepsTheBranchesTheUserOpenedThroughNewModifyAndDelete)
{
    Work_Dir dir("lodsen_constraints_tree");
    Load_Example();
    Na_Biso() = 41.0f;
    Scale() = 41.0f;
    Cl_Biso() = 40.5f;
    ASSERT_TRUE(Show_Constraints_Dialog());
    kit::script::Choose_Tab(res::Dialog_Constraints, res::Constraint_Tabs, 2);
    const std::string na = Trim(Label("Biso_Na_ph1", 30, 1.0f));
    EXPECT_EQ(kit::script::Tree_Shown(Atoms_Page, Atoms_Tree),
              (std::vector<std::string>{na, "  " + Trim(Label("Scale_ph1_pat1", 28, 1.0f)), "  " + Trim(Label("Biso_Cl_ph1", 28, 0.5f))}));
    // The user opens the relation's branch; a new relation goes after it, the branch still open.
    kit::script::Expand_Tree_Item(Atoms_Page, Atoms_Tree, Constraint_Tree_Item(Atoms_Page, 1), true);
    ASSERT_TRUE(Show_New_Constraint_Relation(Atoms_Page));
    Answer_Choice(Entry_Of("xl", "Biso_Cl_ph1"), "0.5");
    Finish_New_Constraint_Relation(Atoms_Page);
    const auto shown = kit::script::Tree_Shown(Atoms_Page, Atoms_Tree);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.back(), Trim(Label("Biso_Cl_ph1", 30, 0.5f)));
    EXPECT_TRUE(kit::script::Tree_Item_Expanded(Atoms_Page, Atoms_Tree, Constraint_Tree_Item(Atoms_Page, 1)));
    // Modify relabels the child in place.
    Pick(Atoms_Page, Atoms_Tree, 1002);
    ASSERT_TRUE(Show_Modify_Constraint(Atoms_Page));
    Answer_Choice(0, "2.0");
    Finish_Modify_Constraint(Atoms_Page);
    EXPECT_EQ(kit::script::Tree_Shown(Atoms_Page, Atoms_Tree)[2], "  " + Trim(Label("Biso_Cl_ph1", 28, 2.0f)));
    EXPECT_TRUE(kit::script::Tree_Item_Expanded(Atoms_Page, Atoms_Tree, Constraint_Tree_Item(Atoms_Page, 1)));
    // Delete of a child refills the tree and opens the relation's branch again, as it was.
    Pick(Atoms_Page, Atoms_Tree, 1001);
    Delete_Constraint(Atoms_Page);
    EXPECT_EQ(kit::script::Tree_Shown(Atoms_Page, Atoms_Tree),
              (std::vector<std::string>{na, "  " + Trim(Label("Biso_Cl_ph1", 28, 2.0f)), Trim(Label("Biso_Cl_ph1", 30, 0.5f))}));
    EXPECT_TRUE(kit::script::Tree_Item_Expanded(Atoms_Page, Atoms_Tree, Constraint_Tree_Item(Atoms_Page, 1)));
    kit::script::Click(res::Dialog_Constraints, 2);
    Serve_Constraints_Dialog();
}

TEST(ConstraintPages, ARelationOfFiftyChildrenTakesNoMore)
{
    Work_Dir dir("lodsen_constraints_fifty");
    Load_Example();
    // 51 phase-pattern slots the job leaves unused: one number.
    for (int s = 301; s <= 351; ++s) Job().Phase_Params.Phase_Par_Code(1, s, 1) = 91.0f;
    ASSERT_TRUE(Show_Constraints_Dialog());
    const auto& pa = Constraint_Relations("pa");
    ASSERT_EQ(pa.size(), 2u);
    EXPECT_EQ(pa[1].N_Children, 50);
    Select(Profile_Page, 1447, 2);
    EXPECT_FALSE(Show_Add_Constraint(Profile_Page));
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"A relation holds at most 50 constraints"});
    kit::script::Click(res::Dialog_Constraints, 2);
    Serve_Constraints_Dialog();
}

TEST(ConstraintPages, TheMainDialogsButtonOpensTheDialogAndOkAfterNoChangeRenumbersNothing)
{
    Work_Dir dir("lodsen_constraints_button");
    Load_Example();
    const std::string before = Writer_Text();
    kit::Message ok;
    ok.win = res::Dialog_Constraints;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Constraints;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Constraints));
    EXPECT_EQ(Writer_Text(), before);
    EXPECT_TRUE(kit::script::Boxes().empty());
}

}  // namespace
