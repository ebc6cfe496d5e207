// Fixed-layout intensity files of powder diffractometers: W4K, older W4K, R7M, H97 and DMC.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

constexpr std::size_t Record_Length = 180;
constexpr std::string_view Instr_Error = " Error in Intensity file, check your instr parameter!";
constexpr std::string_view Instr_Error_Head = " Error in  Intensity file, check your instr parameter!";
constexpr std::string_view No_Points = " Error in Intensity file, Number of points negative or zero!";
// End record of the W4K counts: its first intensity is -1000.
constexpr int W4K_End = 1;

void Constant_Positions(Diffraction_Pattern_Type& p)
{
    for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
}

// Variance |Y| f / n with a counter number below 1 taken as 1 (none is negative).
void Counter_Variances(Diffraction_Pattern_Type& p, const std::vector<int>& counters, float f)
{
    for (int i = 0; i < p.Num_Points; ++i) {
        const auto k = static_cast<std::size_t>(i);
        p.Sigma[k] = std::abs(p.Y[k]) * f / static_cast<float>(std::max(counters[k], 1));
    }
}

// Pairs of counter number and intensity, ten a record of width columns each from line
// first_line, for the pattern's points, each checked (its line, point and value refused).
bool Read_Counter_Pairs(int unit, Diffraction_Pattern_Type& p, std::vector<int>& counters, int first_line,
                        std::string_view layout, int width)
{
    return Read_Checked_Points(
        unit, first_line, p.Num_Points, 10, layout, width,
        [&](int i, std::vector<io::In_Item>& l) {
            l.emplace_back(counters[static_cast<std::size_t>(i - 1)]);
            l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]);
        },
        [&](int i) { return std::isfinite(p.Y[static_cast<std::size_t>(i - 1)]); });
}

template <typename... T>
bool Read_Record_As(int unit, std::string_view format, T&... values)
{
    std::string record;
    if (io::Read_Record(unit, record) != 0) return false;
    return io::Read_Internal(record, format, {values...}) == 0;
}

bool Check_Allocation(Diffraction_Pattern_Type& p)
{
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(No_Points);
        return false;
    }
    if (Too_Many_Points(p.Num_Points)) return false;
    Allocate_Diffraction_Pattern(p);
    return true;
}

// Free-format values from the unit (over as many records as they need).
bool Read_Free(int unit, std::vector<io::In_Item> items) { return io::Read_List(unit, items) == 0; }

}  // namespace

void Read_Pattern_W4K(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    std::string record;
    if (!Read_Padded(unit, record, Record_Length)) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    p.Title = record;
    float m1 = 0.0f, m2 = 0.0f;
    if (!Read_Record_As(unit, "(16x,f8.3)", p.Step) || !Read_Record_As(unit, "(f8.3)", p.X_Min) ||
        !Read_Record_As(unit, "(2f8.0)", m1, m2)) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    p.Monitor = m1;
    // Room for a span of 180 in x, ten points a count record.
    const int records = Point_Count(18.0f / p.Step, true);
    if (records <= 0) {
        Set_Patterns_Error(No_Points);
        return;
    }
    if (records > Max_Pattern_Points / 10) {
        Too_Many_Points(Max_Pattern_Points + 1);
        return;
    }
    Allocate_Diffraction_Pattern(p, 10 * records);
    std::vector<int> counters(p.Y.size(), 0);
    const auto r = Read_Point_Records(
        unit, 1, 10 * records, 10, Counter_Pairs_Layout,
        [&](int i, std::vector<io::In_Item>& l) {
            l.emplace_back(counters[static_cast<std::size_t>(i - 1)]);
            l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]);
        },
        [&](const std::string& record, int first, int last) {
            if (std::abs(p.Y[static_cast<std::size_t>(first - 1)] + 1000.0f) < 0.001f) return W4K_End;
            // The counts start on the fifth line.
            return Check_Point_Fields(record, 5 + (first - 1) / 10, first, last, 10, 8,
                                      [&](int i) { return std::isfinite(p.Y[static_cast<std::size_t>(i - 1)]); });
        });
    if (r.status == Point_Refused) return;
    if (r.status > 0 && r.status != W4K_End) {
        Unread_Point_Error(r.record, 5 + r.records - 1, r.points + 1, 8, r.points, 10 * records);
        return;
    }
    if (r.status != 0 && r.status != W4K_End) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    const int counted = r.status == W4K_End ? r.records - 1 : r.records;
    // The last record counted gives no points.
    p.Num_Points = 10 * counted - 10;
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(No_Points);
        return;
    }
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    Counter_Variances(p, counters, m2 < 1.0f ? 1.0f : m1 / m2);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_W4K_Old(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    // The range by words, over as many lines as it takes, then ten (counter, count) pairs of 8
    // columns a line.
    Counted_Free_Reader in(unit, 0);
    if (!in.Read({&p.X_Min, &p.Step, &p.X_Max}, "the range")) return;
    p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.5f, false);
    if (!Check_Allocation(p)) return;
    std::vector<int> counters(p.Y.size(), 0);
    if (!Read_Counter_Pairs(unit, p, counters, in.Line() + 1, Counter_Pairs_Layout, 8)) return;
    p.Title = " No title: data format -> old W4K";
    Counter_Variances(p, counters, 1.0f);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_R7M(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    std::string first, second, third;
    if (!Read_Padded(unit, first, Record_Length) || !Read_Padded(unit, second, Record_Length) ||
        !Read_Padded(unit, third, Record_Length)) {
        Set_Patterns_Error(Instr_Error_Head);
        return;
    }
    p.Title = std::string(text::Trimmed(second)) + " " + std::string(text::Trimmed(third));
    float unused = 0.0f;
    if (!Read_Record_As(unit, "(f13.0,10x,f8.3,45x,4f9.3)", p.Monitor, p.X_Min, p.Step, p.T_Setting, unused,
                        p.T_Sample) ||
        !Read_Record_As(unit, "(i4)", p.Num_Points)) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    if (!Check_Allocation(p)) return;
    std::vector<int> counters(p.Y.size(), 0);
    // The counts start on the sixth line, ten (counter, count) pairs of 10 columns a line.
    if (!Read_Counter_Pairs(unit, p, counters, 6, Wide_Counter_Pairs_Layout, 10)) return;
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    // A record of text must close the counts (blank records do not count).
    std::string closing;
    bool closed = false;
    while (Read_Padded(unit, closing, Record_Length))
        if (!text::Is_Blank(closing)) {
            closed = true;
            break;
        }
    if (!closed) {
        Set_Patterns_Error(Instr_Error);
        return;
    }
    Counter_Variances(p, counters, 1.0f);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_H97(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    const std::string error = std::string(Instr_Error) + " ";
    std::string record;
    const bool first = Read_Padded(unit, record, Record_Length);
    p.Title = record;
    if (!first || !Read_Padded(unit, record, Record_Length) || !Read_Padded(unit, record, Record_Length)) {
        Set_Patterns_Error(error);
        return;
    }
    int lines = 3;
    do {
        if (!Read_Padded(unit, record, Record_Length)) {
            Set_Patterns_Error(error);
            return;
        }
        ++lines;
    } while (text::Adjust_Left(record)[0] == '!');
    io::Backspace_Unit(unit);
    // The values read by words, each with its line.
    Counted_Free_Reader in(unit, lines - 1);
    int flag = 0;
    float m1 = 0.0f, m2 = 0.0f;
    if (!in.Read({&p.Num_Points, &p.T_Sample, &p.T_Setting, &flag, &m1, &m2},
                 "the points, temperatures, deviations flag and monitors") ||
        !in.Read({&p.X_Min, &p.Step, &p.X_Max}, "the range"))
        return;
    p.Monitor = m1;
    if (p.Num_Points < 1) {
        Set_Patterns_Error(No_Points);
        return;
    }
    // The counts are in the file: a count beyond it allocates nothing.
    if (static_cast<std::uintmax_t>(p.Num_Points) > Unit_Bytes_Left(unit)) {
        Set_Patterns_Error(" Error in Intensity file, the file ends at line " + std::to_string(in.Line()) + " before the " +
                           std::to_string(p.Num_Points) + " counts of its header!");
        return;
    }
    if (!Check_Allocation(p)) return;
    std::vector<std::variant<float*, int*>> items;
    for (float& y : p.Y) items.emplace_back(&y);
    if (!in.Read(items, "the counts")) return;
    if (flag != 0) {
        items.clear();
        for (float& s : p.Sigma) items.emplace_back(&s);
        if (!in.Read(items, "the deviations")) return;
        for (float& s : p.Sigma) s = s * s < 1.0e-6f ? 1.0f : s * s;
    } else {
        const float f = m1 > 1.0f && m2 > 1.0f ? m1 / m2 : 1.0f;
        for (int i = 0; i < p.Num_Points; ++i)
            p.Sigma[static_cast<std::size_t>(i)] = f * std::abs(p.Y[static_cast<std::size_t>(i)]);
    }
    if (in.Cut_Within_Last()) return;
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_DMC(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    std::string record;
    if (!Read_Padded(unit, record, Record_Length)) {
        Set_Patterns_Error(" Error in Intensity file (first line), check your instr parameter!");
        return;
    }
    p.Title = record;
    if (!Read_Padded(unit, record, Record_Length)) {
        Set_Patterns_Error(" Error in Intensity file (second line), check your instr parameter!");
        return;
    }
    if (!Read_Free(unit, {p.X_Min, p.Step, p.X_Max})) {
        Set_Patterns_Error(" Error reading 2theta_min,step,2theta_max (third line), check your instr parameter!");
        return;
    }
    p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.005f, false);
    if (p.Num_Points < 20) {
        Set_Patterns_Error(" Number of points too low! check your instr parameter!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    Allocate_Diffraction_Pattern(p);
    auto column = [&](std::vector<float>& v) {
        return [&v](int i, std::vector<io::In_Item>& l) { l.emplace_back(v[static_cast<std::size_t>(i - 1)]); };
    };
    // The intensities start on the fourth line; an early end would leave the points after it at 0.
    const auto finite = [](const std::vector<float>& v) {
        return [&v](int i) { return std::isfinite(v[static_cast<std::size_t>(i - 1)]); };
    };
    if (!Read_Checked_Points(unit, 4, p.Num_Points, 10, Ten_Values_Layout, 8, column(p.Y), finite(p.Y))) return;
    const int records = (p.Num_Points + 9) / 10;
    // Standard deviations follow when the next record reads as ten values.
    std::array<float, 10> probe{};
    bool sigmas = false;
    if (io::Read_Record(unit, record) == 0) {
        std::vector<io::In_Item> l(probe.begin(), probe.end());
        sigmas = io::Read_Internal(record, Ten_Values_Layout, l) == 0;
        io::Backspace_Unit(unit);
    }
    if (sigmas) {
        if (!Read_Checked_Points(unit, 4 + records, p.Num_Points, 10, Ten_Values_Layout, 8, column(p.Sigma), finite(p.Sigma)))
            return;
        for (float& s : p.Sigma) s = s * s;
    } else {
        // Counting statistics; a negative count has the variance of its size.
        for (int i = 0; i < p.Num_Points; ++i)
            p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
    }
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
