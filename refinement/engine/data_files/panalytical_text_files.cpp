// PANalytical text formats: key-line headings and the counts of UDF, CSV and JCP files.
#include "refinement/engine/data_files/panalytical_text_files.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/patterns/vendor_lines.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using halvane::patterns::Key_Value_Text;

namespace {

constexpr int Listing = 7;

[[noreturn]] void End_Of_File_Stop(std::string_view format)
{
    Write_Message(" Error reading a profile " + std::string(format) + "-DATA file: end of file!");
    Data_File_Stop(" Program interrupted");
}

// Columns first..last (1-based) of a line of at least last characters (a title).
std::string_view Columns(const std::string& line, std::size_t first, std::size_t last)
{
    return std::string_view(line).substr(first - 1, last - first + 1);
}

// The number of a key line's value text, named by its key (the words before the value), at line
// `at`; false (value unchanged) when the text is blank, unless the value is one the reader needs.
// A value that is no number of its key is refused with the format's words.
template <typename T>
bool Value(std::string_view t, std::string_view key, int at, T& value, reading::Range range = {}, bool needed = false)
{
    if (text::Trimmed(t).empty()) {
        if (needed) Data_Refusal_Stop(reading::Missing_Item_Refusal(Data_Record(t, at), 1, key));
        return false;
    }
    const reading::Item item[] = {{value, key, range}};
    if (const std::string refusal = reading::Read_Items(Data_Record(t, at), item); !refusal.empty())
        Data_Refusal_Stop(refusal);
    return true;
}

using halvane::patterns::Row_Read;
constexpr int Plain[] = {0};

// Takes a data line of least to most values read by words: a value that is no number the program
// holds, or a line of more or fewer values, which would put the counts after it at other angles,
// stops with its line and the value.
void Check_Row(Data_Lines& in, std::string_view format, Row_Read read, const halvane::patterns::Bad_Word& bad,
               std::size_t given, std::size_t least, std::size_t most)
{
    const int at = in.count;
    if (read != Row_Read::Numbers)
        Data_Refusal_Stop(reading::Refusal(Data_File(), at, static_cast<int>(bad.index) + 1, "", bad.word, bad.why));
    if (given >= least && given <= most) return;
    const std::string due = least == most ? io::Format("(i0)", {static_cast<Integer>(least)})
                                          : io::Format("(i0,a,i0)", {static_cast<Integer>(least), " to ",
                                                                     static_cast<Integer>(most)});
    Data_Line_Stop(format, io::Format("(a,i0,a,a,a)", {"a line of ", static_cast<Integer>(given), " values where ", due,
                                                       " are due"}),
                   at);
}

}  // namespace

void Read_UDF_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    io::Write_Formatted(Listing, "(/,a)", {" => Reading a profile DATA file in format: PANalytical-UDF"});
    p.Constant_Step(n) = 1;
    Data_Lines in;
    std::string line;
    bool have_range = false, have_count = false;
    for (;;) {
        if (!in.Next(line)) End_Of_File_Stop("UDF");
        // Numeric values stop two columns short of the end, before the closing ",/".
        auto value_text = [&](std::size_t first) { return Key_Value_Text(line, first, true); };
        if (line.starts_with("SampleIdent,")) {
            io::Write_Formatted(Listing, "(a,a)",
                                {" -> Sample Identification: ", text::Trimmed(Columns(line, 13, 132))});
        } else if (line.starts_with("LabdaAlpha1,") || line.starts_with("LabdaAlpha2,")) {
            Real lambda = 0.0f;
            Value(value_text(13), Columns(line, 1, 11), in.count, lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[10] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("RatioAlpha21,")) {
            Real ratio = 0.0f;
            Value(value_text(14), "RatioAlpha21", in.count, ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("DataAngleRange,")) {
            const reading::Item range[] = {{p.Thmin(n), "Thmin", halvane::patterns::Two_Theta_Range},
                                           {p.Thmax(n), "Thmax", halvane::patterns::Two_Theta_Range}};
            if (const std::string refusal = reading::Read_Items(in.Record(value_text(16)), range, {}, true); !refusal.empty())
                Data_Refusal_Stop(refusal);
            have_range = true;
            io::Write_Formatted(Listing, "(a,2f10.5)", {" -> Data angle range: ", p.Thmin(n), p.Thmax(n)});
        } else if (line.starts_with("ScanStepSize,")) {
            // The count is computed here, from the range read before.
            if (!have_range || !Value(value_text(14), "ScanStepSize", in.count, p.Step(n), {}, true)) Format_Error_Stop();
            p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.2f);
            have_count = true;
            io::Write_Formatted(Listing, "(a,f10.6)", {" -> Scan step size: ", p.Step(n)});
            io::Write_Formatted(Listing, "(a,i5)", {" -> No. of points: ", p.NPTS(n)});
        } else if (line.starts_with("RawScan")) {
            break;
        }
    }
    if (!have_count) Format_Error_Stop();
    const Integer points = p.NPTS(n);
    // Eight counts a line, the rest on the last; counts past the announced number are not kept.
    std::vector<float> values;
    for (Integer i = 1; i <= points;) {
        if (!in.Next(line)) Format_Error_Stop();
        if (halvane::patterns::Data_Words(line).empty()) continue;  // a blank line holds no count
        std::string_view data = text::Trimmed(line);
        if (data.ends_with('/')) data.remove_suffix(1);  // the close of the scan
        const auto due = static_cast<std::size_t>(std::min<Integer>(8, points - i + 1));
        halvane::patterns::Bad_Word bad;
        const Row_Read read = halvane::patterns::Row_Values(data, Plain, values, &bad);
        Check_Row(in, "UDF", read, bad, values.size(), due, 8);
        for (std::size_t k = 0; k < due; ++k) pt.Y(i++, n) = values[k];
    }
    Counting_Variances(n);
    Constant_Step_Abscissae(n);
}

void Read_CSV_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    io::Write_Formatted(Listing, "(/,a)", {" => Reading a profile DATA file in format: Philips_Xcelerator (csv)"});
    p.Constant_Step(n) = 0;
    Data_Lines in;
    std::string line;
    bool have_count = false;
    for (;;) {
        if (!in.Next(line)) End_Of_File_Stop("CSV");
        auto from = [&](std::size_t first) { return Key_Value_Text(line, first); };
        if (line.starts_with("Title 1")) {
            io::Write_Formatted(Listing, "(a,a)", {" -> Title of data file: ", text::Trimmed(Columns(line, 8, 132))});
        } else if (line.starts_with("K-Alpha1 wavelength") || line.starts_with("K-Alpha2 wavelength")) {
            Real lambda = 0.0f;
            Value(from(21), Columns(line, 1, 19), in.count, lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[7] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("Ratio K-Alpha2/K-Alpha1")) {
            Real ratio = 0.0f;
            Value(from(25), "Ratio K-Alpha2/K-Alpha1", in.count, ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("Data angle range")) {
            const reading::Item range[] = {{p.Thmin(n), "Thmin", halvane::patterns::Two_Theta_Range},
                                           {p.Thmax(n), "Thmax", halvane::patterns::Two_Theta_Range}};
            if (const std::string refusal = reading::Read_Items(in.Record(from(18)), range, {}, true); !refusal.empty())
                Data_Refusal_Stop(refusal);
            io::Write_Formatted(Listing, "(a,2f10.5)", {" -> Data angle range: ", p.Thmin(n), p.Thmax(n)});
        } else if (line.starts_with("Scan step size")) {
            Value(from(16), "Scan step size", in.count, p.Step(n), {}, true);
            io::Write_Formatted(Listing, "(a,f10.6)", {" -> Scan step size: ", p.Step(n)});
        } else if (line.starts_with("No. of points")) {
            have_count = Value(from(15), "No. of points", in.count, p.NPTS(n), {1, reading::Default_Bound}, true);
            io::Write_Formatted(Listing, "(a,i5)", {" -> No. of points: ", p.NPTS(n)});
        } else if (line.starts_with("[Scan points]")) {
            break;
        }
    }
    const Integer points = p.NPTS(n);
    if (!have_count || points < 1) Format_Error_Stop();
    Check_Point_Capacity(points);
    if (!in.Next(line)) Format_Error_Stop();  // the column headings
    // An angle and a count a line, read by words; the first line gives the columns of all.
    std::vector<float> values;
    std::size_t columns = 0;
    for (Integer i = 1; i <= points; ++i) {
        if (!in.Next(line)) Format_Error_Stop();
        halvane::patterns::Bad_Word bad;
        const reading::Range angle[] = {halvane::patterns::Two_Theta_Range, {}};
        const Row_Read read = halvane::patterns::Row_Values(line, Plain, angle, values, &bad);
        if (columns == 0) columns = std::max<std::size_t>(values.size(), 2);
        Check_Row(in, "CSV", read, bad, values.size(), columns, columns);
        pt.TXV(i, n) = values[0];
        pt.Y(i, n) = values[1];
    }
    Counting_Variances(n);
}

void Read_JCP_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    io::Write_Formatted(Listing, "(/,a)", {" => Reading a profile DATA file in format: PANalytical-JCP"});
    p.Constant_Step(n) = 0;
    Data_Lines in;
    std::string line;
    bool have_count = false, have_step = false, have_data = false;
    for (;;) {
        if (!in.Next(line)) End_Of_File_Stop("JCP");
        auto from = [&](std::size_t first) { return Key_Value_Text(line, first); };
        if (line.starts_with("## END=")) break;
        if (line.starts_with("## TITLE=")) {
            io::Write_Formatted(Listing, "(a,a)", {" -> Title: ", text::Trimmed(Columns(line, 10, 132))});
        } else if (line.starts_with("##$WAVELENGTH ALPHA1=") || line.starts_with("##$WAVELENGTH ALPHA2=")) {
            Real lambda = 0.0f;
            Value(from(22), Columns(line, 4, 20), in.count, lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[19] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("##$INTENSITY RATIO ALPHA2/ALPHA1=")) {
            Real ratio = 0.0f;
            Value(from(34), "INTENSITY RATIO ALPHA2/ALPHA1", in.count, ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("## FIRSTX=")) {
            Value(from(11), "FIRSTX", in.count, p.Thmin(n), halvane::patterns::Two_Theta_Range, true);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Initial angle: ", p.Thmin(n)});
        } else if (line.starts_with("## LASTX= ")) {
            Value(from(11), "LASTX", in.count, p.Thmax(n), halvane::patterns::Two_Theta_Range, true);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Final   angle: ", p.Thmax(n)});
        } else if (line.starts_with("## DELTAX=")) {
            have_step = Value(from(11), "DELTAX", in.count, p.Step(n), {}, true);
            io::Write_Formatted(Listing, "(a,f10.6)", {" -> Scan step size: ", p.Step(n)});
        } else if (line.starts_with("## NPOINTS=")) {
            have_count = Value(from(12), "NPOINTS", in.count, p.NPTS(n), {1, reading::Default_Bound}, true);
            io::Write_Formatted(Listing, "(a,i5)", {" -> No. of points: ", p.NPTS(n)});
        } else if (line.starts_with("## XYDATA= X++<Y..Y>")) {
            const Integer points = p.NPTS(n);
            if (!have_count || !have_step || points < 1) Format_Error_Stop();
            Check_Point_Capacity(points);
            // An angle and five counts a line; the counts past the announced number are not kept.
            std::vector<float> values;
            for (Integer i = 1; i <= points;) {
                if (!in.Next(line)) End_Of_File_Stop("JCP");
                if (halvane::patterns::Data_Words(line).empty()) continue;  // a blank line holds no count
                const auto due = static_cast<std::size_t>(std::min<Integer>(5, points - i + 1));
                halvane::patterns::Bad_Word bad;
                const Row_Read read = halvane::patterns::Jcp_Row(line, due, 3, values, &bad, halvane::patterns::Two_Theta_Range);
                Check_Row(in, "JCP", read, bad, values.size(), 1 + due, 6);
                for (std::size_t k = 0; k < due; ++k, ++i) {
                    pt.TXV(i, n) = values[0] + static_cast<Real>(k) * p.Step(n);
                    pt.Y(i, n) = values[1 + k];
                }
            }
            have_data = true;
        }
    }
    if (!have_data) Format_Error_Stop();
    Counting_Variances(n);
}

}  // namespace bremtok::engine
