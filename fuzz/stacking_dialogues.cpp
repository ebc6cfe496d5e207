// Fuzz target: the stacking engine's point query and interval integration on outside console
// input through the control unit. Input: a first byte choosing the dialogue (even: the point
// query, odd: the interval integration), then the answers, at most 64 bytes (an interval over a
// whole rod takes 50000 angular steps, so one run stays within seconds). Both dialogues must
// return at the end of their input.
//
// Damage table: none, answers typed at the console: no file is read
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/units.h"
#include "stacking/dialogues.h"
#include "stacking/layer_geometry.h"
#include "stacking/probabilities.h"
#include "stacking/setup.h"
#include "stacking/stacking_model.h"

namespace {

namespace st = bremtok::stacking;

// Two layer types of one neutron atom each, stacked at random, infinitely thick.
void Build_Model()
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = m.n_unique_layers = 2;
    m.cell_a = m.cell_b = 2.5;
    m.cell_c = 3.0;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = st::NEUTRON;
    m.lambda1 = 1.5406;
    m.n_atom_types = 1;
    m.neutron_b(1) = 1.0;
    m.recursive_stacking = m.infinite_stacking = true;
    const double g[2] = {0.7, 0.3}, r[2][2] = {{1.0 / 3, 2.0 / 3}, {2.0 / 3, 1.0 / 3}};
    for (int i = 1; i <= 2; ++i) {
        m.fund_layer(i) = i;
        m.n_layer_atoms(i) = 1;
        m.atom_type(1, i) = 1;
        m.atom_occ(1, i) = 1.0;
        for (int j = 1; j <= 2; ++j) {
            m.alpha_ij(j, i) = g[j - 1];
            m.stack_vec(1, j, i) = r[i - 1][0];
            m.stack_vec(2, j, i) = r[i - 1][1];
            m.stack_vec(3, j, i) = 1.0;
        }
    }
    bool ok = st::GET_G(m) && st::SET_RECIP_CONSTANTS(m);
    if (ok) {
        st::SET_PAIR_FACTORS(m);
        st::OPTIMZ("fuzz", ok, m);
    }
    bremtok_fuzz::Check(ok, "stacking dialogues: the model sets up");
    st::SCALE_LAYER_COORDS(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) std::abort();
    halvane::io::Attach_Unit(halvane::io::Console_Out, sink, true);
    static const bool ready = (Build_Model(), true);
    (void)ready;
    constexpr std::size_t most = 64;
    const std::string_view input = bremtok_fuzz::As_Text(data, std::min(size, most));
    const bool point = input.empty() || (static_cast<unsigned char>(input[0]) % 2 == 0);
    {
        bremtok_fuzz::Memory_Unit in(halvane::io::Console_In, input.empty() ? input : input.substr(1));
        st::Stacking_Model& m = st::Model();
        m.control_unit = halvane::io::Console_In;
        if (point) {
            st::POINT(m);
        } else {
            bool ok = true;
            st::INTERVAL_DIALOGUE(ok, m);
        }
    }
    halvane::io::Close_Unit(halvane::io::Console_Out);
    return 0;
}
