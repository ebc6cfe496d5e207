// The console implementation forwards to the console reports unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"

namespace {

namespace io = halvane::io;

// Catches what write sends to a unit by attaching the unit to a temporary file. Closing the unit
// must leave f open, as it is rewound and read afterwards. A plain function pointer is taken, so
// the lambdas passed in cannot capture.
std::string Lines_Of(void (*write)(int)) {
    std::FILE* f = std::tmpfile();
    io::Attach_Unit(31, f, false);
    write(31);
    io::Close_Unit(31);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(Console_Messages, SameLinesAsTheConsoleReports) {
    EXPECT_EQ(Lines_Of([](int u) { halvane::message_boxes::Info_Message("Peaks found  ", u); }),
              Lines_Of([](int u) { halvane::messages::Print_Info_Line("Peaks found  ", u); }));
    EXPECT_EQ(Lines_Of([](int u) { halvane::message_boxes::Error_Message("No data  ", u, "Fit_Peaks"); }),
              Lines_Of([](int u) { halvane::messages::Report_Error("No data  ", u, "Fit_Peaks"); }));
    // Without a procedure name there is only the message line, checked here against fixed text.
    EXPECT_EQ(Lines_Of([](int u) { halvane::message_boxes::Error_Message("No data", u); }),
              " => Message Error: No data\n");
}

}  // namespace
