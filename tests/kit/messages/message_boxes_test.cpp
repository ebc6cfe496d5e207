// The message boxes and the information window as a window program calls them, on the kit's
// headless back end (and on real widgets where Qt is built); the fatal stop as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "kit/kit_session.h"
#include "kit/script.h"

namespace {

namespace mb = halvane::message_boxes;
namespace io = halvane::io;
using kit::script::Box_Shown;

constexpr int Unit = 21;

// Binary mode keeps the line ends as written, so the expected texts can be compared byte for byte.
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Read_File(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The information window belongs to the module and not to a test, so it is closed on both sides of
// each test. In SetUp the script and the error state are cleared after that, so that nothing left
// by the opening steps reaches the test's own checks.
class Message_Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        kit::Window_Options o;
        o.title = "Messages";
        kit::WindowOpen(o);
        kit::script::Settle();
        mb::Close_Info_Window();
        kit::script::Reset();
        kit::Clear_Error();
        dir = kit_tests::Test_Directory("message_boxes");
    }
    void TearDown() override {
        mb::Close_Info_Window();
        kit::script::Reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(Message_Boxes, BoxesAndTheirUnitLines) {
    enum class Routine { Info, Warning, Error };
    struct Case {
        const char* name;
        Routine routine;
        bool unit;
        std::optional<std::string_view> routine_name;
        std::optional<bool> fatal;
        Box_Shown box;
        std::string lines;
    };
    // The text is passed with three trailing blanks, but the box is expected to show it without
    // them.
    const Box_Shown info{0, 4, 1, "Peaks found: 12", "Information Message"};
    const Box_Shown warning{0, 3, 1, "Peaks found: 12", "Warning Message"};
    const Box_Shown error{0, 3, 1, "Peaks found: 12", "Error Message"};
    // Without a unit, the routine name and the fatal flag have no effect: that error shows its box
    // and returns, though fatal is true. With a unit, the routine name adds a last line, its
    // padding removed.
    const Case cases[] = {
        {"info_no_unit", Routine::Info, false, {}, {}, info, ""},
        {"info_unit", Routine::Info, true, {}, {}, info, "  \n  Peaks found: 12\n  \n"},
        {"warning_no_unit", Routine::Warning, false, {}, {}, warning, ""},
        {"warning_unit", Routine::Warning, true, {}, {}, warning,
         " ****\n **** WARNING: Peaks found: 12\n ****\n"},
        {"error_no_unit_fatal_unread", Routine::Error, false, "Fit_Peaks", true, error, ""},
        {"error_unit", Routine::Error, true, {}, {}, error, " ****\n **** ERROR: Peaks found: 12\n ****\n  \n"},
        {"error_unit_routine", Routine::Error, true, "Fit_Peaks   ", false, error,
         " ****\n **** ERROR: Peaks found: 12\n ****\n  \n **** Subroutine: Fit_Peaks\n"},
    };
    for (const Case& c : cases) {
        kit::script::Reset();
        const auto file = dir / (std::string(c.name) + ".txt");
        // Opened even for the cases that pass no unit, so that the empty file proves nothing was
        // written.
        ASSERT_EQ(io::Open_Unit(Unit, file.string(), {}), 0);
        const std::optional<int> unit = c.unit ? std::optional<int>(Unit) : std::nullopt;
        const std::string_view text = "Peaks found: 12   ";
        kit::script::Answer(kit::Common_OK);  // real boxes wait for a press
        if (c.routine == Routine::Info) mb::Info_Message(text, unit);
        else if (c.routine == Routine::Warning) mb::Warning_Message(text, unit);
        else mb::Error_Message(text, unit, c.routine_name, c.fatal);
        // Closed before the file is read, so that all lines have reached it.
        io::Close_Unit(Unit);
        // Comparing the whole list also proves that exactly one box was shown.
        EXPECT_EQ(kit::script::Boxes(), std::vector<Box_Shown>{c.box}) << c.name;
        EXPECT_EQ(Read_File(file), c.lines) << c.name;
    }
}

TEST_F(Message_Boxes, FatalErrorStopsThroughTheProgramStop) {
    const auto file = dir / "fatal.txt";
    ASSERT_EQ(io::Open_Unit(Unit, file.string(), {}), 0);
    kit::script::Answer(kit::Common_OK);
    // The stop arrives as an exception, so this test can catch it and carry on. Returning from the
    // call is the failure.
    try {
        mb::Error_Message("No data", Unit, {}, true);
        ADD_FAILURE() << "returned";
    } catch (const halvane::program::Program_Stop& stop) {
        EXPECT_NE(stop.status, 0);
    }
    io::Close_Unit(Unit);
    // The stop adds an empty line and its own message after the usual error lines. With no routine
    // name given, there is no subroutine line.
    EXPECT_EQ(Read_File(file), " ****\n **** ERROR: No data\n ****\n  \n\n **** The Program Will Stop Here.\n");
}

// A question asks Yes or No under the title given; a stop tells a refusal under one OK, titled by
// the program unless the caller titles it.
TEST_F(Message_Boxes, QuestionAndStopTitlesAndAnswers) {
    // The last 20 characters differ from the first 80, so a title cut at the wrong end or place
    // would show.
    const std::string t80(80, 'q'), t100 = std::string(80, 't') + std::string(20, 'x');
    struct Case {
        bool stop;
        std::optional<std::string_view> title;
        // The title the module holds after the call: at most 80 characters, with trailing blanks
        // left in place. The box shows it trimmed, so "Stop now?   " is kept whole but shown as
        // "Stop now?".
        std::string kept;
    };
    const Case cases[] = {{false, {}, ""}, {false, "", ""}, {false, t80, t80}, {false, t100, std::string(80, 't')},
                          {true, {}, ""}, {true, "", ""}, {true, "Stop now?   ", "Stop now?   "},
                          {true, t100, std::string(80, 't')}};
    // With an empty program name, the fallback title could not be told from no title at all.
    ASSERT_FALSE(kit::Program_Name().empty());
    for (const Case& c : cases) {
        kit::script::Reset();
        // A question is asked twice, once for each answer, so that Exit_State is seen to follow
        // the button pressed. A stop has only OK.
        const std::vector<int> answers = c.stop ? std::vector<int>{kit::Common_OK} : std::vector<int>{kit::Common_Yes, kit::Common_No};
        for (int answer : answers) {
            kit::script::Answer(answer);
            if (c.stop) mb::Stop_Message("Go on?  ", c.title);
            else mb::Question_Message("Go on?  ", c.title);
            EXPECT_EQ(kit::Exit_State(), answer);
        }
        std::string shown(halvane::text::Trimmed(c.kept));
        // Only a stop falls back to the program's name; a question without a title shows an empty
        // one. The fallback is for display alone, as Stop_Title is still expected to be empty
        // below.
        if (c.stop && shown.empty()) shown = kit::Program_Name();
        const Box_Shown box{c.stop ? kit::Box_OK : kit::Box_Yes_No, c.stop ? 1 : 2, 1, "Go on?", shown};
        EXPECT_EQ(kit::script::Boxes(), std::vector<Box_Shown>(answers.size(), box)) << c.kept.size();
        EXPECT_EQ(c.stop ? mb::Stop_Title() : mb::Question_Title(), c.kept);
    }
}

TEST_F(Message_Boxes, InfoWindowCollectsLinesUntilClosed) {
    // -1 stands for no window. The first line written opens it, and its handle is then above 0.
    EXPECT_EQ(mb::Info_Window_Handle(), -1);
    mb::Write_Info_Window("a");
    const int id = mb::Info_Window_Handle();
    ASSERT_GT(id, 0);
    // Opening the information window must not make it the current one, or the program's later
    // window calls would go to it.
    EXPECT_EQ(kit::Window_Current(), 0);
    mb::Write_Info_Window("b   ", 1);  // the mode counts only when the window opens
    EXPECT_EQ(mb::Info_Window_Handle(), id);
    EXPECT_EQ(kit::Edit_Text(id), "a\r\nb\r\n");
    // Half the screen height, rounded up: a height of 769 gives 385.
    EXPECT_EQ(kit::Window_Height(id), (kit::Screen_Height() + 1) / 2);
    EXPECT_TRUE(kit::script::Editor_Read_Only(id));
    EXPECT_EQ(kit::Window_Current(), 0);
    // Counts the open windows from 1 to a little past the handle, to prove that the second line
    // reused the window and did not open another. Window 0, the current one, is left out.
    int windows = 0;
    for (int w = 1; w <= id + 2; ++w) windows += kit::Window_Is_Open(w);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);

    mb::Close_Info_Window();
    EXPECT_FALSE(kit::Window_Is_Open(id));
    EXPECT_EQ(mb::Info_Window_Handle(), -1);
    EXPECT_FALSE(mb::Info_Window_Open());
    // Closing again with no window open must change nothing and set no error.
    mb::Close_Info_Window();
    EXPECT_EQ(mb::Info_Window_Handle(), -1);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);

    // The new window holds only this line, so closing threw away the earlier text.
    mb::Write_Info_Window("c");
    EXPECT_EQ(kit::Edit_Text(mb::Info_Window_Handle()), "c\r\n");
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

TEST_F(Message_Boxes, InfoWindowCloseBoxAndClosesBehindItsBack) {
    // The close box asks the program (the window stays); its loop answers with Close_Info_Window.
    mb::Write_Info_Window("a");
    const int id = mb::Info_Window_Handle();
    kit::script::Settle();
    kit::script::Close_Window(id);
    int kind = 0;
    kit::Message m;
    // The close request has to be the first message the program gets after the press.
    ASSERT_TRUE(kit::WMessagePeek(kind, m));
    EXPECT_EQ(kind, kit::Close_Request);
    EXPECT_EQ(m.win, id);
    EXPECT_TRUE(mb::Info_Window_Open());
    mb::Close_Info_Window();
    EXPECT_FALSE(kit::Window_Is_Open(id));
    // A window closed by the program's own kit call, or with the main window: the module knows
    // it is gone and the next line opens a new, empty window.
    for (int road : {0, 1}) {
        mb::Write_Info_Window("b");
        const int open = mb::Info_Window_Handle();
        // Road 0 closes only the information window. Road 1 closes the main window, which takes
        // the other with it, and opens a new main window for the steps that follow.
        if (road == 0) {
            kit::WindowCloseChild(open);
        } else {
            kit::WindowClose();
            kit::Window_Options o;
            o.title = "Messages";
            kit::WindowOpen(o);
        }
        // Asked before anything else is written, so the module must notice the loss by itself and
        // not trust the handle it stored.
        EXPECT_FALSE(mb::Info_Window_Open()) << road;
        EXPECT_EQ(mb::Info_Window_Handle(), -1) << road;
        mb::Write_Info_Window("c");
        EXPECT_EQ(kit::Edit_Text(mb::Info_Window_Handle()), "c\r\n") << road;
        mb::Close_Info_Window();
    }
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

TEST_F(Message_Boxes, InfoWindowModes) {
    struct Case {
        std::optional<int> mode;
        bool read_only;
    };
    // Only mode 1 makes the text editable; no mode, 0 and unknown values such as 7 or -1 leave it
    // read-only. The window is closed after each case, because an open one would keep the mode it
    // was opened with.
    for (const Case c : {Case{{}, true}, Case{0, true}, Case{1, false}, Case{7, true}, Case{-1, true}}) {
        mb::Write_Info_Window("line", c.mode);
        const int id = mb::Info_Window_Handle();
        EXPECT_EQ(kit::script::Editor_Read_Only(id), c.read_only) << c.mode.value_or(-99);
        EXPECT_EQ(kit::Edit_Text(id), "line\r\n");
        mb::Close_Info_Window();
    }
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

// Run as a separate process, since the exit status is what counts here. The suite has its own name
// because GoogleTest does not allow TEST and TEST_F under the same one.
TEST(Message_Boxes_Program, FatalErrorEndsTheProgramWithAFailure) {
    struct Case {
        const char* fatal;
        bool unit;
        int status;
        std::string lines;
    };
    const std::string head = " ****\n **** ERROR: Cannot read the pattern file\n ****\n  \n"
                             " **** Subroutine: Read_Pattern_File\n";
    // The line " after the box" shows whether the call returned. It is absent only when the error
    // is fatal and has a unit, and then the status is 1. The stub's own failures give 2 or 3, so
    // they cannot pass for that stop.
    const Case cases[] = {
        {"true", true, 1, head + "\n **** The Program Will Stop Here.\n"},
        {"false", true, 0, head + " after the box\n"},
        {"true", false, 0, " after the box\n"},
    };
    const auto dir = kit_tests::Test_Directory("message_boxes_program");
    for (const Case& c : cases) {
        const auto file = dir / "listing.txt";
        // Removes the listing of the case before, so that old lines cannot satisfy the check if
        // the program writes nothing.
        std::filesystem::remove(file);
        const auto r = bremtok_test::Run_Process({MESSAGE_BOXES_STUB, file.string(), c.fatal, c.unit ? "unit" : "none"});
        EXPECT_EQ(r.status, c.status) << c.fatal << c.unit << r.err;
        EXPECT_EQ(Read_File(file), c.lines) << c.fatal << c.unit;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
