// F^2 of integrated-intensity reflections: the dispatch by phase code, the domain and chirality
// averages with their weighted derivatives, and the line of the domain-contribution file.
#include "refinement/engine/reflections/integrated_structure_factors.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/reflections/flipping_structure_factors.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/structure_factors/magnetic_group_structure_factors.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

// Computes F^2 of one reflection by choosing the structure-factor routine from the phase code Jbt
// and averaging over magnetic domains and chirality where the phase has them. The two entry points
// at the end differ in their single-crystal or Laue rules and meet in Integrated_F2. Averaged
// calls pass through Weighted_Derivatives, which scales their derivatives in the shared array
// DERIV by the same weight as their F^2. The magnetic part is kept per slot through Magnetic_F2,
// and the values of the single domains are collected for an optional line in the domain file.
constexpr int Domain_Unit = 30;

// The call of one structure-factor routine whose derivatives count `weight` times: they are
// formed alone in DERIV and then added, weighted, to what DERIV held before.
class Weighted_Derivatives {
public:
    // Covers the refined parameters, capped by the length of DERIV; without an allocated DERIV
    // top_ is 0 and every loop below does nothing. The raw pointer requires that DERIV is not
    // reallocated while this object lives.
    Weighted_Derivatives()
    {
        Job_Model& m = Job();
        auto& D = m.Refined.DERIV;
        top_ = D.allocated() ? std::min<Integer>(m.Flags.N_Refined_Params, static_cast<Integer>(D.extent(1))) : 0;
        d_ = top_ > 0 ? &D(1) : nullptr;
        held_.assign(static_cast<std::size_t>(top_), 0.0f);
    }
    // Sets DERIV aside and zeroes it, lets f add its own derivatives, then merges the two. With 3
    // held, a weight of 0.25 and 8 left by f, the entry becomes 3 + 2 = 5. The returned F^2 is not
    // weighted; the caller does that. Calls must not be nested on one object, because they share
    // held_.
    template <typename F>
    Real operator()(Real weight, F&& f)
    {
        for (Integer q = 0; q < top_; ++q) {
            held_[static_cast<std::size_t>(q)] = d_[q];
            d_[q] = 0.0f;
        }
        const Real v = f();
        for (Integer q = 0; q < top_; ++q) d_[q] = held_[static_cast<std::size_t>(q)] + weight * d_[q];
        return v;
    }
    // Adds a derivative with respect to a weight itself, which no structure-factor routine can
    // form. Codes count from 1, and 0, for a parameter that is not refined, is ignored.
    void Add(Integer code, Real v)
    {
        if (code >= 1 && code <= top_) d_[code - 1] += v;
    }

private:
    Integer top_ = 0;
    Real* d_ = nullptr;
    std::vector<Real> held_;
};

// Parameter numbers are stored as reals; rounding keeps 11.9999 from being cut to 11.
Integer Number(Real code) { return static_cast<Integer>(std::lround(code)); }

// One reflection's context for the magnetic routines.
struct Reflection_Call {
    Integer n, r, p;
    // These two are references to the caller's objects, so a Reflection_Call must not outlive the
    // call that built it.
    const Integrated_Phase_Args& a;
    const std::array<Real, 3>& hkl;
    Real s2;
};

enum class Magnetic_Routine { Mag, Basis, Helical };

// Gives the three routines one form that returns F^2 by value, so that each can be wrapped in a
// weighted call.
Real Call_Magnetic(const Reflection_Call& c, Magnetic_Routine routine, const Magnetic_Call& call)
{
    Real v = 0.0f;
    switch (routine) {
        case Magnetic_Routine::Helical:
            Structure_Factors_Helical(c.n, c.r, c.p, c.a.nsym, c.a.nat, c.a.offset, c.a.cen, c.hkl, c.s2, v, call, nullptr);
            break;
        case Magnetic_Routine::Basis:
            Structure_Factors_Mag_Basis(c.n, c.r, c.p, c.a.nsym, c.a.nat, c.a.offset, c.a.cen, c.hkl, c.s2, v, call);
            break;
        case Magnetic_Routine::Mag:
            Structure_Factors_Mag(c.n, c.r, c.p, c.a.nsym, c.a.nat, c.a.offset, c.a.cen, c.hkl, c.s2, v, call);
            break;
    }
    return v;
}

// F^2 of every domain and chiral partner of the last reflection, for the domain file.
struct Domain_Values {
    Integer nd = 0;
    bool chiral = false;
    std::array<Real, N_Domain_Max> f2{}, f2_partner{};
};

// Returns null for a missing or out-of-range index and for a set without domains. A record that is
// returned therefore has nd of at least 1, which the callers rely on when they index the last
// domain.
const Magnetic_Domain_Type* Domain_Record(Integer p)
{
    const Job_Model& m = Job();
    const Integer d = m.Phases.Mag_Domain_Index(p);
    if (d < 1 || d > static_cast<Integer>(m.Phases.Mag_Domains.extent(1))) return nullptr;
    const Magnetic_Domain_Type& dom = m.Phases.Mag_Domains(d);
    return dom.nd > 0 ? &dom : nullptr;
}

Magnetic_Call Domain_Call(const Magnetic_Domain_Type& dom, Integer i, bool shift, bool minus)
{
    Magnetic_Call call;
    call.Minus_Flag = minus;
    call.Domain_Matrix = dom.Dom_Rot[static_cast<std::size_t>(i)];
    // The translation is passed only when the routine is to use it and the set has translations;
    // otherwise the field keeps its default.
    if (shift && dom.Trans) call.Domain_Shift = dom.Dom_Trans[static_cast<std::size_t>(i)];
    call.Domain_Mode = dom.Twin ? 'T' : 'N';
    return call;
}

// The magnetic F^2 M of step "full" (helix, chirality and populations with their derivatives)
// or the plain M0 of a fundamental reflection (neither helix nor chirality nor population terms).
Real Magnetic_Average(const Reflection_Call& c, bool full, Weighted_Derivatives& wd, Domain_Values& dv)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    // A helix replaces whichever routine Isy selects, but only in the full form, so the plain M0
    // never takes the helical routine.
    Magnetic_Routine routine = ph.Isy(c.p) == -2 ? Magnetic_Routine::Basis : Magnetic_Routine::Mag;
    if (full && ph.Hel(c.p) == 2) routine = Magnetic_Routine::Helical;
    const bool shift = routine == Magnetic_Routine::Mag;
    const Magnetic_Domain_Type* dom = Domain_Record(c.p);
    if (dom == nullptr) {
        // Without a domain set, parameter 39 is the fraction chi of the chiral partner. Since F^2
        // = (1 - chi) fp + chi fm, its derivative is fm - fp: with chi = 0.25, fp = 100 and fm =
        // 60, F^2 is 90 and the derivative -40.
        if (full && ph.K_Not_Equivalent(c.p)) {
            const Real chi = m.Phase_Params.Phase_Par(c.p, 39, c.n);
            Magnetic_Call plus, minus;
            minus.Minus_Flag = true;
            const Real fp = wd(1.0f - chi, [&] { return Call_Magnetic(c, routine, plus); });
            const Real fm = wd(chi, [&] { return Call_Magnetic(c, routine, minus); });
            wd.Add(m.Phase_Params.Phase_Par_Number(c.p, 39, c.n), fm - fp);
            return (1.0f - chi) * fp + chi * fm;
        }
        return wd(1.0f, [&] { return Call_Magnetic(c, routine, Magnetic_Call{}); });
    }
    // Capped to the length of the value arrays in Domain_Values.
    dv.nd = std::min<Integer>(dom->nd, N_Domain_Max);
    dv.chiral = full && dom->Chir;
    Real M = 0.0f;
    for (Integer i = 0; i < dv.nd; ++i) {
        const auto& pop = dom->Pop[static_cast<std::size_t>(i)];
        // The unweighted F^2 is stored, because the population derivatives and the domain file
        // need each domain's own value; the population enters only in the sum M.
        dv.f2[static_cast<std::size_t>(i)] =
            wd(pop[0], [&] { return Call_Magnetic(c, routine, Domain_Call(*dom, i, shift, false)); });
        M += pop[0] * dv.f2[static_cast<std::size_t>(i)];
        if (dv.chiral) {
            dv.f2_partner[static_cast<std::size_t>(i)] =
                wd(pop[1], [&] { return Call_Magnetic(c, routine, Domain_Call(*dom, i, shift, true)); });
            M += pop[1] * dv.f2_partner[static_cast<std::size_t>(i)];
        }
    }
    // The populations add up to 1, so the last one depends on the others and each free one has the
    // derivative F^2 of its own domain minus that of the last. For two domains with 80 and 50 the
    // first gets 30.
    if (full) {
        const std::size_t last = static_cast<std::size_t>(dv.nd - 1);
        const auto& num = dom->Domain_Number;
        if (dv.chiral) {
            // With chirality the dependent population is that of the last domain's partner, so the
            // loop includes the last domain, whose own population is still free. The partner's own
            // term there is a difference of 0.
            const Real ref = dv.f2_partner[last];
            for (std::size_t i = 0; i <= last; ++i) {
                wd.Add(Number(num[i][0]), dv.f2[i] - ref);
                wd.Add(Number(num[i][1]), dv.f2_partner[i] - ref);
            }
        } else {
            for (std::size_t i = 0; i < last; ++i) wd.Add(Number(num[i][0]), dv.f2[i] - dv.f2[last]);
        }
    }
    return M;
}

// Per domain of a phase with a domain set, the nuclear and magnetic parts of a magnetic-group
// or magnetic-mode phase; population derivatives when asked (without chirality).
template <typename Routine>
Real Nuclear_Magnetic_Domains(const Reflection_Call& c, Weighted_Derivatives& wd, Domain_Values& dv, bool shift,
                              bool population_terms, Real& magnetic, Routine routine)
{
    const Magnetic_Domain_Type* dom = Domain_Record(c.p);
    if (dom == nullptr) {
        Real nuc = 0.0f;
        // The weighted call returns one value, the magnetic part, so the nuclear part leaves
        // through the captured reference. The weight still applies to every derivative the routine
        // adds to DERIV, nuclear ones included.
        const Real mag = wd(1.0f, [&] {
            Real v = 0.0f;
            routine(Magnetic_Call{}, nuc, v);
            return v;
        });
        magnetic = mag;
        return nuc + mag;
    }
    dv.nd = std::min<Integer>(dom->nd, N_Domain_Max);
    Real total = 0.0f;
    magnetic = 0.0f;
    for (Integer i = 0; i < dv.nd; ++i) {
        // Only the first population of each domain is used here; there is no chiral partner in
        // this average.
        const Real pop = dom->Pop[static_cast<std::size_t>(i)][0];
        Real nuc = 0.0f;
        const Real mag = wd(pop, [&] {
            Real v = 0.0f;
            routine(Domain_Call(*dom, i, shift, false), nuc, v);
            return v;
        });
        dv.f2[static_cast<std::size_t>(i)] = nuc + mag;
        // With populations 0.6 and 0.4, a nuclear part of 10 in both domains and magnetic parts 5
        // and 20, the magnetic sum is 3 + 8 = 11 and the total 9 + 12 = 21.
        magnetic += pop * mag;
        total += pop * (nuc + mag);
    }
    // The differences use nuclear plus magnetic F^2, since a population scales both.
    if (population_terms) {
        const std::size_t last = static_cast<std::size_t>(dv.nd - 1);
        for (std::size_t i = 0; i < last; ++i)
            wd.Add(Number(dom->Domain_Number[i][0]), dv.f2[i] - dv.f2[last]);
    }
    return total;
}

[[noreturn]] void Refuse(const std::string& what, Integer p)
{
    Error_Stop(what + setup_lines::Phase_Tag(p), true);
    std::abort();  // not reached: the stop throws
}

void Domain_Line(Integer n, Integer p, const std::array<Real, 3>& hkl, Real M, const Domain_Values& dv)
{
    const Job_Model& m = Job();
    // Restricting the output to cycle 1 writes each reflection once instead of again in every
    // cycle. A reflection whose branch formed no domain average has nd = 0 and is passed over.
    if (dv.nd < 1 || m.Patterns.Hkl(n) != 10 || m.Flags.Cycle_Number != 1 || Domain_Record(p) == nullptr) return;
    if (!halvane::io::Is_Unit_Open(Domain_Unit)) return;
    std::vector<halvane::io::Out_Item> items{hkl[0], hkl[1], hkl[2], M};
    // All domains come first and the chiral partners after them in the same order, not in pairs.
    for (Integer i = 0; i < dv.nd; ++i) items.emplace_back(dv.f2[static_cast<std::size_t>(i)]);
    if (dv.chiral)
        for (Integer i = 0; i < dv.nd; ++i) items.emplace_back(dv.f2_partner[static_cast<std::size_t>(i)]);
    halvane::io::Write_Formatted(Domain_Unit, "(3f7.2,48f10.4)", std::span<const halvane::io::Out_Item>(items));
}

// Tells whether a reflection without a propagation vector has a magnetic part to add to its
// nuclear one: magnetic matrices with no propagation vectors, or a Shubnikov group.
bool Phase_Has_M0(Integer p)
{
    const Phase_Setup& ph = Job().Phases;
    return (ph.MagMat(p) >= 1 && ph.Nvk(p) == 0) || ph.Shubnikov_Group(p);
}

// The branches both routines share; xtal selects the single-crystal rules.
Real Integrated_F2(Integer n, Integer r, Integer p, const Integrated_Phase_Args& a, const std::array<Integer, 3>& ihkl,
                   const std::array<Real, 3>& hkl, Real s2, Integer ivk, bool xtal)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Reflection_Call c{n, r, p, a, hkl, s2};
    Weighted_Derivatives wd;
    Domain_Values dv;
    // A reference to the slot's stored entry, so assigning bk in a branch is what saves the
    // magnetic part for later passes.
    Real& bk = Magnetic_F2(r, n);
    Real f2 = 0.0f, M = 0.0f;
    const Integer jbt = ph.Jbt(p);
    switch (jbt) {
        case 0: Structure_Factors(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2); break;
        case 4: Structure_Factors_Rigid_Body(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2); break;
        case 6: Structure_Factors_Modes(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2); break;
        case -6:
            // Laue data take the plain mode routine; the split into nuclear and magnetic parts per
            // domain is made only for single crystals.
            if (!xtal) {
                Structure_Factors_Modes(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2);
                break;
            }
            f2 = Nuclear_Magnetic_Domains(c, wd, dv, false, true, M, [&](const Magnetic_Call& call, Real& nuc, Real& mag) {
                Structure_Factors_Mag_Modes(n, r, p, a.nat, a.offset, a.cen, hkl, s2, nuc, mag, call);
            });
            bk = M;
            break;
        // The conical routine delivers a single F^2, which is stored as the magnetic part too.
        // This is the one branch that needs the integer indices beside the real ones.
        case 5:
        case -5:
            Structure_Factors_Conical(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, ihkl, s2, f2, std::nullopt);
            bk = f2;
            break;
        // Purely magnetic phases: the whole F^2 is the magnetic part.
        case 1:
        case -1:
            f2 = M = Magnetic_Average(c, true, wd, dv);
            bk = M;
            break;
        case 10:
        case -10: {
            // Tested ahead of the other rules of this code, so flipping ratios go to their own
            // routine whatever Isy or the propagation vector says.
            if (xtal && m.Xtal.Phase_itypd(p, n) == 2) {
                // The routine keeps |FM'|^2 as the slot's magnetic part itself.
                Structure_Factors_Flipping(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2);
                break;
            }
            // One routine gives both parts here. Translations of the domains are passed on, but no
            // population derivatives are added.
            if (xtal && ph.Isy(p) == 2) {
                f2 = Nuclear_Magnetic_Domains(c, wd, dv, true, false, M,
                                              [&](const Magnetic_Call& call, Real& nuc, Real& mag) {
                                                  Structure_Factors_Nuc_Mag(n, r, p, a.nat, a.offset, a.cen, hkl, s2,
                                                                            nuc, mag, call);
                                              });
                bk = M;
                break;
            }
            // A satellite has no nuclear part in these phases, so only the magnetic average is
            // formed.
            if (ivk != 0) {
                f2 = M = Magnetic_Average(c, true, wd, dv);
                bk = M;
                break;
            }
            // A single-crystal slot without a positive code is skipped and returns 0, unless it is
            // a lambda/2 partner, which has code 0 but can carry a partner set.
            const bool wanted = !xtal || m.Reflections.ICOD(r, n) >= 1 || Partner_Set(r, n) >= 1;
            if (!wanted) {
                bk = 0.0f;
                break;
            }
            Structure_Factors(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2);
            // The nuclear call has already put its derivatives in DERIV; the weighted magnetic
            // calls hold them and add to them, so both parts count.
            if (Phase_Has_M0(p)) {
                M = Magnetic_Average(c, false, wd, dv);
                bk = M;
                f2 += M;
            } else if (xtal) {
                // Clears what an earlier calculation may have left in this slot.
                bk = 0.0f;
            }
            break;
        }
        case 15:
        case -15: {
            if (!xtal) Refuse(" => Laue intensities are not calculated for modulated phases (Jbt 15)", p);
            // Main reflections always get the nuclear part, satellites only when their vector is
            // used by the atoms' modulation. The magnetic part is decided separately, so a
            // satellite can have either, both or neither; with neither, F^2 stays 0.
            const bool nuclear = ivk == 0 || (ivk <= N_EQ && m.Atoms.Mod_Vector_Used(p, ivk) != 0);
            if (nuclear) Structure_Factors_Modulated(n, r, p, a.nsym, a.nat, a.offset, a.cen, hkl, s2, f2);
            if (ivk >= 1 && ivk <= N_EQ && m.Atoms.Mag_Vector_Used(p, ivk) != 0 && ph.MagMat(p) >= 1) {
                M = Magnetic_Average(c, true, wd, dv);
                bk = M;
                f2 += M;
            }
            break;
        }
        default:
            Refuse(" => Integrated intensities are not calculated for phase code Jbt =" +
                       halvane::io::Format("(i4)", {jbt}),
                   p);
    }
    // Every branch that does not stop the run ends here, so the domain line is written after the
    // values are complete.
    Domain_Line(n, p, hkl, M, dv);
    return f2;
}

}  // namespace

// Atoms of successive phases stand one after another, so the offset is the number in all earlier
// phases: with 5 and 8 atoms before it, phase 3 starts after 13. The result depends on the phase
// alone and can serve all its reflections.
Integrated_Phase_Args Integrated_Phase(Integer p)
{
    const Phase_Setup& ph = Job().Phases;
    Integrated_Phase_Args a;
    a.nsym = ph.Nsym(p);
    a.nat = ph.Nat(p);
    a.cen = ph.Cen(p);
    for (Integer q = 1; q < p; ++q) a.offset += ph.Nat(q);
    return a;
}

// Takes the propagation vector number from IHKL, which must be set for slot r before the call.
Real Xtal_Reflection_F2(Integer n, Integer r, Integer p, const Integrated_Phase_Args& a,
                        const std::array<Integer, 3>& ihkl, const std::array<Real, 3>& hkl, Real s2)
{
    return Integrated_F2(n, r, p, a, ihkl, hkl, s2, Job().Reflections.IHKL(r, n), true);
}

// Here the caller supplies the vector number, and IHKL is not consulted. The single-crystal
// exceptions are off, so a reflection is calculated whatever its code.
Real Laue_Reflection_F2(Integer n, Integer r, Integer p, const Integrated_Phase_Args& a,
                        const std::array<Integer, 3>& ihkl, const std::array<Real, 3>& hkl, Real s2, Integer ivk)
{
    return Integrated_F2(n, r, p, a, ihkl, hkl, s2, ivk, false);
}

}  // namespace bremtok::engine
