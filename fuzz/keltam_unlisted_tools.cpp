// Fuzz target: the calculator's tools that no menu offers, on outside text. The first line picks
// the tool: "B" the itgen.spg batch (the rest of the input is the file itgen.spg), "W" the Wyckoff
// information of a typed group, anything else the polygon face (the rest is the console, after a
// fixed cell has been typed). At most 1 KiB, so that a run is bounded; every tool must end at
// the end of its input with status 0, and Wyckoff_Positions.inf is never left half-renamed.
//
// Damage table: none, no menu of Keltam offers these tools: no file of a user's reaches them
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "tools/keltam/console.h"
#include "tools/keltam/geometry.h"
#include "tools/keltam/wyckoff_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    namespace kt = bremtok::keltam;
    static const bool moved = [] {
        static const bremtok_fuzz::Process_Temp_Dir dir;
        fs::current_path(dir.path);
        return true;
    }();
    (void)moved;
    constexpr std::size_t most = 1024;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    const auto lines = bremtok_fuzz::Lines(input);
    const std::string_view pick = bremtok_fuzz::Line(lines, 0);
    const std::string_view rest = bremtok_fuzz::After_Lines(input, 1);
    std::error_code ec;
    fs::remove("itgen.spg", ec);
    fs::remove(kt::Wyckoff_File, ec);

    std::string console(rest);
    std::function<void(kt::Console&)> body;
    if (pick == "B") {
        std::ofstream("itgen.spg", std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));
        console = "\n";
        body = kt::Wyckoff_Batch_Tool;
    } else if (pick == "W") {
        body = kt::Wyckoff_Information_Tool;
    } else {
        kt::Cell_Given = false;
        console = "1\n1\nC\n5 6 7 80 95 105\n\n0\n0\n" + console;
        body = [](kt::Console& con) {
            kt::Geometry_Menu(con);
            kt::Index_Polygon_Edges(con);
        };
    }
    bremtok_fuzz::Memory_Unit in(halvane::io::Console_In, console);
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::FILE* errors = std::fopen("/dev/null", "w");
    if (!sink || !errors) std::abort();
    halvane::io::Attach_Unit(halvane::io::Console_Out, sink, true);
    halvane::io::Attach_Unit(halvane::io::Error_Unit, errors, true);
    kt::Console con;
    con.clear_screen = nullptr;
    const int status = halvane::program::Run_Program([&] { body(con); });
    bremtok_fuzz::Check(status == 0, "Keltam: the end of the input is a normal end");
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        const std::string name = e.path().filename().string();
        bremtok_fuzz::Check(name == "itgen.spg" || name == kt::Wyckoff_File, "Keltam: no temporary file is left beside the output");
    }
    return 0;
}
