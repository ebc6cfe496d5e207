// Index sorts of integer and real lists, the counting sort of positions and the sorts of text arrays.
#pragma once

#include <span>
#include <string>

namespace halvane::mathgen {

// Entries of the pending-range stack of the index sorts (two per range).
inline constexpr int NSTACK = 50;

// Index sorts: indx(1..n) receives the 1-based permutation that orders arr(1..n) ascending; arr is
// not moved. Quicksort with median of three and straight insertion below 8 elements; not stable,
// the order of equal keys being the one these steps leave. Clears Math_Error on entry; sets it on
// stack overflow (" NSTACK too small in SORT") or when arr or indx is shorter than n (indx then
// untouched). n <= 0 leaves indx untouched.
void SORT_I(std::span<const int> arr, int n, std::span<int> indx);
void SORT_R(std::span<const float> arr, int n, std::span<int> indx);

// Stable counting sort: output(1..n) = the positions input(1..n) ordered by ascending key(position).
// Sets Math_Error (output untouched) for short arrays or a position outside key.
void Sort_Index_By_Integer_Key(std::span<const int> key, int n, std::span<const int> input,
                               std::span<int> output);

// Partition step of the text quicksort around the first text; q (1-based) is where the right part
// begins: every text of s(1..q-1) is <= every text of s(q..N). An empty array gives q = 1.
void Partition_Strings(std::span<std::string> s, int& q);

// In-place quicksort of the texts, compared blank-padded by unsigned character codes; not stable.
void Sort_Strings(std::span<std::string> a);

}  // namespace halvane::mathgen
