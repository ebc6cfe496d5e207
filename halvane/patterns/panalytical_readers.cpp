// PANalytical exports: CSV, UDF, JCP (JCAMP-like) and XRDML, read line by line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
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

// Why a data line is refused: the format's message, the line and the reason, with the value as
// written that is no finite number.
std::string Row_Fault(std::string_view format, Row_Read read, int line, std::size_t given, std::string_view due,
                      std::string_view text = {})
{
    const std::string at = " in line " + std::to_string(line);
    const std::string head = " Error reading a profile " + std::string(format) + "-DATA file: ";
    const auto bad = First_Bad_Number(text);
    const std::string written = bad ? ": \"" + std::string(*bad) + "\"" : std::string();
    if (read == Row_Read::Not_A_Number) return head + "a value that is not a number" + at + written;
    if (read == Row_Read::Not_Finite) return head + "a value that is not a finite number" + at + written;
    return head + std::to_string(given) + " values" + at + " where " + std::string(due) + " are due";
}

// A header key line whose value does not read, is no finite number or is not there.
std::string Key_Fault(std::string_view format, int line, std::string_view key, std::string_view value)
{
    const std::string head = " Error reading a profile " + std::string(format) + "-DATA file: line " + std::to_string(line) + ": " +
                             std::string(key);
    const std::string written(text::Trimmed(text::Adjust_Left(value)));
    if (written.empty()) return head + " gives no value";
    if (const auto bad = First_Bad_Number(written)) return head + " \"" + std::string(*bad) + "\" is not a finite number";
    return head + " \"" + std::string(written) + "\" does not give its values";
}

// The header count of a key line, a whole number alone; false with the refusal set.
bool Key_Count(std::string_view format, int line, std::string_view key, std::string_view value, int& count)
{
    if (Free_Value(value, count) && Data_Words(value).size() == 1) return true;
    Set_Patterns_Error(Key_Fault(format, line, key, value));
    return false;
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

// Whether a word of the line reads as a finite number: one that ends the data holds none.
bool Holds_A_Number(std::string_view line)
{
    float v = 0.0f;
    for (const std::string_view word : Free_Words(line))
        if (Free_Value(word, v) && std::isfinite(v)) return true;
    return false;
}

// Whether no record follows the one last read.
bool Data_End(int unit)
{
    std::string next;
    return io::Read_Record(unit, next) != 0;
}

// Whether the file ends within the data line last read (no record after it, no line end).
bool Cut_In_Last_Line(int unit) { return Data_End(unit) && File_Ends_Within_A_Line(unit); }

// A file that ends within its data line (line, as written) is refused: its last value may be cut short.
bool Cut_Within(std::string_view format, bool ended_within, int line, std::string_view text)
{
    if (!ended_within) return false;
    Set_Patterns_Error(" Error reading a profile " + std::string(format) + "-DATA file: the file ends within line " +
                       std::to_string(line) + ": \"" + std::string(text::Trimmed(text::Adjust_Left(text))) + "\"");
    return true;
}

}  // namespace

void Read_CSV_Pattern(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    p.Constant_Step = false;
    std::string line;
    auto fail = [] { Set_Patterns_Error(Csv_Error); };
    int lines = 0;
    for (;;) {
        if (!Read_Padded(unit, line, 180)) return fail();
        ++lines;
        if (line.starts_with("Title 1")) {
            p.Title = line.substr(7);
            continue;
        }
        if (line.starts_with("[Scan points]")) break;
        // Each key's value, read as a finite number; the range gives two.
        const struct {
            std::string_view key;
            std::size_t column;
            float* first;
            float* second;
        } keys[] = {{"K-Alpha1 wavelength", 21, &p.Conversion_Constants[0], nullptr},
                    {"K-Alpha2 wavelength", 21, &p.Conversion_Constants[1], nullptr},
                    {"Ratio K-Alpha2/K-Alpha1", 25, &p.Conversion_Constants[2], nullptr},
                    {"Data angle range", 18, &p.X_Min, &p.X_Max},
                    {"Scan step size", 16, &p.Step, nullptr}};
        for (const auto& k : keys) {
            if (!line.starts_with(k.key)) continue;
            const std::string_view value = Key_Value_Text(line, k.column);
            const bool ok = k.second ? io::Read_List_Internal(value, {*k.first, *k.second}) == 0 && std::isfinite(*k.second)
                                     : Free_Value(value, *k.first);
            if (!ok || !std::isfinite(*k.first) || First_Bad_Number(value)) {
                Set_Patterns_Error(Key_Fault("CSV", lines, k.key, value));
                return;
            }
        }
        if (line.starts_with("No. of points") && !Key_Count("CSV", lines, "No. of points", Key_Value_Text(line, 15), p.Num_Points))
            return;
    }
    if (!Read_Padded(unit, line, 180)) return fail();
    ++lines;
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in (Csv)Intensity file, Number of points negative or zero!");
        return;
    }
    // Growing storage: the header's count only bounds the lines read.
    std::vector<float> x, y, values;
    std::size_t columns = 0;
    bool file_end = false;
    std::string last;
    for (int i = 1; i <= p.Num_Points; ++i) {
        if (!Read_Padded(unit, line, 180)) {
            file_end = true;
            break;
        }
        ++lines;
        last = line;
        // A line that does not begin with a number ends the data, unless it holds one or data lines
        // follow it;
        // one that does gives the columns of the first, each a finite number.
        const Row_Read read = Row_Values(line, Plain, values);
        if (values.empty() && read != Row_Read::Not_Finite) {
            if (!Holds_A_Number(line) && !Data_Go_On(unit)) break;
            Set_Patterns_Error(Row_Fault("CSV", Row_Read::Not_A_Number, lines, 0, {}, line));
            return;
        }
        if (columns == 0) columns = std::max<std::size_t>(Data_Words(line).size(), 2);
        if (read != Row_Read::Numbers || values.size() != columns) {
            Set_Patterns_Error(Row_Fault("CSV", read, lines, values.size(), std::to_string(columns), line));
            return;
        }
        x.push_back(values[0]);
        y.push_back(values[1]);
    }
    if (y.empty()) return fail();
    if (Cut_Within("CSV", file_end ? File_Ends_Within_A_Line(unit) : static_cast<int>(y.size()) == p.Num_Points && Cut_In_Last_Line(unit),
                   lines, last))
        return;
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
    auto fail = [] { Set_Patterns_Error(Udf_Error); };
    bool first = true;
    int lines = 0;
    for (;;) {
        if (!Read_Padded(unit, line, 132)) return fail();
        ++lines;
        if (first) p.Title = line;
        first = false;
        if (line.starts_with("RawScan")) break;
        // Each key's value after its comma, a finite number; the range gives two.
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
            bool ok = true;
            if (k.second) {
                const std::size_t comma = value.find(',');
                ok = comma != std::string_view::npos && Free_Value(value.substr(0, comma), *k.first) &&
                     Free_Value(value.substr(comma + 1), *k.second) && std::isfinite(*k.second);
            } else {
                ok = Free_Value(value, *k.first);
            }
            if (!ok || !std::isfinite(*k.first) || First_Bad_Number(value)) {
                Set_Patterns_Error(Key_Fault("UDF", lines, k.key, value));
                return;
            }
        }
    }
    // Counted here, once the range and the step are both known, whatever their order.
    const double count = std::floor((static_cast<double>(p.X_Max) - p.X_Min) / p.Step + 1.2);
    if (Count_Beyond_File(unit, count, 8) || count < 1.0) return fail();
    p.Num_Points = static_cast<int>(count);
    Allocate_Diffraction_Pattern(p);
    if (Patterns_Error) return;
    // Eight counts a line, the rest on the last, read by words: a line of more or fewer would put
    // the counts after it at other angles. Counts past the announced number are not kept.
    std::vector<float> values;
    for (int i = 0; i < p.Num_Points;) {
        if (io::Read_Record(unit, line) != 0) return fail();
        ++lines;
        if (Data_Words(line).empty()) continue;  // a blank line holds no count
        std::string_view data = text::Trimmed(line);
        if (data.ends_with('/')) data.remove_suffix(1);  // the close of the scan
        const int due = std::min(8, p.Num_Points - i);
        const Row_Read read = Row_Values(data, Plain, values);
        if (read != Row_Read::Numbers || values.size() < static_cast<std::size_t>(due) || values.size() > 8) {
            // The file ending after a short line: its data end before their count.
            if (read == Row_Read::Numbers && values.size() < static_cast<std::size_t>(due) && Data_End(unit))
                return Cut_Within("UDF", File_Ends_Within_A_Line(unit), lines, line) ? void() : fail();
            Set_Patterns_Error(Row_Fault("UDF", read, lines, values.size(), due == 8 ? "8" : std::to_string(due) + " to 8", data));
            return;
        }
        std::copy(values.begin(), values.begin() + due, p.Y.begin() + i);
        i += due;
    }
    if (Cut_Within("UDF", Cut_In_Last_Line(unit), lines, line)) return;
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
    bool first = true;
    int lines = 0;
    for (;;) {
        if (!Read_Padded(unit, line, 132)) {
            Set_Patterns_Error(Jcp_Error);
            return;
        }
        ++lines;
        if (first) p.Title = line;
        first = false;
        bool ok = true;
        if (line.starts_with("## END=")) break;
        // Each key's value after its "=", a finite number.
        const struct {
            std::string_view key;
            float* value;
        } keys[] = {{"##$WAVELENGTH ALPHA1=", &p.Conversion_Constants[0]},
                    {"##$WAVELENGTH ALPHA2=", &p.Conversion_Constants[1]},
                    {"##$INTENSITY RATIO ALPHA2/ALPHA1=", &p.Conversion_Constants[2]},
                    {"## FIRSTX=", &p.X_Min},
                    {"## LASTX= ", &p.X_Max},
                    {"## DELTAX=", &p.Step}};
        for (const auto& k : keys) {
            if (!line.starts_with(k.key)) continue;
            const std::string_view value = Key_Value_Text(line, k.key.size() + 1);
            if (!Free_Value(value, *k.value) || !std::isfinite(*k.value) || First_Bad_Number(value)) {
                Set_Patterns_Error(Key_Fault("JCP", lines, text::Trimmed(k.key), value));
                return;
            }
        }
        if (line.starts_with("## NPOINTS=")) {
            if (!Key_Count("JCP", lines, "## NPOINTS=", Key_Value_Text(line, 12), p.Num_Points)) return;
            ok = p.Num_Points > 0 && !Count_Beyond_File(unit, p.Num_Points, 5);
        } else if (line.starts_with("## XYDATA= X++<Y..Y>")) {
            Allocate_Diffraction_Pattern(p);
            if (Patterns_Error) return;
            // An angle and five counts a line, read by words: a line of more or fewer would put
            // counts at other angles.
            std::vector<float> values;
            for (int i = 1; i <= p.Num_Points;) {
                if (io::Read_Record(unit, line) != 0) {
                    Set_Patterns_Error(Xrdml_Error);
                    return;
                }
                ++lines;
                if (Data_Words(line).empty()) continue;  // a blank line holds no count
                const int due = std::min(5, p.Num_Points - i + 1);
                const Row_Read read = Jcp_Row(line, static_cast<std::size_t>(due), 0, values);
                if (read != Row_Read::Numbers || values.size() < static_cast<std::size_t>(1 + due) || values.size() > 6) {
                    // A label line, or the file ending after a short line: the data end before their count.
                    const bool label = values.empty() && text::Trimmed(text::Adjust_Left(line)).starts_with("##");
                    if (label || (read == Row_Read::Numbers && values.size() < static_cast<std::size_t>(1 + due) && Data_End(unit))) {
                        if (!label && Cut_Within("JCP", File_Ends_Within_A_Line(unit), lines, line)) return;
                        Set_Patterns_Error(Xrdml_Error);
                        return;
                    }
                    Set_Patterns_Error(
                        Row_Fault("JCP", read, lines, values.size(), due == 5 ? "6" : std::to_string(1 + due) + " to 6", line));
                    return;
                }
                for (int k = 0; k < due; ++k) {
                    p.Y[static_cast<std::size_t>(i - 1 + k)] = values[static_cast<std::size_t>(1 + k)];
                    p.X[static_cast<std::size_t>(i - 1 + k)] = values[0] + static_cast<float>(k) * p.Step;
                }
                i += due;
            }
        }
        if (!ok) {
            Set_Patterns_Error(Xrdml_Error);
            return;
        }
    }
    const int points = std::min<int>(p.Num_Points, static_cast<int>(p.Y.size()));
    for (int i = 0; i < points; ++i) p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
    if (points < p.Num_Points) {
        // A count given after the data block has no points behind it.
        Set_Patterns_Error(Xrdml_Error);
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
    auto fail = [](std::string_view what) { Set_Patterns_Error(std::string(Xrdml_Prefix) + std::string(what)); };
    int lines = 0;
    const auto next = [&] {
        if (io::Read_Record(unit, line) != 0) return false;
        ++lines;
        return true;
    };
    // A tag's value, one finite number; false with the refusal set.
    const auto number = [&](std::string_view tag, std::string_view v, float& target) {
        if (Free_Value(v, target) && std::isfinite(target) && !First_Bad_Number(v) && Data_Words(v).size() == 1) return true;
        Set_Patterns_Error(Key_Fault("XRDML", lines, tag, v));
        return false;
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
        if (!next()) return fail("positions axis=\"2Theta\" ");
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
        if (!Text_Between(line, Xrdml_Scan_Tag, Xrdml_Scan_End, v)) return fail("<intensities unit=\"counts\">");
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
    const std::string head = " Error reading a profile XRDML-DATA file: line ";
    for (std::size_t s = 0; s < scans.size(); ++s) {
        const auto counts = Data_Words(scans[s]);
        // Every scan gives a count at each angle of the first.
        if (counts.size() != n) {
            Set_Patterns_Error(head + std::to_string(scan_lines[s]) + ": the scan gives " + std::to_string(counts.size()) +
                               " counts where the first, line " + std::to_string(scan_lines[0]) + ", gives " + std::to_string(n));
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            int c = 0;
            if (!Free_Value(counts[i], c) || Free_Words(counts[i]).size() != 1) {
                Set_Patterns_Error(head + std::to_string(scan_lines[s]) + ": count \"" + std::string(counts[i]) + "\" is not a count");
                return;
            }
            sum[i] += c;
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
