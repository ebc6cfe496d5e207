// The excluded-region dialogs on the headless back end: the insert dialog (bounds in either
// order, its refusals, a full profile beside another), and the administration tree (labels,
// the items told apart, deletions confirmed or not).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation_session.h"
#include "plotter/tools/excluded_regions.h"
#include "resources/pendrake/editing_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Both profiles start without regions, and both can take them: unlike the efficiency correction,
// the insert dialog does not pass over a PRF profile. The dialogs have to be registered before a
// test opens one.
struct Regions_Session : Calculation_Session {
    Regions_Session()
    {
        kit::Register_Dialogs(res::Editing_Dialogs);
        Load_Kind("a.dat", "DATA", {1, 2, 3}, {1, 2, 3});
        Load_Kind("b.prf", "PRF", {1, 2, 3}, {1, 2, 3});
    }
};

// Flattens the regions in use into min, max pairs, so 1 to 1.5 and 3 to 3.5 give {1, 1.5, 3, 3.5}.
// Profiles count from 1 but region slots from 0, and slots at or beyond Num_Excl are not looked
// at.
std::vector<float> Regions(int profile)
{
    std::vector<float> out;
    for (int k = 0; k < Info_Of(profile).Num_Excl; ++k) out.push_back(Info_Of(profile).Excl_Min[k]), out.push_back(Info_Of(profile).Excl_Max[k]);
    return out;
}

TEST(Pendrake_Excluded_Regions, InsertDialogTakesBoundsInEitherOrderAndRefuses)
{
    struct Case {
        float x1, x2;
        const char* from;  // typed over the proposal when given
        const char* to;
        std::vector<int> ticked;
        int button;
        int status;
        const char* message;
        std::vector<float> a, b;
    };
    // Swapped bounds are put in order only when the dialog is opened, as 15 and 12.5 are proposed
    // as 12.5 and 15. Bounds typed afterwards are not: 4 to 3 is refused, and so is 3 to 3, which
    // has no width. Button 1 accepts and button 2 cancels.
    const Case cases[] = {
        {15.0f, 12.5f, nullptr, nullptr, {1, 2}, 1, 0, "", {12.5f, 15}, {12.5f, 15}},
        {12.5f, 15.0f, nullptr, nullptr, {2}, 1, 0, "", {}, {12.5f, 15}},
        {0, 0, "3.0", "3.0", {1}, 1, -1, "ERROR: minimal X value >= maximal X value", {}, {}},
        {0, 0, "4.0", "3.0", {1}, 1, -1, "ERROR: minimal X value >= maximal X value", {}, {}},
        {1, 2, nullptr, nullptr, {}, 1, -1, "ERROR: No profile selected to add excluded region", {}, {}},
        {1, 2, nullptr, nullptr, {1}, 2, -1, "Cancelled", {}, {}},
    };
    for (const Case& c : cases) {
        // An accepted region stays with its profile, so each case gets a session of its own.
        Regions_Session s;
        pd::Open_Add_Excluded_Region(c.x1, c.x2);
        float from = 0, to = 0;
        kit::WDialogGetReal(res::Add_Excluded_From, from);
        kit::WDialogGetReal(res::Add_Excluded_To, to);
        EXPECT_EQ(from, std::min(c.x1, c.x2));
        EXPECT_EQ(to, std::max(c.x1, c.x2));
        if (c.from) kit::script::Type(res::Dialog_Add_Excluded, res::Add_Excluded_From, c.from);
        if (c.to) kit::script::Type(res::Dialog_Add_Excluded, res::Add_Excluded_To, c.to);
        for (int row : c.ticked) kit::script::Click_Cell(res::Dialog_Add_Excluded, res::Add_Excluded_Grid, 3, row);
        Press(res::Dialog_Add_Excluded, c.button);
        // 7 is neither 0 nor -1, so a status that was never set shows.
        int status = 7;
        std::string message(500, ' ');
        pd::Serve_Add_Excluded_Region(status, message);
        EXPECT_EQ(status, c.status) << c.message;
        EXPECT_EQ(text::Trimmed(message), c.message);
        EXPECT_EQ(Regions(1), c.a) << c.message;
        EXPECT_EQ(Regions(2), c.b) << c.message;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Add_Excluded));
    }
}

TEST(Pendrake_Excluded_Regions, FullProfileGetsItsBoxAndTheOtherTheRegion)
{
    Regions_Session s;
    Load_Kind("c.dat", "DATA", {1, 2}, {1, 2});
    // Profile 3 is filled up to the limit. Its row is ticked first, yet the box about it neither
    // stops the other profile from getting the region nor turns the status into a failure.
    for (int k = 0; k < pd::Max_Excluded_Regions; ++k) Info_Of(3).Excl_Min[k] = 0, Info_Of(3).Excl_Max[k] = 1;
    Info_Of(3).Num_Excl = pd::Max_Excluded_Regions;
    pd::Open_Add_Excluded_Region(5, 6);
    kit::script::Click_Cell(res::Dialog_Add_Excluded, res::Add_Excluded_Grid, 3, 3);
    kit::script::Click_Cell(res::Dialog_Add_Excluded, res::Add_Excluded_Grid, 3, 1);
    Press(res::Dialog_Add_Excluded, 1);
    int status = 7;
    std::string message(500, ' ');
    pd::Serve_Add_Excluded_Region(status, message);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Profile No     3 has too many Excluded Regions"});
    EXPECT_EQ(Regions(1), (std::vector<float>{5, 6}));
    EXPECT_EQ(Info_Of(3).Num_Excl, pd::Max_Excluded_Regions);
    // The region 5 to 6 written over this slot would have left 6 here.
    EXPECT_EQ(Info_Of(3).Excl_Max[99], 1.0f);
}

// The regions and the third profile, which has an empty name, are set before the tree is opened,
// since it is built from them. That gives 8 items: a.dat with three regions, then the other two
// profiles with a placeholder each.
struct Admin_Session : Regions_Session {
    Admin_Session()
    {
        Info_Of(1).Num_Excl = 3;
        const float lo[] = {1, 2, 3}, hi[] = {1.5f, 2.5f, 3.5f};
        for (int k = 0; k < 3; ++k) Info_Of(1).Excl_Min[k] = lo[k], Info_Of(1).Excl_Max[k] = hi[k];
        Load_Kind("", "DATA", {1, 2}, {1, 2});
        pd::Open_Admin_Excluded_Regions();
    }
    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        for (int item = 1; pd::Excluded_Tree_Item_Of(item).profile != 0; ++item)
            out.push_back(kit::Tree_Label(res::Admin_Excluded_Tree, item));
        return out;
    }
    // One served session of the dialog: the item chosen, Delete pressed and answered, Return.
    void Delete(int item, int answer = -1)
    {
        // Serving ends with the dialog unloaded, so a later call opens it again; the tree is then
        // rebuilt and item numbers follow the regions that are left.
        if (!kit::Dialog_Is_Loaded(res::Dialog_Admin_Excluded)) pd::Open_Admin_Excluded_Regions();
        kit::script::Choose_Tree_Item(res::Dialog_Admin_Excluded, res::Admin_Excluded_Tree, item);
        // A negative answer queues none, for an item that asks no question.
        if (answer >= 0) kit::script::Answer(answer);
        Press(res::Dialog_Admin_Excluded, res::Admin_Delete);
        Press(res::Dialog_Admin_Excluded, 1);
        pd::Serve_Admin_Excluded_Regions();
    }
};

TEST(Pendrake_Excluded_Regions, AdminTreeTellsItemsApart)
{
    Admin_Session s;
    EXPECT_EQ(s.Labels(), (std::vector<std::string>{"a.dat", "( 1)      1.0000 /      1.5000", "( 2)      2.0000 /      2.5000",
                                                     "( 3)      3.0000 /      3.5000", "b.prf", "No excluded regions", "",
                                                     "No excluded regions"}));
    // Pairs of profile and region: region 0 is the profile's own item, -1 its placeholder, and {0,
    // 0} an item past the end.
    const std::pair<int, int> at[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, -1}, {3, 0}, {3, -1}, {0, 0}};
    for (int item = 1; item <= 9; ++item) {
        EXPECT_EQ(pd::Excluded_Tree_Item_Of(item).profile, at[item - 1].first) << item;
        EXPECT_EQ(pd::Excluded_Tree_Item_Of(item).region, at[item - 1].second) << item;
    }
}

TEST(Pendrake_Excluded_Regions, AdminDeletesWhatIsConfirmed)
{
    Admin_Session s;
    s.Delete(6);  // a placeholder: no question
    s.Delete(3, kit::Common_Cancel);
    EXPECT_EQ(Info_Of(1).Num_Excl, 3);
    // Item 3 is the second region because item 1 is the profile itself. The third region moves
    // down into the freed slot.
    s.Delete(3, kit::Common_OK);  // region 2 of 3
    EXPECT_EQ(Regions(1), (std::vector<float>{1, 1.5f, 3, 3.5f}));
    // Two boxes from three calls: the placeholder raised none. ASSERT is needed because the next
    // check indexes the second box.
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(kit::script::Boxes()[1], (kit::script::Box_Shown{kit::Box_OK_Cancel, kit::Icon_Question, 2,
                                                               "Do you want to delete the excluded region\rNo   2 of profile: a.dat ?",
                                                               "Confirmation...."}));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Admin_Excluded));

    s.Delete(1, kit::Common_OK);  // the profile's item: all its regions
    pd::Open_Admin_Excluded_Regions();
    kit::script::Answer(kit::Common_Cancel);
    Press(res::Dialog_Admin_Excluded, res::Admin_Delete_All);
    pd::Serve_Admin_Excluded_Regions();
    EXPECT_EQ(kit::script::Box_Texts()[2], "Do you want to delete ALL excluded regions\rof profile: a.dat ?");
    EXPECT_EQ(kit::script::Box_Texts()[3], "Do you want to delete ALL excluded regions\rof ALL profiles?");
    EXPECT_EQ(Info_Of(1).Num_Excl, 0);
    // Deleting clears the slots as well as the count; this one held 3.5 after the third region had
    // moved into it.
    EXPECT_EQ(Info_Of(1).Excl_Max[1], 0.0f);
}

TEST(Pendrake_Excluded_Regions, AdminInsertsAndDeletesAll)
{
    Admin_Session s;
    Press(res::Dialog_Admin_Excluded, res::Admin_Insert);
    pd::Serve_Admin_Excluded_Regions();  // the insert dialog then finds nothing queued: cancelled
    EXPECT_EQ(Info_Of(1).Num_Excl, 3);
    pd::Open_Admin_Excluded_Regions();
    Press(res::Dialog_Admin_Excluded, res::Admin_Delete_All);
    // The answer may be queued after the press, as the button is acted on only when the dialog is
    // served.
    kit::script::Answer(kit::Common_OK);
    pd::Serve_Admin_Excluded_Regions();
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Info_Of(p).Num_Excl, 0);
    EXPECT_EQ(Info_Of(1).Excl_Min[2], 0.0f);
}

}  // namespace
