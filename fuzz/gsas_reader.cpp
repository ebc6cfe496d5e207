// Fuzz entry of the GSAS reader: the input as the data file of two patterns read bank after bank.
//
// Damage table: brk2k's GSAS data file (Ins 12)
//   run: brk2k code
//   fixture: brk2k_gsas
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 4096);
    const std::string name = bremtok_fuzz::Input_File(data, size, ".gsa");
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Data_File_Name(p) = name;
        m.Patterns.Data_File_Ext(p) = ".gsa";
        m.Patterns.Ins(p) = 12;
        m.Patterns.Ste(p) = 1;
    }
    // The second bank as time of flight, cut to a window.
    m.Patterns.Job(1) = 0;
    m.Patterns.Job(2) = -1;
    m.Resolution.Tof_Range_Min(2) = 1000.0f;
    m.Resolution.Tof_Range_Max(2) = 20000.0f;
    bremtok_fuzz::Run([] {
        Read_Pattern_Data(1);
        Read_Pattern_Data(2);
    });
    return 0;
}
