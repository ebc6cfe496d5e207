// Structure factors of conical magnetic phases: every atom of the cell listed in P1, moments on
// one common cone whose axis gives the main reflections and whose rotating part the satellites.
#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"

namespace bremtok::engine {

namespace {

using namespace mag_frame;

// The cone of each phase: angles (radians), unit axis in crystal-basis components and its
// derivatives per degree of Phi and Theta, with the generation they were made for.
struct Cone {
    Real Phi = 0, Theta = 0;
    V3 Axis{}, dPhi{}, dTheta{};
    // The cone is reused while this equals Moment_Generation(phase), so changed angles reach the
    // sums only once that number changes.
    long Generation = -1;
};
// Indexed directly by the phase number, so entry 0 stays unused; the cones persist between calls.
std::array<Cone, NPHT + 1> Cones{};

// The cone axis of the phase from its first atom (columns 9 and 10, degrees) and the folding
// of refined phases, once per generation of the phase's parameters.
void Prepare_Cone(Job_Model& m, Integer phase, Integer nsym, Integer nat, Integer atom_offset, Integer cen)
{
    const long gen = Moment_Generation(phase);
    Cone& cone = Cones[static_cast<std::size_t>(phase)];
    if (cone.Generation == gen) return;
    cone.Generation = gen;
    // Both checks only write a message: the calculation goes on, and neither cen nor nsym enters
    // the sums.
    if (cen != 1) halvane::io::Write_Formatted(7, "(a)", {" Warning! ICENT should be equal to 1"});
    if (nsym != 0) halvane::io::Write_Formatted(7, "(a)", {" Warning! NSYM should be equal to 0"});
    auto& A = m.Atoms.Atom_Par;
    const Integer first = atom_offset + 1;
    const Real phi = A(first, 9) * Deg, th = A(first, 10) * Deg;
    cone.Phi = phi;
    cone.Theta = th;
    const auto& o = m.Phases.Phase_Cell(phase).Orth_Cr_cel;
    auto to_cell = [&](const V3& v) {
        V3 r{};
        for (int i = 0; i < 3; ++i) r[i] = o[i][0] * v[0] + o[i][1] * v[1] + o[i][2] * v[2];
        return r;
    };
    cone.Axis = to_cell({std::sin(th) * std::cos(phi), std::sin(th) * std::sin(phi), std::cos(th)});
    // Refined phases in column 8 (in turns) lose their whole turns but keep their sign: 2.25
    // becomes 0.25 and -1.25 becomes -0.25. Unrefined ones stay as entered.
    for (Integer j = 1; j <= nat; ++j)
        if (m.Atoms.Atom_Par_Number(atom_offset + j, 8) != 0)
            A(atom_offset + j, 8) -= std::trunc(A(atom_offset + j, 8));
    if (m.Atoms.Atom_Par_Number(first, 9) != 0) {
        // The factor Deg makes this a slope per degree, the unit of column 9. The last component
        // is zero because cos(th) does not depend on Phi.
        cone.dPhi = to_cell({-std::sin(th) * std::sin(phi) * Deg, std::sin(th) * std::cos(phi) * Deg, 0.0f});
    }
    if (m.Atoms.Atom_Par_Number(first, 10) != 0) {
        cone.dTheta = to_cell({std::cos(th) * std::cos(phi) * Deg, std::cos(th) * std::sin(phi) * Deg, -std::sin(th) * Deg});
    }
}

}  // namespace

// The direction of hkl against the cone axis sets the geometric factor, while ihkl sets the phase
// of each atom's term. f2 is left at zero for a phase out of range, no atoms or a non-positive s2.
void Structure_Factors_Conical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl,
                               const std::array<Integer, 3>& ihkl, Real s2, Real& f2, std::optional<Integer> k_index)
{
    f2 = 0.0f;
    Job_Model& m = Job();
    if (phase < 1 || phase > NPHT) return;
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    // Written as a negated test so that a NaN s2 is turned away too; hn below is then never a zero
    // divisor.
    if (nat == 0 || !(s2 > 0.0f)) return;
    const Integer k = k_index ? *k_index : (m.Reflections.IHKL.allocated() ? m.Reflections.IHKL(reflection, pattern) : 0);
    const Real sigma = K_Factors_Of(m, phase, k).sigma;
    const bool satellite = k != 0;
    Prepare_Cone(m, phase, nsym, nat, atom_offset, cen);
    const Cone& cone = Cones[static_cast<std::size_t>(phase)];
    const Real hn = 2.0f * std::sqrt(s2);
    // Linear in v, so it serves for the axis and equally for its derivatives by the two angles.
    auto along = [&](const V3& v) { return (v[0] * hkl[0] + v[1] * hkl[1] + v[2] * hkl[2]) / hn; };
    const Real w = along(cone.Axis);
    // With w the cosine between cone axis and hkl, w = 1 gives 0 for a main reflection and 0.5 for
    // a satellite; w = 0 gives 1 and 0.25.
    const Real P = satellite ? (1.0f + w * w) * 0.25f : std::fabs(1.0f - w * w);

    auto& A = m.Atoms.Atom_Par;
    Real Fc = 0.0f, Fs = 0.0f;
    struct Term {
        Real A, dA, co, si, wt, c, s;
    };
    // Value-initialised, so an atom skipped in the loop keeps a term of zeros and adds nothing to
    // the derivatives either.
    std::vector<Term> t(static_cast<std::size_t>(nat));
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        Term& e = t[static_cast<std::size_t>(j - 1)];
        Real fm = 0.0f;
        if (!Magnetic_Form_Factor(m, pattern, row, s2, fm)) continue;  // an object form factor: nothing
        const Real phic = A(row, 7) * Deg;
        e.A = satellite ? std::sin(phic) : std::cos(phic);
        e.dA = satellite ? std::cos(phic) * Deg : -std::sin(phic) * Deg;
        const Real d = satellite ? sigma * A(row, 8) : 0.0f;
        const Real arg = Two_Pi * (static_cast<Real>(ihkl[0]) * A(row, 1) + static_cast<Real>(ihkl[1]) * A(row, 2) +
                                   static_cast<Real>(ihkl[2]) * A(row, 3) + d);
        e.co = std::cos(arg);
        e.si = std::sin(arg);
        // Occupancy and moment stay out so that their derivatives need no division and hold even
        // where either is zero.
        e.wt = P0 * fm * std::exp(-A(row, 4) * s2);  // without Occ
        e.c = e.A * A(row, 6) * A(row, 5) * e.wt * e.co;
        e.s = e.A * A(row, 6) * A(row, 5) * e.wt * e.si;
        Fc += e.c;
        Fs += e.s;
    }
    const Real Y = Fc * Fc + Fs * Fs;
    f2 = P * Y;
    if (!Wants_Derivatives(m, phase)) return;

    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        const Term& e = t[static_cast<std::size_t>(j - 1)];
        auto add = [&](Integer col, Real g) { Add_Derivative(m, row, col, g); };
        auto numbered = [&](Integer col) { return m.Atoms.Atom_Par_Number(row, col) != 0; };
        // Slope of P * Y by the atom's phase argument: e.c changes by -e.s and e.s by e.c. The
        // chain factors for position and phase follow where it is used.
        const Real cross = 2.0f * P * (Fs * e.c - Fc * e.s);
        for (Integer c = 1; c <= 3; ++c)
            if (numbered(c)) add(c, cross * Two_Pi * static_cast<Real>(ihkl[static_cast<std::size_t>(c - 1)]));
        if (numbered(4)) add(4, -2.0f * P * s2 * (Fc * e.c + Fs * e.s));
        const Real along_c = 2.0f * P * (Fc * e.co + Fs * e.si) * e.wt * e.A;  // times Occ or Mom to come
        if (numbered(5)) add(5, along_c * A(row, 6));
        if (numbered(6)) add(6, along_c * A(row, 5));
        // Takes dA in place of A, so the slope survives where A itself vanishes, as for a main
        // reflection at 90 degrees.
        if (numbered(7)) add(7, 2.0f * P * (Fc * e.co + Fs * e.si) * e.wt * A(row, 5) * A(row, 6) * e.dA);
        if (numbered(8) && satellite) add(8, cross * Two_Pi * sigma);
        // The cone angles belong to the whole phase and are read from its first atom, so only that
        // row receives their derivatives.
        if (j != 1) continue;
        // Slope of P by w. At w = 0.6 a main reflection has P = 0.64 and slope -1.2, a satellite P
        // = 0.34 and slope 0.3.
        const Real dPdw = satellite ? 0.5f * w : -2.0f * w * (1.0f - w * w >= 0.0f ? 1.0f : -1.0f);
        if (numbered(9)) add(9, Y * dPdw * along(cone.dPhi));
        if (numbered(10)) add(10, Y * dPdw * along(cone.dTheta));
    }
}

void Structure_Factors_Conical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl,
                               const std::array<Integer, 3>& ihkl, Real s2, Real& f2)
{
    // Without an index, k comes from the reflection table, or is 0 (a main reflection) when that
    // is not allocated.
    Structure_Factors_Conical(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, ihkl, s2, f2, std::nullopt);
}

}  // namespace bremtok::engine
