// The editor's main program on the headless kit: every command of its table in the menu or on
// the tool bar with its texts, the user tools and the outside programs started as argument
// vectors, the boxes of the commands still to come, the resolution-file dialog from its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/main_program.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/resolution_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using lodsen_tests::Box_Texts;

bool Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    return Serve_Message(kit::Menu_Select, m);
}

// The lines a child started without waiting writes, once it has written its last (the stub
// writes three).
std::vector<std::string> Written_Lines(const std::string& file)
{
    for (int tries = 0; tries < 1000; ++tries) {
        if (fs::exists(file) && Lines_Of(Read_File(file)).size() >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Lines_Of(Read_File(file));
}

TEST(EditorCommands, EveryCommandOfTheTableStandsInTheMenuOrOnTheToolBar)
{
    Work_Dir dir("lodsen_commands");
    lodsen_tests::Start();
    std::vector<int> on_bar;
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar()) on_bar.push_back(t.command);
    EXPECT_EQ(on_bar, std::vector<int>(std::begin(res::Tool_Bar_Commands), std::end(res::Tool_Bar_Commands)));
    for (const res::Command_Entry& e : res::Command_Entries) {
        SCOPED_TRACE(e.command);
        if (e.text.empty()) {
            EXPECT_NE(std::find(on_bar.begin(), on_bar.end(), e.command), on_bar.end());
            continue;
        }
        EXPECT_EQ(kit::Menu_Text(e.command), e.text);
    }
    // Each button's tip is its command's status text.
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar()) {
        if (t.command == 0) continue;
        const auto e = std::find_if(std::begin(res::Command_Entries), std::end(res::Command_Entries),
                                    [&](const res::Command_Entry& c) { return c.command == t.command; });
        ASSERT_NE(e, std::end(res::Command_Entries)) << t.command;
        EXPECT_EQ(t.tip, e->status);
    }
}

TEST(EditorCommands, ToolsAndOutsideProgramsStartTheirArgumentVectorsWithoutAShell)
{
    Work_Dir dir("lodsen_commands_tools");
    lodsen_tests::Start();
    Editor_Settings& st = Settings();
    const std::string stub = "\"" + std::string(KIT_ARGV_STUB) + "\" ";
    st.tool_count = 3;
    for (int k = 0; k < 3; ++k) {
        st.tools[static_cast<std::size_t>(k)].label = "tool " + std::to_string(k + 1);
        st.tools[static_cast<std::size_t>(k)].command_line =
            stub + "\"" + (dir.path() / ("tool" + std::to_string(k + 1) + ".log")).string() + "\" 'a b' ;x $(y)";
    }
    Build_Tools_Menu(st);
    EXPECT_EQ(st.tools[0].command, 40043);
    EXPECT_EQ(st.tools[1].command, 40145);
    EXPECT_EQ(st.tools[2].command, 40146);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(Menu(st.tools[static_cast<std::size_t>(k - 1)].command));
        EXPECT_EQ(Written_Lines("tool" + std::to_string(k) + ".log"), (std::vector<std::string>{"a b", ";x", "$(y)"}));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);

    // The outside programs are started by name; one that is not there says so in a box, where it
    // was looked for; the windowed Modegen, no program of the suite, is said to be none.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", dir.path().c_str(), 1);
    EXPECT_TRUE(Menu(res::Menu_Modegen));
    EXPECT_TRUE(Menu(res::Menu_Quenmap));
    setenv("PATH", path.c_str(), 1);
    const std::vector<std::string> boxes = Box_Texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "The program gmodegen is not part of this suite");
    EXPECT_TRUE(boxes[1].starts_with("The program quenmap could not be started\nQuenmap was not found ")) << boxes[1];
    EXPECT_TRUE(boxes[1].ends_with(" or on PATH (" + dir.path().string() + ")")) << boxes[1];
    kit::script::Reset();
    EXPECT_TRUE(Menu(res::Menu_Keltam));
    EXPECT_TRUE(Menu(res::Menu_Sarlind));
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{"Sorry! This option is under construction!",
                                                     "Sorry! This option is under construction!"}));
}

TEST(EditorCommands, TheResolutionFileCommandRunsItsDialogToItsExit)
{
    Work_Dir dir("lodsen_commands_irf");
    lodsen_tests::Start();
    kit::Message exit;
    exit.win = res::Dialog_Resolution;
    exit.value1 = res::Irf_Exit;
    kit::script::Queue(kit::Push_Button, exit);
    EXPECT_TRUE(Menu(res::Menu_Resolution_File));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Resolution));
    EXPECT_EQ(kit::Dialog_Current(), res::Dialog_Main);
}

}  // namespace
