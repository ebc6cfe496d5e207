// The profile editing dialogs on the headless back end: offset, scalings, shift and
// normalisation against single-precision numpy (X, Y, Variance, region bounds), the stable
// delete, the sort with what the plot keeps per profile following, the hand-over to the mouse,
// and the refusals that leave the store as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calculation_session.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/profile_editing.h"
#include "resources/pendrake/editing_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
using Which = pd::Selection_Dialog;

// Profiles are numbered from 1: two DATA profiles come first, and a RAW one joins them unless the
// caller asks for 2. The last two lists of b.dat differ by a factor of ten, so a dialog that
// confused the arrays they fill would show up in the comparison.
struct Editing_Session : Calculation_Session {
    explicit Editing_Session(int profiles = 3)
    {
        kit::Register_Dialogs(res::Editing_Dialogs);
        pd::Main_Plot().mode = "multi";
        Load_Kind("a.dat", "DATA", {10, 12, 14, 16, 20}, {100, 250, 400, 150, 50}, {100, 250, 400, 150, 50});
        Load_Kind("b.dat", "DATA", {10, 15, 20}, {30, 60, 90}, {3, 6, 9});
        if (profiles > 2) Load_Kind("c.dat", "RAW", {1, 2}, {5, 6}, {5, 6});
        // The mean of the first two monitors is (1000 + 3000) / 2 = 2000, which is the target the
        // normalisation test expects to see proposed when it loads two profiles.
        Profile(1).Monitor = 1000, Profile(2).Monitor = 3000;
        if (profiles > 2) Profile(3).Monitor = 2000;
        // The range 11 to 13 covers the point at X = 12 of the first profile, and 1.2 to 1.8 lies
        // between the two points of the third. Both let a test see what a change of X does to the
        // region bounds; the second profile has no range.
        Info_Of(1).Num_Excl = 1, Info_Of(1).Excl_Min[0] = 11, Info_Of(1).Excl_Max[0] = 13;
        if (profiles > 2) Info_Of(3).Num_Excl = 1, Info_Of(3).Excl_Min[0] = 1.2f, Info_Of(3).Excl_Max[0] = 1.8f;
    }
};

// Everything a dialog may change, folded into one number.
std::size_t Store_Hash()
{
    std::size_t h = 0;
    // Multiplying before the xor makes the result depend on the order of the values, so two
    // swapped points give a different number as well as a changed one.
    auto mix = [&](float v) { h = h * 1000003u ^ std::hash<float>{}(v); };
    for (int k = 1; k <= pd::Loaded().nperfiles; ++k) {
        const auto& p = Profile(k);
        for (const auto* a : {&p.X, &p.Y, &p.Sigma})
            for (float v : *a) mix(v);
        for (float v : {p.X_Min, p.X_Max, p.Y_Min, p.Y_Max}) mix(v);
        // Just the ranges in use are mixed in, since entries past Num_Excl carry no meaning.
        // Monitor is not part of the hash, so a test may change it between two calls and still
        // compare the results.
        for (int r = 0; r < Info_Of(k).Num_Excl; ++r) mix(Info_Of(k).Excl_Min[r]), mix(Info_Of(k).Excl_Max[r]);
    }
    return h;
}

// Compares profiles 1 to the given count with the rows whose first word starts with the case name,
// then checks the stored bounds against the arrays themselves. The arrays must not be empty,
// because the bounds are read through min_element and max_element. A failed ASSERT leaves this
// helper alone; the calling test goes on.
void Expect_As_Fixture(const std::string& which, int profiles)
{
    std::map<std::string, std::vector<double>> want;
    for (const Row& r : Fixture_Rows("editing_dialogs.txt")) want[r.word] = r.v;
    for (int k = 1; k <= profiles; ++k) {
        const auto& p = Profile(k);
        std::vector<float> excl;
        // The ranges are flattened to min, max, min, max, so that they can be compared like the
        // other arrays: the first profile's 11 to 13 gives two values.
        for (int r = 0; r < Info_Of(k).Num_Excl; ++r) excl.push_back(Info_Of(k).Excl_Min[r]), excl.push_back(Info_Of(k).Excl_Max[r]);
        const std::pair<const char*, std::vector<float>> got[] = {{"x", p.X}, {"y", p.Y}, {"v", p.Sigma}, {"excl", excl}};
        for (const auto& [field, values] : got) {
            // For the offset case, the X array of the first profile is looked up as offset.1.x.
            const std::string key = which + "." + std::to_string(k) + "." + field;
            // The key is checked before want[key] is used, because operator[] would quietly insert
            // an empty vector for a missing one. The size check after it keeps the index within
            // both vectors.
            ASSERT_EQ(want.count(key), 1u) << key;
            ASSERT_EQ(values.size(), want[key].size()) << key;
            // The fixture values are read as double and narrowed to float here, so that both sides
            // carry the same precision before the comparison.
            for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], static_cast<float>(want[key][i])) << key << i;
        }
        EXPECT_FLOAT_EQ(p.X_Min, *std::min_element(p.X.begin(), p.X.end())) << which;
        EXPECT_FLOAT_EQ(p.X_Max, *std::max_element(p.X.begin(), p.X.end())) << which;
        EXPECT_FLOAT_EQ(p.Y_Min, *std::min_element(p.Y.begin(), p.Y.end())) << which;
        EXPECT_FLOAT_EQ(p.Y_Max, *std::max_element(p.Y.begin(), p.Y.end())) << which;
    }
}

struct Typed {
    int field;
    const char* text;
};

// The value fields open only once the box's change is served, so the values are put as the
// program would.
void Put_Values(const std::vector<Typed>& typed)
{
    for (const Typed& t : typed) kit::WDialogPutReal(t.field, std::stod(t.text));
}

// A selection dialog served: the manual box cleared unless manual, values typed, rows ticked.
void Run_Selection(Which which, int dialog, int grid, int manual_box, bool manual, const std::vector<Typed>& typed,
                   const std::vector<int>& rows, int& status, std::string& message, bool& manual_out,
                   std::vector<int>& selection)
{
    pd::Open_Selection_Dialog(which);
    // The manual box is ticked when the dialog opens, so one click clears it. With the box left
    // ticked, the serving call hands the selection over without changing the profiles.
    if (!manual) kit::script::Click(dialog, manual_box);
    Put_Values(typed);
    // Column 3 of the grid holds the tick of a row, and the row number is the profile number.
    for (int r : rows) kit::script::Click_Cell(dialog, grid, 3, r);
    // The button is pressed before the serving call, which then finds the press and acts on it
    // with the values and ticks already in place.
    Press(dialog, 1);
    pd::Serve_Selection_Dialog(which, manual_out, selection, status, message);
}

// Runs the three selection dialogs, the shift and the normalisation, each on freshly loaded
// profiles so that no case builds on another's result. Status, manual flag and message start from
// values the dialogs are not expected to return, so an output left unwritten is noticed.
TEST(Pendrake_Profile_Editing, DialogsMatchNumpy)
{
    struct Case {
        const char* name;
        Which which;
        int dialog, grid, manual_box;
        std::vector<Typed> typed;
    };
    // The scalings work from three values: one that stays put, one that is present and what it
    // should become. For X the factor is (22 - 10) / (20 - 10) = 1.2, for Y it is (30 - 10) / (20
    // - 10) = 2.
    const Case cases[] = {
        {"offset", Which::Offset_Align, res::Dialog_Offset_Align, res::Offset_Grid, res::Offset_Manual,
         {{res::Offset_X, "0.5"}, {res::Offset_Y, "-3"}}},
        {"scalex", Which::Scaling_X, res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
         {{res::Scaling_X_Reference, "10"}, {res::Scaling_X_Present, "20"}, {res::Scaling_X_New, "22"}}},
        {"scaley", Which::Scaling_Y, res::Dialog_Scaling_Y, res::Scaling_Y_Grid, res::Scaling_Y_Manual,
         {{res::Scaling_Y_Reference, "10"}, {res::Scaling_Y_Present, "20"}, {res::Scaling_Y_New, "30"}}},
    };
    for (const Case& c : cases) {
        Editing_Session s;
        // The third profile is not ticked in any of these cases. Its Y values are hashed before
        // the dialog runs and again after it, to show that an unticked row is left alone.
        const std::size_t untouched = [] {
            std::size_t h = 0;
            for (float v : Profile(3).Y) h = h * 31 + std::hash<float>{}(v);
            return h;
        }();
        int status = 7;
        bool manual = true;
        std::vector<int> selection;
        std::string message(500, ' ');
        Run_Selection(c.which, c.dialog, c.grid, c.manual_box, false, c.typed, {1, 2}, status, message, manual, selection);
        EXPECT_EQ(status, 0) << c.name << text::Trimmed(message);
        EXPECT_FALSE(manual);
        // The selection has one entry per loaded profile, 1 for a ticked row and 0 otherwise, so
        // ticking rows 1 and 2 of three gives 1, 1, 0.
        EXPECT_EQ(selection, (std::vector<int>{1, 1, 0}));
        // The fixture is compared for the two ticked profiles; the hash below covers the third.
        Expect_As_Fixture(c.name, 2);
        std::size_t h = 0;
        for (float v : Profile(3).Y) h = h * 31 + std::hash<float>{}(v);
        EXPECT_EQ(h, untouched);
    }
    {
        Editing_Session s;
        // Two shifts are applied in a row to the same store and the fixture is compared once after
        // both, so it also settles how a second shift treats the first.
        for (auto [x, y] : {std::pair{"0.2", "10"}, std::pair{"0.5", "25"}}) {
            Press(res::Dialog_Shift_Profiles, 1);
            int status = 7;
            std::string message(500, ' ');
            ASSERT_TRUE(pd::Open_Shift_Profiles(status, message));
            kit::script::Type(res::Dialog_Shift_Profiles, res::Shift_New_X, x);
            kit::script::Type(res::Dialog_Shift_Profiles, res::Shift_New_Y, y);
            pd::Take_Shift_Profiles(status, message);
            EXPECT_EQ(status, 0);
        }
        Expect_As_Fixture("shift", 3);
        // The plot keeps the shift typed last, 0.5, and not the sum 0.2 + 0.5 = 0.7.
        EXPECT_FLOAT_EQ(pd::Main_Plot().Last_Shift_X, 0.5f);
        // The next dialog starts from the last values.
        Press(res::Dialog_Shift_Profiles, 2);
        int status = 7;
        std::string message(500, ' ');
        ASSERT_TRUE(pd::Open_Shift_Profiles(status, message));
        float last = 0;
        kit::WDialogGetReal(res::Shift_Last_Y, last);
        EXPECT_EQ(last, 25.0f);
        // Button 2 was pressed before the dialog opened, so this call ends it as cancelled.
        pd::Take_Shift_Profiles(status, message);
        EXPECT_EQ(text::Trimmed(message), "Cancelled");
        pd::Clear_All_Profiles();
        // The remembered shift belongs to the loaded profiles: clearing them all sets it back to
        // 0, so a new set does not start from an old value.
        EXPECT_EQ(pd::Main_Plot().Last_Shift_X, 0.0f);
    }
    {
        // Just the two DATA profiles are loaded here, which makes the proposed target the mean of
        // 1000 and 3000.
        Editing_Session s(2);
        Press(res::Dialog_Normalize_Monitor, 1);
        int status = 7;
        std::string message(500, ' ');
        ASSERT_TRUE(pd::Open_Normalize_Monitor(true, status, message));
        float proposed = 0;
        kit::WDialogGetReal(res::Normalize_Target, proposed);
        EXPECT_EQ(proposed, 2000.0f);
        kit::script::Type(res::Dialog_Normalize_Monitor, res::Normalize_Target, "0.5");  // below 1: the average
        pd::Take_Normalize_Monitor(status, message);
        EXPECT_EQ(status, 0);
        Expect_As_Fixture("normalise", 2);
        // Normalising changes the data but not the stored monitor, which keeps the measured 1000.
        EXPECT_EQ(Profile(1).Monitor, 1000.0f);
    }
}

// Each refused or cancelled dialog must return -1 with its exact message and leave the hash
// unchanged. The cases differ in the typed values, the ticked rows and the button, where 1 accepts
// and 2 cancels.
TEST(Pendrake_Profile_Editing, RefusalsLeaveTheStore)
{
    struct Case {
        Which which;
        int dialog, grid, manual_box;
        std::vector<Typed> typed;
        std::vector<int> rows;
        int button;
        const char* message;
    };
    // With reference 10 and present 20, a new value of 5 gives the factor (5 - 10) / (20 - 10) =
    // -0.5, which would reverse X, and a new value of 10 gives 0, which would collapse it. A
    // present value equal to the reference would mean dividing by zero.
    const Case cases[] = {
        {Which::Scaling_X, res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
         {{res::Scaling_X_Reference, "10"}, {res::Scaling_X_Present, "10"}, {res::Scaling_X_New, "22"}}, {1}, 1,
         "ERROR: the present X value equals the reference: no factor. Operation cancelled"},
        {Which::Scaling_Y, res::Dialog_Scaling_Y, res::Scaling_Y_Grid, res::Scaling_Y_Manual,
         {{res::Scaling_Y_Reference, "5"}, {res::Scaling_Y_Present, "5"}, {res::Scaling_Y_New, "2"}}, {1}, 1,
         "ERROR: the present Y value equals the reference: no factor. Operation cancelled"},
        {Which::Scaling_X, res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
         {{res::Scaling_X_Reference, "10"}, {res::Scaling_X_Present, "20"}, {res::Scaling_X_New, "5"}}, {1}, 1,
         "ERROR: an X factor of 0 or below would collapse or reverse X. Operation cancelled"},
        {Which::Scaling_X, res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
         {{res::Scaling_X_Reference, "10"}, {res::Scaling_X_Present, "20"}, {res::Scaling_X_New, "10"}}, {1}, 1,
         "ERROR: an X factor of 0 or below would collapse or reverse X. Operation cancelled"},
        {Which::Offset_Align, res::Dialog_Offset_Align, res::Offset_Grid, res::Offset_Manual, {{res::Offset_X, "1"}}, {}, 1,
         "No files have been selected for offset/align. Operation cancelled"},
        {Which::Scaling_Y, res::Dialog_Scaling_Y, res::Scaling_Y_Grid, res::Scaling_Y_Manual, {}, {}, 1,
         "No files have been selected for scaling Y. Operation cancelled"},
        {Which::Offset_Align, res::Dialog_Offset_Align, res::Offset_Grid, res::Offset_Manual, {{res::Offset_X, "1"}}, {1}, 2,
         "Cancelled"},
    };
    for (const Case& c : cases) {
        Editing_Session s;
        const std::size_t before = Store_Hash();
        pd::Open_Selection_Dialog(c.which);
        // Clearing the manual box makes the dialog use the typed values. With it ticked, accepting
        // would hand over to the mouse, and the checks on the factor would not be reached.
        kit::script::Click(c.dialog, c.manual_box);
        Put_Values(c.typed);
        for (int r : c.rows) kit::script::Click_Cell(c.dialog, c.grid, 3, r);
        Press(c.dialog, c.button);
        int status = 7;
        bool manual = true;
        std::vector<int> selection;
        std::string message(500, ' ');
        pd::Serve_Selection_Dialog(c.which, manual, selection, status, message);
        EXPECT_EQ(status, -1) << c.message;
        EXPECT_EQ(text::Trimmed(message), c.message);
        EXPECT_EQ(Store_Hash(), before) << c.message;
    }
    // Shift and normalisation refuse before their dialogs.
    Editing_Session s(2);
    const std::size_t before = Store_Hash();
    int status = 7;
    std::string message(500, ' ');
    pd::Main_Plot().PRF_loaded = true;
    pd::Shift_Profiles_Dialog(status, message);
    EXPECT_EQ(text::Trimmed(message), "Profile PRF in memory. Operation not permitted");
    pd::Normalize_Monitor_Dialog(true, status, message);
    EXPECT_EQ(text::Trimmed(message), "Profile PRF in memory. Operation not permitted");
    // The flag is put back first, since the PRF refusal would otherwise hide the ones tested next.
    pd::Main_Plot().PRF_loaded = false;
    pd::Normalize_Monitor_Dialog(false, status, message);
    EXPECT_EQ(text::Trimmed(message), "Normalization impossible: non-uniform profiles");
    // A monitor of 0.5 does not count as valid. The hash does not include Monitor, so this change
    // leaves the final comparison with the earlier hash meaningful.
    Profile(2).Monitor = 0.5f;
    pd::Normalize_Monitor_Dialog(true, status, message);
    EXPECT_EQ(text::Trimmed(message), "Normalization impossible: some profile has no valid monitor");
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Normalize_Monitor));
    EXPECT_EQ(Store_Hash(), before);
}

TEST(Pendrake_Profile_Editing, ManualHandsOverAndPrfRowsStayOut)
{
    Editing_Session s;
    // This becomes profile 4, the row that must stay out of the selection.
    Load_Kind("d.prf", "PRF", {1, 2}, {1, 2});
    const std::size_t before = Store_Hash();
    pd::Open_Selection_Dialog(Which::Scaling_Y);
    // The tick cell of the PRF row is read-only, and Select All further down passes over it too,
    // which is why the last selection entry is 0.
    EXPECT_EQ(kit::WInfoGridCell(res::Scaling_Y_Grid, 3, 4), kit::Field_Read_Only);
    EXPECT_EQ(kit::Field_State(res::Scaling_Y_New), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Scaling_Y, res::Scaling_Y_Manual);  // cleared: the values open
    kit::script::Click(res::Dialog_Scaling_Y, res::Scaling_Y_Manual);  // ticked again
    Press(res::Dialog_Scaling_Y, res::Editing_Select_All);
    Press(res::Dialog_Scaling_Y, 1);
    int status = 7;
    bool manual = false;
    std::vector<int> selection;
    std::string message(500, ' ');
    pd::Serve_Selection_Dialog(Which::Scaling_Y, manual, selection, status, message);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(manual);
    EXPECT_EQ(selection, (std::vector<int>{1, 1, 1, 0}));
    // Status 0 with the manual flag set means the rows were accepted, not that data were changed:
    // the values are still to come from the mouse.
    EXPECT_EQ(Store_Hash(), before);
    // The value fields follow the box while the dialog is open.
    pd::Open_Selection_Dialog(Which::Offset_Align);
    kit::script::Click(res::Dialog_Offset_Align, res::Offset_Manual);
    Press(res::Dialog_Offset_Align, 99);  // a button of no meaning keeps the dialog up after the change
    pd::Serve_Selection_Dialog(Which::Offset_Align, manual, selection, status, message);
    EXPECT_FALSE(manual);
}

TEST(Pendrake_Profile_Editing, DeleteIsStableAndConfirmed)
{
    Calculation_Session s;
    kit::Register_Dialogs(res::Editing_Dialogs);
    pd::Main_Plot().mode = "multi";
    for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) Load_Kind(name, "DATA", {1, 2}, {1, 2});
    // Each profile gets its own number as the lower bound of a region, a tag that shows whether
    // the region information moves along with the profile.
    for (int k = 1; k <= 5; ++k) Info_Of(k).Num_Excl = 1, Info_Of(k).Excl_Min[0] = static_cast<float>(k);
    pd::Main_Plot().ProfileShown[2] = false;  // p3 hidden
    ASSERT_TRUE(pd::Open_Delete_Profiles());
    kit::script::Click_Cell(res::Dialog_Delete_Profiles, res::Delete_Grid, 2, 2);
    kit::script::Click_Cell(res::Dialog_Delete_Profiles, res::Delete_Grid, 2, 4);
    // The answer has to be set before the press, because the press on button 1 brings up the
    // question.
    kit::script::Answer(kit::Common_No);
    Press(res::Dialog_Delete_Profiles, 1);  // No: back to the dialog
    kit::script::Answer(kit::Common_Yes);
    Press(res::Dialog_Delete_Profiles, 1);
    EXPECT_TRUE(pd::Serve_Delete_Profiles());
    ASSERT_EQ(pd::Loaded().nperfiles, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(text::Trimmed(Info_Of(k).File_Name.str()), std::string("p") + "135"[k - 1]);
        // Profiles 1, 3 and 5 remain in their old order, so place k holds the tag 2k - 1: place 2
        // holds p3 with tag 3.
        EXPECT_EQ(Info_Of(k).Excl_Min[0], static_cast<float>(2 * k - 1));
    }
    // ProfileShown counts from 0. The hidden p3 moves from place 3 to place 2, so its flag moves
    // from index 2 to index 1, and index 2 now belongs to the visible p5.
    EXPECT_EQ(pd::Main_Plot().ProfileShown[1], false);
    EXPECT_EQ(pd::Main_Plot().ProfileShown[2], true);
    // The places freed at the end are emptied, so no copy of a moved profile stays behind.
    EXPECT_TRUE(Profile(4).X.empty());
    const kit::script::Box_Shown asked{kit::Box_Yes_No, kit::Icon_Exclamation, 2,
                                       "The following profiles will be delete:\r\rp2\rp4\r\rAre you sure?", "Warning"};
    // Both presses asked the same question: refusing it the first time kept the ticks on p2 and
    // p4.
    EXPECT_EQ(kit::script::Boxes(), (std::vector<kit::script::Box_Shown>{asked, asked}));
    // Every row ticked: the plot is emptied.
    ASSERT_TRUE(pd::Open_Delete_Profiles());
    Press(res::Dialog_Delete_Profiles, res::Delete_Select_All);
    kit::script::Answer(kit::Common_Yes);
    Press(res::Dialog_Delete_Profiles, 1);
    EXPECT_TRUE(pd::Serve_Delete_Profiles());
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    EXPECT_EQ(pd::Main_Plot().mode, "none");
    EXPECT_FALSE(pd::Open_Delete_Profiles());
}

TEST(Pendrake_Profile_Editing, SortMovesWhatThePlotKeeps)
{
    Calculation_Session s;
    kit::Register_Dialogs(res::Editing_Dialogs);
    pd::Main_Plot().mode = "multi";
    for (const char* name : {"p1", "p2", "p3"}) Load_Kind(name, "DATA", {1, 2}, {1, 2});
    Info_Of(3).File_Kind = "PRF";
    // The temperatures 300, 10 and 100 give a descending order of p1, p3, p2, which differs from
    // both the loading order and the custom one.
    Profile(1).T_Sample = 300, Profile(2).T_Sample = 10, Profile(3).T_Sample = 100;
    pd::Loaded().ProfilePRFactive = 3;
    pd::Main_Plot().ProfileShown[0] = false;
    pd::Open_Sort_Profiles();
    // Each pair is a row and the place it should take: p1 goes third, p2 first and p3 second,
    // which reads as 231.
    const std::pair<int, const char*> custom[] = {{1, "3"}, {2, "1"}, {3, "2"}};
    for (auto [row, v] : custom) kit::WGridPutCellReal(res::Sort_Grid, 4, row, std::stof(v));
    kit::script::Click(res::Dialog_Sort_Profiles, res::Sort_By_Custom);
    Press(res::Dialog_Sort_Profiles, res::Sort_Apply);
    Press(res::Dialog_Sort_Profiles, 1);
    pd::Serve_Sort_Profiles();
    const auto Order = [] {
        std::string o;
        for (int k = 1; k <= 3; ++k) o += Info_Of(k).File_Name.str()[1];
        return o;
    };
    EXPECT_EQ(Order(), "231");
    // The active PRF number follows its profile p3 from place 3 to place 2; the hidden flag of p1
    // likewise ends at index 2.
    EXPECT_EQ(pd::Loaded().ProfilePRFactive, 2);
    EXPECT_EQ(pd::Main_Plot().ProfileShown, ([] {
                  std::vector<bool> v(pd::Max_Profiles, true);
                  v[2] = false;
                  return v;
              }()));
    // By temperature, descending; the grid's custom column is renumbered after each Apply.
    pd::Open_Sort_Profiles();
    kit::script::Click(res::Dialog_Sort_Profiles, res::Sort_Descending);
    Press(res::Dialog_Sort_Profiles, res::Sort_Apply);
    Press(res::Dialog_Sort_Profiles, 1);
    pd::Serve_Sort_Profiles();
    EXPECT_EQ(Order(), "132");
    EXPECT_EQ(pd::Loaded().ProfilePRFactive, 2);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sort_Profiles));
}

}  // namespace

namespace {

// Sorts a real PRF profile between two data profiles and checks that its calculated curve is still
// the one drawn. The custom places send a.dat to 2, the PRF to 3 and b.dat to 1.
TEST(Pendrake_Profile_Editing, SortedPrfProfileKeepsItsCurves)
{
    Calculation_Session s;
    kit::Register_Dialogs(res::Editing_Dialogs);
    Load_Kind("a.dat", "DATA", {10, 20, 30}, {1, 2, 3});
    pd::Open_Prf_File(std::string(BREMTOK_FIXTURES) + "/prf/pbso4_prf3.prf");
    Load_Kind("b.dat", "DATA", {10, 20, 30}, {4, 5, 6});
    ASSERT_EQ(pd::Loaded().nperfiles, 3);
    ASSERT_EQ(Info_Of(2).File_Kind, "PRF");
    pd::Set_Mode_Multi();
    pd::Plot_ReMake();
    ASSERT_EQ(pd::Loaded().ProfilePRFactive, 2);
    // The point count is taken before the sort, because place 2 holds a.dat afterwards.
    const std::size_t points = static_cast<std::size_t>(Profile(2).Num_Points);
    pd::Open_Sort_Profiles();
    for (auto [row, v] : {std::pair{1, 2.0}, std::pair{2, 3.0}, std::pair{3, 1.0}}) kit::WGridPutCellReal(res::Sort_Grid, 4, row, v);
    kit::script::Click(res::Dialog_Sort_Profiles, res::Sort_By_Custom);
    Press(res::Dialog_Sort_Profiles, res::Sort_Apply);  // redraws
    Press(res::Dialog_Sort_Profiles, 1);
    pd::Serve_Sort_Profiles();
    ASSERT_EQ(Info_Of(3).File_Kind, "PRF");
    EXPECT_EQ(pd::Loaded().ProfilePRFactive, 3);
    // The calculated curve drawn is the PRF profile's, point for point.
    const auto calc = Polylines(Bitmap_Ops(), Shown(0, 0, 0));
    // The size is compared first, which keeps the index within the polyline and passes over other
    // black lines. Every 97th point is then compared exactly with X and Ycalc of the profile at
    // its new place.
    const auto same = std::find_if(calc.begin(), calc.end(), [&](const auto* op) {
        if (op->points.size() != points) return false;
        for (std::size_t i = 0; i < points; i += 97)
            if (op->points[i].x != Profile(3).X[i] || op->points[i].y != Profile(3).Ycalc[i]) return false;
        return true;
    });
    EXPECT_NE(same, calc.end());
}

}  // namespace
