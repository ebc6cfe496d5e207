// The pages of a phase in a pattern on the headless kit, over the NaCl example made into each
// kind of pattern and profile function: an OK without a change writes the same file as no visit,
// each layout's headings and slots, the OK groups and their messages, the orientation axes, the
// further parameters, the propagation vectors with -k, the integrated intensities, and a saved
// job that the refinement program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/code_cells.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/phase_pattern_dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;
using Texts = std::vector<std::string>;

// ASSERT_TRUE compiles only in a function that returns void, hence this wrapper. On failure it
// returns from here, not from the test that called it.
void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// The kind of pattern, profile function and orientation model the job is made into.
struct Variant {
    // Printed with a failed check, to tell which case of a loop it came from.
    const char* name;
    // In the table below, uni is 0 for the cw rows, 1 for tof and 2 for ed. A naxes of 0 goes with
    // the rows whose nor is 0 or 1.
    int uni, npr, nor, naxes;
};

// Every slot of phase 1 in pattern 1 gets digits that no display format shows whole.
void Make(const Variant& v)
{
    // Works in place on the job already loaded, so a test that needs a clean start calls
    // Load_Example first. Slots 1 to 11 keep the values they had.
    auto& job = Job();
    job.Patterns.Uni(1) = v.uni;
    // The profile function is held once for the pattern and once for the phase in that pattern.
    // Both get the same number, so the page and the writer cannot see two different kinds.
    job.Patterns.Npr(1) = v.npr;
    job.Phases.Npr(1, 1) = v.npr;
    job.Patterns.Nor(1) = v.nor;
    auto& pp = job.Phase_Params;
    // Slot 12 gets about 0.14814815, for example. If a page stored its displayed text back over an
    // unedited value, digits would be lost and the written file would differ.
    for (int s = 12; s <= 97; ++s) {
        pp.Phase_Par(1, s, 1) = 0.0123456789f * static_cast<float>(s);
        // Every third codeword is 1 and the rest 0, starting with 1 at slot 12 and 0 at 13 and 14.
        // Boxes that are on and boxes that are off both occur, and later tests count on slot 12
        // being on and 13 off.
        pp.Phase_Par_Code(1, s, 1) = s % 3 ? 0.0f : 1.0f;
    }
    pp.PO_Naxes(1, 1) = v.naxes;
    pp.PO_Int_Steps(1, 1) = 20;
    // All five rows are filled whatever naxes says. Row 1 becomes 2, 0, 1 and row 2 becomes 0, 1,
    // 2; each row holds 0, 1 and 2 in some order, so no direction is a zero vector.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) pp.PO_Direction(c, r, 1, 1) = static_cast<float>((r + c) % 3);
    // The phase line's vector is the first axis, as the reader leaves it.
    job.Phases.Pr1(1, 1) = pp.PO_Direction(1, 1, 1, 1);
    job.Phases.Pr2(1, 1) = pp.PO_Direction(2, 1, 1, 1);
    job.Phases.Pr3(1, 1) = pp.PO_Direction(3, 1, 1, 1);
}

using lodsen_tests::Lines_Changed;

// A page shown, acted on while it shows, then its buttons pressed in turn and served.
void Run_Page(const std::function<void()>& show, const std::function<void()>& serve, int dialog,
              const std::function<void()>& act = {}, std::vector<int> buttons = {1})
{
    // Calling an empty std::function throws std::bad_function_call, so a missing act is replaced
    // by one that does nothing. Button 1 is the OK; tests that expect the OK to stop with a
    // message pass {1, 2}, so that 2 then leaves the page.
    lodsen_tests::Run_Page(show, serve, dialog, act ? act : [] {}, buttons);
}

void Run_Profile(const std::function<void()>& act = {}, std::vector<int> buttons = {1})
{
    Run_Page([] { Show_Profile_Page(1, 1); }, [] { Serve_Profile_Page(1, 1); }, res::Dialog_Profile, act, buttons);
}

// The headings of a grid of a loaded dialog, blank pairs included.
Texts Headings(int dialog, int grid)
{
    // A value column and its check box form a pair, and the box is skipped, so each pair gives one
    // heading. Template columns count from 0 and Column_Heading from 1, hence the added 1.
    Texts h;
    const auto& columns = kit::model::S().dialogs.at(dialog)->fields.at(grid).tmpl->columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].kind != kit::Column_Kind::Check_Box)
            h.push_back(kit::script::Column_Heading(dialog, grid, static_cast<int>(c) + 1));
    return h;
}

// Value columns are the odd ones: pair 1 is column 1, pair 3 is column 5, and the box of a pair is
// the column after it.
void Type_Pair(int dialog, int grid, int pair, std::string_view text)
{
    // The grid call names no dialog and works on the selected one, so the page that owns the grid
    // has to be selected first. It stays selected afterwards.
    kit::WDialogSelect(dialog);
    kit::WGridPutCellString(grid, 2 * pair - 1, 1, text);
}

// Tests pick rows by index, such as Variants[4] for the first tof row and Variants[8] for nor 2. A
// new row belongs at the end, or those tests would quietly run on another kind.
const Variant Variants[] = {
    {"cw npr 5", 0, 5, 0, 0},   {"cw npr 7", 0, 7, 1, 0},   {"cw npr 11", 0, 11, 0, 0}, {"cw npr 12", 0, 12, 0, 0},
    {"tof npr 9", 1, 9, 0, 0},  {"tof npr 10", 1, 10, 0, 0}, {"tof npr 13", 1, 13, 0, 0}, {"ed npr 7", 2, 7, 0, 0},
    {"nor 2", 0, 7, 2, 3},      {"nor 3", 0, 7, 3, 3},
};

TEST(PhasePatternPages, AnOkWithoutAChangeWritesTheSameFileAsNoVisit)
{
    Work_Dir dir("lodsen_phase_pages_same");
    for (const Variant& v : Variants) {
        Load_Example();
        Make(v);
        // The second-wavelength flag is set for uni 0 and cleared for the others, so the round
        // trip covers both states of its box.
        Job().Patterns.Ratio_Negative(1) = v.uni == 0 ? 1 : 0;
        // Taken after Make, so that only what the pages do can show up as a difference.
        const std::string before = Writer_Text();
        // The four pages are visited one after another on the same job and compared once at the
        // end, so a change made by any of them fails the check for this variant.
        Run_Profile();
        Run_Page([] { Show_Further_Page(1, 1); }, [] { Serve_Further_Page(1, 1); }, res::Dialog_Further);
        Run_Page([] { Show_Vectors_Page(1); }, [] { Serve_Vectors_Page(1); }, res::Dialog_Vectors);
        Run_Page([] { Show_Intensities_Page(1, 1); }, [] { Serve_Intensities_Page(1, 1); }, res::Dialog_Intensities);
        EXPECT_EQ(Lines_Changed(before, Writer_Text()), Texts{}) << v.name;
        EXPECT_TRUE(kit::script::Boxes().empty()) << v.name << testing::PrintToString(lodsen_tests::Box_Texts());
    }
    // Further parameters of a phase that writes them, vectors with -k, an intensity block.
    Load_Example();
    auto& job = Job();
    job.Phases.Jbt(1) = 4;
    job.Phases.Furth(1) = 2;
    // Further parameters follow slot 97: row 1 is slot 98 and row 2 is slot 99. The codeword 91
    // stands for a numbered one, which has to come back as 91 and not as the plain 1 of a ticked
    // box.
    for (int r = 1; r <= 2; ++r) {
        job.Phase_Params.Furth_Label(r, 1) = "Par" + std::to_string(r);
        job.Phase_Params.Phase_Par(1, 97 + r, 1) = 0.123456789f * static_cast<float>(r);
        job.Phase_Params.Phase_Par_Code(1, 97 + r, 1) = r == 1 ? 0.0f : 91.0f;
    }
    // The base is the last slot in use, 97 plus the two parameters.
    job.Phase_Params.Phase_Par_Base(1) = 99;
    // With the flag at Y the count includes the negated vectors: 4 means two given ones in rows 1
    // and 2 and their negatives in rows 3 and 4.
    job.Phases.Nvk(1) = 4;
    job.Phases.Nvk_Negative(1) = "Y";
    for (int v = 1; v <= 2; ++v)
        for (int c = 1; c <= 3; ++c) {
            // Vector 1 starts with 0.1234567 * 2 = 0.2469134, so row 3 starts with -0.2469134. The
            // rows must mirror each other exactly, as the page rebuilds the second half from the
            // first.
            job.Phases.Kvec(1, v, c) = 0.1234567f * static_cast<float>(v + c);
            job.Phases.Kvec(1, v + 2, c) = -job.Phases.Kvec(1, v, c);
        }
    std::string before = Writer_Text();
    Run_Page([] { Show_Further_Page(1, 1); }, [] { Serve_Further_Page(1, 1); }, res::Dialog_Further);
    Run_Page([] { Show_Vectors_Page(1); }, [] { Serve_Vectors_Page(1); }, res::Dialog_Vectors);
    EXPECT_EQ(Lines_Changed(before, Writer_Text()), Texts{});
    job.Phases.Irf(1, 1) = 4;
    for (int s = 1; s <= 19; ++s) job.Phase_Params.Phase_Par(1, s, 1) = 0.0123456789f * static_cast<float>(s);
    // Taken again, because Irf and slots 1 to 19 have changed since the last copy.
    before = Writer_Text();
    // Makes sure the file really holds the intensity block. Without it the comparison below could
    // pass while testing nothing.
    EXPECT_NE(before.find("Scale, Extinction"), std::string::npos);
    Run_Page([] { Show_Intensities_Page(1, 1); }, [] { Serve_Intensities_Page(1, 1); }, res::Dialog_Intensities);
    EXPECT_EQ(Lines_Changed(before, Writer_Text()), Texts{});
    EXPECT_TRUE(kit::script::Boxes().empty()) << testing::PrintToString(lodsen_tests::Box_Texts());
}

TEST(PhasePatternPages, TheProfilePageShowsTheHeadingsOfItsKindOfPatternAndProfile)
{
    Work_Dir dir("lodsen_phase_pages_headings");
    Load_Example();
    struct Case {
        Variant v;
        Texts fwhm, shape, asymmetry, asymmetry_2;
        std::string asymmetry_title;
    };
    // A single blank stands for a pair without a label. Headings returns those too, so the lists
    // have to keep them.
    const Texts cw_fwhm = {"U", "V", "W", "IG"}, p5 = {"P5", "P6", "P7", "P8"};
    const Texts tof_fwhm = {"Sig_2", "Sig_1", "Sig_0", "Z1", "Gam_2", "Gam_1", "Gam_0", "LStr", "LSiz", " "};
    const Texts tof_shape = {"Extinc", "Abs1", "Abs2", " "}, asym = {"Asym1", "Asym2", "Asym3", "Asym4"};
    const std::string cw_title = "Asymmetry Parameters", tof_title = "Exponential Decay Parameters";
    const Case cases[] = {
        {Variants[0], cw_fwhm, {"Eta_0", "X", " ", " "}, asym, p5, cw_title},
        {Variants[1], cw_fwhm, {"X", "Y", "SZ", " "}, asym, p5, cw_title},
        {Variants[2], {"Ul", "Vl", "Wl", "IG", "U_r", "V_r", "W_r", "Shp1", "Shp2"}, {"Eta_0l", "X_l", "Eta_0r", "X_r "}, asym, p5,
         cw_title},
        {Variants[3], cw_fwhm, {"Eta_0", "X", " ", " "}, asym, p5, cw_title},
        {Variants[4], tof_fwhm, tof_shape, {"Alph0", "Beta0", "Alph1", "Beta1"}, p5, tof_title},
        {Variants[5], tof_fwhm, tof_shape, {"Alph0", "Beta0", "Alph1", "Beta1"}, {"Alph0T", "Beta0T", "Alph1T", "Beta1T"}, tof_title},
        {Variants[6], tof_fwhm, tof_shape, {"Alph0", "Beta0", "Alph1", "kappa"}, p5, tof_title},
        // Energy-dispersive patterns take the layout the writer writes for them.
        {Variants[7], cw_fwhm, {"X", "Y", "SZ", " "}, asym, p5, cw_title},
    };
    // The example is loaded once only: Make sets the pattern kind and profile function afresh for
    // each case, and each visit is left by button 2.
    for (const Case& c : cases) {
        Make(c.v);
        Show_Profile_Page(1, 1);
        EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Profile), "Profile Parameters: Phase  1   Pattern 1 ");
        EXPECT_EQ(Headings(res::Page_Fwhm, res::Fwhm_Grid), c.fwhm) << c.v.name;
        EXPECT_EQ(Headings(res::Page_Fwhm, res::Shape_Grid), c.shape) << c.v.name;
        EXPECT_EQ(Headings(res::Page_Asymmetry, res::Asymmetry_Grid), c.asymmetry) << c.v.name;
        EXPECT_EQ(Headings(res::Page_Asymmetry, res::Asymmetry_Grid_2), c.asymmetry_2) << c.v.name;
        EXPECT_EQ(kit::model::S().dialogs.at(res::Page_Asymmetry)->tmpl->title, c.asymmetry_title) << c.v.name;
        kit::WDialogSelect(res::Page_Fwhm);
        // Only uni 1 greys the second wavelength; the energy-dispersive case, uni 2, keeps it
        // enabled although it has no cw in its name.
        EXPECT_EQ(kit::Field_State(res::Second_Wavelength), c.v.uni == 1 ? kit::Field_Disabled : kit::Field_Enabled) << c.v.name;
        kit::WDialogSelect(res::Page_Asymmetry);
        EXPECT_EQ(kit::Field_State(res::Sl_Dl_Grid), c.v.npr == 7 || c.v.npr == 12 ? kit::Field_Enabled : kit::Field_Disabled)
            << c.v.name;
        // Leaves the page before the next case makes the job over and shows it again.
        kit::script::Click(res::Dialog_Profile, 2);
        Serve_Profile_Page(1, 1);
    }
}

TEST(PhasePatternPages, EachPairOfTheProfilePageIsReadIntoItsOwnSlot)
{
    Work_Dir dir("lodsen_phase_pages_slots");
    struct Case {
        Variant v;
        int page, grid;
        std::vector<int> slots;  // of pairs 1, 2, ...; 0 for a pair not read
    };
    // The same slot can belong to different grids depending on the kind. Slots 41 and 42 are shape
    // pairs 2 and 3 for tof, width pairs 8 and 9 for npr 11, and the Sl_Dl pairs for npr 7, so a
    // slot list holds only for the variant beside it.
    const Case cases[] = {
        {Variants[4], res::Page_Fwhm, res::Fwhm_Grid, {3, 4, 5, 34, 46, 47, 48, 49, 50}},
        {Variants[4], res::Page_Fwhm, res::Shape_Grid, {17, 41, 42}},
        {Variants[2], res::Page_Fwhm, res::Fwhm_Grid, {3, 4, 5, 34, 46, 47, 48, 41, 42}},
        {Variants[2], res::Page_Fwhm, res::Shape_Grid, {17, 15, 49, 50}},
        {Variants[0], res::Page_Fwhm, res::Shape_Grid, {17, 15}},
        {Variants[1], res::Page_Fwhm, res::Shape_Grid, {15, 16, 51}},
        {Variants[7], res::Page_Fwhm, res::Shape_Grid, {15, 16, 51}},
        {Variants[5], res::Page_Asymmetry, res::Asymmetry_Grid_2, {60, 61, 62, 63}},
        {Variants[1], res::Page_Asymmetry, res::Sl_Dl_Grid, {41, 42}},
        {Variants[1], res::Page_Asymmetry, res::Asymmetry_Grid, {14, 35, 36, 37}},
        {Variants[1], res::Page_Orientation, res::Orientation_Grid, {12, 13}},
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, so a number typed in an earlier case cannot satisfy a check
        // in this one.
        Load_Example();
        Make(c.v);
        const std::string before = Writer_Text();
        // Each pair gets its own number, so two swapped slots are caught. For tof widths, pair 4
        // is typed as 1003 and must arrive in slot 34.
        Run_Profile([&] {
            for (std::size_t i = 0; i < c.slots.size(); ++i)
                Type_Pair(c.page, c.grid, static_cast<int>(i) + 1, std::to_string(1000 + i));
        });
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_FLOAT_EQ(Job().Phase_Params.Phase_Par(1, c.slots[i], 1), 1000.0f + static_cast<float>(i))
                << c.v.name << " pair " << i + 1;
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.v.name;
    }
    // The shape grid of profile functions 0 to 3 is read-only and never read.
    Load_Example();
    Make({"npr 2", 0, 2, 0, 0});
    Show_Profile_Page(1, 1);
    kit::WDialogSelect(res::Page_Fwhm);
    // Four pairs make eight columns, and both the values and their boxes are read-only.
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(kit::WInfoGridCell(res::Shape_Grid, col, 1), kit::Field_Read_Only) << col;
    kit::script::Click(res::Dialog_Profile, 1);
    Serve_Profile_Page(1, 1);
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(PhasePatternPages, AnUnreadGroupStopsTheOkWithItsTextAfterTheGroupsBeforeIt)
{
    Work_Dir dir("lodsen_phase_pages_groups");
    Load_Example();
    Make(Variants[1]);
    auto& job = Job();
    Run_Profile(
        [] {
            // The first two groups are valid and the widths after them have an empty cell. The OK
            // stores group by group as it reads, so the scale and the cell are already in the job
            // when the message stops it.
            Type_Pair(res::Dialog_Profile, res::Factors_Grid, 1, "0.5");
            Type_Pair(res::Dialog_Profile, res::Profile_Cell_Grid, 1, "5.7");
            Type_Pair(res::Page_Fwhm, res::Fwhm_Grid, 2, "");
        },
        {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some fields are undefined (1)"});
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Cell_Pattern(1, 1, 1), 5.7f);
    // Drops the boxes recorded so far; the next check compares the whole list and expects one text
    // only.
    kit::script::Reset();
    Run_Profile([] { Type_Pair(res::Dialog_Profile, res::Factors_Grid, 2, "x"); }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Undefine Scale or Overall Displacement parameters"});
    // Unticking the second wavelength clears the flag and keeps its widths.
    kit::script::Reset();
    job.Patterns.Ratio_Negative(1) = 1;
    // Make left about 0.5309 here (0.0123456789 * 43). The 9 typed below must not replace it,
    // since the box is unticked before the OK.
    const float u2 = job.Phase_Params.Phase_Par(1, 43, 1);
    Run_Profile([] {
        kit::WDialogSelect(res::Page_Fwhm);
        kit::script::Click(res::Page_Fwhm, res::Second_Wavelength);
        kit::WGridPutCellString(res::Second_Grid, 1, 1, "9");
    });
    EXPECT_EQ(job.Patterns.Ratio_Negative(1), 0);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 43, 1), u2);
}

TEST(PhasePatternPages, TheAxesRowsFollowTheirCountAndNeitherButtonTouchesThem)
{
    Work_Dir dir("lodsen_phase_pages_axes");
    Load_Example();
    Make(Variants[8]);
    auto& job = Job();
    // One axis codeword off and one on: a Refine All that reached the axes would turn the first
    // on, and a Fix All would turn the second off.
    job.Phase_Params.Phase_Par_Code(1, 85, 1) = 0.0f;
    job.Phase_Params.Phase_Par_Code(1, 86, 1) = 1.0f;
    Show_Profile_Page(1, 1);
    kit::script::Settle();
    kit::WDialogSelect(res::Page_Orientation);
    // Columns 5 and 7 are the boxes of the values in columns 4 and 6. In the last of the three
    // axes in use only the first box can be ticked, while rows 4 and 5 are read-only altogether.
    EXPECT_EQ(kit::WInfoGridCell(res::Axes_Grid, 7, 3), kit::Field_Read_Only);
    EXPECT_EQ(kit::WInfoGridCell(res::Axes_Grid, 5, 3), kit::Field_Enabled);
    for (int r = 4; r <= 5; ++r) EXPECT_EQ(kit::WInfoGridCell(res::Axes_Grid, 1, r), kit::Field_Read_Only) << r;
    EXPECT_EQ(kit::Field_State(res::Orientation_Steps), kit::Field_Disabled);
    // Five axes: rows 4 and 5 filled, then read back with their codewords.
    kit::script::Step_Spinner(res::Page_Orientation, res::Orientation_Axes, 2);
    // Columns 5 and 7 are left out because they are boxes. Each cell gets row plus column, so row
    // 5 holds 8 in column 3 and 11 in column 6, the numbers checked after the OK.
    for (int r = 4; r <= 5; ++r)
        for (int c : {1, 2, 3, 4, 6}) kit::WGridPutCellString(res::Axes_Grid, c, r, std::to_string(r + c));
    kit::WGridPutCellCheckBox(res::Axes_Grid, 5, 5, true);
    // The tab with G1 and G2 is put up before the button is pressed, as their codewords are the
    // ones checked below.
    kit::script::Choose_Tab(res::Dialog_Profile, res::Profile_Tabs, 3);
    kit::script::Click(res::Dialog_Profile, res::Fix_All);
    kit::script::Click(res::Dialog_Profile, 1);
    Serve_Profile_Page(1, 1);
    EXPECT_TRUE(kit::script::Boxes().empty()) << testing::PrintToString(lodsen_tests::Box_Texts());
    EXPECT_EQ(job.Phase_Params.PO_Naxes(1, 1), 5);
    EXPECT_FLOAT_EQ(job.Phase_Params.PO_Direction(3, 5, 1, 1), 8.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 94, 1), 11.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 93, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 86, 1), 1.0f);
    // Make had set this codeword to 1, so the 0 shows that Fix All did its work, while slot 86
    // above kept its 1.
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 12, 1), 0.0f);
    // Refine All ticks G1 and G2 only.
    Show_Profile_Page(1, 1);
    kit::script::Settle();
    kit::script::Choose_Tab(res::Dialog_Profile, res::Profile_Tabs, 3);
    kit::script::Click(res::Dialog_Profile, res::Refine_All);
    kit::script::Click(res::Dialog_Profile, 1);
    Serve_Profile_Page(1, 1);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 12, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 13, 1), 1.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 85, 1), 0.0f);
}

TEST(PhasePatternPages, FurtherParametersAreNamedPerPhaseAndStoredOnlyWhenEveryRowReads)
{
    Work_Dir dir("lodsen_phase_pages_further");
    Load_Example();
    auto& job = Job();
    // k is the pattern; the phase is always 1. It is captured by value in both page calls, so
    // showing and serving work on the same pattern.
    auto further = [](int k, const std::function<void()>& act, std::vector<int> buttons = {1}) {
        Run_Page([k] { Show_Further_Page(1, k); }, [k] { Serve_Further_Page(1, k); }, res::Dialog_Further, act, buttons);
    };
    // No parameters: the grid greyed; three new rows are read, empty, and nothing is stored.
    further(1, [] {
        EXPECT_EQ(kit::Field_State(res::Further_Grid), kit::Field_Disabled);
        kit::script::Step_Spinner(res::Dialog_Further, res::Further_Count, 3);
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some fields are undefined"});
    EXPECT_EQ(job.Phases.Furth(1), 0);
    // Three parameters of two patterns: the names are the phase's, the values the pattern's.
    job.Flags.N_Patterns = 2;
    job.Phases.Furth(1) = 3;
    for (int r = 1; r <= 3; ++r) {
        job.Phase_Params.Furth_Label(r, 1) = "P" + std::to_string(r);
        // Pattern and row can be read from the value: 22 is row 2 of pattern 2 and 12 is row 2 of
        // pattern 1.
        for (int k = 1; k <= 2; ++k) job.Phase_Params.Phase_Par(1, 97 + r, k) = static_cast<float>(10 * k + r);
    }
    further(2, [] {
        EXPECT_EQ(kit::Field_State(res::Further_Grid), kit::Field_Enabled);
        EXPECT_EQ(kit::Grid_Rows(res::Further_Grid), 3);
        kit::WGridPutCellString(res::Further_Grid, 1, 2, "Renamed");
        kit::WGridPutCellString(res::Further_Grid, 2, 2, "2.5");
        kit::WGridPutCellCheckBox(res::Further_Grid, 3, 2, true);
    });
    EXPECT_EQ(job.Phases.Furth(1), 3);
    // Labels are held at a fixed 14 characters, so the 7 letters come back with 7 blanks. The grid
    // shows the name without them, as the next visit checks.
    EXPECT_EQ(std::string(job.Phase_Params.Furth_Label(2, 1).value), "Renamed       ");
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 99, 2), 2.5f);
    // Editing row 2 through pattern 2 changes slot 99 of that pattern only; pattern 1 keeps its
    // 12.
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 99, 1), 12.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 99, 2), 1.0f);
    further(1, [] {
        std::string name;
        kit::WGridGetCellString(res::Further_Grid, 1, 2, name);
        EXPECT_EQ(name, "Renamed");
    });
    // A row that does not read stores nothing, the count included.
    further(1, [] {
        // The step adds a fourth, empty row. Row 1 is valid and comes first, yet its 7 is not
        // stored either: slot 98 stays 11, so every row must be read before anything is written.
        // This differs from the profile page, which stores group by group.
        kit::script::Step_Spinner(res::Dialog_Further, res::Further_Count, 1);
        kit::WGridPutCellString(res::Further_Grid, 2, 1, "7");
    }, {1, 2});
    EXPECT_EQ(job.Phases.Furth(1), 3);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 98, 1), 11.0f);
    // A symmetry-mode phase's amplitudes are its further parameters: one count for both.
    job.Phases.Jbt(1) = 6;
    for (int r = 1; r <= 3; ++r) job.Atoms.Amp_Name(r, 1) = "M" + std::to_string(r);
    further(1, [] { kit::script::Step_Spinner(res::Dialog_Further, res::Further_Count, -1); });
    EXPECT_EQ(job.Phases.Furth(1), 2);
    EXPECT_EQ(job.Atoms.N_Amp(1), 2);
    // The base follows the new count, 97 + 2 = 99.
    EXPECT_EQ(job.Phase_Params.Phase_Par_Base(1), 99);
    EXPECT_EQ(std::string(job.Atoms.Amp_Name(1, 1).value), "M1            ");
}

TEST(PhasePatternPages, PropagationVectorsAreHeldDoubledWithMinusK)
{
    Work_Dir dir("lodsen_phase_pages_vectors");
    Load_Example();
    auto& ph = Job().Phases;
    auto vectors = [](const std::function<void()>& act, std::vector<int> buttons = {1}) {
        Run_Page([] { Show_Vectors_Page(1); }, [] { Serve_Vectors_Page(1); }, res::Dialog_Vectors, act, buttons);
    };
    // With no vectors both the grid and the -k box are greyed. The step to one vector gives an
    // empty row, which stops the OK and leaves the count at 0.
    vectors([] {
        EXPECT_EQ(kit::Field_State(res::Vectors_Grid), kit::Field_Disabled);
        EXPECT_EQ(kit::Field_State(res::Vectors_Minus_K), kit::Field_Disabled);
        kit::script::Step_Spinner(res::Dialog_Vectors, res::Vectors_Count, 1);
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some fields are undefined"});
    EXPECT_EQ(ph.Nvk(1), 0);
    ph.Nvk(1) = 4;
    ph.Nvk_Negative(1) = "Y";
    ph.Kvec(1, 1, 1) = 0.5f;
    // A numbered codeword on a component whose box is already on.
    ph.Kvec_Code(1, 1, 1) = 71.0f;
    vectors([] {
        int n = 0;
        kit::WDialogGetInteger(res::Vectors_Count, n);
        // The page shows the vectors given, half of the 4 held.
        EXPECT_EQ(n, 2);
        bool on = false;
        kit::WDialogGetCheckBox(res::Vectors_Minus_K, on);
        EXPECT_TRUE(on);
        // Column 4 is the box of the second component, so this turns on component 2 of vector 2.
        // The next line ticks a box that is on already, which must keep the 71 and not reset it to
        // 1.
        kit::WGridPutCellCheckBox(res::Vectors_Grid, 4, 2, true);
        kit::WGridPutCellCheckBox(res::Vectors_Grid, 2, 1, true);
    });
    EXPECT_EQ(ph.Nvk(1), 4);
    EXPECT_TRUE(ph.Nvk_Negative(1) == "Y");
    EXPECT_FLOAT_EQ(ph.Kvec_Code(1, 1, 1), 71.0f);
    EXPECT_FLOAT_EQ(ph.Kvec_Code(1, 2, 2), 1.0f);
    // The OK writes the negatives again from the given vectors: row 3 mirrors row 1, and row 4
    // mirrors row 2 with the sign of the codeword turned as well.
    EXPECT_FLOAT_EQ(ph.Kvec(1, 3, 1), -0.5f);
    EXPECT_FLOAT_EQ(ph.Kvec_Code(1, 4, 2), -1.0f);
    // Three vectors given: -k added holds six, cleared three.
    ph.Nvk(1) = 3;
    ph.Nvk_Negative(1) = "N";
    vectors([] { kit::script::Click(res::Dialog_Vectors, res::Vectors_Minus_K); });
    EXPECT_EQ(ph.Nvk(1), 6);
    EXPECT_TRUE(ph.Nvk_Negative(1) == "Y");
    vectors([] { kit::script::Click(res::Dialog_Vectors, res::Vectors_Minus_K); });
    EXPECT_EQ(ph.Nvk(1), 3);
    EXPECT_TRUE(ph.Nvk_Negative(1) == "N");
}

TEST(PhasePatternPages, TheIntensitiesPageKeepsTheSixthScaleInSlot12)
{
    Work_Dir dir("lodsen_phase_pages_intensities");
    Load_Example();
    auto& pp = Job().Phase_Params;
    // A known value in slot 6, to show that the sixth scale does not land there.
    pp.Phase_Par(1, 6, 1) = 0.25f;
    pp.Phase_Par_Code(1, 15, 1) = 91.0f;
    Run_Page([] { Show_Intensities_Page(1, 1); }, [] { Serve_Intensities_Page(1, 1); }, res::Dialog_Intensities, [] {
        EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Intensities),
                  "Integrate Intensities: Phase  1    Pattern 1 ");
        // Column 11 is the value of pair 6, since 2 * 6 - 1 = 11.
        kit::WGridPutCellString(res::Scale_Grid, 11, 1, "3.5");
        // Column 6 is the box of the third extinction pair, which is slot 15; clearing it turns
        // the codeword 91 into 0.
        kit::WGridPutCellCheckBox(res::Extinction_Grid, 6, 1, false);
    });
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 12, 1), 3.5f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 6, 1), 0.25f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 15, 1), 0.0f);
    // An empty gamma stops the OK with the other five cell parameters stored.
    Run_Page([] { Show_Intensities_Page(1, 1); }, [] { Serve_Intensities_Page(1, 1); }, res::Dialog_Intensities, [] {
        // This grid has one column per cell parameter and no boxes between, so gamma is column 6.
        // The cell is read before the scales, so 5.5 is stored but the 4.5 typed into a scale is
        // not.
        kit::WGridPutCellString(res::Intensities_Cell_Grid, 1, 1, "5.5");
        kit::WGridPutCellString(res::Intensities_Cell_Grid, 6, 1, "");
        kit::WGridPutCellString(res::Scale_Grid, 11, 1, "4.5");
    }, {1, 2});
    EXPECT_EQ(lodsen_tests::Box_Texts(), Texts{"Some fields are undefined"});
    EXPECT_FLOAT_EQ(pp.Cell_Pattern(1, 1, 1), 5.5f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 12, 1), 3.5f);
}

TEST(PhasePatternPages, ThePhasePagesProfileButtonEditsAJobTheRefinementProgramRuns)
{
    Work_Dir dir("lodsen_phase_pages_run");
    Load_Example();
    Show_Refinement_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Phase_Pages[0], res::Phase_Profile);
    kit::WDialogSelect(res::Dialog_Refinement);
    // The page's Refine All and OK once it shows, then the dialog's OK.
    kit::Message button;
    button.win = res::Dialog_Profile;
    // The order matters: Refine All has to tick the boxes before the OK reads them. The messages
    // carry the profile page as their window, so they are meant for it and not for the refinement
    // dialog below.
    for (int b : {res::Refine_All, 1}) {
        button.value1 = b;
        kit::script::Queue(kit::Push_Button, button);
    }
    kit::script::Click(res::Dialog_Refinement, 1);
    Serve_Refinement_Dialog();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Profile));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Refinement));
    // The overall B-factor and the cell's angles are refined now, the numbered codewords kept.
    EXPECT_FLOAT_EQ(Job().Phase_Params.Phase_Par_Code(1, 2, 1), 1.0f);
    // The scale's box was on already, so Refine All leaves its numbered codeword at 21.
    EXPECT_FLOAT_EQ(Job().Phase_Params.Phase_Par_Code(1, 1, 1), 21.0f);
    EXPECT_FLOAT_EQ(Job().Phase_Params.Phase_Par_Code(1, 9, 1), 1.0f);
    // Drops the refined B-factor and angles, so that the program runs on the plain example with
    // only the new cell edge.
    Load_Example();
    // A new refined scale, saved and refined; the files of the other kinds read back.
    Run_Profile([] { kit::WGridPutCellString(res::Profile_Cell_Grid, 1, 1, "5.6400"); });
    // The program works from the saved job, so a failed save ends the test here.
    ASSERT_TRUE(Save_Job(State()));
    const auto run = lodsen_tests::Run_Refinement_Program("nacl");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Checked besides the exit status, to show that the run got as far as its closing line.
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
    // These kinds are written and read back only, not refined.
    for (const Variant& v : Variants) {
        Load_Example();
        Make(v);
        Run_Profile();
        EXPECT_EQ(lodsen_tests::Read_Back_Changes("nacl"), Texts{}) << v.name;
    }
}

}  // namespace
