// The slot rules of the integrated-intensity passes.
#include "refinement/engine/reflections/integrated_slots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

// Assigns slots in the reflection arrays to the integrated observations and their lambda/2
// partners, and holds the small rules the passes over them share. Blocks are stacked downward from
// MaxREFLX by summing Nref_Xtal of the earlier phases, so those counts must be final before a slot
// is computed. With MaxREFLX = 1000 and counts of 30 and 20, phase 2 occupies 951 to 970. Partners
// go below all blocks: a slot is found first, then filled from its observation. The magnetic part
// of F^2 lives in a separate store addressed by the same slot numbers.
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

// Touches only the entries of this phase and pattern. A newly added sum has to join the pointer
// list below, or it would carry its value over into the next reading.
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

// Needs the counts of all phases, not just the earlier ones, because the total sets where the
// partner area begins. With MaxREFLX = 1000 and counts 30 and 20, the first partner of phase 1 is
// 949 and that of phase 2 is 919.
Integer Half_Lambda_Slot(Integer n, Integer p, Integer k)
{
    const Job_Model& m = Job();
    Integer above = 0;
    for (Integer q = 1; q < p; ++q) above += m.Reflections.Nref_Xtal(q, n);
    const Integer j = m.Dimensions.MaxREFLX - Integrated_Total(n) - above - k;
    return j >= 1 ? j : 0;
}

void Prepare_Half_Lambda_Partner(Integer n, Integer p, Integer h, Integer j, const std::array<Integer, 3>& ih, Real s2)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    const bool flipping = std::abs(m.Phases.Jbt(p)) == 10 && m.Xtal.Phase_itypd(p, n) == 2;
    // Checked before the first store, so a refused partner leaves its slot untouched.
    if (flipping && m.Xtal.Nuclear_SF_Flag != 0)
        Error_Stop(" => No lambda/2 partners of flipping ratios whose nuclear structure factors are read: the data file "
                   "gives none for the doubled reflections" +
                       setup_lines::Phase_Tag(p) + setup_lines::Pattern_Tag(n),
                   true);
    const Integer iww = Partner_Set(h, n);
    rf.IHKL(j, n) = 0;
    // Outside flipping ratios the code is 0, and the partner set copied to IWW is what still marks
    // the slot for calculation in phases of code 10 or -10.
    rf.ICOD(j, n) = flipping ? (rf.ICOD(h, n) != 0 ? rf.ICOD(h, n) : iww) : 0;
    // The point column can be shorter than the reflection arrays; Partner_Set applies the same
    // bound and then answers 0.
    if (m.Points.IWW.allocated() && j <= m.Points.IWW.extent(1)) m.Points.IWW(j, n) = iww;
    Irefs_Fields f;
    f.h = 2 * ih[0];
    f.k = 2 * ih[1];
    f.l = 2 * ih[2];
    f.Phase = p;
    Integer code = 0;
    Pack_Irefs(f, code);
    rf.IREFS(j, n) = code;
    // s2 is a square, so s2 = 0.04 gives 2 * 0.2 = 0.4. The max keeps a slightly negative s2 from
    // producing a NaN.
    rf.REFS(j, 4, n) = 2.0f * std::sqrt(std::max(s2, 0.0f));
    rf.REFS(j, 5, n) = 0.5f * rf.REFS(h, 5, n);
    rf.GAM(j, n) = rf.GAM(h, n);
}

Integer Half_Lambda_Partner_Slot(Integer n, Integer p, Integer k)
{
    const Integer j = Half_Lambda_Slot(n, p, k);
    if (j == 0)
        Error_Stop(" => No room for the lambda/2 partners of the integrated reflections: increase MaxREFLX" +
                       setup_lines::Phase_Tag(p) + setup_lines::Pattern_Tag(n),
                   true);
    return j;
}

// A refined parameter counts even while its value is still 0, since its derivative is needed to
// move it.
bool Half_Lambda_Active(Integer n, Integer p)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    return pp.Phase_Par_Number(p, 35, n) != 0 || pp.Phase_Par(p, 35, n) > 1.0e-4f;
}

// The sign is dropped first, so -7 and 7 both give slot 20.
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
    // The last domain has no parameter of its own: with N = 3 and values 0.5 and 0.3 it gets 0.2.
    // A single domain gets 1.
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

namespace {

std::vector<Real>& Magnetic_Store()
{
    static std::vector<Real> store;
    return store;
}

}  // namespace

void Reset_Magnetic_F2() { Magnetic_Store().clear(); }

// The returned reference can be assigned to. Out of range it points to a shared dummy reset to 0
// on each such call, so what is written there is lost. A changed MaxREFLX resizes and zeroes the
// whole store, which invalidates references taken earlier.
Real& Magnetic_F2(Integer k, Integer n)
{
    std::vector<Real>& store = Magnetic_Store();
    static Real none = 0.0f;
    const Integer maxreflx = std::max<Integer>(Job().Dimensions.MaxREFLX, 1);
    if (k < 1 || k > maxreflx || n < 1 || n > NPATT) return none = 0.0f;
    const std::size_t size = static_cast<std::size_t>(maxreflx) * NPATT;
    if (store.size() != size) store.assign(size, 0.0f);
    return store[static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(maxreflx) + static_cast<std::size_t>(k - 1)];
}

// The sign is tested before the sigma limit, so a group member is never dropped on its own. With
// rmub = 3 and sigma = 5, a value of 12 is dropped and 15 is observed.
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
