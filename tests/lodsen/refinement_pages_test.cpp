// The refinement dialog and a pattern's pages on the headless kit, over the NaCl example made
// into each kind of pattern: an OK without a change writes the same file as no visit, an edit
// changes only its own value or codeword, the background file import, and the saved job runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/code_cells.h"
#include "editor/dialogs/background_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/constraint_dialogs.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

struct Page {
    std::function<void(int)> show, serve;
    int dialog;
};
const Page Instrumental{Show_Instrumental_Page, Serve_Instrumental_Page, res::Dialog_Instrumental};
const Page Microabsorption{Show_Microabsorption_Page, Serve_Microabsorption_Page, res::Dialog_Microabsorption};
const Page Points{Show_Background_Points_Page, Serve_Background_Points_Page, res::Dialog_Background_Points};
const Page Coefficients{Show_Background_Coefficients_Page, Serve_Background_Coefficients_Page,
                        res::Dialog_Background_Coefficients};

// The page of pattern 1 opened, acted on by act while it shows, then its button pressed.
void Run_Page(const Page& page, const std::function<void()>& act = {}, int button = 1)
{
    page.show(1);
    kit::script::Settle();
    kit::WDialogSelect(page.dialog);
    if (act) act();
    kit::script::Click(page.dialog, button);
    page.serve(1);
}

void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// The kind of pattern and background the job is made into before a page opens.
struct Variant {
    const char* name;
    int uni, npr, nba, more;
};

void Make(const Variant& v)
{
    auto& job = Job();
    job.Patterns.Uni(1) = v.uni;
    job.Patterns.Npr(1) = v.npr;
    job.Patterns.Nba(1) = v.nba;
    job.Patterns.MORE(1) = v.more;
    job.Patterns.TwoTheta_Bank(1) = v.uni == 0 ? 0.0f : 90.0f;
    for (int i = 1; i <= std::abs(v.nba); ++i) {
        job.Patterns.Bkg_Pos(i, 1) = 10.0f * static_cast<float>(i) + 0.1234f;
        job.Globals.Pattern_Par(13 + i, 1) = 100.0f + 0.56789f * static_cast<float>(i);
        job.Globals.Pattern_Par_Code(13 + i, 1) = i % 2 ? 31.5f : 0.0f;
    }
    for (int s = 1; s <= 12; ++s) {
        job.Globals.Pattern_Par(s, 1) = 0.0123456789f * static_cast<float>(s);
        job.Globals.Pattern_Par_Code(s, 1) = s % 3 ? 0.0f : 11.0f;
    }
}

// The points page with a file imported, then OK (1) or Cancel (2).
void Import_Points(const std::string& file, int button)
{
    Show_Background_Points_Page(1);
    kit::script::Settle();
    kit::script::Answer(kit::Common_OK, (std::filesystem::current_path() / file).string());
    kit::script::Click(res::Dialog_Background_Points, res::Points_Import);
    kit::script::Click(res::Dialog_Background_Points, button);
    Serve_Background_Points_Page(1);
}

using lodsen_tests::Lines_Changed;

TEST(RefinementPages, AnOkWithoutAChangeWritesTheSameFileAsNoVisit)
{
    Work_Dir dir("lodsen_pages_same");
    const Variant variants[] = {
        {"cw", 0, 7, 0, 0},        {"tof npr 10", 1, 10, 0, 0}, {"ed", 2, 7, 0, 0},   {"nba 1", 0, 7, 1, 1},
        {"nba -1", 0, 7, -1, 2},   {"nba -3", 0, 7, -3, 3},     {"nba -4", 0, 7, -4, 0}, {"nba 12", 0, 7, 12, 0},
        {"nba -8", 0, 7, -8, 1},
    };
    for (const Variant& v : variants) {
        Load_Example();
        Make(v);
        const std::string before = Writer_Text();
        Run_Page(Instrumental);
        Run_Page(Microabsorption);
        if (v.nba >= 2 || v.nba <= -5) Run_Page(Points);
        else Run_Page(Coefficients);
        Show_Refinement_Dialog();
        kit::script::Settle();
        kit::script::Click(res::Dialog_Refinement, 1);
        Serve_Refinement_Dialog();
        EXPECT_EQ(Lines_Changed(before, Writer_Text()), std::vector<std::string>{}) << v.name;
        EXPECT_TRUE(kit::script::Boxes().empty()) << v.name;
    }
}

// The title, the upper headings and group text of the instrumental page as it shows, and
// whether its height shows the lower grid.
std::vector<std::string> Instrumental_Shown()
{
    const int d = res::Dialog_Instrumental;
    std::vector<std::string> shown{kit::script::Dialog_Title(d)};
    for (int column : {1, 3, 5, 7}) shown.push_back(kit::script::Column_Heading(d, res::Instrumental_Grid, column));
    std::string group;
    kit::WDialogGetString(res::Instrumental_Group, group);
    shown.push_back(group);
    const std::vector<int> order = kit::script::Field_Order(d);
    shown.push_back(std::count(order.begin(), order.end(), res::Thermal_Grid) ? "lower" : "upper");
    return shown;
}

TEST(RefinementPages, TheInstrumentalPageShowsTheTermsOfItsKindOfPattern)
{
    Work_Dir dir("lodsen_pages_instrumental");
    Load_Example();
    const std::string title = "Instrumental Parameters Refinement: Pattern 1";
    const std::string hidden = "upper", shown = "lower";
    struct Case {
        Variant v;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"cw", 0, 7, 0, 0}, {title, "Zero", "Displacement", "Transparency", "Wavelength", "2_Theta", hidden}},
        {{"tof", 1, 9, 0, 0},
         {title, "Zero", "Dtt1", "Dtt2", "2Theta(\u00BA)", "T.O.F. (TOF vs D_Spacing -> quadratic)", hidden}},
        {{"tof npr 10", 1, 10, 0, 0},
         {title, "Zero-epithermal", "Dtt1-epithermal", "Dtt2 (not used)", "2Theta(\u00BA)",
          std::string(res::Thermal_Title), shown}},
        {{"ed", 2, 7, 0, 0}, {title, "Zero", "Energy Pos.1", "Energy Pos.2", "2Theta(\u00BA)", "Energy", hidden}},
    };
    for (const Case& c : cases) {
        Make(c.v);
        Show_Instrumental_Page(1);
        EXPECT_EQ(Instrumental_Shown(), c.expected) << c.v.name;
        // The bank angle's box stays clear and read-only; Refine All ticks it, OK reads it not.
        if (c.v.uni != 0) {
            EXPECT_EQ(kit::WInfoGridCell(res::Instrumental_Grid, 8, 1), kit::Field_Read_Only);
            std::string bank;
            kit::WGridGetCellString(res::Instrumental_Grid, 7, 1, bank);
            EXPECT_EQ(bank, "   90.0000") << c.v.name;
        }
        kit::script::Settle();
        kit::script::Click(res::Dialog_Instrumental, res::Refine_All);
        kit::script::Click(res::Dialog_Instrumental, 1);
        const float code_before = Job().Globals.Pattern_Par_Code(4, 1);
        Serve_Instrumental_Page(1);
        EXPECT_FLOAT_EQ(Job().Globals.Pattern_Par_Code(1, 1), 1.0f) << c.v.name;
        EXPECT_FLOAT_EQ(Job().Globals.Pattern_Par_Code(4, 1), c.v.npr == 10 ? 1.0f : code_before) << c.v.name;
        // A numbered codeword stays as it is, ticked or not shown.
        EXPECT_FLOAT_EQ(Job().Globals.Pattern_Par_Code(9, 1), 11.0f) << c.v.name;
    }
}

TEST(RefinementPages, AnEditChangesOnlyItsOwnValueOrCodeword)
{
    Work_Dir dir("lodsen_pages_edit");
    Load_Example();
    auto& job = Job();
    const std::string before = Writer_Text();
    // The zero shift typed in, the wavelength's box ticked.
    Run_Page(Instrumental, [] {
        kit::WGridPutCellString(res::Instrumental_Grid, 1, 1, "0.0125");
        kit::WGridPutCellCheckBox(res::Instrumental_Grid, 8, 1, true);
    });
    EXPECT_FLOAT_EQ(job.Globals.Pattern_Par(1, 1), 0.0125f);
    EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(9, 1), 1.0f);
    // The instrumental line, and the count of refined parameters the newly refined one raised.
    const auto changed = Lines_Changed(before, Writer_Text());
    ASSERT_EQ(changed.size(), 2u) << testing::PrintToString(changed);
    EXPECT_NE(changed[0].find("!Number of refined parameters"), std::string::npos);
    EXPECT_TRUE(changed[1].starts_with("  0.01250    0.0  0.00000")) << changed[1];
    // A cleared cell is refused and the page stays open until Cancel.
    job.Patterns.MORE(1) = 1;
    Microabsorption.show(1);
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Microabsorption);
    kit::WGridPutCellString(res::Microabsorption_Grid, 3, 1, "");
    kit::script::Click(res::Dialog_Microabsorption, 1);
    Microabsorption.serve(1);
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Some fields are undefined"});
    // The micro-absorption part of MORE only.
    struct Case {
        int more;
        bool tick;
        int after;
    };
    for (const Case& c : {Case{2, true, 3}, Case{3, false, 2}, Case{0, false, 0}, Case{1, true, 1}}) {
        job.Patterns.MORE(1) = c.more;
        Run_Page(Microabsorption, [&] {
            bool on = false;
            kit::WDialogGetCheckBox(res::Microabsorption_Active, on);
            if (on != c.tick) kit::script::Click(res::Dialog_Microabsorption, res::Microabsorption_Active);
        });
        EXPECT_EQ(job.Patterns.MORE(1), c.after) << c.more;
    }
}

TEST(RefinementPages, TheRefinementDialogStoresItsOwnFieldsAndGreysWhatDoesNotApply)
{
    Work_Dir dir("lodsen_pages_dialog");
    Load_Example();
    auto& job = Job();
    job.Patterns.Nba(1) = -2;
    Show_Refinement_Dialog();
    kit::script::Settle();
    kit::WDialogSelect(res::Pattern_Pages[0]);
    EXPECT_EQ(kit::Field_State(res::Pattern_Background), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Pattern_Instrumental), kit::Field_Enabled);
    // One pattern and one phase: the other tabs' pages are disabled, their fields as they were.
    kit::WDialogSelect(res::Pattern_Pages[1]);
    EXPECT_EQ(kit::Field_State(res::Pattern_Instrumental), kit::Field_Enabled);
    kit::WDialogSelect(res::Dialog_Refinement);
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(kit::Tab_State(res::Pattern_Tabs, res::Pattern_Pages[k]), k < 1 ? kit::Field_Enabled : kit::Field_Disabled) << k;
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(kit::Tab_State(res::Phase_Tabs, res::Phase_Pages[k]), k < 1 ? kit::Field_Enabled : kit::Field_Disabled) << k;
    EXPECT_FALSE(kit::script::Tab_Enabled(res::Dialog_Refinement, res::Pattern_Tabs, 2));
    kit::WDialogSelect(res::Phase_Pages[0]);
    EXPECT_EQ(kit::Field_State(res::Phase_Pattern_Radio_1 + 1), kit::Field_Disabled);
    EXPECT_EQ(job.Phases.Contributes(1, 1), 1);
    kit::WDialogSelect(res::Dialog_Refinement);
    kit::WDialogPutInteger(res::Refinement_Cycles, 7);
    kit::script::Click(res::Dialog_Refinement, res::Refinement_Bragg_Excluded);
    kit::script::Click(res::Dialog_Refinement, 1);
    Serve_Refinement_Dialog();
    EXPECT_EQ(job.Flags.NCY, 7);
    EXPECT_EQ(job.Flags.Dum, 3);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Refinement));
}

TEST(RefinementPages, TheMainDialogsRefinementButtonOpensTheDialog)
{
    Work_Dir dir("lodsen_pages_button");
    Load_Example();
    Job().Phases.Contributes(1, 1) = 0;
    Job().Flags.NCY = 3;
    kit::Message ok;
    ok.win = res::Dialog_Refinement;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Refinement;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    // One pattern and one phase: the phase contributes; the dialog stored what it showed.
    EXPECT_EQ(Job().Phases.Contributes(1, 1), 1);
    EXPECT_EQ(Job().Flags.NCY, 3);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Refinement));
}

// The line after the first line that begins with head.
std::string Line_After(const std::string& pcr, std::string_view head)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(pcr);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].starts_with(head)) return lines[i + 1];
    return {};
}

// NaCl numbers its eight parameters by hand (Aut 0), and so it stays: a newly ticked value takes
// the number after the highest, and the hole an untick leaves is closed, so brk2k runs the job.
TEST(RefinementPages, HandNumberingGivesANewCodeAfterTheHighestAndClosesTheHoles)
{
    Work_Dir dir("lodsen_pages_hand_numbers");
    Load_Example();
    Run_Page(Instrumental, [] { kit::script::Click_Cell(res::Dialog_Instrumental, res::Instrumental_Grid, 2, 1); });
    const std::string ticked = Writer_Text();
    EXPECT_TRUE(Line_After(ticked, "!  Zero    Code").starts_with("  0.00000   91.0")) << Line_After(ticked, "!  Zero");
    EXPECT_TRUE(Line_After(ticked, "!Nph Dum Ias Nre Cry Opt Aut").ends_with("   0")) << ticked;
    // The background, parameter 1, no longer refined: the highest takes its number.
    Run_Page(Coefficients, [] { kit::script::Click_Cell(res::Dialog_Background_Coefficients, res::Polynomial_Grid, 2, 1); });
    kit::Message save;
    save.value1 = res::Menu_Save;
    Serve_Message(kit::Menu_Select, save);
    const std::string saved = bremtok_test::Read_File("nacl.pcr");
    EXPECT_NE(saved.find("      8    !Number of refined parameters"), std::string::npos) << saved;
    EXPECT_TRUE(Line_After(saved, "!  Zero    Code").starts_with("  0.00000   11.0")) << Line_After(saved, "!  Zero");
    EXPECT_EQ(saved.find("     11.00      0.00      0.00      0.00      0.00      0.00"), std::string::npos) << saved;
    const auto run = lodsen_tests::Refine_Example();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Hole in the matrix"), std::string::npos) << run.out;
}

// The constraints dialog numbers the codes as a save would, so its Cancel leaves the job the
// save writes: a value ticked by hand keeps its tick.
TEST(RefinementPages, CancelOnTheConstraintsDialogChangesNothing)
{
    Work_Dir dir("lodsen_pages_constraints_cancel");
    Load_Example();
    Run_Page(Instrumental, [] { kit::script::Click_Cell(res::Dialog_Instrumental, res::Instrumental_Grid, 2, 1); });
    const std::string before = Writer_Text();
    kit::Message cancel;
    cancel.win = res::Dialog_Constraints;
    cancel.value1 = 2;
    kit::script::Queue(kit::Push_Button, cancel);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Constraints;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_EQ(lodsen_tests::Lines_Changed(before, Writer_Text()), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(std::fabs(Job().Globals.Pattern_Par_Code(1, 1)), 91.0f);
}

TEST(RefinementPages, BackgroundPointsKeepTheirCodewordsAndRefuseTooFewSplinePoints)
{
    Work_Dir dir("lodsen_pages_points");
    Load_Example();
    auto& job = Job();
    Make({"nba 12", 0, 7, 12, 0});
    Run_Page(Points);
    EXPECT_EQ(job.Patterns.Nba(1), 12);
    EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(14, 1), 31.5f);
    EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(15, 1), 0.0f);
    Make({"nba -8", 0, 7, -8, 0});
    Show_Background_Points_Page(1);
    kit::script::Settle();
    EXPECT_EQ(kit::Field_State(res::Refine_All), kit::Field_Disabled);
    EXPECT_EQ(kit::WInfoGridCell(res::Points_Grid, 3, 1), kit::Field_Read_Only);
    kit::WDialogPutInteger(res::Points_Count, 4);
    kit::script::Click(res::Dialog_Background_Points, 1);
    kit::script::Click(res::Dialog_Background_Points, 2);
    Serve_Background_Points_Page(1);
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"You need 5 points as minimum"});
    EXPECT_EQ(job.Patterns.Nba(1), -8);
    // The spin stops at the points a pattern holds.
    Show_Background_Points_Page(1);
    kit::script::Step_Spinner(res::Dialog_Background_Points, res::Points_Count, 400);
    int n = 0;
    kit::WDialogGetInteger(res::Points_Count, n);
    EXPECT_EQ(n, 277);
    kit::script::Click(res::Dialog_Background_Points, 2);
    Serve_Background_Points_Page(1);
    EXPECT_EQ(job.Patterns.Nba(1), -8);
}

TEST(RefinementPages, CoefficientPagesShowTheirKindsSlotsAndRefineAllShowsStoredValues)
{
    Work_Dir dir("lodsen_pages_coefficients");
    Load_Example();
    auto& job = Job();
    struct Case {
        int nba;
        int polynomial, debye_1, debye_2;
    };
    for (const Case& c : {Case{1, kit::Field_Enabled, kit::Field_Disabled, kit::Field_Disabled},
                          Case{-1, kit::Field_Enabled, kit::Field_Enabled, kit::Field_Enabled},
                          Case{-3, kit::Field_Disabled, kit::Field_Enabled, kit::Field_Enabled}}) {
        Make({"", 0, 7, c.nba, 0});
        Show_Background_Coefficients_Page(1);
        kit::script::Settle();
        EXPECT_EQ(kit::Field_State(res::Polynomial_Grid), c.polynomial) << c.nba;
        EXPECT_EQ(kit::Field_State(res::Debye_Grid_1), c.debye_1) << c.nba;
        EXPECT_EQ(kit::Field_State(res::Debye_Grid_2), c.debye_2) << c.nba;
        const int grid = c.nba == -3 ? res::Debye_Grid_1 : res::Polynomial_Grid;
        std::string stored;
        kit::WGridGetCellString(grid, 1, 1, stored);
        kit::WGridPutCellString(grid, 1, 1, "5");
        kit::WGridPutCellString(grid, 3, 1, "6");
        kit::script::Click(res::Dialog_Background_Coefficients, res::Refine_All);
        kit::script::Click(res::Dialog_Background_Coefficients, 1);
        Serve_Background_Coefficients_Page(1);
        // Refine All drew the stored values back, ticked: a codeword kept, a fixed one refined.
        EXPECT_FLOAT_EQ(job.Globals.Pattern_Par(14, 1), 100.56789f) << c.nba;
        EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(14, 1), 31.5f) << c.nba;
        EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(15, 1), c.nba == 1 ? 1.0f : 1.0f) << c.nba;
    }
}

TEST(RefinementPages, BackgroundFilesGiveTwoOrThreeNumberLinesAsPoints)
{
    Work_Dir dir("lodsen_bgr");
    struct Case {
        const char* name;
        std::string text;
        std::size_t points;
        bool codes;
        bool refused;
    };
    std::string many;
    for (int i = 0; i < 300; ++i) many += std::to_string(10 + i) + " 100\n";
    const Case cases[] = {
        {"comments", "! a comment\n indented 1 2\nBackground of run 7\n10 100\n20 110\n", 2, false, false},
        {"codes", "10 100 0.0\n20 110 1.0\r\n", 2, true, false},
        // A value left out, a word for a value, a line of other values: refused, never shifted.
        {"counts", "5\n10 100\n", 0, false, true},
        {"mixed", "10 100\n20 110 0.0\n", 0, false, true},
        {"four", "30 1 2 3\n", 0, false, true},
        {"words", "10 x\n20 200\r\n", 0, false, true},
        {"a damaged position", "x 100 0.0\n", 0, false, true},
        {"lines", many, 0, false, true},
        {"empty", "", 0, false, false},
    };
    for (const Case& c : cases) {
        Write_File(std::string(c.name) + ".bgr", c.text);
        const Background_File b = Read_Background_File(std::string(c.name) + ".bgr");
        EXPECT_TRUE(b.opened) << c.name;
        EXPECT_EQ(b.positions.size(), c.points) << c.name;
        EXPECT_EQ(b.any_codes, c.codes) << c.name;
        EXPECT_EQ(!b.error.empty(), c.refused) << c.name;
    }
    EXPECT_FALSE(Read_Background_File("missing.bgr").opened);
    // The import fills the grid only; the job changes on OK.
    Load_Example();
    auto& job = Job();
    Make({"nba 12", 0, 7, 12, 0});
    Write_File("two.bgr", "15 50\n25 60\n35 70\n");
    Import_Points("two.bgr", 2);
    EXPECT_EQ(job.Patterns.Nba(1), 12);
    EXPECT_FLOAT_EQ(job.Patterns.Bkg_Pos(1, 1), 10.1234f);
    Import_Points("two.bgr", 1);
    EXPECT_EQ(job.Patterns.Nba(1), 3);
    EXPECT_FLOAT_EQ(job.Patterns.Bkg_Pos(1, 1), 15.0f);
    EXPECT_FLOAT_EQ(job.Globals.Pattern_Par_Code(14, 1), 0.0f);
    // A file imported into the example as it ships, saved and refined by the refinement program.
    Load_Example();
    Write_File("nacl.bgr", "! NaCl\n20 120\n50 120\n80 120\n120 120\n");
    Import_Points("nacl.bgr", 1);
    EXPECT_EQ(Job().Patterns.Nba(1), 4);
    ASSERT_TRUE(Save_Job(State()));
    const auto run = lodsen_tests::Run_Refinement_Program("nacl");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
}

}  // namespace
