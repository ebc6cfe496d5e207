// The settings dialog through its command: the fields as the state shows them, the tools
// compacted and their items relabelled, Behaviour kept for the next start, Browse applied at once,
// "Save settings" writing tvk.set each time and staying open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/main_window.h"
#include "launcher/settings_dialog.h"
#include "launcher_session.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using tvk_test::Launcher_Test;

TEST(Tvk_Settings_Dialog, ToolsCompactAndItemsRelabelAndBehaviourWaits)
{
    Launcher_Test t("tvk_settings_dialog_tools");
    Launcher_State& s = t.State();
    s.Behaviour = "onTop";
    s.Tool_Count = 3;
    s.Tools = {Tool_Type{"One", "mytool 1"}, Tool_Type{"Two", "mytool 2"}, Tool_Type{"Three", "mytool 3"}};
    Open_Main_Window(s);
    Open_Settings_Dialog(s);
    std::string shown;
    kit::WDialogGetString(res::Set_Tool_Label[1], shown);
    EXPECT_EQ(shown, "Two");
    bool on_top = false;
    kit::WDialogGetCheckBox(res::Set_On_Top, on_top);
    EXPECT_TRUE(on_top);
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Command[0], "");
    kit::script::Click(res::Dialog_Settings, res::Set_On_Top);
    kit::script::Click(res::Dialog_Settings, res::Set_Console_Refinement);
    kit::script::Click(res::Dialog_Settings, 1);
    Serve_Settings_Dialog(s);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Settings));
    EXPECT_EQ(s.Tool_Count, 2);
    EXPECT_EQ(s.Tools[0].Tool_Label, "Two");
    EXPECT_EQ(s.Tools[1].Tool_Command, "mytool 3");
    EXPECT_EQ(s.Tools[2].Tool_Label, "Three");  // past the count: kept
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Tool_1), "Two");
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Tool_3), "---- Not Defined ----");
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Tool_3, kit::Item_Enabled), 0);
    EXPECT_EQ(s.Behaviour, "Expose");
    EXPECT_TRUE(kit::script::Main_On_Top());  // until the next start
    EXPECT_EQ(s.Refinement_Program, "brk2k");
    // Only a label, no command: no tool (the third record, past the count, shows its old texts).
    Open_Settings_Dialog(s);
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Command[1], "");
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Command[2], "");
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Label[1], "Lonely");
    kit::script::Click(res::Dialog_Settings, 1);
    Serve_Settings_Dialog(s);
    EXPECT_EQ(s.Tool_Count, 1);
    EXPECT_EQ(s.Tools[0].Tool_Label, "Two");
}

TEST(Tvk_Settings_Dialog, BrowseStaysAfterCancelAndSaveWritesEachTime)
{
    Launcher_Test t("tvk_settings_dialog_save");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    s.Settings_File = (t.Root() / "home" / ".bks" / "tvk.set").string();
    // Browse for the editor, confirm, then Cancel: the editor stays chosen.
    Open_Settings_Dialog(s);
    kit::script::Answer(kit::Common_OK, "/opt/bin/myeditor");
    kit::script::Click(res::Dialog_Settings, res::Set_Editor_Browse);
    kit::script::Click(res::Dialog_Settings, 2);
    Serve_Settings_Dialog(s);
    EXPECT_EQ(s.Editor, "/opt/bin/myeditor");
    // Save twice: two confirmations, the file written, the dialog open until OK.
    Open_Settings_Dialog(s);
    kit::script::Type(res::Dialog_Settings, res::Set_Prefix, "xterm -e");
    kit::script::Click(res::Dialog_Settings, res::Set_Run_Vistrom);
    kit::script::Click(res::Dialog_Settings, res::Set_Save);
    kit::script::Click(res::Dialog_Settings, res::Set_Save);
    kit::script::Click(res::Dialog_Settings, 1);
    Serve_Settings_Dialog(s);
    const auto& boxes = kit::script::Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.rfind(" Preferences have been saved in ", 0), 0u) << boxes[0].text;
    const std::string set = bremtok_test::Read_File(s.Settings_File);
    EXPECT_NE(set.find("xterm -e"), std::string::npos) << set;
    EXPECT_NE(set.find("r_vsr"), std::string::npos) << set;
    EXPECT_TRUE(s.Run_Vistrom);
    // On Windows the PDF viewer is disabled and cleared by OK.
    s.Os_Tag = "WIND";
    s.PDFViewer = "okular";
    Open_Settings_Dialog(s);
    kit::script::Click(res::Dialog_Settings, 1);
    Serve_Settings_Dialog(s);
    EXPECT_EQ(s.PDFViewer, "");
}

}  // namespace

namespace {

// VE and the user tools stand greyed while Settings gives them no program, their tips saying what
// to set; once Settings gives one, they act.
TEST(Tvk_Settings_Dialog, VestaAndTheToolsStandGreyWithWhatToSetUntilSettingsGivesThem)
{
    Launcher_Test t("tvk_settings_vesta");
    Launcher_State& s = t.State();
    s.VESTA = "";
    s.Tool_Count = 0;
    Open_Main_Window(s);
    Show_Tool_Items(s);  // as the loop's start does
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_VESTA, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Tool_1, kit::Item_Enabled), 0);
    const auto tip = [](int command) {
        for (const kit::script::Tool_Shown& b : kit::script::Tool_Bar())
            if (b.command == command) return std::string(b.tip);
        return std::string();
    };
    EXPECT_EQ(tip(res::Cmd_VESTA), "Run VESTA (its program is set in Settings)");
    EXPECT_EQ(tip(res::Cmd_Tool_1), "Program 1 of Settings (External Programs)");
    Open_Settings_Dialog(s);
    kit::script::Type(res::Dialog_Settings, res::Set_VESTA, "myvesta");
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Command[0], "mytool -p");
    kit::script::Type(res::Dialog_Settings, res::Set_Tool_Label[0], "Mine");
    kit::script::Click(res::Dialog_Settings, 1);
    Serve_Settings_Dialog(s);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_VESTA, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Tool_1, kit::Item_Enabled), 1);
}

}  // namespace
