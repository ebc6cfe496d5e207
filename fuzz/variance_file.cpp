// Fuzz entry of the variance-correction file: the first byte picks the pattern's unit, the rest
// is the pattern's .wgt file, applied to sixteen points.
//
// Damage table: brk2k's file of variance corrections (.wgt, Iwg 3)
//   run: brk2k code
//   fixture: brk2k_wgt
//   damage: code.wgt
//   outputs: code.prf code.cif code_1_var.xy
//   texts: 1
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/data_files/variance_corrections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    Pattern_Setup& ps = m.Patterns;
    const std::string base = bremtok_fuzz::Input_File(data + 1, size - 1, ".wgt");
    ps.Data_File_Name(1) = base;
    ps.Data_File_Name(0) = base;
    ps.Uni(1) = data[0] % 3;
    ps.Lambda1(1) = 1.5f;
    ps.Dtt1_Total(1) = 7000.0f;
    ps.NPTS(1) = 16;
    for (Integer i = 1; i <= 16; ++i) {
        m.Points.TXV(i, 1) = ps.Uni(1) == 1 ? 1000.0f * static_cast<Real>(i) : 5.0f * static_cast<Real>(i);
        m.Points.VAR(i, 1) = 10.0f + static_cast<Real>(i);
    }
    bremtok_fuzz::Run([&] { Read_Variance_Corrections(1, 16); });
    for (Integer i = 1; i <= 16; ++i)
        bremtok_fuzz::Check(m.Points.VAR(i, 1) > 0.0f && std::isfinite(m.Points.VAR(i, 1)),
                            "a corrected variance that is not positive and finite");
    return 0;
}
