// What the buffer tests add to the file session: free-format pattern files of a few points.
#pragma once

#include "files_session.h"

namespace pendrake_test {

// A free-format file of n (at least 11) points from 10 by 1, the counts 100, 101, ...
inline std::string Free_Text(int n, const std::string& title = "made by the test")
{
    std::string s = "  10.0  1.0  " + std::to_string(9 + n) + ".0  " + title + "\n";
    for (int i = 0; i < n; ++i) s += "  " + std::to_string(100 + i);
    return s + "\n";
}

}  // namespace pendrake_test
