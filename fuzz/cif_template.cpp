// Fuzz target: the stacking-fault program's template road on an outside CIF, cut into one, two
// and four slabs, then handed to the stacking engine. Input: the lines of a CIF.
//
// Damage table: Layerfit's CIF road (Layerfit file.cif n t)
//   run: Layerfit m.cif 2 0.5
//   fixture: layerfit_cif
//   damage: m.cif
//   outputs: m.lfit
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "stacking/layerfit/cif_template.h"
#include "stacking/stacking_model.h"

namespace lf = bremtok::layerfit;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(halvane::text::Pad(l.substr(0, 100), 100));
    }
    const struct { int n; float x; } cuts[] = {{1, 1.0f}, {2, 0.5f}, {4, 0.2f}};
    for (const auto& cut : cuts) {
        lf::Lfit_State& s = lf::Lfit();
        s = lf::Lfit_State();
        std::string message;
        const bool ok = lf::Build_Template_From_Lines(lines, "fuzz.cif", cut.n, cut.x, message, s);
        Check(ok == message.empty(), "a template failure without a message, or a message on success");
        if (!ok) continue;
        const lf::Layered_Crystal_Type& c = s.crystal;
        Check(c.n_typ == cut.n && c.n_actual == cut.n, "a template of another number of layer types");
        for (int t = 1; t <= cut.n; ++t) {
            Check(c.l_n_atoms(t) >= 1 && c.l_n_atoms(t) <= lf::MAX_ATOMS, "a slab outside 1 to 200 atoms");
            Check(c.l_alpha(t == cut.n ? 1 : t + 1, t) == 1.0f, "a slab not stacked on the one below it");
        }
        lf::Transfer_Model_To_Engine(s);
        bremtok::stacking::Check_Stacking_Capacities();
    }
    return 0;
}
