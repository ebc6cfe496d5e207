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

// The values of one data line into y (after its angle, when the file has an angle column):
// false with the refusal set. A line of a file with an angle column gives the words of the first
// data line, or a count would stand at another angle.
bool Uxd_Line(std::string_view line, int at, std::size_t columns, bool angle, std::vector<float>& y)
{
    Bad_Word bad;
    constexpr int Plain[] = {0};
    const reading::Range ranges[] = {angle ? Two_Theta_Range : reading::Range{}, {}};
    thread_local std::vector<float> values;
    if (Row_Values(line, Plain, ranges, values, &bad) != Row_Read::Numbers) {
        Refuse_Pattern(Instr_Error, reading::Refusal(Pattern_Text().name, at, static_cast<int>(bad.index) + 1,
                                                     angle && bad.index == 0 ? "2theta" : "count", bad.word, bad.why));
        return false;
    }
    if (angle && values.size() < columns) {
        Refuse_Pattern(Instr_Error, reading::Missing_Item_Refusal(Pattern_Record(line, at), static_cast<int>(values.size()) + 1,
                                                                  values.size() == 0 ? "2theta" : "count"));
        return false;
    }
    if (angle && values.size() > columns) {
        const auto words = Data_Words(line);
        Refuse_Pattern(Instr_Error, reading::Refusal(Pattern_Text().name, at, static_cast<int>(columns) + 1, "", words[columns],
                                                     "stands past the " + std::to_string(columns) +
                                                         " values of the first data line"));
        return false;
    }
    y.insert(y.end(), values.begin() + (angle ? 1 : 0), values.end());
    return true;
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
        // An unreadable header value, or none, would leave the scan undefined.
        const std::string_view key = text::Trimmed(std::string_view(line).substr(0, eq));
        const reading::Record r = Pattern_Record(std::string_view(line).substr(eq + 1), lines);
        const std::string refusal = target ? reading::Read_Items(r, {{*target, key}})
                                           : reading::Read_Items(r, {{*count, key, Point_Count_Range}});
        if (!refusal.empty()) {
            Refuse_Pattern(Mode_Error, refusal);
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
        Refuse_Pattern(Instr_Error, reading::Missing_Item_Refusal(Pattern_Record(line, lines), 2, "count"));
        return;
    }
    // Growing storage: a header count (or the 160-degree rule) allocates nothing. The data end at
    // the file's end, or at a comment or keyword line (as a second range begins).
    std::vector<float> y;
    do {
        if (Blank_Line(line)) continue;
        const std::string_view first = reading::First_Word(line);
        if (first.starts_with(';') || first.starts_with('_')) break;
        if (!Uxd_Line(line, lines, columns, angle, y)) return;
        if (y.size() > static_cast<std::size_t>(Max_Pattern_Points)) {
            Too_Many_Points(Max_Pattern_Points + 1);
            return;
        }
    } while (Next_Record(unit, line, lines));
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
    Pattern_Lines in{unit};
    std::string line;
    if (!in.Required(line, Time_Error)) return;
    p.Title = text::Pad(line, 180);
    for (int skip = 0; skip < 3; ++skip)
        if (!in.Required(line, Time_Error)) return;
    // The range on line 5, then five (time, count) points a line from line 6, each of 16 columns.
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}, {p.X_Max, "X_Max"}};
    if (!in.Record_Items(Time_Error, range)) return;
    const double count = std::floor((static_cast<double>(p.X_Max) - p.X_Min) / p.Step + 1.5);
    // Five points a record of at least one byte: a larger count is not in the file.
    const double room = 5.0 * static_cast<double>(Unit_Bytes_Left(unit));
    if (!std::isfinite(count) || count < 1.0 || count > room || count > Max_Pattern_Points) {
        Refuse_Pattern(Time_Error, reading::Where(Pattern_Text().name, in.line) + ": the range gives no count of points the file " +
                                       "can hold");
        return;
    }
    p.Num_Points = static_cast<int>(count);
    Allocate_Diffraction_Pattern(p);
    if (Patterns_Error) return;
    std::vector<float> t(p.Y.size(), 0.0f);
    if (!in.Points(Time_Error, p.Num_Points, 5, Time_Count_Pairs, [&](int i, std::size_t k) {
            const auto at = static_cast<std::size_t>(i - 1);
            return k == 0 ? io::In_Item(t[at]) : io::In_Item(p.Y[at]);
        }))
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
