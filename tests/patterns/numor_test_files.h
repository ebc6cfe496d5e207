// Test helper: numor files written block by block after the block tables (marker line, counts
// line, text lines, data lines of 5 reals in 16 columns, 10 integers in 8, or 8 in 10).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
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

// A single-crystal numor: header R, A1, A2 (title, scan type in columns 73-80), I1, F1, then
// per frame an F block (time, monitor, total, angles) and an I block of counts, each frame
// opened by an S block in a V24 frame numor. Values are worked so that each one is known:
// frame k has time 1000k (ms), monitor 500 + k, total 10k, angle j 1000(10k + j) (mdeg), and
// cell j counts 100k + j.
struct SXTAL_Numor_File {
    std::string instrument = "J7";
    int numor = 12345;
    int n_angles = 2;
    int n_pixels = 12;
    int n_frames = 3;
    std::string title = "A crystal at 2 K";
    std::string scan_type = "omega";
    int detector = 2;  // value 2 of I1: 2 an area detector

    std::vector<int> I1() const
    {
        std::vector<int> v = Int_Ramp(31, 100);
        v[1] = detector;
        v[3] = 3;  // principal angle
        v[4] = n_angles;
        v[6] = n_frames;
        v[8] = 1;  // calculated-angle type
        v[23] = n_pixels;
        return v;
    }
    // Value i of F1 is i / 4.
    static std::vector<double> F1() { return Ramp(50, 0.25, 0.25); }

    std::vector<double> Frame_Reals(int k) const
    {
        std::vector<double> v{1000.0 * k, 500.0 + k, 10.0 * k};
        for (int j = 1; j <= n_angles; ++j) v.push_back(1000.0 * (10 * k + j));
        return v;
    }
    std::vector<int> Frame_Counts(int k) const { return Int_Ramp(n_pixels, 100 * k + 1); }

    std::string Header_Blocks() const
    {
        std::string a2 = halvane::text::Pad(title, 72) + halvane::text::Pad(scan_type, 8);
        return R_Block(numor) + A_Block(A1_Text(instrument)) + A_Block(a2) + I_Block(I1()) + F_Block(F1());
    }
    std::string Frame(int k, bool frame_marker) const
    {
        return (frame_marker ? S_Block() : std::string()) + F_Block(Frame_Reals(k)) + I_Block(Frame_Counts(k));
    }
    std::string Text(bool frame_marker) const
    {
        std::string s = Header_Blocks();
        for (int k = 1; k <= n_frames; ++k) s += Frame(k, frame_marker);
        return s;
    }
};

// The sections of a fixture by name: the lines after "== <name>", each ended by a line feed.
inline std::map<std::string, std::string> Fixture_Sections(const std::string& fixture)
{
    std::map<std::string, std::string> m;
    std::string* current = nullptr;
    for (const std::string& line : Lines_Of(Read_File(Fixture_Path(fixture)))) {
        if (line.rfind("== ", 0) == 0) current = &m[line.substr(3)];
        else if (current) *current += line + "\n";
    }
    return m;
}

// What write(unit) puts on a unit.
template <typename Write>
std::string Listed(Write&& write)
{
    constexpr int unit = 31;
    Unit_Capture capture(unit);
    write(unit);
    return capture.text();
}

}  // namespace bremtok_test
