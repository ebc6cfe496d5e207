// Reciprocal constants, the atom-overlap check and the coordinates as phases.
#include "stacking/layer_geometry.h"

#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

// Prepares the layer cell for the intensity code: it derives the reciprocal constants, tests the
// atoms for overlap and turns their coordinates into angles. The overlap check works in fractions
// of the cell edges, so it must come before SCALE_LAYER_COORDS, which changes the model's
// coordinates in place. FRAC_COORD folds x and y into one cell for that check.
bool SET_RECIP_CONSTANTS(Stacking_Model& m)
{
    const double s = std::sin(m.cell_gamma);
    // The comparisons are written as negations so that a NaN edge or angle is rejected too.
    if (!(m.cell_a > 0.0 && m.cell_b > 0.0 && m.cell_c > 0.0) || !(m.cell_gamma > 0.0 && m.cell_gamma < PI) || s == 0.0) {
        io::Write_Record(io::Console_Out,
                         " => ERROR: The layer cell needs positive edges and an angle gamma between 0 and 180 degrees");
        return false;
    }
    m.a0 = 1.0 / ((m.cell_a * s) * (m.cell_a * s));
    m.b0 = 1.0 / ((m.cell_b * s) * (m.cell_b * s));
    m.c0 = 1.0 / (m.cell_c * m.cell_c);
    // For a = b and gamma = 120 degrees, -2 cos(gamma) is 1, so d0 equals a0 and 1/d^2 becomes a0
    // (h^2 + h k + k^2) + l^2 c0.
    m.d0 = -2.0 * std::cos(m.cell_gamma) / (m.cell_a * m.cell_b * s * s);
    m.ab0 = std::sqrt(m.a0 * m.b0);
    m.bc0 = std::sqrt(m.b0 * m.c0);
    m.ca0 = std::sqrt(m.c0 * m.a0);
    return true;
}

// Adding 1 first keeps negative input positive: -0.25 gives 0.75, and 1.25 gives 1.25, which the
// second truncation cuts to 0.25.
double FRAC_COORD(double x)
{
    double y = 1.0 + x - std::trunc(x);
    y -= std::trunc(y);
    return 1.0 - y < 1e-5 ? 0.0 : y;
}

void CHECK_ATOM_CLASH(const Stacking_Model& m)
{
    io::Write_Record(io::Console_Out, " => Checking for conflicts in atomic positions . . .");
    if (!Check_Stacking_Capacities(m)) return;
    int reported = 0;
    std::vector<std::array<double, 3>> p;
    for (int f = 1; f <= m.n_unique_layers; ++f) {
        const int c = m.n_layer_atoms(f);
        const bool centro = m.layer_symmetry(f) == CENTROSYMMETRIC;
        p.assign(static_cast<std::size_t>(centro ? 2 * c : c), {});
        for (int k = 1; k <= c; ++k) {
            const double x = m.atom_pos(1, k, f), y = m.atom_pos(2, k, f), z = m.atom_pos(3, k, f);
            p[static_cast<std::size_t>(k - 1)] = {FRAC_COORD(x), FRAC_COORD(y), z};
            // The inverse of atom k sits c places after it, which is how k2 is mapped back to its
            // atom below. z is not folded, because the layers do not repeat along it.
            if (centro) p[static_cast<std::size_t>(c + k - 1)] = {FRAC_COORD(-x), FRAC_COORD(-y), -z};
        }
        const int t = static_cast<int>(p.size());
        // k1 covers only the listed atoms, since a pair of two inverses mirrors a pair already
        // tested. An atom also meets its own inverse.
        for (int k1 = 1; k1 <= c; ++k1) {
            for (int k2 = k1 + 1; k2 <= t; ++k2) {
                const auto& a = p[static_cast<std::size_t>(k1 - 1)];
                const auto& b = p[static_cast<std::size_t>(k2 - 1)];
                if (!(std::fabs(a[0] - b[0]) * m.cell_a <= 0.1 && std::fabs(a[1] - b[1]) * m.cell_b <= 0.1 &&
                      std::fabs(a[2] - b[2]) * m.cell_c <= 0.1))
                    continue;
                const bool inverted = k2 > c;
                const int k2p = inverted ? k2 - c : k2;
                const double occ = m.atom_occ(k1, f) + m.atom_occ(k2p, f);
                // Atoms may share a site up to a total occupancy of 1. An atom on the inversion
                // centre with occupancy 0.5 gives 1.0 and passes; with 1.0 it gives 2.0 and is
                // reported.
                if (!(occ - 1.0 > 1e-4)) continue;
                io::Write_Formatted(io::Console_Out, "(1x,a,a,a,a,i3,a,a,a,a,i3,a)",
                                    {"WARNING: ", "Atom ", m.atom_name(k2p, f), " (number ", m.atom_number(k2p, f), ")",
                                     " and atom ", m.atom_name(k1, f), " (number ", m.atom_number(k1, f), ")"});
                io::Write_Formatted(io::Console_Out, "(10x,a,1x,i2)",
                                    {inverted ? "(inverted) are too close in layer" : "are too close in layer", f});
                io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"Their combined occupancy is ", occ});
                if (++reported > 100) {
                    io::Write_Formatted(io::Console_Out, "(1x,a,i5)", {" => WARNING: Number of errors exceeds ", 100});
                    return;
                }
            }
        }
    }
    for (int i = 1; i <= m.n_layers; ++i) {
        for (int j = 1; j <= m.n_layers; ++j) {
            if (j == i || !m.can_stack(j, i)) continue;
            // The lowest atom of layer j, lifted by the stacking vector, minus the highest atom of
            // layer i. With c = 10, a step of 1.0, a top at 0.6 and a bottom at -0.5, the gap is
            // -1 and a warning follows.
            const double gap =
                (m.stack_vec(3, j, i) - m.high_atom_z(m.fund_layer(i)) + m.low_atom_z(m.fund_layer(j))) * m.cell_c;
            if (gap <= -0.1)
                io::Write_Formatted(io::Console_Out, "(1x,a,a,i3,a,i3)",
                                    {"WARNING: ", "Atoms from layer", j, " extend into layer", i});
        }
    }
    if (reported == 0) io::Write_Record(io::Console_Out, " => No overlap of atoms has been detected");
}

// Afterwards h x + k y + l z is directly an angle in radians. A second call would multiply by 2 pi
// again.
void SCALE_LAYER_COORDS(Stacking_Model& m)
{
    if (!Check_Stacking_Capacities(m)) return;
    for (int f = 1; f <= m.n_unique_layers; ++f)
        for (int k = 1; k <= m.n_layer_atoms(f); ++k)
            for (int d = 1; d <= 3; ++d) m.atom_pos(d, k, f) *= PI2;
}

}  // namespace bremtok::stacking
