// XRDML files read by a line scan for a few literal tags, the scans added point by point.
#include "refinement/engine/data_files/xrdml_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/vendor_lines.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace patterns = halvane::patterns;

namespace {

constexpr int Unit = 4;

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
    std::string_view between;
    Real v = 0.0f;
    if (!patterns::Text_Between(line, open, close, between) || io::Read_List_Internal(between, {v}) != 0)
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

    const std::size_t scans = patterns::Count_Xrdml_Scans(Unit);
    if (scans == 0) Xrdml_Stop("no intensities before </xrdMeasurement>");

    Find_Line(line, patterns::Xrdml_Axis_Tag, "end of file while trying to read Wavelength");
    p.Thmin(n) = Tag_Value(line, "<startPosition>", "</startPosition>");
    p.Thmax(n) = Tag_Value(line, "<endPosition>", "</endPosition>");

    std::vector<std::string> lists(scans);
    for (std::string& list : lists) {
        static const std::string missing = std::string(patterns::Xrdml_Scan_Tag).append(" string not found!");
        Find_Line(line, patterns::Xrdml_Scan_Tag, missing);
        std::string_view values;
        if (patterns::Text_Between(line, patterns::Xrdml_Scan_Tag, patterns::Xrdml_Scan_End, values))
            list = text::Adjust_Left(values);
    }

    // Blanks and tabs alike separate the counts: a tab taken for part of a word would spread the
    // scan's counts over fewer points, each at another angle.
    const auto points = static_cast<Integer>(patterns::Data_Words(lists[0]).size());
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
