// Fuzz target: Heatwalk's reader of the .spr profile file over twelve observed reflections.
// Input: the file; its length modulo 3 sets Num_Selected before the reading: 0 (taken from the
// file), 6 or 40 (beyond the reflections read).
//
// Damage table: Heatwalk's observed profile (PROFILE-OBS, .spr)
//   run: Heatwalk r
//   fixture: heatwalk_profile
//   damage: r.spr
//   outputs: r.out r_sol.kvf r_gen.cif r.vesta r.prf
#include "fuzz/optimiser_fuzz.h"
#include "optimiser/observations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace opt = bremtok::optimiser;
    auto& r = opt::Obs_Reflections;
    r.Nref = 12;
    r.Ref.assign(12, {});
    const int selected[] = {0, 6, 40};
    opt::Num_Selected = selected[size % 3];
    opt::Obs_Error = false;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".spr") + ".spr";
    opt::Read_Profile_Points(name);
    bremtok_fuzz::Check(opt::Num_Profile_Points >= 0 &&
                            static_cast<std::size_t>(opt::Num_Profile_Points) <= opt::Profile_Points.size(),
                        "more points kept than held");
    for (int i = 0; i < opt::Num_Profile_Points; ++i) {
        const auto& p = opt::Profile_Points[static_cast<std::size_t>(i)];
        bremtok_fuzz::Check(p.First_Refl >= 1 && p.First_Refl <= p.Last_Refl && p.Last_Refl <= r.Nref,
                            "a kept point outside the reflections");
        bremtok_fuzz::Check(p.Contrib.size() == static_cast<std::size_t>(p.Num_Contrib) &&
                                p.Num_Contrib == p.Last_Refl - p.First_Refl + 1,
                            "contributions not of Num_Contrib");
    }
    return 0;
}
