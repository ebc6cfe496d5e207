// Index sorts, counting sort and text sorts: orders against numpy's stable sort and against an
// independent transcription of the quicksort's documented tie order.
#include "halvane/base/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "halvane/base/math_state.h"
#include "linalg_fixture.h"

using namespace halvane::mathgen;

namespace {

// Indices count from 1: the sorted copy must read 1 to n, so a repeated, missing or out-of-range
// index fails. An empty list passes.
bool Is_Permutation(const std::vector<int>& p)
{
    std::vector<int> s = p;
    std::sort(s.begin(), s.end());
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != static_cast<int>(i) + 1) return false;
    return true;
}

// The index sort's documented steps, transcribed plainly (a scan at a time, no shortcuts):
// the order every input must come out in, ties included.
template <class Key>
std::vector<int> Plain_Index_Sort(const std::vector<Key>& arr)
{
    const int n = static_cast<int>(arr.size());
    std::vector<int> indx(static_cast<std::size_t>(n));
    std::iota(indx.begin(), indx.end(), 1);
    // Positions and indices both count from 1, so each lookup subtracts 1. ix(p) is the index at
    // position p and can be assigned; key(p) is the key that index refers to.
    auto ix = [&](int p) -> int& { return indx[static_cast<std::size_t>(p - 1)]; };
    auto key = [&](int p) { return arr[static_cast<std::size_t>(ix(p) - 1)]; };
    // Ranges still to be sorted, two entries each: the lower bound is pushed first, so the upper
    // bound is popped first.
    std::vector<int> stack;
    int l = 1, ir = n;
    for (;;) {
        // Ranges of up to seven elements are finished by insertion; eight is the smallest range
        // that gets partitioned.
        if (ir - l < 7) {
            for (int j = l + 1; j <= ir; ++j) {
                const int t = ix(j);
                int i = j - 1;
                // The strict comparison stops at an equal key, so ties keep the order they have on
                // entering this range.
                for (; i >= l && arr[static_cast<std::size_t>(ix(i) - 1)] > arr[static_cast<std::size_t>(t - 1)]; --i) ix(i + 1) = ix(i);
                ix(i + 1) = t;
            }
            if (stack.empty()) break;
            ir = stack.back();
            stack.pop_back();
            l = stack.back();
            stack.pop_back();
            continue;
        }
        // The middle element goes to l + 1, then three swaps leave key(l + 1) <= key(l) <=
        // key(ir). The median at l becomes the pivot, and the two outer keys stop the scans below,
        // which have no bounds check of their own.
        std::swap(ix((l + ir) / 2), ix(l + 1));
        if (key(ir) < key(l + 1)) std::swap(ix(l + 1), ix(ir));
        if (key(ir) < key(l)) std::swap(ix(l), ix(ir));
        if (key(l) < key(l + 1)) std::swap(ix(l), ix(l + 1));
        const int p = ix(l);
        const Key a = arr[static_cast<std::size_t>(p - 1)];
        int i = l + 1, j = ir;
        for (;;) {
            // Both scans also stop on keys equal to the pivot, and those are then swapped. That is
            // how ties lose their original order, so changing < to <= here would change the
            // expected result.
            do ++i; while (key(i) < a);
            do --j; while (key(j) > a);
            if (j < i) break;
            std::swap(ix(i), ix(j));
        }
        // After the scans cross, position j holds a key no larger than the pivot, so exchanging
        // the two puts the pivot in its final place between both parts.
        ix(l) = ix(j);
        ix(j) = p;
        // The larger part waits on the stack and the smaller is sorted next, which keeps the stack
        // short: each nested range is at most half the one before.
        if (ir - i + 1 >= j - l) {
            stack.push_back(i);
            stack.push_back(ir);
            ir = j - 1;
        } else {
            stack.push_back(l);
            stack.push_back(j - 1);
            l = i;
        }
    }
    return indx;
}

}  // namespace

// Falling and rising runs (taken whole when no two keys are alike), ties, plateaus and random
// keys: every order as the plain steps leave it.
TEST(IndexSort, EveryOrderAsThePlainStepsLeaveIt)
{
    // A fixed seed gives the same lists in each run, so a failure can be repeated.
    std::mt19937 gen(20270101);
    for (int round = 0; round < 600; ++round) {
        // Sizes run from 0 to 1999, so empty lists and lists short enough for insertion alone can
        // occur too.
        const int n = static_cast<int>(gen() % 2000);
        const int kind = round % 6;
        const int alphabet = 1 + static_cast<int>(gen() % 50);
        std::vector<float> r(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float noise = static_cast<float>(gen() % static_cast<unsigned>(alphabet));
            switch (kind) {
            case 0: r[i] = noise; break;                                       // random, many ties
            case 1: r[i] = static_cast<float>(n - i); break;                   // strictly falling
            case 2: r[i] = static_cast<float>(i); break;                       // strictly rising
            // Integer division makes the ties: with n = 6 and divisor 3 the keys are 2, 1, 1, 1,
            // 0, 0. A divisor of 1 leaves the list strictly falling.
            case 3: r[i] = static_cast<float>((n - i) / (1 + alphabet % 4)); break;  // falling with ties
            // A sawtooth that rises in the first half and falls in the second: n = 9 gives 0, 1,
            // 2, 3, 0, -1, -2, -3, 0.
            case 4: r[i] = static_cast<float>(i % (n / 3 + 1)) * (i < n / 2 ? 1.0f : -1.0f); break;  // runs
            default: r[i] = static_cast<float>(gen() % 4 == 0 ? noise : static_cast<float>(-i)); break;  // falling, disturbed
            }
        }
        SCOPED_TRACE(std::to_string(n) + " keys of kind " + std::to_string(kind));
        std::vector<int> ix(static_cast<std::size_t>(n));
        SORT_R(r, n, ix);
        EXPECT_FALSE(Math_Error);
        ASSERT_EQ(ix, Plain_Index_Sort(r));
        // The keys are whole numbers small enough for a float to hold exactly, so the integer list
        // has the same order and the same ties.
        std::vector<int> ri(r.begin(), r.end());
        SORT_I(ri, n, ix);
        ASSERT_EQ(ix, Plain_Index_Sort(ri));
    }
    // 200 000 falling reals in the time of a rising list.
    const int n = 200000;
    std::vector<float> r(n);
    for (int i = 0; i < n; ++i) r[i] = static_cast<float>(n - i) * 0.5f;
    std::vector<int> ix(n);
    SORT_R(r, n, ix);
    // The keys all differ, so only one order is right: the smallest key stands last, and ix[0] is
    // 200000.
    for (int i = 0; i < n; ++i) ASSERT_EQ(ix[i], n - i);
}

TEST(IndexSort, FixtureOrders)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_sort.txt", 7)) {
        SCOPED_TRACE(c.label);
        // Two reference orders: quick has the tie order the index sort must reproduce, stable
        // keeps equal keys in input order.
        const std::vector<int> quick = c["quicksort"].ints();
        const std::vector<int> stable = c["stable"].ints();
        const int n = c["keys"].size();
        std::vector<int> indx(n, -1);
        if (c.label.rfind("ints", 0) == 0) {
            const std::vector<int> keys = c["keys"].ints();
            SORT_I(keys, n, indx);
        } else {
            const std::vector<float> keys = c["keys"].floats();
            SORT_R(keys, n, indx);
        }
        EXPECT_FALSE(Math_Error);
        // Stops the test here on a bad index, because the entries of indx are used as subscripts
        // into the keys further down.
        ASSERT_TRUE(Is_Permutation(indx));
        // The quicksort's own order of equal keys, step for step.
        EXPECT_EQ(indx, quick);
        // Same key sequence as the stable order.
        for (int i = 0; i < n; ++i) EXPECT_EQ(c["keys"][indx[i] - 1], c["keys"][stable[i] - 1]);
        // Short lists are finished by insertion alone, which keeps equal keys in order.
        if (n <= 7) {
            EXPECT_EQ(indx, stable);
        }
    }
}

TEST(IndexSort, SmallCasesAndErrorState)
{
    std::vector<float> a = {3, 1, 2};
    std::vector<int> ix(3);
    // An error left from before must not survive a successful sort; the same holds below for n =
    // 0, which clears the flag but writes nothing to the index list.
    Set_Math_Error("earlier failure");
    SORT_R(a, 3, ix);
    // The result lists positions, not ranks: the smallest key, 1, is at position 2, so 2 comes
    // first. The keys themselves stay where they are.
    EXPECT_EQ(ix, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(a, (std::vector<float>{3, 1, 2}));
    EXPECT_FALSE(Math_Error);

    std::vector<int> untouched = {7, 7};
    Set_Math_Error("earlier failure");
    SORT_R(a, 0, untouched);
    EXPECT_FALSE(Math_Error);
    EXPECT_EQ(untouched, (std::vector<int>{7, 7}));

    std::vector<int> one(1);
    SORT_R(a, 1, one);
    EXPECT_EQ(one, (std::vector<int>{1}));
}

TEST(IndexSort, DescendingIntegersReverse)
{
    const int n = 10000;
    std::vector<int> arr(n);
    for (int i = 0; i < n; ++i) arr[i] = n - i;
    std::vector<int> ix(n);
    SORT_I(arr, n, ix);
    for (int i = 0; i < n; ++i) ASSERT_EQ(ix[i], n - i);
}

TEST(IndexSort, ShortArraysAreReported)
{
    std::vector<int> arr = {3, 2, 1};
    std::vector<int> ix(2, 0);
    // Three keys do not fit an index list of two. The call reports this before writing, so the
    // zeros remain.
    SORT_I(arr, 3, ix);
    EXPECT_TRUE(Math_Error);
    EXPECT_EQ(ix, (std::vector<int>{0, 0}));
    std::vector<int> ix3(3, 0);
    // Here n exceeds both the key list and the index list.
    SORT_I(arr, 4, ix3);
    EXPECT_TRUE(Math_Error);
}

TEST(IndexSort, NotANumberKeysStayInBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> a;
    // Every seventh key is a NaN. Comparisons with it are false, so no order is defined and the
    // keys cannot be relied on to stop a scan; what must still hold is that each index appears
    // exactly once.
    for (int i = 0; i < 300; ++i) a.push_back(i % 7 == 0 ? nan : static_cast<float>((i * 37) % 11));
    std::vector<int> ix(a.size());
    SORT_R(a, static_cast<int>(a.size()), ix);
    EXPECT_TRUE(Is_Permutation(ix));
}

TEST(CountingSort, StableByKey)
{
    const std::vector<int> key = {30, 10, 20, 10};
    std::vector<int> out(4);
    // Keys are looked up by the positions in the third argument. Positions 2 and 4 both have key
    // 10 and keep their order in that argument.
    Sort_Index_By_Integer_Key(key, 4, std::vector<int>{1, 2, 3, 4}, out);
    EXPECT_EQ(out, (std::vector<int>{2, 4, 3, 1}));
    std::vector<int> out2(2);
    // The count is the length of the position list, not of the keys: only keys 30 and 20 take
    // part, and position 3 comes first.
    Sort_Index_By_Integer_Key(key, 2, std::vector<int>{1, 3}, out2);
    EXPECT_EQ(out2, (std::vector<int>{3, 1}));
    // Negative keys need an offset before they can count as table slots: -9 comes first, then the
    // two -5 in input order, then 3.
    const std::vector<int> neg = {-5, 3, -5, -9};
    Sort_Index_By_Integer_Key(neg, 4, std::vector<int>{1, 2, 3, 4}, out);
    EXPECT_EQ(out, (std::vector<int>{4, 1, 3, 2}));
}

TEST(CountingSort, FixtureStableOrderAndWideKeys)
{
    for (const auto& c : linalg_test::Read_Fixture("linalg_sort.txt", 7)) {
        if (c.label.rfind("ints", 0) != 0) continue;
        SCOPED_TRACE(c.label);
        const std::vector<int> keys = c["keys"].ints();
        const int n = static_cast<int>(keys.size());
        std::vector<int> input(n);
        std::iota(input.begin(), input.end(), 1);
        std::vector<int> out(n);
        Sort_Index_By_Integer_Key(keys, n, input, out);
        EXPECT_EQ(out, c["stable"].ints());
    }
    // A key range far wider than the list gives the same stable order without a huge table.
    const std::vector<int> wide = {std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::min(), 0};
    std::vector<int> out(4);
    // The distance between these keys does not fit an int, so it must not be computed as one. The
    // two zeros still come out as 2, 4.
    Sort_Index_By_Integer_Key(wide, 4, std::vector<int>{1, 2, 3, 4}, out);
    EXPECT_EQ(out, (std::vector<int>{3, 2, 4, 1}));
}

TEST(CountingSort, BadPositionsAreReported)
{
    // Clears the flag first, so that the error seen below can only come from this call. Position 3
    // lies outside the two keys, and out must stay untouched.
    Clear_Math_Error();
    std::vector<int> out(2, 0);
    Sort_Index_By_Integer_Key(std::vector<int>{1, 2}, 2, std::vector<int>{1, 3}, out);
    EXPECT_TRUE(Math_Error);
    EXPECT_EQ(out, (std::vector<int>{0, 0}));
}

TEST(TextSort, PartitionAndSort)
{
    std::vector<std::string> s = {"b", "a", "c"};
    int q = 0;
    Partition_Strings(s, q);
    EXPECT_EQ(s, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(q, 2);
    std::vector<std::string> one = {"x"};
    // For a single text q comes back as 2, more than the list's length, so it cannot be used as a
    // position unchecked.
    Partition_Strings(one, q);
    EXPECT_EQ(q, 2);
    std::vector<std::string> two = {"same", "same"};
    Partition_Strings(two, q);
    EXPECT_EQ(q, 2);

    std::vector<std::string> t = {"c ", "b ", "b ", "a "};
    Sort_Strings(t);
    EXPECT_EQ(t, (std::vector<std::string>{"a ", "b ", "b ", "c "}));
    std::vector<std::string> empty;
    Sort_Strings(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(TextSort, BlankPaddedOrderAndLongPresortedLists)
{
    // "ab" < "ab!" because the shorter is padded with a blank (32) and '!' is 33.
    std::vector<std::string> s = {"ab!", "ab", "a", "B"};
    // Order follows character codes, not the alphabet: 'B' is 66 and 'a' is 97, so the capital
    // comes first.
    Sort_Strings(s);
    EXPECT_EQ(s, (std::vector<std::string>{"B", "a", "ab", "ab!"}));
    // Presorted input is the worst case of a first-element pivot: it must not exhaust the stack.
    std::vector<std::string> many;
    // The numbers all have seven digits, so their order as text is their order as numbers and the
    // list starts out sorted.
    for (int i = 0; i < 4000; ++i) many.push_back(std::to_string(1000000 + i));
    Sort_Strings(many);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
}
