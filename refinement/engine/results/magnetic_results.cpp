// The magnetic section of the cycle results: the order of its parts, the shifts and repairs of
// the atoms' magnetic slots, the helix constraints and the positions linked from a mode phase.
#include "refinement/engine/results/magnetic_results.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace m3 = halvane::math3d;
using halvane::mathgen::Acosd_SP;
using halvane::mathgen::Cosd_SP;
using halvane::mathgen::Sind_SP;

namespace {

// Carries one phase through the magnetic section of a cycle. Update_Magnetic_Parameters fills a
// Mag_Work with the phase's frame, has the domains and the header written, and then either hands a
// phase of Jbt -6 over whole or walks the atoms itself. For each counted atom the slots are
// shifted, repaired and recorded, the helix constraint is applied where it holds, and the row is
// listed. Mag_Work carries the state between these steps: its shifts, sigmas and k_equivalent are
// overwritten for each atom, while the atom count grows, so a listing must run before the next
// atom starts. Restraints and magnetisation follow the atoms.
bool In_Use(const Job_Model& m, Integer n) { return n <= m.Flags.N_Patterns && m.Flags.Pattern_Flag(n) != 0; }

// x - 360 AINT(x / 360): the sign kept, |x| below 360.
Real Mod_360(Real x) { return x - 360.0f * std::trunc(x / 360.0f); }

// The header of the atom block, tested in its own order (the rows are chosen otherwise).
Mag_Description Header_Of(Integer v, bool spherical)
{
    const Phase_Setup& ph = Job().Phases;
    const Integer jbt = ph.Jbt(v);
    // The first test that fits wins, so the order matters: Jbt 5 or -5 comes before the spherical
    // flag, and that flag before Isy -2.
    if (std::abs(jbt) == 5) return Mag_Description::User;
    if (spherical && ph.Hel(v) == 2) return Mag_Description::Helical;
    if (spherical) return Mag_Description::Spherical;
    if (ph.Isy(v) == -2) return Mag_Description::Basis;
    if (jbt == -6) return Mag_Description::Modes;
    return Mag_Description::Cartesian;
}

// Chooses the row layout with tests that differ from the header's. Hel 2 gives helical rows even
// without the spherical flag, and basis rows need Jbt 1 or -1 besides Isy -2. Modes is never
// returned, because a phase of Jbt -6 does not reach this choice.
Mag_Description Rows_Of(Integer v, bool spherical)
{
    const Phase_Setup& ph = Job().Phases;
    const Integer jbt = ph.Jbt(v);
    if (std::abs(jbt) == 5) return Mag_Description::User;
    if (ph.Hel(v) == 2) return Mag_Description::Helical;
    if (std::abs(jbt) == 1 && ph.Isy(v) == -2) return Mag_Description::Basis;
    return spherical ? Mag_Description::Spherical : Mag_Description::Cartesian;
}

// The vector the atom's index names: -k stands after the k when Nvk was given negative.
bool K_Equivalent(Integer v, Integer t)
{
    const Phase_Setup& ph = Job().Phases;
    if (t == 0) return false;
    Integer k = t;
    // With "Y" the negative vectors fill the second half: Nvk -4 and t = -1 give 1 + 2 = 3.
    // Otherwise the partner is the next index, so t = -1 gives 2.
    if (t < 0) k = ph.Nvk_Negative(v) == "Y" ? -t + std::abs(ph.Nvk(v)) / 2 : -t + 1;
    if (k < 1 || k > N_EQ) return false;
    return ph.Kvec_Minus_Equiv(v, k);
}

// Brings a slot back into range after its shift. The caller runs it only for slots with a
// parameter number, but the lower limits on slots 6 and 7 are tested whichever slot q is.
void Repair_Slot(Integer i, Integer q, bool spherical, Integer v)
{
    const Phase_Setup& ph = Job().Phases;
    Phase_Atoms& at = Job().Atoms;
    auto x = [&](Integer k) -> Real& { return at.Atom_Par(i, k); };
    if (ph.Hel(v) == 2) {
        // A value too close to 0 is replaced by the positive limit, so -0.00005 becomes 0.0001 and
        // loses its sign.
        if (std::fabs(x(6)) < 1.0e-4f) x(6) = 1.0e-4f;
        if (std::fabs(x(7)) < 1.0e-4f) x(7) = 1.0e-4f;
        // Only whole turns are removed: 370 becomes 10, and -370 becomes -10.
        if (q >= 8 && q <= 10) x(q) = Mod_360(x(q));
        return;
    }
    if (spherical && (q == 7 || q == 8 || q == 10 || q == 11 || q >= 13)) x(q) = Mod_360(x(q));
    const Integer jbt = ph.Jbt(v);
    if (jbt < 0 && std::fabs(x(6)) < 0.001f) x(6) = 0.001f;
    if (jbt == 5) {
        if (q == 7 || q >= 9) x(q) = Mod_360(x(q));
        // Jbt 5 leaves here, so its slot 12 is reduced as an angle and not to a fraction of 1 as
        // below.
        return;
    }
    // Only the fraction stays, with its sign: 1.25 becomes 0.25.
    if (q == 12) x(12) -= std::trunc(x(12));
}

// Real and imaginary parts kept perpendicular; a degenerate case keeps the component.
void Helix_Constraints(const Mag_Work& w, Integer i)
{
    const Phase_Setup& ph = Job().Phases;
    Phase_Atoms& at = Job().Atoms;
    const Integer v = w.v;
    // Only Hel 1 is constrained, and Isy 2 or -2 is exempt.
    if (ph.Hel(v) != 1 || std::abs(ph.Isy(v)) == 2) return;
    auto x = [&](Integer k) -> Real& { return at.Atom_Par(i, k); };
    const Real ca = w.cos_angle[0], cb = w.cos_angle[1], cg = w.cos_angle[2];
    if (ph.Jbt(v) == 1 && at.Atom_Par_Number(i, 8) != 0) {
        // Setting the scalar product of slots 6 to 8 and 9 to 11 to zero, with the cell angles in
        // it, is linear in slot 11, and den is the factor of that slot. With right angles, (1, 0,
        // 2) and (2, 1, ?) give den = 2 and slot 11 = -2 / 2 = -1.
        const Real den = x(6) * cb + x(8) + x(7) * ca;
        if (std::fabs(den) < 1.0e-6f) {
            Write_Message(" => Helix constraint of " + std::string(at.Atom(i).value) + " left out: zero denominator");
            return;
        }
        x(11) = -(x(6) * x(9) + x(7) * x(10) + (x(6) * x(10) + x(7) * x(9)) * cg + (x(9) * cb + x(10) * ca) * x(8)) / den;
    } else if (ph.Jbt(v) == -1 && at.Atom_Par_Number(i, 7) != 0) {
        const Real tr = x(8), ti = x(11);
        // Two polar angles more than 90 apart are not solved for an azimuth: both vectors take the
        // same azimuth and the second polar angle is set 90 beyond the first, so 30 and 150 become
        // 30 and 120.
        if (std::fabs(tr - ti) > 90.0f) {
            x(10) = x(7);
            x(11) = tr + 90.0f;
            return;
        }
        const Real sr = Sind_SP(tr), si = Sind_SP(ti);
        // Perpendicular directions need cos(difference of azimuths) = -cot(tr) cot(ti). For 45 and
        // 60 this is -0.577, a difference of about 125.3 degrees. A zero sine is given 2 so that
        // the next test rejects it.
        const Real arg = sr == 0.0f || si == 0.0f ? 2.0f : -(Cosd_SP(tr) / sr) * (Cosd_SP(ti) / si);
        // Written as a negated comparison so that a NaN is rejected together with values beyond 1.
        if (!(std::fabs(arg) <= 1.0f)) {
            Write_Message(" => Helix constraint of " + std::string(at.Atom(i).value) + " left out: no perpendicular angle");
            return;
        }
        x(10) = x(7) + Acosd_SP(arg);
    }
}

// Positions of the atoms of the mode phase that names this one ("magph" and its number).
struct Mode_Link {
    // The two vectors run in parallel: the position at an index belongs to the label at the same
    // index.
    std::vector<m3::Vec3_SP> position;
    std::vector<std::string> label;
};

// Searches the phases below v, so the first phase can have no link. The first phase that matches
// fills the link and ends the search; on false the link is left as it came.
bool Find_Mode_Link(Integer v, Mode_Link& link)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    if (!at.Symmetry_Modes_Read || v < 2) return false;
    Integer offset = 0;
    // The offset counts the atoms of the phases before i. It takes Nat(i) before i is raised, and
    // a continue still passes through this step, so skipped phases are counted too.
    for (Integer i = 1; i < v; offset += m.Phases.Nat(i), ++i) {
        if (std::abs(m.Phases.Jbt(i)) != 6) continue;
        std::string key = "magph" + io::Format(i <= 9 ? "(I1)" : "(I2)", {i}) + "  ";
        // For i = 3 the key is "magph3 ", whose blank stops it from matching "magph31". The name
        // is padded with blanks below so that a key at its very end can still match.
        key.resize(7);
        std::string name(m.Phases.Phase_Name(i).value);
        name.resize(164, ' ');
        if (name.find(key) == std::string::npos) continue;
        for (Integer j = offset + 1; j <= offset + m.Phases.Nat(i); ++j) {
            m3::Vec3_SP p{at.Atom_Par(j, 1), at.Atom_Par(j, 2), at.Atom_Par(j, 3)};
            const Integer modes = at.Pol_Vector.allocated() ? std::min<Integer>(at.N_vector_modes(i), at.Pol_Vector.upper(1)) : 0;
            for (Integer r = 1; r <= modes; ++r) {
                const Mode_Vector& mv = at.Pol_Vector(r, i);
                if (mv.Atm.value != at.Atom(j).value) continue;
                const Integer a = mv.Nm;
                // An amplitude number outside 1 to N_Amplitude_Max adds nothing to the position.
                const Real amp = a >= 1 && a <= N_Amplitude_Max ? at.Amp_Value(a, i) : 0.0f;
                // Each mode of this atom adds its displacement: amplitude 0.2, coefficient 0.5 and
                // vector (0, 0, 1) move z by 0.1.
                for (std::size_t c = 0; c < 3; ++c) p[c] += amp * mv.Coeff * mv.V[c];
            }
            link.position.push_back(p);
            link.label.emplace_back(at.Atom(j).value);
        }
        return true;
    }
    return false;
}

}  // namespace

// Grades the phase from 0 to 3 by its atoms, the highest grade found winning. N_t 2 or 3 gives at
// least 1, a nonzero slot 9 to 11 gives at least 2 unless Jbt is 4, and N_t 4 or 5 gives 3.
Integer Phase_Content_Level(Integer v, Integer offset)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const Integer jbt = m.Phases.Jbt(v);
    Integer level = std::abs(jbt) == 4 ? 1 : 0;
    for (Integer i = offset + 1; i <= offset + m.Phases.Nat(v); ++i) {
        const Integer nt = at.N_t(i);
        if (nt == 2 || nt == 3) level = std::max<Integer>(level, 1);
        if (jbt != 4)
            for (Integer q = 9; q <= 11; ++q)
                if (std::fabs(at.Atom_Par(i, q)) >= 1.0e-9f) level = std::max<Integer>(level, 2);
        if (nt == 4 || nt == 5) level = 3;
    }
    return level;
}

m3::Vec3_SP Moment_Cartesian(const Mag_Work& w, const m3::Vec3_SP& x)
{
    // Dividing by the cell lengths turns components along unit axes into fractions of the cell
    // edges, which is what the matrix expects: 2 along an axis of length 5 enters as 0.4.
    return m3::Matrix_Times_Vector_SP(w.cr_orth, {x[0] / w.length[0], x[1] / w.length[1], x[2] / w.length[2]});
}

double Slot_Covariance(Integer na, Real ma, Integer nb, Real mb)
{
    const Refined_Parameters& r = Job().Refined;
    // A number of 0 or below means the slot is not refined, and a number beyond the matrix has no
    // entry; both give 0.
    if (na <= 0 || nb <= 0 || !r.RJAC.allocated() || na > r.RJAC.upper(1) || nb > r.RJAC.upper(2)) return 0.0;
    return static_cast<double>(ma) * mb * r.RJAC(na, nb);
}

double Modulus_Variance(const Mag_Work& w, const m3::Vec3_SP& x, const std::array<std::array<double, 3>, 3>& c)
{
    const Real ca = w.cos_angle[0], cb = w.cos_angle[1], cg = w.cos_angle[2];
    const double g[3] = {x[0] + x[1] * cg + x[2] * cb, x[0] * cg + x[1] + x[2] * ca, x[0] * cb + x[1] * ca + x[2]};
    double v = 0.0;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) v += g[p] * g[q] * c[p][q];
    return v;
}

// Works on the atom that w.counted stands for, so the caller must have raised the count first. The
// sigmas go to places 1 to 3 of w.sigma even when nothing is stored.
void Store_Moment(Mag_Work& w, Integer atom, const m3::Vec3_SP& x, const m3::Vec3_SP& sx)
{
    Phase_Setup& ph = Job().Phases;
    for (Integer i = 1; i <= 3; ++i) w.sigma[static_cast<std::size_t>(i)] = sx[static_cast<std::size_t>(i - 1)];
    if (w.counted < 1) return;
    // Growing to the count fills the places of counted atoms that were never stored with occupancy
    // 0.
    if (w.occupancy.size() < static_cast<std::size_t>(w.counted)) w.occupancy.resize(static_cast<std::size_t>(w.counted), 0.0f);
    w.occupancy[static_cast<std::size_t>(w.counted - 1)] = Job().Atoms.Atom_Par(atom, 5);
    // Beyond N_Moment_Atom_Max the occupancy is still kept, but the component tables have no room.
    if (w.counted > N_Moment_Atom_Max) return;
    for (Integer i = 1; i <= 3; ++i) {
        ph.Moment_Components(i, w.counted, w.v) = x[static_cast<std::size_t>(i - 1)];
        ph.Moment_Sigmas(i, w.counted, w.v) = sx[static_cast<std::size_t>(i - 1)];
    }
}

void Update_Magnetic_Parameters(Integer nat, Integer v, Integer offset, bool spherical, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    Phase_Atoms& at = m.Atoms;
    Mag_Work w;
    w.v = v;
    const auto& cell = ph.Phase_Cell(v);
    w.length = cell.Cell_Lengths;
    w.cr_orth = cell.Cr_Orth_cel;
    w.orth_cr = cell.Orth_Cr_cel;
    w.content = Phase_Content_Level(v, offset);
    m3::Vec3_SP angle = cell.Cell_Angles;
    // The angles of the first pattern in use to which the phase contributes replace those of the
    // phase's cell; with no such pattern the cell's own remain.
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p)
        if (In_Use(m, p) && ph.Contributes(v, p) != 0) {
            for (Integer q = 0; q < 3; ++q) angle[static_cast<std::size_t>(q)] = m.Phase_Params.Cell_Pattern(4 + q, v, p);
            break;
        }
    for (std::size_t q = 0; q < 3; ++q) w.cos_angle[q] = Cosd_SP(angle[q]);

    List_Magnetic_Domains(v, s);
    const Mag_Description header = Header_Of(v, spherical);
    Write_Mag_Header(header, w, s);
    // User and basis descriptions refine slots up to 15, the others up to 12.
    const Integer highest = header == Mag_Description::User || header == Mag_Description::Basis ? 15 : 12;

    Mode_Link link;
    const bool linked = Find_Mode_Link(v, link);
    if (ph.Jbt(v) == -6) {
        List_Mode_Moments(w, offset, nat, s);
    } else {
        const Mag_Description rows = Rows_Of(v, spherical);
        for (Integer i = offset + 1; i <= offset + nat; ++i) {
            // Atoms with N_t 0 or 2 are neither shifted here nor counted, so w.counted can lag
            // behind the atom index.
            if (at.N_t(i) == 0 || at.N_t(i) == 2) continue;
            ++w.counted;
            w.k_equivalent = K_Equivalent(v, at.Vek(i));
            if (linked)
                for (std::size_t a = 0; a < link.label.size(); ++a)
                    if (link.label[a] == at.Atom(i).value) {
                        // A linked atom takes over the mode phase's position before its row is
                        // listed; atoms are paired by label and the first match counts.
                        for (Integer q = 1; q <= 3; ++q) at.Atom_Par(i, q) = link.position[a][static_cast<std::size_t>(q - 1)];
                        break;
                    }
            for (Integer q = 6; q <= highest; ++q) {
                const Integer n = at.Atom_Par_Number(i, q);
                const Real mult = at.Atom_Code(i, q);
                const Slot_Change c = Shift_Slot(at.Atom_Par(i, q), n, mult, m.Flags.R_at, s);
                w.shift[static_cast<std::size_t>(q)] = c.shift;
                w.sigma[static_cast<std::size_t>(q)] = c.sigma;
                // An unrefined slot keeps its shift and sigma for the listing but is neither
                // repaired nor recorded.
                if (n == 0) continue;
                // The repair comes before the record so that the value recorded is the one in
                // range.
                Repair_Slot(i, q, spherical, v);
                Record_Slot(n, mult, at.Atom_Par(i, q), c, s);
            }
            if (rows == Mag_Description::Cartesian || rows == Mag_Description::Spherical) {
                // The constraint needs both vectors, so it waits until all slots of the atom have
                // been shifted.
                Helix_Constraints(w, i);
                if (rows == Mag_Description::Spherical)
                    List_Spherical_Moment(w, i, s);
                else
                    List_Cartesian_Moment(w, i, s);
            } else {
                List_Described_Moment(rows, w, i, s);
            }
        }
    }
    if (ph.Mom(v) != 0) List_Moment_Restraints(w, s);
    if (ph.Mag_Space_Group_Phase(v) && s.Last) List_Magnetisation(w, s);
}

}  // namespace bremtok::engine
