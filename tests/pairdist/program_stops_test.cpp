// The pair-distribution program's fatal stops and the scattering weight of an atom label.
#include "pairdist/program_stops.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "halvane/base/program.h"

using namespace bremtok::pairdist;

namespace {

// Runs a stop function and returns what it printed. The stop ends in an exception that carries the
// exit status; status is set to 0 first, so a function that merely returned would fail the
// caller's check for a nonzero status.
std::string Stop_Text(void (*stop)(std::string_view), std::string_view message, int& status)
{
    bremtok_test::Console_Capture console;
    status = 0;
    try {
        stop(message);
    } catch (const halvane::program::Program_Stop& s) {
        status = s.status;
    }
    return console.text();
}

TEST(PairdistStops, AbortAndTerminateEndAfterThePromptWithAFailure)
{
    struct Case {
        void (*stop)(std::string_view);
        const char* ending;
    };
    // Lambdas without captures convert to the plain function pointer that Stop_Text takes.
    for (const Case c : {Case{[](std::string_view m) { Abort_Program(m); }, " => Pairdist aborted! "},
                         Case{[](std::string_view m) { Terminate_Program(m); }, " => Program terminated! "}}) {
        int status = 0;
        // The three trailing blanks of the message must not reach the output.
        const std::string text = Stop_Text(c.stop, "Error reading the KVF file!   ", status);
        EXPECT_EQ(text, std::string("\n => Error reading the KVF file!\n") + c.ending + "\n\n => Press <enter> to finish \n");
        EXPECT_NE(status, 0);
    }
}

// Z and the coherent scattering lengths (10^-12 cm) of periodictable: Fe 9.45 fm, O 5.805 fm.
TEST(PairdistStops, ScatteringWeightOfALabel)
{
    struct Case {
        int kind;
        const char* label;
        float weight;
    };
    // Kind 0 gives Z and kind 1 the scattering length, 9.45 fm being 0.945 in the unit used. The
    // element is found despite site digits, a charge sign or lower case.
    for (const Case c : {Case{0, "Fe1", 26.0f}, Case{0, "O12", 8.0f}, Case{1, "Fe1", 0.945f}, Case{1, "o2-", 0.5805f}}) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(Scattering_Weight(c.kind, c.label), c.weight, 5e-4);
    }
    bremtok_test::Console_Capture console;
    EXPECT_THROW(Scattering_Weight(2, "Fe1"), halvane::program::Program_Stop);
    EXPECT_EQ(console.text(), "\n Don't understand the radiation type\n\n => Press <enter> to finish \n");
}

}  // namespace
