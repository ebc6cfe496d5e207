// Fuzz entry of the UXD and PANalytical readers: the first byte chooses the format (UXD, CSV, UDF,
// JCP or XRDML), the rest is the data file of two patterns read one after the other.
//
// Damage table: brk2k's UXD data file (Ins 9)
//   run: brk2k code
//   fixture: brk2k_uxd
//   damage: code.dat
//   outputs: code.prf code.cif
//   optional: 1:1 2:1
// Damage table: brk2k's PANalytical CSV data file (Ins 13)
//   run: brk2k code
//   fixture: brk2k_csv
//   damage: code.csv
//   outputs: code.prf code.cif
//   texts: 1
// Damage table: brk2k's PANalytical UDF data file (Ins 13)
//   run: brk2k code
//   fixture: brk2k_udf
//   damage: code.udf
//   outputs: code.prf code.cif
// Damage table: brk2k's PANalytical JCP data file (Ins 13)
//   run: brk2k code
//   fixture: brk2k_jcp
//   damage: code.jcp
//   outputs: code.prf code.cif
//   texts: 1
// Damage table: brk2k's PANalytical XRDML data file (Ins 13)
//   run: brk2k code
//   fixture: brk2k_xrdml
//   damage: code.xrdml
//   outputs: code.prf code.cif
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    static constexpr std::array<std::string_view, 5> Extensions{".uxd", ".csv", ".udf", ".jcp", ".xrdml"};
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 4096);
    const std::size_t k = data[0] % Extensions.size();
    const std::string ext(Extensions[k]);
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ext);
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Data_File_Name(p) = name;
        m.Patterns.Data_File_Ext(p) = ext;
        m.Patterns.Ins(p) = k == 0 ? 9 : 13;
        m.Patterns.Ste(p) = p;
    }
    bremtok_fuzz::Run([] {
        Read_Pattern_Data(1);
        Read_Pattern_Data(2);
    });
    return 0;
}
