// The library's free-format pattern file: comment header with keywords, range record, intensities.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

constexpr std::size_t Record_Length = 180;

// The text of record after keyword and skip further characters, left-adjusted; empty when the
// keyword is absent.
std::optional<std::string> After_Keyword(const std::string& record, std::string_view keyword, std::size_t skip)
{
    const std::size_t at = text::Index(record, keyword);
    if (at == 0) return std::nullopt;
    const std::size_t from = at - 1 + keyword.size() + skip;
    return text::Adjust_Left(from < record.size() ? std::string_view(record).substr(from) : std::string_view{});
}

// The value after keyword (TSAMP) when one is written there: 0 when the text after it is no
// number meant, false with the error set when it is one that does not read.
bool Free_Real_After(const std::string& record, int line, std::string_view keyword, float& value)
{
    value = 0.0f;
    const auto rest = After_Keyword(record, keyword, 0);
    if (!rest || !reading::Meant_As_Number(reading::First_Word(*rest))) return true;
    const reading::Item item[] = {{value, keyword}};
    if (const std::string refusal = reading::Read_Items(Pattern_Record(*rest, line), item); !refusal.empty()) {
        Refuse_Pattern(" Error in Intensity file, the " + std::string(keyword) + " value does not read!", refusal);
        return false;
    }
    return true;
}

bool Comment_Keywords(const std::string& record, int line, Diffraction_Pattern_Type& p, bool& title_set)
{
    if (auto v = After_Keyword(record, "Legend_X", 1)) p.X_Label = *v;
    if (auto v = After_Keyword(record, "Legend_Y", 1)) p.Y_Label = *v;
    if (auto v = After_Keyword(record, "Scattering variable:", 0)) p.Scattering_Variable = *v;
    if (text::Index(record, "TSAMP") != 0 && !Free_Real_After(record, line, "TSAMP", p.T_Sample)) return false;
    for (std::string_view key : {"TITLE", "Title:"}) {
        const std::size_t at = text::Index(record, key);
        if (at == 0) continue;
        const std::size_t from = at - 1 + key.size() + 1;
        p.Title = from < record.size() ? text::Trimmed(std::string_view(record).substr(from)) : std::string_view{};
        title_set = true;
    }
    return true;
}

// The BANK form: a bank number and the point count in columns 5-41, X_Min and Step in 47-90.
bool Bank_Range(const std::string& record, int line, Diffraction_Pattern_Type& p)
{
    int bank = 0, points = 0;
    const reading::Item counts[] = {{bank, "bank"}, {points, "points", {1, reading::Default_Bound}}};
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}};
    std::string refusal = reading::Read_Items(Pattern_Record(std::string_view(record).substr(4, 37), line), counts);
    if (refusal.empty()) refusal = reading::Read_Items(Pattern_Record(std::string_view(record).substr(46, 44), line), range);
    if (!refusal.empty()) {
        Refuse_Pattern(" Error in Intensity file, the BANK record does not give the points, start and step!", refusal);
        return false;
    }
    p.Num_Points = points;
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    return true;
}

}  // namespace

void Read_Pattern_Free(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    p.Scattering_Variable = "2theta";
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    p.X_Min = p.X_Max = p.Step = 0.0f;
    bool title_set = false;
    int plain = 0;
    std::string record;
    int line = 0;
    for (;;) {
        if (!Read_Padded(unit, record, Record_Length)) {
            Set_Patterns_Error(" End of file *.dat");
            return;
        }
        ++line;
        record = text::Adjust_Left(record);
        if (record[0] == '!' || record[0] == '#') {
            if (!Comment_Keywords(record, line, p, title_set)) return;
            continue;
        }
        if (record.compare(0, 4, "BANK") == 0) {
            if (!Bank_Range(record, line, p)) return;
            break;
        }
        // A line of numbers (one of them perhaps damaged) before any TSAMP keyword is the range,
        // its title after the third; a remark goes by.
        const std::string_view values = std::string_view(record).substr(0, record.find("TSAMP"));
        if (reading::Line_Of_Values(values, 3)) {
            const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}, {p.X_Max, "X_Max"}};
            std::size_t taken = 0;
            if (const std::string refusal = reading::Read_Items(Pattern_Record(values, line), range, {}, false, &taken);
                !refusal.empty()) {
                Refuse_Pattern(" Error in Intensity file, Problems reading 2Theta_ini, Step, 2Theta_end !", refusal);
                return;
            }
            if (!(p.Step > 1.0e-6f)) {
                Set_Patterns_Error(" Error in Intensity file, Step value was zero!");
                return;
            }
            p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.0f, true);
            const std::vector<reading::Word> words = reading::Words(values);
            const std::size_t from = static_cast<std::size_t>(words[2].column - 1) + words[2].text.size() + 1;
            if (!title_set && from < record.size() && !text::Is_Blank(record.substr(from)))
                p.Title = text::Trimmed(record.substr(from));
            if (text::Index(record, "TSAMP") != 0 && !Free_Real_After(record, line, "TSAMP", p.T_Sample)) return;
            break;
        }
        if (text::Index(record, "TSAMP") != 0 && !Free_Real_After(record, line, "TSAMP", p.T_Sample)) return;
        if (!title_set) {
            p.Title = text::Trimmed(record);
            title_set = true;
        }
        if (++plain > 7) {
            Set_Patterns_Error(" Error on Intensity file, Number of Comment lines was exceeded ( > 7) !");
            return;
        }
    }
    if (p.Num_Points <= 10 || p.X_Min > p.X_Max || p.Step > p.X_Max) {
        Set_Patterns_Error(" Error in Intensity file, Problems reading 2Theta_ini, Step, 2Theta_end !");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    Allocate_Diffraction_Pattern(p);
    // The counts, word by word over the lines after the range: the refusal names the line and
    // the value as written, or where the data end.
    const std::string refusal = reading::Read_Reals_Over_Lines(
        Pattern_Text().name, line, std::span<float>(p.Y.data(), static_cast<std::size_t>(p.Num_Points)), "intensity", {},
        [unit](std::string& text) { return io::Read_Record(unit, text) == 0; }, {.comment = "!"});
    if (!refusal.empty()) {
        Refuse_Pattern(" Error in Intensity file, Number of intensities values is wrong!!", refusal);
        return;
    }
    for (int i = 0; i < p.Num_Points; ++i) {
        // A negative count is an observation whose variance is its size.
        p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
        p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
    }
    Set_Intensity_Range(p);
    if (p.Scattering_Variable == "2theta" && p.X_Max > 180.0f) p.Scattering_Variable = "TOF";
}

}  // namespace halvane::patterns
