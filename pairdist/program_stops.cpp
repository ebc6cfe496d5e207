// Fatal stops and banner of the pair-distribution program.
#include "pairdist/program_stops.h"

#include <cstdint>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/crystal/elements.h"

namespace bremtok::pairdist {

namespace io = halvane::io;

namespace {

// Shared tail of the fatal paths in this file: the prompt goes out first, the program then waits
// for Enter and ends with Fatal_Exit_Status, so nothing after a call to it runs.
[[noreturn]] void Stop_After_Enter()
{
    io::Write_Record(io::Console_Out, "");
    io::Write_Record(io::Console_Out, " => Press <enter> to finish ");
    halvane::messages::Wait_For_Enter();
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

// The message is trimmed, so callers may pass blank-padded text; the ending is written as given,
// its leading blank included.
[[noreturn]] void Fatal_Stop(std::string_view message, std::string_view ending)
{
    io::Write_Record(io::Console_Out, "");
    io::Write_Record(io::Console_Out, " => " + std::string(halvane::text::Trimmed(message)));
    io::Write_Record(io::Console_Out, ending);
    Stop_After_Enter();
}

}  // namespace

void Abort_Program(std::string_view message) { Fatal_Stop(message, " => Pairdist aborted! "); }

void Terminate_Program(std::string_view message) { Fatal_Stop(message, " => Program terminated! "); }

void Write_Banner(std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    // Each entry becomes one record, so the empty strings give the blank lines around the banner.
    for (const char* line : {"", "",
                             "                      ------ PROGRAM: Pairdist  ------",
                             "                    ---- Version 0.7 October 2016 ----",
                             "    **********************************************************************",
                             "    *       Refinement of PDF patterns from *.KVF and *.GR  files        *",
                             "    *              with Restraints on distances and angles               *",
                             "    **********************************************************************",
                             "                     (Bremtok pair-distribution program)", ""})
        io::Write_Record(u, line);
}

float Scattering_Weight(int kind, std::string_view label)
{
    // One call yields both the symbol and z: kind 0 needs only z, while kind 1 looks the neutron
    // length up by the symbol.
    std::string symbol(2, ' ');
    std::int32_t z = 0;
    halvane::scattering::Get_Chemical_Symbol(label, symbol, &z);
    if (kind == 0) return static_cast<float>(z);
    if (kind == 1) {
        // Starting at 0 fixes the result should the lookup leave b unset.
        float b = 0.0f;
        halvane::scattering::Get_Neutron_Scattering_Length(symbol, b);
        return b;
    }
    // Reached for a kind other than 0 or 1; Stop_After_Enter does not return, which is why no
    // value follows it.
    io::Write_Record(io::Console_Out, "");
    io::Write_Record(io::Console_Out, " Don't understand the radiation type");
    Stop_After_Enter();
}

}  // namespace bremtok::pairdist
