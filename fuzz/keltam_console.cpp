// Fuzz target: the calculator's principal menu driven by outside console input, every menu and
// tool reachable from it. The input is the console's lines (at most 4 KiB, so a run is bounded);
// the program must end at the end of the input with status 0 (1 once a file asked for could not
// be written), whatever it was given.
//
// Damage table: the calculator's console (typed answers; its Atomistics menu reads CIF and KVF files)
//   table: cif_reader
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "tools/keltam/console.h"
#include "tools/keltam/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // symoper.dat and the other files a tool writes go to a directory of this process.
    bremtok_fuzz::Work_In_Process_Temp_Dir();
    constexpr std::size_t most = 4096;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    bremtok_fuzz::Memory_Unit in(halvane::io::Console_In, input);
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::FILE* errors = std::fopen("/dev/null", "w");
    if (!sink || !errors) std::abort();
    halvane::io::Attach_Unit(halvane::io::Console_Out, sink, true);
    halvane::io::Attach_Unit(halvane::io::Error_Unit, errors, true);
    bremtok::keltam::Console con;
    con.clear_screen = nullptr;
    // Typed output names stay in this directory, whatever path they hold.
    con.output_path = [](std::string_view name) { return std::filesystem::path(name).filename().string(); };
    const int status = halvane::program::Run_Program([&] { bremtok::keltam::Keltam_Main(con); });
    bremtok_fuzz::Check(status == (con.refused_files > 0 ? 1 : 0),
                        "Keltam: the end of the console input is a normal end, in error after a file it could not write");
    return 0;
}
