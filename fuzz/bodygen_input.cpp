// Fuzz target: Bodygen's input (molecule blocks, XYZ_Frame lines, cells) read from its lines,
// then every molecule framed, converted, listed and written as rigid-body blocks. Input: the
// lines of a kvf file.
//
// Damage table: Bodygen's input (its CELL and XYZ_Frame lines; the molecule blocks are the library's)
//   run: Bodygen m
//   fixture: bodygen
//   damage: m.kvf
//   outputs: m.tpcr
//   texts: 1 3-8
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/units.h"
#include "tools/bodygen/molecule_frames.h"

namespace bg = bremtok::bodygen;
namespace io = halvane::io;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The console lines go nowhere.
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    static bg::Bodygen_Job job;
    static bg::Converted_Molecules work;
    job = bg::Bodygen_Job{};
    halvane::reading::Text_File file;
    if (!halvane::reading::Take_Text("m.kvf", bremtok_fuzz::As_Text(data, size), file).empty()) {
        io::Close_Unit(io::Console_Out);
        return 0;  // bytes of no text are refused before any line is read
    }
    bg::Read_Molecules_From_Lines(file, job);
    Check(job.Molecule_Count >= 0 && job.Molecule_Count <= bg::Max_Molecules, "molecule count outside 0..10");
    for (int i = 0; i < job.Molecule_Count; ++i)
        Check(job.Input_Molecules[static_cast<std::size_t>(i)].N_Atoms >= 1, "a molecule kept without atoms");
    if (job.Cell_Given) Check(job.Crystal_Cell.Volume > 0.0f, "a cell kept that the builder refused");

    const std::string out = bremtok_fuzz::Written_Bytes(bg::Output_Unit, [&](int) { bg::Convert_Molecules(job, work); });
    // Only the header lines of a block begin with "!", and every block line is at most 86 wide.
    std::size_t at = 0;
    while ((at = out.find("\n!", at)) != std::string::npos) {
        ++at;
        const std::size_t end = out.find('\n', at);
        Check(end != std::string::npos && end - at == 86, "a block header of the wrong width");
    }
    io::Close_Unit(io::Console_Out);
    return 0;
}
