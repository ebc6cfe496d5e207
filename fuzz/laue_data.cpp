// Fuzz entry of the Laue intensity reader and the wavelength statistics after it: the input as
// the one intensity file of a Laue pattern of a cubic phase, the first byte choosing the
// propagation vector, the multiphase column, the weighting and a d-spacing limit.
//
// Damage table: brk2k's Laue intensity file
//   run: brk2k code
//   fixture: brk2k_laue
//   damage: laue.hkl
//   outputs: code.prf code_bad_refl.hkl
//   texts: 1
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/xtal_fuzz_job.h"
#include "refinement/engine/reflections/laue_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    Job_Model& m = bremtok_fuzz::Xtal_Job();
    const std::string code = bremtok_fuzz::Input_File(data + 1, size - 1, ".hkl");
    if (!m.Patterns.Laue_File.allocated()) m.Patterns.Laue_File.allocate(1, NPATT);
    m.Patterns.Laue_File(1, 1) = code + ".hkl";
    m.Patterns.Laue_Sets(1) = 1;
    m.Patterns.Uni(1) = 10;
    m.Patterns.Thmin(1) = 0.05f;
    m.Patterns.Thmax(1) = 0.6f;
    m.Patterns.Delta_Stl(1) = 0.01f;
    m.Patterns.Lambda_Min(1) = 0.5f;
    m.Patterns.Lambda_Max(1) = 3.0f;
    m.Patterns.Laue_Multiphase(1) = (mode & 1) != 0;
    m.Phases.Nvk(1) = (mode >> 1) & 1;
    m.Patterns.Iwg(1) = (mode >> 2) & 3;
    m.Phases.Dlim(1, 1) = (mode >> 4) & 1 ? 0.8f : 0.0f;
    m.Phases.Irf(1, 1) = 4;
    Laue_Work().Read_Done(1) = false;
    bremtok_fuzz::Run([] {
        Read_Laue_Data(1, 1);
        Laue_Wavelength_Histogram();
    });
    return 0;
}
