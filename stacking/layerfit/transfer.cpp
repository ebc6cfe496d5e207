// The one map from the program's model onto the engine's names: the engine's n_layers counts
// the layers the input declares (each a layer type of the transitions), its n_unique_layers the
// ones with atoms of their own, and its fund_layer the program's l_actual.
#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

namespace st = bremtok::stacking;
namespace tx = halvane::text;

// Copies the input state s and its crystal field by field into the model that st::Model() returns;
// a field not named here keeps what it held. Tables per layer type are copied over all MAX_TYPES
// slots, so no type of an earlier transfer survives, while the pair tables are filled only for the
// declared types. The streak tables are freed and allocated again at the new count, and the
// refinement multipliers are replaced as a block.
void Transfer_Model_To_Engine(const Lfit_State& s)
{
    const Layered_Crystal_Type& c = s.crystal;
    st::Stacking_Model& m = st::Model();
    m.rad_type = c.radiation;
    m.lambda1 = c.lambda, m.lambda2 = c.lambda2, m.ratio = c.ratio;
    m.broadening = c.broad;
    m.cell_a = c.cell_a, m.cell_b = c.cell_b, m.cell_c = c.cell_c, m.cell_gamma = c.cell_gamma;
    // The name is cut to its first 12 characters; an empty name passes through, as substr at
    // position 0 accepts it.
    tx::Assign(m.point_group, std::string_view(c.symm_name).substr(0, 12));
    m.sym_group_no = c.symm_code;
    m.tolerance = c.symm_tol;
    for (int t = 1; t <= MAX_TYPES; ++t) {
        m.layer_symmetry(t) = c.centro(t);
        m.n_layer_atoms(t) = c.l_n_atoms(t);
        m.high_atom_z(t) = c.high_atom_z(t);
        m.low_atom_z(t) = c.low_atom_z(t);
        m.fund_layer(t) = c.l_actual(t);
        for (int a = 1; a <= MAX_ATOMS; ++a) {
            m.atom_name(a, t) = c.a_name(a, t);
            m.atom_number(a, t) = c.a_num(a, t);
            for (int q = 1; q <= 3; ++q) m.atom_pos(q, a, t) = c.a_pos(q, a, t);
            m.atom_dw(a, t) = c.a_b(a, t);
            m.atom_occ(a, t) = c.a_occup(a, t);
        }
    }
    m.recursive_stacking = c.recursive;
    m.explicit_sequence = c.explicit_;
    m.finite_width = c.finite_width;
    m.infinite_stacking = c.inf_thick;
    m.trim_origin = c.trim_origin;
    m.random_sequence = c.random;
    m.semirandom_sequence = c.semirandom;
    m.generate_sequence = s.generate_sequence;
    // The clamp keeps both pair indices inside the tables whatever count was read: a count of 0 or
    // less copies no pair, one above MAX_TYPES stops there. Pairs beyond nt keep their former
    // values.
    const int nt = std::clamp(c.n_typ, 0, MAX_TYPES);
    for (int i = 1; i <= nt; ++i)
        for (int j = 1; j <= nt; ++j) {
            // The first index is the layer stacked on, the second the layer it follows; the loop
            // check reads stack_vec in this same order.
            m.alpha_ij(j, i) = c.l_alpha(j, i);
            for (int q = 1; q <= 3; ++q) m.stack_vec(q, j, i) = c.l_r(q, j, i);
            m.C11(j, i) = c.r_b11(j, i), m.C22(j, i) = c.r_b22(j, i), m.C33(j, i) = c.r_b33(j, i);
            // C13 is filled from r_b31, the one off-diagonal term stored with its indices the
            // other way round.
            m.C12(j, i) = c.r_b12(j, i), m.C23(j, i) = c.r_b23(j, i), m.C13(j, i) = c.r_b31(j, i);
        }
    m.pv_u = c.pv_u, m.pv_v = c.pv_v, m.pv_w = c.pv_w;
    m.pv_x = c.pv_x, m.pv_dg = c.pv_dg, m.pv_dl = c.pv_dl;
    m.width_a = c.width_a, m.width_b = c.width_b;
    // Two different counts share a name: the model's n_layers comes from n_layers_read, whereas
    // the crystal's own n_layers goes to l_cnt.
    m.n_layers = s.n_layers_read;
    m.n_unique_layers = c.n_actual;
    m.l_cnt = c.n_layers;
    for (int k = 1; k <= MAX_SEQUENCE; ++k) m.l_seq(k) = c.l_seq(k);
    tx::Assign(m.title, c.title);

    // The calculation the engine runs and the settings its echo reports.
    m.calc_mode = s.run_mode;
    m.sim_type = s.calc_kind;
    m.th2_min = s.th2_min, m.th2_max = s.th2_max, m.d_theta = s.d_theta;
    m.n_spec_points = s.n_points;
    m.i_plane = s.i_plane, m.l_upper = s.l_upper, m.loglin = s.loglin, m.brightness = s.brightness;
    m.n_streaks = s.n_streaks;
    m.streak_adapt = s.adapt_quad;
    m.unbroaden = s.unbroaden;
    // The streak tables take this model's count, also over those of an earlier transfer.
    m.streak_h.deallocate(), m.streak_k.deallocate(), m.streak_start.deallocate();
    m.streak_l0.deallocate(), m.streak_l1.deallocate(), m.streak_dl.deallocate();
    // Without streaks the tables stay deallocated, so n_streaks has to be looked at before they
    // are read.
    if (s.n_streaks > 0) {
        m.streak_h.allocate(s.n_streaks), m.streak_k.allocate(s.n_streaks);
        m.streak_l0.allocate(s.n_streaks), m.streak_l1.allocate(s.n_streaks), m.streak_dl.allocate(s.n_streaks);
        // Start positions need one entry more than there are streaks: 3 streaks fill entries 1 to
        // 4 from s.streak_start[0] to [3].
        m.streak_start.allocate(s.n_streaks + 1);
        for (int q = 1; q <= s.n_streaks; ++q) {
            m.streak_h(q) = s.h_streak[q - 1], m.streak_k(q) = s.k_streak[q - 1];
            m.streak_l0(q) = s.l0_streak[q - 1], m.streak_l1(q) = s.l1_streak[q - 1];
            m.streak_dl(q) = s.dl_streak[q - 1];
        }
        for (int q = 1; q <= s.n_streaks + 1; ++q) m.streak_start(q) = s.streak_start[q - 1];
    }
    m.name_flag = s.replace_files;
    m.Scale_Factor = c.scale_factor, m.Bckg_Level = c.bckg_level;
    tx::Assign(m.opt_method, s.opt_method);
    m.opt_mxfun = s.opt_mxfun, m.opt_iout = s.opt_iout, m.opt_eps = s.opt_eps, m.opt_acc = s.opt_acc;
    // The count is held to the multipliers present, so the end iterator stays inside the source: 5
    // refined parameters with 3 multipliers copy 3, a negative count copies none.
    m.ref_multiplier.assign(s.ref_multiplier.begin(),
                            s.ref_multiplier.begin() + std::clamp<int>(c.num_refined, 0, static_cast<int>(s.ref_multiplier.size())));
    m.lsq_tol = s.lsq_tol, m.lsq_corrmax = s.lsq_corrmax, m.lsq_maxfun = s.lsq_maxfun, m.lsq_nprint = s.lsq_nprint;
}

}  // namespace bremtok::layerfit
