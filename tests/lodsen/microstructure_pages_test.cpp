// The hkl-shift and size-strain pages of a phase on the headless kit, over the NaCl example made
// into each model: an OK without a change writes the same file as no visit, each model's cases,
// the rule counts stored only with complete rows, the Laue-class layouts' headings against the
// engine's names of their slots, and a saved job that the refinement program runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/dialogs/microstructure_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/names/param_names.h"
#include "resources/lodsen/microstructure_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;
using lodsen_tests::Lines_Changed;
using Texts = std::vector<std::string>;

void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// The models of phase 1, with digits in every slot that no display format shows whole.
struct Model {
    const char* name;
    int sol, mods, str, strain, size;
};

void Make(const Model& v)
{
    auto& job = Job();
    auto& pp = job.Phase_Params;
    job.Phases.Sol(1) = v.sol;
    pp.ModS(1) = v.mods;
    job.Phases.Str(1) = v.str;
    pp.Strain_Model(1) = v.strain;
    pp.Size_Model(1) = v.size;
    for (int s = 18; s <= 84; ++s) {
        pp.Phase_Par(1, s, 1) = 0.000123456789f * static_cast<float>(s);
        pp.Phase_Par_Code(1, s, 1) = 0.0f;
    }
    for (int c = 1; c <= 3; ++c) {
        pp.Shift_Axis(c, 1) = 0.5f * static_cast<float>(c);
        pp.Strain_Axis(c, 1) = 1.0f / static_cast<float>(c);
        pp.Platelet_Vector(c, 1) = static_cast<float>(c % 2);
    }
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 5; ++c) {
            pp.Shift_Condition(c, r, 1) = (r + c) % 3;
            pp.Size_Condition_Real(c, r, 1) = static_cast<float>((r * c) % 4);
        }
}

void Run_Page(const std::function<void()>& show, const std::function<void()>& serve, int dialog,
              const std::function<void()>& act = {}, std::vector<int> buttons = {1})
{
    lodsen_tests::Run_Page(show, serve, dialog, act ? act : [] {}, buttons);
}

void Shifts(const std::function<void()>& act = {}, std::vector<int> buttons = {1})
{
    Run_Page([] { Show_Shifts_Page(1, 1); }, [] { Serve_Shifts_Page(1, 1); }, res::Dialog_Shifts, act, buttons);
}

void Microstructure(const std::function<void()>& act = {}, std::vector<int> buttons = {1})
{
    Run_Page([] { Show_Microstructure_Page(1, 1); }, [] { Serve_Microstructure_Page(1, 1); }, res::Dialog_Microstructure, act,
             buttons);
}

// A combo's item chosen, as the user's choice sends it.
void Choose(int page, int combo, int item)
{
    kit::WDialogSelect(page);
    kit::WDialogPutOption(combo, item);
    kit::Message m;
    m.win = page;
    m.value1 = m.value2 = combo;
    kit::script::Queue(kit::Field_Changed, m);
}

// The headings of the grid a page shows, its blank pairs included, and the first row's values.
// The headings of a grid of value pairs as it shows them, one a pair.
Texts Headings(int page, int grid)
{
    Texts h;
    for (int c = 1; c < kit::script::Column_Count(page, grid); c += 2) h.push_back(kit::script::Column_Heading(page, grid, c));
    return h;
}

// A cell typed into, with the change the user's typing sends (after the messages queued before).
void Type(int page, int grid, int column, int row, std::string_view text)
{
    kit::WDialogSelect(page);
    kit::WGridPutCellString(grid, column, row, text);
    kit::Message m;
    m.win = page;
    m.value1 = m.value2 = grid;
    m.column = m.old_column = column;
    m.row = m.old_row = row;
    kit::script::Queue(kit::Field_Changed, m);
}

float Slot(int s) { return Job().Phase_Params.Phase_Par(1, s, 1); }

const Model Models[] = {
    {"shift axis", 1, -1, 0, 0, 0},   {"shift rules", 1, -3, 0, 0, 0},  {"shift 102", 1, 102, 0, 0, 0},
    {"shift 114", 1, 114, 0, 0, 0},   {"str 0 axial", 0, 0, 0, 7, 0},   {"str 0 additional", 0, 0, 0, 9, 0},
    {"str 1 general", 0, 0, 1, 0, 0}, {"str 1 quartic", 0, 0, 1, 3, 0}, {"str 1 quartic 9", 0, 0, 1, 9, 0},
    {"str 2", 0, 0, 2, 0, 0},         {"str 3", 0, 0, 3, 0, 0},         {"size rules", 0, 0, 0, 0, -3},
    {"platelet", 0, 0, 0, 0, 1},      {"harmonics 15", 0, 0, 0, 0, 15}, {"harmonics 16", 0, 0, 0, 0, 16},
    {"harmonics 17", 0, 0, 0, 0, 17}, {"harmonics 18", 0, 0, 2, 0, 18}, {"harmonics 19", 0, 0, 0, 0, 19},
    {"harmonics 20", 0, 0, 0, 0, 20}, {"harmonics 21", 0, 0, 0, 0, 21}, {"harmonics 22", 0, 0, 0, 0, 22},
    {"platelet -1", 0, 0, 0, 0, -1},  {"str 2 axial", 0, 0, 2, 7, 0},   {"str 3 additional", 0, 0, 3, 9, 0},
    {"str 0 additional 10", 0, 0, 0, 10, 0},
};

TEST(MicrostructurePages, AnOkWithoutAChangeWritesTheSameFileAsNoVisit)
{
    Work_Dir dir("lodsen_micro_same");
    for (const Model& v : Models) {
        Load_Example();
        Make(v);
        const std::string before = Writer_Text();
        Shifts();
        Microstructure();
        EXPECT_EQ(Lines_Changed(before, Writer_Text()), Texts{}) << v.name;
        EXPECT_TRUE(kit::script::Boxes().empty()) << v.name << testing::PrintToString(lodsen_tests::Box_Texts());
        EXPECT_EQ(lodsen_tests::Read_Back_Changes("nacl"), Texts{}) << v.name;
    }
}

// What the strain tab's OK makes of the models it does not show: none for the general size
// formulation, the twelve general parameters for the general size and strain formulation.
TEST(MicrostructurePages, TheStrainModelsAFormulationDoesNotShowAreStoredAsItsOwn)
{
    Work_Dir dir("lodsen_micro_others");
    struct Case {
        Model v;
        int strain_after;
    };
    for (const Case& c : {Case{{"str 2 axial", 0, 0, 2, 7, 0}, 0}, Case{{"str 2 additional", 0, 0, 2, 9, 0}, 0},
                          Case{{"str 3 axial", 0, 0, 3, 7, 0}, 0}, Case{{"str 3 additional", 0, 0, 3, 9, 0}, 0},
                          Case{{"str 0 additional 12", 0, 0, 0, 12, 0}, 9}}) {
        Load_Example();
        Make(c.v);
        // Untouched, the page's OK keeps the model whatever it shows.
        Microstructure();
        EXPECT_EQ(Job().Phase_Params.Strain_Model(1), c.v.strain) << c.v.name;
        Microstructure([] { Type(res::Page_Strain, res::Strain_Grid, 1, 1, "0.5"); });
        EXPECT_EQ(Job().Phase_Params.Strain_Model(1), c.strain_after) << c.v.name;
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.v.name << testing::PrintToString(lodsen_tests::Box_Texts());
    }
}

// Each term of every Laue-class layout is the parameter the engine names for the same slot: the
// D2 and D4 shift terms, the quartic strain terms and the size harmonics.
TEST(MicrostructurePages, EveryLaueClassHeadingIsTheEnginesParameterOfItsSlot)
{
    Work_Dir dir("lodsen_micro_names");
    Load_Example();
    auto& pp = Job().Phase_Params;
    auto stem = [](int slot) {
        std::string name(30, ' ');
        bremtok::engine::Phase_Pattern_Parameter_Name(1, slot, 1, name);
        return name.substr(0, name.find("_ph"));
    };
    int checked = 0;
    for (const res::Laue_Item& item : res::Shift_Classes) {
        pp.ModS(1) = item.model;
        const res::Term_Layout& l = res::Shift_Layouts[item.layout];
        for (int j = 1; j <= l.first_terms + l.second_terms; ++j) {
            const std::string heading(l.columns[2 * j - 2].heading);
            const bool d2 = j <= l.first_terms;
            EXPECT_EQ(heading.substr(0, 3), d2 ? "D2_" : "D4_") << item.text << " " << j;
            EXPECT_EQ(stem(Shift_Term_Slot(l, j)), (d2 ? "D2_Shf" + std::to_string(j) : "D4_Shf" + std::to_string(j - l.first_terms)))
                << item.text << " " << heading;
            ++checked;
        }
    }
    for (const res::Laue_Item& item : res::Quartic_Classes) {
        if (item.layout < 0) continue;
        const res::Term_Layout& l = res::Quartic_Layouts[item.layout];
        for (int j = 1; j <= l.first_terms; ++j) {
            EXPECT_EQ(std::string(l.columns[2 * j - 2].heading).substr(0, 2), "S_") << item.text;
            EXPECT_EQ(stem(Quartic_Term_Slot(j)), "Strain" + std::to_string(j)) << item.text << " " << j;
            ++checked;
        }
    }
    for (const res::Laue_Item& item : res::Harmonic_Classes) {
        if (item.layout < 0) continue;
        const res::Term_Layout& l = res::Harmonic_Layouts[item.layout];
        for (int j = 1; j <= l.first_terms; ++j) {
            const char family = l.columns[2 * j - 2].heading[0];
            EXPECT_TRUE(family == (item.model == 17 ? 'K' : 'Y')) << item.text << " " << j;
            EXPECT_EQ(stem(Harmonic_Term_Slot(j)), j == 1 ? "L-Size" : "Size" + std::to_string(j)) << item.text << " " << j;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 256);
}

TEST(MicrostructurePages, TheShiftPageShowsAndStoresEachModel)
{
    Work_Dir dir("lodsen_micro_shifts");
    Load_Example();
    auto& job = Job();
    auto& pp = job.Phase_Params;
    // No shifts: everything below the box greyed; ticked with the shifts unread, Sol is stored.
    Make({"", 0, 0, 0, 0, 0});
    Shifts([] {
        kit::WDialogSelect(res::Dialog_Shifts);
        EXPECT_EQ(kit::Field_State(res::Shifts_Grid), kit::Field_Disabled);
        kit::WDialogSelect(res::Page_Shift_Axis);
        EXPECT_EQ(kit::Field_State(res::Shift_Axis_Grid), kit::Field_Disabled);
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(kit::script::Tab_Enabled(res::Dialog_Shifts, res::Shifts_Tabs, k)) << k;
        kit::script::Click(res::Dialog_Shifts, res::Shifts_In_Use);
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some cells are undefined"});
    EXPECT_EQ(job.Phases.Sol(1), 1);
    // An untouched page keeps the axis model as it was; an edited axis of either sign stores
    // -1; no model reads an empty axis.
    kit::script::Reset();
    Make({"", 1, 1, 0, 0, 0});
    Shifts();
    EXPECT_EQ(pp.ModS(1), 1);
    Shifts([] { Type(res::Page_Shift_Axis, res::Shift_Axis_Grid, 1, 1, "0.5"); });
    EXPECT_EQ(pp.ModS(1), -1);
    Make({"", 1, 0, 0, 0, 0});
    Shifts([] { Type(res::Dialog_Shifts, res::Shifts_Grid, 1, 1, "0.1"); }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some cells are undefined in axis vector"});
    // Three rules with the third emptied store two; a single complete one stores nothing.
    kit::script::Reset();
    Make({"", 1, -3, 0, 0, 0});
    Shifts([] {
        kit::WDialogSelect(res::Page_Shift_Rules);
        EXPECT_EQ(kit::Grid_Rows(res::Shift_Rules_Grid), 10);
        Type(res::Page_Shift_Rules, res::Shift_Rules_Grid, 6, 3, "");
        Type(res::Page_Shift_Rules, res::Shift_Rules_Grid, 1, 2, "7");
    });
    EXPECT_EQ(pp.ModS(1), -2);
    EXPECT_EQ(pp.Shift_Condition(1, 2, 1), 7);
    Shifts([] { Type(res::Page_Shift_Rules, res::Shift_Rules_Grid, 2, 2, "x"); Type(res::Page_Shift_Rules, res::Shift_Rules_Grid, 1, 1, "5"); },
           {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Insufficient number of relations"});
    EXPECT_EQ(pp.ModS(1), -2);
    EXPECT_EQ(pp.Shift_Condition(1, 1, 1), (1 + 1) % 3);
    // 102: four D2 terms from slot 64, nine D4 terms from slot 70; 68 and 69 untouched.
    kit::script::Reset();
    Make({"", 1, 102, 0, 0, 0});
    Shifts([] {
        const int grid = res::Shift_Class_Grid;
        const Texts h = Headings(res::Page_Shift_General, grid);
        ASSERT_EQ(h.size(), 13u);
        EXPECT_EQ(h.front(), "D2_200");
        EXPECT_EQ(h.back(), "D4_103");
        for (int j = 1; j <= 13; ++j) Type(res::Page_Shift_General, grid, 2 * j - 1, 1, std::to_string(j));
    });
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(Slot(63 + j), static_cast<float>(j)) << j;
    for (int j = 5; j <= 13; ++j) EXPECT_FLOAT_EQ(Slot(65 + j), static_cast<float>(j)) << j;
    EXPECT_FLOAT_EQ(Slot(68), 0.000123456789f * 68);
    // mmm to m3m: the cubic pairs and a blank read-only fourth; 114 stores slots 64, 70, 71.
    Make({"", 1, 103, 0, 0, 0});
    Shifts([] {
        Choose(res::Page_Shift_General, res::Shift_Class, 15);
        Type(res::Page_Shift_General, res::Shift_Class_Grid, 1, 1, "9");
    });
    EXPECT_EQ(pp.ModS(1), 114);
    EXPECT_FLOAT_EQ(Slot(64), 9.0f);
    // The cells kept show five decimals.
    EXPECT_NEAR(Slot(70), 0.000123456789f * 65, 1e-5);
    EXPECT_NEAR(Slot(71), 0.000123456789f * 66, 1e-5);
    Show_Shifts_Page(1, 1);
    {
        const int grid = res::Shift_Class_Grid;
        kit::WDialogSelect(res::Page_Shift_General);
        EXPECT_EQ(Headings(res::Page_Shift_General, grid), (Texts{"D2_200", "D4_400", "D4_220", " "}));
        EXPECT_EQ(kit::script::Column_Count(res::Page_Shift_General, grid), 8);
        EXPECT_EQ(kit::WInfoGridCell(grid, 7, 1), kit::Field_Read_Only);
        EXPECT_EQ(kit::WInfoGridCell(grid, 8, 1), kit::Field_Read_Only);
    }
    kit::script::Click(res::Dialog_Shifts, 2);
    Serve_Shifts_Page(1, 1);
}

TEST(MicrostructurePages, TheStrainTabShowsItsModelByFormulation)
{
    Work_Dir dir("lodsen_micro_strain");
    Load_Example();
    auto& job = Job();
    auto& pp = job.Phase_Params;
    // The axial vector, then no model: the vector stays.
    Make({"", 0, 0, 0, 7, 0});
    Microstructure([] {
        kit::WDialogSelect(res::Page_Strain);
        int item = 0;
        kit::WDialogGetMenu(res::Strain_Model, item);
        EXPECT_EQ(item, 2);
        Choose(res::Page_Strain, res::Strain_Model, 1);
    });
    EXPECT_EQ(pp.Strain_Model(1), 0);
    EXPECT_FLOAT_EQ(pp.Strain_Axis(2, 1), 0.5f);
    // General strain: twelve pairs on the page titled so.
    Make({"", 0, 0, 1, 0, 0});
    Microstructure([] {
        EXPECT_EQ(kit::model::S().dialogs.at(res::Page_Additional)->tmpl->title, "General Parameters");
        EXPECT_EQ(Headings(res::Page_Additional, res::Additional_Grid).size(), 12u);
        Type(res::Page_Additional, res::Additional_Grid, 23, 1, "4");
        Type(res::Page_Strain, res::Strain_Grid, 1, 1, "3");
    });
    EXPECT_FLOAT_EQ(Slot(32), 4.0f);
    EXPECT_FLOAT_EQ(Slot(18), 3.0f);
    // The quadratic form shows 0 in the Str pairs and does not store them.
    Make({"", 0, 0, -1, 0, 0});
    Microstructure([] { Type(res::Page_Strain, res::Strain_Grid, 1, 1, "3"); });
    EXPECT_FLOAT_EQ(Slot(18), 0.000123456789f * 18);
    // The quartic form of mmm, then m3m: two terms stored.
    Make({"", 0, 0, 1, 3, 0});
    Microstructure([] {
        // The quartic form's page alone of the strain tab's three.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(kit::script::Tab_Enabled(res::Page_Strain, res::Strain_Tabs, k), k == 3) << k;
        EXPECT_EQ(Headings(res::Page_Quartic, res::Quartic_Grid).front(), "S_400");
        Choose(res::Page_Quartic, res::Quartic_Class, 15);
        Type(res::Page_Quartic, res::Quartic_Grid, 3, 1, "6");
    });
    EXPECT_EQ(pp.Strain_Model(1), 14);
    EXPECT_FLOAT_EQ(Slot(19), 6.0f);
    // Classes of one width share a grid, headed for the class shown, its cells kept on a switch.
    Make({"", 0, 0, 1, 6, 0});
    Microstructure([] {
        EXPECT_EQ(kit::script::Column_Count(res::Page_Quartic, res::Quartic_Grid), 8);
        EXPECT_EQ(Headings(res::Page_Quartic, res::Quartic_Grid), (Texts{"S_400", "S_004", "S_112", "S_211"}));
        Type(res::Page_Quartic, res::Quartic_Grid, 1, 1, "2");
        Choose(res::Page_Quartic, res::Quartic_Class, 5);
    });
    EXPECT_EQ(pp.Strain_Model(1), 4);
    EXPECT_FLOAT_EQ(Slot(18), 2.0f);
    EXPECT_FLOAT_EQ(Slot(20), 0.000123456789f * 20);
    // The mixing coefficient waits for a profile function of 7 or more.
    job.Phases.Npr(1, 1) = 5;
    Microstructure([] {
        kit::WDialogSelect(res::Page_Strain);
        EXPECT_EQ(kit::Field_State(res::Mixing_Grid), kit::Field_Disabled);
    });
    job.Phases.Npr(1, 1) = 7;
    // Additional parameters: five with Str 0, twelve with Str 3.
    Make({"", 0, 0, 0, 0, 0});
    Microstructure([] {
        Choose(res::Page_Strain, res::Strain_Model, 3);
        for (int j = 1; j <= 5; ++j) Type(res::Page_Additional, res::Additional_Grid, 2 * j - 1, 1, "1");
    });
    EXPECT_EQ(pp.Strain_Model(1), 9);
    EXPECT_FLOAT_EQ(Slot(25), 1.0f);
    // An empty Str1 stops the OK with the formulation already stored.
    Make({"", 0, 0, 0, 0, 0});
    Microstructure([] {
        Choose(res::Dialog_Microstructure, res::Formulation, 2);
        Type(res::Page_Strain, res::Strain_Grid, 1, 1, "");
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Undefine Values parameters"});
    EXPECT_EQ(job.Phases.Str(1), 1);
}

TEST(MicrostructurePages, TheSizeTabStoresRulesOnlyWithTwoCompleteRows)
{
    Work_Dir dir("lodsen_micro_size");
    Load_Example();
    auto& pp = Job().Phase_Params;
    Make({"", 0, 0, 0, 0, -3});
    Microstructure([] { Type(res::Page_Size_Rules, res::Size_Rules_Grid, 6, 3, ""); });
    EXPECT_EQ(pp.Size_Model(1), -2);
    // One complete row: refused, the model and its rows as they were, also after Cancel.
    Microstructure([] {
        Type(res::Page_Size_Rules, res::Size_Rules_Grid, 1, 1, "3");
        Type(res::Page_Size_Rules, res::Size_Rules_Grid, 2, 2, "");
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Incorrect number of rules"});
    EXPECT_EQ(pp.Size_Model(1), -2);
    EXPECT_FLOAT_EQ(pp.Size_Condition_Real(1, 1, 1), 1.0f);
    kit::script::Reset();
    // m3 shows K00 to K81; m3m stores 17 again.
    Make({"", 0, 0, 0, 0, 17});
    Microstructure([] {
        const int grid = res::Harmonic_Grid;
        EXPECT_EQ(Headings(res::Page_Harmonics, grid), (Texts{"K00", "K41", "K61", "K62", "K81"}));
        Choose(res::Page_Harmonics, res::Harmonic_Class, 5);
    });
    EXPECT_EQ(pp.Size_Model(1), 17);
    // 2/m to -3H: five pairs kept from the nine, 20 stored with slots 51 to 55.
    Make({"", 0, 0, 0, 0, 15});
    Microstructure([] {
        Type(res::Page_Harmonics, res::Harmonic_Grid, 9, 1, "8");
        Choose(res::Page_Harmonics, res::Harmonic_Class, 9);
    });
    EXPECT_EQ(pp.Size_Model(1), 20);
    EXPECT_FLOAT_EQ(Slot(55), 8.0f);
    // General size over harmonics in the same slots: the general values are kept.
    Make({"", 0, 0, 2, 0, 18});
    Microstructure([] {
        Type(res::Page_Harmonics, res::Harmonic_Grid, 1, 1, "1");
        Type(res::Page_General_Size, res::General_Size_Grid, 1, 1, "2");
    });
    EXPECT_FLOAT_EQ(Slot(51), 2.0f);
    // Str 0 neither enables nor reads the general size parameters.
    Make({"", 0, 0, 0, 0, 0});
    Microstructure([] {
        // Nor any size model: the size tab's four pages disabled.
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(kit::script::Tab_Enabled(res::Page_Size, res::Size_Tabs, k)) << k;
        kit::WDialogSelect(res::Page_General_Size);
        kit::WGridPutCellString(res::General_Size_Grid, 1, 1, "");
    });
    EXPECT_TRUE(kit::script::Boxes().empty()) << testing::PrintToString(lodsen_tests::Box_Texts());
}

TEST(MicrostructurePages, ThePhasePagesButtonsOpenThePagesOfAJobTheRefinementProgramRuns)
{
    Work_Dir dir("lodsen_micro_run");
    Load_Example();
    auto& job = Job();
    job.Phases.Sol(1) = 1;
    job.Phase_Params.ModS(1) = -1;
    Show_Refinement_Dialog();
    kit::script::Settle();
    kit::WMessageEnable(kit::Field_Changed, true);
    // Each page's Refine All and OK, then the dialog's OK.
    auto queue = [](int kind, int win, int field) {
        kit::Message m;
        m.win = win;
        m.value1 = field;
        kit::script::Queue(kind, m);
    };
    kit::script::Click(res::Phase_Pages[0], res::Phase_Hkl_Shifts);
    for (int b : {res::Refine_All, 1}) queue(kit::Push_Button, res::Dialog_Shifts, b);
    kit::script::Click(res::Phase_Pages[0], res::Phase_Microstructure);
    for (int b : {res::Refine_All, 1}) queue(kit::Push_Button, res::Dialog_Microstructure, b);
    kit::script::Click(res::Dialog_Refinement, 1);
    Serve_Refinement_Dialog();
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 39, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 18, 1), 1.0f);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Refinement));
    // Shifts of a cubic class, an axial strain and cubic size harmonics, saved and refined.
    Load_Example();
    Make({"", 1, 114, 0, 7, 17});
    Shifts();
    Microstructure();
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_TRUE(Save_Job(State()));
    const auto run = lodsen_tests::Run_Refinement_Program("nacl");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
}

}  // namespace
