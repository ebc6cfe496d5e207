// Quenmap on real widgets (the offscreen platform): each registered dialog as its resource lays
// it out, with a picture kept in the test's output; the main window's tool bar and its tips.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fourier/gui/map_model.h"
#include "fourier/gui/settings.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;

std::vector<int> Resource_Order(int dialog)
{
    std::vector<int> ids;
    for (const kit::Dialog_Template& d : res::Dialogs)
        if (d.id == dialog)
            for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

class Qt_Quenmap : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("quenmap_qt");
        fs::current_path(dir_);
        setenv("HOME", dir_.c_str(), 1);
        q::Reset_Map_Model();
        q::Start_Up(0, nullptr);
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
};

TEST_F(Qt_Quenmap, EveryDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("quenmap_dialogs");
    std::set<int> opened;
    // About: modal, its texts put in, ended by its OK.
    kit::Message ok;
    ok.win = res::Dialog_About;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    q::Show_About();
    EXPECT_EQ(kit::Exit_State(), kit::Common_OK);
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_About));
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_About), Resource_Order(res::Dialog_About));
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Version"), res::About_Version);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Date"), res::About_Date);
    std::string version;
    kit::WDialogGetString(res::About_Version, version);
    EXPECT_EQ(version, "04.06");
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_About, (pictures / "dialog_113.png").string()));
    opened.insert(res::Dialog_About);
    kit::WDialogUnload(res::Dialog_About);
    // The running notice: modeless, its one text.
    kit::WDialogLoad(res::Dialog_Running);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Running), kit::Modeless);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Running), Resource_Order(res::Dialog_Running));
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Running, (pictures / "dialog_107.png").string()));
    opened.insert(res::Dialog_Running);
    kit::WDialogUnload(res::Dialog_Running);
    std::set<int> registered;
    for (const kit::Dialog_Template& d : res::Dialogs) registered.insert(d.id);
    EXPECT_EQ(opened, registered);
}

TEST_F(Qt_Quenmap, TheToolBarHoldsTheCommandsWithTheirHints)
{
    std::vector<kit::script::Tool_Shown> expected;
    for (const kit::Tool_Item_Template& t : res::Tool_Bar_30101) expected.push_back({t.command, std::string(t.tip), 0, 0});
    std::vector<kit::script::Tool_Shown> shown = kit::script::Tool_Bar();
    for (auto& t : shown) t.width = t.height = 0;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Plot), "&Plot");
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Plot, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Print_File, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Title, kit::Item_Enabled), 0);  // in the greyed Edit pop-up
}

}  // namespace
