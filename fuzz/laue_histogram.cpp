// Fuzz entry of the incident-spectrum histogram of a Laue pattern: the input is the file.
//
// Damage table: brk2k's incident-spectrum histogram of a Laue pattern (W_HISTOGRAM)
//   run: brk2k code
//   fixture: brk2k_his
//   damage: spectrum.his
//   outputs: code.prf code_bad_refl.hkl
//   texts: 1
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/setup/laue_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;
    Pattern_Setup& ps = m.Patterns;
    ps.Uni(1) = 10;
    ps.Inc_Spect(1) = 2;
    ps.Histogram_Points(1) = 0;
    ps.Histogram_File(1) = bremtok_fuzz::Input_File(data, size, ".his") + ".his";
    bremtok_fuzz::Run([&] { List_Laue_Pattern(1); });
    bremtok_fuzz::Check(ps.Histogram_Points(1) >= 0 && ps.Histogram_Points(1) <= m.Points.BK.upper(1),
                        "histogram points beyond the pattern's points");
    return 0;
}
