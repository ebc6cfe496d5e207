// NLS intensity files: title, comments, range, then records of ten intensities and ten deviations.
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

void Read_Pattern_NLS(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    constexpr std::string_view Head_Error = " Error in  Intensity file, check your instr parameter!";
    Pattern_Lines in{unit};
    std::string record;
    if (!in.Required(record, Head_Error)) return;
    record = text::Adjust_Left(text::Pad(record, 132));
    p.Title = record;
    while (record[0] == '!') {
        if (!in.Required(record, Head_Error)) return;
        record = text::Adjust_Left(text::Pad(record, 132));
    }
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}, {p.X_Max, "X_Max"}};
    if (const std::string refusal = reading::Read_Items(Pattern_Record(record, in.line), range); !refusal.empty()) {
        Refuse_Pattern(Head_Error, refusal);
        return;
    }
    p.Num_Points = p.Step == 0.0f ? 0 : Point_Count((p.X_Max - p.X_Min) / p.Step + 1.5f, false);
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in Intensity file, Number of points negative or zero!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    Allocate_Diffraction_Pattern(p);
    // One record pair fewer than Num_Points / 10: the points after 10 n are not read. Each line
    // holds ten values of eight columns: a value cut, blank, too wide or no number is refused.
    const int n = p.Num_Points / 10 - 1;
    const auto column = [](std::vector<float>& v) {
        return [&v](int i, std::size_t) { return io::In_Item(v[static_cast<std::size_t>(i - 1)]); };
    };
    constexpr std::string_view Error = " Error in Intensity file, check your instr parameter!";
    for (int j = 1; j <= n; ++j) {
        const int first = 10 * (j - 1) + 1;
        if (!in.Points(Error, 10, 10, Ten_Values, column(p.Y), first) || !in.Points(Error, 10, 10, Ten_Sigmas, column(p.Sigma), first))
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
