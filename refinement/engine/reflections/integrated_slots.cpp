// The slot rules of the integrated-intensity passes.
#include "refinement/engine/reflections/integrated_slots.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace bremtok::engine {

Integrated_Block Integrated_Phase_Block(Integer n, Integer p)
{
    const Job_Model& m = Job();
    Integer above = 0;
    for (Integer q = 1; q < p; ++q) above += m.Reflections.Nref_Xtal(q, n);
    Integrated_Block b;
    b.last = std::max<Integer>(m.Dimensions.MaxREFLX - above, 0);
    b.first = std::max<Integer>(b.last - m.Reflections.Nref_Xtal(p, n) + 1, 1);
    return b;
}

Slots_Before Slots_Before_Phase(Integer n, Integer p)
{
    const Pattern_Reflections& rf = Job().Reflections;
    Slots_Before b;
    for (Integer q = 1; q < p; ++q) {
        b.integrated += rf.Nref_Xtal(q, n);
        b.powder += rf.Nref_Phase(q, n);
    }
    return b;
}

void Clear_Integrated_Sums(Integer n, Integer p)
{
    Pattern_Reflections& rf = Job().Reflections;
    rf.Nobs_Xtal(p, n) = rf.Nobs_Xtal_Nuc(p, n) = rf.Nobs_Xtal_Sat(p, n) = 0;
    for (auto* t : {&rf.SumF_Xtal, &rf.SumF2_Xtal, &rf.SumF2w_Xtal, &rf.SumF_Xtal_Nuc, &rf.SumF2_Xtal_Nuc,
                    &rf.SumF4w_Xtal_Nuc, &rf.SumF_Xtal_Sat, &rf.SumF2_Xtal_Sat, &rf.SumF4w_Xtal_Sat,
                    &rf.Variance_Sum_Xtal, &rf.Mean_Variance_Xtal, &rf.Sum_Flip_Xtal, &rf.Sum_wFlip2_Xtal})
        (*t)(p, n) = 0.0f;
}

Integer Integrated_Total(Integer n)
{
    const Job_Model& m = Job();
    Integer t = 0;
    for (Integer q = 1; q <= std::min<Integer>(m.Flags.Nph, NPHT); ++q) t += m.Reflections.Nref_Xtal(q, n);
    return t;
}

Integer Half_Lambda_Slot(Integer n, Integer p, Integer k)
{
    const Job_Model& m = Job();
    Integer above = 0;
    for (Integer q = 1; q < p; ++q) above += m.Reflections.Nref_Xtal(q, n);
    const Integer j = m.Dimensions.MaxREFLX - Integrated_Total(n) - above - k;
    return j >= 1 ? j : 0;
}

bool Half_Lambda_Active(Integer n, Integer p)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    return pp.Phase_Par_Number(p, 35, n) != 0 || pp.Phase_Par(p, 35, n) > 1.0e-4f;
}

Integer Scale_Slot(Integer c)
{
    static constexpr std::array<Integer, 25> slots = {1,  1,  2,  3,  4,  5,  12, 20, 21, 22, 23, 24, 25,
                                                      26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};
    c = std::abs(c);
    return c <= 24 ? slots[static_cast<std::size_t>(c)] : 1;
}

Real Domain_Fraction(Integer n, Integer p, Integer d)
{
    const Job_Model& m = Job();
    const Integer N = std::min<Integer>(m.Phases.N_Domains(p), N_Domain_Max);
    if (d < 1 || d > N) return 0.0f;
    auto f = [&](Integer i) { return m.Phase_Params.Phase_Par(p, Scale_Slot(i + 1), n); };
    if (d < N) return f(d);
    Real s = 0.0f;
    for (Integer i = 1; i < N; ++i) s += f(i);
    return 1.0f - s;
}

Integer Partner_Set(Integer k, Integer n)
{
    const auto& iww = Job().Points.IWW;
    if (!iww.allocated() || k < 1 || k > iww.extent(1) || n < 1 || n > iww.extent(2)) return 0;
    return iww(k, n);
}

Real& Magnetic_F2(Integer k, Integer n)
{
    static std::vector<Real> store;
    static Real none = 0.0f;
    const Integer maxreflx = std::max<Integer>(Job().Dimensions.MaxREFLX, 1);
    if (k < 1 || k > maxreflx || n < 1 || n > NPATT) return none = 0.0f;
    const std::size_t size = static_cast<std::size_t>(maxreflx) * NPATT;
    if (store.size() != size) store.assign(size, 0.0f);
    return store[static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(maxreflx) + static_cast<std::size_t>(k - 1)];
}

Group_Step Classify_Group_Step(Real iobs, Real sigma, Real rmub, bool grouping)
{
    if (iobs < 0.0f && grouping) return Group_Step::Member;
    return iobs >= rmub * sigma ? Group_Step::Observed : Group_Step::Dropped;
}

bool Integrated_Grouping(Integer n, Integer p)
{
    const Job_Model& m = Job();
    return m.Patterns.Uni(n) == 10 || m.Xtal.Phase_ipow(p, n) != 0;
}

}  // namespace bremtok::engine
