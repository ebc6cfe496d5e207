// Fuzz target: Pullscan's option parser, its UB file and its instruction file. Input: the first
// line is a command line; the rest is read as the UB file of "-mat" and as an instruction file
// whose gathered lines are parsed in turn.
//
// Damage table: Pullscan's instruction file (-fil)
//   run: Pullscan -fil run.txt
//   fixture: pullscan_fil
//   damage: run.txt
//   outputs: r7m_000001.xys
// Damage table: Pullscan's UB-matrix file (-mat)
//   run: Pullscan -ins r7m -num 1 -dir data -mat ub.raf
//   fixture: pullscan_ub
//   damage: ub.raf
//   outputs: r7m_000001.xys
//   optional: 4:1
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/units.h"
#include "tools/pullscan/pullscan_settings.h"

namespace ps = bremtok::pullscan;
namespace io = halvane::io;

namespace {

void Parse_And_Check(const std::string& line)
{
    int error = -1;
    ps::Parse_Arguments(line, error);
    bremtok_fuzz::Check(error == 0 || error == 1, "error neither 0 nor 1");
    const ps::Run_Settings& s = ps::Settings();
    bremtok_fuzz::Check(s.excluded_detectors.size() == ps::Max_Excluded_Detectors &&
                            s.excluded_cells.size() == ps::Max_Excluded_Cells,
                        "excluded tables resized");
    if (error != 0) return;
    bremtok_fuzz::Check(!s.instrument.empty() && s.instrument.size() <= 4, "instrument name not 1 to 4 characters");
    bremtok_fuzz::Check(s.n_blocks >= 1 && s.n_blocks <= 5, "block count outside 1..5");
    for (int j = 0; j < s.n_blocks; ++j)
        bremtok_fuzz::Check(s.blocks[static_cast<std::size_t>(j)][0] >= 1 &&
                                s.blocks[static_cast<std::size_t>(j)][0] <= s.blocks[static_cast<std::size_t>(j)][1],
                            "block not ordered from 1");
    bremtok_fuzz::Check(s.step >= 1, "step below 1");
    bremtok_fuzz::Check(!s.skip || s.skip_modulus >= 1, "skip without a modulus");
    bremtok_fuzz::Check(!s.code.empty() && !s.directory.empty(), "accepted without code or directory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const std::vector<std::string_view> lines = bremtok_fuzz::Lines(text);
    const std::string_view rest = bremtok_fuzz::After_Lines(text, 1);
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    ps::Reset_All_Settings();
    Parse_And_Check(std::string(bremtok_fuzz::Line(lines, 0)));

    const std::string file =
        bremtok_fuzz::Input_File(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), ".raf") + ".raf";
    Parse_And_Check("-ins j7 -num 1 -dir . -mat " + file);

    ps::Instruction_Reader reader;
    if (reader.Open(file).empty()) {
        std::string line;
        for (int n = 0; n < 64 && reader.Next(line) == 0; ++n) {
            bremtok_fuzz::Check(line.size() <= 1024 * 64, "gathered line without bound");
            bremtok_fuzz::Check(reader.first_line >= 1 && reader.first_line <= reader.last_line, "a command line of no line");
            Parse_And_Check(line);
        }
    }
    io::Close_Unit(io::Console_Out);
    return 0;
}
