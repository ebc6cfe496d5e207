// Test helper: the data lines of a reference fixture (comment and empty lines skipped), their
// words and fields, and the check that a fixture gave every case its test expects.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bremtok_test {

inline std::string Fixture_Path(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

// Fails the test unless a reader found exactly the cases its test is written for: an empty,
// absent, truncated or regenerated fixture must not leave a loop over its cases passing.
template <class Cases>
const Cases& Expect_Cases(const Cases& cases, std::size_t expected, const std::string& name)
{
    EXPECT_EQ(cases.size(), expected) << "fixture " << name
                                      << ": wrong number of cases (empty, truncated or made anew by its script?)";
    return cases;
}

// Lines of BREMTOK_FIXTURES/name that are not empty and do not begin with '#'. A missing file
// is a test failure, so a fixture that was never generated cannot pass silently.
inline std::vector<std::string> Fixture_Lines(const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(Fixture_Path(name));
    EXPECT_TRUE(in.good()) << "missing fixture " << name << " (made by a script in scripts/)";
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << "empty fixture " << name;
    return lines;
}

// The same, for a fixture of one case a line: exactly `expected` lines.
inline std::vector<std::string> Fixture_Lines(const std::string& name, std::size_t expected)
{
    std::vector<std::string> lines = Fixture_Lines(name);
    Expect_Cases(lines, expected, name);
    return lines;
}

// The whitespace-separated words of a line.
inline std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The words of every line of a fixture of one case a line.
inline std::vector<std::vector<std::string>> Fixture_Words(const std::string& name, std::size_t expected)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : Fixture_Lines(name, expected)) out.push_back(Words(line));
    return out;
}

// The numbers of every line of such a fixture; a word that is no number fails the test.
inline std::vector<std::vector<double>> Fixture_Numbers(const std::string& name, std::size_t expected)
{
    std::vector<std::vector<double>> rows;
    for (const std::string& line : Fixture_Lines(name, expected)) {
        std::istringstream words(line);
        std::vector<double> row;
        for (double v; words >> v;) row.push_back(v);
        EXPECT_TRUE(words.eof()) << name << ": " << line;
        rows.push_back(row);
    }
    return rows;
}

// The fields of a text between the separators ("a|b||c" gives four).
inline std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t p; (p = text.find(sep, start)) != std::string::npos; start = p + 1)
        out.push_back(text.substr(start, p - start));
    out.push_back(text.substr(start));
    return out;
}

// A number written as a decimal or as a fraction ("-1/3").
inline float Rational(const std::string& s)
{
    const auto slash = s.find('/');
    if (slash == std::string::npos) return std::stof(s);
    return static_cast<float>(std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1)));
}

}  // namespace bremtok_test
