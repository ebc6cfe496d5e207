// Lodsen's dialogs, selectors, printing and listing window on real widgets (the offscreen
// platform), opened by the program's own calls: the fields in the resource's order, the main
// dialog modeless and the About box modal, a picture of each kept in the test's output; each
// selector lists exactly the files its filter names; a print without a printer is a PDF file;
// a listing shows unwrapped in a fixed font with a horizontal scroll bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/background_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"
#include "refinement/engine/job/job_model.h"
#include "lodsen/lodsen_session.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using Names = std::vector<std::string>;

void Start()
{
    kit_tests::Start_Kit();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
}

std::vector<int> Resource_Order(const kit::Dialog_Template& d)
{
    std::vector<int> ids;
    for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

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
    const Case cases[] = {{res::Dialogs[0], kit::Modeless}, {res::Dialogs[1], kit::Modal}};
    std::set<int> seen;
    for (const Case& c : cases) {
        const int id = c.dialog.id;
        if (id == res::Dialog_About) {
            // The program's own call, answered by its OK once it shows.
            Load_About_Box();
            kit::script::Click(id, 1);
            kit::WDialogShow(-1, -1, 0, kit::Modal);
        }
        ASSERT_TRUE(kit::Dialog_Is_Loaded(id)) << id;
        seen.insert(id);
        EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(c.dialog)) << id;
        EXPECT_EQ(kit::script::Dialog_Modality(id), c.mode) << id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(id) + ".png");
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
    }
    // The refinement dialog with its tab pages, and its pattern pages, each by its own call on
    // the example; each shown semi-modeless, then closed.
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    bremtok::engine::Job().Patterns.Nba(1) = 3;
    for (int i = 1; i <= 3; ++i) bremtok::engine::Job().Patterns.Bkg_Pos(i, 1) = 30.0f * static_cast<float>(i);
    struct Page {
        std::function<void()> show;
        int id;
    };
    const Page pages[] = {
        {Show_Refinement_Dialog, res::Dialog_Refinement},
        {[] { Show_Instrumental_Page(1); }, res::Dialog_Instrumental},
        {[] { Show_Microabsorption_Page(1); }, res::Dialog_Microabsorption},
        {[] { Show_Background_Points_Page(1); }, res::Dialog_Background_Points},
        {[] { Show_Background_Coefficients_Page(1); }, res::Dialog_Background_Coefficients},
    };
    for (const Page& p : pages) {
        p.show();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(p.id)) << p.id;
        seen.insert(p.id);
        const kit::Dialog_Template& t = *kit::model::S().dialog_templates.at(p.id);
        // Hidden fields and those below the dialog's height (the instrumental page's lower
        // group) are left out.
        std::vector<int> expected;
        kit::WDialogSelect(p.id);
        const kit::model::Dialog& shown = *kit::model::S().dialogs.at(p.id);
        for (int id : Resource_Order(t))
            if (kit::Field_State(id) != kit::Field_Hidden && !kit::model::Beyond_Height(shown, *shown.fields.at(id).tmpl))
                expected.push_back(id);
        EXPECT_EQ(kit::script::Field_Order(p.id), expected) << p.id;
        EXPECT_EQ(kit::script::Dialog_Modality(p.id), kit::Semi_Modeless) << p.id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(p.id) + ".png");
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(p.id, picture.string())) << picture;
        if (p.id == res::Dialog_Instrumental) {
            EXPECT_EQ(kit::script::Dialog_Title(p.id), "Instrumental Parameters Refinement: Pattern 1");
        }
        if (p.id == res::Dialog_Refinement) {
            // The example's one pattern and one phase: the other tabs cannot be chosen.
            EXPECT_TRUE(kit::script::Tab_Enabled(p.id, res::Pattern_Tabs, 1));
            EXPECT_FALSE(kit::script::Tab_Enabled(p.id, res::Pattern_Tabs, 2));
            EXPECT_FALSE(kit::script::Tab_Enabled(p.id, res::Phase_Tabs, 8));
            for (std::size_t k = 0; k < 7; ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(p.id, res::Pattern_Tabs, static_cast<int>(k) + 1, res::Pattern_Pages[k]));
                seen.insert(res::Pattern_Pages[k]);
            }
            for (std::size_t k = 0; k < 8; ++k) {
                EXPECT_TRUE(kit::script::Tab_Page_Holds(p.id, res::Phase_Tabs, static_cast<int>(k) + 1, res::Phase_Pages[k]));
                seen.insert(res::Phase_Pages[k]);
            }
        }
        kit::WDialogUnload(p.id);
    }
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, seen);
    kit::WindowClose();
}

TEST(LodsenQt, EachSelectorListsTheFilesOfItsFilter)
{
    Work_Dir dir("lodsen_qt_selectors");
    Start();
    for (const char* name : {"p.pcr", "d.dat", "i.int", "c.csv", "o.out", "n.new", "notes.txt"}) Write_File(name, "x\n");
    fs::create_directory("sub");
    Settings().last_directory = dir.path().string();
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    Open_Job(State());
    kit::script::Answer(kit::Exit_Cancelled);
    Print_File();
    // A job of one pattern without its own p.dat, p.int or p.csv asks for a data file.
    State().job_open = true;
    bremtok::engine::Job().Flags.Single_Pattern_Layout = true;
    State().code = (dir.path() / "p").string();
    Settings().bremtok = "true";
    kit::script::Answer(kit::Exit_Cancelled);
    kit::script::Answer(kit::Common_No);
    State().written = Writer_Text();
    Run_Refinement(State());
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Bremtok Files (PCR)");
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"p.pcr", "sub/"}}));
    EXPECT_EQ(seen[1].title, "Print Bremtok Files");
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"o.out", "p.pcr", "sub/"}}));
    EXPECT_EQ(seen[2].title, "Bremtok Files (DAT, INT, etc)");
    EXPECT_EQ(seen[2].listed, (std::vector<Names>{{"c.csv", "d.dat", "i.int", "sub/"}}));
    for (const auto& s : seen) EXPECT_TRUE(s.existing_only) << s.title;
    kit::WindowClose();
}

TEST(LodsenQt, PrintingWithoutAPrinterWritesAPdfFile)
{
    Work_Dir dir("lodsen_window_print");
    Start();
    Write_File("nacl.pcr", "COMM a control file to print\n");
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pdf").string());
    Print_File();
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_TRUE(fs::exists("nacl.pdf"));
    EXPECT_EQ(bremtok_test::Read_File("nacl.pdf").substr(0, 5), "%PDF-");
    // Cancelled at the selector or at the options, nothing is printed.
    fs::remove("nacl.pdf");
    kit::script::Answer(kit::Exit_Cancelled);
    Print_File();
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    kit::script::Answer(kit::Common_Cancel);
    Print_File();
    EXPECT_FALSE(fs::exists("nacl.pdf"));
}

TEST(LodsenQt, AListingShowsUnwrappedInAFixedFont)
{
    Work_Dir dir("lodsen_qt_listing");
    Start();
    std::string listing;
    for (int i = 0; i < 20; ++i) listing += std::string(150, static_cast<char>('a' + i % 26)) + "\n";
    Write_File("run.out", listing);
    const int id = Open_Editor_Window("run.out");
    ASSERT_NE(id, 0);
    const kit::script::Editor_View view = kit::script::Look_At_Editor(id);
    EXPECT_EQ(view.lines, 20);
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
    kit::script::Close_Window(id);
    Serve_Editor_Window(id);
    EXPECT_FALSE(kit::Window_Is_Open(id));
    kit::WindowClose();
}

}  // namespace
