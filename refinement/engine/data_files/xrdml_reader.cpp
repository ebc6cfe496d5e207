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
namespace reading = halvane::reading;

namespace {

constexpr int Unit = 4;

[[noreturn]] void Xrdml_Stop(std::string_view what)
{
    Write_Message(" Error reading a profile XRDML-DATA file: " + std::string(what));
    Data_File_Stop(" Program interrupted");
}

// The format's words, then the layer's refusal.
[[noreturn]] void Xrdml_Refusal(std::string_view refusal)
{
    Data_Refusal_Stop(refusal, " Error reading a profile XRDML-DATA file:");
}

// Lines are taken whole: an intensity list may be far longer than any record limit.
int Line = 0;
bool Next(std::string& line)
{
    if (io::Read_Record(Unit, line) != 0) return false;
    ++Line;
    return true;
}

void Find_Line(std::string& line, std::string_view tag, std::string_view what)
{
    while (Next(line))
        if (line.find(tag) != std::string::npos) return;
    Xrdml_Stop(what);
}

// The angle between an opening and a closing tag of one line, named by the tag.
Real Tag_Value(std::string& line, std::string_view open, std::string_view close)
{
    Find_Line(line, open, std::string(open) + " string not found!");
    std::string_view between;
    if (!patterns::Text_Between(line, open, close, between)) Xrdml_Stop(std::string(open) + " holds no number");
    Real v = 0.0f;
    const reading::Item item[] = {{v, open, patterns::Two_Theta_Range}};
    if (const std::string refusal = reading::Read_Items(reading::Record{Data_File(), Line, between}, item, {}, true);
        !refusal.empty())
        Xrdml_Refusal(refusal);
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
    Line = 0;

    Find_Line(line, patterns::Xrdml_Axis_Tag, "end of file while trying to read Wavelength");
    p.Thmin(n) = Tag_Value(line, "<startPosition>", "</startPosition>");
    p.Thmax(n) = Tag_Value(line, "<endPosition>", "</endPosition>");

    std::vector<std::string> lists(scans);
    std::vector<int> list_lines(scans);
    for (std::size_t k = 0; k < scans; ++k) {
        static const std::string missing = std::string(patterns::Xrdml_Scan_Tag).append(" string not found!");
        Find_Line(line, patterns::Xrdml_Scan_Tag, missing);
        std::string_view values;
        if (!patterns::Text_Between(line, patterns::Xrdml_Scan_Tag, patterns::Xrdml_Scan_End, values))
            Xrdml_Refusal(reading::Where(Data_File(), Line) + ": the intensities do not end on their line with " +
                          std::string(patterns::Xrdml_Scan_End));
        lists[k] = text::Adjust_Left(values);
        list_lines[k] = Line;
    }

    // Blanks and tabs alike separate the counts: a tab taken for part of a word would spread the
    // scan's counts over fewer points, each at another angle.
    const auto points = static_cast<Integer>(patterns::Data_Words(lists[0]).size());
    if (points < 2) Xrdml_Stop("the first scan holds fewer than two intensities");
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    p.Step(n) = (p.Thmax(n) - p.Thmin(n)) / static_cast<Real>(points - 1);

    // Each scan gives as many counts as the first, each a number: a "/" or a word among them would
    // leave the rest of the scan at 0.
    std::vector<Real> values;
    for (Integer i = 1; i <= points; ++i) pt.Y(i, n) = 0.0f;
    constexpr int Plain[] = {0};
    for (std::size_t k = 0; k < scans; ++k) {
        patterns::Bad_Word bad;
        const reading::Record r{Data_File(), list_lines[k], lists[k]};
        if (patterns::Row_Values(lists[k], Plain, values, &bad) != patterns::Row_Read::Numbers)
            Xrdml_Refusal(reading::Refusal(r, static_cast<int>(bad.index) + 1, "intensity", bad.word, bad.why));
        if (values.size() != static_cast<std::size_t>(points))
            Xrdml_Refusal(reading::Where(Data_File(), list_lines[k]) + ": the scan holds " + std::to_string(values.size()) +
                          " intensities where the first (line " + std::to_string(list_lines[0]) + ") holds " +
                          std::to_string(points));
        for (Integer i = 1; i <= points; ++i) pt.Y(i, n) += values[static_cast<std::size_t>(i - 1)];
    }
    Counting_Variances(n);
    Constant_Step_Abscissae(n);
}

}  // namespace bremtok::engine
