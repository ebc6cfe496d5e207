// Socabim UXD files, files with a counting time per point, and a background through points.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"
#include "halvane/patterns/vendor_lines.h"

namespace halvane::patterns {

namespace {

constexpr std::string_view Mode_Error = " Error on Socabim UXD Intensity file, check your mode parameter!";
constexpr std::string_view Instr_Error = " Error on Socabim UXD Intensity file, check your instr parameter!";
constexpr std::string_view No_Points = " Error in Intensity file, Number of points negative or zero!";
constexpr std::string_view Time_Error = " Error in  Intensity file, check your instr parameter!";

bool Blank_Line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The next record, counted in lines; false at the end of the file.
bool Next_Record(int unit, std::string& line, int& lines)
{
    if (io::Read_Record(unit, line) != 0) return false;
    ++lines;
    return true;
}

// The next non-blank record; false at the end of the file.
bool Next_Non_Blank(int unit, std::string& line, int& lines)
{
    while (Next_Record(unit, line, lines))
        if (!Blank_Line(line)) return true;
    return false;
}

enum class Uxd_Values { Read, End, Unreadable, Columns };

// The values of one data line into y; End when the data end at this line (a comment or a
// keyword line, as a second range begins), Unreadable with bad the word that is no finite number.
// A line of a file with an angle column gives the words of the first data line, or a count would
// stand at another angle.
Uxd_Values Uxd_Line(std::string_view line, std::size_t columns, bool angle, std::vector<float>& y, std::string& bad)
{
    const std::string first(text::Trimmed(text::Adjust_Left(line)));
    if (first.starts_with(';') || first.starts_with('_')) return Uxd_Values::End;
    const auto words = Data_Words(line);
    std::vector<float> values;
    for (std::size_t w = 0; w < words.size(); ++w) {
        float v = 0.0f;
        if (!Free_Value(words[w], v) || !std::isfinite(v)) {
            bad = words[w];
            return Uxd_Values::Unreadable;
        }
        if (!(angle && w == 0)) values.push_back(v);
    }
    if (angle && words.size() != columns) return Uxd_Values::Columns;
    y.insert(y.end(), values.begin(), values.end());
    return Uxd_Values::Read;
}

}  // namespace

void Read_UXD_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    std::string line;
    Uxd_Marker kind = Uxd_Marker::None;
    float step_time = 0.0f;
    bool have_time = false;
    p.Num_Points = 0;
    int lines = 0;
    while (kind == Uxd_Marker::None) {
        if (!Next_Record(unit, line, lines)) {
            Set_Patterns_Error(Mode_Error);
            return;
        }
        if (Blank_Line(line)) continue;
        kind = Uxd_Data_Marker(line);
        if (kind != Uxd_Marker::None) {
            if (line.find('=') != std::string::npos && !Next_Record(unit, line, lines)) {
                Set_Patterns_Error(Mode_Error);
                return;
            }
            break;
        }
        float* target = nullptr;
        int* count = nullptr;
        if (line.starts_with("_2THETA") || line.starts_with("_START")) target = &p.X_Min;
        else if (line.starts_with("_STEPSIZE")) target = &p.Step;
        else if (line.starts_with("_STEPTIME")) target = &step_time;
        else if (line.starts_with("_STEPCOUNT")) count = &p.Num_Points;
        else if (line.starts_with("_WL1")) target = &p.Conversion_Constants[0];
        else if (line.starts_with("_WL2")) target = &p.Conversion_Constants[1];
        else if (line.starts_with("_WLRATIO")) target = &p.Conversion_Constants[2];
        else continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view value = text::Trimmed(std::string_view(line).substr(eq + 1));
        // An unreadable header value would leave the scan undefined.
        const bool ok = target ? Free_Value(value, *target) && std::isfinite(*target) : Free_Value(value, *count);
        if (Blank_Line(value) || !ok) {
            const std::string key(text::Trimmed(std::string_view(line).substr(0, eq)));
            Set_Patterns_Error(" Error on Socabim UXD Intensity file, line " + std::to_string(lines) + ": " + key +
                               (Blank_Line(value) ? " gives no value!"
                                                  : " \"" + std::string(value) + "\" is not a " + (target ? "finite number!" : "count!")));
            return;
        }
        if (target == &step_time) have_time = true;
    }
    if (p.Num_Points < 1 && p.Step <= 1.0e-6f) {
        Set_Patterns_Error(No_Points);
        return;
    }
    const bool cps = kind == Uxd_Marker::Cps || kind == Uxd_Marker::Theta_Cps;
    if (cps && (!have_time || !(step_time > 0.0f) || !std::isfinite(step_time))) {
        // Count rates without a step time give no variances.
        Set_Patterns_Error(Instr_Error);
        return;
    }
    while (Blank_Line(line))
        if (!Next_Record(unit, line, lines)) {
            Set_Patterns_Error(Instr_Error);
            return;
        }
    if (kind != Uxd_Marker::Cps && line.find('=') != std::string::npos && !Next_Non_Blank(unit, line, lines)) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    if (!Next_Non_Blank(unit, line, lines)) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    // The first data line fixes the number of words of all lines that have an angle.
    const std::size_t columns = Data_Words(line).size();
    if (columns == 0) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    const bool angle = Uxd_Angle_Column(kind);
    if (angle && columns < 2) {
        Set_Patterns_Error(" Error on Socabim UXD Intensity file, line " + std::to_string(lines) + " gives no count after its angle: \"" +
                           std::string(text::Trimmed(line)) + "\"!");
        return;
    }
    // Growing storage: a header count (or the 160-degree rule) allocates nothing.
    std::vector<float> y;
    bool ended = false;
    std::string last;
    do {
        if (Blank_Line(line)) continue;
        last = line;
        std::string bad;
        const Uxd_Values read = Uxd_Line(line, columns, angle, y, bad);
        if (read == Uxd_Values::End) {
            ended = true;
            break;
        }
        if (read != Uxd_Values::Read) {
            const std::string what = read == Uxd_Values::Unreadable
                                         ? "a value that is not a finite number in line " + std::to_string(lines) + ": \"" + bad + "\""
                                         : "line " + std::to_string(lines) + " does not give the " +
                                               std::to_string(columns) + " columns of the first data line";
            Set_Patterns_Error(" Error on Socabim UXD Intensity file, " + what + "!");
            return;
        }
        if (y.size() > static_cast<std::size_t>(Max_Pattern_Points)) {
            Too_Many_Points(Max_Pattern_Points + 1);
            return;
        }
    } while (Next_Record(unit, line, lines));
    // The data running to a file cut within its last line: that line's last value may be cut short.
    if (!ended && File_Ends_Within_A_Line(unit)) {
        Set_Patterns_Error(" Error on Socabim UXD Intensity file, the file ends within line " + std::to_string(lines) + ": \"" +
                           std::string(text::Trimmed(last)) + "\"!");
        return;
    }
    Store_Points(p, y);
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    for (std::size_t i = 0; i < y.size(); ++i) {
        p.Sigma[i] = cps ? std::abs(p.Y[i]) / step_time : p.Y[i];
        p.X[i] = p.X_Min + static_cast<float>(i) * p.Step;
    }
    Vendor_Intensity_Range(p);
}

void Read_Time_Variable_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    std::string line;
    if (!Read_Padded(unit, line, 180)) {
        Set_Patterns_Error(Time_Error);
        return;
    }
    p.Title = line;
    for (int skip = 0; skip < 3; ++skip)
        if (io::Read_Record(unit, line) != 0) {
            Set_Patterns_Error(Time_Error);
            return;
        }
    // The range on line 5: three finite numbers, as written.
    if (!Read_Padded(unit, line, 180)) {
        Set_Patterns_Error(Time_Error);
        return;
    }
    if (io::Read_List_Internal(line, {p.X_Min, p.Step, p.X_Max}) != 0 || First_Bad_Number(line) || Free_Words(line).size() < 3) {
        const auto bad = First_Bad_Number(line);
        Set_Patterns_Error(" Error in Intensity file, line 5: \"" +
                           std::string(bad ? *bad : text::Trimmed(text::Adjust_Left(line))) +
                           (bad ? "\" is not a finite number" : "\" does not give the start, the step and the end") + "!");
        return;
    }
    const double count = std::floor((static_cast<double>(p.X_Max) - p.X_Min) / p.Step + 1.5);
    // Five points a record of at least one byte: a larger count is not in the file.
    const double room = 5.0 * static_cast<double>(Unit_Bytes_Left(unit));
    if (!std::isfinite(count) || count < 1.0 || count > room || count > Max_Pattern_Points) {
        Set_Patterns_Error(Time_Error);
        return;
    }
    p.Num_Points = static_cast<int>(count);
    Allocate_Diffraction_Pattern(p);
    if (Patterns_Error) return;
    std::vector<float> t(p.Y.size(), 0.0f);
    // Five (time, count) points a record from line 6, each of 16 columns.
    if (!Read_Checked_Points(
            unit, 6, p.Num_Points, 5, "(5(f6.0,f10.0))", 16,
            [&](int i, std::vector<io::In_Item>& l) {
                l.emplace_back(t[static_cast<std::size_t>(i - 1)]);
                l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]);
            },
            [&](int i) { return std::isfinite(t[static_cast<std::size_t>(i - 1)]) && std::isfinite(p.Y[static_cast<std::size_t>(i - 1)]); }))
        return;
    double sum = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] < 1.0e-6f) {
            Set_Patterns_Error(" Zero time in *.DAT ");
            return;
        }
        p.X[i] = p.X_Min + static_cast<float>(i) * p.Step;
        sum += t[i];
    }
    const auto mean = static_cast<float>(sum / p.Num_Points);
    for (std::size_t i = 0; i < t.size(); ++i) {
        p.Y[i] = p.Y[i] * mean / t[i];
        p.Sigma[i] = p.Y[i];
    }
    Vendor_Intensity_Range(p);
}

void Set_Background_From_Points(Diffraction_Pattern_Type& p, std::span<float> py, std::span<float> px, int& n)
{
    const int points = std::min<int>(p.Num_Points, static_cast<int>(std::min(p.X.size(), p.Background.size())));
    if (n <= 0 || points <= 0 || static_cast<std::size_t>(n) > std::min(px.size(), py.size())) return;
    int j0 = 1;
    if (px[0] >= p.X_Min) {
        if (p.Constant_Step) {
            const double j = std::floor((static_cast<double>(px[0]) - p.X_Min) / p.Step + 1.5);
            j0 = std::isfinite(j) ? static_cast<int>(std::clamp(j, 1.0, static_cast<double>(points))) : 1;
        } else {
            j0 = std::max(1, mathgen::Locate_Interval_N(p.X, points, px[0]));
        }
        // A point past the pattern's end sets the whole background, never beyond it.
        j0 = std::min(j0, points);
        std::fill(p.Background.begin(), p.Background.begin() + j0, py[0]);
    }
    if (px[static_cast<std::size_t>(n - 1)] <= p.X_Max && static_cast<std::size_t>(n) < std::min(px.size(), py.size())) {
        px[static_cast<std::size_t>(n)] = p.X_Max;
        py[static_cast<std::size_t>(n)] = py[static_cast<std::size_t>(n - 1)];
        ++n;
    }
    int i = 2;
    for (int j = j0; j <= points; ++j) {
        const float x = p.X[static_cast<std::size_t>(j - 1)];
        int k = std::max(i - 1, 2);
        while (k <= n && !(px[static_cast<std::size_t>(k - 1)] > x)) ++k;
        if (k > n) continue;
        i = k;
        const float x1 = px[static_cast<std::size_t>(k - 2)], y1 = py[static_cast<std::size_t>(k - 2)];
        const float x2 = px[static_cast<std::size_t>(k - 1)], y2 = py[static_cast<std::size_t>(k - 1)];
        const float slope = std::abs(x2 - x1) <= 1.0e-4f ? 0.0f : (y2 - y1) / (x2 - x1);
        p.Background[static_cast<std::size_t>(j - 1)] = y1 + slope * (x - x1);
    }
}

}  // namespace halvane::patterns
