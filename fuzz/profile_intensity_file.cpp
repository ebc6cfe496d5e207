// Fuzz entry of the profile intensity file (.spr) of an annealing job: the input is the file.
// Its length's parity picks the job's Num_Ref: 0 (taken from the file) or 100.
//
// Damage table: brk2k's profile intensity file of a simulated-annealing job (.spr)
//   run: brk2k code
//   fixture: brk2k_spr
//   damage: code.spr
//   outputs: code.so1 code.cfg code.anl simann.vsr
//   texts: 1 3 4
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/control_file/profile_intensity_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;
    Search_Settings& s = m.Search;
    s.Num_Ref = size % 2 == 0 ? 0 : 100;
    s.Spr_N_Points = 0;
    m.Patterns.Spr_File(1) = bremtok_fuzz::Input_File(data, size, ".spr");
    bremtok_fuzz::Run([&] { Read_Profile_Intensity_File(1); });
    if (m.Error.Read_Error_Code == 0) {
        bremtok_fuzz::Check(s.Spr_N_Points >= 1 && s.Spr_N_Points <= s.Spr_Points.upper(1),
                            "points kept beyond the points read");
        for (int i = 1; i <= s.Spr_N_Points; ++i)
            bremtok_fuzz::Check(s.Spr_Points(i).N_Contrib == s.Spr_Points(i).Contrib.upper(1),
                                "contributions of a point not its reflection range");
    }
    return 0;
}
