// Fuzz entry of the numerical profile reader: the input is the job's .shp file.
//
// Damage table: brk2k's numerical peak profile (.shp, Npr 8)
//   run: brk2k code
//   fixture: brk2k_shp
//   damage: code.shp
//   outputs: code.prf code.cif
//   texts: 1
//   flowing: 2-7
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/setup/numerical_profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;
    m.Patterns.Data_File_Name(0) = bremtok_fuzz::Input_File(data, size, ".shp");
    bremtok_fuzz::Run([&] { Read_Numerical_Profile(1); });
    const Profile_Work_Tables& w = m.Profile_Work;
    bremtok_fuzz::Check(w.Numprof_Points >= 0 && w.Numprof_Points <= NPR && w.Numprof_Columns >= 0 &&
                            w.Numprof_Columns <= INPR,
                        "numerical profile counts beyond the table");
    return 0;
}
