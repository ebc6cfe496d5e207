// Every dialog of wbrk2k on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, tab
// pages hold their page dialogs, each shows in the mode the program asks; a picture of each is
// kept in the test's output. Then a sequential series filled in by reading the labels runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui_series/window_job.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "refinement/gui/series.h"
#include "resources/wbrk2k/dialog_101.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::wbrk2k;
using namespace bremtok_test;
using bremtok::gui::GUI;

struct Dialog_Case {
    const kit::Dialog_Template& dialog;
    void (*open)();  // the program's own call that shows it
    int mode;
    std::vector<std::pair<std::string, int>> labels;  // what a user reads, and the field beside it
};

const Dialog_Case Cases[] = {
    {res::Dialog_101[0], bremtok::gui::Show_Sequential_Options, kit::Semi_Modeless,
     {{"Starting PCR File", res::Sequential_Code},
      {"Data File Code", res::Sequential_Data_Code},
      {"Extension:", res::Sequential_Extension},
      {"First:", res::Sequential_First},
      {"Last:", res::Sequential_Last}}},
};

class Qt_Window : public Window_Test {
public:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        Window_Test::SetUp();
    }
};

std::vector<int> Resource_Order(const kit::Dialog_Template& d)
{
    std::vector<int> ids;
    for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

TEST_F(Qt_Window, EveryDialogAsItsResourceLaysItOut)
{
    // Kept after the run, one picture a dialog.
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path pictures = fs::path(tmp ? tmp : "/tmp") / "wbrk2k_dialogs";
    fs::create_directories(pictures);
    std::set<int> opened;
    for (const Dialog_Case& c : Cases) {
        const int id = c.dialog.id;
        c.open();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(id)) << id;
        opened.insert(id);
        EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(c.dialog)) << id;
        for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(id, label), field) << label;
        for (const auto& f : c.dialog.fields)
            for (std::size_t p = 0; p < f.pages.size(); ++p) {
                kit::script::Choose_Tab(id, f.id, static_cast<int>(p) + 1);
                EXPECT_TRUE(kit::script::Tab_Page_Holds(id, f.id, static_cast<int>(p) + 1, f.pages[p])) << f.pages[p];
                const auto& page = *kit::model::S().dialog_templates.at(f.pages[p]);
                EXPECT_EQ(kit::script::Field_Order(f.pages[p]), Resource_Order(page)) << f.pages[p];
            }
        EXPECT_EQ(kit::script::Dialog_Modality(id), c.mode) << id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(id) + ".png");
        kit_tests::Expect_Dialog_Fits(id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
        EXPECT_GT(fs::file_size(picture), 0u) << picture;
        kit::WDialogUnload(id);
    }
    // The table is every dialog the program registers.
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, opened);
}

// The user reads the labels top down and fills the field beside each; the series reaches the
// engine with the names as typed.
TEST_F(Qt_Window, SeriesFilledInByItsLabelsRuns)
{
    Own_Dir dir("gui_series_qt_labels");
    Write_File("run1.pcr", Small_Control_File(1, 0));
    Write_File("scan1.xy", Small_Pattern(1.0));
    Write_File("scan2.xy", Small_Pattern(1.02));
    bremtok::gui::Show_Sequential_Options();
    const int id = res::Dialog_Sequential;
    const std::pair<const char*, const char*> typed[] = {
        {"Starting PCR File", "run1"}, {"Data File Code", "scan"}, {"Extension:", "xy"}};
    for (const auto& [label, text] : typed) {
        const int field = kit::script::Field_Beside(id, label);
        ASSERT_NE(field, 0) << label;
        kit::script::Type(id, field, text);
    }
    kit::script::Step_Spinner(id, kit::script::Field_Beside(id, "First:"), 1);
    kit::script::Step_Spinner(id, kit::script::Field_Beside(id, "Last:"), 2);
    kit::script::Click(id, 1);
    bremtok::gui::Sequential_Choice choice;
    bremtok::gui::Serve_Sequential_Options(choice);
    ASSERT_FALSE(choice.cancelled);
    bremtok::gui::Run_Dialog_Series(GUI(), choice);
    for (const auto& b : kit::script::Boxes()) ADD_FAILURE() << b.text;
    const std::vector<std::string> pane = Pane_Lines();
    ASSERT_GE(pane.size(), 2u) << Pane();
    EXPECT_EQ(pane[pane.size() - 2], " => Number of processed files:       2") << Pane();
    EXPECT_EQ(pane.back(), " => Normal end...Details in run1.log file");
    EXPECT_TRUE(Has_Text(Pane(), "scan1.xy") && Has_Text(Pane(), "scan2.xy")) << Pane();
}

}  // namespace
