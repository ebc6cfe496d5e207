// The preferences file's writer and reader stand in for the core's until it lands (included by
// one source of each test program): what the dialog hands them is what its tests check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace bremtok::pendrake {

inline std::vector<std::string> Writes;
inline bool Write_Fails = false;

void Write_Preferences(bool& failed, std::string& text, std::string_view kind)
{
    Writes.emplace_back(kind);
    failed = Write_Fails;
    if (failed) halvane::text::Assign(text, "Unable to write setting file");
}

void Read_Preferences(std::string_view, bool& failed, std::string&) { failed = false; }

}  // namespace bremtok::pendrake
