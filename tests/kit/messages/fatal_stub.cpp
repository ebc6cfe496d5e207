// A window program that reports one error: argv file, "true"/"false" (fatal), "unit"/"none".
// It writes a last line to the file when the report comes back.
#include <string>

#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    namespace io = halvane::io;
    return halvane::program::Run_Program([&] {
        kit::WInitialise(argc, argv);
        if (io::Open_Unit(10, argv[1], {}) != 0) halvane::program::Stop_Program(3);
        const bool unit = std::string(argv[3]) == "unit";
        halvane::message_boxes::Error_Message("Cannot read the pattern file", unit ? std::optional<int>(10) : std::nullopt,
                                              "Read_Pattern_File", std::string(argv[2]) == "true");
        io::Write_Record(10, " after the box");
    });
}
