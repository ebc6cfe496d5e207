// Fuzz entry of the resolution-file reader: the first byte picks the layout, the rest is a file
// that two patterns read section after section.
//
// Damage table: brk2k's instrumental resolution file (.irf)
//   run: brk2k code
//   fixture: brk2k_irf
//   damage: code.irf
//   outputs: code.prf code.cif
//   texts: 1
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/resolution_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 16);
    // Res and Uni of the layouts: lists of kinds 4 and 8, time of flight, 2-theta and energy.
    constexpr Integer Res[] = {4, 8, 5, 6, 1, -1, 3, 2};
    constexpr Integer Uni[] = {2, 0, 1, 1, 0, 0, 2, 0};
    const std::size_t kind = data[0] % 8;
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".irf");
    m.Flags.Nph = 2;
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Irf_File(p) = name + ".irf";
        m.Patterns.Res(p) = Res[kind];
        m.Patterns.Uni(p) = Uni[kind];
        m.Patterns.Job(p) = Uni[kind] == 1 ? -1 : 0;
    }
    bremtok_fuzz::Run([&] {
        Read_Resolution_File(1);
        if (!m.Error.Error_Flag) Read_Resolution_File(2);
    });
    return 0;
}
