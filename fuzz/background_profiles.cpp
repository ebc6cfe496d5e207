// Fuzz entry of brk2k's additional background profiles (MORE 2 or 3): the first byte picks the
// number of profiles (1 to 3), the xy layout of Ins 10 (six header lines, a position and a value
// per point) or the plain one (a title line, then the values), and the rest is every profile's
// file, read onto eight points and added to a flat background.
//
// Damage table: brk2k's additional background profiles (MORE 2 or 3)
//   run: brk2k code
//   fixture: brk2k_bkg
//   damage: code_1.bac
//   outputs: code.prf code.cif
//   texts: 1
//   flowing: 2-3
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"
#include "refinement/engine/setup/initial_background.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    if (size < 1) return 0;
    constexpr Integer npts = 8;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, npts);
    Pattern_Setup& p = m.Patterns;
    const Integer count = 1 + (data[0] & 3) % 3;
    std::string base;
    for (Integer j = 1; j <= count; ++j)
        base = bremtok_fuzz::Input_File(data + 1, size - 1, halvane::io::Format("(a,i0,a)", {"_", j, ".bac"}));
    p.Data_File_Name(1) = base;
    p.Int(1) = 0;
    p.NPTS(1) = npts;
    p.Ins(1) = (data[0] & 4) ? 10 : 0;
    p.MORE(1) = (data[0] & 8) ? 3 : 2;
    p.N_Bkg_Profiles(1) = count;
    p.Nba(1) = 0;
    p.Bkg_Sign(1) = 1;
    p.Bkpos(1) = 40.0f;
    for (Integer j = 1; j <= 3; ++j) {
        p.Bkg_Profile_File(j, 1) = "";
        m.Globals.Pattern_Par(290 + j, 1) = 0.5f * static_cast<Real>(j);
    }
    for (Integer k = 0; k < 12; ++k) m.Globals.Pattern_Par(14 + k, 1) = k == 0 ? 10.0f : 0.0f;
    for (Integer i = 1; i <= npts; ++i) m.Points.TXV(i, 1) = 10.0f + static_cast<Real>(i);
    // Allocated for the job's largest count on first use: each input is a job of its own.
    m.Setup_Work.Add_Back_Profiles.deallocate();
    bremtok_fuzz::Run([&] {
        Read_Additional_Backgrounds(1);
        Initial_Background(1);
        const auto& a = m.Setup_Work.Add_Back_Profiles;
        for (Integer j = 1; j <= count; ++j)
            for (Integer i = 1; i <= npts; ++i)
                bremtok_fuzz::Check(std::isfinite(a(i, j, 1)), "a profile value that is not finite was kept");
    });
    return 0;
}
