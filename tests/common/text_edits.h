// Test helper: a text with each (from, to) edit applied once, failing the test when a `from` is
// not in it (an edit that finds nothing would let a test run on the unedited file).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bremtok_test {

inline std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace bremtok_test
