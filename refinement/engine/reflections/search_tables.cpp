/*
 * Computes once, for a range of a phase's reflection slots, the scattering factors of its atoms
 * and the correction of each slot, and keeps the factors in the shared table that Search_Table
 * returns. For each slot the packed indices are turned back into a scattering vector, the metric
 * turns that into (sin(theta)/lambda)^2, and this value feeds both the correction and the form
 * factors. The metric comes from the caller in the upper-triangle form that Phase_Metric builds
 * and Metric_S2 expects. IREFS, IHKL and the phase's metric coefficients must be in place
 * beforehand.
 */
#include "refinement/engine/reflections/search_tables.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/search_table.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

std::array<Real, 3> Slot_Vector(Integer pattern, Integer phase, Integer r, std::array<Integer, 3>* ihkl)
{
    const Job_Model& m = Job();
    // The sign is dropped; the magnitude holds each index plus 128 in base 256. For 1 0 -2 that is
    // 129 * 65536 + 128 * 256 + 126 = 8487038.
    const Integer c = std::abs(m.Reflections.IREFS(r, pattern));
    const Integer h = (c / 65536) % 256 - 128, k = (c / 256) % 256 - 128, l = c % 256 - 128;
    if (ihkl) *ihkl = {h, k, l};
    std::array<Real, 3> v{static_cast<Real>(h), static_cast<Real>(k), static_cast<Real>(l)};
    const Integer t = m.Reflections.IHKL(r, pattern);
    if (t >= 1 && t <= N_EQ)
        for (int j = 0; j < 3; ++j) v[static_cast<std::size_t>(j)] += m.Phases.Kvec(phase, t, j + 1);
    return v;
}

Real Metric_S2(const std::array<std::array<Real, 3>, 3>& g, const std::array<Real, 3>& v)
{
    Real q = 0.0f;
    // Only j >= i is summed because the off-diagonal coefficients already carry both halves of a
    // cross term. With 0.25 on the diagonal and v = (1, 1, 0), q is 0.5 and the result 0.125.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) q += g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * v[i] * v[j];
    return q / 4.0f;
}

std::array<std::array<Real, 3>, 3> Phase_Metric(Integer pattern, Integer phase)
{
    const auto& pp = Job().Phase_Params.Phase_Par;
    std::array<std::array<Real, 3>, 3> g{};
    g[0][0] = pp(phase, 6, pattern);
    g[1][1] = pp(phase, 7, pattern);
    g[2][2] = pp(phase, 8, pattern);
    g[1][2] = pp(phase, 9, pattern);
    g[0][2] = pp(phase, 10, pattern);
    g[0][1] = pp(phase, 11, pattern);
    return g;
}

void Precompute_Search_Tables(Integer pattern, Integer phase, Integer atom_offset, Integer last, Integer first,
                              const std::array<std::array<Real, 3>, 3>& metric)
{
    Job_Model& m = Job();
    const Integer nat = std::max<Integer>(m.Phases.Nat(phase), 0);
    // Multiplied in 64 bits, since 100000 slots with 50000 atoms would overflow a 32-bit integer
    // before the size test.
    const long long size = static_cast<long long>(std::max<Integer>(last - first + 1, 0)) * nat;
    if (size > m.Dimensions.MaxPOINT) {
        Write_Message_Value("W A R N I N G: Number of atoms x Reflections too big!: NATM x NREF =",
                            static_cast<Integer>(size), 0.0f, 1);
        Error_Stop(" To overcome this problem increase MaxPOINT above NATM x NREF in bremtok.dim", true);
        return;
    }
    Search_Form_Table& t = Search_Table();
    static std::uint64_t fillings = 0;
    // Every filling gets a new number, starting at 1, which distinguishes it from the fillings
    // before.
    t.generation = ++fillings;
    t.top = last;
    t.first = first;
    t.nat = nat;
    t.phase = phase;
    t.nuclear.assign(static_cast<std::size_t>(size), 0.0f);
    t.magnetic.assign(static_cast<std::size_t>(size), 0.0f);
    t.fpp.assign(static_cast<std::size_t>(nat), 0.0f);
    for (Integer i = 1; i <= nat; ++i) {
        const Integer sp = std::abs(m.Scattering.Atom_Species(atom_offset + i, pattern));
        if (sp >= 1 && sp <= N_SPE) t.fpp[static_cast<std::size_t>(i - 1)] = m.Scattering.Scatt_Imag(sp, pattern);
    }
    if (last < first) return;
    Real lambda = m.Xtal.Phase_Lambda(phase, pattern);
    const bool own_lambda = m.Phases.Jtyp(phase, pattern) == -1;
    // Runs on across slots, so an entry sits at (last - r) * nat + i - 1: with last = 10 and nat =
    // 3, atom 2 of slot 9 is entry 4. The descending order of r is part of this layout.
    std::size_t n = 0;
    for (Integer r = last; r >= first; --r) {
        const std::array<Real, 3> v = Slot_Vector(pattern, phase, r);
        const Real s2 = Metric_S2(metric, v);
        if (own_lambda) lambda = m.Reflections.REFS(r, 5, pattern);
        Extinction_Correction(pattern, r, phase, v, s2, lambda);
        for (Integer i = 1; i <= nat; ++i, ++n) {
            const Integer row = atom_offset + i;
            const Integer g = m.Scattering.Atom_Species(row, pattern);
            Real f = 0.0f, fpp = 0.0f;
            if (g >= 1) Atom_Scattering(pattern, phase, g, s2, f, fpp);
            t.nuclear[n] = f;
            Real fm = 0.0f;
            if (m.Scattering.Atom_Mag_Species(row, pattern) != 0 && mag_frame::Magnetic_Form_Factor(m, pattern, row, s2, fm))
                t.magnetic[n] = fm;
        }
    }
}

}  // namespace bremtok::engine
