// Latview on real widgets (the offscreen platform): its about box as the resource lays it out
// (modal, a picture kept in the test's output), its tool bars with their tips, its selectors'
// lists and its editor window, unwrapped in a fixed font.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "recipview/commands.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;

class Qt_Latview : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("latview_qt");
        fs::current_path(dir_);
        setenv("HOME", dir_.c_str(), 1);
        lv::Model() = {};
        lv::Open_Main_Window();
        lv::Begin_Message_Loop();
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
};

void Command(int command)
{
    kit::Message m;
    m.value1 = command;
    lv::Serve_Message(kit::Menu_Select, m);
}

TEST_F(Qt_Latview, EveryDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("latview_dialogs");
    kit::Message ok;
    ok.win = res::Dialog_About;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    Command(res::Cmd_About);
    EXPECT_EQ(kit::Exit_State(), kit::Common_OK);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_About), kit::Modal);
    std::string version;
    kit::WDialogGetString(res::About_Version, version);
    EXPECT_EQ(version, "02.00");
    // Shown again to look at it.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    std::vector<int> order;
    for (const auto& f : res::Dialog_122_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_About), order);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Version"), res::About_Version);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Date"), res::About_Date);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Authors"), res::About_Credit);
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_About), "About...");
    kit_tests::Expect_Dialog_Fits(res::Dialog_About);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_About, (pictures / "dialog_122.png").string()));
    kit::WDialogUnload(res::Dialog_About);
    // The about box is the one dialog Latview registers so far.
    EXPECT_EQ(std::size(res::Dialogs), 1u);
}

// File > Open puts the plane view's tool bar up, which builds the menu bar again: List
// Reflections, which has no action, is still greyed there, so choosing it sends nothing.
TEST_F(Qt_Latview, ListReflectionsStaysGreyedOnTheMenuAfterOpen)
{
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    fs::copy_file(std::string(BREMTOK_FIXTURES) + "/si.kvf", data / "si.kvf", fs::copy_options::overwrite_existing);
    kit::script::Answer(kit::Common_OK, (data / "si.kvf").string());
    kit::script::Choose_Menu(res::Cmd_Open);
    for (int kind = 0, n = 0; n < 20; ++n) {
        kit::Message m;
        if (!kit::WMessagePeek(kind, m)) break;
        lv::Serve_Message(kind, m);
    }
    ASSERT_EQ(lv::Model().Input_File_Name, "si.kvf");
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    std::vector<int> chosen;
    for (const int command : {res::Cmd_List_Reflections, res::Cmd_View_2D}) {
        kit::script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m))
            if (kind == kit::Menu_Select) chosen.push_back(m.value1);
    }
    // View 2D, enabled, comes through; List Reflections does not.
    EXPECT_EQ(chosen, std::vector<int>{res::Cmd_View_2D});
}

TEST_F(Qt_Latview, TheToolBarsHoldTheCommandsWithTheirTips)
{
    auto expected = [](std::span<const kit::Tool_Item_Template> items) {
        std::vector<kit::script::Tool_Shown> shown;
        for (const auto& t : items) shown.push_back({t.command, std::string(t.tip), 0, 0});
        return shown;
    };
    EXPECT_EQ(kit::script::Tool_Bar(1), expected(res::Tool_Bar_30101));
    EXPECT_EQ(kit::script::Tool_Bar_Count(), 1);
    std::ofstream("si.kvf") << "CELL 5.431 5.431 5.431 90 90 90\nSPGR F d -3 m\n";
    kit::script::Answer(kit::Common_OK, (dir_ / "si.kvf").string());
    Command(res::Cmd_Open);
    kit::script::Settle();
    EXPECT_EQ(kit::script::Tool_Bar_Count(), 2);
    EXPECT_EQ(kit::script::Tool_Bar(2), expected(res::Tool_Bar_30102));
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Resolution_Circles), "Resolution circles");
}

// One file of each extension (the electron-diffraction and angle files among them): Open lists
// the kvf files only and takes only existing ones, the editor's selector every file.
TEST_F(Qt_Latview, SelectorsListTheFilesTheirFiltersName)
{
    const fs::path folder = dir_ / "files";
    fs::create_directories(folder);
    for (const char* ext : {"kvf", "hkl", "ref", "txt", "eld", "ang"}) std::ofstream(folder / (std::string("x.") + ext)) << "x\n";
    fs::current_path(folder);
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    Command(res::Cmd_Open);
    kit::script::Answer(kit::Exit_Cancelled);
    Command(res::Cmd_Open_In_Editor);
    const auto& shown = kit::script::Selectors();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Latview Files");
    EXPECT_EQ(shown[0].listed.at(0), (std::vector<std::string>{"x.kvf"}));
    EXPECT_TRUE(shown[0].existing_only);
    EXPECT_EQ(shown[1].title, "Editing-a-File");
    EXPECT_EQ(shown[1].listed.at(0), (std::vector<std::string>{"x.ang", "x.eld", "x.hkl", "x.kvf", "x.ref", "x.txt"}));
}

// The input file in its editor window: unwrapped, fixed font, a horizontal scroll bar.
TEST_F(Qt_Latview, TheEditorShowsTheFileUnwrappedInAFixedFont)
{
    std::ofstream("long.kvf") << "TITLE " << std::string(300, 'x') << "\nCELL 5 5 5 90 90 90\n";
    lv::Model().Input_File_Name = "long.kvf";
    Command(res::Cmd_Edit_Input);
    int editor = 0;
    for (int id = 1; id < 10; ++id)
        if (kit::Window_Is_Open(id)) editor = id;
    ASSERT_GT(editor, 0);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(editor);
    EXPECT_EQ(view.lines, 2);
    EXPECT_EQ(view.visual_lines, 2);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
}

// The cell search's listing in the information window: unwrapped, fixed font, a horizontal
// scroll bar for its long lines.
TEST_F(Qt_Latview, TheCellSearchListingShowsUnwrappedInAFixedFont)
{
    lv::Visualiser_Model& m = lv::Model();
    m.D_Min = 1.0f;
    m.View_Box = {-1, -1, -1, 1, 1, 1};
    for (int h = -4; h <= 4; ++h)
        for (int k = -4; k <= 4; ++k)
            for (int l = -4; l <= 4; ++l) {
                const float x = 0.25f * h, y = 0.2f * k, z = 0.125f * l;
                const float q = std::sqrt(x * x + y * y + z * z);
                if (q > 0.0f && q <= 1.0f) m.Spot_Table.push_back({x, y, z, 100.0f, 1.0f / q});
            }
    m.N_Spots = static_cast<int>(m.Spot_Table.size());
    m.Spot_In_Box.assign(m.Spot_Table.size(), true);
    Command(res::Cmd_Determine_Cell);
    ASSERT_TRUE(halvane::message_boxes::Info_Window_Open());
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(halvane::message_boxes::Info_Window_Handle());
    EXPECT_GT(view.lines, 10);
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
}

}  // namespace
