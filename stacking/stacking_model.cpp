// The process-wide stacking model, its reset, the capacity check and the stop with a prompt.
#include "stacking/stacking_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/random.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

// Returns the same object on every call, so changes made through one reference are seen by all
// users of the default argument. The second static runs the reset once, on the first call, before
// anyone gets the model.
Stacking_Model& Model()
{
    static Stacking_Model m;
    static const bool ready = (Reset_Stacking_Model(m), true);
    (void)ready;
    return m;
}

// The assignment brings back the plain members' defaults, then the tables are filled one by one,
// so a table added to the model needs its own line here. Labels start as four blanks, the width
// that the label matching uses.
void Reset_Stacking_Model(Stacking_Model& m)
{
    m = Stacking_Model{};
    m.atom_name.fill(std::string(4, ' '));
    m.type_name.fill(std::string(4, ' '));
    m.fund_layer.fill(0);
    m.exist_prob.fill(0.0);
    m.n_layer_atoms.fill(0);
    m.layer_symmetry.fill(NONE);
    m.atom_number.fill(0);
    m.atom_type.fill(0);
    m.atom_pos.fill(0.0);
    m.atom_dw.fill(0.0);
    m.atom_occ.fill(0.0);
    m.high_atom_z.fill(0.0);
    m.low_atom_z.fill(0.0);
    m.xray_coef.fill(0.0);
    m.neutron_b.fill(0.0);
    m.electron_z.fill(0);
    m.alpha_ij.fill(0.0);
    m.stack_vec.fill(0.0);
    for (auto* t : {&m.C11, &m.C22, &m.C33, &m.C12, &m.C13, &m.C23}) t->fill(0.0);
    m.l_seq.fill(0);
    m.pair_factor.fill(0.0);
    m.can_stack.fill(false);
    m.pow_bits.fill(0);
    m.uniform_dw.fill(false);
    m.no_fault_factors.fill(false);
    m.fw_table.fill(0.0);
    // A reset also replaces a draw function installed by the caller, so a custom one must be set
    // again afterwards.
    m.uniform_draw = [] {
        float u = 0.0f;
        halvane::random::Uniform_Random(u);
        return static_cast<double>(u);
    };
}

namespace {

// Returns false so that a check can report and leave in one statement.
bool Refuse(std::string_view what, int value, int most)
{
    io::Write_Formatted(io::Console_Out, "(a,a,a,i0,a,i0)",
                        {" => ERROR: The stacking model exceeds its tables: ", what, " = ", value, ", at most ", most});
    return false;
}

}  // namespace

// The order matters: each count is checked before it serves as a loop bound or limit for the next
// table. Layer types without any fundamental layer are refused in the fund_layer loop, as no index
// lies in 1 .. 0.
bool Check_Stacking_Capacities(const Stacking_Model& m)
{
    if (m.n_layers < 0 || m.n_layers > MAX_L) return Refuse("number of layer types", m.n_layers, MAX_L);
    if (m.n_unique_layers < 0 || m.n_unique_layers > m.n_layers)
        return Refuse("number of fundamental layers", m.n_unique_layers, m.n_layers);
    for (int i = 1; i <= m.n_layers; ++i)
        if (m.fund_layer(i) < 1 || m.fund_layer(i) > m.n_unique_layers)
            return Refuse("fundamental layer of a layer type", m.fund_layer(i), m.n_unique_layers);
    for (int f = 1; f <= m.n_unique_layers; ++f)
        if (m.n_layer_atoms(f) < 0 || m.n_layer_atoms(f) > MAX_A)
            return Refuse("number of atoms in a layer", m.n_layer_atoms(f), MAX_A);
    if (m.explicit_sequence || m.generate_sequence) {
        // The cap keeps large counts within what lround can return, and NaN or infinity becomes
        // MAX_SEQ + 1, which the next line refuses.
        const long n = std::isfinite(m.l_cnt) ? std::lround(std::min(m.l_cnt, 1e9f)) : MAX_SEQ + 1L;
        if (n < 1 || n > MAX_SEQ) return Refuse("number of layers in the sequence", static_cast<int>(std::max(n, -1L)), MAX_SEQ);
        // Zero is accepted here because it marks a place for GETLAY to draw; OPTIMZ refuses it in
        // an explicit sequence.
        for (int k = 1; k <= n; ++k)
            if (m.l_seq(k) < 0 || m.l_seq(k) > m.n_layers) return Refuse("layer type in the sequence", m.l_seq(k), m.n_layers);
    }
    return true;
}

// With a hook installed, control comes back to the caller, which must then return by itself.
// Without one, the program ends with status 1 after the key press.
void Stop_With_Prompt()
{
    if (Stop_With_Prompt_Hook) {
        Stop_With_Prompt_Hook();
        return;
    }
    io::Write_Record(io::Console_Out, " => Press <Enter> to finish ...");
    halvane::messages::Wait_For_Enter();
    halvane::program::Stop_Program(1);
}

}  // namespace bremtok::stacking
