// Fuzz target: Shubdex's menus driven by outside console input, every option, prompt and setting
// reachable from them. The input is the console's lines (at most 4 KiB, so a run is bounded); the
// program must end at the end of the input with status 0, whatever it was given.
//
// Damage table: none, answers typed at the console: Shubdex reads no file
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "tools/shubdex/shubdex_menus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bremtok_fuzz::Work_In_Process_Temp_Dir();  // shubdex_results.txt, Shubdex.txt
    constexpr std::size_t most = 4096;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    bremtok_fuzz::Memory_Unit in(halvane::io::Console_In, input);
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) std::abort();
    halvane::io::Attach_Unit(halvane::io::Console_Out, sink, true);
    const int status = halvane::program::Run_Program([] { bremtok::shubdex::Shubdex_Main(); });
    bremtok_fuzz::Check(status == 0, "Shubdex: the end of the console input is a normal end");
    return 0;
}
