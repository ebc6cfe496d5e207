// Fuzz entry of the X,Y,sigma reader: the input as the data file of one pattern.
//
// Damage table: brk2k's X,Y,sigma data file (Ins 10)
//   run: brk2k code
//   fixture: brk2k_xy
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-6
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 512);
    m.Patterns.Data_File_Name(1) = bremtok_fuzz::Input_File(data, size, ".xy");
    m.Patterns.Data_File_Ext(1) = ".xy";
    m.Patterns.Ins(1) = 10;
    m.Patterns.Ste(1) = 2;
    bremtok_fuzz::Run([] { Read_Pattern_Data(1); });
    return 0;
}
