// Names of point groups and Laue classes as the references give them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "halvane/base/fixed_text.h"

namespace symview_test {

// A point-group or Laue-class name without its orientation: the library names "-4m2" or
// "-31m" where the reference names the type "-42m" or "-3m".
inline std::string Unoriented(std::string_view name)
{
    std::string n(halvane::text::Trimmed(name));
    if (n.size() > 2 && n.substr(n.size() - 2) == " R") n.resize(n.size() - 2);
    static const std::pair<const char*, const char*> same[] = {
        {"-31m", "-3m"}, {"-3m1", "-3m"}, {"-4m2", "-42m"}, {"-6m2", "-62m"}, {"2mm", "mm2"}, {"m2m", "mm2"},
        {"312", "32"}, {"321", "32"}, {"31m", "3m"}, {"3m1", "3m"}};
    for (const auto& [oriented, type] : same)
        if (n == oriented) return type;
    return n;
}

}  // namespace symview_test
