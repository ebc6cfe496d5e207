// Fuzz target: Heatwalk's reader of observed integrated intensities. Input: the file; an odd
// length names it .int (the header layout), an even one .hkl (the free layout).
//
// Damage table: Heatwalk's observed reflections (HKL-OBS)
//   run: Heatwalk r
//   fixture: heatwalk
//   damage: r.hkl
//   outputs: r.out r_sol.kvf r_gen.cif r.vesta
#include <cmath>

#include "fuzz/optimiser_fuzz.h"
#include "optimiser/observations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace opt = bremtok::optimiser;
    const auto& s = bremtok_fuzz::Rutile();
    const std::string ext = size % 2 == 1 ? ".int" : ".hkl";
    const std::string name = bremtok_fuzz::Input_File(data, size, ext) + ext;
    opt::Obs_Error = false;
    opt::Read_Observed_Reflections(name, s.cell, s.spg, true, opt::Obs_Reflections);
    const auto& r = opt::Obs_Reflections;
    bremtok_fuzz::Check(r.Nref >= 0 && r.Ref.size() == static_cast<std::size_t>(r.Nref), "count and records differ");
    bremtok_fuzz::Check(opt::Refl_Position.size() == r.Ref.size(), "positions and reflections differ");
    if (opt::Int_Format && !opt::Obs_Error) bremtok_fuzz::Check(opt::Data_Wavelength > 0.0f, "wavelength not positive");
    for (std::size_t i = 1; i < r.Ref.size(); ++i)
        if (!std::isnan(r.Ref[i].Stl) && !std::isnan(r.Ref[i - 1].Stl))
            bremtok_fuzz::Check(r.Ref[i - 1].Stl <= r.Ref[i].Stl, "not sorted by sin(theta)/lambda");
    if (opt::Obs_Error) bremtok_fuzz::Check(r.Nref == 0, "reflections kept after an error");
    return 0;
}
