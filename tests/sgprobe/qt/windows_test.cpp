// Sgprobe on real widgets (the offscreen platform): its dialog as the resource lays it out,
// opened by the program's own call, with a picture kept in the test's output; Browse's selector
// listing the files its filter names; the information window's listing unwrapped in a fixed font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "resources/sgprobe/dialogs.h"
#include "tools/sgprobe/sgprobe_dialog.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::sgprobe;
namespace mb = halvane::message_boxes;
using namespace bremtok::sgprobe;
using Names = std::vector<std::string>;

// Each test gets its own fixture object, so s_ starts from default settings and is filled by the
// program's own start-up calls. The tests then act on the open dialog through kit::script, or call
// the program's functions with the same s_, and read the result from the widgets, from s_ or from
// files in dir_.
class Qt_Sgprobe : public ::testing::Test {
protected:
    // The order matters: the working directory is changed first, so that relative names such as
    // "p21c_fixed.hkl" resolve inside dir_, and the resource's dialogs are registered before
    // Load_Sgprobe_Dialog needs their templates.
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("sgprobe_qt");
        fs::current_path(dir_);
        kit::Register_Dialogs(res::Dialogs);
        kit::Window_Options o;
        kit::WindowOpen(o);
        Init_Sgprobe(s_);
        Load_Sgprobe_Dialog(s_);
        kit::script::Settle();
    }
    // GoogleTest runs this after a failed ASSERT as well, so an information window opened by one
    // test does not stay up for the next.
    void TearDown() override
    {
        mb::Close_Info_Window();
        kit::script::Reset();
    }
    fs::path dir_;
    Sgprobe_Settings s_;
};

TEST_F(Qt_Sgprobe, TheDialogAsItsResourceLaysItOut)
{
    // The expected order is taken from the resource's own field table, so a field added there is
    // expected here without an edit.
    std::vector<int> order;
    for (const auto& f : res::Dialog_102_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Sgprobe), order);
    const std::pair<const char*, int> beside[] = {
        {"CodeFile:", res::Field_Code},
        {"Title:", res::Field_Title},
        {"Cell Parameters:", res::Field_Cell},
        {"Lambda:", res::Field_Lambda},
        {"Crystallographic System:", res::List_System},
        {"File:", res::Field_File},
        {"Format:", res::List_Format},
        {"Intensity observed Def. (% Max. Intensity):", res::Field_Threshold},
        {"Intensities > n * Sigma (Intensities) :", res::Field_Sigma},
        {"Max. Scattering Variable:", res::Field_Angle},
        {"Min. FWHM distance between 2 adjacent reflections:", res::Field_Fwhm},
    };
    for (const auto& [label, field] : beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Sgprobe, label), field) << label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Sgprobe), kit::Modeless);
    const fs::path pictures = kit_tests::Test_Directory("sgprobe_dialogs");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Sgprobe);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Sgprobe, (pictures / "dialog_102.png").string()));
    // Comparing whole sets also catches a surplus: a second registered dialog fails as surely as a
    // missing one.
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, std::set<int>{res::Dialog_Sgprobe});
    // The list's entries as the resource gives them, on the real widget.
    kit::WDialogSelect(res::Dialog_Sgprobe);
    kit::WDialogPutOption(res::List_Format, 4);
    kit::script::Settle();
    // Starting from 0 shows that the 4 below was written by WDialogGetMenu and is not left over
    // from the value put in.
    int entry = 0;
    kit::WDialogGetMenu(res::List_Format, entry);
    EXPECT_EQ(entry, 4);
}

TEST_F(Qt_Sgprobe, BrowseListsTheFilesOfItsFilter)
{
    // Of these five only a.hkl and b.cif pass the filter. The other three are there to be left
    // out, while the directory sub stays listed, with a slash after its name.
    for (const char* name : {"a.hkl", "b.cif", "c.txt", "d.int", "e.spg"}) std::ofstream(dir_ / name) << "x\n";
    fs::create_directories(dir_ / "sub");
    kit::script::Look_At_Selectors();
    // The answer must be in place before Browse_Reflection_File, which opens the selector and
    // finishes with it inside that one call.
    kit::script::Answer(kit::Common_Cancel);
    Browse_Reflection_File(s_);
    const auto& seen = kit::script::Selectors();
    // An ASSERT, because seen[0] is read next and must exist.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Load Reflections File");
    ASSERT_EQ(seen[0].listed.size(), 1u);
    EXPECT_EQ(seen[0].listed[0], (Names{"a.hkl", "b.cif", "sub/"}));
    EXPECT_TRUE(seen[0].existing_only);
    // Cancel must leave the file name as it was, here empty.
    EXPECT_TRUE(s_.Hkl_File.empty());
}

TEST_F(Qt_Sgprobe, TheListingShowsUnwrappedInAFixedFont)
{
    // Without overwrite_existing, copy_file throws when an earlier run has left its copy in the
    // directory.
    fs::copy_file(std::string(BREMTOK_SOURCE) + "/tests/sgprobe/fixtures/p21c_fixed.hkl", dir_ / "p21c_fixed.hkl",
                  fs::copy_options::overwrite_existing);
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Cell, "7.134 9.271 11.482 90 104.37 90");
    kit::script::Type(res::Dialog_Sgprobe, res::Field_File, "p21c_fixed.hkl");
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Code, "qt");
    kit::script::Settle();
    // Both clicks are given before the dialog is served. Serve_Sgprobe_Dialog then meets Run
    // first, which makes the listing, and Exit second, which lets the call return.
    kit::script::Click(res::Dialog_Sgprobe, res::Button_Run);
    kit::script::Click(res::Dialog_Sgprobe, res::Button_Exit);
    Serve_Sgprobe_Dialog(s_);
    ASSERT_TRUE(mb::Info_Window_Open());
    const int info = mb::Info_Window_Handle();
    // The window is made narrow so that the listing's lines are wider than it. Equal counts of
    // lines and visual lines then prove that nothing wraps, and a horizontal range above 0 that
    // the rest is reached by scrolling.
    kit::script::Resize_Window(info, 320, 240);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(info);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GE(view.lines, 25);
    EXPECT_EQ(view.lines, view.visual_lines);
    EXPECT_GT(view.horizontal_range, 0);
    EXPECT_FALSE(kit::script::Editor_Read_Only(info));  // its first line opens it to typing
    // The name comes from "qt" typed into the code field, and the file lands in dir_ because that
    // is the working directory.
    EXPECT_TRUE(fs::exists(dir_ / "qt.spg"));
}

}  // namespace
