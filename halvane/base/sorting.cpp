// Index sorts, the counting sort of positions and the text sorts of the general-mathematics module.
#include "halvane/base/sorting.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// Ranges of at most this many elements minus one are finished by straight insertion.
constexpr int Insertion_Limit = 7;

// The exchanges of the partition loop below while a wide range is left, found a block at a time
// without a branch per element: the k-th place the left scan stops at (a key not below a) is
// exchanged with the k-th place the right scan stops at (not above a), the very pairs the loop
// exchanges as long as the scans have not met, since no exchanged place is scanned again before
// that. i and j come back just before the places the scans would stop at next, so that a
// second pass with smaller blocks, or the loop, goes on from them.
template <int Block, class Entry, class Key>
void Block_Partition(Entry* data, Key a, int& i, int& j)
{
    auto e = [data](int p) -> Entry& { return data[p - 1]; };
    unsigned char left[Block], right[Block];
    int nl = 0, nr = 0, sl = 0, sr = 0;
    int lo = i + 1, hi = j - 1;  // the first place of the left block, the last of the right one
    while (hi - lo + 1 >= 2 * Block) {
        if (nl == 0) {
            sl = 0;
            for (int k = 0; k < Block; ++k) {
                left[nl] = static_cast<unsigned char>(k);
                nl += !(e(lo + k).key < a);
            }
        }
        if (nr == 0) {
            sr = 0;
            for (int k = 0; k < Block; ++k) {
                right[nr] = static_cast<unsigned char>(k);
                nr += !(e(hi - k).key > a);
            }
        }
        const int m = std::min(nl, nr);
        for (int k = 0; k < m; ++k) std::swap(e(lo + left[sl + k]), e(hi - right[sr + k]));
        nl -= m;
        nr -= m;
        sl += m;
        sr += m;
        if (nl == 0) lo += Block;
        if (nr == 0) hi -= Block;
    }
    // Every place before the next stop left is passed by a scan.
    i = (nl > 0 ? lo + left[sl] : lo) - 1;
    j = (nr > 0 ? hi - right[sr] : hi) + 1;
}

// Whether the n keys from data rise or fall strictly: the quicksort's median of three takes
// falling keys apart one or two at a time. Most ranges show otherwise within a few keys.
template <class Entry>
bool Strictly_Monotone(const Entry* data, int n)
{
    int i = 1;
    if (data[0].key < data[1].key) {
        while (i < n && data[i - 1].key < data[i].key) ++i;
    } else {
        while (i < n && data[i - 1].key > data[i].key) ++i;
    }
    return i == n;
}

// The index sort proper, on 1-based positions l, ir. Each position carries its key beside its
// index, so that the comparisons read no key through an index: the moves are those of an index
// array, and so is the order it leaves among equal keys.
template <class Key>
void Index_Sort(const Key* key_data, int n, int* indx_data)
{
    struct Entry {
        Key key;
        int index;
    };
    // Filled at once, not cleared first.
    const auto entries = std::make_unique_for_overwrite<Entry[]>(static_cast<std::size_t>(n));
    Entry* const data = entries.get();
    for (int j = 0; j < n; ++j) data[j] = {key_data[j], j + 1};
    auto e = [data](int p) -> Entry& { return data[p - 1]; };
    auto key = [data](int p) { return data[p - 1].key; };

    int istack[NSTACK];
    int jstack = 0;
    int l = 1;
    int ir = n;
    for (;;) {
        if (ir - l < Insertion_Limit) {
            for (int j = l + 1; j <= ir; ++j) {
                const Entry t = e(j);
                int i = j - 1;
                for (; i >= l; --i) {
                    if (key(i) <= t.key) break;
                    e(i + 1) = e(i);
                }
                e(i + 1) = t;
            }
            if (jstack == 0) break;
            ir = istack[jstack - 1];
            l = istack[jstack - 2];
            jstack -= 2;
        } else if (Strictly_Monotone(data + (l - 1), ir - l + 1)) {
            // No two keys alike: the range's sorted order is the only one, whatever the steps.
            if (key(l) > key(ir)) std::reverse(data + (l - 1), data + ir);
            if (jstack == 0) break;
            ir = istack[jstack - 1];
            l = istack[jstack - 2];
            jstack -= 2;
        } else {
            const int k = (l + ir) / 2;
            std::swap(e(k), e(l + 1));
            if (key(ir) < key(l + 1)) std::swap(e(l + 1), e(ir));
            if (key(ir) < key(l)) std::swap(e(l), e(ir));
            if (key(l) < key(l + 1)) std::swap(e(l), e(l + 1));
            const Entry p = e(l);
            const Key a = p.key;
            int i = l + 1;
            int j = ir;
            Block_Partition<128>(data, a, i, j);
            Block_Partition<16>(data, a, i, j);
            for (;;) {
                do ++i; while (key(i) < a);
                do --j; while (key(j) > a);
                if (j < i) break;
                std::swap(e(i), e(j));
            }
            e(l) = e(j);
            e(j) = p;
            if (jstack + 2 > NSTACK) {
                Set_Math_Error(" NSTACK too small in SORT");
                break;
            }
            jstack += 2;
            if (ir - i + 1 >= j - l) {
                istack[jstack - 1] = ir;
                istack[jstack - 2] = i;
                ir = j - 1;
            } else {
                istack[jstack - 1] = j - 1;
                istack[jstack - 2] = l;
                l = i;
            }
        }
    }
    for (int j = 1; j <= n; ++j) indx_data[j - 1] = e(j).index;
}

template <class Key>
void Checked_Index_Sort(std::span<const Key> arr, int n, std::span<int> indx, const char* name)
{
    Clear_Math_Error();
    if (n <= 0) return;
    if (arr.size() < static_cast<std::size_t>(n) || indx.size() < static_cast<std::size_t>(n)) {
        Set_Math_Error(std::string(" ") + name + ": array shorter than the number of elements to sort");
        return;
    }
    Index_Sort(arr.data(), n, indx.data());
}

}  // namespace

void SORT_I(std::span<const int> arr, int n, std::span<int> indx)
{
    Checked_Index_Sort(arr, n, indx, "SORT_I");
}

void SORT_R(std::span<const float> arr, int n, std::span<int> indx)
{
    Checked_Index_Sort(arr, n, indx, "SORT_R");
}

void Sort_Index_By_Integer_Key(std::span<const int> key, int n, std::span<const int> input,
                               std::span<int> output)
{
    if (n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    if (key.empty() || input.size() < count || output.size() < count) {
        Set_Math_Error(" Sort_Index_By_Integer_Key: array shorter than the number of positions");
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (input[i] < 1 || static_cast<std::size_t>(input[i]) > key.size()) {
            Set_Math_Error(" Sort_Index_By_Integer_Key: input position outside the key array");
            return;
        }
    }
    const auto [lo, hi] = std::minmax_element(key.begin(), key.end());
    const std::int64_t kmin = *lo;
    const std::int64_t range = static_cast<std::int64_t>(*hi) - kmin + 1;

    // A key range far wider than the data would need a huge table; a stable sort by key gives
    // the very same order.
    const std::int64_t table_limit = std::max<std::int64_t>(1 << 20, 4 * static_cast<std::int64_t>(key.size() + count));
    if (range > table_limit) {
        std::vector<int> pos(input.begin(), input.begin() + n);
        std::stable_sort(pos.begin(), pos.end(),
                         [&key](int a, int b) { return key[a - 1] < key[b - 1]; });
        std::copy(pos.begin(), pos.end(), output.begin());
        return;
    }
    std::vector<int> c(static_cast<std::size_t>(range), 0);
    for (std::size_t i = 0; i < count; ++i) ++c[key[input[i] - 1] - kmin];
    int t = 0;
    for (int& ck : c) {
        const int old = ck;
        ck = t;
        t += old;
    }
    for (std::size_t i = 0; i < count; ++i) {
        int& slot = c[key[input[i] - 1] - kmin];
        output[slot] = input[i];
        ++slot;
    }
}

void Partition_Strings(std::span<std::string> s, int& q)
{
    const int n = static_cast<int>(s.size());
    if (n == 0) {
        q = 1;
        return;
    }
    const std::string x = s[0];
    int i = 0;
    int j = n + 1;
    for (;;) {
        do --j; while (text::Compare(s[j - 1], x) > 0);
        do ++i; while (text::Compare(s[i - 1], x) < 0);
        if (i < j) {
            std::swap(s[i - 1], s[j - 1]);
        } else {
            q = (i == j) ? i + 1 : i;
            return;
        }
    }
}

void Sort_Strings(std::span<std::string> a)
{
    // The smaller part is sorted by recursion and the larger one by the loop, which keeps the
    // depth logarithmic (presorted input would otherwise recurse once per element).
    while (a.size() > 1) {
        int split = 0;
        Partition_Strings(a, split);
        std::span<std::string> left = a.first(static_cast<std::size_t>(split - 1));
        std::span<std::string> right = a.subspan(static_cast<std::size_t>(split - 1));
        if (left.size() < right.size()) {
            Sort_Strings(left);
            a = right;
        } else {
            Sort_Strings(right);
            a = left;
        }
    }
}

}  // namespace halvane::mathgen
