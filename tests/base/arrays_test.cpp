// Fortran-style arrays: lower bounds, column-major order, empty extents, allocation states, resize.
#include "halvane/base/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

using halvane::arrays::Array;
using halvane::arrays::Bounds;

TEST(Arrays, LowerBoundsAndColumnMajorOrder)
{
    Array<int, 3> a;
    ASSERT_TRUE(a.allocate(2, Bounds{0, 2}, Bounds{-1, 0}));
    EXPECT_EQ(a.size(), 2 * 3 * 2);
    EXPECT_EQ(a.lower(2), 0);
    EXPECT_EQ(a.upper(3), 0);
    EXPECT_EQ(a.extent(2), 3);
    // The first index varies fastest.
    EXPECT_EQ(a.offset_of(1, 0, -1), 0);
    EXPECT_EQ(a.offset_of(2, 0, -1), 1);
    EXPECT_EQ(a.offset_of(1, 1, -1), 2);
    EXPECT_EQ(a.offset_of(1, 0, 0), 6);
    EXPECT_EQ(a.offset_of(2, 2, 0), 11);
    a(2, 2, 0) = 7;
    EXPECT_EQ(a.data()[11], 7);
    EXPECT_EQ(a(1, 1, -1), 0);  // value-initialised
}

TEST(Arrays, ZeroBasedVector)
{
    Array<float, 1> v(Bounds{0, 5});
    EXPECT_EQ(v.size(), 6);
    v(0) = 1.5f;
    v(5) = 2.5f;
    EXPECT_EQ(v.data()[0], 1.5f);
    EXPECT_EQ(v.data()[5], 2.5f);
}

TEST(Arrays, NegativeExtentsAreEmptyButAllocated)
{
    struct Case { long n1, n2; long size; };
    for (const Case c : {Case{0, 5, 0}, Case{-3, 5, 0}, Case{4, -1, 0}, Case{4, 2, 8}}) {
        Array<double, 2> a;
        EXPECT_TRUE(a.allocate(c.n1, c.n2));
        EXPECT_TRUE(a.allocated());
        EXPECT_EQ(a.size(), c.size);
        EXPECT_EQ(a.empty(), c.size == 0);
        a.fill(1.0);  // nothing to fill in an empty array
    }
}

TEST(Arrays, AllocationStates)
{
    Array<int, 1> a;
    EXPECT_FALSE(a.allocated());
    ASSERT_TRUE(a.allocate(3));
    EXPECT_FALSE(a.allocate(4));  // still allocated: refused, unchanged
    EXPECT_EQ(a.size(), 3);
    a.deallocate();
    EXPECT_FALSE(a.allocated());
    EXPECT_EQ(a.size(), 0);
    a.deallocate();  // twice is harmless
    // A count that cannot be represented is refused without throwing.
    Array<int, 3> huge;
    EXPECT_FALSE(huge.allocate(1L << 40, 1L << 40, 1L << 40));
    EXPECT_FALSE(huge.allocated());
}

TEST(Arrays, FillAndTexts)
{
    Array<std::string, 2> t(2, 2);
    t.fill("ab");
    EXPECT_EQ(t(2, 2), "ab");
    Array<int, 2> n(3, 4);
    n.fill(-1);
    for (int v : n) EXPECT_EQ(v, -1);
}

// A large block is cleared by whole pages handed back to the kernel and by its ragged ends:
// every byte reads zero afterwards, written or not, and the block takes new values again.
TEST(Arrays, ClearingALargeTableZeroesEveryElement)
{
    for (const int n : {100000, 100003, 16 * 1024 - 1}) {
        Array<char, 1> bytes(n);
        Array<char, 1> shifted(Bounds{0, n});  // another start within its page
        for (Array<char, 1>* a : {&bytes, &shifted}) {
            for (char& c : *a) c = 'x';
            a->fill(0);
            EXPECT_EQ(std::count(a->begin(), a->end(), 0), a->size()) << n;
            (*a)(n) = 'y';
            EXPECT_EQ((*a)(n), 'y');
        }
        Array<double, 2> fresh(700, 40);  // untouched pages: nothing there to clear
        fresh.fill(0.0);
        fresh(700, 40) = 2.5;
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0.0), fresh.size() - 1);
    }
}

TEST(Arrays, ResizeKeepsTheCommonIndices)
{
    Array<int, 2> a(Bounds{0, 2}, 3);
    for (int i = 0; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) a(i, j) = 10 * i + j;
    ASSERT_TRUE(a.resize(Bounds{1, 4}, 2));
    EXPECT_EQ(a.lower(1), 1);
    EXPECT_EQ(a(1, 1), 11);
    EXPECT_EQ(a(2, 2), 22);
    EXPECT_EQ(a(3, 1), 0);
    EXPECT_EQ(a(4, 2), 0);
}

TEST(Arrays, CopyIsDeep)
{
    Array<int, 1> a(2);
    a(1) = 5;
    Array<int, 1> b = a;
    b(1) = 6;
    EXPECT_EQ(a(1), 5);
    Array<int, 1> empty;
    b = empty;
    EXPECT_FALSE(b.allocated());
}

#if defined(__linux__)
namespace {
// The pages of [p, p + n) the kernel has in memory; -1 when the range is not mapped at all.
long Resident_Pages(const void* p, std::size_t n)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(p) / page * page;
    const std::size_t len = reinterpret_cast<std::uintptr_t>(p) + n - at;
    std::vector<unsigned char> in((len + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(at), len, in.data()) != 0) return errno == ENOMEM ? -1 : -2;
    return static_cast<long>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
}
}  // namespace

// Tables made in a scope lie side by side in pages nobody has touched: they read zero, each keeps
// its own values, only the pages written come into memory, and the block goes back to the kernel
// with the last of its tables, whether freed before or after the scope closed.
TEST(Arrays, TablesOfAScopeShareUntouchedZeroPages)
{
    const void* first = nullptr;
    const void* big_data = nullptr;
    {
        std::vector<Array<float, 2>> small;
        auto big = std::make_unique<Array<double, 1>>(300000);
        {
            halvane::arrays::Zero_Page_Scope scope;
            for (int k = 0; k < 40; ++k) small.emplace_back(16, 80);  // 5 KB each, below the heap's mapping size
            big = std::make_unique<Array<double, 1>>(300000);
            Array<int, 1> gone(1000);  // freed at once: its block stays while the others live
        }
        Array<float, 2> after(16, 80);  // the heap's again
        first = small.front().data();
        big_data = big->data();
        // Before any read: a page only read is the kernel's zero page, which counts as in memory.
        EXPECT_EQ(Resident_Pages(small.front().data(), 40 * 16 * 80 * sizeof(float)), 0);
        EXPECT_EQ(Resident_Pages(big->data(), 300000 * sizeof(double)), 0);
        for (int k = 0; k < 40; ++k) small[static_cast<std::size_t>(k)](16, 80) = static_cast<float>(k + 1);
        (*big)(150000) = 2.5;
        after(1, 1) = -1.0f;
        EXPECT_LE(Resident_Pages(small.front().data(), 40 * 16 * 80 * sizeof(float)), 40);
        EXPECT_LE(Resident_Pages(big->data(), 300000 * sizeof(double)), 2);  // its first page may be a small one's
        for (int k = 0; k < 40; ++k) {
            const auto& a = small[static_cast<std::size_t>(k)];
            EXPECT_EQ(a(16, 80), static_cast<float>(k + 1));
            EXPECT_EQ(std::count(a.begin(), a.end(), 0.0f), a.size() - 1);
        }
        EXPECT_EQ(std::count(big->begin(), big->end(), 0.0), big->size() - 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), 0.0f), after.size() - 1);
        Array<float, 2> moved = std::move(small.back());
        small.pop_back();
        EXPECT_EQ(moved(16, 80), 40.0f);
        small.clear();
        EXPECT_EQ(Resident_Pages(moved.data(), sizeof(float)), 1);  // still one table in the block
    }
    EXPECT_EQ(Resident_Pages(first, 1), -1);
    EXPECT_EQ(Resident_Pages(big_data, 1), -1);
}

// Clearing a table of a few pages fresh from the kernel asks which pages are in memory rather
// than writing them: the pages wholly its own stay untouched (only its ends, shared, are read).
TEST(Arrays, ClearingAFewPagesLeavesUntouchedPagesUntouched)
{
    halvane::arrays::Zero_Page_Scope scope;
    Array<float, 1> a(4096);  // 16 KB, three whole pages at least
    a.fill(0.0f);
    EXPECT_LE(Resident_Pages(a.data(), 4096 * sizeof(float)), 2);
    a(2048) = 1.0f;
    a.fill(0.0f);
    EXPECT_EQ(std::count(a.begin(), a.end(), 0.0f), a.size());
}
#endif

#ifdef BREMTOK_BOUNDS_CHECK
TEST(ArraysDeathTest, IndexOutsideTheBoundsAborts)
{
    Array<int, 2> a(2, Bounds{0, 1});
    EXPECT_DEATH(a(3, 0), "outside");
    EXPECT_DEATH(a(1, 2), "outside");
}
#endif
