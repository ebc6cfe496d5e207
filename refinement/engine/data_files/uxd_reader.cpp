// Socabim UXD files: the keyword heading, the data markers and the separated or blank-separated counts.
#include "refinement/engine/data_files/uxd_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/patterns/vendor_lines.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using halvane::patterns::Uxd_Marker;

namespace {

constexpr int Listing = 7;

constexpr std::string_view Uxd_Words = " Error on Socabim UXD Intensity file, check your instr parameter! ";

[[noreturn]] void Uxd_Stop() { Data_File_Stop(Uxd_Words); }

[[noreturn]] void Uxd_Line_Stop(std::string_view what, int line) { Data_Line_Stop("UXD", what, line); }

// The number after the first "=" of a heading line (from column 1 when there is none), named by
// the line's keyword; false when that text is blank.
template <typename T>
bool Heading_Value(const std::string& line, int at, T& value, reading::Range range = {})
{
    const std::size_t eq = line.find('=');
    const std::string_view rest = std::string_view(line).substr(eq == std::string::npos ? 0 : eq + 1);
    if (text::Len_Trim(rest) == 0) return false;
    const std::string_view key = text::Trimmed(std::string_view(line).substr(0, eq == std::string::npos ? 0 : eq));
    const reading::Item item[] = {{value, key, range}};
    if (const std::string refusal = reading::Read_Items(Data_Record(rest, at), item); !refusal.empty())
        Data_Refusal_Stop(refusal, Uxd_Words);
    return true;
}

struct Heading {
    Uxd_Marker marker = Uxd_Marker::None;
    Real step_time = 0.0f;
    bool has_step_time = false;
};

Heading Read_Heading(Integer n, Data_Lines& in)
{
    Pattern_Setup& p = Job().Patterns;
    io::Write_Formatted(Listing, "(/,a,/)",
                        {" => Reading intensity in a UXD file, the heading of the file is written below:"});
    Heading h;
    std::string line;
    for (;;) {
        if (!in.Next(line)) Uxd_Stop();
        Apply_TSAMP_Keyword(line, in.count, n);
        io::Write_Formatted(Listing, "(a,a)", {"    ", text::Trimmed(line)});
        h.marker = halvane::patterns::Uxd_Data_Marker(line);
        if (h.marker != Uxd_Marker::None) {
            if (line.find('=') != std::string::npos && !in.Next(line)) Uxd_Stop();
            return h;
        }
        if (line.starts_with("2THETA ") || line.starts_with("_START")) {
            Heading_Value(line, in.count, p.Thmin(n));
        } else if (line.starts_with("_STEPSIZE")) {
            Heading_Value(line, in.count, p.Step(n));
        } else if (line.starts_with("_STEPTIME")) {
            if (Heading_Value(line, in.count, h.step_time, reading::Positive_Range)) h.has_step_time = true;
        } else if (line.starts_with("_STEPCOUNT")) {
            Integer count = 0;
            if (Heading_Value(line, in.count, count, {1, reading::Default_Bound})) {
                p.NPTS(n) = count;
                Check_Point_Capacity(count);
            }
        }
    }
}

// The values of one data line (after its abscissa, when the file has a 2theta column), read by
// words whatever separates them. A line with an abscissa gives the words of the first data line
// (columns, set by it): one more or one less would put the counts after it at other angles.
void Line_Values(const std::string& line, std::size_t& columns, bool two_theta, int at, Real& x, std::vector<Real>& values)
{
    halvane::patterns::Bad_Word bad;
    constexpr int Plain[] = {0};
    const reading::Range angle[] = {two_theta ? halvane::patterns::Two_Theta_Range : reading::Range{}, {}};
    if (halvane::patterns::Row_Values(line, Plain, angle, values, &bad) != halvane::patterns::Row_Read::Numbers)
        Data_Refusal_Stop(reading::Refusal(Data_File(), at, static_cast<int>(bad.index) + 1, "", bad.word, bad.why), Uxd_Words);
    // With a 2theta column a line gives the angle and its counts.
    if (two_theta && values.size() == 1)
        Data_Refusal_Stop(reading::Missing_Item_Refusal(Data_Record(line, at), 2, "count"), Uxd_Words);
    if (columns == 0) columns = values.size();
    if (two_theta && !values.empty() && values.size() != columns)
        Uxd_Line_Stop(io::Format("(a,i0,a,i0,a)", {"a line of ", static_cast<Integer>(values.size()), " values where the data have ",
                                                   static_cast<Integer>(columns), " columns"}),
                      at);
    if (two_theta && !values.empty()) {
        x = values.front();
        values.erase(values.begin());
    }
}

}  // namespace

void Read_UXD_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Integer limit = m.Dimensions.MaxPOINT;
    Data_Lines in;
    const Heading h = Read_Heading(n, in);
    const bool two_theta = halvane::patterns::Uxd_Angle_Column(h.marker);
    if (h.marker == Uxd_Marker::Theta_Cps && !h.has_step_time)
        Data_File_Stop(" => UXD intensity file: count rates (_2THETACPS) need the _STEPTIME line of the heading");

    std::string line;
    if (!in.Next(line)) Uxd_Stop();
    in.Step_Back();
    std::size_t columns = 0;

    Integer i = 0, beyond = 0;
    std::vector<Real> values;
    while (in.Next(line)) {
        if (text::Len_Trim(line) == 0) continue;  // blank lines hold no count
        Real x = 0.0f;
        Line_Values(line, columns, two_theta, in.count, x, values);
        if (values.empty()) continue;
        const auto count = static_cast<Integer>(values.size());
        if (beyond > 0 || count > limit - i) {  // counted for the report, never stored
            beyond += count;
            continue;
        }
        if (two_theta) pt.TXV(i + 1, n) = x;
        for (const Real v : values) pt.Y(++i, n) = v;
    }
    if (beyond > 0) Check_Point_Capacity(i + beyond);

    p.NPTS(n) = i;
    p.Thmax(n) = p.Thmin(n) + static_cast<Real>(i - 1) * p.Step(n);
    if (h.marker == Uxd_Marker::Theta_Cps)
        for (Integer j = 1; j <= i; ++j) pt.Y(j, n) = pt.Y(j, n) * h.step_time;
    Counting_Variances(n);
    for (Integer j = i + 1; j <= limit; ++j) pt.VAR(j, n) = 1.0f;
}

}  // namespace bremtok::engine
