// The records of a text file the launcher reads (a control file's head, a listing, the dimension
// file), through a free unit.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace bremtok::launcher {

// The file's first records, at most count; none when it cannot be opened.
std::vector<std::string> Read_Records(const std::string& file, std::size_t count = std::numeric_limits<std::size_t>::max());

}  // namespace bremtok::launcher
