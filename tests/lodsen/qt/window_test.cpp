// Lodsen's dialogs, selectors, printing and listing window on real widgets (the offscreen
// platform), opened by the program's own calls: the fields in the resource's order, the main
// dialog modeless and the About box modal, a picture of each kept in the test's output; each
// selector lists exactly the files its filter names; a print without a printer is a PDF file;
// a listing shows unwrapped in a fixed font with a horizontal scroll bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/atoms_pages.h"
// The atoms pages' resources, beside their pages.
#include "resources/lodsen/atoms_dialogs.h"
#include "editor/dialogs/background_pages.h"
#include "editor/dialogs/constraint_pages.h"
#include "editor/dialogs/general_pages.h"
#include "editor/dialogs/microstructure_pages.h"
#include "editor/dialogs/output_pages.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/dialogs/resolution_pages.h"
#include "editor/dialogs/restraint_pages.h"
#include "editor/dialogs/template_pages.h"
#include "editor/importers/structure_importers.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "lodsen/lodsen_session.h"
#include "lodsen/new_job_walk.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/constraint_dialogs.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/general_dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/output_dialogs.h"
#include "resources/lodsen/pattern_dialogs.h"
#include "resources/lodsen/phase_dialogs.h"
#include "resources/lodsen/phase_pattern_dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"
#include "resources/lodsen/resolution_dialogs.h"
#include "resources/lodsen/restraint_dialogs.h"
#include "resources/lodsen/template_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using Names = std::vector<std::string>;

// Puts the program in a fresh state for one test. The kit starts first because the main window is
// built on it, and the editor state, settings and job model are global, so without these resets a
// test would begin with what the previous one left behind. The window opens last, on the state
// just reset.
void Start()
{
    kit_tests::Start_Kit();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
}

// Gives the field ids in the order the template declares them, which the tests compare with the
// order the shown widgets report. Hidden fields are included, so callers with hidden fields must
// filter the result themselves.
std::vector<int> Resource_Order(const kit::Dialog_Template& d)
{
    std::vector<int> ids;
    for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

// Opens the dialogs one by one through the program's own calls and compares each with its
// resource: field order, modality, fit and tab pages. The ids met on the way are collected in seen
// and must equal the set of registered templates at the end, so a dialog registered without a row
// in one of the tables below fails the test.
TEST(LodsenQt, EveryDialogAsItsResourceLaysItOut)
{
    Work_Dir dir("lodsen_qt_dialogs");
    Start();
    const fs::path pictures = dir.path() / "pictures";
    fs::create_directories(pictures);
    struct Case {
        const kit::Dialog_Template& dialog;
        int mode;
    };
    // The main dialog has no loading step in the loop, since Start has already put it up with the
    // main window. The About box is loaded there by its own call.
    const Case cases[] = {{res::Dialogs[0], kit::Modeless}, {res::Dialogs[1], kit::Modal}};
    // Gathers the id of each dialog and tab page checked below, for the comparison with the
    // registered templates at the end.
    std::set<int> seen;
    for (const Case& c : cases) {
        const int id = c.dialog.id;
        if (id == res::Dialog_About) {
            // The program's own call, answered by its OK once it shows.
            Load_About_Box();
            // The click is queued before the show because a modal show does not return until the
            // box is answered. Queued after it, the click would come too late. The box is still
            // loaded afterwards, which the checks below rely on.
            kit::script::Click(id, 1);
            kit::WDialogShow(-1, -1, 0, kit::Modal);
        }
        ASSERT_TRUE(kit::Dialog_Is_Loaded(id)) << id;
        seen.insert(id);
        EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(c.dialog)) << id;
        EXPECT_EQ(kit::script::Dialog_Modality(id), c.mode) << id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(id) + ".png");
        kit_tests::Expect_Dialog_Fits(id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
    }
    // The refinement dialog with its tab pages, and its pattern pages, each by its own call on
    // the example; each shown semi-modeless, then closed.
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    // Pattern 1 gets three background positions, 30, 60 and 90, in the loaded job itself. This has
    // to come before the pages below are opened on that job.
    bremtok::engine::Job().Patterns.Nba(1) = 3;
    for (int i = 1; i <= 3; ++i) bremtok::engine::Job().Patterns.Bkg_Pos(i, 1) = 30.0f * static_cast<float>(i);
    // One dialog to open: show is the program's call that opens it, and id is the dialog that must
    // be loaded once the call returns.
    struct Page {
        std::function<void()> show;
        int id;
    };
    // Wrapping the calls in lambdas gives them one signature whatever arguments they take. An
    // ASSERT inside a lambda leaves just that lambda, so it is the loaded check in the loop that
    // stops the test when a dialog did not come up.
    const Page pages[] = {
        {Show_Patterns_Dialog, res::Dialog_Patterns},
        {[] { Show_Background_Kind_Page(1); }, res::Dialog_Background_Kind},
        {[] { Show_Excluded_Regions_Page(1); }, res::Dialog_Excluded_Regions},
        {[] { Show_Data_File_Page(1); }, res::Dialog_Data_File},
        {[] { Show_Geometry_Page(1); }, res::Dialog_Geometry},
        {[] { Show_Scattering_Sets_Page(1); }, res::Dialog_Scattering_Sets},
        {Show_Refinement_Dialog, res::Dialog_Refinement},
        {[] { Show_Instrumental_Page(1); }, res::Dialog_Instrumental},
        {[] { Show_Microabsorption_Page(1); }, res::Dialog_Microabsorption},
        {[] { Show_Background_Points_Page(1); }, res::Dialog_Background_Points},
        {[] { Show_Background_Coefficients_Page(1); }, res::Dialog_Background_Coefficients},
        {[] { ASSERT_TRUE(Show_Constraints_Dialog()); }, res::Dialog_Constraints},
        {[] { ASSERT_TRUE(Show_New_Constraint_Relation(285)); }, res::Dialog_Parameter_Choice},
        {Show_Restraints_Dialog, res::Dialog_Restraints},
        {Show_Output_Dialog, res::Dialog_Output},
        {Show_Phases_Dialog, res::Dialog_Phases},
        {[] { Show_Symmetry_Page(1, 0); }, res::Dialog_Symmetry},
        {[] { Show_Contribution_Page(1); }, res::Dialog_Contribution},
        {Show_General_Dialog, res::Dialog_General},
        {Show_Annealing_Options, res::Dialog_Annealing},
        {Show_Resolution_Dialog, res::Dialog_Resolution},
        {[] { Show_Template_Dialog(false); }, res::Dialog_Calculation_Template},
    };
    // Each tab and the page dialogs it holds, in tab order (a contribution tab for each pattern),
    // and which of them the example's job leaves enabled (empty: not checked).
    struct Tabs {
        // shown is the dialog from the pages table during whose turn the row is checked, dialog is
        // the one that carries the tab field, and field is that tab field. The first two differ
        // for nested tabs: General_Tabs sits on General_Page, itself a page inside Dialog_Output.
        int shown, dialog, field;
        std::vector<int> pages;
        std::vector<bool> enabled = {};
    };
    // Copies a resource's page list into a vector, so that rows taken from the resource and rows
    // written out by hand have the same type.
    const auto all = [](std::span<const int> held) { return std::vector<int>(held.begin(), held.end()); };
    // Several rows may name the same shown dialog. Dialog_Output has four, one for its own tabs
    // and three for the tabs nested in its pages, and they are all checked while it is open.
    const Tabs tabs[] = {
        {res::Dialog_Data_File, res::Dialog_Data_File, res::Data_File_Tabs, all(res::Data_File_Pages)},
        {res::Dialog_Geometry, res::Dialog_Geometry, res::Geometry_Tabs, all(res::Geometry_Pages)},
        {res::Dialog_Symmetry, res::Dialog_Symmetry, res::Symmetry_Tabs, all(res::Symmetry_Pages), {true, false, false}},
        {res::Dialog_Contribution, res::Dialog_Contribution, res::Contribution_Tabs, all(res::Contribution_Pages),
         {true, false, false, false, false, false, false}},
        {res::Dialog_Constraints, res::Dialog_Constraints, res::Constraint_Tabs, {279, 285, 284, 281}, {true, true, true, false}},
        {res::Dialog_Restraints, res::Dialog_Restraints, res::Restraint_Tabs, {294, 296, 297, 311, 312},
         {true, true, true, true, false}},
        {res::Dialog_Output, res::Dialog_Output, res::Output_Tabs, {108, 327, 328}},
        {res::Dialog_Output, res::General_Page, res::General_Tabs, {332, 340, 335}},
        {res::Dialog_Output, res::Patterns_Page, res::Pattern_Output_Tabs, {156, 288, 157, 141, 155, 315, 352}},
        {res::Dialog_Output, res::Phases_Page, res::Phase_Output_Tabs, {350, 250, 318, 317}, {true, false, true, true}},
        {res::Dialog_Resolution, res::Dialog_Resolution, res::Irf_Tabs, all(res::Irf_Pages)},
        {res::Dialog_Calculation_Template, res::Dialog_Calculation_Template, res::Template_Tabs, all(res::Template_Pages)},
    };
    for (const Page& p : pages) {
        p.show();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(p.id)) << p.id;
        seen.insert(p.id);
        // The template is taken from the kit's register by id, so the comparison uses what the
        // program really registered. A missing id throws here and fails the test.
        const kit::Dialog_Template& t = *kit::model::S().dialog_templates.at(p.id);
        // Hidden fields and those below the dialog's height (the instrumental page's lower
        // group) are left out.
        std::vector<int> expected;
        // Field_State takes a field id without a dialog and answers for the selected one, so the
        // dialog must be selected before the loop below asks about its fields.
        kit::WDialogSelect(p.id);
        const kit::model::Dialog& shown = *kit::model::S().dialogs.at(p.id);
        // Keeps the resource's order and drops what the user cannot see. With fields 1, 2 and 3
        // where 2 is hidden, the expected order is 1, 3.
        for (int id : Resource_Order(t))
            if (kit::Field_State(id) != kit::Field_Hidden && !kit::model::Beyond_Height(shown, *shown.fields.at(id).tmpl))
                expected.push_back(id);
        EXPECT_EQ(kit::script::Field_Order(p.id), expected) << p.id;
        EXPECT_EQ(kit::script::Dialog_Modality(p.id), kit::Semi_Modeless) << p.id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(p.id) + ".png");
        kit_tests::Expect_Dialog_Fits(p.id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(p.id, picture.string())) << picture;
        if (p.id == res::Dialog_Instrumental) {
            // The title carries the pattern's number, so this also shows that the page was opened
            // for pattern 1.
            EXPECT_EQ(kit::script::Dialog_Title(p.id), "Instrumental Parameters Refinement: Pattern 1");
        }
        if (p.id == res::Dialog_Refinement) {
            // The example's one pattern and one phase: the other tabs cannot be chosen.
            EXPECT_TRUE(kit::script::Tab_Enabled(p.id, res::Pattern_Tabs, 1));
            EXPECT_FALSE(kit::script::Tab_Enabled(p.id, res::Pattern_Tabs, 2));
            EXPECT_FALSE(kit::script::Tab_Enabled(p.id, res::Phase_Tabs, 8));
            // Tabs are numbered from 1 and the page arrays from 0, hence k + 1: the page at index
            // 0 belongs to tab 1 and the one at index 6 to tab 7.
            for (std::size_t k = 0; k < 7; ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(p.id, res::Pattern_Tabs, static_cast<int>(k) + 1, res::Pattern_Pages[k]));
                seen.insert(res::Pattern_Pages[k]);
            }
            // The eight phase pages are checked in the same way on the second tab field of the
            // same dialog. Both sets go into seen, because tab pages have registered templates of
            // their own.
            for (std::size_t k = 0; k < 8; ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(p.id, res::Phase_Tabs, static_cast<int>(k) + 1, res::Phase_Pages[k]));
                seen.insert(res::Phase_Pages[k]);
            }
        }
        // Here t is a row of the tabs table and hides the template t declared above.
        for (const Tabs& t : tabs) {
            if (t.shown != p.id) continue;
            for (std::size_t k = 0; k < t.pages.size(); ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(t.dialog, t.field, static_cast<int>(k) + 1, t.pages[k]))
                    << t.dialog << " " << t.pages[k];
                seen.insert(t.pages[k]);
            }
            // An empty enabled list makes this loop run zero times, which is how a row leaves its
            // tabs unchecked. For the constraints row the list is true, true, true, false, so tabs
            // 1 to 3 must be selectable and tab 4 must not. The list may not be longer than pages,
            // since the failure message indexes both.
            for (std::size_t k = 0; k < t.enabled.size(); ++k)
                EXPECT_EQ(kit::script::Tab_Enabled(t.dialog, t.field, static_cast<int>(k) + 1), t.enabled[k])
                    << t.dialog << " " << t.pages[k];
        }
        // Each dialog is closed before the next one opens, so the loaded check of the next row
        // cannot be met by a dialog left from this one.
        kit::WDialogUnload(p.id);
    }
    // Every atoms page in each of its heading sets, on the example's phase made of each kind.
    struct Atoms_Case {
        // jbt and isy are written to phase 1, nt1 and nt2 to the first two atoms. page is the
        // resource these four values must lead to, and several cases may lead to the same one.
        int jbt, isy, nt1, nt2;
        const kit::Dialog_Template& page;
    };
    std::vector<Atoms_Case> atoms_cases = {
        {0, 0, 0, 0, res::Nuclear_Atoms_Dialog},       {0, 0, 4, 0, res::Nuclear_Atoms_Dialog},
        {0, 0, 2, 4, res::Nuclear_Atoms_Dialog},       {1, 0, 0, 0, res::Magnetic_Atoms_Dialog},
        {-1, 0, 0, 0, res::Magnetic_Atoms_Dialog},     {1, -2, 0, 0, res::Magnetic_Atoms_Dialog},
        {-1, -2, 0, 0, res::Magnetic_Atoms_Dialog},    {5, 0, 0, 0, res::Conical_Atoms_Dialog},
        {15, 0, 0, 0, res::Modulated_Atoms_Dialog},    {-15, 0, 0, 0, res::Modulated_Atoms_Dialog},
        {4, 0, 0, 0, res::Rigid_Atoms_Dialog},          {6, 0, 0, 0, res::Mode_Atoms_Dialog},
    };
    // Nine cases from three phase settings and three atom settings: k / 3 picks the phase values
    // and k % 3 the atom pair. For k = 5 that is index 1 and index 2, so Jbt is -10, Isy is -2 and
    // the atoms get 2 and 4.
    const int jbt_10[] = {10, -10, -10}, isy_10[] = {0, -2, 0}, nt_10[][2] = {{0, 0}, {4, 0}, {2, 4}};
    for (int k = 0; k < 9; ++k)
        atoms_cases.push_back({jbt_10[k / 3], isy_10[k / 3], nt_10[k % 3][0], nt_10[k % 3][1],
                               res::Nuclear_Magnetic_Atoms_Dialog});
    // All four values are written on each turn, so no case inherits a setting from the one before.
    for (const Atoms_Case& c : atoms_cases) {
        auto& job = bremtok::engine::Job();
        job.Phases.Jbt(1) = c.jbt;
        job.Phases.Isy(1) = c.isy;
        job.Atoms.N_t(1) = c.nt1;
        job.Atoms.N_t(2) = c.nt2;
        // Both signs of 6 and of 4 go to their own pages and 0 goes to the nuclear one. The rest,
        // which in this table are 1, 5, 10 and 15 with either sign, go through one call that has
        // to choose among several resources itself.
        if (std::abs(c.jbt) == 6) Show_Symmetry_Mode_Atoms_Page(1);
        else if (std::abs(c.jbt) == 4) Show_Rigid_Body_Atoms_Page(1);
        else if (c.jbt == 0) Show_Nuclear_Atoms_Page(1);
        else Show_Magnetic_Atoms_Page(1);
        const int id = c.page.id;
        ASSERT_TRUE(kit::Dialog_Is_Loaded(id)) << id;
        seen.insert(id);
        const kit::Dialog_Template& t = *kit::model::S().dialog_templates.at(id);
        // Compares the address of the field table, not its contents: the loaded page must use the
        // very table of the expected resource. A match of ids alone would not tell two templates
        // under one id apart.
        EXPECT_EQ(t.fields.data(), c.page.fields.data()) << id << " " << c.jbt;
        EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(t)) << id;
        EXPECT_EQ(kit::script::Dialog_Modality(id), kit::Semi_Modeless) << id;
        // The case's index in the vector is added to the file name because cases share dialog ids.
        // The first three all show the nuclear page and would otherwise overwrite one picture;
        // they end in _0, _1 and _2.
        const fs::path picture = pictures / ("dialog_" + std::to_string(id) + "_" + std::to_string(&c - atoms_cases.data()) + ".png");
        kit_tests::Expect_Dialog_Fits(id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
        kit::WDialogUnload(id);
    }
    // Read after the dialogs were unloaded, so this relies on the register keeping a template when
    // its dialog goes. The sets must be equal both ways: a registered dialog that was not opened
    // fails the test, and so does an opened one that is not registered.
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, seen);
    kit::WindowClose();
}

// The pages of a phase in a pattern: the profile page in the layout of every kind of pattern and
// profile function, with its three tab pages, and the intensity, further-parameter and
// propagation-vector pages.
TEST(LodsenQt, ThePhasePagesAsTheirResourcesLayThemOutForEveryLayout)
{
    Work_Dir dir("lodsen_qt_phase_pages");
    Start();
    const fs::path pictures = dir.path() / "pictures";
    fs::create_directories(pictures);
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    auto& job = bremtok::engine::Job();
    job.Patterns.Nor(1) = 2;
    job.Phase_Params.PO_Naxes(1, 1) = 3;
    // The checks shared by the pages of this test, on a dialog that is already open. The name
    // keeps the pictures apart when one dialog is shown in many layouts. A failed ASSERT leaves
    // the lambda and not the test, so the lines after a call to check still run.
    auto check = [&](int id, const std::string& name) {
        ASSERT_TRUE(kit::Dialog_Is_Loaded(id)) << name;
        EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(*kit::model::S().dialog_templates.at(id))) << name;
        EXPECT_EQ(kit::script::Dialog_Modality(id), kit::Semi_Modeless) << name;
        const fs::path picture = pictures / ("dialog_" + std::to_string(id) + "_" + name + ".png");
        kit_tests::Expect_Dialog_Fits(id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
    };
    // With the headings the page sets as it opens: the shape grid's first, the asymmetry grid's
    // fourth pair.
    struct Layout {
        // uni and npr are the job values that select a layout. shape and asymmetry are the
        // headings expected for them, and name labels the picture and the failure messages.
        const char* name;
        int uni, npr;
        std::string shape, asymmetry;
    };
    // The headings depend on both values together. Npr 13 appears twice: with Uni 0 it gives a
    // blank shape heading and Asym4, with Uni 1 it gives Extinc and kappa.
    const Layout layouts[] = {{"cw2", 0, 2, " ", "Asym4"},         {"cw4", 0, 4, "Eta_0", "Asym4"},
                              {"cw5", 0, 5, "Eta_0", "Asym4"},     {"cw6", 0, 6, "m_0", "Asym4"},
                              {"cw7", 0, 7, "X", "Asym4"},         {"cw8", 0, 8, "Shp1", "Asym4"},
                              {"cw11", 0, 11, "Eta_0l", "Asym4"},  {"cw12", 0, 12, "Eta_0", "Asym4"},
                              {"cw13", 0, 13, " ", "Asym4"},       {"tof9", 1, 9, "Extinc", "Beta1"},
                              {"tof10", 1, 10, "Extinc", "Beta1"}, {"tof13", 1, 13, "Extinc", "kappa"},
                              {"ed7", 2, 7, "X", "Asym4"}};
    for (const Layout& l : layouts) {
        // The job is changed before the page is opened, because the page chooses its layout and
        // headings as it opens.
        job.Patterns.Uni(1) = l.uni;
        job.Phases.Npr(1, 1) = l.npr;
        Show_Profile_Page(1, 1);
        check(res::Dialog_Profile, l.name);
        EXPECT_EQ(kit::script::Column_Heading(res::Page_Fwhm, res::Shape_Grid, 1), l.shape) << l.name;
        // The grid's columns come in pairs, so the fourth pair begins at column 2 * 3 + 1 = 7.
        EXPECT_EQ(kit::script::Column_Heading(res::Page_Asymmetry, res::Asymmetry_Grid, 7), l.asymmetry) << l.name;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Profile, res::Profile_Tabs, static_cast<int>(k) + 1,
                                                    res::Profile_Pages[k]))
                << l.name;
            EXPECT_EQ(kit::script::Field_Order(res::Profile_Pages[k]),
                      Resource_Order(*kit::model::S().dialog_templates.at(res::Profile_Pages[k])))
                << l.name;
        }
        // Unloading makes the next turn open the page anew. A page left open would keep the
        // headings of this layout.
        kit::WDialogUnload(res::Dialog_Profile);
    }
    Show_Intensities_Page(1, 1);
    check(res::Dialog_Intensities, "intensities");
    kit::WDialogUnload(res::Dialog_Intensities);
    // Set before the page opens, like the layout values above, since the page is built from the
    // job as it stands at that moment.
    job.Phases.Furth(1) = 2;
    Show_Further_Page(1, 1);
    check(res::Dialog_Further, "further");
    kit::WDialogUnload(res::Dialog_Further);
    job.Phases.Nvk(1) = 2;
    Show_Vectors_Page(1);
    check(res::Dialog_Vectors, "vectors");
    kit::WDialogUnload(res::Dialog_Vectors);
    // The shift and size-strain pages with their tab pages, each Laue-class page showing the
    // grid of its class alone.
    auto shown_order = [](int id) {
        // The resource's order without the hidden fields. It selects the page first because
        // Field_State answers for the selected dialog, and it leaves that page selected when it
        // returns.
        std::vector<int> expected;
        kit::WDialogSelect(id);
        for (int f : Resource_Order(*kit::model::S().dialog_templates.at(id)))
            if (kit::Field_State(f) != kit::Field_Hidden) expected.push_back(f);
        return expected;
    };
    // show sets up the job and opens the dialog. tabs pairs each tab field with the pages it must
    // hold, including tab fields that sit on a page of the dialog and not on the dialog itself.
    struct Tabbed {
        std::function<void()> show;
        int id;
        std::vector<std::pair<int, std::span<const int>>> tabs;
        const char* name;
    };
    // The rows depend on their order. The second one sets ModS alone and relies on Sol still being
    // 1 from the first. Inside each lambda the comma operator runs the assignments from left to
    // right, so the job is ready before the page opens.
    const Tabbed tabbed[] = {
        {[&] { job.Phases.Sol(1) = 1, job.Phase_Params.ModS(1) = 102, Show_Shifts_Page(1, 1); }, res::Dialog_Shifts,
         {{res::Shifts_Tabs, res::Shift_Pages}}, "102"},
        {[&] { job.Phase_Params.ModS(1) = 114, Show_Shifts_Page(1, 1); }, res::Dialog_Shifts, {{res::Shifts_Tabs, res::Shift_Pages}},
         "114"},
        {[&] { job.Phases.Str(1) = 1, job.Phase_Params.Strain_Model(1) = 3, job.Phase_Params.Size_Model(1) = 17,
               Show_Microstructure_Page(1, 1); },
         res::Dialog_Microstructure,
         {{res::Microstructure_Tabs, res::Microstructure_Pages}, {res::Strain_Tabs, res::Strain_Pages}, {res::Size_Tabs, res::Size_Pages}},
         "quartic"},
        {[&] { job.Phases.Str(1) = 0, job.Phase_Params.Strain_Model(1) = 9, job.Phase_Params.Size_Model(1) = -2,
               Show_Microstructure_Page(1, 1); },
         res::Dialog_Microstructure,
         {{res::Microstructure_Tabs, res::Microstructure_Pages}, {res::Strain_Tabs, res::Strain_Pages}, {res::Size_Tabs, res::Size_Pages}},
         "rules"},
    };
    for (const Tabbed& t : tabbed) {
        t.show();
        check(t.id, t.name);
        for (const auto& [tab, pages] : t.tabs) {
            // The strain and size tabs are nested: they sit on Page_Strain and Page_Size, which
            // are themselves pages of the microstructure dialog. Other tab fields are on the
            // dialog just opened.
            const int holder = tab == res::Strain_Tabs ? res::Page_Strain : tab == res::Size_Tabs ? res::Page_Size : t.id;
            for (std::size_t k = 0; k < pages.size(); ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(holder, tab, static_cast<int>(k) + 1, pages[k])) << t.name << pages[k];
                // A plain comparison with the whole resource would fail here, because the grids of
                // the other classes are in the template but hidden.
                EXPECT_EQ(kit::script::Field_Order(pages[k]), shown_order(pages[k])) << t.name << " " << pages[k];
            }
        }
        kit::WDialogUnload(t.id);
    }
    kit::WindowClose();
}

// Opens three selectors through the program's own calls, cancels each, and compares what they
// listed. The answers are queued before the calls, since a selector waits for its answer while it
// is open.
TEST(LodsenQt, EachSelectorListsTheFilesOfItsFilter)
{
    Work_Dir dir("lodsen_qt_selectors");
    Start();
    // One file for each kind a filter may name, and two, n.new and notes.txt, that none of the
    // three lists below contains. They show that the filters really leave files out.
    for (const char* name : {"p.pcr", "d.dat", "i.int", "c.csv", "o.out", "n.new", "notes.txt"}) Write_File(name, "x\n");
    fs::create_directory("sub");
    Settings().last_directory = dir.path().string();
    // Has to come before the first selector opens, so that the titles and lists of all three are
    // recorded for the checks at the end.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    Open_Job(State());
    kit::script::Answer(kit::Exit_Cancelled);
    Print_File();
    // A job of one pattern without its own p.dat, p.int or p.csv asks for a data file.
    State().job_open = true;
    // The job's code is the path of p without an extension. The directory holds p.pcr but no data
    // file of that name, which is what makes the run ask for one.
    bremtok::engine::Job().Flags.Single_Pattern_Layout = true;
    State().code = (dir.path() / "p").string();
    Settings().bremtok = "true";
    kit::script::Answer(kit::Exit_Cancelled);
    kit::script::Answer(kit::Common_No);
    // Taken after the layout flag is set, so that the text held as written is the one the writer
    // gives for the job as it now stands.
    State().written = Writer_Text();
    Run_Refinement(State());
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Bremtok Files (PCR)");
    // Directories end in a slash and are listed whatever the filter says, so sub/ appears next to
    // the matching files in each list.
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"p.pcr", "sub/"}}));
    EXPECT_EQ(seen[1].title, "Print Bremtok Files");
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"o.out", "p.pcr", "sub/"}}));
    EXPECT_EQ(seen[2].title, "Bremtok Files (DAT, INT, etc)");
    EXPECT_EQ(seen[2].listed, (std::vector<Names>{{"c.csv", "d.dat", "i.int", "sub/"}}));
    for (const auto& s : seen) EXPECT_TRUE(s.existing_only) << s.title;
    kit::WindowClose();
}

// The same check for the Browse buttons of three pattern pages, which are reached by running each
// page's own serving loop on queued clicks.
TEST(LodsenQt, ThePatternPagesSelectorsListTheFilesOfTheirFilters)
{
    Work_Dir dir("lodsen_qt_pattern_selectors");
    Start();
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    // The example's files have done their work once the job is loaded. Left in place, nacl.dat
    // would turn up in the data-file selector's list.
    fs::remove("nacl.pcr");
    fs::remove("nacl.dat");
    for (const char* name : {"a.dat", "b.csv", "c.xrdml", "d.irf", "e.bac", "f.xy", "notes.txt"}) Write_File(name, "x\n");
    fs::create_directory("sub");
    bremtok::engine::Job().Patterns.Nba(1) = 1;
    bremtok::engine::Job().Patterns.Res(1) = 1;
    Settings().last_directory = dir.path().string();
    kit::script::Look_At_Selectors();
    // Each page's Browse, cancelled, then the page cancelled.
    struct Browse {
        // dialog is the window that is opened and closed, page the one that carries the Browse
        // button. They differ for the two tabbed dialogs and are the same for the background page.
        std::function<void()> show, serve;
        int dialog, page, button;
    };
    const Browse browses[] = {
        {[] { Show_Data_File_Page(1); }, [] { Serve_Data_File_Page(1); }, res::Dialog_Data_File, res::Page_Data_Format,
         res::Data_File_Browse},
        {[] { Show_Geometry_Page(1); }, [] { Serve_Geometry_Page(1); }, res::Dialog_Geometry, res::Page_Resolution,
         res::Resolution_Browse},
        {[] { Show_Background_Kind_Page(1); }, [] { Serve_Background_Kind_Page(1); }, res::Dialog_Background_Kind,
         res::Dialog_Background_Kind, res::Background_Browse},
    };
    for (const Browse& b : browses) {
        // The answer and both clicks are queued before serve is called, because serve runs the
        // page until it is closed. The click on button 2 closes it; without that click serve would
        // go on waiting after the selector.
        b.show();
        kit::script::Answer(kit::Exit_Cancelled);
        kit::script::Click(b.page, b.button);
        kit::script::Click(b.dialog, 2);
        b.serve();
    }
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"a.dat", "b.csv", "c.xrdml", "sub/"}}));
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"d.irf", "sub/"}}));
    EXPECT_EQ(seen[2].listed, (std::vector<Names>{{"e.bac", "sub/"}}));
    for (const auto& s : seen) {
        EXPECT_EQ(s.title, "Bremtok Input Files");
        EXPECT_TRUE(s.existing_only);
    }
    kit::WindowClose();
}

// Print_File asks twice, first for the file to print and then, with no printer present, for the
// PDF to write. The two OK answers are queued in that order.
TEST(LodsenQt, PrintingWithoutAPrinterWritesAPdfFile)
{
    Work_Dir dir("lodsen_window_print");
    Start();
    Write_File("nacl.pcr", "COMM a control file to print\n");
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pdf").string());
    Print_File();
    // No message box may have appeared, so a failure that the program merely reported would be
    // caught here, before the file itself is looked at.
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_TRUE(fs::exists("nacl.pdf"));
    // A PDF file begins with the five characters %PDF-, so this tells a real PDF from a text file
    // with that name.
    EXPECT_EQ(bremtok_test::Read_File("nacl.pdf").substr(0, 5), "%PDF-");
    // Cancelled at the selector or at the options, nothing is printed.
    fs::remove("nacl.pdf");
    // One answer serves the first call, which ends at the selector. The second call uses two: a
    // file is chosen and then the options are cancelled. The earlier PDF was removed, so its
    // absence at the end covers both calls.
    kit::script::Answer(kit::Exit_Cancelled);
    Print_File();
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    kit::script::Answer(kit::Common_Cancel);
    Print_File();
    EXPECT_FALSE(fs::exists("nacl.pdf"));
}

// Opens a file with lines too long for the window and checks, by counts taken from the real
// widget, that they are scrolled and not folded.
TEST(LodsenQt, AListingShowsUnwrappedInAFixedFont)
{
    Work_Dir dir("lodsen_qt_listing");
    Start();
    std::string listing;
    // Twenty lines of 150 equal letters, from a to t. A line without spaces of this length does
    // not fit the window, which the scroll range below confirms.
    for (int i = 0; i < 20; ++i) listing += std::string(150, static_cast<char>('a' + i % 26)) + "\n";
    Write_File("run.out", listing);
    const int id = Open_Editor_Window("run.out");
    // An id of 0 means that no window was opened.
    ASSERT_NE(id, 0);
    const kit::script::Editor_View view = kit::script::Look_At_Editor(id);
    EXPECT_EQ(view.lines, 20);
    // Visual lines count the rows drawn on the screen. Had one of the 150-letter lines been
    // wrapped, there would be more of them than the 20 lines of text.
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
    // Not edited, it closes without a question.
    EXPECT_TRUE(Close_Editor_Window());
    EXPECT_FALSE(kit::Window_Is_Open(id));
    EXPECT_TRUE(kit::script::Boxes().empty());
    kit::WindowClose();
}

}  // namespace

namespace {

// Runs the three structure conversions up to their file selector and cancels there, so the
// one-letter files need no valid contents.
TEST(LodsenQt, EachConversionsSelectorListsTheFilesOfItsFilter)
{
    Work_Dir dir("lodsen_qt_import_selectors");
    Start();
    for (const char* name : {"a.ins", "b.res", "c.cif", "d.txt", "p.pcr"}) Write_File(name, "x\n");
    fs::create_directory("sub");
    Settings().last_directory = dir.path().string();
    kit::script::Look_At_Selectors();
    // The conversions share one signature and can be called through a pointer. Each opens one
    // selector and so gets one queued cancel of its own.
    for (bool (*conversion)(Editor_State&) : {Import_Shx_File, Import_Cif_File, Import_Free_Format_File}) {
        kit::script::Answer(kit::Exit_Cancelled);
        conversion(State());
    }
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "SHX Files (INS, RES)");
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"a.ins", "b.res", "sub/"}}));
    EXPECT_EQ(seen[1].title, "CIF Files (CIF)");
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"c.cif", "sub/"}}));
    EXPECT_EQ(seen[2].title, "Free Format Files");
    // The free-format selector shows every file in the directory, the control file included, while
    // the other two keep to their extensions.
    EXPECT_EQ(seen[2].listed, (std::vector<Names>{{"a.ins", "b.res", "c.cif", "d.txt", "p.pcr", "sub/"}}));
    for (const auto& s : seen) EXPECT_TRUE(s.existing_only) << s.title;
    // A cancelled conversion must leave the editor without an open job.
    EXPECT_FALSE(State().job_open);
    kit::WindowClose();
}

// The resolution-file dialog's Browse and the template dialog's, as their loops answer them.
TEST(LodsenQt, TheResolutionFileSelectorsListTheFilesOfTheirFilter)
{
    Work_Dir dir("lodsen_qt_irf_selectors");
    Start();
    for (const char* name : {"a.irf", "b.dat", "c.pcr"}) Write_File(name, "x\n");
    fs::create_directory("sub");
    kit::script::Look_At_Selectors();
    // One message is used for both dialogs. Its window and button must both be changed before the
    // second call, or the template dialog would be handed the other dialog's Browse.
    kit::Message browse;
    browse.value1 = res::Irf_Browse;
    Show_Resolution_Dialog();
    browse.win = res::Dialog_Resolution;
    kit::script::Answer(kit::Exit_Cancelled);
    Answer_Resolution_Dialog(kit::Push_Button, browse);
    kit::WDialogUnload(res::Dialog_Resolution);
    Show_Template_Dialog(false);
    browse.win = res::Dialog_Calculation_Template;
    browse.value1 = res::Template_Browse;
    kit::script::Answer(kit::Exit_Cancelled);
    Answer_Template_Dialog(kit::Push_Button, browse);
    kit::WDialogUnload(res::Dialog_Calculation_Template);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 2u);
    // The selectors are in the order they were opened, and the titles may look swapped: the one
    // reached from the resolution dialog is called Template Files for Bremtok, the one from the
    // template dialog IRF Files. Both list the same files.
    EXPECT_EQ(seen[0].title, "Template Files for Bremtok");
    EXPECT_EQ(seen[1].title, "IRF Files");
    for (const auto& s : seen) {
        EXPECT_EQ(s.listed, (std::vector<Names>{{"a.irf", "sub/"}})) << s.title;
        EXPECT_TRUE(s.existing_only) << s.title;
    }
    kit::WindowClose();
}

}  // namespace

namespace {

// The editor as its main program runs it, from its start to its end, the commands given served
// in turn (its file selectors looked at and cancelled): the end writes the settings file.
void Run_Editor(std::span<const int> commands)
{
    // Everything is prepared before Start_Editor, which reads the settings file into the settings
    // just emptied. One cancel is queued, enough for a run that opens a single selector.
    kit_tests::Start_Kit();
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
    Start_Editor();
    // The commands are queued first and served by the loop below. The loop ends when Serve_Message
    // returns false, so the list has to end with Exit; otherwise WMessage would wait for a message
    // that does not come.
    for (int command : commands) kit::script::Choose_Menu(command);
    for (bool going = true; going;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        going = Serve_Message(kind, m);
    }
    End_Editor();
}

}  // namespace

// Runs the whole editor twice with the settings file as the one link between the runs. The first
// run writes the folder it ended in, and the second must open its selector there although it was
// started somewhere else.
TEST(LodsenQt, ADirectoryDeeperThanASettingsLineIsWhereTheNextStartOpens)
{
    Work_Dir dir("lodsen_qt_deep_directory");
    // The two added folder names alone make 120 + 40 = 160 characters, plus their separators and
    // the test's own path, which is more than fits on one line of the settings file.
    const fs::path home = dir.path() / "home", deep = dir.path() / std::string(120, 'd') / std::string(40, 'e');
    const fs::path elsewhere = dir.path() / "elsewhere";
    for (const fs::path& p : {home, deep, elsewhere}) fs::create_directories(p);
    Write_File((deep / "deep.pcr").string(), "x\n");
    Write_File((elsewhere / "other.pcr").string(), "x\n");
    const char* old_home = std::getenv("HOME");
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv changes the variable.
    const std::string saved_home = old_home ? old_home : "";
    // The settings file lives under HOME, so pointing it into the test's directory keeps the runs
    // away from the user's own settings. It must be set before the first run starts.
    setenv("HOME", home.c_str(), 1);
    // The first run ends by its Exit in the deep directory, the second starts elsewhere.
    fs::current_path(deep);
    Run_Editor(std::vector<int>{res::Menu_Exit});
    fs::current_path(elsewhere);
    Run_Editor(std::vector<int>{res::Menu_Open, res::Menu_Exit});
    fs::current_path(dir.path());
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
    const auto& seen = kit::script::Selectors();
    // The first run has nothing but Exit to serve, so the one selector seen belongs to the second
    // run's Open.
    ASSERT_EQ(seen.size(), 1u);
    // deep.pcr is found in the deep folder alone. Had the path been cut short or the start folder
    // used, the list would differ, for example show other.pcr.
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"deep.pcr"}}));
}

// Started without a file in one folder while the settings name another run's: Open still offers
// the settings' folder, and Save As of a new job opens in the folder the program started in.
TEST(LodsenQt, SaveAsOfANewJobOpensInTheFolderTheProgramStartedIn)
{
    Work_Dir dir("lodsen_qt_start_folder");
    const fs::path home = dir.path() / "home", start = dir.path() / "start", other = dir.path() / "other";
    for (const fs::path& p : {home / ".bks", start, other}) fs::create_directories(p);
    Write_File((start / "here.pcr").string(), "x\n");
    Write_File((other / "there.pcr").string(), "x\n");
    // Written by hand in the form the editor reads, so the settings name the folder other before
    // the program has run at all.
    Write_File((home / ".bks" / "lodsen.set").string(), "  LastDirectory = " + other.string() + "\n");
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    setenv("HOME", home.c_str(), 1);
    // The start folder and HOME must both be in place before Start_Editor, which takes the one as
    // the program's folder and finds the settings through the other.
    fs::current_path(start);
    // Set up by hand and not by Start, because this test needs Start_Editor itself, with its
    // reading of the settings file.
    kit_tests::Start_Kit();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
    Start_Editor();
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    lodsen_walk::Menu(res::Menu_Open);
    // The new job has no file of its own yet, so Save As has no folder to take from it and must
    // fall back on the start folder.
    ASSERT_TRUE(lodsen_walk::New_Job_Given({}));
    kit::script::Answer(kit::Exit_Cancelled);
    lodsen_walk::Menu(res::Menu_Save_As);
    fs::current_path(dir.path());
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 2u);
    // Each folder holds one file with a name of its own, so the lists tell which folder a selector
    // opened in: there.pcr stands for the settings' folder, here.pcr for the start folder.
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"there.pcr"}}));
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"here.pcr"}}));
    // Save As names a file to write, so this selector must ask before replacing one, unlike the
    // opening selectors, which accept existing files.
    EXPECT_TRUE(seen[1].asks_before_replacing);
    kit::WindowClose();
}

// The data-file page's Help opens the guide in the help window with its section's heading at
// the top of the view.
TEST(LodsenQt, APagesHelpShowsTheGuideAtItsSection)
{
    Work_Dir dir("lodsen_qt_help_section");
    Start();
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    Show_Data_File_Page(1);
    // Lets the page finish opening before the clicks are queued for it.
    kit::script::Settle();
    // Help is clicked first and button 2 after it, so the serving loop opens the guide and then
    // closes the page. The help window stays open and can be looked at afterwards.
    kit::script::Click(res::Dialog_Data_File, res::Pattern_Help);
    kit::script::Click(res::Dialog_Data_File, 2);
    Serve_Data_File_Page(1);
    // No box may have come up, such as one about a guide that could not be shown. If one did, its
    // text is printed with the failure.
    EXPECT_TRUE(kit::script::Box_Texts().empty()) << testing::PrintToString(kit::script::Box_Texts());
    EXPECT_EQ(kit::script::Help_Line_In_View(), "Title and job line");
    kit::WindowClose();
}

namespace {

// Chooses the menu command as a user would and tells by the listed files which folder the selector
// opened in.
TEST(LodsenQt, CifToPcrsSelectorOpensInTheStartFolderNotTheSettingsLastOne)
{
    Work_Dir dir("lodsen_qt_cif_folder");
    Start();
    fs::create_directories("elsewhere");
    Write_File("elsewhere/other.cif", "x\n");
    Write_File("here.cif", "x\n");
    // lodsen.set's folder is another run's: the first selector of this run opens where it started.
    Settings().last_directory = (dir.path() / "elsewhere").string();
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    // The choice is queued as a message. The loop below serves what is waiting and stops when
    // nothing is left, so this test needs no Exit command to come to an end.
    kit::script::Choose_Menu(res::Menu_Cif_To_Pcr);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Serve_Message(kind, m);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "CIF Files (CIF)");
    // elsewhere/ appears as a folder next to here.cif, which is the view from the start folder.
    // Opened in the settings' folder, the selector would have listed other.cif.
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"elsewhere/", "here.cif"}}));
    kit::WindowClose();
}

}  // namespace
