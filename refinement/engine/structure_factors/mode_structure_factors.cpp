// Structure factors of symmetry-mode phases. The positions and the derivative of each coordinate
// with respect to the amplitudes are built once per phase and cycle; the derivative table keeps,
// per atom, only the modes that move it (an atom moved by a few of 1,703 possible modes would
// otherwise hold 1,800 rows of zeros).
#include "refinement/engine/structure_factors/mode_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

struct Phase_Modes {
    std::vector<Real> x[3];
    std::vector<std::vector<Mode_Derivative>> derivatives;  // per atom, modes in first-met order
    std::vector<Real> gradient[3];
    // The row offset the arrays were built for. No real offset is -1, so that value makes
    // Ready_Mode_Positions build again whatever the ready mark says.
    Integer offset = -1;
};

// The list is sized once and lives as long as the program, so a returned reference stays valid. A
// phase number outside 0..NPHT shares the entry at that end.
Phase_Modes& Modes(Integer phase)
{
    static std::vector<Phase_Modes> tables(static_cast<std::size_t>(NPHT) + 1);
    return tables[static_cast<std::size_t>(std::clamp<Integer>(phase, 0, NPHT))];
}

// Positions and derivative rows of the phase's atoms; rows of other phases stay as they are.
bool Synthesise(Job_Model& m, Integer phase, Integer nat, Integer offset)
{
    Phase_Modes& t = Modes(phase);
    const Phase_Atoms& at = m.Atoms;
    const std::size_t na = static_cast<std::size_t>(nat);
    for (int c = 0; c < 3; ++c) {
        t.x[c].assign(na, 0.0f);
        t.gradient[c].assign(na, 0.0f);
    }
    t.derivatives.assign(na, {});
    t.offset = offset;
    const Integer n_amp = std::clamp<Integer>(at.N_Amp(phase), 0, N_Amplitude_Max);
    // The entries are checked before an atom is moved, so the loop below can use v.Nm as a slot
    // number without a test of its own.
    const Integer n_vec = Checked_Mode_Entries(at.Pol_Vector, at.N_vector_modes(phase), phase, n_amp, false);
    if (n_vec < 0) {
        t.offset = -1;
        return false;
    }
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        const std::size_t a = static_cast<std::size_t>(j - 1);
        // Each build starts from the reference coordinates and leaves Atom_Par as it is; writing
        // the result back would add the displacement again at the next build.
        Real x[3] = {at.Atom_Par(row, 1), at.Atom_Par(row, 2), at.Atom_Par(row, 3)};
        auto& rows = t.derivatives[a];
        for (Integer l = 1; l <= n_vec; ++l) {
            const Mode_Vector& v = at.Pol_Vector(l, phase);
            // Entries find their atoms by label, so rows of the phase that share a label are moved
            // alike.
            if (v.Atm.value != at.Atom(row).value) continue;
            const Real amp = Mode_Amplitude(phase, v.Nm);
            for (int c = 0; c < 3; ++c) x[c] = x[c] + amp * (v.V[static_cast<std::size_t>(c)] * v.Coeff);
            // An unrefined amplitude still moves the atom but gets no derivative row. With V =
            // (0.5, 0, 0), Coeff 2 and amplitude 0.1 the atom moves by 0.1 along x, and a refined
            // mode stores the row (1, 0, 0).
            if (Mode_Parameter_Number(phase, v.Nm) == 0) continue;
            Add_Mode_Derivative(rows, v.Nm, {v.V[0] * v.Coeff, v.V[1] * v.Coeff, v.V[2] * v.Coeff});
        }
        for (int c = 0; c < 3; ++c) t.x[c][a] = x[c];
    }
    m.Phases.Mode_Positions_Ready(phase) = 1;
    return true;
}

}  // namespace

void Add_Mode_Derivative(std::vector<Mode_Derivative>& rows, Integer m, const std::array<Real, 3>& d)
{
    // A second entry of the same mode for the atom adds to its row: (0.5, 0, 0) and (0, 0.25, 0)
    // leave one row (0.5, 0.25, 0), so the mode's parameter is visited once per atom.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Mode_Derivative& e) { return e.m == m; });
    if (it == rows.end()) it = rows.insert(rows.end(), Mode_Derivative{m, {}});
    for (std::size_t c = 0; c < 3; ++c) it->d[c] += d[c];
}

Integer Checked_Mode_Entries(const Table<Mode_Vector, 2>& table, Integer count, Integer phase, Integer n_amp,
                             bool magnetic)
{
    // Without a table, or for a phase it has no column for, the phase simply has no entries and
    // its atoms stay at their reference positions.
    if (!table.allocated() || phase < 1 || phase > static_cast<Integer>(table.extent(2))) return 0;
    const Integer n = std::clamp<Integer>(count, 0, static_cast<Integer>(table.extent(1)));
    for (Integer l = 1; l <= n; ++l) {
        const Integer nm = table(l, phase).Nm;
        if (nm >= 1 && nm <= n_amp) continue;
        Error_Stop(halvane::io::Format("(a,i2,a,i5,a,i6,a,i5,a)",
                                       {magnetic ? " => Magnetic symmetry modes of phase" : " => Symmetry modes of phase",
                                        phase, ": entry", l, " names mode", nm, ", outside the", n_amp,
                                        magnetic ? " magnetic amplitudes of the phase" : " amplitudes of the phase"}),
                   true);
        // The -1 keeps a refused table apart from an empty one, which gives 0 and is valid.
        return -1;
    }
    return n;
}

Real& Mode_Amplitude(Integer phase, Integer m)
{
    // Modes count from 1, so m = 1 is First_Amplitude_Slot itself. The number is not checked here;
    // callers pass modes that went through Checked_Mode_Entries.
    return Job().Phase_Params.Phase_Par(phase, First_Amplitude_Slot - 1 + m, 1);
}
Real& Mode_Multiplier(Integer phase, Integer m)
{
    return Job().Phase_Params.Phase_Par_Code(phase, First_Amplitude_Slot - 1 + m, 1);
}
Integer& Mode_Parameter_Number(Integer phase, Integer m)
{
    return Job().Phase_Params.Phase_Par_Number(phase, First_Amplitude_Slot - 1 + m, 1);
}

std::array<Real, 3> Mode_Position(Integer phase, Integer j)
{
    Phase_Modes& t = Modes(phase);
    const std::size_t a = static_cast<std::size_t>(j - 1);
    if (j >= 1 && a < t.x[0].size()) return {t.x[0][a], t.x[1][a], t.x[2][a]};
    Integer offset = 0;
    // The phase's first row follows from the atom counts before it: with 4 and 3 atoms in phases 1
    // and 2, atom 2 of phase 3 is row 9.
    for (Integer q = 1; q < phase; ++q) offset += std::max<Integer>(Job().Phases.Nat(q), 0);
    const auto& P = Job().Atoms.Atom_Par;
    const Integer row = std::clamp<Integer>(offset + j, 1, NATS);
    return {P(row, 1), P(row, 2), P(row, 3)};
}

bool Ready_Mode_Positions(Integer phase, Integer nat, Integer atom_offset, const Real* (&x)[3])
{
    Job_Model& m = Job();
    Phase_Modes& t = Modes(phase);
    // The ready mark alone is not enough: a changed offset or atom count would leave arrays that
    // belong to other rows or are too short for the caller's nat.
    if (m.Phases.Mode_Positions_Ready(phase) == 0 || t.offset != atom_offset ||
        t.x[0].size() != static_cast<std::size_t>(nat)) {
        if (!Synthesise(m, phase, nat, atom_offset)) return false;
    }
    // The pointers lead into the phase's own arrays and hold only until its next build, which may
    // allocate them anew.
    for (int c = 0; c < 3; ++c) x[c] = t.x[c].data();
    return true;
}

void Add_Mode_Position_Derivatives(Integer phase, Integer nat, const Real* const (&gradient)[3])
{
    Job_Model& m = Job();
    const Phase_Modes& t = Modes(phase);
    auto& D = m.Refined.DERIV;
    const Integer n_deriv = D.allocated() ? static_cast<Integer>(D.upper(1)) : 0;
    const std::size_t na = std::min(static_cast<std::size_t>(std::max<Integer>(nat, 0)), t.derivatives.size());
    for (std::size_t a = 0; a < na; ++a)
        for (const Mode_Derivative& e : t.derivatives[a]) {
            // The parameter number is read again here, so a mode fixed since the build is skipped,
            // as is a number beyond the end of DERIV.
            const Integer n = Mode_Parameter_Number(phase, e.m);
            if (n < 1 || n > n_deriv) continue;
            // Chain rule over the three coordinates: a row (1, 0, 0.5) with gradient (2, 7, 4)
            // gives 2 + 0 + 2 = 4, and a multiplier of 0.5 adds 2 to DERIV.
            const Real g = e.d[0] * gradient[0][a] + e.d[1] * gradient[1][a] + e.d[2] * gradient[2][a];
            D(n) += Mode_Multiplier(phase, e.m) * g;
        }
}

void Structure_Factors_Modes(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                             Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Job_Model& m = Job();
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    // The offset is clamped first because this limit depends on it; together they keep offset +
    // nat within NATS.
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    Position_Override po;
    if (!Ready_Mode_Positions(phase, nat, atom_offset, po.x)) {
        f2 = 0.0f;
        return;
    }
    Phase_Modes& t = Modes(phase);
    const bool deriv = m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 && !m.Phases.No_Atom_Codes(phase);
    // The build gave these arrays nat entries, the same nat passed on below. They are shared by
    // all reflections of the phase, so they must be used up before the next call.
    for (int c = 0; c < 3; ++c) po.gradient[c] = t.gradient[c].data();
    Structure_Factors_At(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, po);
    if (!deriv) return;
    // Every coordinate a mode moves passes dF^2/dx to the amplitudes, also where the coordinate
    // is refined itself: the amplitude moves the atom either way.
    const Real* const g[3] = {t.gradient[0].data(), t.gradient[1].data(), t.gradient[2].data()};
    Add_Mode_Position_Derivatives(phase, nat, g);
}

}  // namespace bremtok::engine
