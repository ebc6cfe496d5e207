// Fuzz entry of the step-scan, counter, synchrotron and ISIS readers: the first byte chooses the
// format (Ins 0-8, 11 or 14), the rest is the data file of two patterns read one after the other.
//
// Damage table: brk2k's free-format data file (Ins 0)
//   run: brk2k code
//   fixture: brk2k_ins0
//   damage: code.dat
//   outputs: code.prf code.cif
//   flowing: 2-3
// Damage table: brk2k's W4K, H6W data file (Ins 1)
//   run: brk2k code
//   fixture: brk2k_ins1
//   damage: code.dat
//   outputs: code.prf code.cif
// Damage table: brk2k's R7M, M73 data file (Ins 3)
//   run: brk2k code
//   fixture: brk2k_ins3
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 2
// Damage table: brk2k's BNBL synchrotron data file (Ins 4)
//   run: brk2k code
//   fixture: brk2k_ins4
//   damage: code.dat
//   outputs: code.prf code.cif
// Damage table: brk2k's BNBL multi-set data file (Ins -4)
//   run: brk2k code
//   fixture: brk2k_ins-4
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1
// Damage table: brk2k's two-axis data file (Ins 5)
//   run: brk2k code
//   fixture: brk2k_ins5
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-3
//   flowing: 6-9
// Damage table: brk2k's W4KADD data file (Ins 6)
//   run: brk2k code
//   fixture: brk2k_ins6
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1
// Damage table: brk2k's V6, M73R data file (Ins 7)
//   run: brk2k code
//   fixture: brk2k_ins7
//   damage: code.dat
//   outputs: code.prf code.cif
// Damage table: brk2k's DMC data file (Ins 8)
//   run: brk2k code
//   fixture: brk2k_ins8
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-2
// Damage table: brk2k's variable-time data file (Ins 11)
//   run: brk2k code
//   fixture: brk2k_ins11
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-4
// Damage table: brk2k's ISIS multi-bank data file (Ins 14)
//   run: brk2k code
//   fixture: brk2k_ins14
//   damage: code.dat
//   outputs: code.prf code.cif
//   texts: 1-2 4
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    static constexpr std::array<Integer, 13> Formats{0, 1, 2, 3, 4, -4, 5, 6, 7, 8, 11, 14, -14};
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 4096);
    const Integer ins = Formats[data[0] % Formats.size()];
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".dat");
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Data_File_Name(p) = name;
        m.Patterns.Data_File_Ext(p) = ".dat";
        m.Patterns.Ins(p) = ins;
        m.Patterns.Ste(p) = p;
    }
    m.Resolution.Tof_Range_Min(2) = 1000.0f;
    m.Resolution.Tof_Range_Max(2) = 20000.0f;
    bremtok_fuzz::Run([] {
        Read_Pattern_Data(1);
        Read_Pattern_Data(2);
    });
    return 0;
}
