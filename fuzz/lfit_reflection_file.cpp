// Fuzz target: the reflection file of a background pattern of the stacking-fault program, beside
// a fixed pattern file. Input: the whole reflection file.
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
    s.n_bgr_patt = 2;
    s.ex = lf::Experimental_Data{};
    s.ex.bg_patt_file = {base + ".bgr", base + ".bgr"};
    s.ex.bg_hkl_file = {"", base + ".hkl"};
    if (lf::Read_Background_Patterns(s, 9)) {
        bremtok_fuzz::Check(s.ex.bgr_reflections && s.ex.bgr_refl_count[0] == 0, "a pattern without file got reflections");
        bremtok_fuzz::Check(s.ex.bgr_refl_count[1] >= 0 &&
                                s.ex.bgr_refl_count[1] <= s.ex.bgr_refl_pos.extent(1),
                            "more reflections than places");
    }
    return 0;
}
