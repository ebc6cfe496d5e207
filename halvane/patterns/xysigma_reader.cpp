// Column files of x, intensity and standard deviation: XYDATA, free-header and G(r) flavours.
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

constexpr std::size_t Record_Length = 180;
constexpr float Natural_End = 9.9e32f;

// The header text the caller asked for: records trimmed, each followed by a NUL.
struct Header_Text {
    std::string text;
    void Add(std::string_view record)
    {
        text.append(text::Trimmed(record));
        text.push_back('\0');
    }
    void Drop_Last(std::string_view record) { text.resize(text.size() - text::Len_Trim(record) - 1); }
};

std::optional<std::string> After_Keyword(const std::string& record, std::string_view keyword, std::size_t skip)
{
    const std::size_t at = text::Index(record, keyword);
    if (at == 0) return std::nullopt;
    const std::size_t from = at - 1 + keyword.size() + skip;
    return text::Adjust_Left(from < record.size() ? std::string_view(record).substr(from) : std::string_view{});
}

// TITLE, "Scattering variable:", Legend_X, Legend_Y: the first found fills its field.
bool Label_Keywords(const std::string& record, Diffraction_Pattern_Type& p)
{
    if (auto v = After_Keyword(record, "TITLE", 0)) p.Title = *v;
    else if (auto s = After_Keyword(record, "Scattering variable:", 0)) p.Scattering_Variable = *s;
    else if (auto x = After_Keyword(record, "Legend_X", 1)) p.X_Label = *x;
    else if (auto y = After_Keyword(record, "Legend_Y", 1)) p.Y_Label = *y;
    else return false;
    return true;
}

struct Inter_Values {
    float x_mul = 1.0f, y_mul = 1.0f, step = 0.0f;
    int mode = 0;
};

bool Read_Inter(int unit, int line, Inter_Values& v)
{
    io::Backspace_Unit(unit);
    strings::Reset_FindFMT(line - 1);
    std::string record(Record_Length, ' ');
    std::string format(80, ' ');
    strings::FindFMT(unit, record, "5ffif", format);
    std::string key(5, ' ');
    float xm = v.x_mul, ym = v.y_mul, st = v.step;
    int mode = v.mode;
    // Values that cannot be read, or are no finite numbers, refuse the file: a default taken in
    // their place would scale or space the whole pattern.
    if (strings::FindFMT_Error_Code != 0 || io::Read_Internal(record, text::Trimmed(format), {key, xm, ym, mode, st}) != 0 ||
        !std::isfinite(xm) || !std::isfinite(ym) || !std::isfinite(st) || Free_Words(record).size() < 5) {
        Set_Patterns_Error(" Error in Intensity file, line " + std::to_string(line) + ": \"" +
                           std::string(text::Trimmed(record)) +
                           "\" does not give the INTER multipliers of x and y, the mode and the step!");
        return false;
    }
    v.x_mul = xm;
    v.y_mul = ym;
    v.mode = mode;
    v.step = st;
    if (!(v.x_mul > 0.0f)) v.x_mul = 1.0f;
    if (!(v.y_mul > 0.0f)) v.y_mul = 1.0f;
    return true;
}

}  // namespace

void Read_Pattern_XYSigma(int unit, Diffraction_Pattern_Type& p, bool gr, std::string* header)
{
    Clear_Patterns_Error();
    Inter_Values inter;
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    p.Scattering_Variable = "";
    Header_Text head;
    auto give_header = [&] {
        if (header) *header = text::Pad(head.text, header->size());
    };
    if (header) *header = std::string(header->size(), ' ');

    // Records after the last "#L r(A)" record (or all of them), and the header records of G(r).
    std::string record;
    int total = 0, h = 1;
    bool columns_record = false;
    while (Read_Padded(unit, record, Record_Length)) {
        ++total;
        if (text::Index(record, "#L r(A)") != 0) {
            h = total;
            total = 0;
            columns_record = true;
        }
    }
    const int N = total;
    const int file_lines = columns_record ? h + N : N;
    if (N < 1) {
        Set_Patterns_Error(" Error in Intensity/Profile file, Number of points negative or zero!");
        return;
    }
    if (Too_Many_Points(N)) return;
    io::Rewind_Unit(unit);
    int line = 0;

    if (gr) {
        for (int k = 0; k < h; ++k) {
            if (!Read_Padded(unit, record, Record_Length)) break;
            ++line;
            head.Add(record);
            if (auto t = After_Keyword(record, "title=", 0)) p.Title = *t;
        }
        p.X_Label = "Distance R(Angstroms)";
        p.Y_Label = "G(R)x1000";
        p.Scattering_Variable = "Distance";
    } else {
        if (!Read_Padded(unit, record, Record_Length)) {
            Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
            return;
        }
        ++line;
        float a = 0.0f, b = 0.0f;
        const bool headless = record.compare(0, 6, "XYDATA") != 0 && io::Read_List_Internal(record, {a, b}) == 0;
        if (headless) {
            // A file without a header starts with its first point, which is data, not a title.
            io::Backspace_Unit(unit);
            --line;
            p.Title = "";
        } else {
            p.Title = record;
            head.Add(record);
        }
        if (!headless && record.compare(0, 6, "XYDATA") != 0) {
            for (;;) {
                if (!Read_Padded(unit, record, Record_Length)) {
                    Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
                    give_header();
                    return;
                }
                ++line;
                record = text::Adjust_Left(record);
                head.Add(record);
                if (Label_Keywords(record, p)) continue;
                if (record[0] == '!' || record[0] == '#') continue;
                if (io::Read_List_Internal(record, {a, b}) == 0) {
                    io::Backspace_Unit(unit);
                    --line;
                    strings::Reset_FindFMT(line);
                    head.Drop_Last(record);
                    break;
                }
            }
        } else if (!headless) {
            int keyword_records = 0;
            while (keyword_records < 5) {
                if (!Read_Padded(unit, record, Record_Length)) {
                    Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
                    give_header();
                    return;
                }
                ++line;
                head.Add(record);
                if (record[0] == '#') continue;
                ++keyword_records;
                if (Label_Keywords(record, p)) continue;
                if (record.compare(0, 5, "INTER") == 0) {
                    if (!Read_Inter(unit, line, inter)) {
                        if (!Patterns_Error) Set_Patterns_Error(" Error reading");
                        give_header();
                        return;
                    }
                } else if (record.compare(0, 4, "TEMP") == 0) {
                    // A temperature that does not read is refused, not taken as 0 K.
                    float t = 0.0f;
                    const std::string value(text::Trimmed(text::Adjust_Left(std::string_view(record).substr(4, 76))));
                    if (!value.empty() && (io::Read_List_Internal(value, {t}) != 0 || !std::isfinite(t))) {
                        Set_Patterns_Error(" Error in Intensity file, line " + std::to_string(line) + ": TEMP \"" +
                                           value + "\" is not a number!");
                        give_header();
                        return;
                    }
                    p.T_Sample = p.T_Setting = t;
                }
            }
            strings::Reset_FindFMT(line);
        }
        if (inter.mode == 0) p.Constant_Step = false;
        else if (inter.mode == 1 || inter.mode == 2) p.Constant_Step = true;
    }
    give_header();
    strings::Reset_FindFMT(line);

    Allocate_Diffraction_Pattern(p, N);
    float sum_var = 0.0f;
    p.Step = 0.0f;
    int j = 0;
    std::string data(Record_Length, ' ');
    std::string format(80, ' ');
    // Every data line holds as many values as the first: a line cut short or holding a lone
    // angle would give its missing values as zeros.
    std::size_t columns = 0;
    std::string first_line;
    for (int k = 0; k < N; ++k) {
        strings::FindFMT(unit, data, "ffff", format);
        if (strings::FindFMT_Error_Code == -1) break;
        const std::string at_line = "line " + std::to_string(strings::FindFMT_Line_Count);
        if (strings::FindFMT_Error_Code != 0) {
            const auto bad = First_Bad_Number(data);
            Set_Patterns_Error(" Error reading X,Y, Sigma Ycalc in profile DATA file, " + at_line +
                               (bad ? ": \"" + std::string(*bad) + "\" is not a number!" : "!"));
            return;
        }
        const std::size_t words = Free_Words(data).size();
        const std::size_t values = std::min<std::size_t>(words, 4);
        if (columns == 0) {
            columns = values;
            first_line = at_line;
        }
        const std::string quoted = ": \"" + std::string(text::Trimmed(data)) + "\"!";
        // A line wider than the first is named with it: either may be the damaged one.
        if (values > columns && columns >= 2) {
            Set_Patterns_Error(" Error in Intensity file, " + at_line + " holds " + std::to_string(words) + " values where " +
                               first_line + ", the first data line, holds " + std::to_string(columns) + quoted);
            return;
        }
        if (values < std::max<std::size_t>(columns, 2)) {
            Set_Patterns_Error(" Error in Intensity file, " + at_line + " holds " + std::to_string(values) + " of the " +
                               std::to_string(std::max<std::size_t>(columns, 2)) + " values of a data line" + quoted);
            return;
        }
        float x = 0.0f, y = 0.0f, s = 0.0f, c = 0.0f, dr = 0.0f;
        const int status = gr ? io::Read_Internal(data, text::Trimmed(format), {x, y, dr, s})
                              : io::Read_Internal(data, text::Trimmed(format), {x, y, s, c});
        if (status != 0) {
            Set_Patterns_Error(" Error in Intensity file, check your instr parameter!");
            return;
        }
        // The spacing column of G(r) is not kept, but one that is no number is no whole line.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(s) || !std::isfinite(c) || !std::isfinite(dr)) {
            const auto bad = First_Bad_Number(data);
            Set_Patterns_Error(" Error in Intensity file, a value that is not a finite number in line " +
                               std::to_string(strings::FindFMT_Line_Count) + (bad ? ": \"" + std::string(*bad) + "\"!" : "!"));
            return;
        }
        if (j >= 10 && std::abs(x) < 1.0e-6f && y < 1.0e-6f && s < 1.0e-6f) break;
        // The file cut within its last point: a value of it may stand cut short.
        if (strings::FindFMT_Line_Count == file_lines && File_Ends_Within_A_Line(unit)) {
            Set_Patterns_Error(" Error in Intensity file, the file ends within " + at_line + ": \"" + std::string(text::Trimmed(data)) +
                               "\"!");
            return;
        }
        const auto i = static_cast<std::size_t>(j++);
        p.X[i] = inter.x_mul * x;
        p.Y[i] = inter.y_mul * y;
        p.Ycalc[i] = inter.y_mul * c;
        const float v = (inter.y_mul * s) * (inter.y_mul * s);
        sum_var += v;
        p.Sigma[i] = v < 1.0e-6f ? 1.0f : v;
        if (j >= 2) p.Step += p.X[i] - p.X[i - 1];
    }
    const int n = j;
    // The mean spacing and the spline need two points.
    if (n < 2) {
        Set_Patterns_Error(" Error in Intensity/Profile file, fewer than two points were read!");
        return;
    }
    p.X_Min = p.X[0];
    p.X_Max = p.X[static_cast<std::size_t>(n - 1)];
    if (sum_var < 1.0e-6f)
        for (int i = 0; i < n; ++i) p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);

    if (inter.mode != 0 && inter.mode != 2) {
        if (!(inter.step > 0.0f)) {
            Set_Patterns_Error(" Error in Intensity/Profile file, the INTER record asks for interpolation without a step!");
            return;
        }
        const float d = p.X_Max - p.X_Min;
        const int m = Point_Count(d / inter.step + 1.05f, false);
        if (m < 1) {
            Set_Patterns_Error(" Error in Intensity/Profile file, the positions decrease: no interpolation grid!");
            return;
        }
        if (m > N) {
            p.Num_Points = n;
            p.Step = d / static_cast<float>(n - 1);
        } else {
            p.Num_Points = m;
            p.Step = inter.step;
        }
        const std::span<const float> x(p.X.data(), static_cast<std::size_t>(n));
        std::vector<float> y2(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(p.Num_Points));
        for (std::vector<float>* column : {&p.Y, &p.Sigma}) {
            const std::span<const float> y(column->data(), static_cast<std::size_t>(n));
            mathgen::Spline_Second_Derivatives(x, y, n, Natural_End, Natural_End, y2);
            for (int i = 0; i < p.Num_Points; ++i) {
                float v = 0.0f;
                mathgen::Spline_Interpolate(x, y, y2, n, p.X_Min + static_cast<float>(i) * p.Step, v);
                work[static_cast<std::size_t>(i)] = column == &p.Sigma ? std::abs(v) : v;
            }
            std::copy(work.begin(), work.end(), column->begin());
        }
        // The positions follow the intensities onto the grid.
        for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
        p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    } else {
        p.Step = p.Step / static_cast<float>(n - 1);
        p.Num_Points = n;
    }
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
