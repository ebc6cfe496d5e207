// Bond-valence cost functions of the structure optimiser: global instability with like-charge terms.
#include <algorithm>
#include <cmath>

#include "halvane/bondvalence/bond_valence.h"
#include "halvane/structure/coordination.h"

namespace halvane::bond_valence {

namespace {

// One pass over the stored neighbours of every central atom; like(k, q_c, q_k, d, R) gets each
// like-charged neighbour. Returns sum |r| m and, in sum_c, sum r^2 m.
template <class Like>
double Instability_Sums(Bond_Valence_Config_Type& config, bool skip_marked, double& sum_c, Like like)
{
    const auto& ci = geometry::Coordination_Info;
    // Turns the percentage into a fraction, 20 into 0.2. A tolerance of 0.1 percent or less counts
    // as unset and also gives 0.2.
    double t = static_cast<double>(config.Tolerance) * 0.01;
    if (t <= 0.001) t = 0.2;
    double sum_a = 0.0;
    sum_c = 0.0;
    for (int c = 1; c <= config.Num_Atoms; ++c) {
        auto& atom = config.Atoms[c - 1];
        // A marked atom adds nothing as a centre and keeps its former Free_Vars[2], yet it still
        // counts as a neighbour of the other atoms.
        if (skip_marked && atom.Free_Vars[4] > 0.01f) continue;
        const int pc = atom.Ind[0];
        if (pc < 1 || pc > config.Num_Species) continue;
        const float qc = atom.Charge;
        // An atom past the end of Coordination_Info gets no neighbours, so its deviation is its
        // whole charge.
        const int count = ci.Atom_Count >= c ? ci.Coordination_Number(c) : 0;
        double eff = 0.0, v = 0.0;
        for (int j = 1; j <= count; ++j) {
            const int k = ci.Coord_Atom(j, c);
            if (k < 1 || k > config.Num_Atoms) continue;
            const auto& nb = config.Atoms[k - 1];
            const int pk = nb.Ind[0];
            if (pk < 1 || pk > config.Num_Species) continue;
            const double d = std::max(static_cast<double>(ci.Coord_Distance(j, c)), 1.0e-4);
            const double r = static_cast<double>(config.Radius[pk - 1]) + config.Radius[pc - 1];
            // A zero charge sides with the positive ones. Like-charged neighbours branch off
            // before the bond-length test, so they are passed on at whatever distance they were
            // stored.
            if ((qc >= 0.0f) == (nb.Charge >= 0.0f)) {
                like(qc, nb.Charge, d, r);
                continue;
            }
            // With radii summing to 2.0 and t at 0.2, a counter-ion bonds up to 2.4.
            if (d > r * (1.0 + t)) continue;
            eff += nb.Free_Vars[0];
            v += nb.Free_Vars[0] * std::exp((Pair_D0(pc, pk) - d) / Pair_B0(pc, pk));
        }
        atom.Free_Vars[2] = static_cast<float>(eff);
        const double dev = v - std::fabs(qc);
        const double m = atom.Mult * static_cast<double>(atom.Free_Vars[0]);
        sum_a += std::fabs(dev) * m;
        sum_c += dev * dev * m;
    }
    return sum_a;
}

}  // namespace

void BVS_Cost_Function(Bond_Valence_Config_Type& config, float& cost, float* repulsion, bool gii_c)
{
    double rep = 0.0, sum_c = 0.0;
    // The term is 1 at d = 0.8 R and has fallen to 0.018 at d = R.
    const double sum_a = Instability_Sums(config, true, sum_c, [&](float, float, double d, double r) {
        rep += std::pow(0.8 * r / d, 18);
    });
    if (repulsion) *repulsion = static_cast<float>(rep);
    // No atoms in the cell leaves the index undefined: it is given as 0.
    const double total = config.Total_Atoms;
    if (total <= 0.0) {
        cost = 0.0f;
        return;
    }
    // Four atoms of weight 1 with deviations 0.2, 0, 0 and 0 give 5 from sum_a but 10 from sum_c,
    // as squaring favours a single large deviation.
    cost = static_cast<float>(gii_c ? 100.0 * std::sqrt(sum_c / total) : 100.0 * sum_a / total);
}

void BVS_Coulomb_Cost_Function(Bond_Valence_Config_Type& config, float& cost, float& coulomb)
{
    double e = 0.0, sum_c = 0.0;
    // Passing false lets marked atoms act as centres too.
    const double sum_a = Instability_Sums(config, false, sum_c, [&](float qc, float qk, double d, double r) {
        e += static_cast<double>(qk) * qc / d + std::pow(r / d, 18);
    });
    coulomb = static_cast<float>(e);
    const double total = config.Total_Atoms;
    cost = total > 0.0 ? static_cast<float>(100.0 * sum_a / total) : 0.0f;
}

}  // namespace halvane::bond_valence
