// PANalytical text formats: key-line headings and the counts of UDF, CSV and JCP files.
#include "refinement/engine/data_files/panalytical_text_files.h"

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
using halvane::patterns::Key_Value_Text;

namespace {

constexpr int Listing = 7;

[[noreturn]] void End_Of_File_Stop(std::string_view format)
{
    Write_Message(" Error reading a profile " + std::string(format) + "-DATA file: end of file!");
    Data_Stop(" Program interrupted");
}

// Columns first..last (1-based) of a line of at least last characters (a title).
std::string_view Columns(const std::string& line, std::size_t first, std::size_t last)
{
    return std::string_view(line).substr(first - 1, last - first + 1);
}

// A number from a value text; false (value unchanged) when none can be read.
template <typename T>
bool Value(std::string_view t, T& value)
{
    T v{};
    if (io::Read_List_Internal(t, {v}) != 0) return false;
    value = v;
    return true;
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
            Value(value_text(13), lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[10] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("RatioAlpha21,")) {
            Real ratio = 0.0f;
            Value(value_text(14), ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("DataAngleRange,")) {
            const std::string range(value_text(16));
            const std::size_t comma = range.find(',');
            Real lo = 0.0f, hi = 0.0f;
            if (comma != std::string::npos && Value(std::string_view(range).substr(0, comma), lo) &&
                Value(std::string_view(range).substr(comma + 1), hi)) {
                p.Thmin(n) = lo;
                p.Thmax(n) = hi;
                have_range = true;
            }
            io::Write_Formatted(Listing, "(a,2f10.5)", {" -> Data angle range: ", p.Thmin(n), p.Thmax(n)});
        } else if (line.starts_with("ScanStepSize,")) {
            // The count is computed here, from the range read before.
            if (!have_range || !Value(value_text(14), p.Step(n))) Format_Error_Stop();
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
    const Integer full = points / 8;
    if (Read_Point_Lines(1, 8 * full, 8, "(7(f8.0,1x),f8.0)",
                         [&](Integer i, std::vector<io::In_Item>& l) { l.emplace_back(pt.Y(i, n)); }) != 0)
        Format_Error_Stop();
    if (const Integer rest = points - 8 * full; rest > 0) {
        const std::string format = "(" + std::to_string(rest) + "(f8.0,tr1))";
        if (Read_Point_Lines(8 * full + 1, rest, 8, format,
                             [&](Integer i, std::vector<io::In_Item>& l) { l.emplace_back(pt.Y(i, n)); }) != 0)
            Format_Error_Stop();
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
            Value(from(21), lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[7] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("Ratio K-Alpha2/K-Alpha1")) {
            Real ratio = 0.0f;
            Value(from(25), ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("Data angle range")) {
            if (io::Read_List_Internal(from(18), {p.Thmin(n), p.Thmax(n)}) != 0)
                Data_Stop(" => CSV intensity file: the data angle range holds no two numbers");
            io::Write_Formatted(Listing, "(a,2f10.5)", {" -> Data angle range: ", p.Thmin(n), p.Thmax(n)});
        } else if (line.starts_with("Scan step size")) {
            Value(from(16), p.Step(n));
            io::Write_Formatted(Listing, "(a,f10.6)", {" -> Scan step size: ", p.Step(n)});
        } else if (line.starts_with("No. of points")) {
            have_count = Value(from(15), p.NPTS(n));
            io::Write_Formatted(Listing, "(a,i5)", {" -> No. of points: ", p.NPTS(n)});
        } else if (line.starts_with("[Scan points]")) {
            break;
        }
    }
    const Integer points = p.NPTS(n);
    if (!have_count || points < 1) Format_Error_Stop();
    Check_Point_Capacity(points);
    if (!in.Next(line)) Format_Error_Stop();  // the column headings
    for (Integer i = 1; i <= points; ++i) {
        if (!in.Next(line)) Format_Error_Stop();
        const std::size_t comma = line.find(',');
        const int status = comma == std::string::npos
                               ? io::Read_List_Internal(line, {pt.TXV(i, n), pt.Y(i, n)})
                               : (io::Read_List_Internal(std::string_view(line).substr(0, comma), {pt.TXV(i, n)}) != 0
                                      ? 1
                                      : io::Read_List_Internal(std::string_view(line).substr(comma + 1), {pt.Y(i, n)}));
        if (status != 0) Format_Error_Stop();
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
            Value(from(22), lambda);
            io::Write_Formatted(Listing, "(a,f10.5)",
                                {line[19] == '1' ? " -> K-Alpha1 wavelength: " : " -> K-Alpha2 wavelength: ", lambda});
        } else if (line.starts_with("##$INTENSITY RATIO ALPHA2/ALPHA1=")) {
            Real ratio = 0.0f;
            Value(from(34), ratio);
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Ratio K-Alpha2/K-Alpha1: ", ratio});
        } else if (line.starts_with("## FIRSTX=")) {
            Value(from(11), p.Thmin(n));
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Initial angle: ", p.Thmin(n)});
        } else if (line.starts_with("## LASTX= ")) {
            Value(from(11), p.Thmax(n));
            io::Write_Formatted(Listing, "(a,f10.5)", {" -> Final   angle: ", p.Thmax(n)});
        } else if (line.starts_with("## DELTAX=")) {
            have_step = Value(from(11), p.Step(n));
            io::Write_Formatted(Listing, "(a,f10.6)", {" -> Scan step size: ", p.Step(n)});
        } else if (line.starts_with("## NPOINTS=")) {
            have_count = Value(from(12), p.NPTS(n));
            io::Write_Formatted(Listing, "(a,i5)", {" -> No. of points: ", p.NPTS(n)});
        } else if (line.starts_with("## XYDATA= X++<Y..Y>")) {
            const Integer points = p.NPTS(n);
            if (!have_count || !have_step || points < 1) Format_Error_Stop();
            Check_Point_Capacity(points);
            // Whole lines of five are read; the counts past the announced number are not kept.
            Real x = 0.0f, y[5] = {};
            for (Integer i = 1; i <= points; i += 5) {
                if (!in.Next(line)) End_Of_File_Stop("JCP");
                if (io::Read_Internal(line, "(f9.3,1x,5f11.3)", {x, y[0], y[1], y[2], y[3], y[4]}) != 0)
                    Format_Error_Stop();
                for (Integer k = 0; k < 5 && i + k <= points; ++k) {
                    pt.TXV(i + k, n) = x + static_cast<Real>(k) * p.Step(n);
                    pt.Y(i + k, n) = y[k];
                }
            }
            have_data = true;
        }
    }
    if (!have_data) Format_Error_Stop();
    Counting_Variances(n);
}

}  // namespace bremtok::engine
