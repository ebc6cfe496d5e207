// Shubdex's menus on the console units: one group of the magnetic database chosen by its OG
// serial, OG or BNS symbol or number label, described (also in a setting of the user's own) on
// the console and in shubdex_results.txt; the families of a space group; the OG-BNS
// transformations of the type-4 groups.
#pragma once

#include <string_view>

namespace bremtok::shubdex {

inline constexpr std::string_view Results_File_Name = "shubdex_results.txt";

// The whole program: the database read, the menu cycles until a blank answer or 0 (or the end
// of input), the results file closed.
void Shubdex_Main();

}  // namespace bremtok::shubdex
