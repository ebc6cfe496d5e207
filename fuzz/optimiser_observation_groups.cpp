// Fuzz target: Heatwalk's reader of observation groups. Input: the file; an odd length names it
// .INT (the header layout), an even one .hkl.
//
// Damage table: Heatwalk's observation groups (HKL-OBS with fofc-powder)
//   run: Heatwalk r
//   fixture: heatwalk_groups
//   damage: r.hkl
//   outputs: r.out r_sol.kvf r_gen.cif r.vesta
#include "fuzz/optimiser_fuzz.h"
#include "optimiser/observations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace opt = bremtok::optimiser;
    const auto& s = bremtok_fuzz::Rutile();
    const std::string ext = size % 2 == 1 ? ".INT" : ".hkl";
    const std::string name = bremtok_fuzz::Input_File(data, size, ext) + ext;
    opt::Obs_Error = false;
    opt::Read_Observation_Groups(name, s.cell, s.spg, true, opt::Obs_Groups, opt::Obs_Reflections);
    const auto& r = opt::Obs_Reflections;
    const auto& g = opt::Obs_Groups;
    bremtok_fuzz::Check(r.Nref >= 0 && r.Ref.size() == static_cast<std::size_t>(r.Nref), "count and records differ");
    bremtok_fuzz::Check(g.Groups.size() == static_cast<std::size_t>(g.Num_Groups), "group count differs");
    for (const auto& x : g.Groups) {
        bremtok_fuzz::Check(x.Num_Members >= 1 && x.G_Obs > 0.0f, "a group without members or without Gobs > 0");
        const std::size_t n = static_cast<std::size_t>(x.Num_Members);
        bremtok_fuzz::Check(x.Member_Hkl.size() == n && x.Member_Code.size() == n && x.Member_Refl.size() == n,
                            "member arrays not of Num_Members");
        for (int m : x.Member_Refl) bremtok_fuzz::Check(m >= 1 && m <= r.Nref, "member outside the merged list");
    }
    return 0;
}
