// Engine messages: the prefix rule, values on a line, open-failure texts, stops and console answers.
#include "refinement/engine/job/messages.h"

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/program.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;

// Message_Line builds the line and Write_Message prints it, so each case checks both against one
// text. Trailing blanks go and a blank text becomes two blanks. A text that starts with its own
// arrow is left alone, but in "  ==> two blanks first" the arrow comes too late to count, so " =>
// " is put in front.
TEST(EngineMessages, PrefixRule)
{
    struct Case { std::string text, line; };
    const Case cases[] = {
        {"", "  "},
        {"      ", "  "},
        {"=> as it is   ", "=> as it is"},
        {" => Data Files : ", " => Data Files :"},
        {"==> prompt", "==> prompt"},
        {"  ==> two blanks first", " =>   ==> two blanks first"},
        {" Program interrupted", " =>  Program interrupted"},
        {"plain text  ", " => plain text"},
    };
    New_Job_Model();
    for (const Case& c : cases) {
        EXPECT_EQ(Message_Line(c.text), c.line) << c.text;
        Console_Capture cap;
        Write_Message(c.text);
        EXPECT_EQ(cap.text(), c.line + "\n") << c.text;
    }
}

// The option picks what follows the text: 1 the integer, 2 the real, 3 both joined by "and", 0
// neither. The integer is right-justified in 8 places, so 12 follows six blanks. An '=' among the
// first two characters, as in " =x", holds back the arrow and only one blank is added.
TEST(EngineMessages, ValueLines)
{
    struct Case { std::string text; Integer i; Real r; Integer option; std::string line; };
    const Case cases[] = {
        {"Count:", 12, 0.5f, 1, " => Count:      12"},
        {"Value:", 12, 0.5f, 2, " => Value:          0.5000"},
        {"Both:", 12, 0.5f, 3, " => Both:      12 and           0.5000"},
        {"Alone  ", 12, 0.5f, 0, " => Alone"},
        {"=> Own prefix", -3, 0.0f, 1, " => Own prefix      -3"},
        {" =x", 1, 0.0f, 1, "  =x       1"},
    };
    New_Job_Model();
    for (const Case& c : cases) {
        Console_Capture cap;
        Write_Message_Value(c.text, c.i, c.r, c.option);
        EXPECT_EQ(cap.text(), c.line + "\n") << c.text;
    }
}

TEST(EngineMessages, OpenErrorText)
{
    Job_Model& m = New_Job_Model();
    // The text takes its file name from Last_File_Name, so that must be set before the call. The
    // unit is two places wide: 17 fills them, 7 gets a blank.
    m.Error.Last_File_Name = "xx.prf";
    Set_Open_Error(17);
    EXPECT_TRUE(m.Error.Error_Flag);
    EXPECT_EQ(m.Error.Error_Text, " => Error opening file: xx.prf Unit:17");
    m.Error.Last_File_Name = "xx.out";
    Set_Open_Error(7);
    EXPECT_EQ(m.Error.Error_Text, " => Error opening file: xx.out Unit: 7");
}

TEST(EngineMessages, ErrorStopWritesThenStopsWithFailure)
{
    New_Job_Model();
    Console_Capture cap;
    // With false the call writes its line and returns, so the second call is reached and both
    // lines appear in the capture.
    Error_Stop("not fatal", false);
    try {
        Error_Stop(" => fatal", true);
        FAIL() << "no stop";
    } catch (const halvane::program::Program_Stop& stop) {
        EXPECT_NE(stop.status, 0);
    }
    EXPECT_EQ(cap.text(), " => not fatal\n => fatal\n");
}

TEST(EngineMessages, KeyboardLines)
{
    {
        Console_Capture cap("a long answer\nsecond\n");
        // The string's length on entry is the field width: a longer answer is cut to it and a
        // shorter one is padded with blanks.
        std::string t(4, 'x');
        Read_Keyboard_Line(t);
        EXPECT_EQ(t, "a lo");  // cut to the text's length
        std::string u(10, 'x');
        Read_Keyboard_Line(u);
        EXPECT_EQ(u, "second    ");
        Read_Keyboard_Line(u);  // end of input: an empty answer, and the prompt's line ends
        EXPECT_EQ(u, std::string(10, ' '));
        EXPECT_EQ(cap.text(), "\n");
    }
    Console_Capture cap;
    // A prompt is written exactly as given, without a line end, so the answer is typed on the same
    // line.
    Write_Prompt("  ==> Code: ");
    EXPECT_EQ(cap.text(), "  ==> Code: ");
}
