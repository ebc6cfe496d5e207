// Sort_Reflections: one index sort of the positions, then the same gather on every array.
#include "refinement/engine/reflections/sort_reflections.h"

#include <cmath>
#include <vector>

#include "halvane/base/math_state.h"
#include "halvane/base/sorting.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace {

// Element offset + i of column `pattern` receives old element offset + idx(i).
template <typename T>
void Gather(Table<T, 2>& a, Integer pattern, Integer offset, const std::vector<int>& idx, std::vector<T>& scratch)
{
    // The stretch is copied out in full before anything is written back, since a permutation done
    // in place would overwrite elements still to be read. With idx = {3, 1, 2} the first place
    // gets old element 3, the second old element 1 and the third old element 2. The numbers in idx
    // count from 1 within the stretch, hence the - 1 on scratch.
    const auto n = static_cast<Integer>(idx.size());
    scratch.resize(idx.size());
    for (Integer i = 1; i <= n; ++i) scratch[i - 1] = a(offset + i, pattern);
    for (Integer i = 1; i <= n; ++i) a(offset + i, pattern) = scratch[idx[i - 1] - 1];
}

// Same two steps as Gather for one middle index of a three-way table; the caller repeats it per
// column so that the columns of a reflection stay together.
void Gather_Column(Table<Real, 3>& a, Integer column, Integer pattern, Integer offset, const std::vector<int>& idx,
                   std::vector<Real>& scratch)
{
    const auto n = static_cast<Integer>(idx.size());
    scratch.resize(idx.size());
    for (Integer i = 1; i <= n; ++i) scratch[i - 1] = a(offset + i, column, pattern);
    for (Integer i = 1; i <= n; ++i) a(offset + i, column, pattern) = scratch[idx[i - 1] - 1];
}

}  // namespace

void Sort_Reflections(Integer pattern, Integer limit, Integer selector)
{
    Job_Model& m = Job();
    Pattern_Reflections& r = m.Reflections;
    const Integer nph = std::min(m.Flags.Nph, NPHT);
    // The selector of all phases lies outside 1..nph, so it is recognised before the range test
    // that would otherwise turn it away.
    const bool all = selector == All_Phases_Selector;
    if (!all && (selector < 1 || selector > nph)) return;
    if (pattern < 1 || pattern > NPATT) return;

    // Stretches lie one after another in phase order. With counts 40, 25 and 10, selector 3 gives
    // offset 65 and n = 10, and the full selector gives offset 0 and n = 75.
    Integer offset = 0;
    Integer n = 0;
    if (all) {
        for (Integer p = 1; p <= nph; ++p) n += r.Nref_Phase(p, pattern);
    } else {
        for (Integer q = 1; q < selector; ++q) offset += r.Nref_Phase(q, pattern);
        n = r.Nref_Phase(selector, pattern);
    }
    // Nothing to order; this return also comes before the table checks, so an empty stretch is
    // accepted even while REFS is not allocated.
    if (n <= 1) return;
    if (offset < 0 || n > limit || offset + n > limit || offset + n > m.Dimensions.MaxREFLX ||
        !r.REFS.allocated() || pattern > r.REFS.upper(3)) {
        Error_Stop(" Too many reflections ", true);
    }

    // The key is a copy, so column 2 of REFS is still in its old order when the loop over the
    // columns moves it like the others. A NaN has no place in an ordering and is stopped here,
    // before any array has been touched.
    std::vector<float> key(static_cast<std::size_t>(n));
    for (Integer i = 1; i <= n; ++i) {
        key[i - 1] = r.REFS(offset + i, 2, pattern);
        if (!std::isfinite(key[i - 1])) Error_Stop(" Reflection position is not a number ", true);
    }
    std::vector<int> idx(static_cast<std::size_t>(n));
    halvane::mathgen::SORT_R(key, n, idx);
    if (halvane::mathgen::Math_Error) Error_Stop(halvane::mathgen::Math_Error_Message.trimmed(), true);

    // The test of all comes first because the selector is then no phase number and must not index
    // Npr.
    const bool widths = all || m.Phases.Npr(selector, pattern) >= 7;
    const bool resolution = widths && m.Patterns.Res(pattern) != 0;

    // One scratch vector per element type, resized by each gather and reused from array to array.
    std::vector<Real> sr;
    std::vector<Integer> si;
    std::vector<Logical> sl;
    Gather(r.IREFS, pattern, offset, idx, si);
    for (Integer col = 1; col <= 6; ++col) Gather_Column(r.REFS, col, pattern, offset, idx, sr);
    Gather(r.Position_Free_Factor, pattern, offset, idx, sr);
    Gather(r.MLT, pattern, offset, idx, si);
    Gather(r.IHKL, pattern, offset, idx, si);
    Gather(r.ICOD, pattern, offset, idx, si);
    Gather(r.GAM, pattern, offset, idx, sr);
    if (widths) {
        Gather(r.HALFL, pattern, offset, idx, sr);
        Gather(r.HALFG, pattern, offset, idx, sr);
        Gather(r.SPEC_REF, pattern, offset, idx, sl);
    }
    if (resolution) {
        Gather(r.CCI, pattern, offset, idx, sr);
        Gather(r.GGI, pattern, offset, idx, sr);
        if (m.Patterns.Uni(pattern) == 1) {
            Gather(r.ALFI, pattern, offset, idx, sr);
            Gather(r.BETI, pattern, offset, idx, sr);
        } else {
            Gather(r.SL_I, pattern, offset, idx, sr);
            Gather(r.DL_I, pattern, offset, idx, sr);
        }
    }
    Gather(r.FF, pattern, offset, idx, sr);
    Gather(r.CORR, pattern, offset, idx, sr);
    Gather(r.ASFA, pattern, offset, idx, sr);
    Gather(r.BSFA, pattern, offset, idx, sr);
}

}  // namespace bremtok::engine
