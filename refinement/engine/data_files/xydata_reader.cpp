// X,Y,sigma data files: heading, points, scaling and the interpolation to a constant step.
#include "refinement/engine/data_files/xydata_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace mathgen = halvane::mathgen;
namespace reading = halvane::reading;

namespace {

constexpr int Unit = 4;
constexpr int Listing = 7;
constexpr Real Tiny = 1.0e-5f;
constexpr Real Natural_End = 9.9e32f;
constexpr std::size_t Line_Length = 132;

// Lines of the file consumed so far, for the reports.
struct Line_Reader {
    int count = 0;

    bool Next(std::string& line)
    {
        std::string record;
        if (io::Read_Record(Unit, record) != 0) return false;
        ++count;
        line = text::Pad(record, Line_Length);
        return true;
    }

    std::string Heading()
    {
        std::string line;
        if (!Next(line))
            Data_File_Stop(" => " + reading::Where(Data_File(), count + 1) +
                           ": the X,Y,sigma data file ends before this line of its heading");
        return line;
    }

    // Puts the last line back, so the next read gets it again.
    void Step_Back()
    {
        io::Backspace_Unit(Unit);
        --count;
    }
};

[[noreturn]] void Line_Stop(std::string_view what, int line)
{
    const std::string text = io::Format("(a,a,a,i0)", {" => X,Y,sigma data file: ", what, " at line ", line});
    io::Write_Record(Listing, text);
    Data_File_Stop(text);
}

constexpr std::string_view Point_Names[] = {"abscissa", "intensity", "sigma"};

// The numbers written on a data line (blanks, tabs and commas separate them).
int Value_Count(std::string_view line)
{
    int count = 0;
    bool inside = false;
    for (char c : line) {
        const bool gap = c == ' ' || c == '\t' || c == ',';
        if (c == '!' || c == '#') break;
        if (!gap && !inside) ++count;
        inside = !gap;
    }
    return count;
}

struct Interpolation {
    Integer kind = 0;
    Real step = 0.0f;
};

// The INTER line: scale factors, interpolation kind and step after the keyword, each that is
// given a number (the line may end early: a factor not given is 1, the kind 0).
Interpolation Read_Inter_Line(std::string_view line, int at)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    Interpolation r;
    w.X_Factor = 0.0f;
    w.fac_y = 0.0f;
    const reading::Item items[] = {{w.X_Factor, "X factor", {}, true},
                                   {w.fac_y, "Y factor", {}, true},
                                   {r.kind, "interpolation kind", {0, 2, "0, 1 or 2"}, true},
                                   {r.step, "interpolation step", {}, true}};
    std::string_view rest;
    reading::Is_Keyword(line, reading::First_Word(line), &rest);
    if (const std::string refusal = reading::Read_Items(Data_Record(rest, at), items, {.comment = "!"}); !refusal.empty())
        Data_Refusal_Stop(refusal);
    if (!(w.X_Factor > 0.0f)) w.X_Factor = 1.0f;
    if (!(w.fac_y > 0.0f)) w.fac_y = 1.0f;
    if (r.kind != 0 && !(r.step > 0.0f))
        Line_Stop("the interpolation step of the INTER line must be positive", at);
    io::Write_Formatted(Listing, "(a,f12.4)", {" -> Input X-values multiplied internally by ", w.X_Factor});
    io::Write_Formatted(Listing, "(a,f12.4)", {" -> Input Y & Sigma-values multiplied internally by ", w.fac_y});
    return r;
}

// A line whose first two words are numbers (a lone "!" or "#" gives none): a data line.
bool Reads_As_Data(std::string_view line) { return reading::Starts_With_Numbers(line, 2, {.comment = "!#"}); }

// The first data line is put back; a line of numbers but one (a point with a damaged value) is
// no remark.
void Skip_To_Data(Line_Reader& in)
{
    std::string line;
    for (;;) {
        if (!in.Next(line))
            Data_File_Stop(" => " + reading::Where(Data_File(), in.count + 1) +
                           ": the X,Y,sigma data file ends before this line, holding no data point after its heading");
        if (Reads_As_Data(line)) {
            in.Step_Back();
            return;
        }
        // Remarks between the heading and the points go by; a damaged first point does not.
        if (reading::Line_Of_Values(line, std::string_view::npos, {.comment = "!#"})) Data_Refusal_Stop(Value_Line_Refusal(line, in.count, Point_Names));
    }
}

// The heading's lines that read as data, as "line 2" or "lines 1 to 6" or "lines 1, 3 to 4".
std::string Line_List(const std::vector<int>& lines)
{
    std::string t;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        t += (t.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (j > i) t += " to " + std::to_string(lines[j]);
        i = j + 1;
    }
    return (lines.size() == 1 ? "line " : "lines ") + t;
}

Interpolation Read_Heading(Integer n, Line_Reader& in)
{
    Job_Model& m = Job();
    Interpolation interp;
    std::string line = in.Heading();
    if (line.compare(0, 6, "XYDATA") != 0) {
        io::Write_Formatted(Listing, "(a,/,a)",
                            {" -> No recognizable heading in input data file X,Y,sigma",
                             "    First 6 lines are considered as COMMENTS (except for TSAMP keyword)"});
        io::Write_Formatted(Listing, "(a,a)", {" -> COMMENT: ", line});
        std::vector<int> data_lines;
        if (Reads_As_Data(line)) data_lines.push_back(in.count);
        for (int k = 0; k < 5; ++k) {
            line = in.Heading();
            Apply_TSAMP_Keyword(line, in.count, n);
            io::Write_Formatted(Listing, "(a,a)", {" -> COMMENT: ", line});
            if (Reads_As_Data(line)) data_lines.push_back(in.count);
        }
        // Points alone, without a heading, lose their first six in silence otherwise.
        if (!data_lines.empty())
            io::Write_Record(Listing, " -> Skipped as comments, although they read as data points: " +
                                          Line_List(data_lines) + " of " +
                                          std::string(m.Patterns.Data_File_Name(n).trimmed()) +
                                          std::string(m.Patterns.Data_File_Ext(n).trimmed()));
        return interp;
    }

    io::Write_Formatted(Listing, "(a,/)", {" => Heading of input data file X,Y,sigma"});
    for (int k = 0; k < 5; ++k) {
        line = in.Heading();
        io::Write_Formatted(Listing, "(a,a)", {" -> ", line});
        if (line.compare(0, 5, "INTER") == 0) {
            interp = Read_Inter_Line(line, in.count);
        } else if (line.compare(0, 4, "TEMP") == 0) {
            // The temperature after the keyword (a text without one leaves 0).
            float t = 0.0f;
            const std::string_view after = std::string_view(line).substr(4, 76);
            if (reading::Meant_As_Number(reading::First_Word(after))) {
                const reading::Item item[] = {{t, "temperature"}};
                if (const std::string refusal = reading::Read_Items(Data_Record(after, in.count), item); !refusal.empty())
                    Data_Refusal_Stop(refusal);
            }
            m.Patterns.TSAMP(n) = t;
            m.Setup_Work.Data_Set_Number = 1;
            m.Patterns.Pattern_Numor(n) = 1;
            Write_DATT_Record(n);
        }
    }
    Skip_To_Data(in);

    switch (interp.kind) {
        case 0: break;
        case 1:
            io::Write_Formatted(Listing, "(a,f9.5)", {" -> Internal interpolation for constant STEP =", interp.step});
            m.Patterns.Constant_Step(n) = 1;
            break;
        case 2:
            io::Write_Formatted(Listing, "(a,f9.5)", {" -> XY-DATA are supplied with constant STEP =", interp.step});
            m.Patterns.Constant_Step(n) = 1;
            break;
        default: break;
    }
    return interp;
}

// Spline of (TXV, v) over the m points read, sampled at the constant step into v (at least 1.0).
void Resample(Integer n, Table<Real, 2>& v, Integer m_read, Integer npts, Real x1, Real h)
{
    Pattern_Points& pt = Job().Points;
    const auto x = Point_Column(pt.TXV, n);
    const auto y = Point_Column(v, n);
    const auto y2 = Point_Column(pt.BK, n);
    mathgen::Spline_Second_Derivatives(x, y, m_read, Natural_End, Natural_End, y2);
    for (Integer k = 0; k < npts; ++k) {
        Real value = 0.0f;
        mathgen::Spline_Interpolate(x, y, y2, m_read, x1 + static_cast<Real>(k) * h, value);
        pt.YC(k + 1, n) = std::max(1.0f, value);
    }
    for (Integer i = 1; i <= npts; ++i) {
        v(i, n) = pt.YC(i, n);
        pt.YC(i, n) = 0.0f;
    }
    for (Integer i = 1; i <= std::max(m_read, npts); ++i) pt.BK(i, n) = 0.0f;
}

void Interpolate_To_Step(Integer n, Real h)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Integer m_read = p.NPTS(n);
    const Real x1 = pt.TXV(1, n);
    const Real xm = pt.TXV(m_read, n);
    p.Step(n) = h;
    const Real span = (xm - x1) / h + 1.05f;
    const Integer limit = m.Dimensions.MaxPOINT;
    if (!(span < static_cast<Real>(limit) + 1.0f))
        Check_Point_Capacity(span < 2.0e9f ? static_cast<Integer>(span) : 2000000000);
    const Integer npts = static_cast<Integer>(span);
    Check_Point_Capacity(npts);

    Resample(n, pt.Y, m_read, npts, x1, h);
    Resample(n, pt.VAR, m_read, npts, x1, h);
    for (Integer i = 1; i <= npts; ++i) pt.TXV(i, n) = p.Thmin(n) + static_cast<Real>(i - 1) * h;
    p.NPTS(n) = npts;
    p.Thmax(n) = static_cast<Real>(npts - 1) * h + p.Thmin(n);
}

}  // namespace

void Read_XYDATA_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Setup_Work_Tables& w = m.Setup_Work;
    w.X_Factor = 1.0f;
    w.fac_y = 1.0f;
    p.Constant_Step(n) = 0;

    Line_Reader in;
    const Interpolation interp = Read_Heading(n, in);
    strings::Reset_FindFMT(in.count);

    const Integer limit = m.Dimensions.MaxPOINT;
    const Real range_min = m.Resolution.Tof_Range_Min(n);
    const Real range_max = m.Resolution.Tof_Range_Max(n);
    Real& cnorm = p.Data_Norm_Factor(n);
    cnorm = 0.0f;
    p.Step(n) = 0.0f;
    Integer q = 0, steps = 0, beyond = 0, negative = 0;
    int columns = 0;  // values of the first point's line: every point gives as many
    int first_point = 0;
    Real sum_var = 0.0f;
    std::string line(Line_Length, ' ');
    std::array<strings::FindFMT_Field, 3> fields;
    for (;;) {
        // The columns of each number, read as the line's own read format would read them, with no
        // format built and looked up for every point.
        strings::FindFMT_Fields(Unit, line, "fff", fields);
        if (strings::FindFMT_Error_Code == -1) break;
        const int at = strings::FindFMT_Line_Count;
        if (strings::FindFMT_Error_Code != 0) FindFMT_Line_Stop(line, at, Point_Names);
        // A point's values, each read once; a point cut short would read as zero intensity or
        // zero sigma, and a value past its columns would be dropped: never in silence.
        std::array<float, 3> xys{};
        const int given = Value_Count(text::Trimmed(line));
        for (std::size_t k = 0; k < 3 && k < static_cast<std::size_t>(given); ++k) {
            const std::string_view field = std::string_view(line).substr(fields[k].First, fields[k].Width);
            if (std::string why = reading::Field_Problem(field, 0, xys[k]); !why.empty())
                Data_Refusal_Stop(reading::Refusal(Data_File(), at, static_cast<int>(k) + 1, Point_Names[k], field, why));
        }
        const auto [x, y, s] = xys;
        if (columns == 0) columns = std::min(given, 3), first_point = at;
        if (given > columns) {
            thread_local std::vector<reading::Word> words;
            reading::Split(line, {.comment = "!#"}, words);
            if (given > 3)
                Data_Refusal_Stop(reading::Refusal(Data_File(), at, columns + 1, "", words[static_cast<std::size_t>(columns)].text,
                                                   "stands past the " + std::to_string(columns) + " values a point holds"));
            Line_Stop(io::Format("(a,i0,a,i0,a,i0,a)", {"a data point of ", given, " values where the first point (line ",
                                                        first_point, ") has ", columns, ": that one is cut short"}),
                      at);
        }
        if (given < 2) Line_Stop("a data point without its intensity", at);
        if (given < columns)
            Line_Stop(io::Format("(a,i0,a,i0,a)", {"a data point cut short (", given, " values, the first point has ",
                                                   columns, ")"}),
                      at);
        // A sigma of 0 takes the variance 1 below; one below 0 is no standard deviation.
        if (s < 0.0f)
            Data_Refusal_Stop(reading::Refusal(Data_File(), at, 3, "sigma", std::string_view(line).substr(fields[2].First, fields[2].Width),
                                               "is negative (a standard deviation is 0 or more)"));
        if ((range_min > 1.0f && x < range_min) || (range_max > 1.0f && x > range_max) ||
            (std::fabs(x) < Tiny && std::fabs(y) < Tiny && std::fabs(s) < Tiny))
            continue;
        if (q == limit) {  // counted for the report, never stored
            ++beyond;
            continue;
        }
        const Real xs = x * w.X_Factor;
        Real v = w.fac_y * s;
        v = v * v;
        Real ys = y * w.fac_y;
        if (!std::isfinite(xs) || !std::isfinite(v) || !std::isfinite(ys)) Line_Stop("a scaled value out of range", at);
        if (q >= 1 && !(xs > pt.TXV(q, n))) Line_Stop("the abscissa does not increase", at);
        ++q;
        sum_var += v;
        if (v < Tiny) v = 1.0f;
        if (ys < 0.0f) ++negative;
        pt.TXV(q, n) = xs;
        pt.Y(q, n) = ys;
        pt.VAR(q, n) = v;
        cnorm += v / std::max(std::abs(ys), 0.001f);
        if (q >= 2) {
            ++steps;
            p.Step(n) += pt.TXV(q, n) - pt.TXV(q - 1, n);
        }
    }
    if (beyond > 0) Check_Point_Capacity(q + beyond);
    if (q < 2) Data_File_Stop(" => The X,Y,sigma data file holds fewer than two data points");

    p.NPTS(n) = steps + 1;
    p.Thmin(n) = pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(p.NPTS(n), n);
    if (sum_var < Tiny) {
        for (Integer i = 1; i <= p.NPTS(n); ++i) pt.VAR(i, n) = Count_Variance(pt.Y(i, n));
        cnorm = 1.0f;
    } else {
        cnorm = cnorm / static_cast<Real>(p.NPTS(n));
    }

    Report_Negative_Points(n, negative);
    if (interp.kind != 0) Interpolate_To_Step(n, interp.step);
    else p.Step(n) = p.Step(n) / static_cast<Real>(steps);
}

}  // namespace bremtok::engine
