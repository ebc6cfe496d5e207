// Layer form factors, summed per atom type so the Gaussian sums run once per type and point.
#include "stacking/form_factors.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace bremtok::stacking {

namespace {

double atom_phase[MAX_L][MAX_A];

// The last angle of each atom with its cosine, or its cosine and sine: an atom in the layer's
// plane keeps one angle along the whole rod. Keyed by the angle's bits (-0 is not +0), set
// for +0 at the start.
struct Angle_Cache {
    std::uint64_t bits = 0;
    double c = 1.0, s = 0.0;
};
Angle_Cache cos_cache[MAX_L][MAX_A], cos_sin_cache[MAX_L][MAX_A];
double type_sf[MAX_TA];
double type_sum[MAX_TA];
Complex type_sum_c[MAX_TA];
Complex unique_ff[MAX_L];

}  // namespace

void SET_ATOM_PHASES(int h, int k, const Stacking_Model& m)
{
    for (int u = 1; u <= m.n_unique_layers; ++u)
        for (int a = 1; a <= m.n_layer_atoms(u); ++a)
            atom_phase[u - 1][a - 1] = h * m.atom_pos(1, a, u) + k * m.atom_pos(2, a, u);
}

void CALC_FORM_FACTORS(Complex* f, double Q2, double l, const Stacking_Model& m)
{
    const double s2 = Q2 / 4.0;
    const int nt = m.n_atom_types;
    for (int t = 1; t <= nt; ++t) {
        if (m.rad_type == NEUTRON) {
            type_sf[t - 1] = m.neutron_b(t);
            continue;
        }
        double fx = m.xray_coef(9, t);
        for (int g = 0; g < 4; ++g) fx += m.xray_coef(2 * g + 1, t) * std::exp(-m.xray_coef(2 * g + 2, t) * s2);
        type_sf[t - 1] = m.rad_type == ELECTRON ? 0.023934 * (m.electron_z(t) - fx) / s2 : fx;
    }
    for (int u = 1; u <= m.n_unique_layers; ++u) {
        const int na = m.n_layer_atoms(u);
        const bool uniform = m.uniform_dw(u);
        // A layer without atoms has no first B; its sums are 0 whatever it would be.
        const double layer_dw = uniform && na > 0 ? std::exp(-m.atom_dw(1, u) * s2) : 1.0;
        if (m.layer_symmetry(u) == CENTROSYMMETRIC) {
            for (int t = 0; t < nt; ++t) type_sum[t] = 0.0;
            for (int a = 1; a <= na; ++a) {
                const double phi = l * m.atom_pos(3, a, u) + atom_phase[u - 1][a - 1];
                double w = m.atom_occ(a, u);
                if (!uniform) w *= std::exp(-m.atom_dw(a, u) * s2);
                Angle_Cache& cc = cos_cache[u - 1][a - 1];
                if (std::bit_cast<std::uint64_t>(phi) != cc.bits) cc = {std::bit_cast<std::uint64_t>(phi), std::cos(phi), 0.0};
                type_sum[m.atom_type(a, u) - 1] += w * cc.c;
            }
            double F = 0.0;
            for (int t = 0; t < nt; ++t) F += type_sf[t] * type_sum[t];
            unique_ff[u - 1] = Complex(2.0 * layer_dw * F, 0.0);
        } else {
            for (int t = 0; t < nt; ++t) type_sum_c[t] = 0.0;
            for (int a = 1; a <= na; ++a) {
                const double phi = l * m.atom_pos(3, a, u) + atom_phase[u - 1][a - 1];
                double w = m.atom_occ(a, u);
                if (!uniform) w *= std::exp(-m.atom_dw(a, u) * s2);
                Angle_Cache& cc = cos_sin_cache[u - 1][a - 1];
                if (std::bit_cast<std::uint64_t>(phi) != cc.bits) {
                    const double c = std::cos(phi), sn = std::sin(phi);
                    cc = {std::bit_cast<std::uint64_t>(phi), c, sn};
                }
                type_sum_c[m.atom_type(a, u) - 1] += Complex(w * cc.c, w * cc.s);
            }
            double re = 0.0, im = 0.0;
            for (int t = 0; t < nt; ++t) {
                re += type_sf[t] * type_sum_c[t].real();
                im += type_sf[t] * type_sum_c[t].imag();
            }
            unique_ff[u - 1] = Complex(layer_dw * re, layer_dw * im);
        }
    }
    for (int i = 1; i <= m.n_layers; ++i) f[i - 1] = unique_ff[m.fund_layer(i) - 1];
}

double Type_Scattering_Factor(int t) { return type_sf[t - 1]; }

}  // namespace bremtok::stacking
