// The one run state of the representation-analysis program and its fatal stop.
#include "irreps/modegen_state.h"

#include <memory>

#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

namespace bremtok::irreps {

namespace {
// Keeps one Modegen_State behind a pointer, made on the first call, which Modegen hands out by
// reference and Reset_Modegen replaces. Modegen_Fatal ends a run with its message.
std::unique_ptr<Modegen_State>& Holder()
{
    static std::unique_ptr<Modegen_State> state = std::make_unique<Modegen_State>();
    return state;
}
}  // namespace

Modegen_State& Modegen() { return *Holder(); }

// The assignment destroys the old state, so a reference taken from Modegen before it must not be
// used afterwards.
void Reset_Modegen() { Holder() = std::make_unique<Modegen_State>(); }

void Modegen_Fatal(const std::string& message)
{
    namespace io = halvane::io;
    io::Write_Formatted(io::Console_Out, "(a)", {" => " + message});
    if (io::Is_Unit_Open(Listing_Unit)) io::Write_Formatted(Listing_Unit, "(a)", {" => " + message});
    io::Write_Formatted(io::Console_Out, "(a)", {" => The program has finished with errors!"});
    halvane::program::Stop_Program(1);
}

}  // namespace bremtok::irreps
