// Fuzz entry of the intensity-correction file of a pattern: the first byte picks Cor 1 (pairs of
// abscissa and value) or Cor 2 (kind, model, count and coefficients), the rest is the file.
//
// Damage table: brk2k's intensity-correction file (.cor, Cor 1)
//   run: brk2k code
//   fixture: brk2k_cor
//   damage: code.cor
//   outputs: code.prf code.cif
//   texts: 1
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/setup/correction_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;
    Setup_Work_Tables& w = m.Setup_Work;
    w.Cor_Count(1) = 0;
    w.Cor_Kind(1) = 0;
    m.Patterns.Cor(1) = 1 + data[0] % 2;
    const std::string base = bremtok_fuzz::Input_File(data + 1, size - 1, ".cor");
    m.Patterns.Data_File_Name(0) = base;
    m.Patterns.Data_File_Name(1) = base;
    m.Flags.Pattern_Suffix_On = false;
    bremtok_fuzz::Run([&] { Read_Correction_File(1); });
    bremtok_fuzz::Check(m.Error.Read_Error_Code != 0 || (w.Cor_Count(1) >= 0 && w.Cor_Count(1) <= NPRC),
                        "correction count outside its table");
    return 0;
}
