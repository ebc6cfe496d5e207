// Spintab's window on the headless kit: a failed "Go!" keeps and shows the current group, the
// output file follows its check box (created once, its header once, a later setting appends),
// "Metrics Data" fills a blank setting and "Full Info + Wyckoff" does not, Cancel still lists.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <map>
#include <regex>
#include <vector>
#include <optional>
#include <sstream>
#include <string>

#include "common/suite_variable.h"
#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/spintab/dialogs.h"
#include "spintab/form_walk.h"
#include "spintab_test_lines.h"
#include "tools/spintab/magnetic_listings.h"
#include "tools/spintab/spintab_window.h"

namespace {

namespace res = bremtok::resources::spintab;
using namespace bremtok::spintab;

struct Window {
    const bremtok_test::Suite_Variable build_suite{std::nullopt};  // the build's database
    Spintab_State s;
    Window()
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        EXPECT_TRUE(Open_Spintab(s));
    }
    ~Window() { kit::WindowClose(); }
    void Type(int field, std::string_view text)
    {
        kit::script::Type(res::Dialog_Main, field, text);
        kit::script::Settle();
    }
    void Box() { kit::script::Click(res::Dialog_Main, res::File_Box); kit::script::Settle(); }
    // A click on a button of the form, and its message served as the loop does; then, for a
    // modal dialog it opens, the message that ends it.
    bool Press(int button, const kit::Message* then = nullptr)
    {
        return spintab_test::Click_And_Serve(
            res::Dialog_Main, button, kit::Push_Button,
            [this](int kind, const kit::Message& m) { return Serve_Spintab_Message(s, kind, m); }, then);
    }
    std::string Field(int id)
    {
        std::string t;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogGetString(id, t);
        return t;
    }
    std::string Last_Box() { return kit::script::Boxes().empty() ? "" : kit::script::Boxes().back().text; }
};

std::string File_Text()
{
    std::ifstream in(std::string(Output_File_Name), std::ios::binary);
    std::stringstream t;
    t << in.rdbuf();
    return t.str();
}

TEST(SpintabWindow, FailedGoShowsTheCurrentGroupAndTheFileFollowsItsBox)
{
    bremtok_test::Work_Dir dir("spintab_window_go");
    Window w;
    w.Type(res::Group_Field, "546");
    w.Box();
    EXPECT_TRUE(w.Press(res::Go_Button));
    EXPECT_EQ(w.Field(res::Number_Field).find("546") != std::string::npos, true);
    const std::string bns = w.Field(res::BNS_Field);
    const std::string first = Shown_Text(w.s.out);
    w.Type(res::Group_Field, "Qxyz");
    EXPECT_TRUE(w.Press(res::Go_Button));
    EXPECT_NE(w.Last_Box().find("Qxyz"), std::string::npos) << w.Last_Box();
    EXPECT_EQ(w.Field(res::BNS_Field), bns);
    EXPECT_EQ(Shown_Text(w.s.out), first);
    EXPECT_EQ(w.s.current.Shubnikov_Number, 546);
    // Off: the operators are not logged; on again: the next answer goes after what was written.
    w.Box();
    EXPECT_TRUE(w.Press(res::Operators_Button));
    EXPECT_FALSE(w.s.write);
    w.Box();
    w.Type(res::Setting_Field, "");
    w.Type(res::Axes_Field, "10 10 10");
    w.Type(res::Angles_Field, "90 90 90");
    EXPECT_TRUE(w.Press(res::Metrics_Button));
    EXPECT_EQ(w.Field(res::Setting_Field), "a,b,c;0,0,0");
    const std::string metrics = Shown_Text(w.s.out);
    EXPECT_FALSE(w.Press(res::Exit_Button));  // the file is closed
    EXPECT_FALSE(w.s.write);
    const std::string header = "  ---------------------------------------------\n        Output of the program Spintab\n";
    const std::string file = File_Text();
    ASSERT_EQ(file.substr(0, header.size()), header);
    EXPECT_EQ(file.find(header, 1), std::string::npos);
    // The two successful answers and the repeated one of the failed Go!, in order, no operators.
    const std::size_t a = file.find(first), b = file.find(first, a + 1), c = file.find(metrics);
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    EXPECT_GT(c, b);
    EXPECT_EQ(file.find("Full List of Symmetry Operators"), std::string::npos);
}

TEST(SpintabWindow, FieldChecksAndTheirMessages)
{
    bremtok_test::Work_Dir dir("spintab_window_checks");
    Window w;
    struct Case {
        int field;
        std::string text;
        int button;
        std::string message;  // blank: no box
    };
    const Case cases[] = {
        {res::Group_Field, "", res::Go_Button, "The symbol or the number of a group must be given"},
        {res::Group_Field, "", res::Family_OG_Button, "The symbol of a Crystallographic Space Group must be given!"},
        {res::Group_Field, "", res::Family_BNS_Button, "The symbol of a Crystallographic Space Group must be given!"},
        // Numbers typed go through the reading layer: the box names the field, the item and the word.
        {res::Atom_Field, "0.1 0.2 0.3 1", res::Orbit_Button,
         "The coordinates in (x,y,z)-field are not correct!\nthe field x y z Mx My Mz: \"0.1 0.2 0.3 1\" ends before item 5 (My)"},
        {res::Atom_Field, "0.1 0.2x 0.3 1 0 0", res::Orbit_Button,
         "The coordinates in (x,y,z)-field are not correct!\nthe field x y z Mx My Mz, item 2 (y): \"0.2x\" is not a number"},
        {res::Axes_Field, "", res::Metrics_Button, "The unit cell parameters must be given"},
        {res::Axes_Field, "5 x 5", res::Metrics_Button, "Bad unit cell parameters!\nthe field a b c, item 2 (b): \"x\" is not a number"},
        {res::Axes_Field, "5 5.5.5 5", res::Metrics_Button, "Bad unit cell parameters!\nthe field a b c, item 2 (b): \"5.5.5\" is not a number"},
        {res::Axes_Field, "5 5 5 5", res::Metrics_Button,
         "Bad unit cell parameters!\nthe field a b c, item 4: \"5\" stands past the 3 values the line holds"},
        {res::Number_Field, "0", res::Full_Info_Button, "Bad Magnetic Space Group Number"},
        {res::Number_Field, "1652", res::Full_Info_Button, "Bad Magnetic Space Group Number"},
    };
    for (const Case& c : cases) {
        const std::size_t boxes = kit::script::Boxes().size();
        w.Type(c.field, c.text);
        EXPECT_TRUE(w.Press(c.button));
        ASSERT_EQ(kit::script::Boxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(w.Last_Box(), c.message) << c.text;
    }
    // Empty angles: nothing at all.
    const std::size_t boxes = kit::script::Boxes().size();
    w.Type(res::Axes_Field, "5 5 5");
    w.Type(res::Angles_Field, "");
    Set_Text(w.s.out, "before");
    EXPECT_TRUE(w.Press(res::Metrics_Button));
    EXPECT_EQ(w.s.out.text, "before");
    EXPECT_EQ(kit::script::Boxes().size(), boxes);
    // A blank setting is no standard one for the full listing: the parser's message, no listing.
    w.Type(res::Number_Field, "546");
    w.Type(res::Setting_Field, "");
    EXPECT_TRUE(w.Press(res::Full_Info_Button));
    EXPECT_EQ(kit::script::Boxes().size(), boxes + 1);
    EXPECT_EQ(w.s.out.text, "before");
    w.Type(res::Setting_Field, "a,b,c;0,0,0");
    EXPECT_TRUE(w.Press(res::Full_Info_Button));
    EXPECT_EQ(spintab_test::Lines(w.s.out.text)[1], " Full information on Magnetic Space Group: " + std::string("62.448"));
}

// What is wrong in a setting, whole and in words (the box is the whole reason, past the error
// pair's 150 characters, with none of the reader's words on the part it stopped at): an origin
// holding a letter, a basis of two or four vectors, one with a vector left blank, an origin of two
// numbers or with one left blank, a basis vector after the ";", a singular basis; the library's
// "positive determinant" is for a left-handed one only.
TEST(SpintabWindow, ASettingThatIsNoBasisAndOriginSaysWhatIsWrongInWords)
{
    Window w;
    w.Type(res::Group_Field, "62.448");
    w.Type(res::Setting_Field, "a,b,c;0,0,0");
    ASSERT_TRUE(w.Press(res::Go_Button));
    const std::string shown = Shown_Text(w.s.out);
    const struct {
        const char* setting;
        const char* words;
    } cases[] = {
        {"a,b,c;x,0,0", "The origin \"x,0,0\" holds \"x\", no number: an origin is three numbers or fractions (as 0,0,1/2)"},
        {"a,b;0,0", "The basis \"a,b\" gives 2 vectors where a setting needs three (as a,b,c); the origin \"0,0\" gives 2 "
                    "numbers where it needs three (as 0,0,1/2)"},
        {"a,b;0,0,0", "The basis \"a,b\" gives 2 vectors where a setting needs three (as a,b,c)"},
        // A vector or number left blank is no part given: the count is of those written.
        {"a,,c;0,0,0", "The basis \"a,,c\" gives 2 vectors and a blank where a setting needs three (as a,b,c)"},
        {"a,,;0,0,0", "The basis \"a,,\" gives 1 vector and 2 blanks where a setting needs three (as a,b,c)"},
        {"a,b,c,;0,0,0", "The basis \"a,b,c,\" gives 3 vectors and a blank where a setting needs three (as a,b,c)"},
        {"a,b,c;0,,1/2", "The origin \"0,,1/2\" gives 2 numbers and a blank where it needs three (as 0,0,1/2)"},
        {"a,b,c,d;0,0,0", "The basis \"a,b,c,d\" gives 4 vectors where a setting needs three (as a,b,c)"},
        {"a,b,c;c,0,0", "The origin \"c,0,0\" holds \"c\", no number: an origin is three numbers or fractions (as "
                        "0,0,1/2), a basis vector stands before the \";\""},
        {"a,b,c,a;0,0,0", "The basis \"a,b,c,a\" gives 4 vectors where a setting needs three (as a,b,c)"},
        {"a+b+c,a-b+c,a+b-c,2a-b;1/2,1/2,1/2,1/4",
         "The basis \"a+b+c,a-b+c,a+b-c,2a-b\" gives 4 vectors where a setting needs three (as a,b,c); the origin "
         "\"1/2,1/2,1/2,1/4\" gives 4 numbers where it needs three (as 0,0,1/2)"},
        {"a,b,2b;0,0,0", "The basis \"a,b,2b\" is singular (determinant 0): its vectors lie in one plane, where a setting "
                         "needs three independent ones (as a,b,c)"},
        {"a+b,a-b,2a;0,0,0", "The basis \"a+b,a-b,2a\" is singular (determinant 0): its vectors lie in one plane, where a "
                             "setting needs three independent ones (as a,b,c)"},
        {"a,b,-c;0,0,0", "=> The transformation matrix should have a positive determinant!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        w.Type(res::Setting_Field, c.setting);
        // The left-handed basis is the database's to refuse: the full listing takes it.
        const bool left_handed = std::string(c.setting) == "a,b,-c;0,0,0";
        for (int button : {res::Go_Button, res::Full_Info_Button}) {
            if (button == res::Full_Info_Button && left_handed) continue;
            const std::size_t boxes = kit::script::Boxes().size();
            w.Type(res::Number_Field, "546");
            EXPECT_TRUE(w.Press(button));
            ASSERT_EQ(kit::script::Boxes().size(), boxes + 1);
            EXPECT_EQ(w.Last_Box(), c.words);
            EXPECT_EQ(Shown_Text(w.s.out), shown);
        }
        EXPECT_EQ(w.Field(res::BNS_Field), "Pn'ma'");
    }
}

// A setting that does not read is refused with what is wrong in it, the group shown staying; a
// moment the site forbids in part is said to be projected, with what the orbit is of.
TEST(SpintabWindow, AnUnreadableSettingIsRefusedAndAProjectedMomentSaidSo)
{
    bremtok_test::Work_Dir dir("spintab_window_setting");
    Window w;
    w.Type(res::Group_Field, "62.441");
    w.Type(res::Setting_Field, "a,b,c;1/2,0,0");
    EXPECT_TRUE(w.Press(res::Go_Button));
    ASSERT_TRUE(kit::script::Boxes().empty()) << w.Last_Box();
    const std::string shown = Shown_Text(w.s.out);
    const int before = w.s.current.Shubnikov_Number;
    const struct {
        const char* setting;
        const char* reason;
    } refused[] = {{"a,b,c;x,0,0", "The origin \"x,0,0\" holds \"x\", no number"},
                   {"a,b;0,0", "The basis \"a,b\" gives 2 vectors where a setting needs three"}};
    w.Type(res::Group_Field, "62.448");
    for (const auto& r : refused) {
        SCOPED_TRACE(r.setting);
        const std::size_t boxes = kit::script::Boxes().size();
        w.Type(res::Setting_Field, r.setting);
        EXPECT_TRUE(w.Press(res::Go_Button));
        ASSERT_EQ(kit::script::Boxes().size(), boxes + 1);
        EXPECT_EQ(w.Last_Box().find(r.reason), 0u) << w.Last_Box();
        EXPECT_EQ(w.s.current.Shubnikov_Number, before);
        EXPECT_EQ(Shown_Text(w.s.out), shown);
    }
    // Pnma at x,1/4,z: the mirror leaves only the moment along b.
    w.Type(res::Setting_Field, "a,b,c;0,0,0");
    w.Type(res::Group_Field, "62.441");
    EXPECT_TRUE(w.Press(res::Go_Button));
    w.Type(res::Atom_Field, "0.1 0.25 0.3 1 2 3");
    EXPECT_TRUE(w.Press(res::Orbit_Button));
    const std::string orbit = Shown_Text(w.s.out);
    EXPECT_NE(orbit.find("  The moment given M=   1.000000  2.000000  3.000000 is projected onto the site's allowed "
                         "direction: M=   0.000000  2.000000  0.000000"),
              std::string::npos)
        << orbit;
    w.Type(res::Atom_Field, "0.1 0.25 0.3 0 2 0");
    EXPECT_TRUE(w.Press(res::Orbit_Button));
    EXPECT_EQ(Shown_Text(w.s.out).find("projected"), std::string::npos);
}

TEST(SpintabWindow, CancelInTheSelectionStillLists)
{
    bremtok_test::Work_Dir dir("spintab_window_cancel");
    Window w;
    kit::Message cancel;
    cancel.win = res::Dialog_Selection;
    cancel.value1 = kit::Common_Cancel;
    EXPECT_TRUE(w.Press(res::List_Button, &cancel));
    EXPECT_EQ(kit::Exit_State(), kit::Common_Cancel);
    const auto lines = spintab_test::Lines(w.s.out.text);
    EXPECT_EQ(lines[1], " List of Magnetic Space Group of all types for Crystal System: Triclinic");
    EXPECT_EQ(lines.size(), 4u + 7u + 3u);  // seven groups, three of type 4 with their transformation
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Selection), kit::Modal);
}

// The families follow the group shown: Go! leaves its label in the field, and the family of that
// label is listed; a text that names no group says a space group is needed and keeps the answer
// shown. With the file's box ticked, the families and the lists go into Shubdex.txt as well.
TEST(SpintabWindow, FamiliesOfTheGroupShownAndEveryListLogged)
{
    bremtok_test::Work_Dir dir("spintab_window_families");
    Window w;
    w.Box();
    const auto groups = [&] {
        int n = 0;
        for (const std::string& l : spintab_test::Lines(w.s.out.text)) n += l.find(" -> Group Number: ") != std::string::npos;
        return n;
    };
    w.Type(res::Group_Field, "62.448");
    EXPECT_TRUE(w.Press(res::Go_Button));
    EXPECT_TRUE(w.Press(res::Family_BNS_Button));
    EXPECT_EQ(groups(), 16);
    const std::string bns = Shown_Text(w.s.out);
    w.Type(res::Group_Field, "62.8.509");
    EXPECT_TRUE(w.Press(res::Family_OG_Button));
    EXPECT_EQ(groups(), 9);
    const std::string og = Shown_Text(w.s.out);
    const std::size_t boxes = kit::script::Boxes().size();
    w.Type(res::Group_Field, "Qxyz");
    EXPECT_TRUE(w.Press(res::Family_BNS_Button));
    ASSERT_EQ(kit::script::Boxes().size(), boxes + 1);
    EXPECT_EQ(w.Last_Box(), "A space group is needed: Qxyz is no space-group number and no label or symbol of a magnetic group");
    EXPECT_EQ(Shown_Text(w.s.out), og);
    kit::Message ok;
    ok.win = res::Dialog_Selection;
    ok.value1 = kit::Common_OK;
    EXPECT_TRUE(w.Press(res::List_Button, &ok));
    const std::string list = Shown_Text(w.s.out);
    EXPECT_FALSE(w.Press(res::Exit_Button));
    const std::string file = File_Text();
    const std::size_t a = file.find(bns), b = file.find(og), c = file.find(list);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The refused family wrote nothing more: the OG family once.
    EXPECT_EQ(file.find(og, b + 1), std::string::npos);
}

// The elements of a point-group symbol, sorted: "m'm2'" and "mm'2'" give the same.
std::vector<std::string> Places(const std::string& symbol)
{
    static const std::regex element("-?[0-9]'?(/m'?)?|m'?");
    std::vector<std::string> places;
    for (auto it = std::sregex_iterator(symbol.begin(), symbol.end(), element); it != std::sregex_iterator(); ++it)
        places.push_back(it->str());
    std::sort(places.begin(), places.end());
    return places;
}

// Go! on every group of the database by its number, its BNS label and its OG label (spglib's
// numbers): the same group each time, its magnetic point group as spglib's operators give it and,
// in the standard setting, the identity as the transformation to the standard.
TEST(SpintabWindow, GoTakesNumbersAndLabelsAndFillsThePointGroupOfEveryGroup)
{
    bremtok_test::Work_Dir dir("spintab_window_labels");
    Window w;
    std::map<int, std::string> point_groups;
    for (const auto& row : spintab_test::Fixture_Rows(std::string(BREMTOK_FIXTURES) + "/magnetic_point_groups.txt"))
        point_groups[std::stoi(row.at(0))] = row.at(1);
    const auto rows = spintab_test::Fixture_Rows(std::string(BREMTOK_FIXTURES) + "/magnetic_groups.txt");
    ASSERT_EQ(rows.size(), 1651u);
    ASSERT_EQ(point_groups.size(), 1651u);
    int orthorhombic_permuted = 0;
    for (const auto& row : rows) {
        const int uni = std::stoi(row.at(0));
        for (const std::string& typed : {row.at(0), row.at(2), row.at(3)}) {
            SCOPED_TRACE(typed);
            w.Type(res::Group_Field, typed);
            ASSERT_TRUE(w.Press(res::Go_Button));
            ASSERT_EQ(w.s.current.Shubnikov_Number, uni) << w.Last_Box();
        }
        const std::string shown = w.Field(res::Point_Group_Field);
        if (shown != point_groups.at(uni) && uni >= 99 && uni <= 660 && Places(shown) == Places(point_groups.at(uni)))
            ++orthorhombic_permuted;
        else
            EXPECT_EQ(shown, point_groups.at(uni)) << uni << " " << w.Field(res::BNS_Field);
        EXPECT_EQ(w.Field(res::Standard_Field), "a,b,c;0,0,0") << uni;
    }
    // Nine orthorhombic groups of spglib's table stand with two axes exchanged against their BNS
    // symbol (P2'2'2 as P2'22', Pc'c2' as Pcc'2', ...): the same elements, in other places.
    EXPECT_EQ(orthorhombic_permuted, 9);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // In another setting the field gives the way back to the standard one.
    w.Type(res::Group_Field, "62.448");
    w.Type(res::Setting_Field, "b,c,a;1/2,0,0");
    ASSERT_TRUE(w.Press(res::Go_Button));
    std::string why;
    const std::optional<Setting> there = Read_Setting("b,c,a;1/2,0,0", why), back = Read_Setting(w.Field(res::Standard_Field), why);
    ASSERT_TRUE(there && back) << w.Field(res::Standard_Field) << why;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float product = 0;
            for (int k = 0; k < 3; ++k) product += there->matrix[i][k] * back->matrix[k][j];
            EXPECT_NEAR(product, i == j ? 1.0f : 0.0f, 1e-6) << w.Field(res::Standard_Field);
        }
    EXPECT_EQ(w.Field(res::Point_Group_Field), "m'mm'");
}

// Each push button of the form acts: on a fresh window where Go! showed group 1 and the fields
// hold group 62.448, a cell and an atom.
TEST(SpintabWindow, EveryButtonOfTheFormActs)
{
    bremtok_test::Work_Dir dir("spintab_window_walk");
    std::optional<Window> w;
    const auto prepare = [&] {
        w.reset();
        w.emplace();
        w->Type(res::Group_Field, "1");
        EXPECT_TRUE(w->Press(res::Go_Button));
        w->Type(res::Group_Field, "62.448");
        w->Type(res::Axes_Field, "5.1 6.2 7.3");
        w->Type(res::Angles_Field, "90 90 90");
        w->Type(res::Atom_Field, "0.1 0.2 0.3 1 0 0");
    };
    const auto press = [&](int button) {
        kit::Message ok;
        ok.win = res::Dialog_Selection;
        ok.value1 = kit::Common_OK;
        return !w->Press(button, button == res::List_Button ? &ok : nullptr);
    };
    const auto walked = form_walk::Walk_Buttons(res::Dialog_Main, prepare, press);
    EXPECT_EQ(walked.size(), 9u);
    EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
    // Each button's answer in the form, its dialog or file, or the end.
    {
        using namespace bremtok_test;
        const Expected_Outcome rows[] = {View_Changed(res::Go_Button),          View_Changed(res::Operators_Button),
                               View_Changed(res::Full_Info_Button),   View_Changed(res::Orbit_Button),
                               View_Changed(res::Metrics_Button),     Dialog(res::List_Button, res::Dialog_Selection),
                               View_Changed(res::Family_BNS_Button),  View_Changed(res::Family_OG_Button),
                               Ends(res::Exit_Button)};
        Expect_Outcomes("Spintab", "a group, a cell and an atom typed", walked, rows);
    }
}

}  // namespace
