// Test helper: the data lines of a reference fixture (comment and empty lines skipped).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bremtok_test {

// Lines of BREMTOK_FIXTURES/name that are not empty and do not begin with '#'. A missing file
// is a test failure, so a fixture that was never generated cannot pass silently.
inline std::vector<std::string> Fixture_Lines(const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name);
    EXPECT_TRUE(in.good()) << "missing fixture " << name << " (made by a script in scripts/)";
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << "empty fixture " << name;
    return lines;
}

}  // namespace bremtok_test
