// Fuzz entry of brk2k's background file (*.bac, a title line and then the background): the first
// byte picks the layout, one value per point of a constant step or a position and a value per
// line, the rest is the file, read onto sixteen points.
//
// Damage table: brk2k's background file (.bac, Nba 1)
//   run: brk2k code
//   fixture: brk2k_bac
//   damage: code.bac
//   outputs: code.prf code.cif
//   texts: 1
//   flowing: 2-3
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/setup/initial_background.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    constexpr Integer npts = 16;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, npts);
    Pattern_Setup& p = m.Patterns;
    const std::string base = bremtok_fuzz::Input_File(data + 1, size - 1, ".bac");
    p.Data_File_Name(0) = base;
    p.Data_File_Name(1) = base;
    m.Flags.Pattern_Suffix = "";
    p.Int(1) = 0;
    p.NPTS(1) = npts;
    p.Constant_Step(1) = data[0] & 1;
    // A plain polynomial is not asked for: Nba 1 with sign +1 is the background read from the file.
    p.Nba(1) = 1;
    p.Bkg_Sign(1) = 1;
    p.Bac_File_Flag(1) = true;
    p.MORE(1) = 0;
    for (Integer i = 1; i <= npts; ++i) {
        m.Points.TXV(i, 1) = 10.0f + static_cast<Real>(i);
        m.Points.BK(i, 1) = -1.0f;
    }
    bremtok_fuzz::Run([&] { Initial_Background(1); });
    return 0;
}
