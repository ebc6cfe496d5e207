// Index sorts, the counting sort of positions and the text sorts of the general-mathematics module.
#include "halvane/base/sorting.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// Ranges of at most this many elements minus one are finished by straight insertion.
constexpr int Insertion_Limit = 7;

// The index sort proper, on 1-based positions l, ir; key(p) is the key of 1-based index p.
template <class Key>
void Index_Sort(const Key* key_data, int n, int* indx_data)
{
    auto key = [key_data](int p) { return key_data[p - 1]; };
    auto ix = [indx_data](int p) -> int& { return indx_data[p - 1]; };

    int istack[NSTACK];
    int jstack = 0;
    for (int j = 1; j <= n; ++j) ix(j) = j;
    int l = 1;
    int ir = n;
    for (;;) {
        if (ir - l < Insertion_Limit) {
            for (int j = l + 1; j <= ir; ++j) {
                const int indxt = ix(j);
                const Key a = key(indxt);
                int i = j - 1;
                for (; i >= l; --i) {
                    if (key(ix(i)) <= a) break;
                    ix(i + 1) = ix(i);
                }
                ix(i + 1) = indxt;
            }
            if (jstack == 0) return;
            ir = istack[jstack - 1];
            l = istack[jstack - 2];
            jstack -= 2;
        } else {
            const int k = (l + ir) / 2;
            std::swap(ix(k), ix(l + 1));
            if (key(ix(ir)) < key(ix(l + 1))) std::swap(ix(l + 1), ix(ir));
            if (key(ix(ir)) < key(ix(l))) std::swap(ix(l), ix(ir));
            if (key(ix(l)) < key(ix(l + 1))) std::swap(ix(l), ix(l + 1));
            const int p = ix(l);
            const Key a = key(p);
            int i = l + 1;
            int j = ir;
            for (;;) {
                do ++i; while (key(ix(i)) < a);
                do --j; while (key(ix(j)) > a);
                if (j < i) break;
                std::swap(ix(i), ix(j));
            }
            ix(l) = ix(j);
            ix(j) = p;
            if (jstack + 2 > NSTACK) {
                Set_Math_Error(" NSTACK too small in SORT");
                return;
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
