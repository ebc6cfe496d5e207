#include "halvane/patterns/numor_calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

namespace {

// Resets the record and sets the table values of the instrument.
void Prepare(Calibration_Record_Type& cal, std::string_view name, int detectors, int points, bool active)
{
    cal = Calibration_Record_Type{};
    cal.instrument = name;
    cal.n_detectors = detectors;
    cal.n_points = points;
    cal.positions.assign(static_cast<std::size_t>(detectors), 0.0f);
    cal.efficiency.allocate(points, detectors);
    cal.efficiency.fill(1.0f);
    cal.active.allocate(points, detectors);
    cal.active.fill(active);
}

void Release(Calibration_Record_Type& cal)
{
    cal.positions.clear();
    cal.efficiency.deallocate();
    cal.active.deallocate();
}

// Negative efficiencies switch their points off; the file was read whole.
void Finish(Calibration_Record_Type& cal)
{
    for (int d = 1; d <= cal.n_detectors; ++d)
        for (int p = 1; p <= cal.n_points; ++p)
            if (cal.efficiency(p, d) < 0.0f) cal.active(p, d) = false;
    Calibration_Loaded = true;
}

// The numbers of a line, at most N of them counted (one more marks a line too long).
template <std::size_t N>
struct Numbers {
    std::array<float, N + 1> values{};
    std::array<int, N + 1> ints{};
    int count = 0;
    // A value that is no finite number makes the line hold none of the counts asked for.
    explicit Numbers(std::string_view line)
    {
        strings::GETNUM(line, values, ints, count);
        for (int k = 0; k < std::min<int>(count, static_cast<int>(N)); ++k)
            if (!std::isfinite(values[static_cast<std::size_t>(k)])) count = -1;
    }
};

// Where a refusal stands: line i (0-based) with its first word that is no finite number, or its
// text, as written.
std::string At_Line(const std::vector<std::string>& lines, std::size_t i)
{
    if (i >= lines.size()) return " (the file ends at line " + std::to_string(lines.size()) + ")";
    const std::string line(text::Trimmed(text::Adjust_Left(lines[i])));
    if (const auto bad = First_Bad_Number(line))
        return " (line " + std::to_string(i + 1) + ": \"" + std::string(*bad) + "\" is not a finite number)";
    return " (line " + std::to_string(i + 1) + ": \"" + line + "\")";
}

bool Load_Lines(std::string_view file_name, std::string_view instrument, std::vector<std::string>& lines)
{
    Clear_Numor_Error();
    Calibration_Loaded = false;
    int n = 0;
    strings::Count_File_Lines(text::Trimmed(file_name), n);
    if (n < 1) {
        Set_Numor_Error(" Problems reading Calibration File for " + std::string(instrument) + " Instrument");
        return false;
    }
    lines.assign(static_cast<std::size_t>(n), std::string(512, ' '));
    strings::Read_File_Lines(text::Trimmed(file_name), n, lines);
    return true;
}

// Index (0-based) of the first line holding the section word, lines.size() when none.
std::size_t Section(const std::vector<std::string>& lines, std::string_view word)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(word) != std::string::npos) return i;
    return lines.size();
}

// Values read by words from the records of unit after line `line` (counted on), starting on a
// new record as a list-directed read does; false with why (the line and the value as written, or
// where the file ends).
bool Read_Cell_Values(int unit, int& line, std::vector<float>& values, std::string& why)
{
    std::vector<std::string_view> words;
    std::string record;
    std::size_t next = 0;
    for (float& v : values) {
        while (next >= words.size()) {
            if (io::Read_Record(unit, record) != 0) {
                why = " (the file ends at line " + std::to_string(line) + ")";
                return false;
            }
            ++line;
            words = Free_Words(record);
            next = 0;
        }
        const std::string_view word = words[next++];
        if (!Free_Value(word, v) || !std::isfinite(v)) {
            why = " (line " + std::to_string(line) + ": \"" + std::string(word) + "\" is not a finite number)";
            return false;
        }
    }
    // The file cut within the line of the last value: that value may stand cut short. A record
    // after it is given back to the next read.
    std::string after;
    if (io::Read_Record(unit, after) == 0) return io::Backspace_Unit(unit) == 0;
    if (!File_Ends_Within_A_Line(unit)) return true;
    why = " (the file ends within line " + std::to_string(line) + ": \"" + std::string(text::Trimmed(record)) + "\")";
    return false;
}

}  // namespace

void Read_W4K_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    std::vector<std::string> lines;
    if (!Load_Lines(file_name, "W4K", lines)) return;
    Prepare(cal, "W4K", 25, 1, true);
    const Numbers<25> positions(lines.size() > 2 ? lines[2] : std::string());
    if (positions.count != 25) {
        Set_Numor_Error(" Problems reading Positions of Detectors for W4K Instrument" + At_Line(lines, 2));
        return;
    }
    std::copy_n(positions.values.begin(), 25, cal.positions.begin());
    const Numbers<25> eff(lines.size() > 3 ? lines[3] : std::string());
    if (eff.count != 25) {
        Set_Numor_Error(" Problems reading Efficiency values for Detectors of W4K Instrument" + At_Line(lines, 3));
        return;
    }
    for (int d = 1; d <= 25; ++d) cal.efficiency(1, d) = eff.values[static_cast<std::size_t>(d - 1)];
    Finish(cal);
}

void Read_H6W_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    std::vector<std::string> lines;
    if (!Load_Lines(file_name, "H6W", lines)) return;
    Prepare(cal, "H6W", 128, 128, false);
    auto fail = [&](std::string_view message) {
        Set_Numor_Error(message);
        Release(cal);
    };
    auto fail_at = [&](std::string_view message, std::size_t line) { fail(std::string(message) + At_Line(lines, line)); };
    // Angles: up to six numbers a line until 128 positions.
    std::size_t i = Section(lines, "angles");
    constexpr std::string_view angles_message = " Problems reading Angles positions for Detectors in H6W Instrument";
    if (i == lines.size()) return fail(angles_message);
    std::size_t filled = 0;
    while (filled < 128) {
        if (++i >= lines.size()) return fail_at(angles_message, i);
        const Numbers<6> v(lines[i]);
        if (v.count < 1 || v.count > 6 || filled + static_cast<std::size_t>(v.count) > 128) return fail_at(angles_message, i);
        for (int k = 0; k < v.count; ++k) cal.positions[filled++] = v.values[static_cast<std::size_t>(k)];
    }
    // Zones: one line per pair of detectors; the even detector counts its points from 256 down.
    i = Section(lines, "zones");
    if (i == lines.size()) return fail(" Problems reading Zones values for Detectors in H6W Instrument");
    for (int pair = 1; pair <= 64; ++pair) {
        if (++i >= lines.size()) return fail_at(" Problems reading active zones for Detectors in H6W Instrument", i);
        const Numbers<4> v(lines[i]);
        const int a = v.ints[0], b = v.ints[1], c = v.ints[2], d = v.ints[3];
        if (v.count != 4 || a < 1 || b > 128 || c < 129 || d > 256)
            return fail_at(" Problems reading active zones for Detectors in H6W Instrument", i);
        for (int p = a; p <= b; ++p) cal.active(p, 2 * pair - 1) = true;
        for (int p = 257 - d; p <= 257 - c; ++p) cal.active(p, 2 * pair) = true;
    }
    // Efficiencies: lines of six closed by a line of two complete one detector.
    i = Section(lines, "efficiencies");
    constexpr std::string_view eff_message = " Problems reading Efficiencies values for Detectors in H6W Instrument";
    if (i == lines.size()) return fail(eff_message);
    std::array<float, 128> buffer{};
    std::size_t used = 0;
    for (int det = 1; det <= 128;) {
        if (++i >= lines.size()) return fail_at(eff_message, i);
        const Numbers<6> v(lines[i]);
        if (v.count != 6 && v.count != 2) return fail_at(eff_message, i);
        if (used + static_cast<std::size_t>(v.count) > buffer.size()) return fail_at(eff_message, i);
        for (int k = 0; k < v.count; ++k) buffer[used++] = v.values[static_cast<std::size_t>(k)];
        if (v.count == 2) {
            for (int p = 1; p <= 128; ++p)
                cal.efficiency(p, det) = buffer[static_cast<std::size_t>(det % 2 == 1 ? p - 1 : 128 - p)];
            buffer.fill(0.0f);
            used = 0;
            ++det;
        }
    }
    Finish(cal);
}

void Read_V6_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    std::vector<std::string> lines;
    if (!Load_Lines(file_name, "V6", lines)) return;
    Prepare(cal, "V6", 9, 64, true);
    auto fail = [&](std::string_view message) {
        Set_Numor_Error(message);
        Release(cal);
    };
    auto fail_at = [&](std::string_view message, std::size_t line) { fail(std::string(message) + At_Line(lines, line)); };
    auto data_line = [&](std::size_t k, std::string& line) {
        line = text::Pad(text::Adjust_Left(lines[k]), 80);
        return !text::Is_Blank(line) && line[0] != '#';
    };
    constexpr std::string_view angles_message = " Problems reading Angles positions for Detectors in V6 Instrument";
    std::size_t i = Section(lines, "angles");
    if (i == lines.size()) return fail(angles_message);
    std::string line;
    for (int det = 0; det < 9;) {
        if (++i >= lines.size()) return fail_at(angles_message, i);
        if (!data_line(i, line)) continue;
        const Numbers<3> v(line);
        if (v.count != 2) return fail_at(angles_message, i);
        cal.positions[static_cast<std::size_t>(det++)] = v.values[1];
    }
    constexpr std::string_view eff_message = " Problems reading Efficiencies values for Detectors in V6 Instrument";
    i = Section(lines, "effic");
    if (i == lines.size()) return fail(eff_message);
    while (++i < lines.size()) {
        if (!data_line(i, line)) continue;
        const Numbers<3> v(line);
        const int d = v.ints[0], p = v.ints[1];
        if (v.count != 3 || d < 1 || d > 9 || p < 1 || p > 64) return fail_at(eff_message, i);
        cal.efficiency(p, d) = v.values[2];
    }
    Finish(cal);
}

void Read_M73_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    Clear_Numor_Error();
    Calibration_Loaded = false;
    const std::string name(text::Trimmed(file_name));
    const int unit = io::Lowest_Free_Unit();
    if (unit <= 0 || io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Set_Numor_Error(" Problems reading Calibration File: " + name + ", for M73 Instrument");
        return;
    }
    struct Closer {
        int unit;
        ~Closer() { io::Close_Unit(unit); }
    } closer{unit};
    std::string first;
    int cells = 0;
    const bool have_line = io::Read_Record(unit, first) == 0;
    first = text::Pad(first, 160);
    const std::size_t open = first.find('('), close = first.find(')');
    if (!have_line || open == std::string::npos || close == std::string::npos || close < open ||
        io::Read_List_Internal(first.substr(open + 1, close - open - 1), {cells}) != 0 || cells < 1 ||
        cells > Max_Numor_Cells) {
        Set_Numor_Error(" Problem reading the number of points of the M73 detector in calibration file: " + name);
        return;
    }
    Prepare(cal, "M73", cells, 1, true);
    M73_Cell_Order.assign(static_cast<std::size_t>(cells), 0);
    // Positions, then efficiencies from a new line, each value with its line.
    int line = 1;
    std::string why;
    if (!Read_Cell_Values(unit, line, cal.positions, why)) {
        Set_Numor_Error(" Problem reading cell positions of M73 detector in calibration file: " + name + why);
        return;
    }
    std::vector<float> efficiencies(static_cast<std::size_t>(cells), 0.0f);
    if (!Read_Cell_Values(unit, line, efficiencies, why)) {
        Set_Numor_Error(" Problem reading efficiencies of M73 detector in calibration file: " + name + why);
        return;
    }
    for (int c = 1; c <= cells; ++c) cal.efficiency(1, c) = efficiencies[static_cast<std::size_t>(c - 1)];
    mathgen::SORT_R(cal.positions, cells, M73_Cell_Order);
    for (int c = 1; c <= cells; ++c) {
        float& e = cal.efficiency(1, c);
        if (e <= 0.0f) cal.active(1, c) = false;
        else e = 1.0f / e;
    }
    Calibration_Loaded = true;
}

void Read_Calibration_File(std::string_view file_name, std::string_view instrument, Calibration_Record_Type& cal)
{
    const std::string key(text::Trimmed(strings::U_Case(text::Trimmed(instrument))));
    if (key == "W4K") return Read_W4K_Calibration(file_name, cal);
    if (key == "H6W") return Read_H6W_Calibration(file_name, cal);
    if (key == "V6") return Read_V6_Calibration(file_name, cal);
    if (key == "M73") return Read_M73_Calibration(file_name, cal);
    cal = Calibration_Record_Type{};
    Clear_Numor_Error();
    Calibration_Loaded = false;
    Set_Numor_Error(" Problems reading Calibration File for " + std::string(text::Trimmed(instrument)) + " Instrument");
}

}  // namespace halvane::patterns
