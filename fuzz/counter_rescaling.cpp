// Fuzz entry of the end-of-run rescaling of an Ins -11 pattern by its counter file: the input is
// the file (four title lines, the range, then five pairs of counter and count a line), applied
// to a pattern of sixteen points. The file is the pattern's own data file, which the start of the
// run reads first.
//
// Damage table: brk2k's counter file of an Ins -11 pattern, read again at the end of the run
//   run: brk2k code
//   fixture: brk2k_ins-11
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-4
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/output/end_pattern_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    m.Patterns.Data_File_Name(1) = bremtok_fuzz::Input_File(data, size, ".dat");
    m.Patterns.NPTS(1) = 16;
    for (Integer i = 1; i <= 16; ++i) {
        m.Points.YC(i, 1) = 100.0f;
        m.Points.Y(i, 1) = 90.0f;
        m.Points.VAR(i, 1) = 90.0f;
    }
    bool rescaled = false;
    bremtok_fuzz::Run([&] { rescaled = Rescale_By_Counter_File(1); });
    if (rescaled)
        for (Integer i = 1; i <= 16; ++i)
            bremtok_fuzz::Check(!std::isnan(m.Points.YC(i, 1)) || std::isnan(m.Points.VAR(i, 1)),
                                "a rescaled profile point that is not a number");
    return 0;
}
