/*
 * Builds an index of the places where each varied parameter occurs, then uses it to move a
 * parameter everywhere at once. The three lists share one numbering: entries 1 to Nre are first
 * places, later ones are further places in parameter order. Moves must therefore run through the
 * parameters from 1 upward, with the position starting at Nre and handed from call to call.
 */
#include "refinement/engine/searches/parameter_locations.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/searches/parameter_references.h"

namespace bremtok::engine {

namespace io = halvane::io;

bool Find_Parameter_Locations(Integer pattern, Integer phase, Integer nat, Integer atom_offset, Integer nre,
                              Parameter_Locations& loc)
{
    Job_Model& m = Job();
    loc.count.assign(static_cast<std::size_t>(std::max<Integer>(nre, 0)), 0);
    loc.atoms.assign(Atom_Location_Max, 0);
    loc.slots.assign(Slot_Location_Max, 0);
    loc.domains.assign(Slot_Location_Max, 0);
    Integer over = nre + 1;
    bool ok = true;
    auto put = [&](std::vector<Integer>& list, Integer at, Integer code) {
        if (at < 1 || at > static_cast<Integer>(list.size())) {
            ok = false;
            return;
        }
        list[static_cast<std::size_t>(at - 1)] = code;
    };
    const Integer first_atom = atom_offset + 1, last_atom = std::min<Integer>(atom_offset + nat, NATS);
    for (Integer i = 1; i <= nre && ok; ++i) {
        const Integer k = m.Refined.ILI(i);
        Integer n = 0;
        auto note = [&](std::vector<Integer>& list, Integer code) {
            // With nre = 3 and parameter 2 found in three atom slots, the codes go to entries 2, 4
            // and 5; the next parameter with further places starts at 6.
            put(list, n == 0 ? i : over++, code);
            ++n;
        };
        for (Integer a = first_atom; a <= last_atom; ++a)
            for (Integer s = 1; s <= NAT_P; ++s)
                if (k != 0 && m.Atoms.Atom_Par_Number(a, s) == k) note(loc.atoms, 65 * a + s);
        // Kinds are not mixed: a parameter found on atoms is not looked for in the slots, nor one
        // found in the slots among the domains.
        if (n > 0) {
            loc.count[static_cast<std::size_t>(i - 1)] = n;
            continue;
        }
        for (Integer s = 1; s <= MPAR; ++s)
            if (k != 0 && m.Phase_Params.Phase_Par_Number(phase, s, pattern) == k) note(loc.slots, s);
        if (n == 0)
            if (const Magnetic_Domain_Type* d = Phase_Domain_Record(m, phase)) {
                const Integer nd = std::clamp<Integer>(d->nd, 0, N_Domain_Max);
                for (Integer q = 0; q < 2; ++q)
                    for (Integer j = 1; j <= nd; ++j)
                        if (k != 0 && static_cast<Integer>(std::trunc(
                                          d->Domain_Number[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(q)])) == k)
                            note(loc.domains, j + q * nd);
            }
        loc.count[static_cast<std::size_t>(i - 1)] = -n;
    }
    if (!ok)
        Write_Message(io::Format("(a,i3,a,i5,a,i4,a)", {" => The varied parameters of phase", phase,
                                                        " stand in more places than the lists hold (", Atom_Location_Max,
                                                        " atom and", Slot_Location_Max, " other locations)"}));
    return ok;
}

void Shift_Search_Parameter(Integer pattern, Integer phase, Integer i, Integer& position,
                            const Parameter_Locations& loc, Real& shift, bool& reduced, Move_Record* record)
{
    Job_Model& m = Job();
    reduced = false;
    if (record) record->saved.clear();
    auto add = [record](Real& value, Real by) {
        // The old value is saved before the addition, since Undo writes back exactly what is
        // stored here.
        if (record) record->saved.emplace_back(&value, value);
        value += by;
    };
    const Integer count = loc.count[static_cast<std::size_t>(i - 1)];
    // The first place has its own entry, so three places take two from the overflow part.
    const Integer further = count == 0 ? 0 : std::abs(count) - 1;
    auto entry = [](const std::vector<Integer>& list, Integer e) {
        return e >= 1 && e <= static_cast<Integer>(list.size()) ? list[static_cast<std::size_t>(e - 1)] : 0;
    };
    auto each = [&](const std::vector<Integer>& list, auto&& move) {
        move(entry(list, i));
        for (Integer e = position + 1; e <= position + further; ++e) move(entry(list, e));
    };
    if (entry(loc.atoms, i) != 0) {
        each(loc.atoms, [&](Integer c) {
            // Undoes the coding: 133 / 65 is atom 2, remainder slot 3. Slots stay below 65, so a
            // remainder of 0 is no valid slot.
            const Integer a = c / 65, s = c % 65;
            if (a >= 1 && a <= NATS && s >= 1) add(m.Atoms.Atom_Par(a, s), m.Atoms.Atom_Code(a, s) * shift);
        });
    } else if (entry(loc.slots, i) != 0) {
        auto& pp = m.Phase_Params;
        bool cell = false;
        each(loc.slots, [&](Integer s) {
            if (s < 1 || s > MPAR) return;
            // The cell moves as its direct values; the metric coefficients follow.
            const bool direct = s >= 6 && s <= 11;
            cell = cell || direct;
            add(direct ? pp.Cell_Pattern(s - 5, phase, pattern) : pp.Phase_Par(phase, s, pattern),
                pp.Phase_Par_Code(phase, s, pattern) * shift);
        });
        if (cell) {
            // Saved before the metric is rebuilt from the moved cell, so that Undo brings back the
            // coefficients along with the cell.
            if (record)
                for (Integer s = 6; s <= 11; ++s) record->saved.emplace_back(&pp.Phase_Par(phase, s, pattern), pp.Phase_Par(phase, s, pattern));
            Set_Cell_Metric(phase, pattern);
        }
    } else if (count != 0) {
        Magnetic_Domain_Type* d = Phase_Domain_Record(m, phase);
        const Integer c = entry(loc.domains, i);
        if (d && d->nd >= 1 && c >= 1) {
            const Integer nd = std::min<Integer>(d->nd, N_Domain_Max);
            // A code above nd means the partner population: with nd = 4, code 7 is domain 3,
            // second population.
            const auto q = static_cast<std::size_t>(c > nd ? 1 : 0);
            const auto j = static_cast<std::size_t>((c > nd ? c - nd : c) - 1);
            Real& last = d->Pop[static_cast<std::size_t>(nd - 1)][d->Chir ? 1 : 0];
            const Real v = d->Mpop[j][q];
            if (last < 0.0f || last > 1.0f) {
                // No halving brings it back: no move at all.
                reduced = true;
                shift = 0.0f;
            }
            // With last = 0.2, v = 1 and shift = 0.5 the shift is halved to 0.25, then to 0.125,
            // which leaves 0.075. The caller sees the smaller shift.
            while (shift != 0.0f && (last - v * shift < 0.0f || last - v * shift > 1.0f)) {
                shift *= 0.5f;
                reduced = true;
            }
            // The last population takes the opposite change, so the sum of the two stays as it
            // was.
            add(last, -v * shift);
            add(d->Pop[j][q], v * shift);
        }
    }
    // Advances whichever branch ran, so that the next parameter finds its own overflow entries.
    position += further;
}

}  // namespace bremtok::engine
