// The library's free-format pattern file: comment header with keywords, range record, intensities.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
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

float Free_Real_After(const std::string& record, std::string_view keyword)
{
    const auto rest = After_Keyword(record, keyword, 0);
    float t = 0.0f;
    if (!rest || io::Read_List_Internal(*rest, {t}) != 0) t = 0.0f;
    return t;
}

void Comment_Keywords(const std::string& record, Diffraction_Pattern_Type& p, bool& title_set)
{
    if (auto v = After_Keyword(record, "Legend_X", 1)) p.X_Label = *v;
    if (auto v = After_Keyword(record, "Legend_Y", 1)) p.Y_Label = *v;
    if (auto v = After_Keyword(record, "Scattering variable:", 0)) p.Scattering_Variable = *v;
    if (text::Index(record, "TSAMP") != 0) p.T_Sample = Free_Real_After(record, "TSAMP");
    for (std::string_view key : {"TITLE", "Title:"}) {
        const std::size_t at = text::Index(record, key);
        if (at == 0) continue;
        const std::size_t from = at - 1 + key.size() + 1;
        p.Title = from < record.size() ? text::Trimmed(std::string_view(record).substr(from)) : std::string_view{};
        title_set = true;
    }
}

// The BANK form: a bank number and the point count in columns 5-41, X_Min and Step in 47-90.
bool Bank_Range(const std::string& record, Diffraction_Pattern_Type& p)
{
    int bank = 0, points = 0;
    if (io::Read_List_Internal(std::string_view(record).substr(4, 37), {bank, points}) != 0 ||
        io::Read_List_Internal(std::string_view(record).substr(46, 44), {p.X_Min, p.Step}) != 0) {
        Set_Patterns_Error(" Error in Intensity file, the BANK record does not give the points, start and step!");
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
    std::array<std::string, 10> words;
    int line = 0;
    for (;;) {
        if (!Read_Padded(unit, record, Record_Length)) {
            Set_Patterns_Error(" End of file *.dat");
            return;
        }
        ++line;
        record = text::Adjust_Left(record);
        if (record[0] == '!' || record[0] == '#') {
            Comment_Keywords(record, p, title_set);
            continue;
        }
        if (record.compare(0, 4, "BANK") == 0) {
            if (!Bank_Range(record, p)) return;
            break;
        }
        for (std::string& w : words) w.assign(20, ' ');
        int count = 0;
        strings::Split_Words(record, words, count);
        bool range = false;
        if (count >= 3) {
            const std::string joined = std::string(text::Trimmed(words[0])) + " " + std::string(text::Trimmed(words[1])) +
                                       " " + std::string(text::Trimmed(words[2]));
            std::array<float, 25> values{};
            std::array<int, 25> ivalues{};
            int numbers = 0;
            strings::GETNUM(joined, values, ivalues, numbers);
            if (numbers == 3) {
                p.X_Min = values[0];
                p.Step = values[1];
                p.X_Max = values[2];
                if (!(p.Step > 1.0e-6f)) {
                    Set_Patterns_Error(" Error in Intensity file, Step value was zero!");
                    return;
                }
                p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.0f, true);
                const std::string third(text::Trimmed(words[2]));
                const std::size_t at = text::Index(record, third);
                const std::size_t from = at + third.size();  // two characters after the word's last
                if (!title_set && at != 0 && from < record.size() && !text::Is_Blank(record.substr(from)))
                    p.Title = text::Trimmed(record.substr(from));
                range = true;
            } else if (text::Index(record, "TSAMP") != 0) {
                p.T_Sample = Free_Real_After(record, "TSAMP");
            }
        } else if (text::Index(record, "TSAMP") != 0) {
            p.T_Sample = Free_Real_After(record, "TSAMP");
        }
        if (range) break;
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
    // The counts, word by word over the lines after the range, each a finite number: the error
    // names the line and the value as written, or where the data end.
    const std::string wrong = " Error in Intensity file, Number of intensities values is wrong!!";
    const auto npts = static_cast<std::size_t>(p.Num_Points);
    std::size_t got = 0;
    while (got < npts) {
        if (io::Read_Record(unit, record) != 0) {
            Set_Patterns_Error(wrong + " (the data end at line " + std::to_string(line) + " after " + std::to_string(got) +
                               " of the " + std::to_string(npts) + " points of its range)");
            return;
        }
        ++line;
        for (const std::string_view word : Free_Words(record)) {
            if (got == npts) break;
            float y = 0.0f;
            if (!Free_Value(word, y) || !std::isfinite(y)) {
                Set_Patterns_Error(wrong + " (line " + std::to_string(line) + ": \"" + std::string(word) +
                                   "\" is not a finite number)");
                return;
            }
            p.Y[got++] = y;
        }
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
