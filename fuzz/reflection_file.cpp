// Fuzz entry of the reflection-file reader: the input as the file of a cubic phase, with the
// first byte choosing Irf, the propagation vector and the pattern kind.
//
// Damage table: brk2k's reflection file of a phase (.hkl, Irf 1 to 3)
//   run: brk2k code
//   fixture: brk2k_hkl
//   damage: code1.hkl
//   outputs: code.prf code.cif
//   texts: 1-2
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/xtal_fuzz_job.h"
#include "refinement/engine/reflections/reflection_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    Job_Model& m = bremtok_fuzz::Xtal_Job();
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".hkl");
    static const Integer irfs[] = {1, 2, 3, -2};
    m.Phases.Irf(1, 1) = irfs[mode & 3];
    m.Phases.Nvk(1) = (mode >> 2) & 1;
    m.Phases.Sol(1) = (mode >> 3) & 1;
    m.Patterns.Uni(1) = (mode >> 4) % 5;
    m.Phases.Hkl_File(1, 1) = name + ".hkl";
    bremtok_fuzz::Run([&] { Read_Reflections(1, m.Dimensions.MaxREFLX, 1); });
    return 0;
}
