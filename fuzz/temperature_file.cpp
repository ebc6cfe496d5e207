// Fuzz entry of the temperature file of a sequential run: the first byte picks which of two
// data-file names (a whole name or one inside a longer one) pattern 1 looks for, the rest is the file.
//
// Damage table: brk2k's temperature file of a sequential run (-temp)
//   run: brk2k seq code run 1 2 n n n n n n -temp temps.txt
//   fixture: brk2k_temp
//   damage: temps.txt
//   outputs: run2.cif
//   texts: 1
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/units.h"
#include "refinement/engine/setup/sample_temperature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 4);
    const std::string base = bremtok_fuzz::Input_File(data + 1, size - 1, ".txt");
    m.Flags.Temp_File_Given = true;
    m.Flags.Temp_File_Name = base + ".txt";
    m.Patterns.Data_File_Name(1) = data[0] % 2 == 0 ? "run1" : "1";
    m.Patterns.Data_File_Ext(1) = ".dat";
    m.Patterns.TSAMP(1) = 300.0f;
    bremtok_fuzz::Run([&] { Read_Sample_Temperature(1); });
    bremtok_fuzz::Check(std::isfinite(m.Patterns.TSAMP(1)), "a temperature that is not finite");
    bremtok_fuzz::Check(!halvane::io::Is_Unit_Open(53), "the temperature file left open");
    return 0;
}
