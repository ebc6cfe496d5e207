// Fuzz target: the reflection file of a background pattern of the stacking-fault program, beside
// a fixed pattern file. Input: the whole reflection file.
//
// Damage table: Layerfit's reflection file of a background pattern (BGRPATT)
//   run: Layerfit f.lfit
//   fixture: layerfit_bgrpatt
//   damage: p.hkl
//   outputs: f1.out f1.prf f_new.lfit
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "stacking/layerfit/experimental.h"
#include "stacking/layerfit/lfit_input.h"

namespace lf = bremtok::layerfit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    const std::string base = bremtok_fuzz::Input_File(data, size, ".hkl");
    std::ofstream(base + ".bgr") << "40 0.5 44\n 1 2 3 4 5 6 7 8 9\n";
    lf::Lfit_State& s = lf::Lfit();
    lf::Clear_Experimental(s);
    s.n_bgr_patt = 2;
    s.bg_patt_file = {base + ".bgr", base + ".bgr"};
    s.bg_hkl_file = {"", base + ".hkl"};
    if (lf::Read_Background_Patterns(s, 9)) {
        bremtok_fuzz::Check(s.bgr_refl_pos.size() == 2 && s.bgr_refl_pos[0].empty(), "a pattern without file got reflections");
        bremtok_fuzz::Check(s.bgr_refl_hkl.size() == 2 && s.bgr_refl_hkl[1].size() == s.bgr_refl_pos[1].size(),
                            "positions and indices differ in count");
    }
    return 0;
}
