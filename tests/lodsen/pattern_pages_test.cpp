// The patterns dialog and a pattern's pages on the headless kit, over jobs made from the NaCl
// example by the engine's own editing and writer: an OK without a change writes the same file as
// no visit; Add gives a multi-pattern file the reader takes; deleting pattern 2 of 3 writes the
// file with its lines taken out by hand; each page stores what it shows and refuses what the
// control file cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/pattern_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using Texts = std::vector<std::string>;

// Pairs the function that puts a page up for a pattern with the one that works through its
// messages, so that tests can drive any page the same way. Brace initialisers give the members in
// the order declared: show, serve, dialog. serve acts on the dialog that show has loaded.
struct Page {
    std::function<void(int)> show, serve;
    int dialog;
};
const Page Background{Show_Background_Kind_Page, Serve_Background_Kind_Page, res::Dialog_Background_Kind};
const Page Regions{Show_Excluded_Regions_Page, Serve_Excluded_Regions_Page, res::Dialog_Excluded_Regions};
const Page Data_File{Show_Data_File_Page, Serve_Data_File_Page, res::Dialog_Data_File};
const Page Geometry{Show_Geometry_Page, Serve_Geometry_Page, res::Dialog_Geometry};
const Page Scattering{Show_Scattering_Sets_Page, Serve_Scattering_Sets_Page, res::Dialog_Scattering_Sets};
// The patterns dialog covers all patterns and takes no number, so the two lambdas drop the
// argument; callers pass 0 for it.
const Page Patterns{[](int) { Show_Patterns_Dialog(); }, [](int) { Serve_Patterns_Dialog(); }, res::Dialog_Patterns};

// The page of pattern p opened, acted on by act while it shows, then its button pressed.
void Run_Page(const Page& page, int p, const std::function<void()>& act = {}, int button = 1)
{
    // The order matters. The page has to be loaded before a field can be set, and the button has
    // to be pressed before serve is called, since serve runs until a message closes the page. An
    // act that gets OK refused must therefore add a press of Cancel itself, or drive the page
    // without this helper.
    page.show(p);
    kit::script::Settle();
    kit::WDialogSelect(page.dialog);
    // A default act is an empty std::function, and calling one throws std::bad_function_call,
    // hence the test. The page's outer dialog is selected at this point; an act that touches a
    // field of a tab page selects that page first.
    if (act) act();
    kit::script::Click(page.dialog, button);
    page.serve(p);
}

void Load(const std::string& code)
{
    // The texts of the message boxes go into the failure output, as they are what the editor said
    // about the file. ASSERT_TRUE returns from this function only, not from the test that called
    // it.
    ASSERT_TRUE(Load_Job(State(), code)) << code << testing::PrintToString(lodsen_tests::Box_Texts());
}

// The NaCl example under code, loaded.
void Load_Example(const std::string& code = "nacl")
{
    lodsen_tests::Start();
    // The example's files have to be in place under code before Load opens the job by that name.
    lodsen_tests::Copy_Example(code);
    Load(code);
}

// The open job saved and loaded again, so that it stands as the reader leaves a file.
void Save_And_Load()
{
    ASSERT_TRUE(Save_Job(State()));
    // Load takes its argument by reference and hands Load_Job the same State, so the code is
    // copied out first instead of passing a reference to a member of the object being loaded.
    const std::string code = State().code;
    Load(code);
}

// Patterns 2 and 3 copied from pattern 1, each with weights and a range of its own.
void Make_Three_Patterns()
{
    auto& job = Job();
    for (int k = 2; k <= 3; ++k) {
        // The copy is made while N_Patterns is still k - 1, and the count goes up only once the
        // copy has succeeded. For k = 3 the count is 2 when pattern 1 is copied.
        ASSERT_TRUE(bremtok::engine::Copy_Pattern(1));
        job.Flags.N_Patterns = k;
    }
    job.Flags.Single_Pattern_Layout = false;
    for (int k = 1; k <= 3; ++k) {
        // Weights become 0.25, 0.5 and 0.75 and the upper limits 110, 120 and 130, so a page that
        // stored into the wrong pattern would change the written file. All three patterns name the
        // one data file, nacl.dat, and phase 1 contributes to each.
        job.Flags.W_PAT(k) = 0.25f * static_cast<float>(k);
        job.Patterns.Thmax(k) = 100.0f + 10.0f * static_cast<float>(k);
        job.Patterns.Data_File_Name(k) = "nacl";
        job.Patterns.Data_File_Ext(k) = ".dat";
        job.Phases.Contributes(1, k) = 1;
    }
}


// A combo's item chosen as the user would: the item shown, then the field-changed message.
void Choose_Item(int dialog, int field, int item)
{
    // dialog is the one that holds the combo, which may be a tab page such as Page_Radiation while
    // OK is pressed on the outer dialog. The message is only queued here: the page reacts to the
    // new item when it is served.
    kit::WDialogSelect(dialog);
    kit::WDialogPutOption(field, item);
    kit::Message m;
    m.win = dialog;
    m.value1 = field;
    m.value2 = field;
    kit::script::Queue(kit::Field_Changed, m);
}

// Gives the item a combo shows, or 0 when it shows none, which the geometry test expects for an
// Iabscor outside the list. Like the two helpers below, it leaves dialog selected, so a later kit
// call that names a field alone looks in that dialog.
int Menu_Item(int dialog, int field)
{
    kit::WDialogSelect(dialog);
    int item = 0;
    kit::WDialogGetMenu(field, item);
    return item;
}

// Returns the kit's own state code, to be compared with kit::Field_Enabled or kit::Field_Disabled.
int State_Of(int dialog, int field)
{
    kit::WDialogSelect(dialog);
    return kit::Field_State(field);
}

// The text comes back as the field holds it, leading blanks included.
std::string Text_Of(int dialog, int field)
{
    kit::WDialogSelect(dialog);
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

// ---- The jobs the pages are tried on.

void Single_Comm()
{
    // Only the title is changed. The layout flag has to come from the reader, which finds COMM at
    // the start of the title, so the job is saved and loaded before the flag is asserted.
    Job().Flags.Title = "COMM NaCl in the single-pattern layout";
    Save_And_Load();
    ASSERT_TRUE(Job().Flags.Single_Pattern_Layout);
}

// Make_Three_Patterns with a round trip through the file. The deletion test calls
// Make_Three_Patterns itself, because it still has weights and file names to change before the job
// is saved.
void Three_Patterns()
{
    Make_Three_Patterns();
    Save_And_Load();
    ASSERT_EQ(Job().Flags.N_Patterns, 3);
}

// Turns pattern 1 into a time-of-flight pattern (Uni 1) with profile npr and a range to match,
// 5000 to 15000 in steps of 2.5. Unlike the other job makers it does not save and load, so the job
// stands as edited in memory.
void Tof(int npr)
{
    auto& p = Job().Patterns;
    p.Uni(1) = 1;
    p.Npr(1) = npr;
    // This Job is a field of the patterns, indexed by pattern, not the function Job() that returns
    // the open job.
    p.Job(1) = -1;
    p.Thmin(1) = 5000.0f;
    p.Thmax(1) = 15000.0f;
    p.Step(1) = 2.5f;
}

// Gives pattern 1 two analytical sets that hold a single number each. A positive Nsc is the count
// of analytical sets. The set number comes before the pattern in the indices, and Scat_Value has
// the number of the value in front of both.
void Neutron_Lengths()
{
    auto& p = Job().Patterns;
    p.Job(1) = 1;
    p.Nsc(1) = 2;
    const char* names[] = {"Na", "Cl"};
    const float b[] = {0.363f, 0.9577f};
    for (int s = 1; s <= 2; ++s) {
        p.Scat_Name(s, 1) = names[s - 1];
        p.Scat_Value(1, s, 1) = b[s - 1];
        p.Scat_Value(2, s, 1) = 0.0f;
        p.Scat_Type(s, 1) = 0;
    }
    Save_And_Load();
    ASSERT_EQ(Job().Patterns.Nsc(1), 2);
}

// Gives pattern 1 one tabulated set. The minus sign of Nsc marks the sets as tabulated and its
// size is their count, so two such sets read -2.
void Tabulated_Set()
{
    auto& p = Job().Patterns;
    p.Nsc(1) = -1;
    p.Scat_Name(1, 1) = "Cl";
    p.Scat_Value(1, 1, 1) = 0.125f;
    p.Scat_Value(2, 1, 1) = 0.25f;
    p.Scat_Type(1, 1) = 1;
    p.Scat_Count(1, 1) = 12;
    // Twelve points with x from 0.05 to 0.60 and coefficients falling from 16 to 5. The last
    // coefficient, 17 - 12 = 5, is the one the tabulated test looks for in row 12 of the grid.
    for (int k = 1; k <= 12; ++k) {
        p.Scat_X(k, 1, 1) = 0.05f * static_cast<float>(k);
        p.Scat_Coef(k, 1, 1) = 17.0f - static_cast<float>(k);
    }
    // The table is closed by an x of -100 in the slot after its last point, so 12 points take 13
    // slots.
    p.Scat_X(13, 1, 1) = -100.0f;
    Save_And_Load();
    ASSERT_EQ(Job().Patterns.Scat_Count(1, 1), 12);
}

// Each region is 1.25 wide and starts 3 above the one before, so they rise without touching: the
// first is 23 to 24.25, the last 104 to 105.25. The regions test relies on 28 rows and on these
// end values.
void Regions_28()
{
    auto& p = Job().Patterns;
    p.Nex(1) = 28;
    for (int i = 1; i <= 28; ++i) {
        p.Excl_Low(i, 1) = 20.0f + 3.0f * static_cast<float>(i);
        p.Excl_High(i, 1) = 21.25f + 3.0f * static_cast<float>(i);
    }
    Save_And_Load();
    ASSERT_EQ(Job().Patterns.Nex(1), 28);
}

// Every page is opened and closed with OK for every pattern, then the patterns dialog, and the
// writer's text is compared with the text taken before the first visit. A page that rounds, fills
// in or resets a value it merely shows makes the two differ.
TEST(PatternPages, AnOkWithoutAChangeWritesTheSameFileAsNoVisit)
{
    Work_Dir dir("lodsen_patterns_same");
    struct Variant {
        const char* name;
        std::function<void()> make;
    };
    // Each entry changes a freshly loaded example, so no variant sees what the one before it did.
    const Variant variants[] = {
        {"as shipped", [] {}},
        {"single-pattern COMM", Single_Comm},
        {"three patterns", Three_Patterns},
        {"tof npr 9", [] { Tof(9); }},
        {"tof npr 10", [] { Tof(10); }},
        {"neutron lengths", Neutron_Lengths},
        {"tabulated set", Tabulated_Set},
        {"28 regions", Regions_28},
    };
    for (const Variant& v : variants) {
        Load_Example();
        v.make();
        // Taken after make, so that only what the pages do can cause a difference.
        const std::string before = Writer_Text();
        for (int p = 1; p <= Job().Flags.N_Patterns; ++p)
            for (const Page* page : {&Background, &Regions, &Data_File, &Geometry, &Scattering}) Run_Page(*page, p);
        Run_Page(Patterns, 0);
        EXPECT_EQ(Writer_Text(), before) << v.name;
        // An unchanged job must also raise no message box. Without this check a refused OK could
        // pass, as it stores nothing and leaves the text alone.
        EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{}) << v.name;
    }
}

// Starts from the single-pattern layout, because adding a second pattern has to leave that layout
// as well as fill the new slot.
TEST(PatternPages, AddThenOkGivesAMultiPatternFileTheReaderTakes)
{
    Work_Dir dir("lodsen_patterns_add");
    Load_Example();
    Single_Comm();
    auto& job = Job();
    // A stale slot: what the reset leaves in a slot, not what a pattern once held there.
    job.Patterns.Thmax(2) = 99.0f;
    // Together with the 99 above, this plants values that the new pattern must not take over:
    // after Add its Thmax has to read 150 and its Nex 0.
    job.Patterns.Nex(2) = 5;
    Show_Patterns_Dialog();
    kit::script::Settle();
    // With one pattern there is nothing to weigh it against, and its weight cannot be edited.
    EXPECT_EQ(State_Of(res::Dialog_Patterns, res::Patterns_Weight), kit::Field_Disabled);
    EXPECT_EQ(Text_Of(res::Dialog_Patterns, res::Patterns_Label), "Pattern: 1/1");
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Add);
    kit::script::Click(res::Dialog_Patterns, 1);
    Serve_Patterns_Dialog();
    // Stops the test here if Add failed, as the steps below open a page for pattern 2.
    ASSERT_EQ(job.Flags.N_Patterns, 2);
    // The new pattern's data file, which the reader looks for.
    Run_Page(Data_File, 2, [] {
        // Run_Page has selected the outer dialog, but the file field sits on a tab page, so that
        // page must be selected before the text is put.
        kit::WDialogSelect(res::Page_Data_Format);
        kit::WDialogPutString(res::Data_File_Field, "nacl.dat");
    });
    EXPECT_FALSE(job.Flags.Single_Pattern_Layout);
    EXPECT_FLOAT_EQ(job.Flags.W_PAT(2), 1.0f);
    EXPECT_EQ(job.Flags.Pattern_Flag(2), 1);
    EXPECT_FLOAT_EQ(job.Patterns.Thmax(2), 150.0f);
    EXPECT_EQ(job.Patterns.Nex(2), 0);
    EXPECT_EQ(job.Patterns.Npr(2), 7);
    // The checks above read the job in memory; the round trip shows that the reader takes the
    // written file too. Since a title starting with COMM makes the reader choose the
    // single-pattern layout, the flag staying false also shows that no such title was written.
    Save_And_Load();
    EXPECT_EQ(Job().Flags.N_Patterns, 2);
    EXPECT_FALSE(Job().Flags.Single_Pattern_Layout);
    EXPECT_NE(Read_File("nacl.pcr").find("NPATT "), std::string::npos);
}

// The three-pattern file with pattern 2's lines taken out and pattern 3 numbered 2.
std::string Without_Pattern_Two(const std::string& text)
{
    // marker is text found in the first line of a block and lines is the length of the block, that
    // first line included.
    struct Drop {
        const char* marker;
        int lines;
    };
    // The first marker that matches wins, so the order counts where one contains another. A line
    // with "!-> Patt#: 2" also holds "-> Patt#: 2" and must lose 1 line, not 2; likewise the
    // R_Bragg entry has to stand before the general "for Pattern#  2".
    const Drop drops[] = {
        {"!-> Patt#: 2", 1},       {"nacl2.dat", 1},       {"-> Patt# 2", 3},
        {"-> Patt#: 2", 2},        {"->Patt# 2", 6},       {"R_Bragg for Pattern#  2:", 1},
        {"for Pattern#  2", 2},    {"Profile Parameters for Pattern #  2", 13},
    };
    std::string out;
    const auto lines = bremtok_test::Lines_Of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool dropped = false;
        for (const Drop& d : drops)
            if (lines[i].find(d.marker) != std::string::npos) {
                // The loop's own ++i steps over the last line of the block, hence the minus 1. For
                // the 13 lines of profile parameters i moves by 12 here and by 1 in the loop.
                i += static_cast<std::size_t>(d.lines - 1);
                dropped = true;
                break;
            }
        if (!dropped) out += lines[i] + "\n";
    }
    // Renaming comes after the dropping; done earlier, it would turn pattern 3's lines into
    // further matches for the markers of pattern 2. The third pair spans a line break, which is
    // why the pairs work on the joined text. The name nacl3.dat is left alone, since a pattern
    // keeps its data file when its number changes.
    const std::pair<std::string, std::string> renames[] = {
        {"NPATT      3       1 1 1", "NPATT      2       1 1"},
        {"W_PAT   0.200 0.300 0.500", "W_PAT   0.200 0.500"},
        {"to the  3 patterns\n 1 1 1", "to the  2 patterns\n 1 1"},
        {"Patt#: 3", "Patt#: 2"}, {"Patt# 3", "Patt# 2"}, {"Pattern#  3", "Pattern#  2"}, {"Pattern #  3", "Pattern #  2"},
    };
    // Every occurrence is replaced, and the search goes on after the text just put in, so a
    // replacement is not searched again.
    for (const auto& [from, to] : renames)
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
            out.replace(at, from.size(), to);
    return out;
}

// The expected file is not typed in: it is made from the saved three-pattern file by
// Without_Pattern_Two, so whatever the deletion must not touch is compared byte for byte.
TEST(PatternPages, DeletingPatternTwoOfThreeWritesItsLinesRemoved)
{
    Work_Dir dir("lodsen_patterns_delete");
    Load_Example();
    Make_Three_Patterns();
    auto& job = Job();
    // Three different weights tell which pattern moved: after the deletion W_PAT(2) has to be 0.5,
    // the old third. The two that remain are not scaled up to a sum of 1.
    const float weights[] = {0.2f, 0.3f, 0.5f};
    for (int k = 1; k <= 3; ++k) {
        job.Flags.W_PAT(k) = weights[k - 1];
        // Each pattern gets a file name of its own, so that "nacl2.dat" marks a line of pattern 2
        // alone. The files have to exist before the job is loaded again, because the reader looks
        // for them.
        job.Patterns.Data_File_Name(k) = "nacl" + std::to_string(k);
        fs::copy_file("nacl.dat", "nacl" + std::to_string(k) + ".dat");
    }
    Save_And_Load();
    const std::string three = Read_File("nacl.pcr");
    auto& loaded = Job();
    Show_Patterns_Dialog();
    kit::script::Settle();
    // The dialog opens on pattern 1, so one Next brings up pattern 2 for Delete. The dialog is
    // then left by Cancel, which does not bring the pattern back: a deletion takes effect at once.
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Next);
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Delete);
    kit::script::Click(res::Dialog_Patterns, 2);
    Serve_Patterns_Dialog();
    ASSERT_EQ(loaded.Flags.N_Patterns, 2);
    // The number shown stays 2 and now means the former pattern 3.
    EXPECT_EQ(Pattern_Shown(), 2);
    EXPECT_FLOAT_EQ(loaded.Flags.W_PAT(2), 0.5f);
    ASSERT_TRUE(Save_Job(State()));
    const std::string two = Read_File("nacl.pcr");
    EXPECT_EQ(two, Without_Pattern_Two(three));
}

// Walks the count of patterns from 0 up to the limit of 7 and back to 6, looking at which fields
// are greyed on the way.
TEST(PatternPages, ThePatternsDialogShowsWhatEachCountAllows)
{
    Work_Dir dir("lodsen_patterns_states");
    lodsen_tests::Start();
    New_Job(State());
    auto& job = Job();
    Show_Patterns_Dialog();
    kit::script::Settle();
    // Everything that needs a pattern to act on. A new job has none, so all of these are greyed
    // and Add is the only button tried that is enabled.
    const int all[] = {res::Patterns_First, res::Patterns_Previous, res::Patterns_Next, res::Patterns_Last,
                       res::Patterns_Delete, res::Patterns_Data_File, res::Patterns_Background, res::Patterns_Excluded,
                       res::Patterns_Geometry, res::Patterns_Scattering, res::Patterns_Weight};
    for (int f : all) EXPECT_EQ(State_Of(res::Dialog_Patterns, f), kit::Field_Disabled) << f;
    EXPECT_EQ(State_Of(res::Dialog_Patterns, res::Patterns_Add), kit::Field_Enabled);
    // Add makes pattern 1 with weight 1 (Cancel keeps it); six more reach the limit, where Add greys.
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Add);
    kit::script::Click(res::Dialog_Patterns, 2);
    Serve_Patterns_Dialog();
    EXPECT_EQ(job.Flags.N_Patterns, 1);
    EXPECT_FLOAT_EQ(job.Flags.W_PAT(1), 1.0f);
    Show_Patterns_Dialog();
    kit::script::Settle();
    for (int f : {res::Patterns_Data_File, res::Patterns_Background, res::Patterns_Scattering})
        EXPECT_EQ(State_Of(res::Dialog_Patterns, f), kit::Field_Enabled) << f;
    kit::script::Click(res::Dialog_Patterns, 2);
    Serve_Patterns_Dialog();
    // Each round opens the dialog, adds one pattern and closes it with OK, so the count goes from
    // 1 to 7 in six visits.
    for (int k = 2; k <= 7; ++k) {
        Show_Patterns_Dialog();
        kit::script::Settle();
        kit::script::Click(res::Dialog_Patterns, res::Patterns_Add);
        kit::script::Click(res::Dialog_Patterns, 1);
        Serve_Patterns_Dialog();
    }
    EXPECT_EQ(job.Flags.N_Patterns, 7);
    Show_Patterns_Dialog();
    kit::script::Settle();
    EXPECT_EQ(State_Of(res::Dialog_Patterns, res::Patterns_Add), kit::Field_Disabled);
    // A weight typed above 1 is refused, the field showing again what it held; a typed 0.4 is
    // kept; the last deleted moves c to the new last.
    kit::WDialogSelect(res::Dialog_Patterns);
    std::string before, after;
    // Reads what the field shows instead of assuming a number, so the refusal is checked against
    // the field's own earlier text.
    kit::WDialogGetString(res::Patterns_Weight, before);
    kit::script::Type(res::Dialog_Patterns, res::Patterns_Weight, "1.5");
    kit::WDialogGetString(res::Patterns_Weight, after);
    EXPECT_EQ(after, before);
    kit::script::Type(res::Dialog_Patterns, res::Patterns_Weight, "0.4");
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Last);
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Delete);
    kit::script::Click(res::Dialog_Patterns, 1);
    Serve_Patterns_Dialog();
    // The weight went to pattern 1 although pattern 7 was the last one added, because the dialog
    // starts at pattern 1 each time it opens. Had Last been pressed before the typing, the 0.4
    // would belong to pattern 7 and go with it.
    EXPECT_FLOAT_EQ(job.Flags.W_PAT(1), 0.4f);
    EXPECT_EQ(job.Flags.N_Patterns, 6);
    EXPECT_EQ(Pattern_Shown(), 6);
    // With Cry not 0 the background kind stays greyed.
    job.Flags.Cry = 1;
    Show_Patterns_Dialog();
    kit::script::Settle();
    EXPECT_EQ(State_Of(res::Dialog_Patterns, res::Patterns_Background), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Patterns, 2);
    Serve_Patterns_Dialog();
}

// The OK is queued before the main dialog's button is served, because Serve_Message opens the
// patterns dialog and serves it before returning. Without a message waiting, nothing would close
// that dialog.
TEST(PatternPages, TheMainDialogsPatternsButtonOpensTheDialog)
{
    Work_Dir dir("lodsen_patterns_button");
    Load_Example();
    kit::Message ok;
    ok.win = res::Dialog_Patterns;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Patterns;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Patterns));
}

// Nba holds either a code or a number of points. The small values 1, 0, -1, -2, -3 and -4 are
// kinds of their own; larger positive values count linear points and values below -4 count cubic
// ones.
TEST(PatternPages, TheBackgroundKindKeepsOrSetsItsCounts)
{
    Work_Dir dir("lodsen_patterns_background");
    Load_Example();
    auto& p = Job().Patterns;
    struct Case {
        int before, radio, after;
    };
    // A count survives only when the radio chosen is of the same kind: 15 stays 15 for linear, -7
    // stays -7 for cubic. Any other start gets 10 points, with the sign of the kind. So -5 becomes
    // 10 for linear, and -4, which is a code and not four cubic points, becomes -10 for cubic.
    const Case cases[] = {
        {-4, res::Radio_Cubic_Points, -10}, {15, res::Radio_Linear_Points, 15}, {0, res::Radio_Linear_Points, 10},
        {-7, res::Radio_Cubic_Points, -7},  {-5, res::Radio_Linear_Points, 10}, {2, res::Radio_Cubic_Points, -10},
        {0, res::Radio_Background_File, 1}, {1, 1176, -3},                       {-3, 1177, -1},
        {-1, 1181, -4},                     {0, res::Radio_Fourier_Filter, -2},  {-4, 1171, 0},
    };
    for (const Case& c : cases) {
        p.Nba(1) = c.before;
        Run_Page(Background, 1, [&] {
            kit::script::Click(res::Dialog_Background_Kind, c.radio);
            if (c.radio == res::Radio_Fourier_Filter) kit::WDialogPutString(res::Background_Window, "250.5");
        });
        EXPECT_EQ(p.Nba(1), c.after) << c.before << " " << c.radio;
    }
    // The window was typed in the second to last case; the last one changes the kind to 0 and
    // leaves the stored number as it was.
    EXPECT_FLOAT_EQ(p.Bkg_Window(1), 250.5f);
    // Only Fourier filtering takes the window, only the file its name; another Nba shows no radio.
    p.Nba(1) = -2;
    Show_Background_Kind_Page(1);
    kit::script::Settle();
    EXPECT_EQ(kit::Field_State(res::Background_Window), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::Background_Browse), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Background_Kind, res::Radio_Background_File);
    kit::script::Click(res::Dialog_Background_Kind, 2);
    Serve_Background_Kind_Page(1);
    p.Nba(1) = 1;
    Show_Background_Kind_Page(1);
    kit::script::Settle();
    EXPECT_EQ(kit::Field_State(res::Background_Window), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Background_File_Name), kit::Field_Enabled);
    // The answer to the file selector has to be waiting before Browse is served, as the selector
    // is opened and answered within that step.
    kit::script::Answer(kit::Common_OK, "run7");
    kit::script::Click(res::Dialog_Background_Kind, res::Background_Browse);
    kit::script::Click(res::Dialog_Background_Kind, 1);
    Serve_Background_Kind_Page(1);
    EXPECT_EQ(p.Nba(1), 1);
    p.Nba(1) = -2;
    kit::Clear_Error();
}

TEST(PatternPages, TheRegionsPageKeepsEveryRegionAndStoresOnlyWhenEveryCellReads)
{
    Work_Dir dir("lodsen_patterns_regions");
    Load_Example();
    Regions_28();
    auto& p = Job().Patterns;
    Show_Excluded_Regions_Page(1);
    kit::script::Settle();
    int n = 0;
    kit::WDialogGetInteger(res::Regions_Count, n);
    EXPECT_EQ(n, 28);
    EXPECT_EQ(kit::Grid_Rows(res::Regions_Grid), 28);
    std::string cell;
    kit::WGridGetCellString(res::Regions_Grid, 2, 28, cell);
    // Column 2 holds the upper bounds and the row comes after the column. The last one is 21.25 +
    // 3 * 28 = 105.25, shown with two decimals in a cell twelve characters wide.
    EXPECT_EQ(cell, "      105.25");
    kit::script::Step_Spinner(res::Dialog_Excluded_Regions, res::Regions_Count, 10);
    kit::WDialogGetInteger(res::Regions_Count, n);
    // A step of 10 from 28 would give 38; the spinner stops at its upper limit of 30.
    EXPECT_EQ(n, 30);
    // Two new rows left blank: refused, nothing stored.
    kit::script::Click(res::Dialog_Excluded_Regions, 1);
    // The refused OK leaves the page open, so a Cancel has to follow or serving would not end.
    kit::script::Click(res::Dialog_Excluded_Regions, 2);
    Serve_Excluded_Regions_Page(1);
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Cells are undefined. Please check it!"});
    EXPECT_EQ(p.Nex(1), 28);
    // A typed bound, then a count of 0 greys the grid and stores no region.
    Run_Page(Regions, 1, [] { kit::WGridPutCellString(res::Regions_Grid, 1, 3, "31.5"); });
    EXPECT_FLOAT_EQ(p.Excl_Low(3, 1), 31.5f);
    EXPECT_FLOAT_EQ(p.Excl_High(28, 1), 105.25f);
    Run_Page(Regions, 1, [] {
        // A cell that does not read would normally stop the OK. With the count brought down to 0
        // no row is read any more, so the page closes. The step of -40 from 28 stops at 0.
        kit::WGridPutCellString(res::Regions_Grid, 1, 1, "x");
        kit::script::Step_Spinner(res::Dialog_Excluded_Regions, res::Regions_Count, -40);
    });
    EXPECT_EQ(p.Nex(1), 0);
    // Only the count was stored: the bound of the first region is still the 23 it was given at the
    // start.
    EXPECT_FLOAT_EQ(p.Excl_Low(1, 1), 23.0f);
    Show_Excluded_Regions_Page(1);
    EXPECT_EQ(kit::Field_State(res::Regions_Grid), kit::Field_Disabled);
    kit::WDialogUnload(res::Dialog_Excluded_Regions);
}

TEST(PatternPages, TheDataFilePageSplitsTheNameAndShowsTheAnode)
{
    Work_Dir dir("lodsen_patterns_data_file");
    Load_Example();
    Make_Three_Patterns();
    auto& p = Job().Patterns;
    p.Data_File_Ext(1) = ".xy";
    struct Case {
        const char* typed;
        const char* name;
        const char* ext;
    };
    // The name is split at its last dot, so "run12.xy.dat" gives "run12.xy" and ".dat". A name
    // without a dot, or an empty one, comes out with .dat.
    for (const Case& c : {Case{"run12.xy.dat", "run12.xy", ".dat"}, Case{"run13", "run13", ".dat"}, Case{"", "", ".dat"}}) {
        Run_Page(Data_File, 1, [&] { kit::WDialogSelect(res::Page_Data_Format); kit::WDialogPutString(res::Data_File_Field, c.typed); });
        EXPECT_EQ(p.Data_File_Name(1).trimmed(), c.name) << c.typed;
        EXPECT_EQ(p.Data_File_Ext(1).trimmed(), c.ext) << c.typed;
    }
    // The anode within 0.0001 of Lambda1; a choice shows its wavelengths and a ratio of 0.5.
    struct Anode_Case {
        float lambda1;
        int item;
    };
    // 1.54056 falls on item 4 and 0.70932 on item 5. 1.5400 lies 0.00056 from the first, more than
    // the tolerance, and so shows item 1.
    for (const Anode_Case& c : {Anode_Case{1.54056f, 4}, Anode_Case{1.5400f, 1}, Anode_Case{0.70932f, 5}}) {
        p.Lambda1(1) = c.lambda1;
        Show_Data_File_Page(1);
        EXPECT_EQ(Menu_Item(res::Page_Radiation, res::Anode_Combo), c.item) << c.lambda1;
        kit::WDialogUnload(res::Dialog_Data_File);
    }
    // The ratio starts out negative, so the 0.5 found after the choice can only have come from the
    // anode and not from the job.
    p.Lambda_Weight(2, 1) = -0.5f;
    Run_Page(Data_File, 1, [] { Choose_Item(res::Page_Radiation, res::Anode_Combo, 2); });
    // The suite's tube lines (cctbx's characteristic wavelengths).
    EXPECT_FLOAT_EQ(p.Lambda1(1), 2.2897f);
    EXPECT_FLOAT_EQ(p.Lambda2(1), 2.29361f);
    EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 0.5f);
    // Cry not 0: wavelengths and Wdt greyed and kept.
    Job().Flags.Cry = 1;
    // An odd value that the OK below must leave in place: a greyed field is not read back into the
    // job.
    p.Wdt(1) = 7.0f;
    Show_Data_File_Page(1);
    kit::script::Settle();
    for (int f : {res::Lambda1_Field, res::Lambda2_Field, res::Ratio_Field, res::Anode_Combo})
        EXPECT_EQ(State_Of(res::Page_Radiation, f), kit::Field_Disabled) << f;
    EXPECT_EQ(State_Of(res::Page_Peak_Shape, res::Range_Wdt), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Data_File, 1);
    Serve_Data_File_Page(1);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 2.2897f);
    EXPECT_FLOAT_EQ(p.Wdt(1), 7.0f);
    Job().Flags.Cry = 0;
    // A time-of-flight pattern switched to 2theta takes the wavelengths typed.
    Tof(9);
    Show_Data_File_Page(1);
    kit::script::Settle();
    EXPECT_EQ(Text_Of(res::Page_Peak_Shape, res::Range_Min_Label), "TOF_min:");
    EXPECT_EQ(State_Of(res::Page_Peak_Shape, res::Range_Psd), kit::Field_Disabled);
    kit::script::Click(res::Page_Peak_Shape, res::Variable_Angle);
    // The switch to 2theta is cancelled first, and Uni has to stay 1. The run after it makes the
    // same switch with OK and a typed wavelength, and both are stored.
    kit::script::Click(res::Dialog_Data_File, 2);
    Serve_Data_File_Page(1);
    EXPECT_EQ(p.Uni(1), 1);
    Run_Page(Data_File, 1, [] {
        kit::script::Click(res::Page_Peak_Shape, res::Variable_Angle);
        kit::WDialogSelect(res::Page_Radiation);
        kit::WDialogPutString(res::Lambda1_Field, "1.2");
    });
    EXPECT_EQ(p.Uni(1), 0);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 1.2f);
    // The numerical profile without a shape file named after the job selects Global.SHP.
    p.Npr(1) = 8;
    Show_Data_File_Page(1);
    int selected = 0;
    kit::WDialogSelect(res::Page_Peak_Shape);
    // The call names the first button of the group and returns the identifier of the one selected,
    // which is why selected is compared with a field identifier and not with 1 or 2.
    kit::WDialogGetRadioButton(res::Shape_Own_File, selected);
    EXPECT_EQ(selected, res::Shape_Global_File);
    EXPECT_EQ(kit::Field_State(res::Shape_Own_File), kit::Field_Enabled);
    kit::WDialogUnload(res::Dialog_Data_File);
    // An Ins outside the table shows no format and is kept.
    p.Ins(1) = -2;
    Run_Page(Data_File, 1);
    EXPECT_EQ(p.Ins(1), -2);
}

// In the single-pattern layout the data file goes by the name of the job, so the page has to work
// out the extension from the files it finds beside it.
TEST(PatternPages, TheXrdmlFileOfASinglePatternJobIsNamedByTheJob)
{
    Work_Dir dir("lodsen_patterns_xrdml");
    lodsen_tests::Start();
    lodsen_tests::Copy_Example("empyrean");
    // With the .dat file gone, the .xrdml copied next is the data file left for the job, which
    // makes .xrdml the default extension.
    fs::remove("empyrean.dat");
    // The file is looked for next to the source tree first and under a fixed path otherwise;
    // copy_file throws if neither has it.
    const fs::path beside = fs::path(BREMTOK_SOURCE).parent_path() / "shared" / "data" / "patterns" / "empyrean.xrdml";
    fs::copy_file(fs::exists(beside) ? beside : fs::path("/work/shared/data/patterns/empyrean.xrdml"), "empyrean.xrdml");
    Load("empyrean");
    Single_Comm();
    EXPECT_EQ(Default_Data_Extension("empyrean"), ".xrdml");
    Show_Data_File_Page(1);
    kit::script::Settle();
    EXPECT_EQ(Text_Of(res::Page_Data_Format, res::Data_File_Field), "empyrean.xrdml");
    // The file chosen in the selector, its format on the radio.
    kit::script::Answer(kit::Common_OK, "empyrean.xrdml");
    kit::script::Click(res::Page_Data_Format, res::Data_File_Browse);
    // This radio is the format that stores Ins 13, checked at the end.
    kit::script::Click(res::Page_Data_Format, 1170);
    kit::script::Click(res::Dialog_Data_File, 1);
    Serve_Data_File_Page(1);
    auto& p = Job().Patterns;
    EXPECT_EQ(p.Data_File_Name(1).trimmed(), "empyrean");
    EXPECT_EQ(p.Data_File_Ext(1).trimmed(), ".xrdml");
    EXPECT_EQ(p.Ins(1), 13);
}

// One page is taken through several jobs: which fields are greyed for each kind of pattern, which
// choices outlive a Cancel, and which values an OK must hand back untouched.
TEST(PatternPages, TheGeometryPageGreysWhatThePatternCannotUse)
{
    Work_Dir dir("lodsen_patterns_geometry");
    Load_Example();
    auto& p = Job().Patterns;
    // A 2theta pattern greys both time-of-flight kinds; Npr 9 allows kind 5 only, 10 kind 6 only.
    struct Case {
        int uni, npr, tof, tof_d;
    };
    // Each case writes Uni and Npr straight into the job and shows the page anew, since the
    // greying is worked out from the job as the page opens. The page is unloaded without being
    // served, so nothing is stored between cases.
    for (const Case& c : {Case{0, 7, kit::Field_Disabled, kit::Field_Disabled}, Case{1, 9, kit::Field_Enabled, kit::Field_Disabled},
                          Case{1, 10, kit::Field_Disabled, kit::Field_Enabled}}) {
        p.Uni(1) = c.uni;
        p.Npr(1) = c.npr;
        Show_Geometry_Page(1);
        EXPECT_EQ(State_Of(res::Page_Resolution, res::Resolution_Tof), c.tof) << c.npr;
        EXPECT_EQ(State_Of(res::Page_Resolution, res::Resolution_Tof_D), c.tof_d) << c.npr;
        EXPECT_EQ(State_Of(res::Page_Corrections, res::Absorption_Combo), c.uni == 0 ? kit::Field_Disabled : kit::Field_Enabled);
        kit::WDialogUnload(res::Dialog_Geometry);
    }
    // Item 5 relabels the polarisation field at once, and Cancel keeps Ilo = 3.
    p.Uni(1) = 0;
    Show_Geometry_Page(1);
    kit::script::Settle();
    Choose_Item(res::Dialog_Geometry, res::Geometry_Combo, 5);
    kit::script::Click(res::Dialog_Geometry, 2);
    Serve_Geometry_Page(1);
    EXPECT_EQ(p.Ilo(1), 3);
    // Opened again, the page has to find the label from the stored Ilo alone, with no combo
    // message to set it.
    Show_Geometry_Page(1);
    EXPECT_EQ(Text_Of(res::Page_Corrections, res::Rpolarz_Label), std::string(res::Rpolarz_Synchrotron));
    EXPECT_EQ(State_Of(res::Page_Corrections, res::Rpolarz_Field), kit::Field_Enabled);
    kit::WDialogUnload(res::Dialog_Geometry);
    // A kind of resolution without a file is refused and not stored; Cancel keeps Res 0.
    Show_Geometry_Page(1);
    kit::script::Settle();
    EXPECT_EQ(State_Of(res::Page_Resolution, res::Resolution_File), kit::Field_Disabled);
    kit::script::Click(res::Page_Resolution, 1295);
    kit::script::Click(res::Dialog_Geometry, 1);
    // The Cancel is for the page that the refused OK left open.
    kit::script::Click(res::Dialog_Geometry, 2);
    Serve_Geometry_Page(1);
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Filename for IRF is neccessary"});
    EXPECT_EQ(p.Res(1), 0);
    // A loaded job keeps its profile parameters and reads no file.
    Run_Page(Geometry, 1, [] {
        // This radio stores Res 2, the one used above Res 1. The named file does not exist, which
        // shows that the OK keeps the name without opening it.
        kit::script::Click(res::Page_Resolution, 20001);
        kit::WDialogSelect(res::Page_Resolution);
        kit::WDialogPutString(res::Resolution_File, "absent.irf");
    });
    EXPECT_EQ(p.Res(1), 2);
    EXPECT_EQ(p.Irf_File(1).trimmed(), "absent.irf");
    // Slot 3 is among the parameters that a new job has set to zero by a resolution file, as the
    // next test shows. Here the loaded value has to survive.
    EXPECT_FLOAT_EQ(Job().Phase_Params.Phase_Par(1, 3, 1), 0.004133f);
    // With Cry not 0 the four corrections are greyed and kept; Iabscor 4 shows no item and stays.
    Job().Flags.Cry = 1;
    p.Uni(1) = 1;
    p.Iabscor(1) = 4;
    p.Cthm(1) = 0.75f;
    Show_Geometry_Page(1);
    kit::script::Settle();
    for (int f : {res::Rpolarz_Field, res::Cthm_Field, res::muR_Field, res::AsyLim_Field})
        EXPECT_EQ(State_Of(res::Page_Corrections, f), kit::Field_Disabled) << f;
    EXPECT_EQ(Menu_Item(res::Page_Corrections, res::Absorption_Combo), 0);
    kit::WDialogSelect(res::Page_Corrections);
    // Text is put into a greyed field on purpose: the OK must not take it, and Cthm stays 0.75.
    kit::WDialogPutString(res::Cthm_Field, "0.5");
    kit::script::Click(res::Dialog_Geometry, 1);
    Serve_Geometry_Page(1);
    EXPECT_EQ(p.Iabscor(1), 4);
    EXPECT_FLOAT_EQ(p.Cthm(1), 0.75f);
    Run_Page(Geometry, 1, [] { Choose_Item(res::Page_Corrections, res::Absorption_Combo, 3); });
    // The item number is not the stored value: item 3 stores 2.
    EXPECT_EQ(p.Iabscor(1), 2);
}

// Here the job is new and not loaded, so the same OK does read the resolution file: its title and
// wavelength go into the job and the width parameters it replaces are cleared.
TEST(PatternPages, ANewJobTakesTheResolutionFileAndZeroesTheWidths)
{
    Work_Dir dir("lodsen_patterns_irf");
    lodsen_tests::Start();
    fs::copy_file(fs::path(BREMTOK_SOURCE) / "fuzz" / "corpus" / "resolution_file" / "angle_kind1.irf", "inst.irf");
    New_Job(State());
    // Boxes are counted instead of expected to be none, so only a box raised after this point
    // fails the test.
    const std::size_t boxes = kit::script::Boxes().size();
    Show_Patterns_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Patterns, res::Patterns_Add);
    kit::script::Click(res::Dialog_Patterns, 1);
    Serve_Patterns_Dialog();
    auto& job = Job();
    ASSERT_EQ(job.Flags.N_Patterns, 1);
    job.Patterns.Uni(1) = 0;
    // Every slot of every phase is set to 0.5, phases the job does not use included, so the check
    // at the end sees both a slot wrongly cleared and one wrongly kept.
    for (int phase = 1; phase <= bremtok::engine::NPHT; ++phase)
        for (int s = 1; s <= 63; ++s) job.Phase_Params.Phase_Par(phase, s, 1) = 0.5f;
    Run_Page(Geometry, 1, [] {
        kit::script::Click(res::Page_Resolution, 1295);
        kit::WDialogSelect(res::Page_Resolution);
        kit::WDialogPutString(res::Resolution_File, "inst.irf");
    });
    EXPECT_EQ(kit::script::Boxes().size(), boxes);
    EXPECT_EQ(job.Patterns.Res(1), 1);
    EXPECT_EQ(job.Resolution.Irf_Title.trimmed(), "4angle");
    EXPECT_TRUE(job.Resolution.Irf_Lambda(1));
    EXPECT_FLOAT_EQ(job.Patterns.Lambda1(1), 1.5406f);
    EXPECT_FALSE(job.Resolution.Irf_Open);
    // The 22 slots to be cleared; the other 41 of each phase must still hold 0.5.
    const std::vector<int> zeroed = {3, 4, 5, 14, 15, 16, 33, 34, 35, 36, 37, 43, 44, 45, 46, 47, 48, 49, 60, 61, 62, 63};
    for (int phase = 1; phase <= bremtok::engine::NPHT; ++phase)
        for (int s = 1; s <= 63; ++s) {
            const bool listed = std::find(zeroed.begin(), zeroed.end(), s) != zeroed.end();
            EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(phase, s, 1), listed ? 0.0f : 0.5f) << phase << " " << s;
        }
}

// The sets of pattern 1 as the page stores them, from rows typed into the analytical grid.
void Type_Analytical_Rows(const std::vector<Texts>& rows)
{
    kit::WDialogSelect(res::Dialog_Scattering_Sets);
    kit::WDialogPutCheckBox(res::Sets_Analytical, true);
    kit::WDialogPutInteger(res::Sets_Analytical_Count, static_cast<int>(rows.size()));
    // All twelve cells of a row are written, the ones past the end of the given texts as blanks.
    // The page tells the kind of a set by how many cells are filled, so a cell left over from the
    // set shown before would change the kind.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= 12; ++c)
            kit::WGridPutCellString(res::Sets_Analytical_Grid, c, static_cast<int>(r) + 1,
                                    c <= static_cast<int>(rows[r].size()) ? rows[r][static_cast<std::size_t>(c - 1)] : "");
}

// The analytical grid has no column for the kind of a set: the number of filled cells decides it.
// The test stores one row of each accepted length, then tries input that must be refused as a
// whole.
TEST(PatternPages, ScatteringSetsReadBackByTheirCellsAndRefuseWhatTheFileCannotHold)
{
    Work_Dir dir("lodsen_patterns_scattering");
    Load_Example();
    Neutron_Lengths();
    auto& p = Job().Patterns;
    // A neutron set shows as symbol and b.
    Show_Scattering_Sets_Page(1);
    std::string cell;
    kit::WGridGetCellString(res::Sets_Analytical_Grid, 2, 1, cell);
    EXPECT_EQ(cell, "     0.36300");
    kit::WGridGetCellString(res::Sets_Analytical_Grid, 3, 1, cell);
    // The second value is 0 and is shown as a blank, so the row has two filled cells and reads
    // back as the same kind.
    EXPECT_EQ(cell, "");
    kit::WDialogUnload(res::Dialog_Scattering_Sets);
    const Texts nine = {"Fe", "0.1", "0.2", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The four lengths accepted: 2 cells, a symbol and one value (type 0); 12 cells, two values
    // and nine coefficients (type 0); 3 cells, two values (type 2); 10 cells, two values and seven
    // coefficients (type 1).
    Run_Page(Scattering, 1, [&] { Type_Analytical_Rows({{"Na", "0.5"}, nine, {"Mn", "0.3", "0.4"},
                                                         {"Co", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}); });
    ASSERT_EQ(p.Nsc(1), 4);
    EXPECT_EQ(p.Scat_Type(1, 1), 0);
    EXPECT_FLOAT_EQ(p.Scat_Value(1, 1, 1), 0.5f);
    EXPECT_EQ(p.Scat_Type(2, 1), 0);
    EXPECT_FLOAT_EQ(p.Scat_Coef(9, 2, 1), 9.0f);
    EXPECT_EQ(p.Scat_Type(3, 1), 2);
    EXPECT_FLOAT_EQ(p.Scat_Value(2, 3, 1), 0.4f);
    EXPECT_EQ(p.Scat_Type(4, 1), 1);
    // Nine numbers follow the symbol Co. The first two are not coefficients, so the ninth number
    // is coefficient 7.
    EXPECT_FLOAT_EQ(p.Scat_Coef(7, 4, 1), 9.0f);
    // A row of five cells, mixed kinds, or too many sets: refused, nothing stored, page open.
    struct Refusal {
        const char* name;
        std::function<void()> act;
        Texts boxes;
    };
    // Five filled cells fit none of the accepted lengths. That case also has a good second row,
    // which must not be stored either: the page checks everything before it changes the job.
    const Refusal refusals[] = {
        {"five cells", [] { Type_Analytical_Rows({{"Na", "1", "2", "3", "4"}, {"Cl", "0.9"}}); }, {"Format is incompatible"}},
        {"mixed", [] {
             Type_Analytical_Rows({{"Na", "1"}});
             kit::WDialogPutCheckBox(res::Sets_Tabulated, true);
             kit::WDialogPutInteger(res::Sets_Tabulated_Count, 1);
         }, {"Give either analytical or tabulated sets for a pattern, not both"}},
        {"seventeen", [] { Type_Analytical_Rows(std::vector<Texts>(17, Texts{"Na", "1"})); },
         {"At most 16 scattering sets per pattern"}},
    };
    for (const Refusal& r : refusals) {
        Show_Scattering_Sets_Page(1);
        kit::script::Settle();
        r.act();
        kit::script::Click(res::Dialog_Scattering_Sets, 1);
        kit::script::Click(res::Dialog_Scattering_Sets, 2);
        Serve_Scattering_Sets_Page(1);
        EXPECT_EQ(lodsen_tests::Box_Texts(), r.boxes) << r.name;
        // The four sets stored above are what a refused OK has to leave in place.
        EXPECT_EQ(p.Nsc(1), 4) << r.name;
        EXPECT_EQ(p.Scat_Name(1, 1).trimmed(), "Na") << r.name;
        // Clears the script's record, so that the next case compares its own box only.
        kit::script::Reset();
    }
    // Both spinners at 0 store no set.
    Run_Page(Scattering, 1, [] {
        // The sets still in the job are shown when the page opens, so the box is unticked and the
        // count set to 0 to take them out.
        kit::WDialogPutCheckBox(res::Sets_Analytical, false);
        kit::WDialogPutInteger(res::Sets_Analytical_Count, 0);
    });
    EXPECT_EQ(p.Nsc(1), 0);
}

TEST(PatternPages, ATabulatedSetOfTwelvePointsEndsWithTheMark)
{
    Work_Dir dir("lodsen_patterns_tabulated");
    Load_Example();
    Tabulated_Set();
    auto& p = Job().Patterns;
    Show_Scattering_Sets_Page(1);
    int m = 0;
    kit::WDialogGetInteger(res::Sets_Tabulated_Count, m);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(kit::Grid_Rows(res::Sets_Tabulated_Grid), 600);
    std::string last;
    // Column 5 is the coefficient and column 4 the x value. The columns before them, symbol and
    // two values, are filled in the first row of a set only.
    kit::WGridGetCellString(res::Sets_Tabulated_Grid, 5, 12, last);
    EXPECT_EQ(last, "     5.00000");
    EXPECT_EQ(kit::Field_State(res::Sets_Analytical_Grid), kit::Field_Disabled);
    kit::WDialogUnload(res::Dialog_Scattering_Sets);
    // A second set typed below the first: its symbol row begins it.
    Run_Page(Scattering, 1, [] {
        // The first set takes rows 1 to 12, so the second begins at row 13. Row 14 has no symbol
        // and therefore adds a point to the same set.
        kit::WDialogPutInteger(res::Sets_Tabulated_Count, 2);
        const Texts first = {"Na", "0.0", "0.0", "0.1", "10.0"}, second = {"", "", "", "0.2", "9.0"};
        for (int c = 1; c <= 5; ++c) {
            kit::WGridPutCellString(res::Sets_Tabulated_Grid, c, 13, first[static_cast<std::size_t>(c - 1)]);
            kit::WGridPutCellString(res::Sets_Tabulated_Grid, c, 14, second[static_cast<std::size_t>(c - 1)]);
        }
    });
    ASSERT_EQ(p.Nsc(1), -2);
    EXPECT_EQ(p.Scat_Count(1, 1), 12);
    // The end mark is written for each set after its own last point: slot 13 for the twelve
    // points, slot 3 for the two.
    EXPECT_FLOAT_EQ(p.Scat_X(13, 1, 1), -100.0f);
    EXPECT_FLOAT_EQ(p.Scat_Coef(12, 1, 1), 5.0f);
    EXPECT_EQ(p.Scat_Count(2, 1), 2);
    EXPECT_EQ(p.Scat_Type(2, 1), 1);
    EXPECT_FLOAT_EQ(p.Scat_X(3, 2, 1), -100.0f);
    // The saved file reads back with both tables.
    Save_And_Load();
    EXPECT_EQ(Job().Patterns.Nsc(1), -2);
    EXPECT_EQ(Job().Patterns.Scat_Count(2, 1), 2);
    // A set with no point is refused.
    Show_Scattering_Sets_Page(1);
    kit::script::Settle();
    // Both points of the second set are blanked while its symbol stays in row 13, which leaves a
    // set that is named but empty.
    kit::WGridPutCellString(res::Sets_Tabulated_Grid, 4, 14, "");
    kit::WGridPutCellString(res::Sets_Tabulated_Grid, 5, 14, "");
    kit::WGridPutCellString(res::Sets_Tabulated_Grid, 4, 13, "");
    kit::WGridPutCellString(res::Sets_Tabulated_Grid, 5, 13, "");
    kit::script::Click(res::Dialog_Scattering_Sets, 1);
    kit::script::Click(res::Dialog_Scattering_Sets, 2);
    Serve_Scattering_Sets_Page(1);
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Input values are incorrect"});
}

}  // namespace
