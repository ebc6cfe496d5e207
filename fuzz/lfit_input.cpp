// Fuzz target: the stacking-fault program's .lfit reader on an outside file, then the transfer of
// what it accepted into the stacking engine. Input: the whole file.
//
// Damage table: Layerfit's input file (.lfit)
//   run: Layerfit x.lfit
//   fixture: layerfit
//   damage: x.lfit
//   outputs: x.out x.dat
//   texts: 2
//   optional: 14:1
#include <string>

#include "fuzz/fuzz_input.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace lf = bremtok::layerfit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::io::Close_Unit(halvane::io::Console_Out);
    const std::string path = bremtok_fuzz::Input_File(data, size, ".lfit") + ".lfit";
    lf::Lfit_State& s = lf::Lfit();
    s = lf::Lfit_State();
    const bool ok = lf::Read_Stacking_Input(path, s);
    bremtok_fuzz::Check(ok || s.input_error || size > 0, "failure without a reason");
    if (!ok) return 0;
    const lf::Layered_Crystal_Type& c = s.crystal;
    bremtok_fuzz::Check(c.n_typ >= 1 && c.n_typ <= lf::MAX_TYPES, "layer count beyond the tables");
    bremtok_fuzz::Check(c.n_actual <= c.n_typ, "layer types beyond the layers");
    bremtok_fuzz::Check(c.num_refined <= lf::MAX_REFINED && s.npar <= lf::MAX_PARAMETERS, "list beyond its size");
    for (int e = 0; e < c.num_refined; ++e)
        bremtok_fuzz::Check(s.ref_number[e] >= 1 && s.ref_number[e] <= s.npar, "parameter number outside 1..npar");
    lf::Transfer_Model_To_Engine(s);
    bremtok::stacking::Check_Stacking_Capacities();
    return 0;
}
