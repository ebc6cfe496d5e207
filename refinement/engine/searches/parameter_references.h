// The places of a phase's refinable parameters, always in one order: the phase's atoms (slots 1
// to 64 each), then its 1800 phase-pattern slots, then the two populations of each domain of its
// domain record. The first place of a parameter number is its master; every later one follows it
// by its own multiplier times the master's shift.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// One place: its value, parameter number (0 fixed) and multiplier.
struct Parameter_Reference {
    Real* value = nullptr;
    Integer number = 0;
    Real multiplier = 0.0f;
};

// The domain record of the phase, or null.
inline Magnetic_Domain_Type* Phase_Domain_Record(Job_Model& m, Integer phase)
{
    const Integer r = m.Phases.Mag_Domain_Index(phase);
    if (r < 1 || r > static_cast<Integer>(m.Phases.Mag_Domains.size())) return nullptr;
    return &m.Phases.Mag_Domains(r);
}

// The atoms of phases 1 .. phase - 1.
inline Integer Phase_Atom_Offset(const Job_Model& m, Integer phase)
{
    Integer offset = 0;
    for (Integer q = 1; q < phase; ++q) offset += std::max<Integer>(m.Phases.Nat(q), 0);
    return std::min(offset, NATS);
}

enum class Reference_Kinds { Atoms_Only, Atoms_And_Slots, All };

// Visits every place of the phase in the order above; visit(Parameter_Reference&) is called for
// every place, fixed ones included.
template <typename Visit>
void Visit_Phase_References(Job_Model& m, Integer pattern, Integer phase, Integer atom_offset, Integer nat,
                            Reference_Kinds kinds, Visit&& visit)
{
    Phase_Atoms& a = m.Atoms;
    const Integer first = std::clamp<Integer>(atom_offset, 0, NATS) + 1;
    const Integer last = std::min<Integer>(first - 1 + std::max<Integer>(nat, 0), NATS);
    for (Integer i = first; i <= last; ++i)
        for (Integer s = 1; s <= NAT_P; ++s) {
            Parameter_Reference r{&a.Atom_Par(i, s), a.Atom_Par_Number(i, s), a.Atom_Code(i, s)};
            visit(r);
        }
    if (kinds == Reference_Kinds::Atoms_Only) return;
    Phase_Pattern_Params& pp = m.Phase_Params;
    for (Integer s = 1; s <= MPAR; ++s) {
        Parameter_Reference r{&pp.Phase_Par(phase, s, pattern), pp.Phase_Par_Number(phase, s, pattern),
                              pp.Phase_Par_Code(phase, s, pattern)};
        visit(r);
    }
    if (kinds != Reference_Kinds::All) return;
    Magnetic_Domain_Type* d = Phase_Domain_Record(m, phase);
    if (!d) return;
    const Integer n = std::clamp<Integer>(d->nd, 0, N_Domain_Max);
    for (Integer k = 0; k < n; ++k)
        for (std::size_t q = 0; q < 2; ++q) {
            const auto kk = static_cast<std::size_t>(k);
            Parameter_Reference r{&d->Pop[kk][q], static_cast<Integer>(std::trunc(d->Domain_Number[kk][q])),
                                  d->Mpop[kk][q]};
            visit(r);
        }
}

// The move of a later place of a parameter when its first place moved by shift: each place keeps
// the ratio of its multiplier to the first one's, so places tied with opposite signs keep their
// sum whatever the sign of the first (a first place of multiplier 0 leaves each multiplier as it is).
inline Real Follower_Shift(Real first_multiplier, Real multiplier, Real shift)
{
    return first_multiplier != 0.0f ? multiplier / first_multiplier * shift : multiplier * shift;
}

// True for a parameter number inside the limits list that has limits (NUMPAR not 0).
bool Is_Limited_Parameter(const Job_Model& m, Integer k);

// Clears IANA over every refined parameter.
void Clear_Parameter_Marks(Job_Model& m);

// The master of every limited parameter k takes new_value(k) (SHF(k) = new - old, IANA(k) = 1);
// every later place of k follows it (Follower_Shift of SHF(k)). new_value gives no value to leave
// k alone in this pass.
template <typename New_Value>
void Set_Limited_Parameters(Job_Model& m, Integer pattern, Integer phase, Integer atom_offset, Integer nat,
                            Reference_Kinds kinds, New_Value&& new_value)
{
    Clear_Parameter_Marks(m);
    Refined_Parameters& rp = m.Refined;
    const auto& numpar = rp.NUMPAR;
    std::vector<Real> first(numpar.allocated() ? static_cast<std::size_t>(numpar.upper(1)) + 1 : 0, 0.0f);
    Visit_Phase_References(m, pattern, phase, atom_offset, nat, kinds, [&](Parameter_Reference& r) {
        const Integer k = r.number;
        if (!Is_Limited_Parameter(m, k)) return;
        if (rp.IANA(k) == 0) {
            const std::optional<Real> v = new_value(k);
            if (!v) return;
            rp.SHF(k) = *v - *r.value;
            *r.value = *v;
            rp.IANA(k) = 1;
            first[static_cast<std::size_t>(k)] = r.multiplier;
        } else {
            *r.value += Follower_Shift(first[static_cast<std::size_t>(k)], r.multiplier, rp.SHF(k));
        }
    });
}

}  // namespace bremtok::engine
