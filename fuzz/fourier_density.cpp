// Fuzz target: the Fourier program's density import (the file of the option "mem"). Input: the
// density file itself, written as f.den in a scratch directory of the target's own and read in
// P -1. Files whose upper limits ask for an expansion factor above 4 on an axis are passed over:
// their maps are large by right, not by fault.
//
// Damage table: fourier's density import (the file of "fourier fobs mem")
//   run: fourier d
//   fixture: fourier_density
//   damage: d.den
//   outputs: d.pgrid d.vts d.pdb
//   texts: 1 6
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fourier/console/density_import.h"
#include "fourier/console/fourier_job.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace fr = bremtok::fourier;

namespace {

void Enter_Scratch_Directory()
{
    static bool entered = false;
    if (entered) return;
    char name[] = "/tmp/bremtok_fuzz_density_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    std::filesystem::current_path(name);
    entered = true;
}

bool Large_Expansion(std::string_view data)
{
    const auto lines = bremtok_fuzz::Lines(data);
    for (std::size_t l = 2; l < 5 && l < lines.size(); ++l) {
        float lower = 0.0f, upper = 0.0f;
        if (halvane::io::Read_Internal(lines[l], "(bn,2f6.3)", {lower, upper}) != 0) continue;
        if (upper > 0.0f && upper < 0.25f) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Enter_Scratch_Directory();
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    if (Large_Expansion(text)) return 0;
    std::ofstream("f.den", std::ios::binary | std::ios::trunc) << text;
    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    static halvane::symmetry::Space_Group_Type p1bar;
    if (p1bar.Multiplicity == 0) halvane::symmetry::Set_SpaceGroup("P -1", p1bar);
    job.SpG = p1bar;
    job.Density_File = "f.den";
    fr::Import_Density_File(job);
    bremtok_fuzz::Check(!job.Run_Error || !job.Last_Message.empty(), "error without its message");
    if (job.Run_Error) return 0;
    for (int g : job.Grid) bremtok_fuzz::Check(g >= 1, "grid axis below 1");
    bremtok_fuzz::Check(job.Rho.allocated() &&
                            job.Rho.size() == static_cast<long long>(job.Grid[0]) * job.Grid[1] * job.Grid[2],
                        "map of another size than its grid");
    for (int a = 0; a < 3; ++a)
        bremtok_fuzz::Check(job.Step[a] > 0.0f && std::isfinite(job.Step[a]), "step not positive");
    bremtok_fuzz::Check(job.Rho_Min <= job.Rho_Max || !std::isfinite(job.Rho_Max) || !std::isfinite(job.Rho_Min),
                        "minimum above maximum");
    return 0;
}
