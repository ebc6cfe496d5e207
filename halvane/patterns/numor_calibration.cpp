#include "halvane/patterns/numor_calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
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

void Warn_Unended();

// Negative efficiencies switch their points off; the file was read whole.
void Finish(Calibration_Record_Type& cal)
{
    for (int d = 1; d <= cal.n_detectors; ++d)
        for (int p = 1; p <= cal.n_points; ++p)
            if (cal.efficiency(p, d) < 0.0f) cal.active(p, d) = false;
    Calibration_Loaded = true;
    Warn_Unended();
}

// The calibration file as the layer read it: its name names the refusals.
reading::Text_File& Calibration_Text()
{
    static reading::Text_File file;
    return file;
}

// The numbers of a line (0-based index i of the file), at most N of them counted (one more
// marks a line too long); a word that is no number makes the line hold none of the counts asked
// for (count -1), its refusal in why.
template <std::size_t N>
struct Numbers {
    std::array<float, N + 1> values{};
    std::array<int, N + 1> ints{};
    int count = 0;
    std::string why;
    Numbers(std::string_view line, std::size_t i)
    {
        const std::vector<reading::Word> words = reading::Words(line);
        for (std::size_t k = 0; k < words.size() && k <= N; ++k) {
            double v = 0;
            if (std::string problem = reading::Number_Problem(words[k].text, v); !problem.empty()) {
                why = reading::Refusal(Calibration_Text().name, static_cast<int>(i) + 1, static_cast<int>(k) + 1, "",
                                       words[k].text, problem);
                count = -1;
                return;
            }
            values[k] = static_cast<float>(v);
            ints[k] = std::isfinite(v) && std::abs(v) < 2147483647.0 ? static_cast<int>(v) : 0;
            ++count;
        }
    }
};

// Where a refusal stands: line i (0-based) with its first word that is no number, or its text,
// as written, under the calibration's words; the note of a cut last line after it.
std::string At_Line(const std::vector<std::string>& lines, std::size_t i)
{
    const reading::Text_File& file = Calibration_Text();
    std::string at;
    if (i >= lines.size()) {
        at = reading::Where(file.name, static_cast<int>(lines.size()) + 1) + ": the file ends before this line";
    } else {
        const Numbers<64> v(lines[i], i);
        at = v.count < 0 ? v.why
                         : reading::Where(file.name, static_cast<int>(i) + 1) + ": \"" +
                               std::string(text::Trimmed(text::Adjust_Left(lines[i]))) + "\" does not give the values of its line";
    }
    std::string out = "\n => " + at;
    if (const std::string cut = reading::Cut_Note(file); !cut.empty()) out += "\n => " + cut;
    return out;
}

// The file's lines (padded); false after setting words, with the layer's refusal under them when
// the file is no text.
bool Load_Lines(std::string_view file_name, const std::string& words, std::vector<std::string>& lines)
{
    Clear_Numor_Error();
    Calibration_Loaded = false;
    Numor_Warning.clear();
    // The file told from bytes before a line is read: one of no text is refused, named.
    reading::Text_File& file = Calibration_Text();
    const std::string refusal = reading::Read_Text_File(text::Trimmed(file_name), file);
    if (!refusal.empty() || file.lines.empty()) {
        Set_Numor_Error(words + (refusal.empty() ? std::string() : "\n => " + refusal));
        return false;
    }
    lines.clear();
    for (const std::string& l : file.lines) lines.push_back(text::Pad(l, std::max<std::size_t>(l.size(), 512)));
    return true;
}

// A calibration read whole from a file whose last line has no line end: the layer's warning.
void Warn_Unended()
{
    const reading::Text_File& file = Calibration_Text();
    if (file.unended && !file.lines.empty() && !text::Trimmed(file.lines.back()).empty())
        Numor_Warning = " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size()));
}

// Index (0-based) of the first line holding the section word, lines.size() when none.
std::size_t Section(const std::vector<std::string>& lines, std::string_view word)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(word) != std::string::npos) return i;
    return lines.size();
}

// Values read by words from the lines after line `line` (counted on), starting on a new line as a
// list-directed read does: "" or the layer's refusal (the line and the value as written, or
// where the file ends).
std::string Read_Cell_Values(int& line, std::vector<float>& values, std::string_view name)
{
    const reading::Text_File& file = Calibration_Text();
    return reading::Read_Reals_Over_Lines(file.name, line, values, name, {}, [&](std::string& text) {
        if (line >= static_cast<int>(file.lines.size())) return false;
        text = file.lines[static_cast<std::size_t>(line)];
        return true;
    });
}

}  // namespace

void Read_W4K_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    std::vector<std::string> lines;
    if (!Load_Lines(file_name, " Problems reading Calibration File for W4K Instrument", lines)) return;
    Prepare(cal, "W4K", 25, 1, true);
    const Numbers<25> positions(lines.size() > 2 ? lines[2] : std::string(), 2);
    if (positions.count != 25) {
        Set_Numor_Error(" Problems reading Positions of Detectors for W4K Instrument" + At_Line(lines, 2));
        return;
    }
    std::copy_n(positions.values.begin(), 25, cal.positions.begin());
    const Numbers<25> eff(lines.size() > 3 ? lines[3] : std::string(), 3);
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
    if (!Load_Lines(file_name, " Problems reading Calibration File for H6W Instrument", lines)) return;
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
        const Numbers<6> v(lines[i], i);
        if (v.count < 1 || v.count > 6 || filled + static_cast<std::size_t>(v.count) > 128) return fail_at(angles_message, i);
        for (int k = 0; k < v.count; ++k) cal.positions[filled++] = v.values[static_cast<std::size_t>(k)];
    }
    // Zones: one line per pair of detectors; the even detector counts its points from 256 down.
    i = Section(lines, "zones");
    if (i == lines.size()) return fail(" Problems reading Zones values for Detectors in H6W Instrument");
    for (int pair = 1; pair <= 64; ++pair) {
        if (++i >= lines.size()) return fail_at(" Problems reading active zones for Detectors in H6W Instrument", i);
        const Numbers<4> v(lines[i], i);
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
        const Numbers<6> v(lines[i], i);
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
    if (!Load_Lines(file_name, " Problems reading Calibration File for V6 Instrument", lines)) return;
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
        const Numbers<3> v(line, i);
        if (v.count != 2) return fail_at(angles_message, i);
        cal.positions[static_cast<std::size_t>(det++)] = v.values[1];
    }
    constexpr std::string_view eff_message = " Problems reading Efficiencies values for Detectors in V6 Instrument";
    i = Section(lines, "effic");
    if (i == lines.size()) return fail(eff_message);
    while (++i < lines.size()) {
        if (!data_line(i, line)) continue;
        const Numbers<3> v(line, i);
        const int d = v.ints[0], p = v.ints[1];
        if (v.count != 3 || d < 1 || d > 9 || p < 1 || p > 64) return fail_at(eff_message, i);
        cal.efficiency(p, d) = v.values[2];
    }
    Finish(cal);
}

void Read_M73_Calibration(std::string_view file_name, Calibration_Record_Type& cal)
{
    cal = Calibration_Record_Type{};
    const std::string name(text::Trimmed(file_name));
    std::vector<std::string> lines;
    if (!Load_Lines(file_name, " Problems reading Calibration File: " + name + ", for M73 Instrument", lines)) return;
    // The number of cells in brackets on the first line.
    const std::string& first = lines[0];
    const std::size_t open = first.find('('), close = first.find(')');
    int cells = 0;
    std::string why = open == std::string::npos || close == std::string::npos || close < open
                          ? reading::Where(Calibration_Text().name, 1) + ": \"" + std::string(text::Trimmed(first)) +
                                "\" gives no number of cells in brackets"
                          : std::string();
    if (why.empty()) {
        const reading::Item item[] = {{cells, "cells", {1, static_cast<double>(Max_Numor_Cells)}}};
        why = reading::Read_Items({Calibration_Text().name, 1, std::string_view(first).substr(open + 1, close - open - 1)}, item, {},
                                  true);
    }
    if (!why.empty()) {
        Set_Numor_Error(" Problem reading the number of points of the M73 detector in calibration file: " + name + "\n => " + why);
        return;
    }
    Prepare(cal, "M73", cells, 1, true);
    M73_Cell_Order.assign(static_cast<std::size_t>(cells), 0);
    // Positions, then efficiencies from a new line, each value with its line.
    int line = 1;
    const auto cut = [] {
        const std::string note = reading::Cut_Note(Calibration_Text());
        return note.empty() ? std::string() : "\n => " + note;
    };
    if (why = Read_Cell_Values(line, cal.positions, "cell position"); !why.empty()) {
        Set_Numor_Error(" Problem reading cell positions of M73 detector in calibration file: " + name + "\n => " + why + cut());
        return;
    }
    std::vector<float> efficiencies(static_cast<std::size_t>(cells), 0.0f);
    if (why = Read_Cell_Values(line, efficiencies, "efficiency"); !why.empty()) {
        Set_Numor_Error(" Problem reading efficiencies of M73 detector in calibration file: " + name + "\n => " + why + cut());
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
    Warn_Unended();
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
