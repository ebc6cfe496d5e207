// NLS intensity files: title, comments, range, then records of ten intensities and ten deviations.
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

void Read_Pattern_NLS(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    constexpr std::string_view Head_Error = " Error in  Intensity file, check your instr parameter!";
    std::string record;
    if (!Read_Padded(unit, record, 132)) {
        Set_Patterns_Error(Head_Error);
        return;
    }
    record = text::Adjust_Left(record);
    p.Title = record;
    int line = 1;
    while (record[0] == '!') {
        if (!Read_Padded(unit, record, 132)) {
            Set_Patterns_Error(Head_Error);
            return;
        }
        ++line;
        record = text::Adjust_Left(record);
    }
    if (io::Read_List_Internal(record, {p.X_Min, p.Step, p.X_Max}) != 0) {
        Set_Patterns_Error(Head_Error);
        return;
    }
    p.Num_Points = p.Step == 0.0f ? 0 : Point_Count((p.X_Max - p.X_Min) / p.Step + 1.5f, false);
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in Intensity file, Number of points negative or zero!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    Allocate_Diffraction_Pattern(p);
    // One record pair fewer than Num_Points / 10: the points after 10 n are not read.
    const int n = p.Num_Points / 10 - 1;
    auto column = [](std::vector<float>& v) {
        return [&v](int i, std::vector<io::In_Item>& l) { l.emplace_back(v[static_cast<std::size_t>(i - 1)]); };
    };
    // Each record checked as the other fixed-column layouts: a value cut, blank, too wide or no
    // finite number is refused with its line and point.
    const auto finite = [](const std::vector<float>& v) {
        return [&v](int i) { return std::isfinite(v[static_cast<std::size_t>(i - 1)]); };
    };
    for (int j = 1; j <= n; ++j) {
        const int first = 10 * (j - 1) + 1, at = line + 2 * j - 1;
        if (!Read_Checked_Points(unit, at, 10, 10, Ten_Values_Layout, 8, column(p.Y), finite(p.Y), first) ||
            !Read_Checked_Points(unit, at + 1, 10, 10, Ten_Values_Layout, 8, column(p.Sigma), finite(p.Sigma), first))
            return;
    }
    p.Sigma[0] = p.Sigma[0] * p.Sigma[0];
    p.X[0] = p.X_Min;
    for (int i = 1; i < p.Num_Points; ++i) {
        float& s = p.Sigma[static_cast<std::size_t>(i)];
        if (s < 1.0e-5f) s = 1.0f;
        s = s * s;
        p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
    }
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
