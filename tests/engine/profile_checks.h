// Test helper of the peak-shape tests: central differences and reading fixture columns.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"

namespace bremtok_test {

// Derivative of a single-precision function by a double-precision central difference over the
// float arguments actually used (x + h and x - h as rounded to float).
template <class F>
double Central_Difference(F f, float x, float h)
{
    const float xp = x + h, xm = x - h;
    return (static_cast<double>(f(xp)) - static_cast<double>(f(xm))) /
           (static_cast<double>(xp) - static_cast<double>(xm));
}

// The numeric columns of each data line of a fixture (lines may start with a one-word tag,
// returned in tags).
inline std::vector<std::vector<double>> Fixture_Rows(const std::string& name,
                                                     std::vector<std::string>* tags = nullptr)
{
    std::vector<std::vector<double>> rows;
    for (const std::string& line : Fixture_Lines(name)) {
        std::istringstream s(line);
        std::string word;
        std::vector<double> row;
        bool first = true;
        while (s >> word) {
            if (first && tags) tags->push_back(word);
            if (!(first && tags)) row.push_back(std::stod(word));
            first = false;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bremtok_test
