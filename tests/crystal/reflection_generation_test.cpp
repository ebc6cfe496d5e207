// Reflection generation: powder and single-crystal lists of every setting against cctbx's unique
// sets, full lists of a few groups, limits, capacities, order, and the magnetic generator.
#include "halvane/crystal/reflection_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "halvane/base/sorting.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reflection_tests.h"
#include "hkl_fixtures.h"

using namespace halvane;
using namespace halvane::reflections;
using halvane::magnetic::Magnetic_Space_Group_Type;
using halvane::math3d::Vec3_I;
using halvane::symmetry::Space_Group_Type;

namespace {

constexpr math3d::Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Adds the multiplicities of the first count entries only; the rest of the buffer is spare room.
// The sum is the number of single reflections that the listed sets stand for.
long Sum_Mult(std::span<const Reflection_Entry_Type> e, int count)
{
    long sum = 0;
    for (int i = 0; i < count; ++i) sum += e[static_cast<std::size_t>(i)].Mult;
    return sum;
}

// The float Stl is compared exactly, on purpose: both entries are expected to come from the same
// computation, so a tolerance would only hide a difference.
bool Same_Entry(const Reflection_Entry_Type& a, const Reflection_Entry_Type& b)
{
    return a.Hkl == b.Hkl && a.Mult == b.Mult && a.Stl == b.Stl && a.Scatter_Kind == b.Scatter_Kind;
}

// The settings' numbers and unique axes, by Hall symbol.
const std::vector<hkltest::Absence_Row>& Settings()
{
    // Read on first use and kept, since Group looks up a row on each call.
    static const std::vector<hkltest::Absence_Row> rows = hkltest::Absence_Rows();
    return rows;
}

// Looks the symbol up in the settings table to supply the space group number and unique axis along
// with it, so a symbol used here has to occur in that table.
Space_Group_Type Group(const std::string& hall)
{
    const auto& row = hkltest::Row_Of(Settings(), hall);
    return hkltest::Group_From_Hall(row.hall, row.number, row.axis);
}

// The largest member of h's set of equivalents under the Laue class of the group.
Vec3_I Key(const Vec3_I& h, const Space_Group_Type& g)
{
    // Takes the lexicographic maximum over the images of h under the rotation parts and their
    // negatives, so equivalents share one key whichever of them is passed. Including the negatives
    // makes Friedel mates equal: with the identity alone, -1 0 2 and 1 0 -2 both give 1 0 -2.
    // Translations play no part.
    Vec3_I best = h;
    for (const auto& op : g.Ops) {
        const Vec3_I r = Transform_Hkl_I(h, op.Rot);
        best = std::max({best, r, Vec3_I{-r[0], -r[1], -r[2]}});
    }
    return best;
}

// In this cell s = sqrt(h*h + k*k + l*l) / 8, which gives exact limits to test against: 0.125 for
// 1 0 0, 0.25 for 2 0 0 and 0.5 for 4 0 0.
const cells::Cell_Type& Cubic4()
{
    static const cells::Cell_Type cell = hkltest::Cell_Of({4, 4, 4, 90, 90, 90});
    return cell;
}

// No two edges and no two angles are equal, so the metric brings in no symmetry beyond that of the
// group under test.
const cells::Cell_Type& Triclinic()
{
    static const cells::Cell_Type cell = hkltest::Cell_Of({6.13f, 7.27f, 8.41f, 83.3f, 97.7f, 104.1f});
    return cell;
}

}  // namespace

TEST(ReflectionGeneration, EverySettingAgainstCctbx)
{
    const auto rows = hkltest::Powder_Rows();
    ASSERT_EQ(rows.size(), 530u);
    // The buffer must hold the longest list of any row, because a full buffer cuts the list and
    // the counts would then disagree.
    std::vector<Reflection_Entry_Type> entries(8000);
    for (const auto& row : rows) {
        const Space_Group_Type g = Group(row.hall);
        const cells::Cell_Type cell = hkltest::Cell_Of(row.cell);
        // The generators work in s = sin(theta)/lambda = 1 / (2d), so the smallest spacing gives
        // the upper limit. The next call passes the limits high first, which is allowed.
        const float s_hi = 1.0f / (2.0f * row.d_min);
        int count = 0;
        Generate_Hkl_Entries(cell, g, true, s_hi, 0.0f, count, entries);
        EXPECT_EQ(count, row.n_friedel) << row.hall;
        EXPECT_EQ(Sum_Mult(entries, count), row.sum_friedel) << row.hall;

        // Without Friedel's law every Bijvoet pair of an acentric group is two reflections.
        Generate_Sorted_Hkl_Entries(cell, g, false, row.d_min, 100.0f, "R", count, entries);
        // With code "R" the two limits are spacings. The upper one, 100, corresponds to s = 0.005.
        EXPECT_EQ(count, row.n_anomalous) << row.hall;
        EXPECT_EQ(Sum_Mult(entries, count), row.sum_anomalous) << row.hall;
        for (int i = 1; i < count; ++i) ASSERT_LE(entries[i - 1].Stl, entries[i].Stl) << row.hall;

        Generate_Sxtal_Hkl_Entries(cell, g, 0.0f, s_hi, count, entries);
        // The single-crystal list enters every reflection by itself, so its length must equal the
        // sum of multiplicities of the powder sets, not their number.
        EXPECT_EQ(count, row.sum_anomalous) << row.hall;
    }
}

TEST(ReflectionGeneration, FullListsAgainstCctbx)
{
    const auto sets = hkltest::Reflection_Sets();
    ASSERT_FALSE(sets.empty());
    for (const auto& set : sets) {
        const Space_Group_Type g = Group(set.hall);
        const cells::Cell_Type cell = hkltest::Cell_Of(set.cell);
        Reflection_List_Type list;
        // The code is accepted in lower case as well. The capacity of 100000 is there so that the
        // list is not cut.
        Generate_Sorted_Reflection_List(cell, g, true, set.d_min, 50.0f, "r", 100000, list);
        ASSERT_EQ(list.Nref, static_cast<int>(set.reflections.size())) << set.hall;
        ASSERT_EQ(list.Ref.size(), set.reflections.size());
        std::map<Vec3_I, const hkltest::Listed_Reflection*> expected;
        for (const auto& r : set.reflections) expected[r.key] = &r;
        for (const Reflection_Type& r : list.Ref) {
            // Each listed index has to be its own representative: mapping it into the asymmetric
            // unit must not move it.
            EXPECT_EQ(Select_Asu_Hkl(r.Hkl, g), r.Hkl);
            // The reference may list another member of the same set, so the two lists are matched
            // by key rather than by index.
            const auto it = expected.find(Key(r.Hkl, g));
            ASSERT_NE(it, expected.end()) << set.hall << " " << r.Hkl[0] << " " << r.Hkl[1] << " " << r.Hkl[2];
            EXPECT_EQ(r.Mult, it->second->mult) << set.hall;
            EXPECT_NEAR(r.Stl, 1.0 / (2.0 * it->second->d), 2e-6) << set.hall;
            EXPECT_EQ(r.Fobs, 0.0f);
            // Erasing the match makes a second member of the same set fail the lookup above.
            // Together with the emptiness check after the loop this proves that the lists
            // correspond one to one.
            expected.erase(it);
        }
        EXPECT_TRUE(expected.empty()) << set.hall;
    }
}

TEST(ReflectionGeneration, LimitsInEitherOrderAndBothIncluded)
{
    const Space_Group_Type g = Group("-P 4 2 3");
    std::vector<Reflection_Entry_Type> a(100), b(100);
    int na = 0, nb = 0;
    Generate_Hkl_Entries(Cubic4(), g, true, 0.125f, 0.25f, na, a);
    Generate_Hkl_Entries(Cubic4(), g, true, 0.25f, 0.125f, nb, b);
    ASSERT_EQ(na, nb);
    for (int i = 0; i < na; ++i) EXPECT_TRUE(Same_Entry(a[i], b[i]));
    // 1 0 0 (s = 0.125), 1 1 0, 1 1 1 and 2 0 0 (s = 0.25).
    ASSERT_EQ(na, 4);
    std::set<Vec3_I> got;
    // Collected into a set because this call promises loop order, not order by s.
    for (int i = 0; i < na; ++i) got.insert(a[i].Hkl);
    EXPECT_EQ(got, (std::set<Vec3_I>{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}}));

    // d from 1 to 2 angstrom: s from 0.25 (2 0 0) to 0.5 (4 0 0), both included.
    Generate_Sorted_Hkl_Entries(Cubic4(), g, true, 1.0f, 2.0f, "R", na, a);
    ASSERT_GT(na, 2);
    EXPECT_EQ(a[0].Hkl, (Vec3_I{2, 0, 0}));
    EXPECT_FLOAT_EQ(a[0].Stl, 0.25f);
    EXPECT_FLOAT_EQ(a[na - 1].Stl, 0.5f);
    // The same range given in s and reversed. Spacings of 1 and 2 become 1 / (2 * 1) = 0.5 and 1 /
    // (2 * 2) = 0.25, so the counts must agree.
    Generate_Sorted_Hkl_Entries(Cubic4(), g, true, 0.5f, 0.25f, "s", nb, b);
    EXPECT_EQ(na, nb);
}

TEST(ReflectionGeneration, TriclinicRepresentatives)
{
    const Space_Group_Type p1 = Group("P 1");
    std::vector<Reflection_Entry_Type> e(2000);
    int n = 0;
    // Captures e and n by reference, so after each generator call it searches the new list, and
    // only its first n entries rather than the spare room behind them.
    auto listed = [&](const Vec3_I& h) {
        return std::any_of(e.begin(), e.begin() + n, [&](const auto& x) { return x.Hkl == h; });
    };
    Generate_Hkl_Entries(Triclinic(), p1, true, 0.0f, 0.4f, n, e);
    EXPECT_TRUE(listed({1, 2, 3}));
    EXPECT_FALSE(listed({-1, -2, -3}));
    EXPECT_TRUE(listed({1, 0, 0}));
    EXPECT_FALSE(listed({-1, 0, 0}));
    // With only the identity, a set is a reflection and its Friedel mate, hence multiplicity 2
    // throughout.
    for (int i = 0; i < n; ++i) EXPECT_EQ(e[i].Mult, 2);

    // Without Friedel's law both members of each pair, each once, with multiplicity 1.
    Generate_Sorted_Hkl_Entries(Triclinic(), p1, false, 0.0f, 0.4f, "s", n, e);
    EXPECT_TRUE(listed({1, 2, 3}));
    EXPECT_TRUE(listed({-1, -2, -3}));
    EXPECT_TRUE(listed({-1, 0, 0}));
    std::set<Vec3_I> distinct;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(e[i].Mult, 1);
        distinct.insert(e[i].Hkl);
    }
    // Equal sizes mean that no index was entered twice.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(n));

    // A centric group keeps one entry per pair whatever the flag.
    int with = 0, without = 0;
    Generate_Sorted_Hkl_Entries(Triclinic(), Group("-P 1"), true, 0.0f, 0.4f, "s", with, e);
    Generate_Sorted_Hkl_Entries(Triclinic(), Group("-P 1"), false, 0.0f, 0.4f, "s", without, e);
    EXPECT_EQ(with, without);
    // Here n is still the count for P 1 without Friedel's law. Those entries are single
    // reflections, while each entry of the centric list stands for a pair, so the one count is
    // twice the other.
    EXPECT_EQ(2 * with, n);
}

TEST(ReflectionGeneration, MonoclinicAxisFromTheSetting)
{
    const cells::Cell_Type cell = hkltest::Cell_Of({6.13f, 7.27f, 8.41f, 90, 103.7f, 90});
    Space_Group_Type g = Group("-P 2yb");
    std::vector<Reflection_Entry_Type> b(2000), other(2000);
    int nb = 0, no = 0;
    g.Setting_Choice = "b1";
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.45f, nb, b);
    // For unique axis b the index h runs through negative values. This separates it from the
    // a-axis case below, where h starts at 0 and k goes negative.
    EXPECT_TRUE(std::any_of(b.begin(), b.begin() + nb, [](const auto& x) { return x.Hkl[0] < 0; }));
    // A text without a recognised axis letter, an empty one and a capital 'B' must all behave like
    // axis b, down to the order of the entries.
    for (std::string_view choice : {"x1", "", "B1"}) {
        g.Setting_Choice = choice;
        Generate_Hkl_Entries(cell, g, true, 0.0f, 0.45f, no, other);
        ASSERT_EQ(no, nb) << choice;
        for (int i = 0; i < nb; ++i) EXPECT_TRUE(Same_Entry(b[i], other[i]));
    }
    // Unique axis a: h from 0, k from -kmax.
    const cells::Cell_Type cell_a = hkltest::Cell_Of({6.13f, 7.27f, 8.41f, 103.7f, 90, 90});
    Space_Group_Type a = Group("-P 2xa");
    // A minus sign before the letter does not hide the axis.
    a.Setting_Choice = "-a1";
    Generate_Hkl_Entries(cell_a, a, true, 0.0f, 0.45f, no, other);
    EXPECT_TRUE(std::all_of(other.begin(), other.begin() + no, [](const auto& x) { return x.Hkl[0] >= 0; }));
    EXPECT_TRUE(std::any_of(other.begin(), other.begin() + no, [](const auto& x) { return x.Hkl[1] < 0; }));
}

TEST(ReflectionGeneration, CapacityKeepsTheFirstInLoopOrder)
{
    const Space_Group_Type g = Group("-P 2ybc");
    const cells::Cell_Type cell = hkltest::Cell_Of({6.13f, 7.27f, 8.41f, 90, 103.7f, 90});
    std::vector<Reflection_Entry_Type> all(2000);
    int n = 0;
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.3f, n, all);
    // Makes sure that the five-entry array below really is too short.
    ASSERT_GE(n, 40);

    std::vector<Reflection_Entry_Type> five(5);
    int m = 0;
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.3f, m, five);
    ASSERT_EQ(m, 5);
    // The cut follows loop order. The five entries kept are the first ones met, not the five with
    // the smallest s.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same_Entry(five[i], all[i]));

    // Sorted members cut before sorting: the first five in loop order, then ordered by s.
    Generate_Sorted_Hkl_Entries(cell, g, true, 0.0f, 0.3f, "s", m, five);
    ASSERT_EQ(m, 5);
    std::vector<float> s(5);
    for (int i = 0; i < 5; ++i) s[i] = all[i].Stl;
    std::vector<int> order(5);
    // SORT_R leaves s alone and returns positions counted from 1, hence the - 1 when order is used
    // as an index.
    mathgen::SORT_R(s, 5, order);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same_Entry(five[i], all[order[i] - 1]));

    // Entries past the count are cleared; an empty array takes nothing.
    std::vector<Reflection_Entry_Type> spare(n + 3, Reflection_Entry_Type{{9, 9, 9}, 9, 9.0f, 9});
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.3f, m, spare);
    EXPECT_EQ(m, n);
    for (int i = n; i < n + 3; ++i) EXPECT_TRUE(Same_Entry(spare[i], Reflection_Entry_Type{}));
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.3f, m, std::span<Reflection_Entry_Type>{});
    EXPECT_EQ(m, 0);
    // A list whose capacity the range exceeds holds what fitted, and says that it is full; with
    // room for every reflection it says nothing.
    for (const int room : {0, n - 1, n, n + 5}) {
        SCOPED_TRACE(room);
        Clear_Reflection_Error();
        Reflection_List_Type list;
        Generate_Sorted_Reflection_List(cell, g, true, 0.0f, 0.3f, "s", room, list);
        EXPECT_EQ(list.Nref, std::min(room, n));
        EXPECT_EQ(list.Ref.size(), static_cast<std::size_t>(std::min(room, n)));
        EXPECT_EQ(Reflection_Error, room < n);
        if (room < n) {
            EXPECT_EQ(Reflection_Error_Message.trimmed(), " The reflection list is full: more than" + std::to_string(room) +
                                                              " reflections lie in the range");
        }
    }
    Clear_Reflection_Error();
}

TEST(ReflectionGeneration, SortedOrderIsTheIndexSortOfTheLoopOrder)
{
    const Space_Group_Type g = Group("-F 4 2 3");
    const cells::Cell_Type cell = hkltest::Cell_Of({7.27f, 7.27f, 7.27f, 90, 90, 90});
    std::vector<Reflection_Entry_Type> loop(500), sorted(500);
    int n = 0, m = 0;
    // The final argument true asks for loop order, which the comparison with Generate_Hkl_Entries
    // below confirms.
    Generate_Sorted_Hkl_Entries(cell, g, true, 0.0f, 0.7f, "s", n, loop, true);
    Generate_Sorted_Hkl_Entries(cell, g, true, 0.0f, 0.7f, "s", m, sorted);
    ASSERT_EQ(n, m);
    std::vector<Reflection_Entry_Type> plain(500);
    int p = 0;
    Generate_Hkl_Entries(cell, g, true, 0.0f, 0.7f, p, plain);
    ASSERT_EQ(p, n);
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(Same_Entry(loop[i], plain[i]));
        s[static_cast<std::size_t>(i)] = loop[i].Stl;
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    mathgen::SORT_R(s, n, order);
    // Comparing through the same sort routine matters because of ties: in a cubic cell 3 3 3 and 5
    // 1 1 have the same length (27 = 25 + 1 + 1), and their relative order then depends on the
    // algorithm.
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Same_Entry(sorted[i], loop[order[i] - 1]));

    // Into the caller's records: only Hkl, Mult and Stl, and only records 1..count.
    std::vector<Reflection_Type> refs(n + 2);
    // A marker value in a field the generator has no business writing; it must survive in every
    // record that is filled.
    for (auto& r : refs) r.Fobs = 7.5f;
    Generate_Sorted_Reflections(cell, g, true, 0.0f, 0.7f, "s", m, refs);
    ASSERT_EQ(m, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(refs[i].Hkl, sorted[i].Hkl);
        EXPECT_EQ(refs[i].Mult, sorted[i].Mult);
        EXPECT_EQ(refs[i].Stl, sorted[i].Stl);
        EXPECT_EQ(refs[i].Fobs, 7.5f);
    }
    // The first record past the count keeps the zeros it was constructed with.
    EXPECT_EQ(refs[n].Hkl, (Vec3_I{0, 0, 0}));
    EXPECT_EQ(refs[n].Stl, 0.0f);
}

TEST(ReflectionGeneration, SingleCrystalLoopOrder)
{
    const Space_Group_Type p1 = Group("P 1");
    Reflection_List_Type list;
    int n = 0;
    Generate_Sxtal_Reflections(Triclinic(), p1, 0.0f, 0.3f, n, list);
    ASSERT_GT(n, 10);
    EXPECT_EQ(list.Nref, n);
    EXPECT_EQ(list.Ref.size(), static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i) {
        const Vec3_I& a = list.Ref[i - 1].Hkl;
        const Vec3_I& b = list.Ref[i].Hkl;
        // Strictly less, so the loop also proves that no reflection is listed twice.
        EXPECT_LT(a, b);  // h outermost, l fastest
        EXPECT_EQ(list.Ref[i].Mult, 1);
    }
    auto has = [&](const Vec3_I& h) {
        return std::any_of(list.Ref.begin(), list.Ref.end(), [&](const auto& r) { return r.Hkl == h; });
    };
    EXPECT_TRUE(has({1, 1, 1}));
    EXPECT_TRUE(has({-1, -1, -1}));

    // The order names the fastest index first: 1, 2, 3 lets h vary fastest and l slowest, the
    // reverse of the default. Swapping the components before comparing turns this back into a
    // lexicographic test.
    Generate_Sxtal_Reflections(Triclinic(), p1, 0.0f, 0.3f, n, list, Loop_Order{1, 2, 3});
    for (int i = 1; i < n; ++i) {
        const Vec3_I& a = list.Ref[i - 1].Hkl;
        const Vec3_I& b = list.Ref[i].Hkl;
        EXPECT_LT((Vec3_I{a[2], a[1], a[0]}), (Vec3_I{b[2], b[1], b[0]}));  // l outermost, h fastest
    }

    // Index limits, and a lower s limit.
    std::vector<Reflection_Entry_Type> e(500);
    // The limits are three minima followed by three maxima: h from 0 to 10, k from -1 to 1, l from
    // -10 to 10.
    Generate_Sxtal_Hkl_Entries(Triclinic(), Group("P 2y"), 0.1f, 0.3f, n, e, std::nullopt,
                               Index_Limits{0, -1, -10, 10, 1, 10});
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(e[i].Hkl[0], 0);
        EXPECT_LE(std::abs(e[i].Hkl[1]), 1);
        EXPECT_GE(e[i].Stl, 0.1f);
        EXPECT_LE(e[i].Stl, 0.3f);
    }
    const Space_Group_Type p2 = Group("P 2y");
    Generate_Sxtal_Hkl_Entries(Triclinic(), p2, 0.0f, 0.3f, n, e);
    // Mult gives the size of the reflection's set under the group without Friedel's law, even
    // though the other members have entries of their own. Summing it over this list would
    // therefore count sets with several members repeatedly.
    for (int i = 0; i < n; ++i) EXPECT_EQ(e[i].Mult, Get_Hkl_Multiplicity(e[i].Hkl, p2, false));
}

TEST(ReflectionGeneration, BadInputIsReported)
{
    const Space_Group_Type p1 = Group("P 1");
    std::vector<Reflection_Entry_Type> e(10);
    // Starting from -1 shows that the call itself sets the count to 0 when it refuses its input.
    int n = -1;
    Clear_Reflection_Error();
    // A loop order must name each index once; this one repeats 1 and leaves out 2.
    Generate_Sxtal_Hkl_Entries(Triclinic(), p1, 0.0f, 0.3f, n, e, Loop_Order{1, 1, 3});
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(Reflection_Error);

    struct Case {
        float v1, v2;
        std::string_view code;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In turn: a limit that is not a number, an infinite one, a spacing of 0 (s would be
    // infinite), a negative spacing, and a range too large to loop over. For the last, h alone
    // would reach about 2 * 6.13 * 1.0e5, some 1.2 million.
    for (const Case& c : {Case{nan, 0.3f, "s"}, Case{0.0f, inf, "s"}, Case{0.0f, 1.0f, "R"}, Case{-1.0f, 1.0f, "r"},
                          Case{0.0f, 1.0e5f, "s"}}) {
        Clear_Reflection_Error();
        n = -1;
        Generate_Sorted_Hkl_Entries(Triclinic(), p1, true, c.v1, c.v2, c.code, n, e);
        EXPECT_EQ(n, 0) << c.v1 << " " << c.v2;
        EXPECT_TRUE(Reflection_Error) << c.v1 << " " << c.v2;
    }
    Clear_Reflection_Error();
    Reflection_List_Type list;
    Generate_Sxtal_Reflections(Triclinic(), p1, 0.0f, 1.0e5f, n, list);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(Reflection_Error);
    Clear_Reflection_Error();

    // An empty range is no error.
    Generate_Hkl_Entries(Triclinic(), p1, true, 0.0f, 0.01f, n, e);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(Reflection_Error);
}

TEST(ReflectionGeneration, MagneticSetsAndKinds)
{
    const cells::Cell_Type cell = hkltest::Cell_Of({5.1f, 5.1f, 7.3f, 90, 90, 90});
    Magnetic_Space_Group_Type m;
    // P 4 with the moments as axial vectors (proper rotations: the same matrices).
    const math3d::Mat3_I four{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const math3d::Mat3_I two{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    const math3d::Mat3_I four3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    m.Mag_Type = 1;
    // The counts must fit the operator lists filled in below: four reduced operators, and a
    // multiplicity of four because the only centring vector is zero.
    m.Num_Reduced_Ops = m.Multiplicity = 4;
    m.Num_Centring = 1;
    m.Centring_Vectors = {{0, 0, 0}};
    for (const auto& r : {Identity, four, two, four3}) {
        m.Ops.push_back({r, {}});
        // The second member is the time-reversal sign; +1 leaves the moments unreversed.
        m.MOps.push_back({r, 1.0f});
    }
    // Starts with one stale entry. Unlike the span-based generators, this one sets the size of the
    // vector itself, so afterwards the size and the count must agree.
    std::vector<Reflection_Entry_Type> e{Reflection_Entry_Type{{9, 9, 9}, 9, 9, 9}};
    int n = 0;
    Generate_Mag_Hkl_Entries(cell, m, 0.4f, n, e);
    ASSERT_EQ(static_cast<int>(e.size()), n);
    // Works on whatever e holds at the time of the call, so its iterators must not be kept across
    // the next generator call.
    auto find = [&](const Vec3_I& h) {
        return std::find_if(e.begin(), e.end(), [&](const auto& x) { return x.Hkl == h; });
    };
    ASSERT_NE(find({1, 1, 0}), e.end());
    for (const Vec3_I& h : {Vec3_I{-1, -1, 0}, Vec3_I{1, -1, 0}, Vec3_I{-1, 1, 0}}) EXPECT_EQ(find(h), e.end());
    // The four-fold axis takes 1 1 0 through -1 1 0, -1 -1 0 and 1 -1 0. The Friedel mate is
    // already among these four, so the multiplicity is 4 and not 8.
    EXPECT_EQ(find({1, 1, 0})->Mult, 4);
    // Kind 2 marks a reflection with both nuclear and magnetic scattering. The cases further down
    // show the others: 0 is nuclear only, 1 magnetic only.
    EXPECT_EQ(find({1, 1, 0})->Scatter_Kind, 2);
    // The set of 1 0 2 is entered once, by a member with two positive indices.
    EXPECT_NE(find({1, 0, 2}) == e.end(), find({0, 1, 2}) == e.end());
    for (std::size_t i = 1; i < e.size(); ++i) EXPECT_LE(e[i - 1].Stl, e[i].Stl);
    long total = 0;
    for (const auto& x : e) {
        EXPECT_GE(x.Hkl[0], 0);
        total += x.Mult;
    }
    // Every reflection of the sphere belongs to exactly one set.
    Reflection_List_Type all;
    int points = 0;
    Generate_Sxtal_Reflections(cell, Group("P 1"), 0.0f, 0.4f, points, all);
    // P 1 without Friedel merging lists each point of the same sphere once. Equal totals show that
    // the sets neither overlap nor leave gaps; a set entered twice or dropped would break this.
    EXPECT_EQ(total, points);

    // A set whose most positive member is -1 0 2 (the group 1: Friedel pairs only) is entered as 1 0 -2.
    Magnetic_Space_Group_Type p1 = m;
    // Keeps only the first operator, which is the identity because of the order used to fill m.
    // The counts and both operator lists have to shrink together.
    p1.Num_Reduced_Ops = p1.Multiplicity = 1;
    p1.Ops.resize(1);
    p1.MOps.resize(1);
    Generate_Mag_Hkl_Entries(cell, p1, 0.4f, n, e);
    EXPECT_NE(find({1, 0, -2}), e.end());
    EXPECT_EQ(find({-1, 0, 2}), e.end());

    // F centring: every centring vector removes its reflections, not only the first.
    Magnetic_Space_Group_Type f = p1;
    f.Num_Centring = 4;
    // 0 1 1 shows why each vector counts: k + l = 2 satisfies the first nonzero vector, but h + l
    // = 1 is odd, so the second one removes it.
    f.Centring_Vectors = {{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}};
    Generate_Mag_Hkl_Entries(cell, f, 0.4f, n, e);
    ASSERT_GT(n, 0);
    for (const auto& x : e) {
        // Parity by the lowest bit also works for negative indices, where % 2 would give -1. All
        // even or all odd indices, a sum of 0 or 3, are what F centring leaves.
        const int odd = (x.Hkl[0] & 1) + (x.Hkl[1] & 1) + (x.Hkl[2] & 1);
        EXPECT_TRUE(odd == 0 || odd == 3) << x.Hkl[0] << " " << x.Hkl[1] << " " << x.Hkl[2];
    }

    // Grey group with a 2_1 along c: nuclear absences 0 0 odd vanish, the rest is nuclear only.
    Magnetic_Space_Group_Type grey = m;
    grey.Mag_Type = 2;
    grey.Num_Reduced_Ops = grey.Multiplicity = 2;
    // The two-fold rotation with a shift of c/2 is the screw axis. For 0 0 l its phase is l/2, so
    // the contributions cancel at l = 1 and add up at l = 2.
    grey.Ops = {{Identity, {}}, {two, {0, 0, 0.5f}}};
    grey.MOps = {{Identity, 1.0f}, {two, 1.0f}};
    Generate_Mag_Hkl_Entries(cell, grey, 0.4f, n, e);
    ASSERT_GT(n, 0);
    for (const auto& x : e) EXPECT_EQ(x.Scatter_Kind, 0);
    EXPECT_EQ(find({0, 0, 1}), e.end());
    EXPECT_NE(find({0, 0, 2}), e.end());

    // Magnetic-only and nuclear-only kinds: the anti-translation 0 0 1/2.
    Magnetic_Space_Group_Type anti = p1;
    anti.Mag_Type = 4;
    anti.Num_Reduced_Ops = 1;
    anti.Multiplicity = 2;
    anti.Ops = {{Identity, {}}, {Identity, {0, 0, 0.5f}}};
    // The second operator shifts by c/2 and flips the moment. At 0 0 1 the shift contributes a
    // factor -1: the nuclear sum is 1 - 1 = 0 and the magnetic one 1 + 1 = 2, so the kind is 1. At
    // 0 0 2 the factor is +1 and the roles swap, which gives kind 0.
    anti.MOps = {{Identity, 1.0f}, {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, -1.0f}};
    // The anti-translation is also listed as an anti-centring vector, which is why there is one
    // reduced operator but a multiplicity of 2.
    anti.Num_Anti_Centring = 1;
    anti.Anti_Centring_Vectors = {{0, 0, 0.5f}};
    Generate_Mag_Hkl_Entries(cell, anti, 0.4f, n, e);
    ASSERT_NE(find({0, 0, 1}), e.end());
    EXPECT_EQ(find({0, 0, 1})->Scatter_Kind, 1);
    ASSERT_NE(find({0, 0, 2}), e.end());
    EXPECT_EQ(find({0, 0, 2})->Scatter_Kind, 0);
}
