// Symview's window on the headless kit, driven as a user does: "Go!" with its setting step, the
// radio buttons redrawing the grid at once, "SG from Generators" with its field's cases, the
// listings and the metrics shown in the output field, the boxes of refused input, and the close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_state.h"
#include "resources/symview/dialogs.h"
#include "spintab/form_walk.h"
#include "spintab/spintab_test_lines.h"
#include "symview/class_names.h"
#include "tools/symview/symview_window.h"

namespace {

namespace res = bremtok::resources::symview;
using namespace bremtok::symview;
using spintab_test::Lines;

struct Window {
    Symview_State s;
    Window()
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        Open_Symview(s);
    }
    ~Window() { kit::WindowClose(); }
    void Type(int field, std::string_view text)
    {
        kit::script::Type(res::Dialog_Main, field, text);
        kit::script::Settle();
    }
    // A click on a field of the form, and the message of that kind it sent served as the loop does.
    bool Serve_Click(int field, int wanted)
    {
        return spintab_test::Click_And_Serve(res::Dialog_Main, field, wanted, [this](int kind, const kit::Message& m) {
            return Serve_Symview_Message(s, kind, m);
        });
    }
    bool Press(int button) { return Serve_Click(button, kit::Push_Button); }
    // A click on a radio button: the field left and the field entered are the button.
    void Choose(int button) { EXPECT_TRUE(Serve_Click(button, kit::Field_Changed)); }
    std::string Field(int id)
    {
        std::string t;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogGetString(id, t);
        return t;
    }
    int Number(int id)
    {
        int n = -1;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogGetInteger(id, n);
        return n;
    }
    std::string Cell(int row)
    {
        std::string t;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WGridGetCellString(res::Operators_Grid, 1, row, t);
        return t;
    }
    int State(int row) { return kit::WInfoGridCell(res::Operators_Grid, 1, row); }
    std::size_t Boxes() const { return kit::script::Boxes().size(); }
    std::string Last_Box() { return kit::script::Boxes().empty() ? "" : kit::script::Boxes().back().text; }
};

// Rows 1..n active with the operators, the rest up to six blank and inactive.
void Expect_Grid(Window& w, int n)
{
    kit::WDialogSelect(res::Dialog_Main);
    ASSERT_EQ(kit::Grid_Rows(res::Operators_Grid), std::max(n, 6));
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(w.State(i), kit::Field_Enabled) << i;
        EXPECT_EQ(w.Cell(i), w.s.current.Op_Symbols[static_cast<std::size_t>(i - 1)].str()) << i;
    }
    for (int i = n + 1; i <= 6; ++i) {
        EXPECT_EQ(w.State(i), kit::Field_Disabled) << i;
        EXPECT_EQ(halvane::text::Trimmed(w.Cell(i)), "") << i;
    }
}

TEST(SymviewWindow, BeforeAnyGroupTheGridHasSixBlankRowsAndTheListingIsEmpty)
{
    Window w;
    EXPECT_EQ(w.Field(res::Setting_Field), res::Initial_Setting);
    EXPECT_EQ(w.Field(res::Atom_Field), res::Initial_Atom);
    w.Choose(res::Reduced_Set_Button);
    Expect_Grid(w, 0);
    EXPECT_EQ(w.s.out.text, "Setting: \r\n\r\n");
    EXPECT_TRUE(w.Press(res::Operators_Button));
    EXPECT_EQ(w.s.out.text, "");
    EXPECT_TRUE(w.Press(res::Wyckoff_Button));
    EXPECT_EQ(w.s.out.text, "");
    EXPECT_EQ(w.Boxes(), 0u);
}

TEST(SymviewWindow, GoShowsTheGroupAndTheRadioButtonsRedrawAtOnce)
{
    Window w;
    w.Type(res::Group_Field, "P m -3 m");
    EXPECT_TRUE(w.Press(res::Go_Button));
    EXPECT_EQ(w.Boxes(), 0u) << w.Last_Box();
    EXPECT_EQ(w.Number(res::Number_Field), 221);
    EXPECT_EQ(w.Field(res::Hall_Field), "-P 4 2 3");
    EXPECT_EQ(w.Number(res::Reduced_Field), 24);
    EXPECT_EQ(w.Number(res::Multiplicity_Field), 48);
    EXPECT_EQ(w.Field(res::Lattice_Field), "P");
    Expect_Grid(w, 48);
    w.Choose(res::Reduced_Set_Button);
    Expect_Grid(w, 24);
    w.Choose(res::No_Centring_Button);
    Expect_Grid(w, 48);
    // Output replaced by the setting text on each click.
    Set_Text(w.s.out, "before");
    w.Choose(res::Reduced_Set_Button);
    EXPECT_EQ(Lines(w.s.out.text)[0].substr(0, 9), "Setting: ");
    // A click that leaves a field for another redraws nothing.
    kit::Message m;
    m.win = res::Dialog_Main;
    m.value1 = res::Full_List_Button;
    m.value2 = res::Group_Field;
    Set_Text(w.s.out, "before");
    EXPECT_TRUE(Serve_Symview_Message(w.s, kit::Field_Changed, m));
    EXPECT_EQ(w.s.out.text, "before");
    // A one-operator group keeps six rows, five of them blank and inactive.
    w.Type(res::Group_Field, "1");
    EXPECT_TRUE(w.Press(res::Go_Button));
    Expect_Grid(w, 1);
    EXPECT_TRUE(w.Press(res::Operators_Button));
    EXPECT_EQ(Lines(w.s.out.text).size(), 1u);
    EXPECT_EQ(Lines(w.s.out.text)[0].substr(44), "Symbol: 1");
}

TEST(SymviewWindow, TheSettingStep)
{
    Window w;
    struct Case {
        std::string group, setting;
        std::string box;           // blank: none
        std::string setting_after; // the field after Go!
        int centrings;             // of the group shown
    };
    const Case cases[] = {
        // The standard setting written with blanks is no change of setting.
        {"I 41/a m d", "a , b , c ; 0 , 0 , 0", "", "a , b , c ; 0 , 0 , 0", 2},
        // A blank setting is filled in.
        {"I 41/a m d", "", "", "a,b,c;0,0,0", 2},
        // An unreadable one: its message, and the group in its standard setting, which the
        // field then reads.
        {"I 41/a m d", "a,b;0,0,0", "?", "a,b,c;0,0,0", 2},
        {"P 21/c", "-b,a,c;0,0,1/2", "", "-b,a,c;0,0,1/2", 1},
        {"I 4 2 2", "a-b,a+b,c;0,0,0", "", "a-b,a+b,c;0,0,0", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group + " " + c.setting);
        const std::size_t boxes = w.Boxes();
        w.Type(res::Group_Field, c.group);
        w.Type(res::Setting_Field, c.setting);
        EXPECT_TRUE(w.Press(res::Go_Button));
        EXPECT_EQ(w.Boxes(), boxes + (c.box.empty() ? 0 : 1)) << w.Last_Box();
        EXPECT_EQ(w.Field(res::Setting_Field), c.setting_after);
        EXPECT_EQ(w.s.current.Num_Centring, c.centrings);
        EXPECT_EQ(Lines(w.s.out.text).size(), static_cast<std::size_t>(c.centrings) + 2);
        Expect_Grid(w, w.s.current.Multiplicity);
    }
}

// The operators of texts ("x+1/2,-y,z"), translations in 24ths reduced into [0, 24).
using Grid_Op = std::pair<halvane::math3d::Mat3_I, std::array<int, 3>>;
std::set<Grid_Op> Ops_Of_Texts(const std::vector<std::string>& texts)
{
    std::set<Grid_Op> ops;
    for (const std::string& t : texts) {
        Grid_Op op;
        halvane::math3d::Vec3_SP tr{};
        halvane::symmetry::Read_Xyz_Operator(t, 1, op.first, &tr);
        EXPECT_FALSE(halvane::symmetry::Symmetry_Error) << t;
        for (std::size_t i = 0; i < 3; ++i) op.second[i] = ((static_cast<int>(std::lround(tr[i] * 24)) % 24) + 24) % 24;
        ops.insert(op);
    }
    return ops;
}

// A group carried into a setting the table names is named in that setting, as cctbx names it:
// its Hermann-Mauguin and Hall fields and the Wyckoff listing's title. Where no table setting is
// the group, the symbols of the group typed with the change of basis, texts cctbx reads as the
// very group the grid shows (scripts/make_symview_setting_names.py).
TEST(SymviewWindow, TheGroupIsNamedInTheUsersSetting)
{
    const auto squeezed = [](std::string t) {
        // The origin choice of a table symbol.
        if (const std::size_t colon = t.find(':'); colon != std::string::npos && t.find('(') == std::string::npos) t.resize(colon);
        std::erase(t, ' ');
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return t;
    };
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/setting_names.txt");
    int cases = 0, own_terms = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find(" | ", start);
            f.emplace_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        ASSERT_EQ(f.size(), 5u) << line;
        SCOPED_TRACE(f[0] + " in " + f[1]);
        ++cases;
        own_terms += f[2].find('(') != std::string::npos;
        Window w;
        w.Type(res::Group_Field, f[0]);
        w.Type(res::Setting_Field, f[1]);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 0u) << w.Last_Box();
        EXPECT_EQ(squeezed(w.Field(res::HM_Field)), squeezed(f[2]));
        EXPECT_EQ(squeezed(w.Field(res::Hall_Field)), squeezed(f[3]));
        std::vector<std::string> shown, cctbx;
        for (int i = 1; i <= w.Number(res::Multiplicity_Field); ++i) shown.push_back(w.Cell(i));
        for (std::size_t start = 0;;) {
            const std::size_t semi = f[4].find(';', start);
            cctbx.push_back(f[4].substr(start, semi - start));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        EXPECT_EQ(Ops_Of_Texts(shown), Ops_Of_Texts(cctbx));
        ASSERT_TRUE(w.Press(res::Wyckoff_Button));
        EXPECT_NE(w.s.out.text.find("Special Wyckoff Positions for " + std::string(halvane::text::Trimmed(w.Field(res::HM_Field)))),
                  std::string::npos);
    }
    EXPECT_EQ(cases, 15);
    EXPECT_EQ(own_terms, 6);
}

// A left-handed basis would carry the group to its mirror image (cctbx's P 41 in a,b,-c is
// P 43): refused with a box, the group left in its standard setting.
TEST(SymviewWindow, ALeftHandedSettingIsRefused)
{
    for (const char* setting : {"a,b,-a-c;0,0,0", "a,b,-c;0,0,0", "b,a,c;0,0,1/4"}) {
        SCOPED_TRACE(setting);
        Window w;
        w.Type(res::Group_Field, "P 41");
        w.Type(res::Setting_Field, setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 1u);
        EXPECT_EQ(w.Last_Box(), "The setting " + std::string(setting) + " is left-handed (determinant -1.00): give a "
                                "right-handed basis");
        EXPECT_EQ(w.Field(res::HM_Field), "P 41");
        EXPECT_EQ(w.Field(res::Hall_Field), "P 4w");
        EXPECT_EQ(w.s.current.Op_Symbols[1].trimmed(), "-y,x,z+1/4");
    }
}

// R -3 c in a supercell: a,b,2c is built (its operators, against cctbx, in group_answers_test);
// 2a,b,c leaves the 3-fold fractional (cctbx refuses it too): a box with the library's words and
// that reason, the group left in its standard setting.
TEST(SymviewWindow, ASupercellTheThreeFoldDoesNotKeepIsRefusedWithItsReason)
{
    Window w;
    w.Type(res::Group_Field, "R -3 c");
    w.Type(res::Setting_Field, "a,b,2c;0,0,0");
    ASSERT_TRUE(w.Press(res::Go_Button));
    EXPECT_EQ(w.Boxes(), 0u) << w.Last_Box();
    EXPECT_EQ(w.s.current.Multiplicity, 72);
    w.Type(res::Setting_Field, "2a,b,c;0,0,0");
    ASSERT_TRUE(w.Press(res::Go_Button));
    ASSERT_EQ(w.Boxes(), 1u);
    EXPECT_EQ(w.Last_Box(), "No copy was possible for SpgN to Spg: the operator -y,x-y,z of the group is not integral in "
                            "the basis 2a,b,c (the new cell is no cell of the group's lattice: give a basis its "
                            "rotations keep)");
    EXPECT_EQ(w.s.current.Multiplicity, 36) << "R -3 c in its standard setting";
    EXPECT_EQ(w.Field(res::HM_Field), "R -3 c");
}

// A refused setting leaves the group in its standard setting, and the Setting field says so:
// it reads the standard setting again, as the output's "Setting:" line does.
TEST(SymviewWindow, ARefusedSettingLeavesTheFieldSayingTheSettingShown)
{
    for (const auto& [group, setting] : {std::pair{"R -3 c", "2a,b,c;0,0,0"}, std::pair{"P 41", "a,b,-c;0,0,0"}}) {
        SCOPED_TRACE(setting);
        Window w;
        w.Type(res::Group_Field, group);
        w.Type(res::Setting_Field, setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 1u);
        const std::string basis = std::string(setting).substr(0, std::string(setting).find(';'));
        EXPECT_NE(w.Last_Box().find(basis), std::string::npos) << w.Last_Box();
        EXPECT_EQ(halvane::text::Trimmed(w.Field(res::Setting_Field)), std::string(res::Standard_Setting));
        EXPECT_NE(w.s.out.text.find("Setting: IT"), std::string::npos) << w.s.out.text;
        // Go again builds what the field says, with no box.
        ASSERT_TRUE(w.Press(res::Go_Button));
        EXPECT_EQ(w.Boxes(), 1u) << w.Last_Box();
    }
}

TEST(SymviewWindow, RefusedInputKeepsTheGroupShown)
{
    Window w;
    w.Type(res::Group_Field, "P 21/c");
    EXPECT_TRUE(w.Press(res::Go_Button));
    const std::string shown = w.s.out.text;
    struct Case {
        int field;
        std::string text;
        int button;
        std::string box;  // "?": the library's message; blank: no box
    };
    const Case cases[] = {
        {res::Group_Field, "", res::Go_Button, ""},
        {res::Group_Field, "Q 7 7", res::Go_Button, "Q 7 7 is neither a Hermann-Mauguin symbol nor a Hall symbol"},
        {res::Generators_Field, "   ", res::Generators_Button, "You need introduce generators separed by \";\" !"},
        {res::Generators_Field, "x,y", res::Generators_Button, "?"},
        {res::Atom_Field, "Enter coordinates in this field", res::Orbit_Button,
         "The coordinates in (x,y,z)-field are not correct!\nthe field x y z, item 1 (x): \"Enter\" is not a number"},
        {res::Atom_Field, "0.1 0.2", res::Orbit_Button,
         "The coordinates in (x,y,z)-field are not correct!\nthe field x y z: \"0.1 0.2\" ends before item 3 (z)"},
        {res::Atom_Field, "0.5x 0 0", res::Orbit_Button,
         "The coordinates in (x,y,z)-field are not correct!\nthe field x y z, item 1 (x): \"0.5x\" is not a number"},
        {res::Axes_Field, "", res::Metrics_Button, ""},
        {res::Axes_Field, "5 x 5", res::Metrics_Button, "Bad unit cell parameters!\nthe field a b c, item 2 (b): \"x\" is not a number"},
        {res::Axes_Field, "5 5 1001", res::Metrics_Button,
         "Bad unit cell parameters!\nthe field a b c, item 3 (c): \"1001\" is outside its range above 0, at most 1000 A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t boxes = w.Boxes();
        w.Type(c.field, c.text);
        EXPECT_TRUE(w.Press(c.button));
        ASSERT_EQ(w.Boxes(), boxes + (c.box.empty() ? 0 : 1));
        if (!c.box.empty() && c.box != "?") { EXPECT_EQ(w.Last_Box(), c.box); }
        EXPECT_EQ(w.s.current.Spg_Number, 14);
        EXPECT_EQ(w.s.out.text, shown);
        EXPECT_EQ(w.Number(res::Number_Field), 14);
    }
    EXPECT_TRUE(w.s.generator_error);
    // Angles blank: nothing; angles unreadable: their box.
    w.Type(res::Axes_Field, "5 6 7");
    w.Type(res::Angles_Field, "");
    const std::size_t boxes = w.Boxes();
    EXPECT_TRUE(w.Press(res::Metrics_Button));
    EXPECT_EQ(w.Boxes(), boxes);
    w.Type(res::Angles_Field, "90 x");
    EXPECT_TRUE(w.Press(res::Metrics_Button));
    EXPECT_EQ(w.Last_Box(), "Bad unit cell angles!\nthe field alpha beta gamma, item 2 (beta): \"x\" is not a number");
    EXPECT_EQ(w.s.out.text, shown);
}

TEST(SymviewWindow, GeneratorsBuildTheGroupAfterAFailedTry)
{
    Window w;
    struct Case {
        std::string field;
        int number, multiplicity;
    };
    const Case cases[] = {
        {"x,y;", 0, 0},                                      // refused
        {"-x,-y,-z;-x,y+1/2,-z+1/2", 14, 4},
        {"-x,-y,-z;-x,y+1/2,-z+1/2", 14, 4},
        {"-x,-y,-z;;-x,y+1/2,-z+1/2", 0, 0},                 // ";;" a blank generator, refused
        {"-x,y+1/2,-z+1/2;-x,-y,-z;", 14, 4},                // the final ";" ends
        // Eleven: the eleventh (a centring) is not used.
        {"x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;x,y,z;-x,-y,-z;x+1/2,y+1/2,z+1/2", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        w.Type(res::Generators_Field, c.field);
        EXPECT_TRUE(w.Press(res::Generators_Button));
        EXPECT_EQ(w.s.generator_error, c.number == 0);
        if (c.number == 0) {
            EXPECT_FALSE(halvane::text::Is_Blank(w.Last_Box()));
            continue;
        }
        EXPECT_EQ(w.s.current.Spg_Number, c.number);
        EXPECT_EQ(w.s.current.Multiplicity, c.multiplicity);
        EXPECT_EQ(w.Number(res::Multiplicity_Field), c.multiplicity);
        Expect_Grid(w, c.multiplicity);
    }
}

TEST(SymviewWindow, ListingsAndMetricsShowInTheOutputFieldAndCloseEnds)
{
    Window w;
    w.Type(res::Group_Field, "F m -3 m");
    EXPECT_TRUE(w.Press(res::Go_Button));
    EXPECT_TRUE(w.Press(res::Wyckoff_Button));
    EXPECT_EQ(Lines(w.s.out.text)[0], "Special Wyckoff Positions for F m -3 m");
    EXPECT_EQ(kit::Field_State(res::Output_Field), kit::Field_Read_Only);
    EXPECT_EQ(w.Field(res::Output_Field), bremtok::spintab::Shown_Text(w.s.out));
    const kit::script::Editor_View v = kit::script::Look_At_Field(res::Dialog_Main, res::Output_Field);
    EXPECT_TRUE(v.fixed_pitch);
    EXPECT_EQ(v.lines, v.visual_lines);
    EXPECT_GT(v.lines, 3);
    EXPECT_TRUE(w.Press(res::Extinctions_Button));
    EXPECT_NE(w.s.out.text.find("F"), std::string::npos);
    w.Type(res::Atom_Field, "0 0 0");
    EXPECT_TRUE(w.Press(res::Orbit_Button));
    EXPECT_EQ(Lines(w.s.out.text).size(), 4u + 4u);
    w.Type(res::Setting_Field, "a,b,c;0,0,0");
    w.Type(res::Axes_Field, "10 10 10");
    w.Type(res::Angles_Field, "90,90,90");
    EXPECT_TRUE(w.Press(res::Metrics_Button));
    EXPECT_EQ(Lines(w.s.out.text)[0], " => Direct cell parameters:");
    EXPECT_EQ(w.s.cell.Cell_Lengths[0], 10.0f);
    EXPECT_FALSE(Serve_Symview_Message(w.s, kit::Close_Request, kit::Message{}));
}

TEST(SymviewWindow, TheLoopServesAWholeSessionUntilTheCloseBox)
{
    Window w;
    const auto Push = [](int button) { kit::script::Click(res::Dialog_Main, button); };
    // Typing posts its own field-changed messages, which the loop passes over.
    kit::script::Type(res::Dialog_Main, res::Group_Field, "P 63/m m c");
    kit::script::Type(res::Dialog_Main, res::Setting_Field, "");
    Push(res::Go_Button);
    kit::script::Click(res::Dialog_Main, res::Reduced_Set_Button);
    Push(res::Operators_Button);
    kit::script::Close_Window(res::Dialog_Main);  // the form's close box is the main window's
    Push(res::Wyckoff_Button);  // after the close request: never served
    Run_Symview(w.s);
    EXPECT_EQ(w.s.current.Spg_Number, 194);
    EXPECT_EQ(w.Field(res::Setting_Field), "a,b,c;0,0,0");
    kit::WDialogSelect(res::Dialog_Main);
    EXPECT_EQ(kit::Grid_Rows(res::Operators_Grid), 12);
    EXPECT_EQ(Lines(w.s.out.text).size(), 12u);
    EXPECT_EQ(Lines(w.s.out.text)[0].substr(0, 6), "SymmOp");
    EXPECT_EQ(w.Boxes(), 0u);
}

// Each push button of the form acts: on a fresh window where Go! showed P 1 and the fields hold
// P n m a, two generators, a cell and an atom.
TEST(SymviewWindow, EveryButtonOfTheFormActs)
{
    // In a folder of its own: the walk watches the working folder for files a button writes.
    bremtok_test::Work_Dir dir("symview_window_walk");
    std::optional<Window> w;
    const auto prepare = [&] {
        w.reset();
        w.emplace();
        w->Type(res::Group_Field, "1");
        EXPECT_TRUE(w->Press(res::Go_Button));
        w->Type(res::Group_Field, "P n m a");
        w->Type(res::Generators_Field, "-x,-y,z; x,-y,-z");
        w->Type(res::Axes_Field, "5.1 6.2 7.3");
        w->Type(res::Angles_Field, "90 90 90");
        w->Type(res::Atom_Field, "0.1 0.2 0.3");
    };
    const auto walked = form_walk::Walk_Buttons(res::Dialog_Main, prepare, [&](int button) { return !w->Press(button); });
    EXPECT_EQ(walked.size(), 7u);
    EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
    // Each button's answer in the form, its dialog or file, or the end.
    {
        using namespace bremtok_test;
        const Expected_Outcome rows[] = {View_Changed(res::Go_Button),       View_Changed(res::Generators_Button), View_Changed(res::Operators_Button),
                               View_Changed(res::Wyckoff_Button),  View_Changed(res::Extinctions_Button), View_Changed(res::Orbit_Button),
                               View_Changed(res::Metrics_Button)};
        Expect_Outcomes("Symview", "a group, a cell and an atom typed", walked, rows);
    }
}

// cctbx's special positions of a group carried into a new setting: the lattice translations of
// the new cell, and per letter its multiplicity and the projections onto its images.
struct Carried_Orbit {
    std::string letter;
    int multiplicity = 0;
    std::vector<std::array<double, 12>> projections;
};
struct Setting_Case {
    std::string group, setting;
    std::vector<std::array<double, 3>> lattice;
    std::vector<Carried_Orbit> orbits;
};

std::vector<Setting_Case> Setting_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/setting_wyckoff.txt");
    std::vector<Setting_Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "case") {
            const std::string rest = line.substr(5);
            cases.push_back({rest.substr(0, rest.find('|')), rest.substr(rest.find('|') + 1), {}, {}});
        } else if (key == "lattice") {
            int n = 0;
            words >> n;
            for (int i = 0; i < n && std::getline(in, line); ++i) {
                std::array<double, 3> v{};
                std::istringstream(line) >> v[0] >> v[1] >> v[2];
                cases.back().lattice.push_back(v);
            }
        } else if (key == "orbit") {
            Carried_Orbit o;
            int n = 0;
            words >> o.letter >> o.multiplicity >> n;
            for (int i = 0; i < n && std::getline(in, line); ++i) {
                std::array<double, 12> p{};
                std::istringstream row(line);
                for (double& x : p) row >> x;
                o.projections.push_back(p);
            }
            cases.back().orbits.push_back(o);
        }
    }
    return cases;
}

// The point lies on a lattice translate of the position the projection maps onto: some copy of
// it shifted by a translation of the new lattice is its own image.
// A Wyckoff text ("x,1/2,z") read at generic values of its parameters: the point it names.
std::array<double, 3> Generic_Point(const std::string& text)
{
    halvane::math3d::Mat3_I r{};
    halvane::math3d::Vec3_SP t{};
    halvane::symmetry::Read_Xyz_Operator(text, 1, r, &t, false);
    halvane::symmetry::Symmetry_Error = false;
    const std::array<double, 3> u = {0.1234, 0.3456, 0.6789};
    std::array<double, 3> x{};
    for (int a = 0; a < 3; ++a) {
        x[a] = t[a];
        for (int b = 0; b < 3; ++b) x[a] += r[a][b] * u[b];
    }
    return x;
}

bool On(const std::array<double, 3>& x, const std::array<double, 12>& p, const std::vector<std::array<double, 3>>& lattice)
{
    for (const auto& l : lattice)
        for (int n0 = -2; n0 <= 2; ++n0)
            for (int n1 = -2; n1 <= 2; ++n1)
                for (int n2 = -2; n2 <= 2; ++n2) {
                    const std::array<double, 3> y = {x[0] + l[0] + n0, x[1] + l[1] + n1, x[2] + l[2] + n2};
                    bool fixed = true;
                    for (int i = 0; i < 3 && fixed; ++i) {
                        double image = p[9 + i];
                        for (int j = 0; j < 3; ++j) image += p[3 * i + j] * y[j];
                        fixed = std::fabs(image - y[i]) < 1e-4;
                    }
                    if (fixed) return true;
                }
    return false;
}

// A group reached through the Setting field gets its special positions through the change of
// basis: each letter's multiplicity, and each listed position on one of that letter's images, as
// cctbx's positions carried into the setting give them.
TEST(SymviewWindow, WyckoffPositionsFollowAChangeOfSetting)
{
    const std::vector<Setting_Case> cases = Setting_Cases();
    ASSERT_EQ(cases.size(), 7u);
    for (const Setting_Case& c : cases) {
        SCOPED_TRACE(c.group + " in " + c.setting);
        Window w;
        w.Type(res::Group_Field, c.group);
        w.Type(res::Setting_Field, c.setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 0u) << w.Last_Box();
        const auto& wy = w.s.current.Wyckoff;
        ASSERT_EQ(wy.Num_Orbits, static_cast<int>(c.orbits.size()));
        for (int i = 0; i < wy.Num_Orbits; ++i) {
            const auto& orbit = wy.Orbits[static_cast<std::size_t>(i)];
            const Carried_Orbit& ref = c.orbits[static_cast<std::size_t>(i)];
            SCOPED_TRACE(ref.letter);
            EXPECT_EQ(ref.letter, std::string(1, static_cast<char>('a' + i)));
            EXPECT_EQ(orbit.Multp, ref.multiplicity);
            EXPECT_EQ(orbit.Num_Positions * std::max(w.s.current.Num_Centring, 1), ref.multiplicity);
            for (int k = 0; k < orbit.Num_Positions; ++k) {
                const std::string text(orbit.Positions[static_cast<std::size_t>(k)].str());
                const std::array<double, 3> x = Generic_Point(text);
                EXPECT_TRUE(std::any_of(ref.projections.begin(), ref.projections.end(),
                                        [&](const auto& p) { return On(x, p, c.lattice); }))
                    << text;
            }
        }
        // The listing shows them.
        ASSERT_TRUE(w.Press(res::Wyckoff_Button));
        EXPECT_NE(w.s.out.text.find("Special Wyckoff Positions for"), std::string::npos);
        EXPECT_NE(w.s.out.text.find(std::string(halvane::text::Trimmed(wy.Orbits[0].Positions[0].str()))), std::string::npos);
    }
}

}  // namespace

TEST(SymviewWindow, OneSettingReachedTwoWaysHasOneLettering)
{
    // P 1 21/n 1 typed, and No. 14 carried into it through the Setting field (right-handed
    // bases: a,b,-a-c would be refused).
    const auto listing = [](const char* group, const char* setting) {
        Window w;
        w.Type(res::Group_Field, group);
        w.Type(res::Setting_Field, setting);
        EXPECT_TRUE(w.Press(res::Go_Button));
        EXPECT_EQ(w.Boxes(), 0u) << w.Last_Box();
        EXPECT_EQ(halvane::text::Trimmed(w.Field(res::HM_Field)), "P 1 21/n 1");
        EXPECT_TRUE(w.Press(res::Wyckoff_Button));
        return w.s.out.text;
    };
    const std::string typed = listing("P 1 21/n 1", "a,b,c;0,0,0");
    EXPECT_EQ(listing("14", "a+c,b,-a;0,0,0"), typed);
    EXPECT_EQ(listing("P 21/c", "-a-c,b,a;0,0,0"), typed);
    // cctbx and spglib put 1/2,0,0 at b.
    EXPECT_NE(typed.find("  b              1/2,0,0 "), std::string::npos) << typed;
}

TEST(SymviewWindow, GeneratorsOnOtherAxesAreAnsweredInTheirFrame)
{
    // P 6/m and P 4/m with the sixfold or fourfold along b, typed as generators.
    const struct {
        const char* generators;
        const char* generator;  // one of them, as the operator grid shows it
        const char* number;
        int it;
        const char* table;
    } cases[] = {
        {"x-z,y,x; -x,-y,-z", "x-z,y,x", "175", 175, "P 6/m"},
        {"-x,y,-z;x,-y,z;-z,y,x", "-z,y,x", "83", 83, "P 4/m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generators);
        Window w;
        w.Type(res::Group_Field, c.number);
        ASSERT_TRUE(w.Press(res::Go_Button));
        const int table_orbits = w.s.current.Wyckoff.Num_Orbits;
        w.Type(res::Generators_Field, c.generators);
        ASSERT_TRUE(w.Press(res::Generators_Button));
        ASSERT_EQ(w.Boxes(), 0u) << w.Last_Box();
        EXPECT_EQ(w.Number(res::Number_Field), c.it);
        EXPECT_EQ(halvane::text::Trimmed(w.Field(res::HM_Field)), std::string("From:") + c.table);
        // The transformation to the table setting is stated.
        EXPECT_EQ(w.s.out.text.rfind(std::string("Setting: ") + c.table + " by a'=", 0), 0u) << w.s.out.text;
        // The operators are the typed frame's.
        const auto& g = w.s.current;
        EXPECT_TRUE(std::any_of(g.Op_Symbols.begin(), g.Op_Symbols.end(),
                                [&](const auto& s) { return halvane::text::Trimmed(s.str()) == c.generator; }));
        // Its special positions, as many as the table setting's, each fixed by as many of the
        // group's operators as its multiplicity leaves.
        ASSERT_EQ(g.Wyckoff.Num_Orbits, table_orbits);
        for (int i = 0; i < g.Wyckoff.Num_Orbits; ++i) {
            const auto& orbit = g.Wyckoff.Orbits[static_cast<std::size_t>(i)];
            const std::string text(orbit.Positions[0].trimmed());
            SCOPED_TRACE(text);
            const std::array<double, 3> x = Generic_Point(text);
            int fixing = 0;
            for (int k = 0; k < g.Multiplicity; ++k) {
                const auto& op = g.Ops[static_cast<std::size_t>(k)];
                bool fixed = true;
                for (int a = 0; a < 3 && fixed; ++a) {
                    double y = op.Tr[a];
                    for (int b = 0; b < 3; ++b) y += op.Rot[a][b] * x[b];
                    fixed = std::fabs(y - x[a] - std::round(y - x[a])) < 1e-5;
                }
                fixing += fixed ? 1 : 0;
            }
            EXPECT_GT(fixing, 1);
            EXPECT_EQ(orbit.Multp * fixing, g.Multiplicity);
        }
        ASSERT_TRUE(w.Press(res::Wyckoff_Button));
        EXPECT_NE(w.s.out.text.find(std::string("Special Wyckoff Positions for From:") + c.table), std::string::npos);
    }
}

namespace {

// Groups typed as generators in frames other than their table setting show the crystal system,
// Laue class and point group cctbx gives them (scripts/make_symview_generator_classes.py).
TEST(SymviewWindow, GeneratorsInAnotherFrameShowTheirGroupsClasses)
{
    std::ifstream in(BREMTOK_FIXTURES "/generator_classes.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::istringstream split(line);
        for (std::string p; std::getline(split, p, '|');) parts.push_back(p);
        ASSERT_EQ(parts.size(), 4u) << line;
        SCOPED_TRACE(parts[0] + " in " + parts[1] + ": " + parts[2]);
        std::istringstream classes(parts[3]);
        std::string system, laue, point;
        classes >> system >> laue >> point;
        Window w;
        w.Type(res::Generators_Field, parts[2]);
        ASSERT_TRUE(w.Press(res::Generators_Button));
        ASSERT_EQ(w.Boxes(), 0u) << w.Last_Box();
        EXPECT_EQ(halvane::text::Trimmed(w.Field(res::System_Field)), system);
        EXPECT_EQ(symview_test::Unoriented(w.Field(res::Laue_Field)), laue);
        EXPECT_EQ(symview_test::Unoriented(w.Field(res::Point_Group_Field)), point);
        ++cases;
    }
    EXPECT_EQ(cases, 9);
}

}  // namespace

namespace {

// The reflections of the box |h|,|k|,|l| <= 6, h slowest and l fastest.
constexpr int Box = 6, Side = 2 * Box + 1;
using Box_Set = std::vector<bool>;
std::size_t At(int h, int k, int l) { return static_cast<std::size_t>(((h + Box) * Side + k + Box) * Side + l + Box); }

Box_Set From_Hex(const std::string& hex)
{
    Box_Set set(static_cast<std::size_t>(Side * Side * Side));
    for (std::size_t i = 0; i < set.size(); ++i) {
        const int digit = std::stoi(hex.substr(i / 4, 1), nullptr, 16);
        set[i] = (digit >> (3 - i % 4)) & 1;
    }
    return set;
}

// A condition line of the listing as a crystallographer reads it: the zone in its parentheses
// ("h 0 l", "h -h l", "h h -2h l" on hexagonal axes) and the condition ("k+l=2n", "-2h+2k+l=6n",
// "h,k,l same parity") the reflections of the zone must meet.
struct Read_Condition {
    std::vector<std::string> zone;  // three terms: h, k and l of the reflection
    std::array<int, 3> c{};          // c . (the zone's h, k, l) = m n
    int m = 0;                       // 0: the same-parity condition
    bool Violated(int h, int k, int l) const
    {
        const std::array<int, 3> hkl = {h, k, l};
        std::map<char, int> value;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string& t = zone[i];
            if (t == "0") {
                if (hkl[i] != 0) return false;
                continue;
            }
            const char letter = t.back();
            const std::string factor = t.substr(0, t.size() - 1);
            const int f = factor.empty() ? 1 : factor == "-" ? -1 : std::stoi(factor);
            if (hkl[i] % f != 0) return false;
            if (const auto v = value.find(letter); v != value.end()) {
                if (v->second * f != hkl[i]) return false;
            } else {
                value[letter] = hkl[i] / f;
            }
        }
        const auto of = [&](char x) { return value.count(x) ? value[x] : 0; };
        if (m == 0) return !((of('h') - of('k')) % 2 == 0 && (of('k') - of('l')) % 2 == 0);
        return (c[0] * of('h') + c[1] * of('k') + c[2] * of('l')) % m != 0;
    }
};

std::optional<Read_Condition> Read_Line(const std::string& line)
{
    const std::size_t open = line.find('('), close = line.find(')'), colon = line.find(" : ");
    if (open == std::string::npos || close == std::string::npos || colon == std::string::npos || colon < close) return std::nullopt;
    if (line.find_first_not_of(" #0123456789:") != open) return std::nullopt;
    Read_Condition r;
    std::istringstream zone(line.substr(open + 1, close - open - 1));
    for (std::string t; zone >> t;) r.zone.push_back(t);
    // Four indices: h k i l, i = -h-k.
    if (r.zone.size() == 4) r.zone.erase(r.zone.begin() + 2);
    EXPECT_EQ(r.zone.size(), 3u) << line;
    std::string cond = line.substr(close + 1, colon - close - 1);
    std::erase(cond, ' ');
    if (cond == "h,k,lsameparity:all-facecentred(F)" || cond.starts_with("h,k,lsameparity")) return r;
    const std::size_t equals = cond.find('=');
    EXPECT_NE(equals, std::string::npos) << line;
    r.m = std::stoi(cond.substr(equals + 1));
    EXPECT_EQ(cond.back(), 'n') << line;
    int sign = 1, factor = 0;
    bool digits = false;
    for (char ch : cond.substr(0, equals)) {
        if (ch == '+' || ch == '-') {
            sign = ch == '-' ? -1 : 1;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            factor = 10 * factor + (ch - '0');
            digits = true;
        } else {
            r.c[static_cast<std::size_t>(std::string_view("hkl").find(ch))] = sign * (digits ? factor : 1);
            sign = 1;
            factor = 0;
            digits = false;
        }
    }
    return r;
}

// cctbx's systematic absences of a group in a setting (scripts/make_symview_absences.py) against
// what Systematic Extinctions lists after Go!: the reflections the centring lines forbid are the
// lattice's absences, every line's forbidden ones are absent, and all of them together are every
// absence where the report's table holds the group's glide planes. P 1 21/c 1 in 2a,b,c lists
// h=2n of its centring (1/2,0,0), R -3 c in a,b,2c l=2n and -2h+2k+l=6n.
TEST(SymviewWindow, SystematicExtinctionsListTheLatticeOfEverySetting)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/absences.txt");
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) != 0) continue;
        const std::string rest = line.substr(5);
        const std::size_t bar1 = rest.find(" | "), bar2 = rest.rfind(" | ");
        const std::string group = rest.substr(0, bar1), setting = rest.substr(bar1 + 3, bar2 - bar1 - 3);
        const bool complete = rest.substr(bar2 + 3) == "1";
        std::string absent_hex, lattice_hex, key;
        std::getline(in, line);
        std::istringstream(line) >> key >> absent_hex;
        std::getline(in, line);
        std::istringstream(line) >> key >> lattice_hex;
        const Box_Set absent = From_Hex(absent_hex), lattice = From_Hex(lattice_hex);
        SCOPED_TRACE(group + " in " + setting);
        ++cases;
        Window w;
        w.Type(res::Group_Field, group);
        w.Type(res::Setting_Field, setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 0u) << w.Last_Box();
        ASSERT_TRUE(w.Press(res::Extinctions_Button));
        const std::vector<std::string> shown = Lines(w.s.out.text);
        const auto integral_end = std::find_if(shown.begin(), shown.end(), [](const std::string& l) { return l.find(">>> Zonal") != std::string::npos; });
        ASSERT_NE(integral_end, shown.end());
        Box_Set by_lattice(absent.size()), by_all(absent.size());
        for (auto it = shown.begin(); it != shown.end(); ++it) {
            const std::optional<Read_Condition> c = Read_Line(*it);
            if (!c) continue;
            for (int h = -Box; h <= Box; ++h)
                for (int k = -Box; k <= Box; ++k)
                    for (int l = -Box; l <= Box; ++l) {
                        if (!c->Violated(h, k, l)) continue;
                        EXPECT_TRUE(absent[At(h, k, l)]) << *it << ": " << h << " " << k << " " << l;
                        by_all[At(h, k, l)] = true;
                        if (it < integral_end) by_lattice[At(h, k, l)] = true;
                    }
        }
        // The reflections where two sets differ, the first few.
        const auto differ = [](const Box_Set& a, const Box_Set& b) {
            std::string d;
            int n = 0;
            for (int h = -Box; h <= Box; ++h)
                for (int k = -Box; k <= Box; ++k)
                    for (int l = -Box; l <= Box; ++l)
                        if (a[At(h, k, l)] != b[At(h, k, l)] && ++n <= 8)
                            d += " (" + std::to_string(h) + "," + std::to_string(k) + "," + std::to_string(l) + ")";
            return std::to_string(n) + d;
        };
        EXPECT_EQ(differ(by_lattice, lattice), "0") << w.s.out.text;
        if (complete) { EXPECT_EQ(differ(by_all, absent), "0") << w.s.out.text; }
        // A lattice with translations says so.
        if (w.s.current.Num_Centring > 1) { EXPECT_EQ(w.s.out.text.find("no general reflection condition"), std::string::npos); }
    }
    EXPECT_EQ(cases, 23);
}

// The two of the report, P 1 21/c 1 in 2a,b,c and R -3 c in a,b,2c, and a supercell of an F
// lattice, as a user reads them: the lines of the centrings after the numbered rows.
TEST(SymviewWindow, ASupercellsCentringsAreListedInWords)
{
    const struct {
        const char* group;
        const char* setting;
        std::vector<std::string> lines;
    } cases[] = {
        {"P 1 21/c 1", "2a,b,c;0,0,0", {"          (h k l)      h=2n : lattice centring vector (1/2,0,0)"}},
        {"R -3 c", "a,b,2c;0,0,0",
         {"          (h k l)      l=2n : lattice centring vector (0,0,1/2)",
          "          (h k l)  h-k+l=3n : lattice centring vectors (1/3,2/3,1/3), (2/3,1/3,2/3)",
          "",
          "  >>> Zonal reflections conditions for glide planes:"}},
        // The coarsest conditions that say the whole lattice: h=2n and the others of the
        // half translations follow from rows 1 to 4.
        {"F m -3 m", "2a,2b,2c;0,0,0",
         {"     # 5: (h k l)  h,k,l same parity: all-face centred (F)",
          "          (h k l)    h+k=4n : lattice centring vectors (1/4,1/4,0), (3/4,3/4,0)",
          "          (h k l)    h+l=4n : lattice centring vectors (1/4,0,1/4), (3/4,0,3/4)", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Window w;
        w.Type(res::Group_Field, c.group);
        w.Type(res::Setting_Field, c.setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_TRUE(w.Press(res::Extinctions_Button));
        const std::vector<std::string> shown = Lines(w.s.out.text);
        // From the first line of the lattice on.
        const auto first = std::find(shown.begin(), shown.end(), c.lines.front());
        ASSERT_NE(first, shown.end()) << w.s.out.text;
        ASSERT_GE(shown.end() - first, static_cast<long>(c.lines.size()));
        EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(c.lines.size())), c.lines) << w.s.out.text;
    }
}

// A setting that is no basis and origin is refused with what is wrong, whole (past the library's
// 150 characters) and in words: a singular basis, four vectors, a vector left blank; the group
// stays in its standard setting.
TEST(SymviewWindow, ASettingThatIsNoBasisSaysWhatIsWrongWhole)
{
    const struct {
        const char* setting;
        const char* box;
    } cases[] = {
        {"a,b,2b;0,0,0", "The basis \"a,b,2b\" is singular (determinant 0): its vectors lie in one plane, where a setting "
                         "needs three independent ones (as a,b,c)"},
        {"a,b,c,a;0,0,0", "The basis \"a,b,c,a\" gives 4 vectors where a setting needs three (as a,b,c)"},
        {"a,,c;0,0,0", "The basis \"a,,c\" gives 2 vectors and a blank where a setting needs three (as a,b,c)"},
        {"a+b+c,a-b+c,a+b-c,2a-b;1/2,1/2,1/2,1/4",
         "The basis \"a+b+c,a-b+c,a+b-c,2a-b\" gives 4 vectors where a setting needs three (as a,b,c); the origin "
         "\"1/2,1/2,1/2,1/4\" gives 4 numbers where it needs three (as 0,0,1/2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Window w;
        w.Type(res::Group_Field, "P 21/c");
        w.Type(res::Setting_Field, c.setting);
        ASSERT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(w.Boxes(), 1u);
        EXPECT_EQ(w.Last_Box(), c.box);
        EXPECT_EQ(w.s.current.Multiplicity, 4);
        // The cell metrics read the same setting.
        w.Type(res::Setting_Field, c.setting);
        w.Type(res::Axes_Field, "5 6 7");
        w.Type(res::Angles_Field, "90 100 90");
        ASSERT_TRUE(w.Press(res::Metrics_Button));
        ASSERT_EQ(w.Boxes(), 2u);
        EXPECT_EQ(w.Last_Box(), c.box);
    }
}

}  // namespace
