// The phases dialog, the phase symmetry page and the pattern-contribution page on the headless
// kit, over the NaCl example made into each kind of phase and symmetry: an OK without a change
// writes the same file as no visit, which the engine reads and the refinement program runs;
// navigation, additions and deletions; the automatic mode against cctbx for every setting; the
// refusals; the tabs of the contribution page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/phase_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

// ASSERT_TRUE returns only from the function it stands in, so it is kept in this void wrapper; a
// failed load marks the test as failed, but the calling test goes on running.
void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// Replaces the symmetry lines of phase f. The engine numbers its lines from 1, hence the k + 1,
// and the line count is set here by hand after the lines are stored; whatever an earlier, longer
// set left beyond the new count no longer counts.
void Set_Lines(int f, const std::vector<std::string>& lines)
{
    auto& p = Job().Phases;
    for (std::size_t k = 0; k < lines.size(); ++k) bremtok::engine::Store_Mag_Group_Line(f, static_cast<int>(k) + 1, lines[k]);
    p.N_Mag_Group_Lines(f) = static_cast<int>(lines.size());
}

// Reads the chosen item of a menu in the current dialog, so the caller must first select the
// dialog or tab page that holds the field. The value counts from 1: 1 gives options[0], while 0 or
// a value past the list gives an empty string. The tests rely on that empty string to show that a
// code has no menu item.
std::string Menu_Text(int field)
{
    const kit::model::Dialog& d = *kit::model::S().dialogs.at(kit::Dialog_Current());
    const kit::model::Field& f = d.fields.at(field);
    return f.value >= 1 && f.value <= static_cast<int>(f.options.size()) ? f.options[static_cast<std::size_t>(f.value - 1)]
                                                                          : std::string();
}

std::string Shown(int field) { return lodsen_tests::Field_Text(field); }

// Reads from the currently selected page, so WDialogSelect must come first. The arguments run
// column, then row, both counted from 1 in the tests.
std::string Cell(int grid, int column, int row)
{
    std::string t;
    kit::WGridGetCellString(grid, column, row, t);
    return t;
}

// A field-changed message as the kit sends it after a combo choice.
void Choose(int dialog, int field, int item)
{
    kit::WDialogSelect(dialog);
    // The item is put in the field before the message is queued, since the handler of the message
    // can only act on what the field holds by then.
    kit::WDialogPutOption(field, item);
    kit::Message m;
    m.win = dialog;
    m.value1 = m.value2 = field;
    kit::script::Queue(kit::Field_Changed, m);
}

// ---- Fixtures: the example made into each kind of phase, written and read back by the engine.
struct Fixture {
    // Labels the failure messages, and is also compared in the first test to pick the fixtures
    // with extra checks on their lines, so a renamed fixture would silently lose those checks.
    const char* name;
    // Edits phase 1 of the job in place; Write_Fixture calls it after the example is loaded and
    // before the job is written.
    std::function<void()> make;
    // The refinement program runs it (profile matching needs a reflection file); the toy models
    // end their cycle without converging, so only the end of the run is asked.
    bool runs;
};

// Turns phase 1 into one with two hand-written operators, the identity and the inversion. Each
// operator gets a SYMM and an MSYM line, and with depmat also a DSYM line between them: depmat 0
// gives 2 x 2 = 4 lines, depmat 1 gives 2 x 3 = 6.
void Magnetic_User(int jbt, int depmat)
{
    auto& p = Job().Phases;
    p.Jbt(1) = jbt;
    p.Isy(1) = -1;
    // Must agree with the number of operators in the loop below, as MagMat and DepMat must agree
    // with the MSYM and DSYM lines written under each.
    p.Nsym(1) = 2;
    p.Cen(1) = 1;
    p.Laue(1) = 1;
    p.MagMat(1) = 1;
    p.DepMat(1) = depmat;
    std::vector<std::string> lines;
    for (const char* op : {"x,y,z", "-x,-y,-z"}) {
        lines.push_back(std::string("SYMM ") + op);
        if (depmat) lines.push_back("DSYM u,v,w, 0.500");
        lines.push_back("MSYM u,v,w, 0.000");
    }
    Set_Lines(1, lines);
}

// The lambdas call Job() only when Write_Fixture runs them, so building this table at program
// start does not touch the job.
const Fixture Fixtures[] = {
    {"pnma", [] { Job().Phases.Spg_Symbol(1) = "P n m a"; }, true},
    {"magnetic user", [] { Magnetic_User(1, 0); }, true},
    {"basis complex",
     [] {
         auto& p = Job().Phases;
         p.Jbt(1) = 1;
         p.Isy(1) = -2;
         // Four operators, matching the four in the loop below, each followed by two BASR/BASI
         // pairs: 1 + 4 = 5 lines per operator and 20 in all.
         p.Nsym(1) = 4;
         p.Cen(1) = 1;
         p.Laue(1) = 3;
         p.MagMat(1) = -2;
         p.N_Bas(1) = 1;
         // Marks the one coefficient as imaginary, so that a page falling back to a real
         // coefficient would change the written file.
         p.Bas_Imag_Flag(1, 1) = 1;
         std::vector<std::string> lines;
         for (const char* op : {"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z"}) {
             lines.push_back(std::string("SYMM ") + op);
             for (const char* b : {"BASR 1 0 0", "BASI 0 0 0", "BASR 0 1 0", "BASI 0 0 1"}) lines.emplace_back(b);
         }
         Set_Lines(1, lines);
     },
     true},
    {"modulated", [] { Magnetic_User(15, 1); }, true},
    {"profile matching clusters",
     [] {
         auto& p = Job().Phases;
         p.Jbt(1) = -2;
         // With Jbt -2 and More 1 this value makes the contribution page relabel the two fields
         // below as clusters, as the label test further down checks.
         p.Jvi(1) = 11;
         p.More(1) = 1;
         // Two different values other than zero, so that dropping or swapping them on the page
         // shows up in the file; both are exact in binary and come back unchanged from the text.
         p.RMub(1, 1) = 0.25f;
         p.RMuc(1, 1) = 0.5f;
     },
     false},
};

// Leaves the job as the engine reads it from the file, not as make built it, so the later
// comparisons start from a state that has already passed through the writer and the reader. The
// file names are relative, so a Work_Dir must be alive in the caller.
void Write_Fixture(const Fixture& fx)
{
    Load_Example();
    fx.make();
    // One cycle keeps the run short and is the cycle that the first test looks for in the
    // program's output.
    Job().Flags.NCY = 1;
    // Write_Job_To gives back an error text, so the empty string is success.
    ASSERT_EQ(Write_Job_To("fixture.pcr"), "");
    // Every fixture uses the same file names in one work directory, so the copy has to overwrite
    // the one before it.
    fs::copy_file("nacl.dat", "fixture.dat", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Load_Job(State(), "fixture")) << fx.name << testing::PrintToString(lodsen_tests::Box_Texts());
}

// Opens the phases dialog, lets act edit it, then presses OK. The press is put in before
// Serve_Phases_Dialog is called, so that the serving finds it and comes to an end. An empty act is
// skipped, because calling an empty std::function throws.
void Run_Phases_Ok(const std::function<void()>& act = {})
{
    Show_Phases_Dialog();
    kit::script::Settle();
    if (act) act();
    kit::script::Click(res::Dialog_Phases, 1);
    Serve_Phases_Dialog();
}

// Show and Serve must get the same phase and kind. Button 1 is OK and may be refused, which leaves
// the page open; button 2 closes the page without storing what it shows.
void Run_Symmetry(int f, int kind, const std::function<void()>& act = {}, int button = 1)
{
    Show_Symmetry_Page(f, kind);
    kit::script::Settle();
    if (act) act();
    kit::script::Click(res::Dialog_Symmetry, button);
    Serve_Symmetry_Page(f, kind);
}

// Here act works on the open page before the button is pressed. Button 2 gives up only what is
// still unsaved on the shown tab: a tab that was left earlier has already been stored.
void Run_Contribution(int f, const std::function<void()>& act = {}, int button = 1)
{
    Show_Contribution_Page(f);
    kit::script::Settle();
    if (act) act();
    kit::script::Click(res::Dialog_Contribution, button);
    Serve_Contribution_Page(f);
}

// Compares the whole text of the job before and after all three dialogs, so any field that a page
// fails to take over or writes back in another form shows up, even one that no check here names.
TEST(PhasePages, AnOkWithoutAChangeWritesTheSameFileWhichTheEngineReadsAndRuns)
{
    Work_Dir dir("lodsen_phase_same");
    for (const Fixture& fx : Fixtures) {
        Write_Fixture(fx);
        const std::string before = Writer_Text();
        const int kind = Job().Phases.Jbt(1);
        const int nsym = Job().Phases.Nsym(1), cen = Job().Phases.Cen(1);
        Run_Phases_Ok();
        Run_Symmetry(1, kind);
        Run_Contribution(1);
        EXPECT_EQ(Writer_Text(), before) << fx.name;
        // The operators and centre the engine took from the file, kept.
        EXPECT_EQ(Job().Phases.Nsym(1), nsym) << fx.name;
        EXPECT_EQ(Job().Phases.Cen(1), cen) << fx.name;
        // The lines the OK built: 2 representations x 4 operators of complex functions, 20 lines;
        // a modulated phase's displacement line before its moment line, as the engine reads them.
        const auto& p = Job().Phases;
        // The braces keep the if/else inside the gtest macro apart from this if.
        if (std::string(fx.name) == "basis complex") { EXPECT_EQ(p.N_Mag_Group_Lines(1), 20); }
        if (std::string(fx.name) == "modulated") {
            ASSERT_EQ(p.N_Mag_Group_Lines(1), 6);
            EXPECT_EQ(p.Mag_Group_Lines(1, 2).trimmed(), "DSYM u,v,w, 0.500");
            EXPECT_EQ(p.Mag_Group_Lines(1, 3).trimmed(), "MSYM u,v,w, 0.000");
        }
        EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{}) << fx.name;
        // Takes the job through the file once more: the text must also hold after saving and
        // reading back, not only in memory.
        ASSERT_TRUE(Save_Job(State()));
        ASSERT_TRUE(Load_Job(State(), "fixture")) << fx.name;
        EXPECT_EQ(Writer_Text(), before) << fx.name;
        // The refinement program reads it and runs its cycle to the end.
        if (!fx.runs) continue;
        bremtok_test::Process_Options options;
        // Bounds a run that hangs, so that the test fails and does not block the whole suite.
        options.timeout_seconds = 120;
        // The program gets the job name without an extension and finds fixture.pcr and fixture.dat
        // in the work directory. It is judged by its output: the end mark, no interruption, and
        // the first cycle reached.
        const auto run = bremtok_test::Run_Process({BREMTOK_BRK2K, "fixture"}, options);
        EXPECT_NE(run.out.find(" => END"), std::string::npos) << fx.name << run.out << run.err;
        EXPECT_EQ(run.out.find("Program interrupted"), std::string::npos) << fx.name;
        EXPECT_NE(run.out.find("CYCLE:       1"), std::string::npos) << fx.name;
    }
}

// Whether each tab of the symmetry page can be chosen, as the widgets show it.
std::vector<bool> Symmetry_Tabs_Enabled()
{
    // Tabs count from 1 and the vector from 0, so tab k stands at index k - 1.
    std::vector<bool> on;
    for (int k = 1; k <= static_cast<int>(std::size(res::Symmetry_Pages)); ++k)
        on.push_back(kit::script::Tab_Enabled(res::Dialog_Symmetry, res::Symmetry_Tabs, k));
    return on;
}

// Operators fill the grid from left to right: operator 1 stands in column 2 and operator 2 in
// column 5 of row 1, and a third would start row 2. The rotation and displacement grids instead
// have one row per matrix, so two operators with one matrix each give two rows.
TEST(PhasePages, UserOperatorsAreShownTwoARowAndWrittenBackAsLines)
{
    Work_Dir dir("lodsen_phase_lines");
    Load_Example();
    Magnetic_User(15, 1);
    Show_Symmetry_Page(1, 15);
    kit::script::Settle();
    EXPECT_EQ(Symmetry_Tabs_Enabled(), (std::vector<bool>{true, true, false}));
    kit::WDialogSelect(res::Page_Operators);
    EXPECT_EQ(kit::Grid_Rows(res::Operator_Grid), 1);
    EXPECT_EQ(Cell(res::Operator_Grid, 2, 1), "x,y,z");
    EXPECT_EQ(Cell(res::Operator_Grid, 5, 1), "-x,-y,-z");
    kit::WDialogSelect(res::Page_Magnetic);
    EXPECT_EQ(kit::Grid_Rows(res::Rotation_Grid), 2);
    EXPECT_EQ(Cell(res::Rotation_Grid, 2, 1), "u,v,w");
    // Phases are shown with three decimals in a cell text eight characters wide, so the leading
    // blanks are part of what is compared.
    EXPECT_EQ(Cell(res::Rotation_Grid, 3, 1), "   0.000");
    EXPECT_EQ(Cell(res::Displacement_Grid, 3, 2), "   0.500");
    kit::script::Click(res::Dialog_Symmetry, 2);
    Serve_Symmetry_Page(1, 15);
}

// First a good entry goes through OK, then each bad one is tried on a freshly opened page. The
// good entry comes first so that the job the refusals must leave alone is one that came from typed
// cells.
TEST(PhasePages, TheSymmetryOkStoresTypedOperatorsAndRefusesWhatItCannotHold)
{
    Work_Dir dir("lodsen_phase_refusals");
    Load_Example();
    Magnetic_User(1, 0);
    auto& p = Job().Phases;
    // Three operators, one magnetic matrix each: six lines, the phase in six characters.
    // Driven by hand: the page stays loaded between its messages.
    Show_Symmetry_Page(1, 1);
    kit::script::Settle();
    kit::WDialogSelect(res::Page_Operators);
    // Two grid rows have room for four operators, so the count is what says that only three are
    // used. The third goes to row 2, column 2, and its matrix to row 3 of the rotation grid.
    kit::WDialogPutInteger(res::Symmetry_Count, 3);
    kit::WGridRows(res::Operator_Grid, 2);
    kit::WGridPutCellString(res::Operator_Grid, 2, 2, "-x,y,-z");
    kit::WDialogSelect(res::Page_Magnetic);
    kit::WGridRows(res::Rotation_Grid, 3);
    kit::WGridPutCellString(res::Rotation_Grid, 2, 3, "-u,v,-w");
    // Typed as 0.5 and expected in the stored line as 0.500: the OK reads the number and formats
    // it anew instead of copying the text.
    kit::WGridPutCellString(res::Rotation_Grid, 3, 3, "0.5");
    kit::script::Click(res::Dialog_Symmetry, 1);
    Serve_Symmetry_Page(1, 1);
    ASSERT_EQ(p.N_Mag_Group_Lines(1), 6);
    std::vector<std::string> lines;
    for (int k = 1; k <= 6; ++k) lines.emplace_back(p.Mag_Group_Lines(1, k).trimmed());
    EXPECT_EQ(lines, (std::vector<std::string>{"SYMM x,y,z", "MSYM u,v,w, 0.000", "SYMM -x,-y,-z", "MSYM u,v,w, 0.000",
                                               "SYMM -x,y,-z", "MSYM -u,v,-w, 0.500"}));
    EXPECT_EQ(p.Nsym(1), 3);
    // An unreadable operator: the box, the page open, nothing stored.
    const std::string before = Writer_Text();
    // One bad entry: act types it and box is the text expected in the message. An empty box means
    // that only the appearance of one message is checked, not its wording.
    struct Refusal {
        const char* name;
        std::function<void()> act;
        std::string box;
    };
    const std::string too_many =
        "Too many symmetry operators or matrices: at most 48 operators, 100 rows of matrices and 200 rows of basis "
        "functions";
    const Refusal refusals[] = {
        {"bad operator", [] { kit::WDialogSelect(res::Page_Operators); kit::WGridPutCellString(res::Operator_Grid, 2, 1, "x,y,q"); },
         "Symmetry Operators undefined"},
        {"bad phase", [] { kit::WDialogSelect(res::Page_Magnetic); kit::WGridPutCellString(res::Rotation_Grid, 3, 2, "a"); },
         "Symmetry Operators undefined"},
        {"49 operators", [] { kit::WDialogSelect(res::Page_Operators); kit::WDialogPutInteger(res::Symmetry_Count, 49); }, too_many},
        {"101 rows", [] {
             kit::WDialogSelect(res::Page_Operators);
             // 34 operators are within the limit of 48, but with 3 matrices each they need 34 x 3
             // = 102 rows, more than the 100 allowed; 33 operators would need 99 and fit.
             kit::WDialogPutInteger(res::Symmetry_Count, 34);
             kit::WDialogSelect(res::Page_Magnetic);
             kit::WDialogPutInteger(res::Rotation_Count, 3);
         }, too_many},
        {"no group", [] { Choose(res::Dialog_Symmetry, res::Symmetry_Mode, 1); kit::WDialogPutString(res::Symmetry_Symbol, "P 4/n x m"); },
         ""},
    };
    for (const Refusal& r : refusals) {
        Show_Symmetry_Page(1, 1);
        kit::script::Settle();
        r.act();
        kit::script::Settle();
        kit::WDialogSelect(res::Dialog_Symmetry);
        // Set again after act and Settle so that the OK takes the intended path: mode 1 reads the
        // symbol, mode 2 reads the typed operators and matrices.
        kit::WDialogPutOption(res::Symmetry_Mode, std::string(r.name) == "no group" ? 1 : 2);
        if (std::string(r.name) == "no group") kit::WDialogPutString(res::Symmetry_Symbol, "P 4/n x m");
        kit::script::Click(res::Dialog_Symmetry, 1);
        // A refused OK leaves the page open, so a second press, button 2, waits behind it to close
        // the page and let Serve_Symmetry_Page return.
        kit::script::Click(res::Dialog_Symmetry, 2);
        // The boxes add up over the whole test, so the number before serving is kept and exactly
        // one more is expected.
        const std::size_t boxes = kit::script::Boxes().size();
        Serve_Symmetry_Page(1, 1);
        ASSERT_EQ(kit::script::Boxes().size(), boxes + 1) << r.name;
        if (!r.box.empty()) {
            EXPECT_EQ(kit::script::Boxes().back().text, r.box) << r.name;
        }
        EXPECT_EQ(Writer_Text(), before) << r.name;
    }
}

// Each line of the fixture has six parts divided by bars: the Hall symbol, the usual symbol, 1 for
// a centric group, the Laue class counted from 1, the multiplicity and the number of operators.
// Both the symbol lookup and the page built from it are held against these values.
TEST(PhasePages, TheAutomaticModeShowsWhatCctbxGivesForEverySetting)
{
    Work_Dir dir("lodsen_phase_automatic");
    Load_Example();
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/automatic_symmetry.txt");
    ASSERT_TRUE(in);
    std::string line;
    int settings = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> parts;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) {
            // Trims the blanks around a part. Each part must hold at least one other character,
            // because substr throws when nothing is found.
            const std::size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
            parts.push_back(part.substr(a, b - a + 1));
        }
        ASSERT_EQ(parts.size(), 6u) << line;
        // Every cctbx symbol names its group, "B b m b" (the table's old B A M B) among them.
        const bool known = true;
        EXPECT_EQ(Group_Of_Symbol(parts[1]).error.empty(), known) << parts[1];
        for (const std::string& symbol : known ? std::vector<std::string>{parts[1], parts[0]} : std::vector<std::string>{parts[0]}) {
            // The two ways of writing a setting must lead to the same centre, Laue class,
            // multiplicity and operator count.
            const Symbol_Group g = Group_Of_Symbol(symbol);
            EXPECT_EQ(g.error, "") << symbol;
            EXPECT_EQ(g.centric, parts[2] == "1") << symbol;
            EXPECT_EQ(g.laue, std::stoi(parts[3])) << symbol;
            EXPECT_EQ(g.multiplicity, std::stoi(parts[4])) << symbol;
            EXPECT_EQ(g.operators, std::stoi(parts[5])) << symbol;
        }
        // The page of a phase with that symbol (the Hall symbol, which every setting has).
        Job().Phases.Spg_Symbol(1) = parts[0];
        Show_Symmetry_Page(1, 0);
        kit::WDialogSelect(res::Page_Operators);
        // The Laue number in the file counts from 1 and the table from 0, hence the minus one.
        EXPECT_EQ(Menu_Text(res::Symmetry_Laue), res::Laue_Classes[std::stoi(parts[3]) - 1]) << parts[1];
        bool centric = false;
        kit::WDialogGetCheckBox(res::Symmetry_Centric, centric);
        EXPECT_EQ(centric, parts[2] == "1") << parts[1];
        int n = 0;
        kit::WDialogGetInteger(res::Symmetry_Count, n);
        EXPECT_EQ(n, std::stoi(parts[5])) << parts[1];
        // Two operators to a row, rounded up and limited to 24 rows: 1 operator takes one row, 3
        // take two, 4 also take two.
        EXPECT_EQ(kit::Grid_Rows(res::Operator_Grid), std::min(24, (n + 1) / 2)) << parts[1];
        // The page is dropped without being served, since no button was pressed; the next setting
        // then opens it afresh.
        kit::WDialogUnload(res::Dialog_Symmetry);
        ++settings;
    }
    // Guards the loop itself: a shortened fixture file would otherwise pass with fewer settings
    // checked.
    EXPECT_EQ(settings, 530);
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(PhasePages, TheAutomaticPageListsTheGroupAndAMisspeltSymbolGivesTheBox)
{
    Work_Dir dir("lodsen_phase_symbol");
    Load_Example();
    auto& p = Job().Phases;
    p.Jbt(1) = -2;
    // A value other than 0 that serves as a marker: it must outlive a change of letter case and go
    // back to 0 when the group changes.
    p.Irf(1, 1) = 2;
    p.Spg_Symbol(1) = "P 21/c";
    Show_Symmetry_Page(1, -2);
    kit::script::Settle();
    // A group from its symbol: the operators alone can be chosen.
    EXPECT_EQ(Symmetry_Tabs_Enabled(), (std::vector<bool>{true, false, false}));
    kit::WDialogSelect(res::Page_Operators);
    EXPECT_EQ(Menu_Text(res::Symmetry_Laue), "2/m");
    bool centric = false;
    kit::WDialogGetCheckBox(res::Symmetry_Centric, centric);
    EXPECT_TRUE(centric);
    int n = 0;
    kit::WDialogGetInteger(res::Symmetry_Count, n);
    // P 21/c has four general positions, but the grid lists only two operators because the ticked
    // centre stands for the other half.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(kit::Grid_Rows(res::Operator_Grid), 1);
    EXPECT_EQ(Cell(res::Operator_Grid, 2, 1), "x,y,z");
    EXPECT_EQ(Cell(res::Operator_Grid, 5, 1), "-x,y+1/2,-z+1/2");
    // In automatic mode the operators follow from the symbol, so their cells cannot be edited.
    EXPECT_EQ(kit::WInfoGridCell(res::Operator_Grid, 2, 1), kit::Field_Read_Only);
    // The symbol changed only in case keeps the reflection list; a misspelt one is refused.
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogPutString(res::Symmetry_Symbol, "p 21/C");
    kit::script::Click(res::Dialog_Symmetry, 1);
    Serve_Symmetry_Page(1, -2);
    EXPECT_EQ(p.Irf(1, 1), 2);
    // The symbol is stored as it was typed, even though it names the same group as before.
    EXPECT_EQ(p.Spg_Symbol(1).trimmed(), "p 21/C");
    Show_Symmetry_Page(1, -2);
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogPutString(res::Symmetry_Symbol, "P 21/q");
    kit::script::Click(res::Dialog_Symmetry, res::Symmetry_Automatic);
    kit::script::Click(res::Dialog_Symmetry, 1);
    kit::script::Click(res::Dialog_Symmetry, 2);
    Serve_Symmetry_Page(1, -2);
    // One box for the press of the automatic button and one for the OK, both with the misspelt
    // symbol in the field. The stored symbol stays that of the last accepted OK.
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(p.Spg_Symbol(1).trimmed(), "p 21/C");
    // Another group resets the reflection lists of a profile-matching phase.
    Show_Symmetry_Page(1, -2);
    kit::script::Settle();
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogPutString(res::Symmetry_Symbol, "P n m a");
    kit::script::Click(res::Dialog_Symmetry, 1);
    Serve_Symmetry_Page(1, -2);
    EXPECT_EQ(p.Irf(1, 1), 0);
    // P n m a has eight general positions, held as 4 operators and a centre that doubles them.
    EXPECT_EQ(p.Nsym(1), 4);
    EXPECT_EQ(p.Cen(1), 2);
}

// A ticked box stands for -1 and an empty one for 1. The slots of Time_Rev follow the listed
// operators, and the slot after the last one belongs to the inversion: this group lists two
// operators, so the inversion is slot 3.
TEST(PhasePages, TimeReversalOfNuclearAndMagneticPhases)
{
    Work_Dir dir("lodsen_phase_reversal");
    Load_Example();
    auto& p = Job().Phases;
    p.Jbt(1) = 10;
    p.Mag_Symmetry_Below(1) = true;
    p.Spg_Symbol(1) = "P 1 2/m 1";
    p.Time_Rev(1, 1) = 1;
    p.Time_Rev(1, 2) = -1;
    p.Time_Rev(1, 3) = -1;
    Show_Symmetry_Page(1, 10);
    kit::script::Settle();
    kit::WDialogSelect(res::Page_Operators);
    // Each variable starts as the opposite of what is expected, so a read that leaves it untouched
    // fails the check.
    bool tr1 = true, tr2 = false, inversion = false;
    kit::WGridGetCellCheckBox(res::Operator_Grid, 3, 1, tr1);
    kit::WGridGetCellCheckBox(res::Operator_Grid, 6, 1, tr2);
    kit::WDialogGetCheckBox(res::Inversion_Reversal, inversion);
    EXPECT_FALSE(tr1);
    EXPECT_TRUE(tr2);
    EXPECT_TRUE(inversion);
    // Operator 1 and the inversion are switched in opposite directions while operator 2 is left
    // alone, which shows that each box reaches its own slot.
    kit::WGridPutCellCheckBox(res::Operator_Grid, 3, 1, true);
    kit::WDialogPutCheckBox(res::Inversion_Reversal, false);
    kit::script::Click(res::Dialog_Symmetry, 1);
    Serve_Symmetry_Page(1, 10);
    EXPECT_EQ(p.Time_Rev(1, 1), -1);
    EXPECT_EQ(p.Time_Rev(1, 2), -1);
    EXPECT_EQ(p.Time_Rev(1, 3), 1);
}

// ---- Phases dialog

void Three_Phases()
{
    Load_Example();
    auto& job = Job();
    // Copy_Phase leaves the phase count to its caller, so Nph is raised after each copy; two
    // rounds turn one phase into three.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(bremtok::engine::Copy_Phase(1));
        ++job.Flags.Nph;
    }
    job.Phases.Phase_Name(2) = "Second";
    job.Phases.Phase_Name(3) = "Third";
    // Phase 3 gets a weight of its own and a calculation code that has no menu item, two things
    // that an OK on the dialog must not lose.
    job.Phases.ATZ(3) = 2.5f;
    job.Phases.Jbt(3) = 6;
}

TEST(PhasePages, NavigationStoresTheShownPhaseFirst)
{
    Work_Dir dir("lodsen_phases_navigation");
    Three_Phases();
    auto& p = Job().Phases;
    Show_Phases_Dialog();
    kit::script::Settle();
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Phases), "Phase Information: Phase 1");
    EXPECT_EQ(kit::Field_State(res::Phase_Previous), kit::Field_Disabled);
    EXPECT_EQ(Menu_Text(res::Phase_Calculation), "Structural Model (Rietveld Method)");
    kit::WDialogPutString(res::Phase_Name_Field, "Edited");
    Choose(res::Dialog_Phases, res::Phase_Calculation, 10);
    // The dialog stays loaded and takes the title of the phase it shows.
    kit::script::Click(res::Dialog_Phases, res::Phase_Next);
    // Pump handles the waiting messages and leaves the dialog open, so its fields can be checked
    // between two presses; Serve_Phases_Dialog would go on until the dialog is closed.
    lodsen_tests::Pump(Phases_Message);
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Phases), "Phase Information: Phase 2");
    EXPECT_EQ(Shown(res::Phase_Name_Field), "Second");
    EXPECT_EQ(kit::Field_State(res::Phase_Previous), kit::Field_Enabled);
    kit::script::Click(res::Dialog_Phases, res::Phase_Next);
    // Leaves with button 2, yet the edits to phase 1 checked below are in the job, because the
    // step to the next phase had already stored them.
    kit::script::Click(res::Dialog_Phases, 2);
    Serve_Phases_Dialog();
    EXPECT_EQ(p.Phase_Name(1).trimmed(), "Edited");
    EXPECT_EQ(p.Jbt(1), 10);
    EXPECT_EQ(Shown_Phase(), 3);
    // Phase 3 as the last one left: a given weight, a code without an item, both kept by OK.
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Last);
    kit::script::Click(res::Dialog_Phases, 1);
    Serve_Phases_Dialog();
    EXPECT_EQ(p.Jbt(3), 6);
    EXPECT_FLOAT_EQ(p.ATZ(3), 2.5f);
    // The same phase first: shown as given, no item.
    ASSERT_TRUE(bremtok::engine::Delete_Phase(1));
    ASSERT_TRUE(bremtok::engine::Delete_Phase(1));
    Job().Flags.Nph = 1;
    Show_Phases_Dialog();
    kit::script::Settle();
    int selected = 0;
    // The call is given the first button of the group and returns the identifier of the selected
    // one, which is why the result is compared with a field name and not with a number from 1.
    kit::WDialogGetRadioButton(res::Weight_Automatic, selected);
    EXPECT_EQ(selected, res::Weight_Given);
    EXPECT_EQ(Shown(res::Weight_Coefficient), "    2.50");
    EXPECT_EQ(kit::Field_State(res::Weight_Coefficient), kit::Field_Enabled);
    EXPECT_EQ(Menu_Text(res::Phase_Calculation), "");
    kit::script::Click(res::Dialog_Phases, 2);
    Serve_Phases_Dialog();
    // The automatic weight: 0, greyed.
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Weight_Automatic);
    kit::script::Click(res::Dialog_Phases, 1);
    Serve_Phases_Dialog();
    EXPECT_FLOAT_EQ(p.ATZ(1), 0.0f);
    // The last phase deleted: no phase shown, its fields blank and greyed.
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Delete);
    lodsen_tests::Pump(Phases_Message);
    EXPECT_EQ(Job().Flags.Nph, 0);
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Phases), "Phase Information: Phase 0");
    EXPECT_EQ(Shown(res::Phase_Name_Field), "");
    // With no phase left there is nothing these fields could store into, so they must not accept
    // input.
    for (int field : {res::Phase_Name_Field, res::Weight_Automatic, res::Weight_Coefficient})
        EXPECT_EQ(kit::Field_State(field), kit::Field_Disabled) << field;
    kit::script::Click(res::Dialog_Phases, 2);
    Serve_Phases_Dialog();
}

TEST(PhasePages, AddStartsFromAResetSlotAndDeleteMovesTheLaterPhasesDown)
{
    Work_Dir dir("lodsen_phases_add");
    Three_Phases();
    auto& job = Job();
    auto& p = job.Phases;
    const int atoms = p.Nat(1);
    // Makes the later check for zero atoms in the new phase worth something: the copied phases
    // must have atoms to begin with.
    ASSERT_GT(atoms, 0);
    // Delete phase 2 of 3: the former third shows as phase 2.
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Next);
    kit::script::Click(res::Dialog_Phases, res::Phase_Delete);
    kit::script::Click(res::Dialog_Phases, 2);
    Serve_Phases_Dialog();
    EXPECT_EQ(job.Flags.Nph, 2);
    EXPECT_EQ(p.Phase_Name(2).trimmed(), "Third");
    EXPECT_EQ(Shown_Phase(), 2);
    // Add from phase 1: phase 3, a slot without atoms or symmetry lines of the phase deleted.
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Add);
    kit::script::Click(res::Dialog_Phases, 1);
    Serve_Phases_Dialog();
    EXPECT_EQ(job.Flags.Nph, 3);
    EXPECT_EQ(Shown_Phase(), 3);
    EXPECT_EQ(p.Nat(3), 0);
    EXPECT_EQ(p.Phase_Name(3).trimmed(), "");
    EXPECT_EQ(p.Spg_Symbol(3).trimmed(), "");
    EXPECT_EQ(p.Contributes(3, 1), 0);
    EXPECT_EQ(p.Jbt(3), 0);
    // The new phase adds no atoms, so its range ends where that of phase 2 does: phases 1 and 2
    // are copies with the same number of atoms each, which gives 2 x atoms.
    EXPECT_EQ(bremtok::engine::Phase_Atoms_Of(3).through, 2 * atoms);
    // The job with its new phase is written and read back (the former third without its modes).
    p.Jbt(2) = 0;
    p.Spg_Symbol(3) = "F m -3 m";
    p.Phase_Name(3) = "Added";
    ASSERT_EQ(Write_Job_To("added.pcr"), "");
    fs::copy_file("nacl.dat", "added.dat", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Load_Job(State(), "added")) << testing::PrintToString(lodsen_tests::Box_Texts());
    EXPECT_EQ(Job().Flags.Nph, 3);
    // Sixteen phases: Add adds nothing.
    Job().Flags.Nph = 16;
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Add);
    kit::script::Click(res::Dialog_Phases, 2);
    Serve_Phases_Dialog();
    EXPECT_EQ(Job().Flags.Nph, 16);
    EXPECT_EQ(Shown_Phase(), 16);
}

TEST(PhasePages, OnePhaseAndOnePatternContributeAndTheMainButtonOpensTheDialog)
{
    Work_Dir dir("lodsen_phases_button");
    Load_Example();
    Job().Phases.Contributes(1, 1) = 0;
    kit::Message ok;
    ok.win = res::Dialog_Phases;
    ok.value1 = 1;
    // The OK is queued first because the press on the main button opens the dialog and serves it
    // within the same call, which returns only when the dialog is closed.
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Phases;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    // With a single phase and a single pattern the OK itself turns the contribution on, although
    // it was set to 0 above and nobody touched it.
    EXPECT_EQ(Job().Phases.Contributes(1, 1), 1);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Phases));
}

// ---- Pattern-contribution page

void Two_Patterns()
{
    Load_Example();
    // As with phases, the engine copies the pattern and the caller raises the count.
    ASSERT_TRUE(bremtok::engine::Copy_Pattern(1));
    ++Job().Flags.N_Patterns;
    auto& p = Job().Phases;
    p.Contributes(1, 2) = 1;
    p.Jtyp(1, 2) = -1;
    // A profile shape without a menu item: the page shows an empty choice for it and the OK must
    // keep the number.
    p.Npr(1, 2) = 13;
    p.Irf(1, 2) = -4;
}

TEST(PhasePages, TheContributionTabsShowTheirPatternAndStoreOnLeaving)
{
    Work_Dir dir("lodsen_contribution_tabs");
    Two_Patterns();
    auto& p = Job().Phases;
    Show_Contribution_Page(1);
    kit::script::Settle();
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Contribution),
              "Pattern Contribution Information for Phase   1");
    // Two patterns: the tabs of patterns 3 to 7 cannot be chosen.
    for (int k = 1; k <= static_cast<int>(std::size(res::Contribution_Pages)); ++k)
        EXPECT_EQ(kit::script::Tab_Enabled(res::Dialog_Contribution, res::Contribution_Tabs, k), k <= 2) << k;
    // The pages count from 0, so index 1 is the tab of pattern 2. The tabs share their field
    // identifiers, so the page has to be selected before a field is read, or the value of another
    // pattern would come back.
    kit::WDialogSelect(res::Contribution_Pages[1]);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Pattern_Kind_1, selected);
    // Kind -1 selects the third button of the group, two after the first.
    EXPECT_EQ(selected, res::Pattern_Kind_1 + 2);
    EXPECT_EQ(Menu_Text(res::Contribution_Shape), "");
    EXPECT_EQ(Menu_Text(res::Reflection_List), "Integrated Intensities");
    kit::WDialogSelect(res::Contribution_Pages[0]);
    EXPECT_EQ(Menu_Text(res::Contribution_Shape), "Thompson-Cox-Hastings pseudo-Voigt * Axial divergence asymmetry");
    EXPECT_EQ(kit::Field_State(res::Brindley_Field), kit::Field_Disabled);
    // Tab 1 cleared and left: stored at the change, its kind, shape and list kept.
    const int jtyp = p.Jtyp(1, 1), npr = p.Npr(1, 1), irf = p.Irf(1, 1);
    kit::script::Click(res::Contribution_Pages[0], res::Contributes_Box);
    // Changing the tab is what stores tab 1; the press of button 2 that follows does not take it
    // back.
    kit::script::Choose_Tab(res::Dialog_Contribution, res::Contribution_Tabs, 2);
    kit::script::Click(res::Dialog_Contribution, 2);
    Serve_Contribution_Page(1);
    EXPECT_EQ(p.Contributes(1, 1), 0);
    EXPECT_EQ(p.Jtyp(1, 1), jtyp);
    EXPECT_EQ(p.Npr(1, 1), npr);
    EXPECT_EQ(p.Irf(1, 1), irf);
    // Tab 2 by OK without a visit: -4 is stored back as 4, a shape without an item kept.
    Run_Contribution(1);
    EXPECT_EQ(p.Contributes(1, 2), 1);
    EXPECT_EQ(p.Jtyp(1, 2), -1);
    EXPECT_EQ(p.Irf(1, 2), 4);
    EXPECT_EQ(p.Npr(1, 2), 13);
}

// The box is clicked on the tab of pattern 1 in both rounds, and each click switches the one value
// held for the phase: first from 0 to 1, then back to 0. The single message in the list comes from
// switching it off; switching it on brings none.
TEST(PhasePages, MoreIsOneValueOfThePhaseOnEveryTab)
{
    Work_Dir dir("lodsen_contribution_more");
    Two_Patterns();
    auto& p = Job().Phases;
    p.More(1) = 0;
    Run_Contribution(1, [] { kit::script::Click(res::Contribution_Pages[0], res::More_Box); });
    EXPECT_EQ(p.More(1), 1);
    Run_Contribution(1, [] { kit::script::Click(res::Contribution_Pages[0], res::More_Box); });
    EXPECT_EQ(p.More(1), 0);
    EXPECT_EQ(lodsen_tests::Box_Texts(),
              std::vector<std::string>{"Disabling this option could be affect other options. See the manual"});
}

TEST(PhasePages, ClusterLabelsOfProfileMatchingAndTheIntegratedLabels)
{
    Work_Dir dir("lodsen_contribution_labels");
    Load_Example();
    auto& p = Job().Phases;
    p.Jbt(1) = -2;
    p.Jvi(1) = 11;
    p.More(1) = 1;
    Show_Contribution_Page(1);
    kit::script::Settle();
    kit::WDialogSelect(res::Contribution_Pages[0]);
    EXPECT_EQ(Shown(res::Rmub_Label), res::Cluster_I);
    EXPECT_EQ(Shown(res::Rmuc_Label), res::Cluster_II);
    EXPECT_EQ(kit::Field_State(res::Rmua_Field), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Contribution, 2);
    Serve_Contribution_Page(1);
    // Integrated intensities: the weight field, its own labels.
    p.Irf(1, 1) = 4;
    Show_Contribution_Page(1);
    kit::WDialogSelect(res::Contribution_Pages[0]);
    EXPECT_EQ(Shown(res::Rmub_Label), res::Rmub_Text);
    EXPECT_EQ(kit::Field_State(res::Rmua_Field), kit::Field_Enabled);
    kit::script::Click(res::Dialog_Contribution, 2);
    Serve_Contribution_Page(1);
}

}  // namespace

namespace {

// The line after the first line that begins with head.
std::string Line_After(const std::string& text, std::string_view head)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(text);
    // Stops one line early so that i + 1 is always a valid index; a head found only on the last
    // line, or not at all, gives an empty string.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].starts_with(head)) return lines[i + 1];
    return {};
}

}  // namespace

// Each basis-function coefficient of a magnetic phase is a choice cell, Real or Imaginary, showing
// the file's indicator; a choice made there is what the saved file's indicator line says.
TEST(PhasePages, TheCoefficientTypesAreChoiceCellsOfTheFilesIndicators)
{
    Work_Dir dir("lodsen_phase_coefficient_types");
    fs::copy_file(bremtok_test::Fixture_Path("mn_moments_basis.pcr"), "mn.pcr");
    // The copy can take over a read-only mode from the fixture, and Save_Job writes to this same
    // file further down.
    fs::permissions("mn.pcr", fs::perms::owner_write, fs::perm_options::add);
    const std::string indicator = "! Real(0)-Imaginary(1) indicator for Ci";
    lodsen_tests::Start();
    ASSERT_TRUE(Load_Job(State(), "mn")) << testing::PrintToString(lodsen_tests::Box_Texts());
    ASSERT_EQ(Job().Phases.N_Bas(1), 3);
    const int kind = Job().Phases.Jbt(1);
    Run_Symmetry(1, kind, [] {
        const int page = res::Page_Representations, grid = res::Coefficient_Grid;
        // A failed ASSERT leaves only this lambda; Run_Symmetry still presses the button and
        // closes the page.
        ASSERT_EQ(kit::script::Column_Heading(page, grid, 2), "Coefficient Ci Type");
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(kit::script::Cell_Choices(page, grid, 2, row), (std::vector<std::string>{"Real", "Imaginary"})) << row;
            EXPECT_EQ(kit::script::Cell_Text(page, grid, 2, row), "Real") << row;
        }
        // Only the second row is changed, so the flags must read 0, 1, 0: the rows on either side
        // show that the choice did not spill over.
        lodsen_tests::Choose_Entry(page, grid, 2, 2, "Imaginary");
    });
    EXPECT_EQ(Job().Phases.Bas_Imag_Flag(1, 1), 0);
    EXPECT_EQ(Job().Phases.Bas_Imag_Flag(2, 1), 1);
    EXPECT_EQ(Job().Phases.Bas_Imag_Flag(3, 1), 0);
    ASSERT_TRUE(Save_Job(State())) << testing::PrintToString(lodsen_tests::Box_Texts());
    // Each flag is written three characters wide, so 0, 1, 0 becomes this text with its leading
    // blanks.
    EXPECT_EQ(Line_After(bremtok_test::Read_File("mn.pcr"), indicator), "  0  1  0");
    // Read back (the calculation reads no data file), the page shows the saved choice.
    ASSERT_TRUE(Load_Job(State(), "mn")) << testing::PrintToString(lodsen_tests::Box_Texts());
    // This time the page is only looked at and left with button 2, so nothing is stored again.
    Run_Symmetry(1, kind, [] {
        EXPECT_EQ(kit::script::Cell_Text(res::Page_Representations, res::Coefficient_Grid, 2, 2), "Imaginary");
        EXPECT_EQ(kit::script::Cell_Text(res::Page_Representations, res::Coefficient_Grid, 2, 3), "Real");
    }, 2);
}
