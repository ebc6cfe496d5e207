// XRDML files read by a line scan for a few literal tags, the scans added point by point.
#include "refinement/engine/data_files/xrdml_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Unit = 4;
constexpr std::string_view Axis_Tag = R"(<positions axis="2Theta" unit="deg">)";
constexpr std::string_view Counts_Tag = R"(<intensities unit="counts">)";
constexpr std::string_view Counts_End = "</intensities>";

[[noreturn]] void Xrdml_Stop(std::string_view what)
{
    Write_Message(" Error reading a profile XRDML-DATA file: " + std::string(what));
    Data_Stop(" Program interrupted");
}

// Lines are taken whole: an intensity list may be far longer than any record limit.
bool Next(std::string& line)
{
    return io::Read_Record(Unit, line) == 0;
}

void Find_Line(std::string& line, std::string_view tag, std::string_view what)
{
    while (Next(line))
        if (line.find(tag) != std::string::npos) return;
    Xrdml_Stop(what);
}

// The number between an opening and a closing tag of one line.
Real Tag_Value(std::string& line, std::string_view open, std::string_view close)
{
    Find_Line(line, open, std::string(open) + " string not found!");
    const std::size_t p = line.find(open) + open.size();
    const std::size_t q = line.find(close, p);
    Real v = 0.0f;
    if (q == std::string::npos || io::Read_List_Internal(std::string_view(line).substr(p, q - p), {v}) != 0)
        Xrdml_Stop(std::string(open) + " holds no number");
    return v;
}

}  // namespace

void Read_XRDML_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    std::string line;

    Integer scans = 0;
    while (Next(line)) {
        if (line.find("</xrdMeasurement>") != std::string::npos) break;
        if (line.find(Counts_Tag) != std::string::npos) ++scans;
    }
    if (scans == 0) Xrdml_Stop("no intensities before </xrdMeasurement>");
    io::Rewind_Unit(Unit);

    Find_Line(line, Axis_Tag, "end of file while trying to read Wavelength");
    p.Thmin(n) = Tag_Value(line, "<startPosition>", "</startPosition>");
    p.Thmax(n) = Tag_Value(line, "<endPosition>", "</endPosition>");

    std::vector<std::string> lists(static_cast<std::size_t>(scans));
    for (std::string& list : lists) {
        static const std::string missing = std::string(Counts_Tag).append(" string not found!");
        Find_Line(line, Counts_Tag, missing);
        const std::size_t at = line.find(Counts_Tag) + Counts_Tag.size();
        const std::size_t end = line.find(Counts_End, at);
        if (end != std::string::npos) list = text::Adjust_Left(std::string_view(line).substr(at, end - at));
    }

    const Integer points = Count_Line_Words(lists[0]);
    if (points < 2) Xrdml_Stop("the first scan holds fewer than two intensities");
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    p.Step(n) = (p.Thmax(n) - p.Thmin(n)) / static_cast<Real>(points - 1);

    std::vector<Real> values(static_cast<std::size_t>(points));
    std::vector<io::In_Item> items(values.begin(), values.end());
    for (Integer i = 1; i <= points; ++i) pt.Y(i, n) = 0.0f;
    for (const std::string& list : lists) {
        std::fill(values.begin(), values.end(), 0.0f);  // a "/" leaves the rest of a list unread
        if (io::Read_List_Internal(list, items) != 0) Xrdml_Stop("error reading the intensities");
        for (Integer i = 1; i <= points; ++i) pt.Y(i, n) += values[static_cast<std::size_t>(i - 1)];
    }
    Counting_Variances(n);
    Constant_Step_Abscissae(n);
}

}  // namespace bremtok::engine
