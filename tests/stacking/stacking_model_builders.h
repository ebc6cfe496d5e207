// Models of stacked crystals for the tests and the benchmarks, built alike in
// scripts/make_stacking_intensity_fixtures.py. Each fills the one stacking model and runs the
// set-up chain; false, with the console text in `console`, when the set-up refuses it.
#pragma once

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/base/fixed_text.h"
#include "stacking/layer_geometry.h"
#include "stacking/probabilities.h"
#include "stacking/setup.h"
#include "stacking/stacking_model.h"

namespace bremtok_test::stacking_models {

namespace st = bremtok::stacking;

// The set-up chain of a run, after the model is filled; coordinates are scaled only once.
inline bool Prepare(st::Stacking_Model& m, std::string& console, bool scale_coords = true)
{
    bremtok_test::Console_Capture capture;
    bool ok = st::GET_G(m) && (!scale_coords || st::SET_RECIP_CONSTANTS(m));
    if (ok) {
        st::SET_PAIR_FACTORS(m);
        st::OPTIMZ("job", ok, m);
        if (ok && scale_coords) st::SCALE_LAYER_COORDS(m);
    }
    console = capture.text();
    return ok;
}

// Random stacking of one neutron atom per layer; the vector to the next layer depends on the
// layer below only: (0,0,1), (1/3,2/3,1), (2/3,1/3,1) for the first three, beyond them steps of
// sevenths and elevenths. l_cnt 0 means infinitely thick.
inline bool Build_Random_Stacking(const std::vector<double>& g, float l_cnt, std::string& console)
{
    static const double R[3][3] = {{0, 0, 1}, {1.0 / 3, 2.0 / 3, 1}, {2.0 / 3, 1.0 / 3, 1}};
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    const int n = static_cast<int>(g.size());
    m.n_layers = m.n_unique_layers = n;
    m.cell_a = m.cell_b = 2.5;
    m.cell_c = 3.0;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = st::NEUTRON;
    m.n_atom_types = 1;
    m.neutron_b(1) = 1.0;
    m.recursive_stacking = true;
    m.infinite_stacking = l_cnt == 0.0f;
    m.l_cnt = l_cnt;
    for (int i = 1; i <= n; ++i) {
        m.fund_layer(i) = i;
        m.n_layer_atoms(i) = 1;
        m.atom_type(1, i) = 1;
        m.atom_occ(1, i) = 1.0;
        const double r[3] = {i <= 3 ? R[i - 1][0] : (i % 7) / 7.0, i <= 3 ? R[i - 1][1] : (i % 11) / 11.0, 1.0};
        for (int j = 1; j <= n; ++j) {
            m.alpha_ij(j, i) = g[j - 1];
            for (int c = 1; c <= 3; ++c) m.stack_vec(c, j, i) = r[c - 1];
        }
    }
    return Prepare(m, console);
}

// Kept equal to the seq model of scripts/make_stacking_intensity_fixtures.py.
struct Atom {
    int type;
    double x, y, z, B, occ;
};

inline bool Build_Seq_Model(int rad, std::string& console)
{
    static const double xray[2][9] = {{2.31, 20.84, 1.02, 10.21, 1.59, 0.57, 0.87, 51.65, 0.22},
                                      {3.05, 13.28, 2.29, 5.70, 1.55, 0.32, 0.87, 32.91, 0.25}};
    static const std::vector<std::vector<Atom>> layers = {
        {{1, 0.0, 0.0, 0.0, 0.6, 1.0}, {2, 0.5, 0.25, 0.31, 1.1, 0.8}, {1, 0.2, 0.7, -0.12, 0.3, 0.5}},
        {{2, 0.1, 0.3, 0.2, 0.8, 1.0}, {1, 0.4, 0.1, -0.35, 0.8, 0.7}}};
    static const int seq[] = {1, 2, 2, 3, 1, 1, 2, 3, 3, 2, 1, 3, 2, 2, 2, 1, 3, 1, 2,
                              3, 1, 1, 1, 2, 3, 2, 3, 3, 1, 2, 1, 2, 3, 1, 2, 2, 3};
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = 3;
    m.n_unique_layers = 2;
    m.cell_a = m.cell_b = 2.46;
    m.cell_c = 3.35;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = rad;
    m.lambda1 = 1.5406;
    m.n_atom_types = 2;
    for (int t = 1; t <= 2; ++t) {
        for (int c = 1; c <= 9; ++c) m.xray_coef(c, t) = xray[t - 1][c - 1];
        m.electron_z(t) = t == 1 ? 6 : 8;
    }
    for (int u = 1; u <= 2; ++u) {
        m.layer_symmetry(u) = u == 2 ? st::CENTROSYMMETRIC : st::NONE;
        m.n_layer_atoms(u) = static_cast<int>(layers[u - 1].size());
        for (int a = 1; a <= m.n_layer_atoms(u); ++a) {
            const Atom& at = layers[u - 1][a - 1];
            m.atom_type(a, u) = at.type;
            m.atom_pos(1, a, u) = at.x;
            m.atom_pos(2, a, u) = at.y;
            m.atom_pos(3, a, u) = at.z;
            m.atom_dw(a, u) = at.B;
            m.atom_occ(a, u) = at.occ;
        }
    }
    m.fund_layer(1) = 1;
    m.fund_layer(2) = 2;
    m.fund_layer(3) = 1;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            m.alpha_ij(j, i) = 1.0 / 3.0;
            // Rounded as the script rounds.
            m.stack_vec(1, j, i) = std::round((0.1 * i + 0.23 * j) * 1e4) / 1e4;
            m.stack_vec(2, j, i) = std::round((0.37 * j - 0.05 * i) * 1e4) / 1e4;
            m.stack_vec(3, j, i) = std::round((0.9 + 0.07 * i + 0.03 * j) * 1e4) / 1e4;
        }
    m.explicit_sequence = true;
    m.l_cnt = static_cast<float>(std::size(seq));
    for (int q = 1; q <= static_cast<int>(std::size(seq)); ++q) m.l_seq(q) = seq[q - 1];
    return Prepare(m, console);
}

// The 00l rods of the script's ROD_ALPHA and ROD_D: the seq model's first n layer types (2 or 3)
// stacked at random, N layers, the step to layer j its thickness.
inline bool Build_Rod_Model(int n, int N, std::string& console)
{
    static const double alpha2[2][2] = {{0.3, 0.7}, {0.6, 0.4}};
    static const double alpha3[3][3] = {{0.2, 0.5, 0.3}, {0.6, 0.1, 0.3}, {0.25, 0.25, 0.5}};
    static const double thickness[3] = {3.35, 4.1, 2.9};
    if (!Build_Seq_Model(st::X_RAY, console)) return false;
    st::Stacking_Model& m = st::Model();
    m.n_layers = n;
    m.recursive_stacking = true;
    m.explicit_sequence = false;
    m.infinite_stacking = false;
    m.l_cnt = static_cast<float>(N);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            m.alpha_ij(j, i) = n == 2 ? alpha2[i - 1][j - 1] : alpha3[i - 1][j - 1];
            m.stack_vec(3, j, i) = thickness[j - 1] / m.cell_c;
        }
    return Prepare(m, console, false);
}

// Two Ni layers (B 0.5) of a 2.5 A triangular cell, 2.05 A apart, alternating with probability
// 0.999 by (1/3,2/3,1) and (2/3,1/3,1) (a fault repeats the other vector), infinitely thick:
// hcp with c = 4.10 A. X-rays 1.5406 A, 2 theta from th2_min to th2_max by step (degrees), no
// broadening, the symmetry of code and symbol given. ni: the nine X-ray coefficients.
inline bool Build_Hcp_Model(const double (&ni)[9], int code, const char* symbol, double th2_min, double th2_max,
                            double step, std::string& console)
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = 2;
    m.n_unique_layers = 1;
    m.cell_a = m.cell_b = 2.5;
    m.cell_c = 2.05;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = st::X_RAY;
    m.lambda1 = 1.5406;
    m.n_atom_types = 1;
    for (int c = 1; c <= 9; ++c) m.xray_coef(c, 1) = ni[c - 1];
    m.fund_layer(1) = m.fund_layer(2) = 1;
    m.n_layer_atoms(1) = 1;
    m.atom_type(1, 1) = 1;
    m.atom_dw(1, 1) = 0.5;
    m.atom_occ(1, 1) = 1.0;
    m.recursive_stacking = m.infinite_stacking = true;
    const double v[2][3] = {{1.0 / 3, 2.0 / 3, 1.0}, {2.0 / 3, 1.0 / 3, 1.0}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            m.alpha_ij(j, i) = i == j ? 0.001 : 0.999;
            // 1 -> 2 by the first vector, 2 -> 1 by the second; a repeat takes the other one.
            const double* r = v[i == j ? 2 - i : i - 1];
            for (int c = 1; c <= 3; ++c) m.stack_vec(c, j, i) = r[c - 1];
        }
    m.sym_group_no = code;
    halvane::text::Assign(m.point_group, symbol);
    m.tolerance = 0.01;
    m.th2_min = th2_min * st::DEG2RAD;
    m.th2_max = th2_max * st::DEG2RAD;
    m.d_theta = 0.5 * step * st::DEG2RAD;
    m.n_spec_points = static_cast<int>(std::lround((th2_max - th2_min) / step + 1.0));
    m.broadening = st::BROADEN_NONE;
    return Prepare(m, console);
}

// Six layer types of twenty X-ray atoms each (two atom types), 500 layers stacked at random
// with uncertainty factors on every pair, symmetry -1; 2 theta 5 to 60 degrees by 0.02. The
// atoms and vectors are spread by fixed irrational steps, so no two layers are alike.
inline bool Build_Many_Atoms_Model(std::string& console)
{
    static const double xray[2][9] = {{2.31, 20.84, 1.02, 10.21, 1.59, 0.57, 0.87, 51.65, 0.22},
                                      {3.05, 13.28, 2.29, 5.70, 1.55, 0.32, 0.87, 32.91, 0.25}};
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    const int n = 6, atoms = 20;
    m.n_layers = m.n_unique_layers = n;
    m.cell_a = m.cell_b = 2.46;
    m.cell_c = 6.7;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = st::X_RAY;
    m.lambda1 = 1.5406;
    m.n_atom_types = 2;
    for (int t = 1; t <= 2; ++t)
        for (int c = 1; c <= 9; ++c) m.xray_coef(c, t) = xray[t - 1][c - 1];
    auto frac = [](double x) { return x - std::floor(x); };
    for (int u = 1; u <= n; ++u) {
        m.fund_layer(u) = u;
        m.n_layer_atoms(u) = atoms;
        for (int a = 1; a <= atoms; ++a) {
            const double q = u * 31 + a;
            m.atom_type(a, u) = 1 + (a + u) % 2;
            m.atom_pos(1, a, u) = frac(q * 0.6180339887);
            m.atom_pos(2, a, u) = frac(q * 0.4142135624);
            m.atom_pos(3, a, u) = 0.3 * frac(q * 0.7320508076) - 0.15;
            m.atom_dw(a, u) = 0.5 + 0.05 * (a % 5);
            m.atom_occ(a, u) = 1.0;
        }
    }
    for (int i = 1; i <= n; ++i) {
        double row = 0.0;
        for (int j = 1; j <= n; ++j) row += 1.0 + ((i * j) % 5);
        for (int j = 1; j <= n; ++j) {
            m.alpha_ij(j, i) = (1.0 + ((i * j) % 5)) / row;
            m.stack_vec(1, j, i) = frac(0.1 * i + 0.23 * j);
            m.stack_vec(2, j, i) = frac(0.37 * j - 0.05 * i);
            m.stack_vec(3, j, i) = 0.9 + 0.01 * i + 0.02 * j;
            m.C11(j, i) = m.C22(j, i) = 0.01 + 0.002 * i;
            m.C33(j, i) = 0.005 + 0.001 * j;
        }
    }
    m.recursive_stacking = true;
    m.l_cnt = 500.0f;
    m.sym_group_no = 1;
    halvane::text::Assign(m.point_group, "-1");
    m.tolerance = 0.01;
    m.th2_min = 5.0 * st::DEG2RAD;
    m.th2_max = 60.0 * st::DEG2RAD;
    m.d_theta = 0.01 * st::DEG2RAD;
    m.n_spec_points = 2751;
    return Prepare(m, console);
}

}  // namespace bremtok_test::stacking_models
