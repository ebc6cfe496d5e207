// PANalytical exports: CSV, UDF, JCP (JCAMP-like) and XRDML, read line by line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"
#include "halvane/patterns/vendor_lines.h"

namespace halvane::patterns {

namespace {

constexpr std::string_view Csv_Error = " Error reading a profile CSV-DATA file: end of file";
constexpr std::string_view Udf_Error = " Error reading a profile UDF-DATA file: end of file";
constexpr std::string_view Jcp_Error = " Error reading a profile JCP-DATA file: end of file";
constexpr std::string_view Xrdml_Error = " Error reading a profile XRDML-DATA file: end of file";
constexpr std::string_view Xrdml_Prefix = " Error reading a profile XRDML-DATA file: end of file while trying to read ";

constexpr int Plain[] = {0};

void Absolute_Variances(Diffraction_Pattern_Type& p)
{
    for (int i = 0; i < p.Num_Points; ++i) p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
}

// A header count the file cannot hold (per_line values a line of at least one byte), or no count.
bool Count_Beyond_File(int unit, double count, int per_line)
{
    return !std::isfinite(count) || count > Max_Pattern_Points ||
           count > static_cast<double>(per_line) * static_cast<double>(Unit_Bytes_Left(unit));
}

// The words of a refusal of the format: its own message, which the layer's refusal follows.
std::string Format_Words(std::string_view format) { return " Error reading a profile " + std::string(format) + "-DATA file:"; }

// A header key's values (one, or the two of a range), each a number and nothing after them:
// false with the refusal set.
bool Key_Values(std::string_view format, int line, std::string_view value, std::initializer_list<reading::Item> items,
                const reading::Word_Rules& rules = {})
{
    const std::string refusal = reading::Read_Items(Pattern_Record(value, line), std::span<const reading::Item>(items.begin(), items.size()),
                                                    rules, true);
    if (refusal.empty()) return true;
    Refuse_Pattern(Format_Words(format), refusal);
    return false;
}

// The refusal of a data line: a word that is no number of its column, or a count of values that
// is not the format's (due_low to due_high).
void Refuse_Row(std::string_view format, int line, std::string_view text, Row_Read read, const Bad_Word& bad,
                std::size_t given, std::size_t due_low, std::size_t due_high)
{
    if (read != Row_Read::Numbers) {
        Refuse_Pattern(Format_Words(format),
                       reading::Refusal(Pattern_Text().name, line, static_cast<int>(bad.index) + 1, "", bad.word, bad.why));
    } else if (given < due_low) {
        Refuse_Pattern(Format_Words(format), reading::Missing_Item_Refusal(Pattern_Record(text, line), static_cast<int>(given) + 1, ""));
    } else {
        const auto words = Data_Words(text);
        Refuse_Pattern(Format_Words(format),
                       reading::Refusal(Pattern_Text().name, line, static_cast<int>(due_high) + 1, "", words[due_high],
                                        "stands past the " + std::to_string(due_high) + " values a line holds"));
    }
}

// Whether a record after the one the data ended at gives numbers: that one was a damaged data
// line, not the end of the data.
bool Data_Go_On(int unit)
{
    std::string line;
    std::vector<float> values;
    while (io::Read_Record(unit, line) == 0) {
        Row_Values(line, Plain, values);
        if (!values.empty()) return true;
    }
    return false;
}

// Whether a word of the line reads as a number: one that ends the data holds none.
bool Holds_A_Number(std::string_view line)
{
    for (const std::string_view word : Data_Words(line)) {
        float v = 0.0f;
        if (reading::Number_Problem(word, v).empty()) return true;
    }
    return false;
}

}  // namespace

void Read_CSV_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    p.Constant_Step = false;
    std::string line;
    Pattern_Lines in{unit};
    const auto fail = [&] {
        Refuse_Pattern(Csv_Error, reading::Where(Pattern_Text().name, in.line + 1) + ": the file ends before this line");
    };
    for (;;) {
        if (!in.Next(line)) return fail();
        line.resize(std::max<std::size_t>(line.size(), 180), ' ');
        if (line.starts_with("Title 1")) {
            p.Title = line.substr(7);
            continue;
        }
        if (line.starts_with("[Scan points]")) break;
        // Each key's value, a number; the range gives two.
        const reading::Word_Rules comma{.commas = true};
        if (line.starts_with("K-Alpha1 wavelength")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 21), {{p.Conversion_Constants[0], "K-Alpha1 wavelength"}}, comma)) return;
        } else if (line.starts_with("K-Alpha2 wavelength")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 21), {{p.Conversion_Constants[1], "K-Alpha2 wavelength"}}, comma)) return;
        } else if (line.starts_with("Ratio K-Alpha2/K-Alpha1")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 25), {{p.Conversion_Constants[2], "Ratio K-Alpha2/K-Alpha1"}}, comma))
                return;
        } else if (line.starts_with("Data angle range")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 18),
                            {{p.X_Min, "first angle", Two_Theta_Range}, {p.X_Max, "last angle", Two_Theta_Range}}, comma))
                return;
        } else if (line.starts_with("Scan step size")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 16), {{p.Step, "Scan step size"}}, comma)) return;
        } else if (line.starts_with("No. of points")) {
            if (!Key_Values("CSV", in.line, Key_Value_Text(line, 15), {{p.Num_Points, "No. of points", {1, reading::Default_Bound}}}, comma))
                return;
        }
    }
    if (!in.Next(line)) return fail();
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in (Csv)Intensity file, Number of points negative or zero!");
        return;
    }
    // Growing storage: the header's count only bounds the lines read.
    std::vector<float> x, y, values;
    std::size_t columns = 0;
    for (int i = 1; i <= p.Num_Points; ++i) {
        if (!in.Next(line)) break;
        // A line that does not begin with a number ends the data, unless it holds one or data
        // lines follow it; one that does gives the columns of the first, each a number.
        Bad_Word bad;
        const Row_Read read = Row_Values(line, Plain, values, &bad);
        if (values.empty() && read != Row_Read::Not_Finite) {
            if (!Holds_A_Number(line) && !Data_Go_On(unit)) break;
            Refuse_Row("CSV", in.line, line, Row_Read::Not_A_Number, bad, 0, 2, 2);
            return;
        }
        if (columns == 0) columns = std::max<std::size_t>(Data_Words(line).size(), 2);
        if (read != Row_Read::Numbers || values.size() != columns) {
            Refuse_Row("CSV", in.line, line, read, bad, values.size(), columns, columns);
            return;
        }
        x.push_back(values[0]);
        y.push_back(values[1]);
    }
    if (y.empty()) return fail();
    Store_Points(p, y, &x);
    Absolute_Variances(p);
    Vendor_Intensity_Range(p);
}

void Read_UDF_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    p.Constant_Step = true;
    std::string line;
    Pattern_Lines in{unit};
    const auto fail = [&](std::string_view what) {
        Refuse_Pattern(Udf_Error, reading::Where(Pattern_Text().name, in.line + 1) + ": the file ends before this line, " +
                                      std::string(what));
    };
    for (bool first = true;; first = false) {
        if (!in.Next(line)) return fail("before RawScan");
        line.resize(std::max<std::size_t>(line.size(), 132), ' ');
        if (first) p.Title = line;
        if (line.starts_with("RawScan")) break;
        // Each key's value after its comma, a number; the range gives two.
        const struct {
            std::string_view key;
            float* first;
            float* second;
        } keys[] = {{"LabdaAlpha1", &p.Conversion_Constants[0], nullptr},
                    {"LabdaAlpha2", &p.Conversion_Constants[1], nullptr},
                    {"RatioAlpha21", &p.Conversion_Constants[2], nullptr},
                    {"DataAngleRange", &p.X_Min, &p.X_Max},
                    {"ScanStepSize", &p.Step, nullptr}};
        for (const auto& k : keys) {
            if (!line.starts_with(std::string(k.key) + ",")) continue;
            const std::string_view value = Key_Value_Text(line, k.key.size() + 2, true);
            const bool ok = k.second ? Key_Values("UDF", in.line, value,
                                                  {{*k.first, "first angle", Two_Theta_Range}, {*k.second, "last angle", Two_Theta_Range}})
                                     : Key_Values("UDF", in.line, value, {{*k.first, k.key}});
            if (!ok) return;
        }
    }
    // Counted here, once the range and the step are both known, whatever their order.
    const double count = std::floor((static_cast<double>(p.X_Max) - p.X_Min) / p.Step + 1.2);
    if (Count_Beyond_File(unit, count, 8) || count < 1.0) {
        Refuse_Pattern(Udf_Error, reading::Where(Pattern_Text().name, in.line) +
                                      ": DataAngleRange and ScanStepSize give no count of points the file can hold");
        return;
    }
    p.Num_Points = static_cast<int>(count);
    Allocate_Diffraction_Pattern(p);
    if (Patterns_Error) return;
    // Eight counts a line, the rest on the last, read by words: a line of more or fewer would put
    // the counts after it at other angles.
    std::vector<float> values;
    for (int i = 0; i < p.Num_Points;) {
        if (!in.Next(line)) return fail("before the " + std::to_string(p.Num_Points) + " counts of its range");
        if (Data_Words(line).empty()) continue;  // a blank line holds no count
        std::string_view data = text::Trimmed(line);
        if (data.ends_with('/')) data.remove_suffix(1);  // the close of the scan
        const int due = std::min(8, p.Num_Points - i);
        Bad_Word bad;
        const Row_Read read = Row_Values(data, Plain, values, &bad);
        if (read != Row_Read::Numbers || values.size() < static_cast<std::size_t>(due) || values.size() > 8) {
            Refuse_Row("UDF", in.line, data, read, bad, values.size(), static_cast<std::size_t>(due), 8);
            return;
        }
        std::copy(values.begin(), values.begin() + due, p.Y.begin() + i);
        i += due;
    }
    Absolute_Variances(p);
    for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
    Vendor_Intensity_Range(p);
}

void Read_JCP_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    p.Constant_Step = false;
    std::string line;
    Pattern_Lines in{unit};
    const auto fail = [&](std::string_view words, std::string_view what) {
        Refuse_Pattern(words, reading::Where(Pattern_Text().name, in.line + 1) + ": the file ends before this line, " +
                                  std::string(what));
    };
    bool counted = false;
    for (bool first = true;; first = false) {
        if (!in.Next(line)) return fail(Jcp_Error, "before ## END=");
        line.resize(std::max<std::size_t>(line.size(), 132), ' ');
        if (first) p.Title = line;
        if (line.starts_with("## END=")) break;
        // Each key's value after its "=", a number.
        const struct {
            std::string_view key;
            float* value;
        } keys[] = {{"##$WAVELENGTH ALPHA1=", &p.Conversion_Constants[0]},
                    {"##$WAVELENGTH ALPHA2=", &p.Conversion_Constants[1]},
                    {"##$INTENSITY RATIO ALPHA2/ALPHA1=", &p.Conversion_Constants[2]},
                    {"## FIRSTX=", &p.X_Min},
                    {"## LASTX= ", &p.X_Max},
                    {"## DELTAX=", &p.Step}};
        for (const auto& k : keys)
            if (line.starts_with(k.key) &&
                !Key_Values("JCP", in.line, Key_Value_Text(line, k.key.size() + 1), {{*k.value, text::Trimmed(k.key)}}))
                return;
        if (line.starts_with("## NPOINTS=")) {
            if (!Key_Values("JCP", in.line, Key_Value_Text(line, 12), {{p.Num_Points, "## NPOINTS=", Point_Count_Range}}))
                return;
            if (Count_Beyond_File(unit, p.Num_Points, 5)) {
                Refuse_Pattern(Format_Words("JCP"), reading::Where(Pattern_Text().name, in.line) + ": ## NPOINTS= gives " +
                                                        std::to_string(p.Num_Points) + " points, more than the file can hold");
                return;
            }
            counted = true;
        } else if (line.starts_with("## XYDATA= X++<Y..Y>")) {
            if (!counted) {
                Refuse_Pattern(Format_Words("JCP"), reading::Where(Pattern_Text().name, in.line) +
                                                        ": the data begin before ## NPOINTS= gives their count");
                return;
            }
            Allocate_Diffraction_Pattern(p);
            if (Patterns_Error) return;
            // An angle and five counts a line, read by words: a line of more or fewer would put
            // counts at other angles.
            std::vector<float> values;
            for (int i = 1; i <= p.Num_Points;) {
                if (!in.Next(line)) return fail(Xrdml_Error, "before the " + std::to_string(p.Num_Points) + " counts of ## NPOINTS=");
                if (Data_Words(line).empty()) continue;  // a blank line holds no count
                const int due = std::min(5, p.Num_Points - i + 1);
                Bad_Word bad;
                const Row_Read read = Jcp_Row(line, static_cast<std::size_t>(due), 0, values, &bad);
                if (read != Row_Read::Numbers || values.size() < static_cast<std::size_t>(1 + due) || values.size() > 6) {
                    Refuse_Row("JCP", in.line, line, read, bad, values.size(), static_cast<std::size_t>(1 + due), 6);
                    return;
                }
                for (int k = 0; k < due; ++k) {
                    p.Y[static_cast<std::size_t>(i - 1 + k)] = values[static_cast<std::size_t>(1 + k)];
                    p.X[static_cast<std::size_t>(i - 1 + k)] = values[0] + static_cast<float>(k) * p.Step;
                }
                i += due;
            }
        }
    }
    const int points = std::min<int>(p.Num_Points, static_cast<int>(p.Y.size()));
    for (int i = 0; i < points; ++i) p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
    if (points < p.Num_Points || points < 1) {
        // A count given after the data block has no points behind it.
        Refuse_Pattern(Xrdml_Error, reading::Where(Pattern_Text().name, in.line) + ": ## END= closes a file of no data block");
        return;
    }
    Vendor_Intensity_Range(p);
}

void Read_XRDML_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    std::string line;
    const std::size_t scans_announced = Count_Xrdml_Scans(unit);
    int lines = 0;
    const auto fail = [&](std::string_view what) {
        Refuse_Pattern(std::string(Xrdml_Prefix) + std::string(what),
                       reading::Where(Pattern_Text().name, lines + 1) + ": the file ends before this line, before " +
                           std::string(text::Trimmed(what)));
    };
    const auto next = [&] {
        if (io::Read_Record(unit, line) != 0) return false;
        ++lines;
        return true;
    };
    // A tag's value, one number; false with the refusal set.
    const auto number = [&](std::string_view tag, std::string_view v, float& target) {
        return Key_Values("XRDML", lines, v, {{target, tag}});
    };

    // The four wavelength elements on consecutive lines.
    for (;;) {
        if (!next()) return fail("Wavelength");
        std::string_view v;
        if (!Text_Between(line, "<kAlpha1 unit=\"Angstrom\">", "</kAlpha1>", v)) continue;
        if (!number("<kAlpha1>", v, p.Conversion_Constants[0])) return;
        if (!next()) return fail("Wavelength");
        if (!Text_Between(line, "<kAlpha2 unit=\"Angstrom\">", "</kAlpha2>", v)) continue;
        if (!number("<kAlpha2>", v, p.Conversion_Constants[1])) return;
        if (!next()) return fail("Wavelength");
        if (!Text_Between(line, "<kBeta unit=\"Angstrom\">", "</kBeta>", v)) continue;
        if (!number("<kBeta>", v, p.Conversion_Constants[3])) return;
        if (!next()) return fail("Wavelength");
        if (!Text_Between(line, "<ratioKAlpha2KAlpha1>", "</ratioKAlpha2KAlpha1>", v)) continue;
        if (!number("<ratioKAlpha2KAlpha1>", v, p.Conversion_Constants[2])) return;
        break;
    }
    do {
        if (!next()) return fail("positions axis=\"2Theta\"");
    } while (line.find(Xrdml_Axis_Tag) == std::string::npos);
    std::string_view v;
    do {
        if (!next()) return fail("2Theta_min");
    } while (!Text_Between(line, "<startPosition>", "</startPosition>", v));
    if (!number("<startPosition>", v, p.X_Min)) return;
    do {
        if (!next()) return fail("<endPosition>");
    } while (!Text_Between(line, "<endPosition>", "</endPosition>", v));
    if (!number("<endPosition>", v, p.X_Max)) return;

    // Scan lines read whole; a scan not closed on its line is cut and fails.
    std::vector<std::string> scans;
    std::vector<int> scan_lines;
    while (scans.size() < scans_announced) {
        if (!next()) return fail("<intensities unit=\"counts\">");
        if (line.find(Xrdml_Scan_Tag) == std::string::npos) continue;
        if (!Text_Between(line, Xrdml_Scan_Tag, Xrdml_Scan_End, v)) {
            Refuse_Pattern(std::string(Xrdml_Prefix) + "<intensities unit=\"counts\">",
                           reading::Where(Pattern_Text().name, lines) + ": the scan is not closed on its line by " +
                               std::string(Xrdml_Scan_End));
            return;
        }
        scans.emplace_back(text::Trimmed(v.substr(std::min(v.find_first_not_of(' '), v.size()))));
        scan_lines.push_back(lines);
    }
    if (scans.empty()) return fail("<intensities unit=\"counts\">");
    // The measurement closed: a file cut after its scans is no whole file either.
    do {
        if (!next()) return fail("</xrdMeasurements>");
    } while (line.find("</xrdMeasurements>") == std::string::npos);
    // Blanks and tabs alike separate the counts: a tab taken for part of a word would spread the
    // scan's counts over fewer points, each at another angle.
    const auto words = static_cast<long long>(Data_Words(scans.front()).size());
    // One point gives no step.
    if (words <= 1) {
        Set_Patterns_Error(" Error reading a profile XRDML-DATA file: npts <= 0 !!! ");
        return;
    }
    if (words > Max_Pattern_Points) {
        Too_Many_Points(Max_Pattern_Points + 1);
        return;
    }
    p.Num_Points = static_cast<int>(words);
    Allocate_Diffraction_Pattern(p);
    if (Patterns_Error) return;
    p.Step = (p.X_Max - p.X_Min) / static_cast<float>(p.Num_Points - 1);
    const auto n = static_cast<std::size_t>(p.Num_Points);
    std::vector<long long> sum(n, 0);
    for (std::size_t s = 0; s < scans.size(); ++s) {
        const auto counts = Data_Words(scans[s]);
        // Every scan gives a count at each angle of the first.
        for (std::size_t i = 0; i < n && i < counts.size(); ++i) {
            int c = 0;
            if (const std::string why = reading::Number_Problem(counts[i], c, {0, reading::Default_Bound}); !why.empty()) {
                Refuse_Pattern(Format_Words("XRDML"),
                               reading::Refusal(Pattern_Text().name, scan_lines[s], static_cast<int>(i) + 1, "count", counts[i], why));
                return;
            }
            sum[i] += c;
        }
        if (counts.size() != n) {
            Refuse_Pattern(Format_Words("XRDML"), reading::Where(Pattern_Text().name, scan_lines[s]) + ": the scan gives " +
                                                      std::to_string(counts.size()) + " counts where the first, line " +
                                                      std::to_string(scan_lines[0]) + ", gives " + std::to_string(n));
            return;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        p.Y[i] = static_cast<float>(sum[i]);
        p.Sigma[i] = std::abs(p.Y[i]);
        p.X[i] = p.X_Min + static_cast<float>(i) * p.Step;
    }
    Vendor_Intensity_Range(p);
}

}  // namespace halvane::patterns
