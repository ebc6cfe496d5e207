// tvk's menu walk on the headless kit: every menu item and every tool-bar button, chosen the way
// the user chooses it on a started tvk with a current file, either acts or is greyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "launcher/main_window.h"
#include "launcher/selection.h"
#include "launcher_session.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/toolbar_30101.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using tvk_test::Launcher_Test;

TEST(Tvk_Menu_Walk, EveryItemAndButtonActsOrIsGreyed)
{
    Launcher_Test t("tvk_menu_walk");
    const fs::path work = t.Root() / "work";
    for (const char* f : {"ab.pcr", "ab.prf", "ab.vsr", "ab.inp", "ab.kvf", "ab.out", "ab.red", "ab.cif", "ab.vesta"})
        bremtok_test::Write_File(work / f, "x\n");
    Launcher_State& s = t.State();
    s.VESTA = "vesta";
    // The start as tvk's own: the command line, the window, the menus its loop sets up.
    auto prepare = [&] {
        kit::script::Reset();
        fs::current_path(work);
        const std::string arguments[] = {"ab.pcr"};
        Read_Command_Line(s, arguments);
        Open_Main_Window(s);
        Update_File_Menus();
        Show_Tool_Items(s);
        kit::script::Settle();
    };
    // A command served as the loop serves it; one that ends the loop ends tvk as its start does.
    // A dialog the command opens gets the user's click on a button that shows what it did: the
    // settings saved, the script's file selector.
    const std::map<int, std::pair<int, int>> clicks = {{res::Cmd_Settings, {res::Dialog_Settings, res::Set_Save}},
                                                       {res::Cmd_Run_Script, {res::Dialog_Script, res::Script_Browse}}};
    auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        if (const auto c = clicks.find(command); c != clicks.end()) {
            kit::Message click;
            click.win = c->second.first;
            click.value1 = c->second.second;
            kit::script::Queue(kit::Push_Button, click);
        }
        int kind = 0;
        kit::Message m;
        if (kit::WMessagePeek(kind, m) && !Serve_Message(s, kind, m)) Save_Settings(s, "");
        s.Quit_Requested = 0;
    };
    // What the walk cannot see of three commands is checked by what they leave: About's box
    // stays loaded, Remove blanks the status bar's code and type, and BRK Dimensions closed
    // unchanged writes nothing (Tvk_Dimensions follows its edits).
    const std::map<int, std::function<bool()>> seen_otherwise = {
        {res::Cmd_About, [] { return kit::Dialog_Is_Loaded(res::Dialog_About); }},
        {res::Cmd_Remove_File, [] { return kit::Status_Bar_Text(4).empty() && kit::Status_Bar_Text(6).empty(); }},
        {res::Cmd_Dimensions, [&] { return !kit::Dialog_Is_Loaded(res::Dialog_Dimensions) && !fs::exists(s.Dim_File); }},
    };
    auto expect_acted = [&](const std::vector<bremtok_test::Menu_Walk_Item>& walked) {
        for (const bremtok_test::Menu_Walk_Item& w : walked) {
            if (w.greyed || w.acted) continue;
            const auto check = seen_otherwise.find(w.command);
            ASSERT_NE(check, seen_otherwise.end()) << "idle: " << w.command << " " << w.text;
            prepare();
            choose(w.command);
            EXPECT_TRUE(check->second()) << w.command << " " << w.text;
        }
    };
    const std::vector<bremtok_test::Menu_Walk_Item> menu = bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, t.Root());
    expect_acted(menu);
    // The buttons, each as its command.
    std::vector<kit::Menu_Item_Template> buttons;
    for (const kit::Tool_Item_Template& b : res::Tool_Bar_30101)
        if (b.command != 0) buttons.push_back({b.command, b.tip, 0});
    const std::vector<bremtok_test::Menu_Walk_Item> bar = bremtok_test::Walk_Menu(buttons, prepare, choose, t.Root());
    expect_acted(bar);
    // Greyed: the user tools no setting defines, their pop-up with them, and the kinds of file the
    // folder does not hold; a kind it holds acts.
    for (const auto& w : menu) {
        if (w.command == res::Cmd_Tool_1 || w.command == res::Cmd_Tool_2 || w.command == res::Cmd_Tool_3) {
            EXPECT_TRUE(w.greyed) << w.text;
        }
        if (w.command == 40035 || w.command == 40018) {  // KVF and PCR: ab.kvf and ab.pcr are here
            EXPECT_TRUE(w.acted) << w.text;
        }
    }
    for (const auto& w : bar) {
        if (w.command != res::Cmd_Tool_1 && w.command != res::Cmd_Tool_2 && w.command != res::Cmd_Tool_3) {
            EXPECT_FALSE(w.greyed) << w.command << " " << w.text;
        }
    }
}

}  // namespace
