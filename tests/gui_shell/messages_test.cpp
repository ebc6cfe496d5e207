// The window program's message routines on the headless kit: the output pane, the log unit,
// the timer lines and the stop box.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/work_dir.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/timer.h"
#include "refinement/gui/gui_state.h"

namespace {

using namespace bremtok::engine;
using bremtok::gui::GUI;
using bremtok::gui::Pane_Unit;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

// Fixture that builds a scripted main window with two children, an editor pane and a graphics
// pane, before each test and takes it down afterwards. The tests steer the message routines
// through the shared GUI() state: message_unit picks pane or file, and output_pane names the
// editor that Pane() reads back.
class Gui_Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::WInitialise();
        // Clears what an earlier test left in the script; the stop box test counts the boxes shown
        // and relies on starting from none.
        kit::script::Reset();
        kit::Window_Options o;
        o.title = "wbrk2k";
        kit::WindowOpen(o);
        const int kinds[] = {kit::Child_Editor, kit::Child_Graphics};
        kit::WindowSplit(2, {}, kinds);
        GUI().output_pane = 1;
        // The output pane as the program makes it.
        kit::WEditFile(" ", kit::Edit_In_Window | kit::Edit_Read_Only, kit::Edit_Fixed_Font);
        kit::WindowSelect(0);
        // GUI() outlives a test, and two of the tests leave message_unit at 34, so it has to be
        // set again here.
        GUI().message_unit = Pane_Unit;
    }
    void TearDown() override
    {
        io::Close_All_Units();
        kit::WindowCloseChild(1);
        kit::WindowCloseChild(2);
        kit::script::Reset();
    }
    // The pane's lines as the user sees them, each ended by CR LF.
    static std::string Pane() { return kit::Edit_Text(GUI().output_pane); }
};

TEST_F(Gui_Shell, MessagesToThePaneAndToTheLog)
{
    struct Case {
        const char* text;
        const char* pane;
        const char* log;
    };
    // A text with = as its first or second character goes out without the arrow. Otherwise " => "
    // is put in front: the pane drops the leading blanks of "   word  ", while the log keeps all
    // three. Blank text gives an empty pane line but two blanks in the log.
    const Case cases[] = {
        {"=== Phase 1 ===  ", "=== Phase 1 ===", "=== Phase 1 ==="},
        {" = x", " = x", " = x"},
        {"   word  ", " => word", " =>    word"},
        {"", "", "  "},
        {"    ", "", "  "},
    };
    Work_Dir dir("gui_shell_messages");
    ASSERT_EQ(io::Open_Unit(34, "series.log", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    std::string pane, log;
    for (const Case& c : cases) {
        // The same call is made twice, and only message_unit decides where the line goes.
        GUI().message_unit = Pane_Unit;
        Write_Message(c.text);
        GUI().message_unit = 34;
        Write_Message(c.text);
        pane += std::string(c.pane) + "\r\n";
        log += std::string(c.log) + "\n";
    }
    // Closed before the read below, so that the file is complete when compared.
    io::Close_Unit(34);
    EXPECT_EQ(Pane(), pane);  // the log's lines never reach the pane
    EXPECT_EQ(Read_File("series.log"), log);
}

TEST_F(Gui_Shell, MessagesWithAValue)
{
    struct Case {
        const char* text;
        Integer i;
        Real r;
        Integer mode;
        const char* line;
    };
    // Mode 1 appends the integer, 2 the real, 3 both joined by "and", and 0 neither, even though
    // that case passes 7 for each. Unlike plain messages, pane and log expect the same line.
    const Case cases[] = {
        {" Number of processed files: ", 3, 0, 1, " => Number of processed files:       3"},
        {"= Chi2:", 0, 1.5, 2, "   = Chi2:      1.500000"},
        {" Cycle", 12, -0.25, 3, " => Cycle      12and      -0.250000"},
        {" Plain  ", 7, 7, 0, " => Plain"},
    };
    Work_Dir dir("gui_shell_values");
    ASSERT_EQ(io::Open_Unit(34, "series.log", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    std::string pane, log;
    for (const Case& c : cases) {
        GUI().message_unit = Pane_Unit;
        Write_Message_Value(c.text, c.i, c.r, c.mode);
        GUI().message_unit = 34;
        Write_Message_Value(c.text, c.i, c.r, c.mode);
        pane += std::string(c.line) + "\r\n";
        log += std::string(c.line) + "\n";
    }
    io::Close_Unit(34);
    EXPECT_EQ(Pane(), pane);
    EXPECT_EQ(Read_File("series.log"), log);
}

TEST_F(Gui_Shell, TimerLinesToThePaneAndTheListings)
{
    Work_Dir dir("gui_shell_timer");
    for (int unit : {7, 8})
        ASSERT_EQ(io::Open_Unit(unit, unit == 7 ? "a.out" : "a.sum", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    // Both calls together must yield one report, since the patterns below match the whole text and
    // not a part of it.
    CPU_Timer(1);
    CPU_Timer(2);
    io::Close_Unit(7);
    io::Close_Unit(8);
    const std::string number = R"( +[0-9]+\.[0-9]{3})";
    EXPECT_TRUE(std::regex_match(Pane(), std::regex("\r\n\r\n => CPU Time:" + number + " seconds\r\n => [0-9]+\\.[0-9]{3} minutes\r\n")))
        << Pane();
    // The listings differ from the pane: no arrow, deeper indents, and a second line holding one
    // blank.
    const std::regex listing("\n \n              CPU Time:" + number + " seconds\n                       " + number +
                             " minutes\n");
    EXPECT_TRUE(std::regex_match(Read_File("a.out"), listing)) << Read_File("a.out");
    EXPECT_TRUE(std::regex_match(Read_File("a.sum"), listing));
}

TEST_F(Gui_Shell, StopBoxAndTheEndOfTheProgram)
{
    Work_Dir dir("gui_shell_stop");
    // With false the call returns after showing its box, and the text loses its trailing blanks.
    Error_Stop(" => Warning only   ", false);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0], (kit::script::Box_Shown{kit::Box_OK, kit::Icon_Stop, 1, " => Warning only",
                                                                 "Stop/Warning Box"}));
    // With true Error_Stop does not come back: " never" stays unwritten, Run_Program returns the
    // fatal status, and unit 7 is closed with its earlier record kept.
    const int status = halvane::program::Run_Program([] {
        ASSERT_EQ(io::Open_Unit(7, "a.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
        io::Write_Record(7, " listing so far");
        Error_Stop(" => Error opening file: a.pcr Unit: 1", true);
        io::Write_Record(7, " never");
    });
    EXPECT_EQ(status, halvane::messages::Fatal_Exit_Status);
    EXPECT_FALSE(io::Is_Unit_Open(7));
    EXPECT_EQ(Read_File("a.out"), " listing so far\n");
    // Two, because the warning's box from the first call is still counted.
    EXPECT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(Pane(), "");  // the box is the only report
}

TEST_F(Gui_Shell, NoKeyboard)
{
    std::string answer = "old answer";
    // No input is waited for; the old text is replaced by ten blanks.
    Read_Keyboard_Line(answer);
    EXPECT_EQ(answer, std::string(10, ' '));
}

}  // namespace
