// Reader of the reference fixtures written by scripts/make_linalg_fixtures.py (tests only).
#pragma once

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/matrix_ref.h"

namespace linalg_test {

// Turns a text fixture into named reference arrays for tests. A line starting with the word case
// opens a new Case with its label; a later line gives an array's name, rows, columns and values
// and goes into the latest Case. Tests look arrays up by name and convert them to the element type
// the tested routine takes. Values are held column by column: with 3 rows, element (1, 2) is
// data[1 + 2 * 3] = data[7].
struct Array {
    int rows = 0;
    int cols = 0;
    std::vector<double> data;  // column-major
    double operator()(int i, int j) const { return data[i + static_cast<std::size_t>(j) * rows]; }
    double operator[](int i) const { return data[i]; }
    int size() const { return static_cast<int>(data.size()); }

    halvane::mathgen::Matrix<float> as_float() const
    {
        halvane::mathgen::Matrix<float> m(rows, cols);
        for (std::size_t k = 0; k < data.size(); ++k) m.data[k] = static_cast<float>(data[k]);
        return m;
    }
    halvane::mathgen::Matrix<double> as_double() const
    {
        halvane::mathgen::Matrix<double> m(rows, cols);
        m.data = data;
        return m;
    }
    std::vector<float> floats() const { return std::vector<float>(data.begin(), data.end()); }
    std::vector<int> ints() const
    {
        std::vector<int> v;
        // The cast drops any fraction towards zero, so 2.9 would become 2; use this for whole
        // numbers.
        for (double x : data) v.push_back(static_cast<int>(x));
        return v;
    }
};

struct Case {
    std::string label;
    std::map<std::string, Array> arrays;
    const Array& operator[](const std::string& name) const
    {
        auto it = arrays.find(name);
        // A missing array throws with the case's label instead of yielding an empty one, whose
        // elements would be read out of bounds.
        if (it == arrays.end()) throw std::runtime_error(label + ": no array " + name);
        return it->second;
    }
    bool has(const std::string& name) const { return arrays.count(name) != 0; }
};

// The cases of a fixture; the test fails unless there are `expected` of them.
inline std::vector<Case> Read_Fixture(const std::string& file, std::size_t expected)
{
    std::vector<Case> cases;
    for (const std::string& line : bremtok_test::Fixture_Lines(file)) {
        std::istringstream s(line);
        std::string name;
        s >> name;
        if (name == "case") {
            cases.emplace_back();
            s >> cases.back().label;
            continue;
        }
        if (cases.empty()) {
            // cases.back() below needs at least one case, so a stray array is reported and
            // skipped.
            ADD_FAILURE() << file << ": array before the first case: " << line;
            continue;
        }
        Array a;
        s >> a.rows >> a.cols;
        a.data.resize(static_cast<std::size_t>(a.rows) * a.cols);
        for (double& v : a.data) {
            std::string tok;
            s >> tok;
            v = std::stod(tok);
        }
        EXPECT_FALSE(s.fail()) << file << ": short array line " << name << " of " << cases.back().label;
        // A name repeated within a case replaces the earlier array.
        cases.back().arrays[name] = std::move(a);
    }
    return bremtok_test::Expect_Cases(cases, expected, file);
}

}  // namespace linalg_test
