// Reflection lists from a cell, a space group (or magnetic group) and limits in s = sin(theta)/lambda
// or in d-spacing: powder lists of asymmetric-unit representatives with multiplicities, single-crystal
// lists of every allowed reflection of an index box, and magnetic lists marked nuclear, magnetic or both.
//
// The index box of an upper limit s_hi is hmax = nint(2 a s_hi + 1) (and kmax, lmax from b, c): every
// reflection with s <= s_hi lies in |h| <= hmax, |k| <= kmax, |l| <= lmax. Powder generators start each
// index at -max or 0 as the region of the group's asymmetric unit needs (reciprocal_asu.h); with
// Friedel's law not holding, the sorted members of an acentric group (P 1 among them) scan the whole
// box. Both limits belong to the range. An array passed with a fixed size is never resized: its size
// is the capacity, and a full array ends the generation quietly with count = capacity, keeping the
// first reflections in loop order. Invalid limits, an index box beyond 2^31 - 1 points or a loop
// order that is no permutation of 1, 2, 3 set the error pair and give count 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::reflections {

// Loop order o1, o2, o3: the index (1 h, 2 k, 3 l) of the innermost, middle and outermost loop.
using Loop_Order = std::array<int, 3>;
// hmin, kmin, lmin, hmax, kmax, lmax.
using Index_Limits = std::array<int, 6>;

// One entry per set of equivalents between value1 and value2 (s, either order), in loop order
// (h outermost): Hkl the representative in the asymmetric unit, reached through h itself only,
// Mult from Get_Hkl_Multiplicity. Every entry is cleared first.
void Generate_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                          float value1, float value2, int& count, std::span<Reflection_Entry_Type> entries);

// As Generate_Hkl_Entries, with the limits in d-spacings (angstrom) when code starts with "r" or "R",
// and sorted by ascending s through SORT_R unless no_sort is present and true. Without Friedel's law
// a reflection whose Friedel mate is the representative is listed with its own indices, unless the
// group makes it equivalent to that mate (then it is the same reflection and is skipped).
void Generate_Sorted_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                                 float value1, float value2, std::string_view code, int& count,
                                 std::span<Reflection_Entry_Type> entries, std::optional<bool> no_sort = std::nullopt);

// The same into records 1..count of the caller's array: only Hkl, Mult and Stl are written.
void Generate_Sorted_Reflections(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, bool friedel,
                                 float value1, float value2, std::string_view code, int& count,
                                 std::span<Reflection_Type> reflections, std::optional<bool> no_sort = std::nullopt);

// The same into a list released first and allocated with the count of records found (capacity
// maximum), each holding Hkl, Mult and Stl and zero elsewhere. When the range holds more than
// maximum reflections, the error pair says so (the list holds the first maximum of the loop).
void Generate_Sorted_Reflection_List(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                                     bool friedel, float value1, float value2, std::string_view code, int maximum,
                                     Reflection_List_Type& list, std::optional<bool> no_sort = std::nullopt);

// Every reflection of the box (or of the index limits) with smin <= s <= smax that is not
// systematically absent, in the loop order, with Mult without Friedel's law.
void Generate_Sxtal_Hkl_Entries(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float smin,
                                float smax, int& count, std::span<Reflection_Entry_Type> entries,
                                std::optional<Loop_Order> order = std::nullopt,
                                std::optional<Index_Limits> limits = std::nullopt);

// The same into a list released first; capacity (2 hmax + 1)(2 kmax + 1)(2 lmax + 1).
void Generate_Sxtal_Reflections(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float smin,
                                float smax, int& count, Reflection_List_Type& list,
                                std::optional<Loop_Order> order = std::nullopt,
                                std::optional<Index_Limits> limits = std::nullopt);

// Reflections of a magnetic group up to smax, lattice-absent ones (for every centring vector)
// left out, gathered in sets of equivalents along the s-sorted list. Each set is entered once by
// its member with the most positive indices (first in sorted order among equals; negated when
// its h is negative), with Get_Mag_Hkl_Multiplicity and Scatter_Kind 0 (nuclear only), 1
// (magnetic only) or 2 (both); sets absent both ways are dropped. entries is replaced.
void Generate_Mag_Hkl_Entries(const cells::Cell_Type& cell, const magnetic::Magnetic_Space_Group_Type& mg,
                              float smax, int& count, std::vector<Reflection_Entry_Type>& entries);

}  // namespace halvane::reflections
