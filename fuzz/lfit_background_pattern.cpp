// Fuzz target: a background-pattern file of the stacking-fault program, read for 24 observed
// points with a fixed reflection file beside it. Input: the whole pattern file.
//
// Damage table: Layerfit's background pattern (BGRPATT)
//   run: Layerfit f.lfit
//   fixture: layerfit_bgrpatt
//   damage: p.dat
//   outputs: f1.out f1.prf f_new.lfit
//   flowing: 1 2
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "stacking/layerfit/experimental.h"
#include "stacking/layerfit/lfit_input.h"

namespace lf = bremtok::layerfit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    const std::string base = bremtok_fuzz::Input_File(data, size, ".bgr");
    std::ofstream(base + ".hkl") << "h\nh\nh\n 1 0 0 1 0.5 41.0\n 0 0 2 1 0.5 44.5\n";
    lf::Lfit_State& s = lf::Lfit();
    lf::Clear_Experimental(s);
    s.n_bgr_patt = 1;
    s.bg_patt_file = {base + ".bgr"};
    s.bg_hkl_file = {base + ".hkl"};
    const int n = 24;
    if (lf::Read_Background_Patterns(s, n)) {
        bremtok_fuzz::Check(s.bgr_patterns.extent(1) == n, "pattern rows differ from the observed points");
        bremtok_fuzz::Check(s.bgr_refl_pos.size() == 1 && s.bgr_refl_pos[0].size() == 2, "reflections of the fixed file lost");
    }
    return 0;
}
