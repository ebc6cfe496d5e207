// Gransim on real widgets (the offscreen platform): its dialog as the resource lays it out,
// opened by the program's own call, with a picture kept in the test's output; its tool bar; the
// job and structure choosers listing the files their filters name; the report shown unwrapped in
// a fixed font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "resources/gransim/dialogs.h"
#include "tools/gransim/gransim_window.h"
#include "tools/gransim/job_file.h"
#include "tools/gransim/powder_pattern.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::gransim;
using namespace bremtok::gransim;
using Names = std::vector<std::string>;

// Drives the Gransim window on real widgets through scripted choices and answers, then compares
// what the widgets show with the resource tables and the job state. The fixture starts the kit,
// loads the space-group table and opens the window on s_ before a test body runs. Most tests queue
// menu choices, hand the waiting messages to Serve_Gransim_Message until none is left, and then
// look at the form, s_ or the disk. The last one calls the job functions directly instead. Script
// answers outlive a test body, so teardown resets them.
class Qt_Gransim : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("gransim_qt");
        // The current directory belongs to the whole process; from here on, file names without a
        // directory resolve inside this test's folder.
        fs::current_path(dir_);
        halvane::symtab::Load_SpaceGroup_Table();
        Open_Gransim(s_);
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
    Gransim_State s_;
};

TEST_F(Qt_Gransim, TheDialogAsItsResourceLaysItOut)
{
    // The expected order comes from the resource's own table, so a field moved there moves the
    // expectation too; what is checked is that the widgets follow it.
    std::vector<int> order;
    for (const auto& f : res::Dialog_102_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), order);
    const std::pair<const char*, int> beside[] = {
        {"Space Group:", res::Group_Field},
        {"Wavelength:", res::Lambda_Field},
        {"FWHM:", res::Fwhm_Grid},
        {"Range:", res::Range_Grid},
        {"Background level:", res::Background_Field},
        {"Lorentzian:", res::Lorentzian_Field},
        {"Gaussian:", res::Gaussian_Field},
        {"Random distortion:", res::Distortion_Field},
        {"Ormsay:", res::Multiplier_Grid},
        {"Number of Atoms:", res::Atom_Count_Field},
        {"Work Directory:", res::Work_Dir_Field},
        {"Output Data File:", res::Output_File_Field},
    };
    for (const auto& [label, field] : beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Main, label), field) << label;
    // The four parts are framed group boxes on the real widgets too.
    const std::pair<int, const char*> framed[] = {{res::Title_Field, "Title"},
                                                  {res::Cell_Grid, "Crystallographic parameters"},
                                                  {res::Gaussian_Field, "Size"},
                                                  {res::Atoms_Grid, "Atoms Information"}};
    // Goes from a field to the box round it and then to that box's caption, so a caption drawn
    // without enclosing its field would not pass.
    for (const auto& [field, caption] : framed)
        EXPECT_EQ(kit::script::Group_Box_Caption(res::Dialog_Main, kit::script::Group_Box_Of(res::Dialog_Main, field)), caption);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Main), kit::Modeless);
    // The form fills the main window, whose title stands over it.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);
    const Names headings = {"Label", "Chem", "x/a", "y/b", "z/c", "Biso", "Occ"};
    // Grid columns count from 1 and the array from 0: column 3 is compared with headings[2],
    // "x/a".
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Atoms_Grid, c), headings[static_cast<std::size_t>(c - 1)]);
    // Comparing the whole set of registered ids also catches a second dialog registered by
    // mistake, which looking up Dialog_Main alone would miss.
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, std::set<int>{res::Dialog_Main});
    // Entries with command 0 are kept in this comparison, since their places between the buttons
    // are part of the layout; the picture check below skips them.
    std::vector<int> tools;
    for (const auto& t : kit::script::Tool_Bar()) tools.push_back(t.command);
    EXPECT_EQ(tools, (std::vector<int>{res::Cmd_New, res::Cmd_Open, res::Cmd_Close, res::Cmd_Save, res::Cmd_Print, 0,
                                       res::Cmd_Calculation, 0, res::Cmd_Manual, 0, res::Cmd_Exit}));
    // Each button shows its 24 x 24 picture, its words as its tip.
    for (const auto& t : kit::script::Tool_Bar())
        if (t.command != 0) { EXPECT_EQ(std::pair(t.width, t.height), std::pair(24, 24)) << t.tip; }
    // New on the real widgets: the held fields stay disabled; a picture of the form.
    kit::script::Choose_Menu(res::Cmd_New);
    // Choose_Menu only queues the command, and the form changes when Serve_Gransim_Message handles
    // it. The peek ends the loop once the queue is empty, so nothing here waits for a user.
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Serve_Gransim_Message(s_, kind, m);
    kit::script::Settle();
    // Field_State takes a field id and no dialog, so the dialog must be selected first.
    kit::WDialogSelect(res::Dialog_Main);
    // New leaves the atom count at 0, and the grid is enabled only once there are atoms to type;
    // the title is enabled at once.
    EXPECT_EQ(kit::Field_State(res::Atoms_Grid), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Title_Field), kit::Field_Enabled);
    const fs::path pictures = kit_tests::Test_Directory("gransim_dialogs");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, (pictures / "dialog_102.png").string()));
}

TEST_F(Qt_Gransim, NewThenTemplateFillsAFormThatReadsBack)
{
    kit::script::Choose_Menu(res::Cmd_New);
    // The answer has to be queued before the messages are served, because the chooser opens and
    // takes it inside the loop below.
    kit::script::Answer(kit::Common_OK, (dir_ / "SrTiO3_Template.kvf").string());
    kit::script::Choose_Menu(res::Cmd_Template);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Serve_Gransim_Message(s_, kind, m);
    kit::script::Settle();
    // Reads the widgets back into s_, so a number cut or rounded by its field's format would show
    // up in the comparisons that follow.
    EXPECT_TRUE(Read_Dialog(s_));
    EXPECT_FLOAT_EQ(s_.Cell.Cell_Lengths[0], 3.9f);
    EXPECT_FLOAT_EQ(s_.Cond.Thmax, 140.0f);
    EXPECT_EQ(s_.Atoms.Num_Atoms, 3);
}

TEST_F(Qt_Gransim, TheJobAndStructureChoosersListTheirFilters)
{
    // Five extensions, of which only .kvf and .cif may be listed; the other three show that the
    // filter leaves files out.
    for (const char* name : {"a.kvf", "b.cif", "c.dat", "d.powder", "e.txt"}) std::ofstream(dir_ / name) << "x\n";
    // A directory matches neither pattern but must still be listed, with a trailing slash, so that
    // the user can walk into it.
    fs::create_directories(dir_ / "sub");
    // Recording is switched on before the choosers open. The two cancels are then taken in the
    // order queued, the first by Open and the second by Template.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    kit::script::Choose_Menu(res::Cmd_Open);
    kit::script::Answer(kit::Common_Cancel);
    kit::script::Choose_Menu(res::Cmd_Template);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Serve_Gransim_Message(s_, kind, m);
    const auto& seen = kit::script::Selectors();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Powder Pattern Calculation");
    ASSERT_EQ(seen[0].listed.size(), 1u);
    EXPECT_EQ(seen[0].listed[0], (Names{"a.kvf", "b.cif", "sub/"}));
    EXPECT_TRUE(seen[0].existing_only);
    EXPECT_EQ(seen[1].title, "Saving Template for Powder Pattern Calculation");
    ASSERT_EQ(seen[1].listed.size(), 1u);
    EXPECT_EQ(seen[1].listed[0], (Names{"a.kvf", "b.cif", "sub/"}));
    // Open may name only a file that exists, while the template chooser must accept a new name.
    EXPECT_FALSE(seen[1].existing_only);
    // Both cancelled: the job is as it was, nothing written.
    EXPECT_TRUE(s_.Code.empty());
    EXPECT_FALSE(fs::exists(dir_ / "SrTiO3_Template.kvf"));
}

TEST_F(Qt_Gransim, TheReportShowsUnwrappedInAFixedFont)
{
    // Write_Job_Template asks for its file name through the same chooser as the menu command, so
    // it needs an answer queued even when called directly.
    kit::script::Answer(kit::Common_OK, (dir_ / "SrTiO3_Template.kvf").string());
    ASSERT_TRUE(Write_Job_Template(s_));
    Read_Job_File(s_);
    // Set before the calculation, which writes the report: the list of reflections makes it long
    // enough for the 100 lines expected below.
    s_.Reflection_List = true;
    Calc_Powder_Pattern(s_);
    ASSERT_EQ(s_.Status, 0);
    const int editor = Open_Results(s_);
    ASSERT_GT(editor, 0);
    // Made small on purpose: at 320 pixels the report's longer lines do not fit, so wrapping would
    // show if it were on.
    kit::script::Resize_Window(editor, 320, 240);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(editor);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GE(view.lines, 100);
    // A wrapped line would count once in lines and several times in visual_lines. Equal counts
    // together with a horizontal range above 0 mean that long lines run off to the right and can
    // be scrolled to.
    EXPECT_EQ(view.lines, view.visual_lines);
    EXPECT_GT(view.horizontal_range, 0);
    EXPECT_TRUE(kit::script::Editor_Read_Only(editor));
    kit::WindowCloseChild(editor);
    EXPECT_FALSE(kit::Window_Is_Open(editor));
}

}  // namespace
