// Test helper for the scattering tables: the reader of the fixture files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

namespace scattest {

// The whitespace-separated fields of every line of a fixture file, comment lines skipped.
inline std::vector<std::vector<std::string>> Read_Fixture(const std::string& name)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : bremtok_test::Fixture_Lines(name)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        out.push_back(f);
    }
    return out;
}

inline double Num(const std::string& s) { return std::stod(s); }

}  // namespace scattest
