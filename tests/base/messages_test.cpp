// Console message routines: exact console bytes, and the fatal stop.
#include "halvane/base/messages.h"

#include <gtest/gtest.h>

#include "halvane/base/program.h"
#include "common/capture.h"

using namespace halvane::messages;
using bremtok_test::Console_Capture;

TEST(Messages, NoteLineForms)
{
    struct Case { const char* text; const char* line; };
    // Trailing blanks are dropped. A '=' in the first or second column prints the text as it is,
    // other text gets " =>" in front, and an all-blank text becomes a line of two blanks.
    const Case cases[] = {
        {"     ", "  \n"},
        {"=abc  ", "=abc\n"},
        {" =abc", " =abc\n"},
        {" abc", " => abc\n"},
        {"abc", " =>abc\n"},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        Print_Note_Line(c.text);
        EXPECT_EQ(cap.text(), c.line) << c.text;
    }
}

TEST(Messages, InfoLineKeepsTrailingBlanks)
{
    // Unlike the note line, the prefix here ends in a blank of its own.
    Console_Capture cap;
    Print_Info_Line("abcde     ");
    EXPECT_EQ(cap.text(), " => abcde     \n");
}

TEST(Messages, PlainLineAndPause)
{
    // The captured input answers the pause. Its prompt keeps the trailing blank, follows a line of
    // one blank and ends without a newline.
    Console_Capture cap("typed\n");
    Print_Plain_Line("   ");
    Print_Plain_Line("x y  ");
    Pause_For_Enter(" => Press <enter> ");
    EXPECT_EQ(cap.text(), "\nx y\n \n => Press <enter> ");
}

TEST(Messages, ReportErrorNonFatal)
{
    // Without a routine name the heading line is left out, but a blank name still prints it with
    // nothing after the colon.
    Console_Capture cap;
    Report_Error("bad thing   ");
    Report_Error("m", std::nullopt, "   ");
    Report_Error("m2", std::nullopt, "Sub_X ", false);
    EXPECT_EQ(cap.text(),
              " => Message Error: bad thing\n"
              " => Error in Subroutine: \n => Message Error: m\n"
              " => Error in Subroutine: Sub_X\n => Message Error: m2\n");
}

TEST(Messages, FatalReportStopsWithNonZeroStatusWithoutKeyboard)
{
    Console_Capture cap;  // no input at all: end of input counts as Enter
    // Run_Program turns the fatal stop into a returned status, so the test itself goes on; FAIL is
    // reached only if Report_Error returns.
    const int status = halvane::program::Run_Program([] {
        Report_Error("cannot go on", std::nullopt, "Reader", true);
        FAIL() << "returned after a fatal error";
    });
    EXPECT_EQ(status, Fatal_Exit_Status);
    EXPECT_EQ(cap.text(),
              " => Error in Subroutine: Reader\n => Message Error: cannot go on\n"
              " => Fatal error: the program stops here.\n\n => Press <enter> to finish ");
}
