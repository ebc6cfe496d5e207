// Fuzz entry of the integrated-intensity reader: the input as the .int file of a cubic phase,
// with the first byte choosing the propagation vector, the radiation kind and the phase kind.
//
// Damage table: brk2k's integrated-intensity file (.int)
//   run: brk2k code
//   fixture: brk2k_int
//   damage: code1.int
//   outputs: code.prf code_bad_refl.hkl
//   texts: 1
//   optional: 4:4 4:5 4:6
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/xtal_fuzz_job.h"
#include "refinement/engine/reflections/integrated_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    Job_Model& m = bremtok_fuzz::Xtal_Job();
    // The reader opens <code><phase>.int.
    const std::string code = bremtok_fuzz::Input_File(data + 1, size - 1, "1.int");
    m.Patterns.Data_File_Name(0) = code;
    m.Phases.Irf(1, 1) = (mode & 1) ? -4 : 4;
    m.Phases.Nvk(1) = (mode >> 1) & 1;
    static const Integer jtyps[] = {0, 1, -1, 4};
    m.Phases.Jtyp(1, 1) = jtyps[(mode >> 2) & 3];
    m.Phases.Jbt(1) = (mode >> 4) & 1 ? 1 : 0;
    m.Phase_Params.Ext_Model(1) = (mode >> 5) % 5;
    m.Flags.Aut = (mode >> 7) & 1;
    bremtok_fuzz::Run([] { Read_Integrated_Data(1, 1); });
    return 0;
}
