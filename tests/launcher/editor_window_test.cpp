// Ed's own editor window, as the user meets it: the file it shows saved from its menu, and every
// way of closing it (its close box, Close, the main window's close box, Exit) asking before typed
// text is dropped; the file's own line ends kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/base/run_lock.h"
#include "launcher/main_window.h"
#include "launcher_session.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using tvk_test::Launcher_Test;

// Serves what is queued as the loop does; false once the launcher ends.
bool Serve_Queue(Launcher_State& s)
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m))
        if (!Serve_Message(s, kind, m)) return false;
    return true;
}

// Ed opened from the menu on a new file of that name and text, the kit's own editor.
bool Ed_On_New_File(Launcher_State& s, const std::string& name, const std::string& text)
{
    s.Editor = "";
    bremtok_test::Write_File(name, text);
    Read_Command_Line(s, std::vector<std::string>{name});
    Open_Main_Window(s);
    kit::script::Choose_Menu(res::Cmd_Editor);
    return Serve_Queue(s);
}

enum class Closing { Editor_Box, Close_Item, Main_Box, Exit, Save_Then_Editor_Box };

struct Case {
    const char* name;
    Closing closing;
    std::vector<int> answers;  // the boxes' answers in order (0: Cancel)
    bool saved, editor_open, ends;
    int questions;  // the editor's question shown
};

TEST(Tvk_Editor_Window, TypedTextIsSavedOrDroppedOnlyAsTheUserAnswers)
{
    const Case cases[] = {
        {"close box, Cancel", Closing::Editor_Box, {0}, false, true, false, 1},
        {"close box, No", Closing::Editor_Box, {kit::Common_No}, false, false, false, 1},
        {"close box, Yes", Closing::Editor_Box, {kit::Common_Yes}, true, false, false, 1},
        {"Close item, No", Closing::Close_Item, {kit::Common_No}, false, false, false, 1},
        {"Save, then the close box", Closing::Save_Then_Editor_Box, {}, true, false, false, 0},
        {"main close box, Yes, then Cancel", Closing::Main_Box, {kit::Common_Yes, 0}, false, true, false, 1},
        {"main close box, Yes, then Yes", Closing::Main_Box, {kit::Common_Yes, kit::Common_Yes}, true, false, true, 1},
        {"Exit, Cancel", Closing::Exit, {0}, false, true, false, 1},
        {"Exit, No", Closing::Exit, {kit::Common_No}, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launcher_Test t("tvk_editor_window");
        Launcher_State& s = t.State();
        ASSERT_TRUE(Ed_On_New_File(s, "ab.pcr", "COMM first\n"));
        const std::string file = (fs::current_path() / "ab.pcr").string();
        const int editor = s.Edit_Window;
        ASSERT_GT(editor, 0);
        EXPECT_EQ(kit::script::Window_Title(editor), "Bremtok Suite Editor");
        const std::vector<kit::script::Menu_Shown> menu = kit::script::Menu_Bar(editor);
        ASSERT_EQ(menu.size(), 4u);
        EXPECT_EQ(menu[1].command, res::Cmd_Editor_Save);
        EXPECT_EQ(menu[3].command, res::Cmd_Editor_Close);
        kit::script::Type_In_Editor(editor, "COMM second\n");
        for (int a : c.answers) kit::script::Answer(a);
        switch (c.closing) {
            case Closing::Editor_Box: kit::script::Close_Window(editor); break;
            case Closing::Close_Item: kit::script::Choose_Menu(res::Cmd_Editor_Close); break;
            case Closing::Main_Box: kit::script::Close_Window(0); break;
            case Closing::Exit: kit::script::Choose_Menu(res::Cmd_Exit); break;
            case Closing::Save_Then_Editor_Box:
                kit::script::Choose_Menu(res::Cmd_Editor_Save);
                kit::script::Close_Window(editor);
                break;
        }
        EXPECT_EQ(Serve_Queue(s), !c.ends);
        EXPECT_EQ(bremtok_test::Read_File(file), c.saved ? "COMM first\nCOMM second\n" : "COMM first\n");
        EXPECT_EQ(kit::Window_Is_Open(editor), c.editor_open);
        int questions = 0;
        for (const kit::script::Box_Shown& b : kit::script::Boxes())
            if (b.title == "Save Edits") {
                ++questions;
                EXPECT_EQ(b.text, "The file " + file + " has been changed. Save it?");
                EXPECT_EQ(b.buttons, kit::Box_Yes_No_Cancel);
            }
        EXPECT_EQ(questions, c.questions);
    }
}

TEST(Tvk_Editor_Window, AnUntouchedTextClosesWithoutAQuestionAndASaveKeepsTheFilesLineEnds)
{
    Launcher_Test t("tvk_editor_window_ends");
    Launcher_State& s = t.State();
    ASSERT_TRUE(Ed_On_New_File(s, "dos.pcr", "COMM first\r\nCOMM more\r\n"));
    kit::script::Close_Window(s.Edit_Window);
    ASSERT_TRUE(Serve_Queue(s));
    EXPECT_EQ(s.Edit_Window, -1);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(bremtok_test::Read_File("dos.pcr"), "COMM first\r\nCOMM more\r\n");
    // Typed lines take the file's CR LF ends when saved.
    kit::script::Choose_Menu(res::Cmd_Editor);
    ASSERT_TRUE(Serve_Queue(s));
    kit::script::Type_In_Editor(s.Edit_Window, "COMM typed\n");
    kit::script::Choose_Menu(res::Cmd_Editor_Save);
    ASSERT_TRUE(Serve_Queue(s));
    EXPECT_EQ(bremtok_test::Read_File("dos.pcr"), "COMM first\r\nCOMM more\r\nCOMM typed\r\n");
    EXPECT_TRUE(kit::script::Boxes().empty());
}

// A control file saved from Ed while a run of its job works (the run's lock held, here as brk2k
// holds it): the file is saved, and a box says that the run keeps it and where the run's refined
// file goes. With no run working the save says nothing.
TEST(Tvk_Editor_Window, ASaveWhileTheJobsRunWorksSaysWhatBecomesOfIt)
{
    Launcher_Test t("tvk_editor_window_run");
    Launcher_State& s = t.State();
    ASSERT_TRUE(Ed_On_New_File(s, "ab.pcr", "COMM first\n"));
    const std::string file = (fs::current_path() / "ab.pcr").string();
    halvane::io::Run_Lock run = halvane::io::Take_Run_Lock("ab.pcr");
    ASSERT_GE(run.descriptor, 0);
    kit::script::Type_In_Editor(s.Edit_Window, "COMM second\n");
    kit::script::Choose_Menu(res::Cmd_Editor_Save);
    ASSERT_TRUE(Serve_Queue(s));
    EXPECT_EQ(bremtok_test::Read_File("ab.pcr"), "COMM first\nCOMM second\n");
    const std::string ab = (fs::current_path() / "ab").string();
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text,
              "A run is working on the job ab (" + file + " is locked by it). The file is saved, and the run keeps it: at "
              "its end the run writes its refined control file to " + ab + ".new instead of replacing " + file + ".");
    halvane::io::Release_Run_Lock(run);
    kit::script::Type_In_Editor(s.Edit_Window, "COMM third\n");
    kit::script::Choose_Menu(res::Cmd_Editor_Save);
    ASSERT_TRUE(Serve_Queue(s));
    EXPECT_EQ(bremtok_test::Read_File("ab.pcr"), "COMM first\nCOMM second\nCOMM third\n");
    EXPECT_EQ(kit::script::Boxes().size(), 1u);
}

}  // namespace
