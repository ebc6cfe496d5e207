// Powder, single-crystal and magnetic reflection generators over the index box of an s limit.
#include "halvane/crystal/reflection_generation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "halvane/base/sorting.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reflection_tests.h"

namespace halvane::reflections {

namespace {

using math3d::Vec3_I;

// The error pair is the only trace of a failure here; the callers then return false or a count of
// 0, so a check that fails must also return.
void Fail(std::string_view message) { Set_Error(Reflection_Error, Reflection_Error_Message, message); }

// Largest index along each axis for s up to s_hi, in single precision; false (error set) for a
// limit that is not finite or a box of more than 2^31 - 1 points.
struct Index_Box {
    // Half-widths of the box: an index i may run from -max[i] to max[i], and a negative value
    // stands for an empty range.
    Vec3_I max{};
    // Number of grid points, origin included, kept in 64 bits because the product is formed before
    // it is compared with the 32-bit limit.
    std::int64_t points = 0;
};

// An index cannot exceed 2 a s, because the reciprocal vector has length 2 s; the added 1 leaves a
// margin for rounding. With a = 10 and s_hi = 0.5 the value is 11, so h runs from -11 to 11 and
// this axis contributes 23 points.
bool Make_Box(const cells::Cell_Type& cell, float s_hi, Index_Box& box)
{
    if (!std::isfinite(s_hi)) {
        Fail(" The limits of the reflection range are not finite numbers");
        return false;
    }
    box.points = 1;
    for (int i = 0; i < 3; ++i) {
        const float x = 2.0f * cell.Cell_Lengths[i] * s_hi + 1.0f;
        // The bound of one million also protects the product below: three factors of at most
        // 2000001 give about 8.0e18, which still fits in 64 bits.
        if (!std::isfinite(x) || std::fabs(x) > 1.0e6f) {
            Fail(" The index box of the reflection range is too large");
            return false;
        }
        box.max[i] = mathgen::Nint(x);
        // A negative s_hi can make max negative. The factor is then raised to 0, so two negative
        // factors cannot multiply to a positive count; max = -19 would otherwise contribute -37.
        box.points *= std::max<std::int64_t>(2 * static_cast<std::int64_t>(box.max[i]) + 1, 0);
    }
    // Callers count reflections in int and size their arrays from the box, so the box has to fit
    // in 32 bits.
    if (box.points > std::numeric_limits<std::int32_t>::max()) {
        Fail(" The index box of the reflection range is too large");
        return false;
    }
    return true;
}

// The s range of two values given as s or, with the code "r"/"R", as d-spacings.
bool S_Range(float value1, float value2, std::string_view code, float& s_lo, float& s_hi)
{
    // NaN is refused before min and max, whose result with a NaN depends on the order of the
    // arguments. An infinite upper s passes here and is caught by Make_Box.
    if (std::isnan(value1) || std::isnan(value2)) {
        Fail(" The limits of the reflection range are not finite numbers");
        return false;
    }
    // Only the first character of code is read, and an empty code means s. Since s = 1/(2d), the
    // larger spacing gives the lower limit: spacings 1 and 5 become s from 0.1 to 0.5.
    if (!code.empty() && (code.front() == 'r' || code.front() == 'R')) {
        const float d_lo = std::min(value1, value2), d_hi = std::max(value1, value2);
        // Written as a negated comparison on the smaller spacing, this covers zero as well as
        // negative values; a zero would make s_hi infinite.
        if (!(d_lo > 0.0f)) {
            Fail(" A d-spacing limit of the reflection range is not positive");
            return false;
        }
        s_lo = 1.0f / (2.0f * d_hi);
        s_hi = 1.0f / (2.0f * d_lo);
        return true;
    }
    s_lo = std::min(value1, value2);
    s_hi = std::max(value1, value2);
    return true;
}

// Lower index bounds the region needs: true where an index runs from -max, false from 0.
std::array<bool, 3> Negative_Bounds(Laue_Region region)
{
    // These bounds have to cover what Select_In_Region can return for the same region, because
    // Powder_Scan enters a representative only when the loop reaches it. For Monoclinic_b h starts
    // at -max while k and l start at 0. A region added without its own case gets 0 on each axis.
    switch (region) {
    case Laue_Region::None:
    case Laue_Region::Triclinic: return {true, true, false};
    case Laue_Region::Monoclinic_b:
    case Laue_Region::Monoclinic_c: return {true, false, false};
    case Laue_Region::Monoclinic_a:
    case Laue_Region::Trigonal_3: return {false, true, false};
    case Laue_Region::Trigonal_31m: return {false, false, true};
    case Laue_Region::Rhombohedral_3:
    case Laue_Region::Rhombohedral_3m: return {true, true, true};
    default: return {false, false, false};
    }
}

// Passed by Generate_Hkl_Entries as false and by Sorted_Scan as the opposite of its friedel
// argument.
struct Powder_Pass {
    bool bijvoet = false;  // sorted member without Friedel's law: Friedel mates of representatives kept
};

// Scans the powder box (h outermost, l innermost) and hands each accepted reflection, with the
// indices to enter and its s, to accept; stops at the capacity (*full then set when another
// reflection was still to come). Returns the count.
template <class Accept>
int Powder_Scan(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, Powder_Pass pass, float s_lo,
                float s_hi, std::int64_t capacity, Accept accept, bool* full = nullptr)
{
    Index_Box box;
    if (!Make_Box(cell, s_hi, box)) return 0;
    const Laue_Region region = Laue_Region_Of(spg);
    const Absence_Plan absences = Make_Absence_Plan(spg);
    std::array<bool, 3> negative = Negative_Bounds(region);
    // Friedel mates lie outside the asymmetric unit, so the reduced bounds would miss many of
    // them; the whole box is scanned instead. In a centrosymmetric group the mate is equivalent to
    // its representative and is dropped below, so the reduced bounds stay.
    if (pass.bijvoet && (spg.Spg_Number == 1 || !Is_Centrosymmetric(spg))) negative = {true, true, true};
    Vec3_I lo{};
    for (int i = 0; i < 3; ++i) lo[i] = negative[i] ? -box.max[i] : 0;

    int count = 0;
    Vec3_I h{};
    for (h[0] = lo[0]; h[0] <= box.max[0]; ++h[0])
        for (h[1] = lo[1]; h[1] <= box.max[1]; ++h[1])
            for (h[2] = lo[2]; h[2] <= box.max[2]; ++h[2]) {
                // The origin has s = 0 and would pass the range test whenever s_lo is 0 or less.
                if (h[0] == 0 && h[1] == 0 && h[2] == 0) continue;
                const float s = Get_Hkl_S_I(h, cell);
                if (s > s_hi || s < s_lo) continue;
                // The asymmetric unit before the absences: the cheaper test first, same result.
                const Vec3_I r = Select_In_Region(h, region);
                // A zero vector from Select_In_Region means that neither h nor its mate represents
                // the set; another point of the loop enters it.
                if (r[0] == 0 && r[1] == 0 && r[2] == 0) continue;
                if (Is_Hkl_Absent_Grouped(h, absences)) continue;
                Vec3_I entered = r;
                // When Friedel pairs are merged, h is skipped here because the loop reaches r on
                // its own, and entering both would list the pair twice. With bijvoet set, h is
                // kept under its own indices unless an operator of the group already links it to
                // r.
                if (r[0] != h[0] || r[1] != h[1] || r[2] != h[2]) {
                    // r = -h: the Friedel mate is the representative.
                    if (!pass.bijvoet || Is_Hkl_Equivalent_I(h, r, spg)) continue;
                    entered = h;
                }
                // The test comes after the others, so full is raised only when a further
                // reflection was really accepted. With capacity 2 and exactly two acceptable
                // reflections it stays false; a third one sets it and 2 is returned.
                if (count >= capacity) {
                    if (full) *full = true;
                    return count;
                }
                ++count;
                accept(entered, s);
            }
    return count;
}

// Accepted reflections of the sorted members, in loop order, and the order to write them in.
struct Found {
    // hkl, s and mult grow together and share one index; order points into them and is the only
    // part that sorting changes.
    std::vector<Vec3_I> hkl;
    std::vector<float> s;
    std::vector<std::int32_t> mult;
    std::vector<int> order;  // 1-based positions, ascending s unless unsorted
    bool full = false;       // the capacity was reached with reflections left in the range
};

// Returns false when the limits or the box are refused, with the error already set and f still
// empty, so callers can return with their count at 0.
bool Sorted_Scan(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel, float value1,
                 float value2, std::string_view code, std::int64_t capacity, std::optional<bool> no_sort, Found& f)
{
    float s_lo = 0.0f, s_hi = 0.0f;
    if (!S_Range(value1, value2, code, s_lo, s_hi)) return false;
    Index_Box box;
    if (!Make_Box(cell, s_hi, box)) return false;
    // The smaller of capacity and box size is reserved, so a very generous maximum does not claim
    // memory that the box could never fill.
    const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(std::min(capacity, box.points), 0));
    f.hkl.reserve(room);
    f.s.reserve(room);
    f.mult.reserve(room);
    // The capacity applies during the scan, before sorting. A list that was cut is therefore in
    // order of s within itself, but it need not hold the reflections of lowest s.
    const int n = Powder_Scan(cell, spg, Powder_Pass{!friedel}, s_lo, s_hi, capacity, [&](const Vec3_I& h, float s) {
        f.hkl.push_back(h);
        f.s.push_back(s);
        f.mult.push_back(Get_Hkl_Multiplicity(h, spg, friedel));
    }, &f.full);
    f.order.resize(static_cast<std::size_t>(n));
    if (no_sort.value_or(false)) {
        // The identity order is also 1-based, so that the callers can subtract 1 in both cases.
        for (int i = 0; i < n; ++i) f.order[static_cast<std::size_t>(i)] = i + 1;
    } else {
        mathgen::SORT_R(f.s, n, f.order);
    }
    return true;
}

// Single-crystal loops: index o3 outermost, o1 innermost, each within the limits cut to the box
// (no reflection outside the box has s <= smax).
template <class Accept>
int Sxtal_Scan(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float smin, float smax,
               std::int64_t capacity, const std::optional<Loop_Order>& order, const std::optional<Index_Limits>& limits,
               Accept accept)
{
    // A comparison with NaN is false, so a NaN smin would let every s pass the lower limit. smax
    // needs no such test, as Make_Box refuses it.
    if (std::isnan(smin)) {
        Fail(" The limits of the reflection range are not finite numbers");
        return 0;
    }
    Index_Box box;
    if (!Make_Box(cell, smax, box)) return 0;
    // The default puts l innermost and h outermost, the same nesting as the powder scan.
    const Loop_Order o = order.value_or(Loop_Order{3, 2, 1});
    {
        std::array<bool, 3> seen{};
        for (int x : o) {
            // The range is tested first so that seen is indexed only with 0 to 2. For the order 1,
            // 1, 2 the second 1 finds its flag already set and is refused; a repeated index would
            // leave another one at 0 throughout.
            if (x < 1 || x > 3 || seen[static_cast<std::size_t>(x - 1)]) {
                Fail(" The loop order is not a permutation of 1, 2, 3");
                return 0;
            }
            seen[static_cast<std::size_t>(x - 1)] = true;
        }
    }
    Vec3_I lo{}, hi{};
    for (int i = 0; i < 3; ++i) {
        // Limits are intersected with the box: with max 5, a requested -2 to 9 becomes -2 to 5.
        // Limits that are reversed or wholly outside give lo above hi, and the loops then produce
        // nothing without an error.
        lo[i] = limits ? std::max((*limits)[i], -box.max[i]) : -box.max[i];
        hi[i] = limits ? std::min((*limits)[i + 3], box.max[i]) : box.max[i];
    }
    // The order counts axes from 1, with its first element for the innermost loop.
    const int inner = o[0] - 1, middle = o[1] - 1, outer = o[2] - 1;
    const Absence_Plan absences = Make_Absence_Plan(spg);
    int count = 0;
    Vec3_I h{};
    for (int a = lo[outer]; a <= hi[outer]; ++a)
        for (int b = lo[middle]; b <= hi[middle]; ++b)
            for (int c = lo[inner]; c <= hi[inner]; ++c) {
                h[outer] = a;
                h[middle] = b;
                h[inner] = c;
                if (h[0] == 0 && h[1] == 0 && h[2] == 0) continue;
                const float s = Get_Hkl_S_I(h, cell);
                if (s > smax || s < smin) continue;
                // No asymmetric unit is applied here, so all allowed equivalents within the limits
                // are listed separately, Friedel mates included.
                if (Is_Hkl_Absent_Grouped(h, absences)) continue;
                if (count >= capacity) return count;
                ++count;
                accept(h, s);
            }
    return count;
}

// Fields other than these three keep the defaults of Reflection_Type.
Reflection_Type Plain_Reflection(const Vec3_I& h, std::int32_t mult, float s)
{
    Reflection_Type r;
    r.Hkl = h;
    r.Mult = mult;
    r.Stl = s;
    return r;
}

// Zero does not count as positive: (1,0,-2) gives 1 and (1,1,0) gives 2. Generate_Mag_Hkl_Entries
// uses this to choose the member that stands for a set.
int Positive_Indices(const Vec3_I& h) { return (h[0] > 0) + (h[1] > 0) + (h[2] > 0); }

}  // namespace

void Generate_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                          float value1, float value2, int& count, std::span<Reflection_Entry_Type> entries)
{
    // The whole span is cleared before the limits are checked, so a refused range leaves no
    // entries from an earlier call.
    std::fill(entries.begin(), entries.end(), Reflection_Entry_Type{});
    count = 0;
    float s_lo = 0.0f, s_hi = 0.0f;
    if (!S_Range(value1, value2, "s", s_lo, s_hi)) return;
    // The pass is fixed to merged Friedel pairs whatever friedel says; that argument changes only
    // the multiplicity stored with each representative.
    count = Powder_Scan(cell, spg, Powder_Pass{false}, s_lo, s_hi, static_cast<std::int64_t>(entries.size()),
                        [&, next = std::size_t{0}](const Vec3_I& h, float s) mutable {
                            // next is the lambda's own write position. It stays inside the span
                            // because the scan calls accept at most capacity times, and capacity
                            // is the size of the span.
                            Reflection_Entry_Type& e = entries[next++];
                            e.Hkl = h;
                            e.Mult = Get_Hkl_Multiplicity(h, spg, friedel);
                            e.Stl = s;
                        });
}

void Generate_Sorted_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                                 float value1, float value2, std::string_view code, int& count,
                                 std::span<Reflection_Entry_Type> entries, std::optional<bool> no_sort)
{
    std::fill(entries.begin(), entries.end(), Reflection_Entry_Type{});
    count = 0;
    Found f;
    if (!Sorted_Scan(cell, spg, friedel, value1, value2, code, static_cast<std::int64_t>(entries.size()), no_sort, f))
        return;
    count = static_cast<int>(f.order.size());
    for (std::size_t i = 0; i < f.order.size(); ++i) {
        // The order holds positions counted from 1, while the parallel vectors are indexed from 0.
        const std::size_t j = static_cast<std::size_t>(f.order[i] - 1);
        entries[i].Hkl = f.hkl[j];
        entries[i].Mult = f.mult[j];
        entries[i].Stl = f.s[j];
    }
}

void Generate_Sorted_Reflections(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                                 float value1, float value2, std::string_view code, int& count,
                                 std::span<Reflection_Type> reflections, std::optional<bool> no_sort)
{
    // Unlike the entry version, the array is not cleared: records from count on, and the other
    // fields of the records written, keep what the caller had in them.
    count = 0;
    Found f;
    if (!Sorted_Scan(cell, spg, friedel, value1, value2, code, static_cast<std::int64_t>(reflections.size()), no_sort,
                     f))
        return;
    count = static_cast<int>(f.order.size());
    for (std::size_t i = 0; i < f.order.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(f.order[i] - 1);
        reflections[i].Hkl = f.hkl[j];
        reflections[i].Mult = f.mult[j];
        reflections[i].Stl = f.s[j];
    }
}

void Generate_Sorted_Reflection_List(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                                     bool friedel, float value1, float value2, std::string_view code, int maximum,
                                     Reflection_List_Type& list, std::optional<bool> no_sort)
{
    list = Reflection_List_Type{};
    Found f;
    // A negative maximum is treated as 0; the first acceptable reflection then already marks the
    // list as full. Being full does not stop the work below: the error is set and the reflections
    // found are still delivered.
    if (!Sorted_Scan(cell, spg, friedel, value1, value2, code, std::max(maximum, 0), no_sort, f)) return;
    // A list cut at its capacity would leave out reflections of the range, taken in loop order:
    // the caller is told.
    if (f.full)
        Fail(" The reflection list is full: more than" + std::to_string(std::max(maximum, 0)) +
             " reflections lie in the range");
    list.Ref.reserve(f.order.size());
    for (int p : f.order) {
        const std::size_t j = static_cast<std::size_t>(p - 1);
        list.Ref.push_back(Plain_Reflection(f.hkl[j], f.mult[j], f.s[j]));
    }
    list.Nref = static_cast<std::int32_t>(list.Ref.size());
}

void Generate_Sxtal_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float smin,
                                float smax, int& count, std::span<Reflection_Entry_Type> entries,
                                std::optional<Loop_Order> order, std::optional<Index_Limits> limits)
{
    std::fill(entries.begin(), entries.end(), Reflection_Entry_Type{});
    count = Sxtal_Scan(cell, spg, smin, smax, static_cast<std::int64_t>(entries.size()), order, limits,
                       [&, next = std::size_t{0}](const Vec3_I& h, float s) mutable {
                           Reflection_Entry_Type& e = entries[next++];
                           e.Hkl = h;
                           // Friedel's law is switched off here, so in an acentric group the mate
                           // is not counted in the multiplicity; it has its own entry in the list.
                           e.Mult = Get_Hkl_Multiplicity(h, spg, false);
                           e.Stl = s;
                       });
}

void Generate_Sxtal_Reflections(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float smin,
                                float smax, int& count, Reflection_List_Type& list, std::optional<Loop_Order> order,
                                std::optional<Index_Limits> limits)
{
    list = Reflection_List_Type{};
    count = 0;
    Index_Box box;
    // The box is made here only to obtain a capacity the scan cannot exceed, so this list is not
    // cut. Sxtal_Scan builds the same box again for its loops.
    if (!Make_Box(cell, smax, box)) return;
    count = Sxtal_Scan(cell, spg, smin, smax, box.points, order, limits, [&](const Vec3_I& h, float s) {
        list.Ref.push_back(Plain_Reflection(h, Get_Hkl_Multiplicity(h, spg, false), s));
    });
    list.Nref = count;
}

void Generate_Mag_Hkl_Entries(const cells::Cell_Type& cell, const magnetic::Magnetic_Space_Group_Type& mg,
                              float smax, int& count, std::vector<Reflection_Entry_Type>& entries)
{
    // The old contents go before the limit is checked, so a refused smax leaves an empty list with
    // count 0.
    entries.clear();
    entries.shrink_to_fit();
    count = 0;
    Index_Box box;
    if (!Make_Box(cell, smax, box)) return;

    std::vector<Vec3_I> hkl;
    std::vector<float> s;
    Vec3_I h{};
    // The full box is scanned because no asymmetric unit is used for magnetic groups. It is
    // symmetric about the origin, so h and -h are both gathered and meet in one set later.
    for (h[0] = -box.max[0]; h[0] <= box.max[0]; ++h[0])
        for (h[1] = -box.max[1]; h[1] <= box.max[1]; ++h[1])
            for (h[2] = -box.max[2]; h[2] <= box.max[2]; ++h[2]) {
                if (h[0] == 0 && h[1] == 0 && h[2] == 0) continue;
                const float sh = Get_Hkl_S_I(h, cell);
                if (sh > smax) continue;
                if (Is_Hkl_Lattice_Absent(h, mg.Centring_Vectors, mg.Num_Centring)) continue;
                hkl.push_back(h);
                s.push_back(sh);
            }
    const int n = static_cast<int>(hkl.size());
    std::vector<int> order(static_cast<std::size_t>(n));
    // Equivalent reflections have the same s, so after sorting they lie close together and the
    // search for a set can stop early.
    mathgen::SORT_R(s, n, order);

    // Sets of equivalents along the sorted list; set[i] is the set of sorted position i.
    constexpr float same_s = 1.0e-6f;
    // The count is cut to the operators the record holds; with none, each reflection stays a set
    // of its own.
    const int nred = std::min<int>(std::max(mg.Num_Reduced_Ops, 0), static_cast<int>(mg.Ops.size()));
    std::vector<int> set(static_cast<std::size_t>(n), -1);
    std::vector<int> representative;  // sorted position of each set's representative
    for (int i = 0; i < n; ++i) {
        if (set[static_cast<std::size_t>(i)] >= 0) continue;
        const int id = static_cast<int>(representative.size());
        set[static_cast<std::size_t>(i)] = id;
        const std::size_t oi = static_cast<std::size_t>(order[static_cast<std::size_t>(i)] - 1);
        const Vec3_I& opener = hkl[oi];
        // The opener is the first choice, and the strict comparison below replaces it only by a
        // member with more positive indices, so ties go to the earlier sorted position.
        int best = i, best_positive = Positive_Indices(opener);
        for (int j = i + 1; j < n; ++j) {
            const std::size_t oj = static_cast<std::size_t>(order[static_cast<std::size_t>(j)] - 1);
            // The distance is measured from the opener and not from the previous member, so small
            // steps cannot add up and stretch the run. Because s ascends, nothing after the first
            // excess can match.
            if (std::fabs(s[oj] - s[oi]) > same_s) break;
            if (set[static_cast<std::size_t>(j)] >= 0) continue;
            const Vec3_I& candidate = hkl[oj];
            const Vec3_I minus{-candidate[0], -candidate[1], -candidate[2]};
            for (int k = 0; k < nred; ++k) {
                const Vec3_I g = Transform_Hkl_I(opener, mg.Ops[static_cast<std::size_t>(k)].Rot);
                // Comparing with the negated candidate as well puts Friedel mates into one set, in
                // line with the doubled count of Get_Mag_Hkl_Multiplicity.
                if (g == candidate || g == minus) {
                    set[static_cast<std::size_t>(j)] = id;
                    if (Positive_Indices(candidate) > best_positive) {
                        best = j;
                        best_positive = Positive_Indices(candidate);
                    }
                    break;
                }
            }
        }
        // One push for each id taken above keeps the position in representative equal to the set
        // number.
        representative.push_back(best);
    }

    entries.reserve(representative.size());
    for (int p : representative) {
        const std::size_t o = static_cast<std::size_t>(order[static_cast<std::size_t>(p)] - 1);
        Vec3_I r = hkl[o];
        // All three indices change sign together, which gives the Friedel mate: (-1,2,3) becomes
        // (1,-2,-3). The mate belongs to the same set and has the same s, so s[o] remains valid.
        // With h = 0 the signs of k and l are left alone.
        if (r[0] < 0) r = {-r[0], -r[1], -r[2]};
        const bool nuclear_absent = Is_Hkl_Absent_MagGroup(r, mg);
        const bool magnetic_absent = Is_Magnetic_Hkl_Absent(r, mg);
        if (nuclear_absent && magnetic_absent) continue;
        Reflection_Entry_Type e;
        e.Hkl = r;
        e.Stl = s[o];
        e.Mult = Get_Mag_Hkl_Multiplicity(r, mg);
        // Sets absent both ways are already gone, so an absent nuclear part implies a magnetic one
        // (1); otherwise the magnetic test separates 0 from 2.
        e.Scatter_Kind = nuclear_absent ? 1 : (magnetic_absent ? 0 : 2);
        entries.push_back(e);
    }
    count = static_cast<int>(entries.size());
}

}  // namespace halvane::reflections
