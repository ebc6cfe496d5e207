// Test helper: numor files written block by block after the block tables (marker line, counts
// line, text lines, data lines of 5 reals in 16 columns, 10 integers in 8, or 8 in 10).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "halvane/patterns/numor_records.h"

namespace bremtok_test {

inline std::string Marker(char letter) { return std::string(80, letter) + "\n"; }

inline std::string Counts_Line(const std::vector<int>& fields)
{
    std::string s;
    char buf[16];
    for (int v : fields) {
        std::snprintf(buf, sizeof buf, "%8d", v);
        s += buf;
    }
    return s + "\n";
}

inline std::string Text_Lines(const std::vector<std::string>& text)
{
    std::string s;
    for (const auto& t : text) s += t + "\n";
    return s;
}

inline std::string R_Block(int numor, const std::vector<std::string>& text = {"R text"})
{
    return Marker('R') + Counts_Line({numor, static_cast<int>(text.size()), 0}) + Text_Lines(text);
}

// An A block of the characters, as 80-character lines.
inline std::string A_Block(const std::string& chars, const std::vector<std::string>& text = {})
{
    std::string s = Marker('A') + Counts_Line({static_cast<int>(chars.size()), static_cast<int>(text.size())}) +
                    Text_Lines(text);
    for (std::size_t i = 0; i < chars.size(); i += 80) s += chars.substr(i, 80) + "\n";
    return s;
}

inline std::string S_Block() { return Marker('S') + Counts_Line({1, 2, 3, 4, 1, 6}) + "S text\n"; }

inline std::string F_Block(const std::vector<double>& values, const std::vector<std::string>& text = {"F text"})
{
    std::string s = Marker('F') + Counts_Line({static_cast<int>(values.size()), static_cast<int>(text.size())}) +
                    Text_Lines(text);
    char buf[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%16.7E", values[i]);
        s += buf;
        if (i % 5 == 4 || i + 1 == values.size()) s += "\n";
    }
    return s;
}

inline std::string Int_Block(char letter, const std::vector<int>& values, const std::vector<std::string>& text = {})
{
    const int per_line = letter == 'J' ? 8 : 10;
    std::string s = Marker(letter) + Counts_Line({static_cast<int>(values.size()), static_cast<int>(text.size())}) +
                    Text_Lines(text);
    char buf[16];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buf, sizeof buf, letter == 'J' ? "%10d" : "%8d", values[i]);
        s += buf;
        if (static_cast<int>(i % per_line) == per_line - 1 || i + 1 == values.size()) s += "\n";
    }
    return s;
}

inline std::string I_Block(const std::vector<int>& v) { return Int_Block('I', v); }
inline std::string J_Block(const std::vector<int>& v) { return Int_Block('J', v); }

// The first A block's text: instrument (4), experiment (10), date (18).
inline std::string A1_Text(const std::string& instrument, const std::string& experiment = "exp-alpha",
                           const std::string& date = "12-Mar-08 10:11:12")
{
    return halvane::text::Pad(instrument, 4) + halvane::text::Pad(experiment, 10) + halvane::text::Pad(date, 18) +
           std::string(48, ' ');
}

// n values v(i) = start + step * i, i from 0.
inline std::vector<double> Ramp(int n, double start = 1.0, double step = 1.0)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = start + step * i;
    return v;
}

inline std::vector<int> Int_Ramp(int n, int start = 1, int step = 1)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = start + step * i;
    return v;
}

}  // namespace bremtok_test
